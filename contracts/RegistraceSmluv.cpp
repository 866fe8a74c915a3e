#include "RegistraceSmluv.h"
#include "Formulare.h"
#include "frmPrihlaska.h"
#include "frmRezervace.h"
#include "frmRezervaceProsle.h"

void RegistrujSmlouvy()
{
    Formulare::Registruj("frmPrihlaska", [] { return new frmPrihlaska; });
    Formulare::Registruj("frmRezervace", [] { return new frmRezervace; });
    Formulare::Registruj("frmRezervaceProsle", [] { return new frmRezervaceProsle; });
}
