#pragma once
#include "Database.h"
#include "MistniKopie.h"
#include "SouboryDat.h"
#include "ZasahyZalohy.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class Database;

// The backup of the data into a data file, and the copies it writes. Each raises KelvorError
// with a Czech description when it fails.

// Puts a copy of Zdroj in the place of Cil: the copy is written into a new file beside Cil, of
// a name no other copy takes, private from its first byte and locked while it is written; it
// replaces Cil in one step once it is on the disk and found a whole data file of this program
// (a copy that is not says so, naming Cil).
// A copy that fails leaves Cil as it was and nothing beside it; the error of a copy that is not
// whole says what its check found. Several copies into one Cil may run at once: the last to
// finish stays, each of them whole.
void UlozKopii(const QString &Zdroj, const QString &Cil, const ZasahyZalohy &Z = {});

// Opens Soubor as a data file of this program, as the check of data finds it (KontrolaDat.h:
// the file, its parameters and every table and column; the version is the caller's). Raises
// KelvorError whose first line is Neplatny (by default "Soubor … není platný datový soubor.",
// naming Soubor), followed by what the check found; the file is not the data in use, so no
// repair is advised.
std::unique_ptr<Database> OtevriDatovySoubor(const QString &Soubor, const QString &Neplatny = {});
// The same for a backup: its tables as a backup may hold them, and every row fitting its column
// on the engine Cil that takes them.
std::unique_ptr<Database> OtevriZalohu(const QString &Soubor, Database::Engine Cil);

// Removes the copies that backups cut off (a killed program) left beside Cil: those whose lock
// is free. Silent: a file still being written, or on a file system without such locks, stays.
void UklidKopieZalohy(const QString &Cil, const ZasahyZalohy &Z = {});

// Copies the backup Zaloha to Cil (KopirujSoukrome) as one whole data file: a backup of data in
// WAL mode has its last commits in "<Zaloha>-wal" beside it, which is copied with it and played
// into the copy; a write cut off left its journal "<Zaloha>-journal", which is copied with it and
// rolled back in the copy.
void KopirujZalohu(const QString &Zaloha, const QString &Cil, const ZasahyZalohy &Z = {});

// The name of the automatic backup taken at Cas: "VexData.mdb." + yymmddhhmmss.
QString NazevAutZalohy(const QDateTime &Cas);

// The tables of d that hold data: scratch tables (names beginning with "tmp") are working copies
// of the forms.
QStringList TabulkyDat(Database &d);

// Writes every table of the database Zdroj, with its rows, keys and indexes, into a new SQLite
// data file Soubor, which any installation can open and only its owner can read; scratch
// tables stay out. The tables are read in one snapshot, also while other stations write.
// Soubor is replaced only by a complete copy.
void ZalohujDoSouboru(Database &Zdroj, const QString &Soubor);

// Writes a consistent copy of the database d, even while other stations write to it, into the
// data file Cil, replacing it only by a complete copy no larger than Nejvic bytes; false, with
// nothing written, when it is larger. The copy is made in a private folder of the local disk
// first (MistniKopie): the data are held only for that, not for the write into a slow target (a
// USB stick, a share), during which the other stations' saves would wait until they failed.
// Whatever a failed copy wrote goes with that folder, and what a killed one left, at the next
// backup or start. When that folder's disk is full, the error names the folder and its free room.
bool ZalohujData(Database &d, const QString &Cil, qint64 Nejvic, const ZasahyZalohy &Z = {});
