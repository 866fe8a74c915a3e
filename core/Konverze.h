#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Converts the open database to the schema and version of this program: every table of the
// schema renamed to <name>_old, the schema created anew, the rows copied over, the fix-ups of
// older versions and the version stamp, all in one transaction; the data get a safety
// copy first. True when converted; false when it failed or was refused (the user has been
// told why, and the data are as they were wherever that could be done).
bool KonverzeDat();

// The conversion itself, on the database d of the data version VerzeDat, in one transaction that
// a failure (KelvorError) rolls back; the start converts the session's data with it, a restore
// the copy of a backup. The tables whose rows it left out, as "table: count".
QStringList PrevedData(Database &d, const QString &VerzeDat);

// The message after a conversion that left rows out; Misto says where the data as they were
// remain ("v souboru …").
QString TextVynechanych(const QStringList &Vynechane, const QString &Misto);

// The safety copy of the conversion, readable by its owner only: of a data file the file
// "VexData.kon" beside it, of a database on a server its tables copied into the schema
// SchemaZalohyKonverze() of the same database. It stays after a conversion that left rows
// out, which it still holds, and after one that failed.
QString SouborZalohyKonverze();
QString SchemaZalohyKonverze();

// Tests: called with the name of each step before it runs ("prejmenovani", "vytvoreni",
// "kopie <table>", "opravy", "verze"); a hook that throws makes that step fail.
void nastavKrokKonverze(std::function<void(const QString &Krok)> Krok);
