/*
 * Opens the seating or the rooming by its registered form name and hands it the tour through the
 * OknoZajezdu interface.
 */
#include "OknoZajezdu.h"
#include "mainwindow/Otevirani.h"
#include <QPointer>

namespace Rozmisteni {

namespace {

QString jmeno(Okno Okno)
{
    return Okno == Okno::Ubytovani ? QStringLiteral("frmUbytovani") : QStringLiteral("frmAutobus");
}

} // namespace

bool LzeOtevrit(Okno Okno)
{
    return Formulare::JeRegistrovan(jmeno(Okno));
}

void Otevri(Okno Okno, Rezim Rezim, int InterKat, const HlavickaZajezdu &Hlavicka)
{
    const bool jedina = Okno == Okno::Ubytovani;
    // The form may be destroyed while it is open; the QPointer then turns null, and the delete
    // below does nothing. The single rooming instance is not deleted here.
    QPointer<QWidget> w = jedina ? Formulare::Jedina(jmeno(Okno)) : Formulare::Vytvor(jmeno(Okno));
    if (auto *o = Formulare::Clen<OknoZajezdu>(w.data()))
        o->Otevri(Rezim, InterKat, Hlavicka);
    if (!jedina)
        delete w.data();
}

} // namespace Rozmisteni
