#pragma once
#include "core/data/ZasahyZalohy.h"
#include <QString>

// Backup and restore of the data, the commands of the menu "Archivace". A backup is a data file
// VexData.mdb, on a database server too, so that any installation can open it. The hard-disk
// place is the folder "zaloha" of the program folder; the diskette place is the folder named
// by Archivace/Disketa in KelvorCK.ini (default "A" in the program folder), where a backup
// larger than a diskette (1 400 000 bytes) is not written.
namespace ZalohaDat {

enum Misto { Disk, Disketa };

// The folder of a place, absolute.
QString Slozka(Misto m);

// Asks, then writes a consistent copy of the open database into the place's folder. Z: what a
// test looks into (ZasahyZalohy.h), as in Obnova.
void Zaloha(Misto m, const ZasahyZalohy &Z = {});

// Asks, then puts the place's copy in place of the data: refused while another live station
// is signed in, and for a place that is the data folder or whose file is the data file (a
// link); closes the open windows first. A backup in WAL mode is taken with its last commits
// (its "-wal" beside it). The copy is checked first on a copy of it, as
// the start checks data (KontrolaDat.h), and converted there when it is of an older version:
// what the start would refuse is refused with the same finding and nothing changed. A data
// file is replaced by the copy in one step that a killed program leaves as the old data or the
// new (NahradData, Zaloha.h), the old kept as VexData.zdb; a server's data are backed up into
// VexData.zdb.nova of the program folder, then it takes the copy's tables in one transaction
// (on any failure it keeps its data), and the backup becomes VexData.zdb only then. What of the
// backup is not the program's data is kept first in a file of its own (UlozVynechane), named in
// the box. The station signs in again on the data open afterwards.
void Obnova(Misto m, const ZasahyZalohy &Z = {});

// The largest backup that a diskette takes.
constexpr qint64 KapacitaDiskety = 1400000;

} // namespace ZalohaDat
