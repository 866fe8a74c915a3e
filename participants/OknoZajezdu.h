#pragma once
#include "participants/data/Ucastnici.h"

// The seating and rooming of a tour, opened from its participants (frmZakaznici): the mode
// (0 update, 1 view), the tour and the participants window's header; the form loads itself
// and shows itself modal.
class OknoZajezdu
{
public:
    virtual ~OknoZajezdu() = default;
    virtual void Otevri(int Funkce, int InterKat, const HlavickaZajezdu &Hlavicka) = 0;
};
