#include "RegistraceUcastniku.h"
#include "frmZakaznici.h"
#include "frmAutobus.h"
#include "frmAutobusDef.h"
#include "mainwindow/Formulare.h"

void RegistrujUcastniky()
{
    Formulare::Registruj("frmZakaznici", [] { return new frmZakaznici; });
    Formulare::Registruj("frmAutobusDef", [] { return new frmAutobusDef; });
    Formulare::Registruj("frmAutobus", [] { return new frmAutobus; });
}
