#pragma once
#include "Clenove.h"
#include "Formulare.h"

// What every opener does with a form made by its registered name. Only the openers (Tisk,
// Smlouvy, Platby, Katalog, Adresar, Fakturace, Ucast, Rozmisteni) reach the members of
// Clenove.h; every other form opens a form of another subsystem through them.
namespace Formulare {

// The member Rozhrani of the form w: nullptr when there is no form (not registered) or it
// has no such member.
template <typename Rozhrani>
Rozhrani *Clen(QWidget *w)
{
    return dynamic_cast<Rozhrani *>(w);
}

// A new instance of the form Jmeno in the mode Rezim, an enum beside its opener.
template <typename RezimFormulare>
QWidget *Vytvor(const QString &Jmeno, RezimFormulare Rezim)
{
    QWidget *w = Vytvor(Jmeno);
    if (auto *f = Clen<FormFunkce>(w))
        f->setRezim(Rezim);
    return w;
}

} // namespace Formulare
