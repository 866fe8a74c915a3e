#include "RegistraceTisku.h"
#include "Formulare.h"
#include "frmTisk.h"

void RegistrujTisk()
{
    Formulare::Registruj(QStringLiteral("frmTisk"), [] { return new frmTisk; });
}
