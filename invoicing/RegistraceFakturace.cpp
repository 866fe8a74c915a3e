#include "RegistraceFakturace.h"
#include "frmFaktura.h"
#include "mainwindow/Formulare.h"

void RegistrujFakturaci()
{
    Formulare::Registruj("frmFaktura", [] { return new frmFaktura; });
}
