#pragma once

// The start-up of the program: from the command line to the main window.
namespace Start {
int Main(int argc, char *argv[]);
}
