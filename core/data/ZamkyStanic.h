#pragma once
#include <QList>
#include <QString>

// Stations sign in to the shared data and coordinate through the locks of S_Kont. A running
// station holds its sign of life, a lock that the system frees when the process ends, however
// it ends, and on a server when the connection the station works through (db()) ends: a station
// that can no longer work holds nothing. The station table tmp_<station> lives as long as the
// station. What is here asks
// nobody: the sign-in's questions and the telling of a refused lock are core/Stanice's.

// Station names become parts of table names and lock rows: 1 to 30 characters of
// A-Z, a-z, 0-9 and "_".
bool PlatnyNazevStanice(const QString &S);

// True when no running program holds the station S. A dead station's leftover station table
// is dropped. A name that is not a valid station name cannot be tested and counts as live.
bool MrtvaStanice(const QString &S);

// A station of S_Kont whose program runs, with the login it signed in under.
struct ZivaStanice
{
    QString Stanice, Login;
};

// The stations of S_Kont whose program runs, each once, by name; given a lock's code and text,
// only those that hold it, this station among them untested (its locks are this program's, as
// for ZaberFunkci). No program runs under a name that is not a valid station name.
QList<ZivaStanice> ZiveStanice(const QString &AplKod = {}, const QString &Aplikace = {});

// Removes the rows of S_Kont of the station S whose program no longer runs (MrtvaStanice),
// holding its sign of life meanwhile; false, with nothing removed, when it runs.
bool OdhlasMrtvouStanici(const QString &S);

// Every running program holds a shared lock on the data it has open, from opening them until
// it ends, a lock the system frees when the process ends, however it ends: on SQLite on the
// file VexData.mdb.lck beside the data file, on PostgreSQL a session advisory lock. Work that
// rebuilds or replaces the data (repair, compaction, conversion, restore) takes it exclusively.

// Takes the shared lock on the data of db() unless this program holds it already; false when
// another program holds them exclusively.
bool DrzData();

// What a program is told when another holds the data exclusively.
extern const QString TextDatVyhradne;

// Takes the data of db() for this program alone, without waiting; false when another program
// has them open. SdilenePredtim tells whether this program held them shared before, for
// PustDataVyhradne, which gives the shared lock back then and else frees the data.
bool DrzDataVyhradne(bool &SdilenePredtim);
void PustDataVyhradne(bool SdilenePredtim);

// Frees this program's lock on the data (the program ends).
void PustData();

// Signs App::Stanice in for App::Login: holds the data (DrzData; KelvorError with
// TextDatVyhradne when another program holds them exclusively), takes the station's sign of
// life, replaces the station's rows of S_Kont by its sign-in row and creates its station
// table, all in one transaction. False, with nothing written, when the name is no valid
// station name or a live station uses it; a failing statement raises KelvorError with
// nothing written.
bool PrihlasNazevStanice();

// Takes a lock for this station: true when granted (a lock that this station holds is
// granted again; one held by a station that no longer runs is taken over); false when a
// live station holds it, Odmitnuti then being what the user is told of who holds it. Codes
// are cut to 10 characters and texts to 30 after blanks are trimmed, alike here and in
// OdemkniFunkci. Vzat tells whether this call took the lock (false when the station held it
// already): only the one that took a lock releases it, so that work nested in a window
// holding it leaves it with that window.
bool ZaberFunkci(const QString &AplKod, const QString &Aplikace, QString &Odmitnuti, bool *Vzat = nullptr);

// Releases a lock of this station.
void OdemkniFunkci(const QString &AplKod, const QString &Aplikace);

// A lock of this station for as long as this object holds it: taken by the constructor or by
// zaber() (ZaberFunkci), given back by the destructor or vrat(), but only when this object took
// it: a lock the station held already stays with whoever took it. A lock handed on (predej) is
// given back by whoever takes it over (Prevzaty), mostly a window that works under it while it
// is open.
class ZamekFunkce
{
public:
    ZamekFunkce() = default;
    ZamekFunkce(const QString &AplKod, const QString &Aplikace) { zaber(AplKod, Aplikace); }
    // A lock that cannot be given back now goes with the station's sign-out at the latest.
    ~ZamekFunkce();
    ZamekFunkce(ZamekFunkce &&Jiny) noexcept;
    ZamekFunkce &operator=(ZamekFunkce &&Jiny) noexcept;
    ZamekFunkce(const ZamekFunkce &) = delete;
    ZamekFunkce &operator=(const ZamekFunkce &) = delete;

    // A lock this station holds that its taker handed on: this object gives it back.
    static ZamekFunkce Prevzaty(const QString &AplKod, const QString &Aplikace);

    // Gives back the lock this object holds, then takes this one: false when a live station
    // holds it, odmitnuti() then saying who.
    bool zaber(const QString &AplKod, const QString &Aplikace);
    // Whether the station holds the lock of the last zaber().
    bool drzen() const { return m_drzen; }
    const QString &odmitnuti() const { return m_odmitnuti; }
    // Whether this object gives the lock back (it took it or took it over), and that lock's code.
    bool vzat() const { return m_vzat; }
    QString kod() const { return m_vzat ? m_kod : QString(); }

    // Gives the lock back now, if this object took it; a KelvorError is raised when it cannot
    // be, and the lock is not this object's any more either way.
    void vrat();
    // The lock goes on to whoever takes it over; this object gives nothing back.
    void predej();

private:
    QString m_kod, m_aplikace;
    QString m_odmitnuti;
    bool m_drzen = false;
    bool m_vzat = false;
};

// Signs the station out: its rows of S_Kont and its station table go, then its sign of life
// is freed. Each step's errors are ignored. Does nothing when the station is not signed in.
void OdhlasStanici();
