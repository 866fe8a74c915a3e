#include "RegistraceUcastniku.h"
#include "frmZakaznici.h"
#include "frmUbytovani.h"
#include "frmUbytovaniDefinice.h"
#include "mainwindow/Formulare.h"

void RegistrujUcastniky()
{
    Formulare::Registruj("frmZakaznici", [] { return new frmZakaznici; });
    Formulare::Registruj("frmUbytovaniDefinice", [] { return new frmUbytovaniDefinice; });
    Formulare::Registruj("frmUbytovani", [] { return new frmUbytovani; });
}
