#pragma once
#include <QString>
#include "helpers/Chyby.h"
#include "helpers/Prompt.h" // ZahoditZmeny and ChybaUkladani, shared with the grid's dialogs

// The messages that many forms share, written once.

// After a save that takes effect at the next start.
inline constexpr const char *UlozenoPoRestartu =
    "Změny byly uloženy. Nové nastavení parametrů se projeví po restartu aplikace.";

// "Změny byly uloženy." in an information box (for forms that do not show SaveBox).
void ZmenyUlozeny(const QString &Titulek);
