#pragma once
#include <QString>
#include <functional>

// Converts the open database to the schema and version of this program: every table of the
// schema renamed to <name>_old, the schema created anew, the rows copied over, the fix-ups of
// older versions and the version stamp, all in one transaction; the data get a safety
// copy first. True when converted; false when it failed or was refused (the user has been
// told why, and the data are as they were wherever that could be done).
bool KonverzeDat();

// The safety copy of the conversion, readable by its owner only: of a data file the file
// "VexData.kon" beside it, of a database on a server its tables copied into the schema
// SchemaZalohyKonverze() of the same database. It stays after a conversion that left rows
// out, which it still holds, and after one that failed.
QString SouborZalohyKonverze();
QString SchemaZalohyKonverze();

// Tests: called with the name of each step before it runs ("prejmenovani", "vytvoreni",
// "kopie <table>", "opravy", "verze"); a hook that throws makes that step fail.
void nastavKrokKonverze(std::function<void(const QString &Krok)> Krok);
