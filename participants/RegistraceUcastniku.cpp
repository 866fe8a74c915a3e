#include "RegistraceUcastniku.h"
#include "frmZakaznici.h"
#include "mainwindow/Formulare.h"

void RegistrujUcastniky()
{
    Formulare::Registruj("frmZakaznici", [] { return new frmZakaznici; });
}
