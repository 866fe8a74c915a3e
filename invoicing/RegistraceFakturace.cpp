#include "RegistraceFakturace.h"
#include "frmFaktura.h"
#include "frmRozFak.h"
#include "mainwindow/Formulare.h"

void RegistrujFakturaci()
{
    Formulare::Registruj("frmFaktura", [] { return new frmFaktura; });
    Formulare::Registruj("frmRozFak", [] { return new frmRozFak; });
}
