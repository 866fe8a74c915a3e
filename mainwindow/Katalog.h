#pragma once
#include <QString>

class QWidget;

// The catalogue "frmKatalog" as the other subsystems open it: made and set, for the caller to
// show as a child window, or nullptr while it is not registered.
namespace Katalog {

// The views of the catalogue: the agency's own tours or the commission-sale tours, all of
// them, those of one state, or those on whose contracts one customer travels.
enum class Rezim {
    Zajezdy = 0,
    ZajezdyStatu = 1,
    ProvizniProdej = 2,
    ProvizniStatu = 3,
    ZajezdyZakaznika = 4,
    ProvizniZakaznika = 5
};

// The states register frmStaty: the records for update (under the lock "AS"), or to view.
enum class Staty { Aktualizace = 0, Prohlizeni = 1 };
// The accommodation templates of a state frmUbytovaniDefinice: for update (under the lock
// "AU"), or to view.
enum class Ubytovani { Aktualizace = 1, Prohlizeni = 2 };

bool LzeOtevrit();
// The current period, or the complete catalogue.
QWidget *Otevri(Rezim Rezim, bool Kompletni);
// The tours of the state Stat.
QWidget *Statu(Rezim Rezim, const QString &Stat);
// The tours of the customer Zakaznik; Jmeno for the caption.
QWidget *Zakaznika(Rezim Rezim, int Zakaznik, const QString &Jmeno);

// The catalogue's pictures frmNahledy, shown modal: the picture the user picked, empty for
// none (or while they are not registered).
QString VyberNahled();

} // namespace Katalog
