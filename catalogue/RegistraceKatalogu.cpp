#include "RegistraceKatalogu.h"
#include "Formulare.h"
#include "frmKatalog.h"
#include "frmStaty.h"

void RegistrujKatalog()
{
    Formulare::Registruj("frmKatalog", [] { return new frmKatalog; });
    Formulare::Registruj("frmStaty", [] { return new frmStaty; });
}
