#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Database;

// File operations of the conversion and the repair, and the backup of a database into a data
// file. Each raises KelvorError with a Czech description when it fails.

// Copies Zdroj to Cil, replacing Cil; the new file can be read by its owner only. The copy is
// on the disk when the call returns.
void KopirujSoukrome(const QString &Zdroj, const QString &Cil);

// Creates Soubor as a new empty file that only its owner can read and write, so that what is
// written into it later (a copy of the data) is private from its first byte.
void VytvorSoukromy(const QString &Soubor);

// Puts a copy of Zdroj in the place of Cil: the copy is written into a new file beside Cil, of
// a name no other copy takes, private from its first byte and locked while it is written; it
// replaces Cil in one step once it is on the disk and found a whole data file of this program
// (a copy that is not says so, naming Cil).
// A copy that fails leaves Cil as it was and nothing beside it; the error of a copy that is not
// whole says what its check found. Several copies into one Cil may run at once: the last to
// finish stays, each of them whole.
void UlozKopii(const QString &Zdroj, const QString &Cil);

// Opens Soubor as a data file of this program, as the check of data finds it (KontrolaDat.h:
// the file, its parameters and every table and column; the version is the caller's). Raises
// KelvorError whose first line is Neplatny (by default "Soubor … není platný datový soubor.",
// naming Soubor), followed by what the check found; the file is not the data in use, so no
// repair is advised.
std::unique_ptr<Database> OtevriDatovySoubor(const QString &Soubor, const QString &Neplatny = {});

// Creates the folder Slozka with the folders above it; the system's description of what failed
// ("Read-only file system"), empty when the folder is there.
QString VytvorSlozku(const QString &Slozka);

// Removes the copies that backups cut off (a killed program) left beside Cil: those whose lock
// is free. Silent: a file still being written, or on a file system without such locks, stays.
void UklidKopieZalohy(const QString &Cil);

// Called after each block that a copy has written into its target, with the target's name: the
// seam through which a test makes a target slow or failing.
void NastavZapisBloku(std::function<void(const QString &Cil)> PoBloku);

// Called in place of the lock that the clean-up takes on a leftover copy (flock, exclusive,
// without waiting; -1 with errno when refused): the seam through which a test makes a file
// system without such locks.
void NastavZamekZbytku(std::function<int(int Fd)> Zamkni);

// Writes the content of Zdroj over Cil (created when missing); Cil keeps its permissions.
void PrepisSoubor(const QString &Zdroj, const QString &Cil);

// Puts Novy in the place of Cil in one step: Cil is either the old or the new file, never a mix;
// the new name is on the disk when the call returns.
// PravaCile: the new file gets the permissions of the old one (a data file that stations of
// other users open); Soukrome: it keeps its own (a backup, private from its creation).
enum class PravaSouboru { PravaCile, Soukrome };
void NahradSoubor(const QString &Novy, const QString &Cil, PravaSouboru P = PravaSouboru::PravaCile);

// A private folder (0700, its owner's only) in the user's cache folder, on a disk with room for
// the data (the runtime folder is a memory file system of limited size), where a backup makes
// its copy of the data on the way to its target (a file created 0600); it goes with the object. What a
// backup cut off (a killed program) left there goes at the next backup and at the next start,
// once no backup of the user is under way. The folder is made and checked without following a
// link: a link in its place, or a folder of another user, is refused (KelvorError naming the
// folder and why) and nothing is written there; as when the folder cannot be made.
class MistniKopie
{
public:
    MistniKopie();
    ~MistniKopie();
    MistniKopie(const MistniKopie &) = delete;
    MistniKopie &operator=(const MistniKopie &) = delete;
    QString slozka() const;
    QString soubor(const QString &Nazev) const;

private:
    QString m_slozka;
    int m_slozkaFd = -1;
    int m_zamek = -1;
};

// The folder of those copies, and the removal of what backups that no longer run left there
// (silent: a leftover that cannot go stays for the next time).
QString SlozkaMistnichKopii();
void UklidMistniKopie();

// The name of the automatic backup taken at Cas: "VexData.mdb." + yymmddhhmmss.
QString NazevAutZalohy(const QDateTime &Cas);

