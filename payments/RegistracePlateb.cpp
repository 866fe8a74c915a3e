#include "RegistracePlateb.h"
#include "Formulare.h"
#include "frmPlatby.h"

void RegistrujPlatby()
{
    Formulare::Registruj("frmPlatby", [] { return new frmPlatby; });
}
