#include "RegistraceInternetu.h"
#include "frmInternet.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/HlavniOkno.h"

void RegistrujInternet()
{
    // The form loads as it is made; one that cannot load has said why and is not shown.
    Formulare::Registruj("frmInternet", []() -> QWidget * {
        auto *f = new frmInternet(HlavniOkno::Okno());
        if (f->Form_Load())
            return f;
        delete f;
        return nullptr;
    });
}
