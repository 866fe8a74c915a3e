#pragma once
#include <QString>

// Stations sign in to the shared data file and coordinate through the locks of S_Kont.
// A running station holds its sign of life, a lock that the system frees when the process
// ends, however it ends; the station table tmp_<station> lives as long as the station.

// Station names become parts of table names and lock rows: 1 to 30 characters of
// A-Z, a-z, 0-9 and "_".
bool PlatnyNazevStanice(const QString &S);

// Asks for a new station name (Vyzva is the prompt) until a valid one is given, stores it as
// the setting "Stanice" and confirms it. An empty answer or Storno tells the user that the
// program will not work and raises Start::KonecProgramu.
QString ZadejNazevStanice(const QString &Vyzva);

// True when no running program holds the station S. A dead station's leftover station table
// is dropped. A name that is not a valid station name cannot be tested and counts as live.
bool MrtvaStanice(const QString &S);

// Every running program holds a shared lock on the data it has open, from opening them until
// it ends, a lock the system frees when the process ends, however it ends: on SQLite on the
// file VexData.mdb.lck beside the data file, on PostgreSQL a session advisory lock. Work that
// rebuilds or replaces the data (repair, compaction, conversion, restore) takes it exclusively.

// Takes the shared lock on the data of db() unless this program holds it already; false when
// another program holds them exclusively.
bool DrzData();

// What a program is told when another holds the data exclusively.
extern const QString TextDatVyhradne;

// The data of db() for this program alone while it lives, taken without waiting; a shared
// lock of this program comes back afterwards. When another program has the data open, ok()
// is false and the user has been told: Akce names the refused work at the start of the
// message ("Převod dat"), Titulek is the message box's title.
class DataProSebe
{
public:
    DataProSebe(const QString &Akce, const QString &Titulek);
    ~DataProSebe();
    DataProSebe(const DataProSebe &) = delete;
    DataProSebe &operator=(const DataProSebe &) = delete;
    bool ok() const { return m_ok; }
private:
    bool m_ok = false;
    bool m_sdilenePredtim = false;
};

// Frees this program's lock on the data (the program ends).
void PustData();

// Signs App::Stanice in for App::Login: holds the data (DrzData), takes the station's sign of
// life (on a name that a live station uses, offers a rename), replaces the station's rows of
// S_Kont by its sign-in row and creates its station table, all in one transaction. Raises Start::KonecProgramu
// when the user declines; a failing statement raises KelvorError with nothing written.
void PrihlasStanici();

// Takes a lock for this station: true when granted (a lock that this station holds is
// granted again; one held by a station that no longer runs is taken over); false when a
// live station holds it, and the user has been told who. Codes are cut to 10 characters and
// texts to 30 after blanks are trimmed, alike here and in OdemkniFunkci. Vzat tells whether
// this call took the lock (false when the station held it already): only the one that took a
// lock releases it, so that work nested in a window holding it leaves it with that window.
bool ZamkniFunkci(const QString &AplKod, const QString &Aplikace, bool *Vzat = nullptr);

// Releases a lock of this station.
void OdemkniFunkci(const QString &AplKod, const QString &Aplikace);

// Signs the station out: its rows of S_Kont and its station table go, then its sign of life
// is freed. Each step's errors are ignored. Does nothing when the station is not signed in.
void OdhlasStanici();
