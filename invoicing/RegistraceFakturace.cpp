/*
 * Ties the name of each invoicing form to a factory that makes a new form at every call.
 */
#include "RegistraceFakturace.h"
#include "frmFaktura.h"
#include "frmRozFak.h"
#include "frmPrehFa.h"
#include "mainwindow/Formulare.h"

void RegistrujFakturaci()
{
    Formulare::Registruj("frmFaktura", [] { return new frmFaktura; });
    Formulare::Registruj("frmRozFak", [] { return new frmRozFak; });
    Formulare::Registruj("frmPrehFa", [] { return new frmPrehFa; });
}
