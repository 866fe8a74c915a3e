#include "catalogue/RegistraceKatalogu.h"
#include "payments/RegistracePlateb.h"
#include "participants/RegistraceUcastniku.h"
#include "contracts/RegistraceSmluv.h"
#include "mainwindow/RegistraceSpravy.h"
#include "printing/RegistraceTisku.h"
#include "invoicing/RegistraceFakturace.h"
#include "customers/RegistraceZakazniku.h"
#include "webimport/RegistraceInternetu.h"
#include "core/Start.h"
#include "mainwindow/frmMain.h"

int main(int argc, char *argv[])
{
    // Each subsystem registers its forms with Formulare before the main window is made.
    RegistrujSpravu();
    RegistrujKatalog();
    RegistrujZakazniky();
    RegistrujSmlouvy();
    RegistrujTisk();
    RegistrujPlatby();
    RegistrujUcastniky();
    RegistrujFakturaci();
    RegistrujInternet();
    Start::nastavHlavniOkno([] { return new frmMain; });
    return Start::Main(argc, argv);
}
