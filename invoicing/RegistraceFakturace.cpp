#include "RegistraceFakturace.h"
#include "frmFaktura.h"
#include "frmPrehFa.h"
#include "mainwindow/Formulare.h"

void RegistrujFakturaci()
{
    Formulare::Registruj("frmFaktura", [] { return new frmFaktura; });
    Formulare::Registruj("frmPrehFa", [] { return new frmPrehFa; });
}
