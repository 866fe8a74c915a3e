/*
 * Hands Formulare a name and a creating function for each form; no form is built until such a
 * function is called.
 */
#include "RegistraceKatalogu.h"
#include "mainwindow/Formulare.h"
#include "frmKatalog.h"
#include "frmNahledy.h"
#include "frmStaty.h"
#include "frmZajezdGen.h"

void RegistrujKatalog()
{
    Formulare::Registruj("frmKatalog", [] { return new frmKatalog; });
    Formulare::Registruj("frmStaty", [] { return new frmStaty; });
    Formulare::Registruj("frmNahledy", [] { return new frmNahledy; });
    Formulare::Registruj("frmZajezdGen", [] { return new frmZajezdGen; });
}
