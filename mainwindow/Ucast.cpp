/*
 * Opens the participants form, reached by its registered name, for one tour.
 */
#include "Ucast.h"
#include "Otevirani.h"

namespace Ucast {

namespace {

const QString Ucastnici = QStringLiteral("frmZakaznici");

} // namespace

bool LzeOtevrit()
{
    return Formulare::JeRegistrovan(Ucastnici);
}

QWidget *Zajezdu(int Zajezd)
{
    // A repeated call gets the same instance and switches it to the new tour.
    QWidget *w = Formulare::Jedina(Ucastnici);
    if (auto *a = Formulare::Clen<FormAktualizace>(w))
        a->Aktualizace(Zajezd);
    return w;
}

} // namespace Ucast
