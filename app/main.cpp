#include "Start.h"
#include "frmMain.h"

int main(int argc, char *argv[])
{
    Start::nastavHlavniOkno([] { return new frmMain; });
    return Start::Main(argc, argv);
}
