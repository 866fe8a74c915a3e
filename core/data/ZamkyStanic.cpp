#include "ZamkyStanic.h"
#include "Database.h"
#include "PgSpojeni.h"
#include "Session.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/Lib.h"
#include <QFile>
#include <algorithm>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The sign of life of a station: something a running program holds and the system frees
// when the process ends. The engine decides what it is.
class ZnakZivota
{
public:
    virtual ~ZnakZivota() = default;
    // Takes the sign of life of station S and holds it until uvolni(); false when another
    // program, or another holder in this one, has it.
    virtual bool zaber(const QString &S) = 0;
    virtual void uvolni() = 0;
};

// A lock on the file Soubor (created when missing) that the system frees when the process
// ends: the open descriptor, or -1 when another holder's lock is in the way. Fd is the
// descriptor of a lock this program holds already, which changes its kind; it stays open.
int zamkniSoubor(const QString &soubor, bool sdileny, int fd = -1)
{
    const bool novy = fd < 0;
    if (novy)
        fd = ::open(QFile::encodeName(soubor).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw KelvorError(errno, "Stanice", QString("Soubor %1 nelze otevřít: %2").arg(soubor, QString::fromLocal8Bit(std::strerror(errno))));
    if (::flock(fd, (sdileny ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        const int chyba = errno;
        if (novy)
            ::close(fd);
        if (chyba == EWOULDBLOCK)
            return -1;
        throw KelvorError(chyba, "Stanice", QString("Soubor %1 nelze zamknout: %2").arg(soubor, QString::fromLocal8Bit(std::strerror(chyba))));
    }
    return fd;
}

void odemkniSoubor(int &fd)
{
    if (fd < 0)
        return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
}

// SQLite: an exclusive lock on a file beside the data file, one file per station name.
// The files stay: deleting one could let two programs lock two different files of one name.
class ZamekSouboru : public ZnakZivota
{
public:
    explicit ZamekSouboru(const QString &datovySoubor) : m_datovySoubor(datovySoubor) {}
    ~ZamekSouboru() override { uvolni(); }

    bool zaber(const QString &S) override
    {
        uvolni();
        // Table names ignore case, so do station names.
        m_fd = zamkniSoubor(m_datovySoubor + '.' + S.toLower() + ".lck", false);
        return m_fd >= 0;
    }

    void uvolni() override { odemkniSoubor(m_fd); }

private:
    QString m_datovySoubor;
    int m_fd = -1;
};

// The session's database if it is still the connection named Spojeni: a lock held on a connection
// that has closed went with it.
Database *naSpojeni(const QString &Spojeni)
{
    return dbOtevrena() && db().connectionName() == Spojeni ? &db() : nullptr;
}

// PostgreSQL: a session advisory lock keyed by the station name (lower case, as table names
// are), held on the connection the station works through, so that the server frees it exactly
// when the station's work can go on no longer.
class ZamekServeru : public ZnakZivota
{
public:
    explicit ZamekServeru(Database &d) : m_spojeni(d.connectionName()) {}
    ~ZamekServeru() override { uvolni(); }

    bool zaber(const QString &S) override
    {
        uvolni();
        Database *d = naSpojeni(m_spojeni);
        if (!d || !d->zkusZamek(S.toLower()))
            return false;
        m_klic = S.toLower();
        return true;
    }

    void uvolni() override
    {
        if (m_klic.isEmpty())
            return;
        try {
            if (Database *d = naSpojeni(m_spojeni))
                d->uvolniZamek(m_klic);
        } catch (const KelvorError &) {
            // A lost connection has freed it already.
        }
        m_klic.clear();
    }

private:
    QString m_spojeni;
    QString m_klic;
};

// The sign of life of a station on the data of d (the session's database).
std::unique_ptr<ZnakZivota> novyZnakZivota(Database &d)
{
    if (d.engine() == Database::PostgreSQL)
        return std::make_unique<ZamekServeru>(d);
    return std::make_unique<ZamekSouboru>(d.fileName());
}

// The sign of life of this station while it is signed in.
std::unique_ptr<ZnakZivota> g_zamekStanice;

// The lock of this program on the data it has open: on SQLite on the file VexData.mdb.lck
// beside the data file (a station's name never makes that name), on PostgreSQL under a key
// that no station name makes, on the session's connection, which frees it when it ends.
class ZamekDat
{
public:
    explicit ZamekDat(Database &d) : m_identita(identita(d)), m_server(d.engine() == Database::PostgreSQL)
    {
        if (!m_server)
            m_soubor = m_identita;
    }
    ~ZamekDat() { uvolni(); }

    // What a lock is on: the lock file, or the connection to the server that holds it.
    static QString identita(Database &d)
    {
        if (d.engine() == Database::SQLite)
            return d.fileName() + ".lck";
        return d.connectionName();
    }
    QString identita() const { return m_identita; }
    bool drzen() const { return m_drzen; }
    bool sdileny() const { return m_sdileny; }

    // Takes the lock of that kind, or changes the kind of the one held; false when another
    // program's lock is in the way (a held lock then stays as it was where it can).
    bool zaber(bool sdileny)
    {
        if (m_drzen && m_sdileny == sdileny)
            return true;
        const bool predtim = m_drzen;
        if (m_server) {
            uvolni();
            Database *d = naSpojeni(m_identita);
            if (!d)
                return false;
            if (d->zkusZamek(Klic, sdileny))
                return oznac(sdileny);
            if (predtim && d->zkusZamek(Klic, !sdileny))
                oznac(!sdileny);
            return false;
        }
        const int fd = zamkniSoubor(m_soubor, sdileny, m_fd);
        if (fd >= 0) {
            m_fd = fd;
            return oznac(sdileny);
        }
        // A lock that changes its kind may be given up on the way.
        if (predtim && zamkniSoubor(m_soubor, !sdileny, m_fd) < 0)
            odemkniSoubor(m_fd);
        m_drzen = m_fd >= 0;
        return false;
    }

    void uvolni()
    {
        if (m_server && m_drzen) {
            try {
                if (Database *d = naSpojeni(m_identita))
                    d->uvolniZamek(Klic);
            } catch (const KelvorError &) {
                // A lost connection has freed it already.
            }
        }
        odemkniSoubor(m_fd);
        m_drzen = false;
    }

private:
    static constexpr const char *Klic = "#data";

    bool oznac(bool sdileny)
    {
        m_drzen = true;
        m_sdileny = sdileny;
        return true;
    }

    QString m_identita;
    bool m_server;
    QString m_soubor;
    int m_fd = -1;
    bool m_drzen = false;
    bool m_sdileny = true;
};

std::unique_ptr<ZamekDat> g_zamekDat;

// The lock of this program on the data of d, made anew when it was on other data.
ZamekDat &zamekDat(Database &d)
{
    if (!g_zamekDat || g_zamekDat->identita() != ZamekDat::identita(d)) {
        g_zamekDat.reset();
        g_zamekDat = std::make_unique<ZamekDat>(d);
    }
    return *g_zamekDat;
}

QString tabulkaStanice(Database &d, const QString &S)
{
    return d.quoteId("tmp_" + S);
}

// Removes every row of this station's name, in whatever case an earlier run wrote it: the
// name's sign of life and table ignore case, so such rows can belong to no other station.
void smazRadkyStanice(Database &d)
{
    d.Execute("delete from s_kont where lower(stanice)=" + CSQL(App::Stanice.toLower()));
}

// A lock's code or text as the columns of S_Kont hold it.
QString doSloupce(const QString &text, int delka)
{
    return text.trimmed().left(delka);
}

// A row of this station: its sign-in row (empty code and text) or a lock it holds.
void vlozRadek(Database &d, const QString &kod, const QString &text)
{
    d.Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values (" + CSQL(App::Stanice) + "," +
              CSQL(App::Login) + "," + CSQL(Clock::today()) + ", " + CSQL(kod) + ", " + CSQL(text) + ")");
}

// Writes a lock of this station (the lock is free).
void zapisZamek(Database &d, const QString &kod, const QString &text)
{
    QSqlQuery q = d.OpenRecordset("select aplkod from s_kont where stanice=" + CSQL(App::Stanice));
    if (q.next() && q.value(0).toString().isEmpty()) {
        q.finish();
        d.Execute("update s_kont set aplkod=" + CSQL(kod) + ", aplikace=" + CSQL(text) +
                  " where stanice=" + CSQL(App::Stanice));
        return;
    }
    q.finish();
    vlozRadek(d, kod, text);
}

// Whether no running program holds the sign of life of station S (a name that is not a valid
// station name cannot be tested and counts as held). Uklid then runs while this program holds
// it, so that a station of this name starting meanwhile keeps what is its own.
bool mrtva(const QString &S, const std::function<void(Database &)> &Uklid)
{
    if (!PlatnyNazevStanice(S))
        return false;
    Database &d = db();
    std::unique_ptr<ZnakZivota> znak;
    try {
        znak = novyZnakZivota(d);
        if (!znak->zaber(S))
            return false;
    } catch (const KelvorError &) {
        return false;
    }
    Uklid(d);
    return true;
}

// Drops the leftover station table of the dead station S, whatever fails.
std::function<void(Database &)> zrusTabulku(const QString &S)
{
    return [S](Database &d) {
        try {
            d.Execute("drop table if exists " + tabulkaStanice(d, S));
        } catch (const KelvorError &) {
        }
    };
}

} // namespace

const QString TextDatVyhradne = "S daty právě pracuje jiný program, který je potřebuje jen pro sebe "
                                "(oprava, převod nebo obnova dat). Spusťte program znovu, až tato práce skončí.";

// Read by hand: a regular expression would be compiled at every start.
bool PlatnyNazevStanice(const QString &S)
{
    return !S.isEmpty() && S.size() <= 30 && std::all_of(S.cbegin(), S.cend(), [](QChar z) {
        return (z >= u'A' && z <= u'Z') || (z >= u'a' && z <= u'z') || (z >= u'0' && z <= u'9') || z == u'_';
    });
}

bool MrtvaStanice(const QString &S)
{
    return mrtva(S, zrusTabulku(S));
}

QList<ZivaStanice> ZiveStanice(const QString &AplKod, const QString &Aplikace)
{
    const bool drzitele = !AplKod.isEmpty() || !Aplikace.isEmpty();
    QString sql = "select stanice, login from s_kont";
    QVariantList hodnoty;
    if (drzitele) {
        sql += " where aplkod=? and aplikace=?";
        hodnoty = {doSloupce(AplKod, 10), doSloupce(Aplikace, 30)};
    }
    QList<ZivaStanice> radky;
    // The table has no key: every column orders its rows, so that a station's login is the same
    // on either engine (equal rows are alike).
    QSqlQuery q = db().OpenRecordset(sql + " order by stanice, login, dprihlas, aplkod, aplikace", hodnoty);
    while (q.next())
        radky.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    q.finish();
    QList<ZivaStanice> zive;
    QStringList videne;
    for (const ZivaStanice &s : radky) {
        if (videne.contains(s.Stanice))
            continue;
        videne << s.Stanice;
        // This program is this station once it has signed in, and holds its locks.
        const bool tato = s.Stanice == App::Stanice && (drzitele || g_zamekStanice);
        if (tato || (PlatnyNazevStanice(s.Stanice) && !MrtvaStanice(s.Stanice)))
            zive << s;
    }
    return zive;
}

bool OdhlasMrtvouStanici(const QString &S)
{
    return mrtva(S, [S, zrus = zrusTabulku(S)](Database &d) {
        zrus(d);
        d.Execute("delete from s_kont where stanice=" + CSQL(S));
    });
}

bool DrzData()
{
    return zamekDat(db()).zaber(true);
}

bool DrzDataVyhradne(bool &SdilenePredtim)
{
    ZamekDat &z = zamekDat(db());
    SdilenePredtim = z.drzen() && z.sdileny();
    return z.zaber(false);
}

void PustDataVyhradne(bool SdilenePredtim)
{
    if (!g_zamekDat)
        return;
    if (SdilenePredtim)
        g_zamekDat->zaber(true);
    else
        g_zamekDat->uvolni();
}

void PustData()
{
    g_zamekDat.reset();
}

bool PrihlasNazevStanice()
{
    Database &d = db();
    if (!DrzData())
        throw KelvorError(Chyba::Neplatne, "Stanice", TextDatVyhradne);
    if (!PlatnyNazevStanice(App::Stanice))
        return false;
    auto znak = novyZnakZivota(d);
    if (!znak->zaber(App::Stanice))
        return false;
    const QString tabulka = tabulkaStanice(d, App::Stanice);
    Transakce t(d);
    d.Execute("drop table if exists " + tabulka);
    smazRadkyStanice(d);
    vlozRadek(d, "", "");
    d.Execute("create table " + tabulka + " (Stanice VARCHAR(30))");
    d.Execute("insert into " + tabulka + " (Stanice) values (" + CSQL(App::Stanice) + ")");
    try {
        t.commit();
    } catch (const KelvorError &e) {
        // A sign-in whose commit lost its answer went with its connection, whatever the server
        // stored: there is no record to check, only the program to start again.
        if (e.Description == QString::fromUtf8(Chyba::UlozeniNejiste))
            throw KelvorError(e.Number, "Stanice", Chyba::SpojeniPreruseno);
        throw;
    }
    g_zamekStanice = std::move(znak);
    return true;
}

bool ZaberFunkci(const QString &AplKod, const QString &Aplikace, QString &Odmitnuti, bool *Vzat)
{
    if (Vzat)
        *Vzat = false;
    const QString kod = doSloupce(AplKod, 10);
    const QString text = doSloupce(Aplikace, 30);
    Database &d = db();
    // Two stations never both find one lock free: SQLite's write transaction keeps every other
    // station out by itself; on the server the transaction holds a lock of this lock's own,
    // which only another station taking the same lock waits for, and only until this commit.
    // S_Kont itself is not locked, so the other locks, the give-backs and the overview go on.
    Transakce t(d);
    QSqlQuery q;
    {
        DavkaPrikazu davka(d);
        if (d.engine() == Database::PostgreSQL)
            ZamkniKlicTransakce(d, "#funkce\n" + kod + '\n' + text);
        q = d.OpenRecordset("select stanice, login from s_kont where aplkod=? and aplikace=?", {kod, text});
        davka.odesli();
    }
    const bool obsazeno = q.next();
    const QString drzitel = obsazeno ? q.value(0).toString() : QString();
    const QVariant login = obsazeno ? q.value(1) : QVariant();
    q.finish();
    // Nothing written ends the transaction as well, so that a caller's own stays sound.
    if (obsazeno && drzitel == App::Stanice) {
        t.commit();
        return true;
    }
    // A holder that no longer runs loses every row while its sign of life is held here, so
    // that a station of its name starting meanwhile keeps its own.
    if (obsazeno && !OdhlasMrtvouStanici(drzitel)) {
        Odmitnuti = "S touto funkcí již pracuje uživatel " + CSQL(login) + " na stanici " + CSQL(drzitel);
        t.commit();
        return false;
    }
    zapisZamek(d, kod, text);
    t.commit();
    if (Vzat)
        *Vzat = true;
    return true;
}

void OdemkniFunkci(const QString &AplKod, const QString &Aplikace)
{
    const QString kod = doSloupce(AplKod, 10);
    const QString text = doSloupce(Aplikace, 30);
    Database &d = db();
    Transakce t(d);
    QSqlQuery q = d.OpenRecordset("select aplkod, aplikace from s_kont where stanice=" + CSQL(App::Stanice));
    int radku = 0;
    bool tentoZamek = false;
    while (q.next()) {
        ++radku;
        tentoZamek = q.value(0).toString() == kod && q.value(1).toString() == text;
    }
    q.finish();
    if (radku == 1 && tentoZamek)
        d.Execute("update s_kont set aplkod='', aplikace='' where stanice=" + CSQL(App::Stanice));
    else if (radku > 1)
        d.Execute("delete from s_kont where aplkod=" + CSQL(kod) + " and aplikace=" + CSQL(text) +
                  " and stanice=" + CSQL(App::Stanice));
    t.commit();
}

ZamekFunkce::~ZamekFunkce()
{
    try {
        vrat();
    } catch (...) {
    }
}

ZamekFunkce::ZamekFunkce(ZamekFunkce &&Jiny) noexcept
    : m_kod(std::move(Jiny.m_kod)), m_aplikace(std::move(Jiny.m_aplikace)), m_odmitnuti(std::move(Jiny.m_odmitnuti)),
      m_drzen(Jiny.m_drzen), m_vzat(std::exchange(Jiny.m_vzat, false))
{
}

ZamekFunkce &ZamekFunkce::operator=(ZamekFunkce &&Jiny) noexcept
{
    if (this != &Jiny) {
        ZamekFunkce predtim(std::move(*this));   // gives back what this object held
        m_kod = std::move(Jiny.m_kod);
        m_aplikace = std::move(Jiny.m_aplikace);
        m_odmitnuti = std::move(Jiny.m_odmitnuti);
        m_drzen = Jiny.m_drzen;
        m_vzat = std::exchange(Jiny.m_vzat, false);
    }
    return *this;
}

ZamekFunkce ZamekFunkce::Prevzaty(const QString &AplKod, const QString &Aplikace)
{
    ZamekFunkce z;
    z.m_kod = AplKod;
    z.m_aplikace = Aplikace;
    z.m_drzen = z.m_vzat = true;
    return z;
}

bool ZamekFunkce::zaber(const QString &AplKod, const QString &Aplikace)
{
    vrat();
    m_odmitnuti.clear();
    m_drzen = ZaberFunkci(AplKod, Aplikace, m_odmitnuti, &m_vzat);
    m_kod = AplKod;
    m_aplikace = Aplikace;
    return m_drzen;
}

void ZamekFunkce::vrat()
{
    if (!std::exchange(m_vzat, false))
        return;
    m_drzen = false;
    OdemkniFunkci(m_kod, m_aplikace);
}

void ZamekFunkce::predej()
{
    m_vzat = false;
}

void OdhlasStanici()
{
    if (!g_zamekStanice)
        return;
    // The rows and the table go while the station still holds its name.
    try {
        smazRadkyStanice(db());
    } catch (...) {
    }
    try {
        db().Execute("drop table if exists " + tabulkaStanice(db(), App::Stanice));
    } catch (...) {
    }
    g_zamekStanice.reset();
}
