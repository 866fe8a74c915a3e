#include "RegistraceZakazniku.h"
#include "Formulare.h"
#include "frmZakaznik.h"

void RegistrujZakazniky()
{
    Formulare::Registruj("frmZakaznik", [] { return new frmZakaznik; });
}
