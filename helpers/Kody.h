#pragma once
#include <QLatin1StringView>

// The one-letter codes of the grid, by name. The letters are what rows, column definitions
// and the stored layouts hold, so they never change; code compares and writes the names.

// The state of a row in the hidden last column of an edited grid.
namespace StavRadku {
inline constexpr QLatin1StringView Beze = QLatin1StringView("X");     // as read, unchanged
inline constexpr QLatin1StringView Novy = QLatin1StringView("N");
inline constexpr QLatin1StringView Zmeneny = QLatin1StringView("U");
inline constexpr QLatin1StringView Smazany = QLatin1StringView("D");
}

// The value of a ticked or unticked cell (a check-box column, a flag kept in a row).
namespace Zaskrtnuti {
inline constexpr QLatin1StringView Ano = QLatin1StringView("A");
inline constexpr QLatin1StringView Ne = QLatin1StringView("N");
}

// The data type of a column (SetCol takes it in either case).
namespace TypSloupce {
inline constexpr QLatin1StringView Text = QLatin1StringView("C");
inline constexpr QLatin1StringView Cislo = QLatin1StringView("N");
inline constexpr QLatin1StringView Datum = QLatin1StringView("D");
inline constexpr QLatin1StringView Zaskrtavaci = QLatin1StringView("Z");   // a check box, "A" or "N"
inline constexpr QLatin1StringView Logicky = QLatin1StringView("L");       // a Yes/No field
}

// The alignment of a column; Skryty marks a column that only the host reads, never shown.
namespace Zarovnani {
inline constexpr QLatin1StringView Vlevo = QLatin1StringView("L");
inline constexpr QLatin1StringView Nastred = QLatin1StringView("C");
inline constexpr QLatin1StringView Vpravo = QLatin1StringView("R");
inline constexpr QLatin1StringView Skryty = QLatin1StringView("S");
inline constexpr QLatin1StringView Zadne = QLatin1StringView("N");    // the widget's own alignment
}
