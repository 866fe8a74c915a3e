#pragma once
#include <QString>
#include "helpers/Chyby.h"
#include "helpers/Prompt.h" // ZahoditZmeny, shared with the grid's dialogs

// The messages that many forms share, written once.

// After a save that takes effect at the next start.
inline constexpr const char *UlozenoPoRestartu =
    "Změny byly uloženy. Nové nastavení parametrů se projeví po restartu aplikace.";

// A save that wrote nothing: "Při ukládání údajů došlo k chybě. Údaje nebyly uloženy." with
// the cause on the next line (critical, the form's caption as title).
void ChybaUkladani(const QString &Pricina, const QString &Titulek);

// "Změny byly uloženy." in an information box (for forms that do not show SaveBox).
void ZmenyUlozeny(const QString &Titulek);
