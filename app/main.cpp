/*
 * Registers the subsystems and a main-window factory before handing control to Start::Main.
 */
#include "Registrace.h"
#include "core/Start.h"
#include "mainwindow/frmMain.h"

int main(int argc, char *argv[])
{
    RegistrujSubsystemy();
    Start::nastavHlavniOkno([] { return new frmMain; });
    return Start::Main(argc, argv);
}
