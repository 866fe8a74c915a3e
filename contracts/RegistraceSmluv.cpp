#include "RegistraceSmluv.h"
#include "Formulare.h"
#include "frmPrihlaska.h"

void RegistrujSmlouvy()
{
    Formulare::Registruj("frmPrihlaska", [] { return new frmPrihlaska; });
}
