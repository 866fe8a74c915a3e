#pragma once
#include <functional>

class QWidget;

// The start-up of the program: from the command line to the main window.
namespace Start {

// The main window is made by the main-window subsystem; main() hands its factory here.
using HlavniOkno = std::function<QWidget *()>;
void nastavHlavniOkno(HlavniOkno factory);

int Main(int argc, char *argv[]);
}
