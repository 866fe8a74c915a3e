#include "RegistraceKatalogu.h"
#include "Formulare.h"
#include "frmNahledy.h"
#include "frmZajezdGen.h"

void RegistrujKatalog()
{
    Formulare::Registruj("frmNahledy", [] { return new frmNahledy; });
    Formulare::Registruj("frmZajezdGen", [] { return new frmZajezdGen; });
}
