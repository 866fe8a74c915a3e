/*
 * Ties the names of five contract windows to functions that create them. Registering builds no
 * window itself; each call of such a function returns a new one, made without arguments.
 */
#include "RegistraceSmluv.h"
#include "mainwindow/Formulare.h"
#include "frmPoznamkaSmlouvy.h"
#include "frmPrihlaska.h"
#include "frmRezervace.h"
#include "frmRezervaceProsle.h"
#include "frmSmlouvy.h"

void RegistrujSmlouvy()
{
    Formulare::Registruj("frmPrihlaska", [] { return new frmPrihlaska; });
    Formulare::Registruj("frmRezervace", [] { return new frmRezervace; });
    Formulare::Registruj("frmRezervaceProsle", [] { return new frmRezervaceProsle; });
    Formulare::Registruj("frmSmlouvy", [] { return new frmSmlouvy; });
    Formulare::Registruj("frmPoznamkaSmlouvy", [] { return new frmPoznamkaSmlouvy; });
}
