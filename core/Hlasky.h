#pragma once
#include <QString>
#include "helpers/Prompt.h" // ZahoditZmeny, shared with the grid's dialogs

// The messages and error numbers that many forms share, written once.

// Error numbers of KelvorError that more than one place raises or tests.
namespace Chyba {
inline constexpr int Soubor = 75;          // a file or folder cannot be made, changed or removed
inline constexpr int Neplatne = 3000;      // a value or a state the routine refuses
inline constexpr int ZadnyRadek = 3021;    // a row that must exist is missing
inline constexpr int Duplicita = 3022;     // a key or login that another row already has
inline constexpr int Pripojeni = 3049;     // the database cannot be opened or used
inline constexpr int Prevod = 10000;       // CSQL cannot write a value as SQL
}

// After a save that takes effect at the next start.
inline constexpr const char *UlozenoPoRestartu =
    "Změny byly uloženy. Nové nastavení parametrů se projeví po restartu aplikace.";


// A save that wrote nothing: "Při ukládání údajů došlo k chybě. Údaje nebyly uloženy." with
// the cause on the next line (critical, the form's caption as title).
void ChybaUkladani(const QString &Pricina, const QString &Titulek);

// "Změny byly uloženy." in an information box (for forms that do not show SaveBox).
void ZmenyUlozeny(const QString &Titulek);
