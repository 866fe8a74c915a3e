#include "RegistraceUcastniku.h"
#include "frmZakaznici.h"
#include "frmSeznamZak.h"
#include "mainwindow/Formulare.h"

void RegistrujUcastniky()
{
    Formulare::Registruj("frmZakaznici", [] { return new frmZakaznici; });
    Formulare::Registruj("frmSeznamZak", [] { return new frmSeznamZak; });
}
