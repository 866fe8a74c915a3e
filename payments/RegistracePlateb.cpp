/*
 * Ties each payment form's name to a factory, so a form is constructed only when its factory is
 * called.
 */
#include "RegistracePlateb.h"
#include "mainwindow/Formulare.h"
#include "frmPrijDokl.h"
#include "frmVydDokl.h"
#include "frmPlatby.h"

void RegistrujPlatby()
{
    Formulare::Registruj("frmPlatby", [] { return new frmPlatby; });
    Formulare::Registruj("frmPrijDokl", [] { return new frmPrijDokl; });
    Formulare::Registruj("frmVydDokl", [] { return new frmVydDokl; });
}
