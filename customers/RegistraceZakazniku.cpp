#include "RegistraceZakazniku.h"
#include "Formulare.h"
#include "frmLide.h"
#include "frmZak.h"
#include "frmZakaznik.h"

void RegistrujZakazniky()
{
    Formulare::Registruj("frmZakaznik", [] { return new frmZakaznik; });
    Formulare::Registruj("frmLide", [] { return new frmLide; });
    Formulare::Registruj("frmZak", [] { return new frmZak; });
}
