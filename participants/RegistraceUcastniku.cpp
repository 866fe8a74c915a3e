/*
 * Binds form names to functions that create a new form on each call; "frmUbytovani" and
 * "frmAutobus" must stay the same as the names in OknoZajezdu.cpp, which looks the two windows up
 * by them.
 */
#include "RegistraceUcastniku.h"
#include "frmZakaznici.h"
#include "frmSeznamZak.h"
#include "frmUbytovani.h"
#include "frmUbytovaniDefinice.h"
#include "frmAutobus.h"
#include "frmAutobusDef.h"
#include "mainwindow/Formulare.h"

void RegistrujUcastniky()
{
    Formulare::Registruj("frmZakaznici", [] { return new frmZakaznici; });
    Formulare::Registruj("frmSeznamZak", [] { return new frmSeznamZak; });
    Formulare::Registruj("frmUbytovaniDefinice", [] { return new frmUbytovaniDefinice; });
    Formulare::Registruj("frmUbytovani", [] { return new frmUbytovani; });
    Formulare::Registruj("frmAutobusDef", [] { return new frmAutobusDef; });
    Formulare::Registruj("frmAutobus", [] { return new frmAutobus; });
}
