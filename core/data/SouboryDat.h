#pragma once
#include <QString>

class QFile;
struct ZasahyZalohy;

// The file steps that backups, restores, the repair and the conversion build on. Each raises
// KelvorError with a Czech description, naming the file, when it fails.

// Creates the folder Slozka with the folders above it; the system's description of what failed
// ("Read-only file system"), empty when the folder is there.
QString VytvorSlozku(const QString &Slozka);

// Copies Zdroj to Cil: the copy is written into a new file beside Cil, its owner's only from its
// first byte, and takes Cil's place in one step once it is on the disk; Cil, when there, stays
// as it was until then, and a copy that fails leaves nothing beside it.
void KopirujSoukrome(const QString &Zdroj, const QString &Cil, const ZasahyZalohy &Z);
void KopirujSoukrome(const QString &Zdroj, const QString &Cil);

// Makes Cil a new data file with the content of Zdroj, its owner's only: written beside it under
// a name of its own (NovySouborVedle) and given Cil's name only once whole on the disk, and only
// when no file of that name is there, never in the place of one; so a start killed meanwhile
// leaves no half data file, only a copy the next start's clean-up removes (UklidKopieZalohy).
void VytvorDatovySoubor(const QString &Zdroj, const QString &Cil, const ZasahyZalohy &Z);

// Creates Soubor as a new empty file that only its owner can read and write, so that what is
// written into it later (a copy of the data) is private from its first byte.
void VytvorSoukromy(const QString &Soubor);

// Opens a new file beside Cil, of a name no other takes ("<Cil>.<process>-<random>.novy"),
// private from its first byte and holding a flock while it is open, so that the clean-up of
// leftovers (UklidKopieZalohy) never takes it while it is written.
void NovySouborVedle(const QString &Cil, QFile &Soubor);

// Writes the content of Zdroj over Cil (created when missing); Cil keeps its permissions.
void PrepisSoubor(const QString &Zdroj, const QString &Cil);

// Puts Novy in the place of Cil in one step: Cil is either the old or the new file, never a mix;
// the new name is on the disk when the call returns.
// PravaCile: the new file gets the permissions of the old one (a data file that stations of
// other users open); Soukrome: it keeps its own (a backup, private from its creation).
enum class PravaSouboru { PravaCile, Soukrome };
void NahradSoubor(const QString &Novy, const QString &Cil, PravaSouboru P = PravaSouboru::PravaCile);

// The pieces of those steps, for the backup and the restore.
// The content of Zdroj written into Cil block by block (Z.PoBloku after each); on the disk
// only after NaDisk.
void PrenesObsah(QFile &Zdroj, QFile &Cil, const ZasahyZalohy &Z);
void NaDisk(QFile &Cil);
// Opens Zdroj for reading.
void OtevriProCteni(QFile &Zdroj);
// The names in the folder of Soubor are on the disk. A folder that cannot be synced (some
// shares) holds them all the same.
void SyncSlozky(const QString &Soubor);
// Renames Z to Na, replacing Na.
void Prejmenuj(const QString &Z, const QString &Na);
// Renames Z to Na only when no file is named Na; false, with nothing changed, when one is.
bool PrejmenujNeprepise(const QString &Z, const QString &Na);
// Renames Soubor to Jmeno + Pripona, or to Jmeno-2 + Pripona, -3, ... when a file has that name,
// never over one, on the disk; the name it took.
QString PrejmenujNaVolne(const QString &Soubor, const QString &Jmeno, const QString &Pripona = {});
// What the system's error number Chyba (errno) says, in Czech.
QString PopisChybySystemu(int Chyba);
// Raises KelvorError with Text and what the file f says of its failure.
[[noreturn]] void ChybaSouboru(const QString &Text, const QFile &f);
