#include "RegistraceTisku.h"
#include "mainwindow/Formulare.h"
#include "KlientDekoderu.h"
#include "frmPrint.h"
#include "frmStitky.h"
#include "frmTisk.h"

void RegistrujTisk()
{
    Formulare::Registruj(QStringLiteral("frmTisk"), [] { return new frmTisk; });
    Formulare::Registruj(QStringLiteral("frmPrint"), [] { return new frmPrint; });
    Formulare::Registruj(QStringLiteral("frmStitky"), [] { return new frmStitky; });
    // The decoders' parents started ahead once the main window is shown.
    Formulare::RegistrujPrikaz(QStringLiteral("PripravDekodery"), PripravDekodery);
}
