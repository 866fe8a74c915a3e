#pragma once
#include "participants/data/Ucastnici.h"

// The seating frmAutobus and the rooming frmUbytovani of a tour, as its participants
// (frmZakaznici) open them.
namespace Rozmisteni {

enum class Okno { Autobus, Ubytovani };
// For update (under the participants' lock "Atb_", "Uby_") or to view.
enum class Rezim { Aktualizace = 0, Prohlizeni = 1 };

bool LzeOtevrit(Okno Okno);
// The window in the mode Rezim on the tour InterKat with the participants window's header,
// shown modal; nothing while it is not registered. The rooming is the one instance of the
// program, so that the main window's print menu reaches it; the seating is made anew.
void Otevri(Okno Okno, Rezim Rezim, int InterKat, const HlavickaZajezdu &Hlavicka);

} // namespace Rozmisteni

// What the seating and the rooming implement: the form loads itself and shows itself modal.
class OknoZajezdu
{
public:
    virtual ~OknoZajezdu() = default;
    virtual void Otevri(Rozmisteni::Rezim Rezim, int InterKat, const HlavickaZajezdu &Hlavicka) = 0;
};
