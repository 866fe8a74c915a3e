/*
 * Hands Formulare six factories, each under the text name of its form and each making a new window
 * when it is called, so registering builds no window and a name that does not match finds no
 * factory.
 */
#include "RegistraceZakazniku.h"
#include "mainwindow/Formulare.h"
#include "frmFirmy.h"
#include "frmLide.h"
#include "frmNajdiZakaznika.h"
#include "frmProvCK.h"
#include "frmZak.h"
#include "frmZakaznik.h"

void RegistrujZakazniky()
{
    Formulare::Registruj("frmZakaznik", [] { return new frmZakaznik; });
    Formulare::Registruj("frmLide", [] { return new frmLide; });
    Formulare::Registruj("frmZak", [] { return new frmZak; });
    Formulare::Registruj("frmNajdiZakaznika", [] { return new frmNajdiZakaznika; });
    Formulare::Registruj("frmProvCK", [] { return new frmProvCK; });
    Formulare::Registruj("frmFirmy", [] { return new frmFirmy; });
}
