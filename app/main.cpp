#include "RegistraceKatalogu.h"
#include "RegistracePlateb.h"
#include "RegistraceSmluv.h"
#include "RegistraceSpravy.h"
#include "RegistraceTisku.h"
#include "RegistraceZakazniku.h"
#include "Start.h"
#include "frmMain.h"

int main(int argc, char *argv[])
{
    // Each subsystem registers its forms with Formulare before the main window is made.
    RegistrujSpravu();
    RegistrujKatalog();
    RegistrujZakazniky();
    RegistrujSmlouvy();
    RegistrujTisk();
    RegistrujPlatby();
    Start::nastavHlavniOkno([] { return new frmMain; });
    return Start::Main(argc, argv);
}