// Writes every table of the database Zdroj, with its rows, keys and indexes, into a new SQLite
// data file Soubor, which any installation can open and only its owner can read; scratch
// tables (names beginning with "tmp") are working copies and stay out. The tables are read in one snapshot, also while
// other stations write. Soubor is replaced only by a complete copy.
void ZalohujDoSouboru(Database &Zdroj, const QString &Soubor);

// Writes a consistent copy of the database d, even while other stations write to it, into the
// data file Cil, replacing it only by a complete copy no larger than Nejvic bytes; false, with
// nothing written, when it is larger. The copy is made in a private folder of the local disk
// first (MistniKopie): the data are held only for that, not for the write into a slow target (a
// USB stick, a share), during which the other stations' saves would wait until they failed.
// Whatever a failed copy wrote goes with that folder, and what a killed one left, at the next
// backup or start. When that folder's disk is full, the error names the folder and its free room.
bool ZalohujData(Database &d, const QString &Cil, qint64 Nejvic);

// Puts the rows of the data file Soubor in the place of the tables of Cil (scratch tables of
// Cil aside), in one transaction: the tables are made anew from the schema and take the rows of
// their columns, by name; nothing else of Soubor (its other tables, triggers, views, indexes,
// declared types) reaches Cil. A file that is not a backup of this program's data, or holds a
// value that its column cannot take (KontrolaRadku), is refused before anything changes; on any
// failure Cil keeps its data. The caller makes sure that no other station works on Cil.
void ObnovZeSouboru(const QString &Soubor, Database &Cil);

// ---- The restore of a data file ---------------------------------------------------------
// A restore puts new data in the place of the data file VexData.mdb in one step that a program
// killed at any instant leaves as the old data or the new, whole, never as none:
// 1. VytvorObnovu: the checked copy of a backup (converted where the start would convert it)
//    is rebuilt beside the data file as VexData.obn (same folder, so that a rename puts it in
//    place): the schema's tables with the copy's rows (ObnovZeSouboru);
// 2. NahradData: the backup copied to VexData.zal (whole, under a new name first); VexData.obn
//    on the disk with the data file's permissions; the marker VexData.obnova, naming that copy,
//    on the disk; then only renames: VexData.mdb to VexData.zdb, VexData.obn to VexData.mdb; the
//    marker removed. Each step is on the disk before the next. An error leaves the data file as
//    it was.
// At the next start DokonciObnovu reads what a killed restore left and finishes or undoes it.
// The caller holds the data alone (DataProSebe) with its own connection closed.
QString SouborObnovy();
void VytvorObnovu(const QString &Kopie);
void NahradData(const QString &Zaloha);
// Removes the copy of a restore that did not replace the data.
void ZahodObnovu();
// After NahradData: the data set aside (VexData.zdb) take the data file's place again, when the
// restored data cannot be opened.
void VratData();

// What a killed restore left, found and set right by the start before it opens the data, under
// the data lock: while another program holds the data (a restore that runs), its files are left
// alone. Kontrola gives the refusal of the copy VexData.obn (empty when it may become the data):
// a copy cut off between the renames becomes the data only when it passes, else the data set
// aside come back. Text tells the user what happened, only what stands in the folder (empty
// when no restore was cut off); Konec, that the data file is missing while a restore's leftovers
// show that the data are elsewhere, or another program is replacing them: the start must not
// make a new data file, and ends.
struct PrerusenaObnova
{
    QString Text;
    bool Konec = false;
};
PrerusenaObnova DokonciObnovu(const std::function<QString(const QString &Soubor)> &Kontrola);

// The server's data that a restore cut off after its backup left as VexData.zdb.nova, moved to
// a name of their own ("VexData.zdb." + yymmddhhmmss of the file) that no restore overwrites;
// the sentence that names it, empty when there is none. The caller holds the data.
QString UschovejDataPredObnovou();

// Tests: called with the name of each step of a restore before it runs ("vytvoreni VexData.obn",
// "fsync VexData.obn", "znacka", "prejmenovani VexData.mdb", ...); a hook that throws makes the
// step fail, one that waits holds the restore there. KrokObnovy calls it for the steps of a
// restore made elsewhere (a server's).
void NastavKrokObnovy(std::function<void(const QString &Krok)> Krok);
void KrokObnovy(const QString &Krok);
