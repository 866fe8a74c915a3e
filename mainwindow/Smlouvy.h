#pragma once
#include <QString>

class QWidget;

// The contract forms as the other subsystems open them. An opener gives the form made and
// set, for the caller to show, or nullptr while the form is not registered.
namespace Smlouvy {

// The modes of the contract editor frmPrihlaska.
enum class Rezim { Nova = 0, Uprava = 1, Prohlizeni = 2 };
// The contracts overview frmSmlouvy: the agency's contracts, or the new ones read from the web
// (Zadny until it is set).
enum class Prehled { Zadny = 0, Smlouvy = 1, Internet = 2 };
// The reservations of a tour frmRezervace.
enum class RezimRezervaci { Uprava = 0, Prohlizeni = 1 };
// The expired reservations frmRezervaceProsle: of every tour, or of one.
enum class Prosle { Vsechny = 0, Zajezdu = 1 };

// Whether the contract editor, the contracts overview, the reservations of a tour and the
// expired reservations are registered.
bool LzeSmlouvu();
bool LzePrehled();
bool LzeRezervace();
bool LzeProsle();

// A new contract of the tour Zajezd (0: none), with the state Stat preselected (empty: none).
QWidget *Nova(int Zajezd, const QString &Stat = QString());
// The stored contract Inter for update or view.
QWidget *Smlouva(int Inter, Rezim Rezim);
// The expired reservations of every tour.
QWidget *ProsleVsech();
// The expired reservations of the tour Zajezd.
QWidget *ProsleZajezdu(int Zajezd);
// The contracts of the tour Zajezd in the overview.
QWidget *PrehledZajezdu(int Zajezd, QWidget *Existujici = nullptr);
// The reservations of the tour Zajezd, for update.
QWidget *Rezervace(int Zajezd);

} // namespace Smlouvy
