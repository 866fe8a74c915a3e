#pragma once
#include <QString>

// Backup and restore of the data file VexData.mdb, the commands of the menu "Archivace".
// The hard-disk place is the folder "zaloha" of the program folder; the diskette place is
// the folder named by Archivace/Disketa in KelvorCK.ini (default "A" in the program folder),
// where a data file larger than a diskette (1 400 000 bytes) is not backed up.
namespace ZalohaDat {

enum Misto { Disk, Disketa };

// The folder of a place, absolute.
QString Slozka(Misto m);

// Asks, then writes a consistent copy of the open database into the place's folder.
void Zaloha(Misto m);

// Asks, then puts the place's copy in the data file's place: refused while another live
// station is signed in; closes the open windows first; on any failure the previous data
// file is back in place. The station signs in again on the file that is open afterwards.
void Obnova(Misto m);

// The largest data file that a diskette takes.
constexpr qint64 KapacitaDiskety = 1400000;

} // namespace ZalohaDat
