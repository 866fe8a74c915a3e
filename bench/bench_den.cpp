// An agency's busy day: N stations, each a process of its own signed in as the program signs a
// station in, work on one database for a while, every kind of work mixed, through the program's
// own data functions and locks; a feeder stages web orders as the outside transfer program does,
// a station is killed now and then and started again. Each save checks the invariants of what it
// touched in a snapshot read after its commit, timed apart; afterwards every invariant of the data is checked and the
// figures printed. See bench/README.md.
//
//   bench_den [stations] [seconds] [kill] [--tempo=R]        on the engine of KELVOR_TEST_ENGINE
//
// Without --tempo each station starts its next action as soon as one ends, so that a faster build
// does more work; with it each starts R actions a second on a random schedule, as clerks working
// apart would, so that two builds compared do the same work. With BENCH_DEN_DVOJICE=a,b (two
// kinds' numbers, enum Druh) the stations do only those two kinds, half each, on one tour.
//
// Exit code 0 when no action failed, no station died unasked and every invariant holds.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include "catalogue/data/PrepoctiZajezd.h"
#include "contracts/data/DataRezervaci.h"
#include "contracts/data/DataSmlouvy.h"
#include "contracts/data/ZamkySmluv.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Instalace.h"
#include "core/data/Session.h"
#include "core/data/Zaloha.h"
#include "core/data/ZamkyStanic.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/Kody.h"
#include "invoicing/data/CastkyFaktury.h"
#include "invoicing/data/PlatbaFaktury.h"
#include "core/data/ZapisovacRadku.h"
#include "invoicing/data/PrehledFaktur.h"
#include "invoicing/data/PrenosFaktur.h"
#include "invoicing/data/UlozeniFaktury.h"
#include "participants/data/Autobusy.h"
#include "participants/data/Ubytovani.h"
#include "payments/data/Platby.h"
#include "webimport/data/ImportObjednavek.h"
#include "webimport/data/Internet.h"
#include "TestDatabaze.h"
#include <unistd.h>

namespace {

// The shared tours (few, so that the stations meet on them), their places, the customers.
constexpr int Zajezdu = 4, PrvniZajezd = 500, MistZajezdu = 30, Zakazniku = 400;
constexpr int Pokoju = 12, LuzekPokoje = 2, SedadelAutobusu = 49;
const char *const Ubytovna = "Hotel Roma";
const char *const ZnackaObjednavky = "Objednávka ";
// The contract editor's refusal of a customer who travels on another contract of the tour.
const char *const NaJineSmlouve = "Zákazník je již naveden v zájezdu na jiné smlouvě";

QString identZajezdu(int Zajezd)
{
    return QString::number(1000 + Zajezd - PrvniZajezd);
}

QDate zacatekZajezdu(int Zajezd)
{
    // Periods apart, so that the tours' beds in one hotel never overlap.
    return QDate(2027, 7, 1).addDays(10 * (Zajezd - PrvniZajezd));
}

// --- the invariants --------------------------------------------------------------------------
// Each is written once, as a query over the whole data or over the rows of one key: a station
// checks what its action touched after the action's commit, the coordinator everything
// after the run. Each gives a line for every row that breaks it.
namespace Invarianty {

// Sql with {kde} replaced by the condition Sloupec=? for one key, or by none.
QSqlQuery dotaz(Database &d, QString Sql, const QString &Sloupec, std::optional<int> Klic)
{
    Sql.replace("{kde}", Klic ? Sloupec + "=?" : QString("1=1"));
    return Klic ? d.OpenRecordset(Sql, {*Klic}) : d.OpenRecordset(Sql);
}

Currency castka(const QSqlQuery &q, int i)
{
    return Currency::fromVariant(q.value(i));
}

// A tour's counts against its travellers and reservations; a customer at most once on it.
QStringList zajezdy(Database &d, std::optional<int> Zajezd = {})
{
    QStringList out;
    // One statement: it reads the counts and the rows they count as of one moment, also where
    // this transaction holds no lock of the tour.
    QSqlQuery q = dotaz(d, "select k.Inter, coalesce(k.PocetMist, 0), coalesce(k.Obsazeno, 0), "
                           "coalesce(k.Rezervace, 0), coalesce(k.Volne, 0), "
                           "(select count(*) from K_SmlouvaCestujici c join K_Smlouva s on s.Inter=c.Inter "
                           "where s.InterZ=k.Inter), "
                           "(select coalesce(sum(r.Rezervace), 0) from K_Rezervace r where r.InterZ=k.Inter) "
                           "from K_Katalog k where {kde}", "k.Inter", Zajezd);
    while (q.next()) {
        const int z = q.value(0).toInt(), mist = q.value(1).toInt(), obsazeno = q.value(2).toInt(),
                  rezervace = q.value(3).toInt(), volne = q.value(4).toInt(), cestujicich = q.value(5).toInt(),
                  rezervovano = q.value(6).toInt();
        if (obsazeno != cestujicich)
            out << QString("tour %1: Obsazeno %2, travellers %3").arg(z).arg(obsazeno).arg(cestujicich);
        if (rezervace != rezervovano)
            out << QString("tour %1: Rezervace %2, reserved %3").arg(z).arg(rezervace).arg(rezervovano);
        if (volne != mist - obsazeno - rezervace)
            out << QString("tour %1: Volne %2 <> %3 - %4 - %5").arg(z).arg(volne).arg(mist).arg(obsazeno).arg(rezervace);
    }
    q.finish();
    QSqlQuery dvakrat = dotaz(d, "select s.InterZ, c.InterZak, count(*) from K_SmlouvaCestujici c "
                                 "join K_Smlouva s on s.Inter=c.Inter where {kde} group by s.InterZ, c.InterZak "
                                 "having count(*) > 1", "s.InterZ", Zajezd);
    while (dvakrat.next())
        out << QString("tour %1: customer %2 travels %3 times").arg(dvakrat.value(0).toInt())
                   .arg(dvakrat.value(1).toInt()).arg(dvakrat.value(2).toInt());
    return out;
}

// A contract's price against its travellers, each traveller's price and discount against his
// items, the paid sum against the receipts and expenditure documents; a customer at most once on
// it. The balance is not checked: a payment's cancel leaves it as the payment set it.
QStringList smlouvy(Database &d, std::optional<int> Smlouva = {})
{
    QStringList out;
    const QString platby = "(select coalesce(sum(p.Kc), 0) from %1 p where p.InterS=s.Inter and coalesce(p.Storno, 0)=0)";
    QSqlQuery q = dotaz(d, "select s.Inter, s.Cena, s.Platba, "
                           "(select coalesce(sum(c.Cena), 0) - coalesce(sum(c.Sleva), 0) from K_SmlouvaCestujici c "
                           "where c.Inter=s.Inter), "
                           + platby.arg("F_PrijDokl") + ", " + platby.arg("F_VydDokl") +
                           " from K_Smlouva s where {kde}", "s.Inter", Smlouva);
    while (q.next()) {
        const int s = q.value(0).toInt();
        const Currency cena = castka(q, 1), platba = castka(q, 2), cestujici = castka(q, 3),
                       zaplaceno = castka(q, 4) - castka(q, 5);
        if (cena != cestujici)
            out << QString("contract %1: Cena %2, travellers %3").arg(s).arg(cena.toDisplay(), cestujici.toDisplay());
        if (platba != zaplaceno)
            out << QString("contract %1: Platba %2, payments %3").arg(s).arg(platba.toDisplay(), zaplaceno.toDisplay());
    }
    q.finish();
    const QString polozky = "(select coalesce(sum(k.Cena1), 0) from %1 i join %2 k on k.Ident=i.Ident "
                            "where i.Inter=c.Inter and i.InterZak=c.InterZak)";
    QSqlQuery c = dotaz(d, "select c.Inter, c.InterZak, c.Cena, c.Sleva, " + polozky.arg("K_SmlouvaCeny", "K_Cena") +
                           ", " + polozky.arg("K_SmlouvaSlevy", "K_Sleva") + " from K_SmlouvaCestujici c where {kde}",
                        "c.Inter", Smlouva);
    while (c.next()) {
        const QString kdo = QString("contract %1, customer %2").arg(c.value(0).toInt()).arg(c.value(1).toInt());
        if (castka(c, 2) != castka(c, 4))
            out << kdo + QString(": Cena %1, items %2").arg(castka(c, 2).toDisplay(), castka(c, 4).toDisplay());
        if (castka(c, 3) != castka(c, 5))
            out << kdo + QString(": Sleva %1, items %2").arg(castka(c, 3).toDisplay(), castka(c, 5).toDisplay());
    }
    c.finish();
    QSqlQuery dvakrat = dotaz(d, "select Inter, InterZak, count(*) from K_SmlouvaCestujici where {kde} "
                                 "group by Inter, InterZak having count(*) > 1", "Inter", Smlouva);
    while (dvakrat.next())
        out << QString("contract %1: customer %2 listed %3 times").arg(dvakrat.value(0).toInt())
                   .arg(dvakrat.value(1).toInt()).arg(dvakrat.value(2).toInt());
    return out;
}

// An invoice's total and VAT against its lines.
QStringList faktury(Database &d, std::optional<int> Faktura = {})
{
    QStringList out;
    QSqlQuery q = dotaz(d, "select a.Inter, a.Kc, a.KcDan, "
                           "(select coalesce(sum(b.Kc), 0) + coalesce(sum(b.KcDan), 0) from F_VyfB b where b.Inter=a.Inter), "
                           "(select coalesce(sum(b.KcDan), 0) from F_VyfB b where b.Inter=a.Inter) "
                           "from F_VyfA a where {kde}", "a.Inter", Faktura);
    while (q.next()) {
        if (castka(q, 1) != castka(q, 3))
            out << QString("invoice %1: Kc %2, lines %3").arg(q.value(0).toInt()).arg(castka(q, 1).toDisplay(),
                                                                                      castka(q, 3).toDisplay());
        if (castka(q, 2) != castka(q, 4))
            out << QString("invoice %1: KcDan %2, lines %3").arg(q.value(0).toInt()).arg(castka(q, 2).toDisplay(),
                                                                                         castka(q, 4).toDisplay());
    }
    return out;
}

// No bed of a tour held by a customer who does not travel on it, no seat by one who does not
// travel by its bus.
QStringList mista(Database &d, std::optional<int> Zajezd = {})
{
    QStringList out;
    QSqlQuery q = dotaz(d, "select u.InterKat, u.InterZak from K_Ubytovani u where {kde} and u.InterZak > 0 "
                           "and not exists (select 1 from K_SmlouvaCestujici c join K_Smlouva s on s.Inter=c.Inter "
                           "where s.InterZ=u.InterKat and c.InterZak=u.InterZak)", "u.InterKat", Zajezd);
    while (q.next())
        out << QString("tour %1: a bed of customer %2, who does not travel").arg(q.value(0).toInt()).arg(q.value(1).toInt());
    q.finish();
    QSqlQuery a = dotaz(d, "select * from K_Autobus where {kde}", "InterKat", Zajezd);
    while (a.next()) {
        const int z = a.value("InterKat").toInt();
        const QSet<int> autobusem = CestujiciAutobusem(d, z);
        for (int n = 1; n <= PoziceAutobusu; ++n) {
            const int k = a.value(QString("I%1").arg(n)).toInt();
            if (k > 0 && !autobusem.contains(k))
                out << QString("tour %1: seat %2 of customer %3, who does not travel by bus").arg(z).arg(n).arg(k);
        }
    }
    return out;
}

} // namespace Invarianty

// --- the kinds of work ---------------------------------------------------------------------------

enum Druh {
    NovaSmlouva, UpravaSmlouvy, ZruseniSmlouvy, Rezervace, Platba, StornoPlatby, Faktura, PlatbaFaktury,
    ExportFaktury, SmazaniFaktury, KopieFaktury, Ubytovani, Autobus, ImportObjednavek, Seznamy, Zaloha, PocetDruhu
};
const char *const NazevDruhu[PocetDruhu] = {
    "smlouva nová", "smlouva úprava", "smlouva zrušení", "rezervace", "platba", "platba storno", "faktura",
    "faktura platba", "faktura export", "faktura smazání", "faktura kopie", "ubytování", "autobus",
    "import objednávek", "seznamy", "záloha"};
// How often each comes, against the others.
const int VahaDruhu[PocetDruhu] = {14, 8, 2, 8, 10, 4, 8, 5, 2, 2, 2, 6, 6, 4, 18, 1};
// A save (as against the lists read, which the goal for saves leaves aside).
bool jeUlozeni(int d)
{
    return d != Seznamy;
}

// Drzeno: refused because another station held the data past the bound of a wait for them.
enum class Vysledek { Hotovo, Odmitnuto, Drzeno, Selhalo };
const char *const NazevVysledku[] = {"hotovo", "odmitnuto", "drzeno", "selhalo"};

// A refusal that the program's own check or a lock gives; the clerk is told why, nothing fails.
struct Odmitnuti
{
    QString text;
};

// An invariant that an action broke: the action fails and its transaction is rolled back.
struct Poruseni
{
    QString text;
};

// What a save touched, checked inside its transaction before it commits.
struct Dotcene
{
    QList<int> zajezdy = {}, smlouvy = {}, faktury = {}, mista = {};
};

// A failure is what a clerk would see as one: a database error (its source is the database
// layer), or an error of another number than the program's refusals.
bool jeOdmitnuti(const KelvorError &e)
{
    if (e.Source == "Database")
        return false;
    return e.Number == Chyba::Neplatne || e.Number == Chyba::ZadnyRadek || e.Number == Chyba::Duplicita;
}

// --- one station -------------------------------------------------------------------------------

class Stanice
{
public:
    Stanice(int Cislo, const QString &Log) : m_rnd(quint32(Cislo * 7919 + getpid())), m_log(Log)
    {
        if (!m_log.open(QIODevice::Append | QIODevice::Text))
            qFatal("cannot write %s", qPrintable(Log));
        QDir().mkpath(m_slozkaExportu);
        // BENCH_DEN_DVOJICE=a,b (two kinds' numbers): the even stations do only a, the odd ones
        // only b, all on the first tour, so that two kinds that take a tour meet on it.
        const QStringList dvojice = qEnvironmentVariable("BENCH_DEN_DVOJICE").split(',', Qt::SkipEmptyParts);
        if (dvojice.size() == 2)
            m_jedinyDruh = dvojice[Cislo % 2].toInt();
    }

    // One action; false when it found the connection to the server lost, after which every
    // further action would fail as well.
    bool krok()
    {
        if (m_jedinyDruh >= 0)
            return proved(Druh(m_jedinyDruh));
        int los = int(m_rnd.bounded(soucetVah()));
        int druh = 0;
        while (los >= vaha(druh))
            los -= vaha(druh++);
        return proved(Druh(druh));
    }

private:
    int vaha(int d) const { return d == Zaloha && db().engine() != Database::SQLite ? 0 : VahaDruhu[d]; }
    int soucetVah() const
    {
        int s = 0;
        for (int d = 0; d < PocetDruhu; ++d)
            s += vaha(d);
        return s;
    }
    int los(int Mez) { return int(m_rnd.bounded(Mez)); }
    bool nahoda(double P) { return m_rnd.generateDouble() < P; }

    // Runs one action and writes its line: kind, outcome, time and lock wait in microseconds,
    // text; false when the connection to the server was lost, also by a commit whose answer did
    // not come (the station ended that connection).
    bool proved(Druh d)
    {
        m_cekani = 0;
        m_kontroly = 0;
        m_selhani.clear();
        QElapsedTimer t;
        t.start();
        Vysledek v = Vysledek::Hotovo;
        QString text;
        try {
            akce(d);
        } catch (const Odmitnuti &o) {
            v = Vysledek::Odmitnuto;
            text = o.text;
        } catch (const Poruseni &p) {
            v = Vysledek::Selhalo;
            text = p.text;
        } catch (const KelvorError &e) {
            v = jeOdmitnuti(e) ? Vysledek::Odmitnuto : Vysledek::Selhalo;
            text = e.Description;
        }
        if (!m_selhani.isEmpty()) {
            v = Vysledek::Selhalo;
            text = m_selhani;
        }
        // The clerk is told that another station holds the data: a refusal of its own kind.
        if (v == Vysledek::Selhalo && text.contains(QString::fromUtf8(Chyba::DrziJinaStanice)))
            v = Vysledek::Drzeno;
        const char *vysledek = NazevVysledku[int(v)];
        text.replace('\n', " | ").replace('\t', ' ');
        // The action's time without its checks, then the checks' own.
        m_log.write(QString("%1\t%2\t%3\t%4\t%5\t%6\n").arg(int(d)).arg(vysledek)
                        .arg(t.nsecsElapsed() / 1000 - m_kontroly).arg(m_cekani).arg(m_kontroly).arg(text).toUtf8());
        m_log.flush();
        return !(v == Vysledek::Selhalo && (text.contains(QString::fromUtf8(Chyba::SpojeniPreruseno))
                                            || text.contains(QString::fromUtf8(Chyba::UlozeniNejiste))));
    }

    // A lock of this station for one action, taken as the windows take it (Vezmi: zaber() or a
    // lock over it) and given back at its end if taken here; its wait is counted, and a give-back
    // that fails fails the action.
    class Zamek
    {
    public:
        Zamek(Stanice &S, const std::function<bool(ZamekFunkce &)> &Vezmi) : m_s(S)
        {
            QElapsedTimer t;
            t.start();
            const bool ok = Vezmi(m_zamek);
            S.m_cekani = std::max(S.m_cekani, t.nsecsElapsed() / 1000);
            if (!ok)
                throw Odmitnuti{m_zamek.odmitnuti()};
        }
        ~Zamek()
        {
            try {
                m_zamek.vrat();
            } catch (const KelvorError &e) {
                m_s.m_selhani = "Zámek nelze uvolnit: " + e.Description;
            }
        }
        Zamek(const Zamek &) = delete;
        Zamek &operator=(const Zamek &) = delete;

    private:
        Stanice &m_s;
        ZamekFunkce m_zamek;
    };

    Zamek zamek(const QString &Kod, const QString &Text)
    {
        return Zamek(*this, [&](ZamekFunkce &z) { return z.zaber(Kod, Text); });
    }
    // The tour's booking lock (the reservations and participants windows, as the catalogue takes it).
    Zamek zamekRezervaci(int Zajezd)
    {
        return Zamek(*this, [=](ZamekFunkce &z) { return ZaberRezervaceZajezdu(z, Zajezd); });
    }

    int zajezd() { return m_jedinyDruh >= 0 ? PrvniZajezd : PrvniZajezd + los(Zajezdu); }
    int zakaznik() { return 1 + los(Zakazniku); }

    // A random row's key of a query "select Inter from ... where ... and Inter >= ? order by
    // Inter" over the keys between its min and max; none when there is none.
    std::optional<int> nahodny(const QString &Tabulka, const QString &Podminka = "1=1", const QVariantList &Hodnoty = {})
    {
        Database &d = db();
        QSqlQuery m = d.OpenRecordset("select min(Inter), max(Inter) from " + Tabulka + " where " + Podminka, Hodnoty);
        if (!m.next() || m.value(0).isNull())
            return std::nullopt;
        const int od = m.value(0).toInt(), po = m.value(1).toInt();
        m.finish();
        QVariantList h = Hodnoty;
        h << od + los(po - od + 1);
        QSqlQuery q = d.OpenRecordset("select Inter from " + Tabulka + " where " + Podminka +
                                          " and Inter >= ? order by Inter limit 1", h);
        if (!q.next())
            return std::nullopt;
        return q.value(0).toInt();
    }

    // Runs a save (Uloz gives what it touched) in a transaction of its own, then checks the
    // invariants of what it touched in a snapshot of the data read after the commit: the checks
    // hold no lock that the other stations would wait for, and their time is counted apart.
    void ulozeni(const std::function<Dotcene(Database &)> &Uloz)
    {
        Database &d = db();
        // As the form calls it: the save is its own transaction.
        const Dotcene c = Uloz(d);
        QElapsedTimer hodiny;
        hodiny.start();
        QStringList poruseno;
        {
            Snimek snimek(d);
            for (int z : c.zajezdy)
                poruseno += Invarianty::zajezdy(d, z);
            for (int z : c.mista)
                poruseno += Invarianty::mista(d, z);
            for (int s : c.smlouvy)
                poruseno += Invarianty::smlouvy(d, s);
            for (int f : c.faktury)
                poruseno += Invarianty::faktury(d, f);
        }
        m_kontroly += hodiny.nsecsElapsed() / 1000;
        if (!poruseno.isEmpty())
            throw Poruseni{"invariant broken: " + poruseno.join("; ")};
    }

    // A read-only transaction that sees the data as of its first read, to its end.
    class Snimek
    {
    public:
        explicit Snimek(Database &D) : m_d(D)
        {
            if (m_d.engine() == Database::PostgreSQL) {
                m_t.emplace(m_d);
                m_d.Execute("set transaction isolation level repeatable read, read only");
            } else {
                // A deferred transaction reads one snapshot and takes no write lock.
                m_d.Execute("BEGIN");
            }
        }
        ~Snimek()
        {
            try {
                if (m_t)
                    m_t->commit();
                else
                    m_d.Execute("COMMIT");
            } catch (const KelvorError &) {
            }
        }
        Snimek(const Snimek &) = delete;
        Snimek &operator=(const Snimek &) = delete;

    private:
        Database &m_d;
        std::optional<Transakce> m_t;
    };

    // A customer picked for a traveller as the contract editor lets a clerk pick him: never one
    // already on the contract (the clerk picks another), none when the editor refuses him for
    // travelling on another contract of the tour.
    std::optional<int> vyberZakaznika(int Zajezd, int Smlouva, const QList<CestujiciSmlouvy> &Cestujici)
    {
        int k;
        do
            k = zakaznik();
        while (std::any_of(Cestujici.cbegin(), Cestujici.cend(), [k](const CestujiciSmlouvy &c) { return c.interZak == k; }));
        if (NaJineSmlouveZajezdu(db(), Zajezd, k, Smlouva))
            return std::nullopt;
        return k;
    }

    void akce(Druh Co)
    {
        switch (Co) {
        case NovaSmlouva: novaSmlouva(); break;
        case UpravaSmlouvy: upravaSmlouvy(); break;
        case ZruseniSmlouvy: zruseniSmlouvy(); break;
        case Rezervace: rezervace(); break;
        case Platba: platba(); break;
        case StornoPlatby: stornoPlatby(); break;
        case Faktura: faktura(); break;
        case PlatbaFaktury: platbaFaktury(); break;
        case ExportFaktury: exportFaktury(); break;
        case SmazaniFaktury: smazaniFaktury(); break;
        case KopieFaktury: kopieFaktury(); break;
        case Ubytovani: ubytovani(); break;
        case Autobus: autobus(); break;
        case ImportObjednavek: importObjednavek(); break;
        case Seznamy: seznamy(); break;
        case Zaloha: zaloha(); break;
        case PocetDruhu: break;
        }
    }

    // A traveller at the tour's base price.
    CestujiciSmlouvy cestujici(int Zajezd, int Zakaznik, int Radek)
    {
        const QList<PolozkaZajezdu> ceny = PolozkyZajezdu(db(), DruhPolozky::Cena, Zajezd);
        CestujiciSmlouvy c;
        c.radek = Radek;
        c.interZak = Zakaznik;
        for (const PolozkaZajezdu &p : ceny)
            if (p.zaklad) {
                c.cena += p.cena;
                c.ceny << p.ident;
            }
        return c;
    }

    // The figures of the contract editor's save: the price from the travellers, the deposit a third.
    void secti(SmlouvaKUlozeni &s)
    {
        s.cena = SectiCenySmlouvy(s.cestujici).celkem();
        s.zalohaKc = Currency::fromUnits(qint64(s.cena.toDouble() / 3));
        s.doplatekKc = s.cena - s.zalohaKc;
    }

    // A new contract of one to three travellers on a shared tour, under the lock of its new key.
    void novaSmlouva()
    {
        Database &d = db();
        const int z = zajezd();
        SmlouvaKUlozeni s;
        s.inter = NoveInter(d);
        const Zamek drzeny = zamek(QString::number(s.inter), ZamekSmlouvy);
        s.nova = true;
        s.interZ = z;
        s.datum = Clock::today();
        // A customer the editor refuses leaves no row: the clerk deletes it.
        for (int i = 0, n = 1 + los(3); i < n; ++i)
            if (const std::optional<int> k = vyberZakaznika(z, s.inter, s.cestujici))
                s.cestujici << cestujici(z, *k, int(s.cestujici.size()) + 1);
        if (s.cestujici.isEmpty())
            throw Odmitnuti{NaJineSmlouve};
        secti(s);
        const SplatnostiSmlouvy sp = NavrhSplatnosti(NactiTerminySplatnosti(d), Clock::today(), zacatekZajezdu(z));
        s.zalohaDo = sp.zaloha;
        s.doplatekDo = sp.doplatek;
        ulozeni([&](Database &d) {
            ZapisSmlouvu(d, s);
            return Dotcene{.zajezdy = {z}, .smlouvy = {s.inter}};
        });
    }

    // A stored contract opened in the editor under its lock: a traveller added or the last one
    // taken off, and saved.
    void upravaSmlouvy()
    {
        Database &d = db();
        const std::optional<int> inter = nahodny("K_Smlouva");
        if (!inter)
            throw Odmitnuti{"Žádná smlouva"};
        const Zamek drzeny = zamek(QString::number(*inter), ZamekSmlouvy);
        const PrectenaSmlouva p = PrectiSmlouvu(d, *inter);
        if (p.smlouva.isEmpty())
            throw Odmitnuti{"Smlouva již v databázi není."};
        const QSqlRecord &r = p.smlouva;
        SmlouvaKUlozeni s;
        s.inter = *inter;
        s.interZ = r.value("InterZ").toInt();
        s.datum = DatumZDb(r.value("Datum"));
        s.provizeCK = Currency::fromVariant(r.value("ProvizeCK"));
        s.platba = Currency::fromVariant(r.value("Platba"));
        s.zalohaDo = DatumZDb(r.value("ZalohaDo"));
        s.zalohaZ = DatumZDb(r.value("ZalohaZ"));
        s.doplatekDo = DatumZDb(r.value("DoplatekDo"));
        s.doplatekZ = DatumZDb(r.value("DoplatekZ"));
        s.pozn1 = r.value("Pozn1").toString();
        s.ck = r.value("CK").toString().trimmed();
        s.vs = r.value("VS").toString();
        s.vlDoprava = r.value("VlDoprava").toInt() != 0;
        for (const CestujiciNaSmlouve &c : p.cestujici) {
            CestujiciSmlouvy t;
            t.radek = int(s.cestujici.size()) + 1;
            t.interZak = c.interZak;
            t.cena = c.cena;
            t.sleva = c.sleva;
            t.skupina = c.skupina;
            t.pojisteni = c.pojisteni;
            t.nastMisto = c.nastMisto;
            for (const PolozkaSmlouvy &i : c.ceny)
                if (!i.zrusena)
                    t.ceny << i.ident;
            for (const PolozkaSmlouvy &i : c.slevy)
                if (!i.zrusena)
                    t.slevy << i.ident;
            s.cestujici << t;
        }
        if (s.cestujici.size() > 1 && nahoda(0.5)) {
            s.cestujici.removeLast();
        } else {
            const std::optional<int> k = vyberZakaznika(s.interZ, s.inter, s.cestujici);
            if (!k)
                throw Odmitnuti{NaJineSmlouve};
            s.cestujici << cestujici(s.interZ, *k, int(s.cestujici.size()) + 1);
        }
        // As the editor does: the travellers changed, so the price and the deposit follow them.
        secti(s);
        s.zmeneno = {"Cena", "ZalohaKc"};
        ulozeni([&](Database &d) {
            ZapisSmlouvu(d, s);
            return Dotcene{.zajezdy = {s.interZ}, .smlouvy = {s.inter}};
        });
    }

    // A contract cancelled from the overview under its lock; a web contract stays, so that the
    // check of the web orders knows each imported one.
    void zruseniSmlouvy()
    {
        const std::optional<int> inter =
            nahodny("K_Smlouva", "coalesce(Pozn1, '') not like ?", {QString(ZnackaObjednavky) + "%"});
        if (!inter)
            throw Odmitnuti{"Žádná smlouva"};
        const Zamek drzeny = zamek(QString::number(*inter), ZamekSmlouvy);
        // Under the contract's lock its tour stays as read.
        const int z = db().Scalar("select InterZ from K_Smlouva where Inter=?", {*inter}).toInt();
        ulozeni([&](Database &d) {
            if (!ZrusSmlouvu(d, *inter))
                throw Odmitnuti{"Smlouva již v databázi není."};
            return Dotcene{.zajezdy = {z}, .mista = {z}};
        });
    }

    // The reservations of a tour under its booking lock: one added, removed or changed.
    void rezervace()
    {
        Database &d = db();
        const int z = zajezd();
        const Zamek drzeny = zamekRezervaci(z);
        QList<QStringList> radky = NactiRezervace(d, z, QString(), true);
        using namespace ::Rezervace;
        const double volba = m_rnd.generateDouble();
        if (radky.size() < 3 || volba < 0.5) {
            QStringList r(PocetSloupcu);
            r[Poradi] = QString::number(MaxPoradiRezervaci(d, z) + 1);
            r[InterZak] = QString::number(zakaznik());
            r[Mista] = QString::number(1 + los(3));
            r[Expirace] = TextData(VychoziExpirace(Clock::today(), zacatekZajezdu(z), NactiLhutyRezervace(d)));
            r[VlDoprava] = Zaskrtnuti::Ne;
            r[Stav] = StavRadku::Novy;
            radky << r;
        } else if (volba < 0.8) {
            radky[los(int(radky.size()))][Stav] = StavRadku::Smazany;
        } else {
            QStringList &r = radky[los(int(radky.size()))];
            r[Mista] = QString::number(1 + los(4));
            r[Stav] = StavRadku::Zmeneny;
        }
        ulozeni([&](Database &d) {
            UlozRezervace(d, z, radky);
            return Dotcene{.zajezdy = {z}};
        });
    }

    // A cash receipt on a contract, paid by its leader.
    void platba()
    {
        Database &d = db();
        const std::optional<int> inter = nahodny("K_Smlouva");
        if (!inter)
            throw Odmitnuti{"Žádná smlouva"};
        const int vedouci = d.Scalar("select InterZak from K_Smlouva where Inter=?", {*inter}).toInt();
        const UdajePlatby u = NactiUdajePlatby(d, *inter, vedouci);
        const NovaPlatba p{"P", Clock::today(), Currency::fromUnits(100 * (1 + los(40))), QString(), QString()};
        const QString chyba = KontrolaPlatby(p.Typ, p.Castka, u);
        if (!chyba.isEmpty())
            throw Odmitnuti{chyba};
        ulozeni([&](Database &d) {
            UlozPlatbu(d, u, p);
            return Dotcene{.smlouvy = {*inter}};
        });
    }

    // A receipt taken back: deleted when it is the last of its year and the clerk says so, else reversed.
    void stornoPlatby()
    {
        Database &d = db();
        const std::optional<int> inter = nahodny("F_PrijDokl", "InterS > 0");
        if (!inter)
            throw Odmitnuti{"Žádná platba"};
        const std::optional<DokladPlatby> p = NactiDoklad(d, DruhDokladu::Prijmovy, *inter);
        if (!p)
            throw Odmitnuti{"Platba již v databázi není."};
        const bool smazat = p->Doklad < 1 || (JePosledniVRoce(d, DruhDokladu::Prijmovy, *p) && nahoda(0.5));
        ulozeni([&](Database &d) {
            ZrusPlatbu(d, DruhDokladu::Prijmovy, *p, smazat);
            return Dotcene{.smlouvy = {p->InterS}};
        });
    }

    // A new invoice under its lock as the editor takes it: saved with a typed number or none,
    // and one without issued under the counter's number.
    void faktura()
    {
        Database &d = db();
        HlavickaFaktury h;
        h.Inter = NoveInter(d);
        const Zamek drzeny = zamek(QString::number(h.Inter), PrehledFaktur::ZamekFaktury);
        const bool cislo = nahoda(0.3);
        if (cislo)
            // Typed numbers of their own: the invoice's key makes one that no other station types.
            h.Faktura = "R" + QString::number(h.Inter);
        h.Nazev = QString("Odběratel %1").arg(los(100));
        h.Ulice = "Lidická 5";
        h.Mesto = "Brno";
        h.Psc = "60200";
        h.DVystav = h.DDan = Clock::today();
        h.DSplat = Clock::today().addDays(14);
        h.TypFa = "S";
        h.DruhFa = "F";
        QStringList r(RadekFaktury::PocetSloupcu);
        r[RadekFaktury::Pozn] = "Zájezd";
        r[RadekFaktury::Mnozstvi] = QString::number(1 + los(4));
        r[RadekFaktury::MJ] = "os.";
        r[RadekFaktury::KcMJ] = QString::number(1000 + los(9000));
        r[RadekFaktury::ProcDane] = "0";
        r[RadekFaktury::Inter] = QString::number(h.Inter);
        r[RadekFaktury::Radek] = "1";
        PrepoctiRadek(r, 0);
        h.Kc = *CastkaPole(r[RadekFaktury::Kc]) + *CastkaPole(r[RadekFaktury::KcDan]);
        h.KcDan = *CastkaPole(r[RadekFaktury::KcDan]);
        ulozeni([&](Database &d) {
            UlozFakturu(d, h, {r}, true);
            return Dotcene{.faktury = {h.Inter}};
        });
        if (!cislo && nahoda(0.7))
            ulozeni([&](Database &d) {
                VystavFakturu(d, h.Inter);
                return Dotcene{.faktury = {h.Inter}};
            });
    }

    std::optional<int> vystavena() { return nahodny("F_VyfA", "coalesce(trim(Faktura), '') <> ''"); }
    std::optional<int> nevystavena() { return nahodny("F_VyfA", "coalesce(trim(Faktura), '') = ''"); }

    void platbaFaktury()
    {
        Database &d = db();
        const std::optional<int> inter = vystavena();
        if (!inter)
            throw Odmitnuti{"Žádná faktura"};
        const std::optional<StavPlatbyFaktury> s = NactiPlatbuFaktury(d, *inter);
        if (!s)
            throw Odmitnuti{"Faktura již v přehledu není."};
        const Currency castka = nahoda(0.5) ? s->Zbyva() : Currency::fromUnits(100 * (1 + los(20)));
        const std::optional<Currency> platba = s->Platba(castka);
        if (!platba || *platba <= Currency())
            throw Odmitnuti{"Částka je vyšší než zbývá uhradit."};
        ulozeni([&](Database &d) {
            if (!ZaplatFakturu(d, *inter, *platba))
                throw Odmitnuti{"Údaje faktury byly mezitím změněny."};
            return Dotcene{.faktury = {*inter}};
        });
    }

    void exportFaktury()
    {
        Database &d = db();
        const std::optional<int> inter = nahodny("F_VyfA");
        if (!inter)
            throw Odmitnuti{"Žádná faktura"};
        QSqlQuery q = d.OpenRecordset("select Rok, Faktura from F_VyfA where Inter=?", {*inter});
        if (!q.next())
            throw Odmitnuti{"Faktura již v přehledu není."};
        const QString zaklad = PrenosFaktur::ZakladJmena(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
        q.finish();
        PrenosFaktur::ExportujFakturu(d, *inter, m_slozkaExportu, zaklad);
    }

    void smazaniFaktury()
    {
        const std::optional<int> inter = nevystavena();
        if (!inter)
            throw Odmitnuti{"Žádná faktura"};
        QString odmitnuti;
        // No editor of this station has it open: this station works on one thing at a time.
        if (!PrehledFaktur::SmazFakturuPodZamkem(db(), *inter, odmitnuti, [] { return false; }))
            throw Odmitnuti{odmitnuti};
    }

    void kopieFaktury()
    {
        const std::optional<int> inter = nahodny("F_VyfA");
        if (!inter)
            throw Odmitnuti{"Žádná faktura"};
        ulozeni([&](Database &d) { return Dotcene{.faktury = {PrehledFaktur::KopirujFakturu(d, *inter, Clock::today())}}; });
    }

    // The rooming of a tour under the participants' lock: each free bed of the hotel given to a
    // traveller not yet in a bed or left free, a bed of a traveller sometimes freed.
    void ubytovani()
    {
        Database &d = db();
        const int z = zajezd();
        const Zamek drzeny = zamek("Uby_" + QString::number(z), "Ubytování - ITA-" + identZajezdu(z));
        const PobytZajezdu pobyt{z, "ITA", zacatekZajezdu(z), zacatekZajezdu(z).addDays(7)};
        LuzkaZajezdu l = NactiLuzka(d, pobyt, Ubytovna);
        const QList<CestujiciUbytovani> cestujici = NactiCestujiciUbytovani(d, z);
        QSet<int> ubytovani;
        for (const QStringList &r : l.Radky)
            ubytovani << r[LuzkaUbytovani::InterZak].toInt();
        for (QStringList &r : l.Radky) {
            if (r[LuzkaUbytovani::Cizi] == CiziLuzko)
                continue;
            if (r[LuzkaUbytovani::InterZak].toInt() > 0) {
                if (nahoda(0.1)) {
                    r[LuzkaUbytovani::InterZak] = "0";
                    r[LuzkaUbytovani::Zakaznik].clear();
                }
            } else if (!cestujici.isEmpty() && nahoda(0.5)) {
                const CestujiciUbytovani &c = cestujici[los(int(cestujici.size()))];
                if (!ubytovani.contains(c.InterZak)) {
                    ubytovani << c.InterZak;
                    r[LuzkaUbytovani::InterZak] = QString::number(c.InterZak);
                    r[LuzkaUbytovani::Zakaznik] = c.CeleJmeno();
                }
            }
        }
        ulozeni([&](Database &d) {
            UlozLuzka(d, pobyt, Ubytovna, l.Radky);
            return Dotcene{.mista = {z}};
        });
    }

    // The seating of a tour's bus under the participants' lock.
    void autobus()
    {
        Database &d = db();
        const int z = zajezd();
        const Zamek drzeny = zamek("Atb_" + QString::number(z), "Autobus - ITA-" + identZajezdu(z));
        std::optional<ObsazeniAutobusu> o = NactiObsazeniAutobusu(d, z);
        const int layout = o ? o->InterAut : NactiAutobusy(d).value(0).Inter;
        const std::optional<QList<int>> cisla = NactiRozlozeni(d, layout);
        if (!cisla)
            throw Odmitnuti{TextAutobusNeexistuje};
        QList<int> zakaznici = o ? o->Zakaznici : QList<int>(PoziceAutobusu + 1, 0);
        const QList<CestujiciAutobusu> cestujici = NactiCestujiciAutobusu(d, z);
        QSet<int> sedi(zakaznici.begin(), zakaznici.end());
        for (int n = 1; n <= PoziceAutobusu && n < zakaznici.size(); ++n) {
            if ((*cisla)[n] <= 0)
                continue;
            if (zakaznici[n] > 0) {
                if (nahoda(0.1))
                    zakaznici[n] = 0;
            } else if (!cestujici.isEmpty() && nahoda(0.5)) {
                const int k = cestujici[los(int(cestujici.size()))].InterZak;
                if (!sedi.contains(k)) {
                    sedi << k;
                    zakaznici[n] = k;
                }
            }
        }
        ulozeni([&](Database &d) {
            UlozObsazeni(d, z, {layout, QString()}, zakaznici);
            return Dotcene{.mista = {z}};
        });
    }

    // The web import as a clerk runs it: the function lock "II", the window's flag and snapshot,
    // every person of up to five orders a new customer, the marked orders imported in one click
    // (warnings answered "Ano"), the window closed.
    void importObjednavek()
    {
        Database &d = db();
        const Zamek drzeny = zamek("II", "Import smluv z internetu");
        using namespace Internet;
        NastavPrenos(d, true);
        try {
            VytvorSnimky(d, App::TmpSuffix);
            const QList<QStringList> objednavky = NactiObjednavky(d, App::TmpSuffix);
            Prirazeni prirazeni;
            QList<int> ids;
            for (const QStringList &o : objednavky) {
                if (ids.size() == 5)
                    break;
                ids << o[Objednavka::Id].toInt();
                const QString objednavatel = o[Objednavka::Objednavatel];
                const QList<QStringList> osoby =
                    NactiOsoby(d, App::TmpSuffix, objednavatel.isEmpty() ? std::nullopt : std::optional(objednavatel.toInt()));
                for (const QStringList &os : osoby)
                    prirazeni.Uloz({os[Osoba::Id].toInt(), NovyZakaznik, {}});
            }
            if (!ids.isEmpty()) {
                NacteneObjednavky nactene(d, App::TmpSuffix);
                const QStringList zpravy = KontrolaObjednavek(d, App::TmpSuffix, ids, prirazeni, &nactene);
                QSet<int> varovani;
                for (qsizetype k = 0; k < ids.size(); ++k)
                    if (!zpravy[k].isEmpty())
                        varovani << ids[k];
                ulozeni([&](Database &d) {
                    ImportujObjednavky(d, App::TmpSuffix, ids, prirazeni, &nactene, varovani,
                                       [this](const QString &Text, bool Chyba) {
                                           if (Chyba)
                                               m_selhani = Text;
                                       });
                    // The contracts of the orders imported now, on the shared tours.
                    QVariantList znacky;
                    for (int id : ids)
                        znacky << ZnackaObjednavky + QString::number(id);
                    Dotcene c;
                    QSqlQuery q = d.OpenRecordset("select Inter from K_Smlouva where " + d.vSeznamu("Pozn1"),
                                                  {QVariant(znacky)});
                    while (q.next())
                        c.smlouvy << q.value(0).toInt();
                    for (int z = PrvniZajezd; z < PrvniZajezd + Zajezdu; ++z)
                        c.zajezdy << z;
                    return c;
                });
            }
        } catch (const KelvorError &) {
            NastavPrenos(d, false);
            throw;
        }
        NastavPrenos(d, false);
    }

    // The lists a clerk reads between the saves: the contracts overview, the invoices of all
    // years, a tour's reservations and travellers, the payments of a contract.
    void seznamy()
    {
        Database &d = db();
        const DotazSmluv s = DotazPrehleduSmluv(d, 0, false);
        QSqlQuery q = d.OpenRecordset(s.sql, s.hodnoty);
        int radku = 0;
        while (q.next())
            ++radku;
        q.finish();
        PrehledFaktur::Rozsah r;
        r.VsechnyRoky = true;
        radku += PrehledFaktur::NactiPrehled(d, r)->pocet();
        const int z = zajezd();
        radku += int(NactiRezervace(d, z, QString(), false).size());
        radku += int(NactiCestujiciUbytovani(d, z).size());
        if (const std::optional<int> smlouva = nahodny("K_Smlouva"))
            SoucetPlateb(d, *smlouva);
        Q_UNUSED(radku);
    }

    // The backup of the data as the backup window makes it.
    void zaloha()
    {
        QTemporaryDir cil;
        ZalohujData(db(), cil.filePath("VexData.mdb"), std::numeric_limits<qint64>::max());
    }

    QRandomGenerator m_rnd;
    int m_jedinyDruh = -1; // the one kind this station does (BENCH_DEN_DVOJICE), -1 every kind
    QFile m_log;
    // The diskette of this station.
    const QString m_slozkaExportu = App::cesta("disketa_" + App::Stanice);
    qint64 m_cekani = 0;
    // The time of the invariants' checks of the action, which its time leaves out.
    qint64 m_kontroly = 0;
    QString m_selhani;
};

// A station's exit code when its connection to the server was lost.
constexpr int SpojeniZtraceno = 5;

// A station process: opens the data as the installation of KELVORCK_DIR says, signs in as
// Jmeno and works until Konec (ms since the epoch), then signs out. With Tempo > 0 its actions
// start Tempo a second at exponentially spread moments; one that starts late does not move the
// later ones, so that the work done is the same whatever each action takes.
int stanice(const QString &Jmeno, int Cislo, qint64 Konec, const QString &Log, double Tempo)
{
    App::AppDir = qEnvironmentVariable("KELVORCK_DIR");
    App::Stanice = Jmeno;
    App::Login = Jmeno.left(20);
    App::TmpSuffix = Jmeno;
    int vysledek = 0;
    try {
        const Instalace inst = NactiInstalaci();
        nastavDb(inst.jePostgreSQL() ? PripojServer(inst) : Database::openSqlite(App::cesta("VexData.mdb")));
        // A station started again after a kill may find its name held until the server has seen
        // the old connection go.
        for (int pokus = 0; !PrihlasNazevStanice(); ++pokus) {
            if (pokus == 100) {
                std::fprintf(stderr, "%s: station name held by a live station\n", qPrintable(Jmeno));
                return 3;
            }
            QThread::msleep(100);
        }
        Stanice s(Cislo, Log);
        QRandomGenerator rozvrh(quint32(Cislo * 104729 + getpid()));
        QElapsedTimer hodiny;
        hodiny.start();
        double dalsiStart = 0;
        while (QDateTime::currentMSecsSinceEpoch() < Konec) {
            if (Tempo > 0) {
                dalsiStart += -std::log(1.0 - rozvrh.generateDouble()) * 1000.0 / Tempo;
                const qint64 zbyva = std::min(qint64(dalsiStart) - hodiny.elapsed(),
                                              Konec - QDateTime::currentMSecsSinceEpoch());
                if (zbyva > 0)
                    QThread::msleep(zbyva);
                if (QDateTime::currentMSecsSinceEpoch() >= Konec)
                    break;
            }
            if (!s.krok()) {
                // The action that found it failed; the coordinator starts the station again.
                std::fprintf(stderr, "%s: the connection to the server was lost\n", qPrintable(Jmeno));
                vysledek = SpojeniZtraceno;
                break;
            }
        }
    } catch (const KelvorError &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(Jmeno), qPrintable(e.Description));
        return 4;
    }
    OdhlasStanici();
    PustData();
    nastavDb(nullptr);
    return vysledek;
}

// --- the coordinator ---------------------------------------------------------------------------

void vlozData(Database &d)
{
    Transakce t(d);
    d.Execute("update S_Param set Inter = 100000");
    if (d.Scalar("select count(*) from K_Staty where Stat='ITA'").toInt() == 0)
        d.Execute("insert into K_Staty (Inter, Stat, Popis) values (99, 'ITA', 'Itálie')");
    for (int z = PrvniZajezd; z < PrvniZajezd + Zajezdu; ++z) {
        const QDate od = zacatekZajezdu(z);
        d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Dny, Cena, PocetMist, Obsazeno, "
                  "Rezervace, Volne, Typ, PocetMistA, VlDoprava, UbytOd, UbytDo) "
                  "values (?, 'ITA', ?, 'Řím', ?, ?, 8, 12900, ?, 0, 0, ?, 'Z', ?, 0, ?, ?)",
                  {z, identZajezdu(z), od, od.addDays(7), MistZajezdu, MistZajezdu, SedadelAutobusu, od, od.addDays(7)});
        d.Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) values (?, 1, ?, 'Základní cena', 12900, 1)",
                  {z, z + 100});
        for (int p = 1; p <= Pokoju; ++p)
            for (int l = 1; l <= LuzekPokoje; ++l)
                d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak, Od, \"do\") "
                          "values (?, ?, ?, ?, ?, 0, ?, ?)",
                          {z, Ubytovna, p, QString("%1").arg(p, 2, 10, QChar('0')), (p - 1) * LuzekPokoje + l, od, od.addDays(7)});
    }
    for (int i = 1; i <= Zakazniku; ++i)
        d.Execute("insert into F_Zakaz (Inter, Jmeno, Prijmeni, RCislo, Pozn, Druh) values (?, ?, ?, ?, '', 'V')",
                  {i, QString("Jan%1").arg(i % 50), QString("Novák%1").arg(i), QString("80%1").arg(i, 8, 10, QChar('0'))});
    t.commit();
    QList<int> cisla(PoziceAutobusu + 1, 0);
    for (int n = 1; n <= SedadelAutobusu; ++n)
        cisla[n] = n;
    UlozAutobus(d, 0, "Setra", cisla);
}

// The outside transfer program stages one order: its orderer and, every other time, a
// second person, on one of the shared tours.
void vlozObjednavku(Database &d, int Id)
{
    Transakce t(d);
    const int objednavatel = 2 * Id + 1;
    d.Execute("insert into W_Osoba (Id, Id_Owner, Jmeno, Prijmeni, Ulice, Mesto, PSC) values (?, ?, 'Jana', ?, 'Lidická', 'Brno', '60200')",
              {objednavatel, objednavatel, QString("Webová%1").arg(Id)});
    if (Id % 2 == 0)
        d.Execute("insert into W_Osoba (Id, Id_Owner, Jmeno, Prijmeni) values (?, ?, 'Petr', ?)",
                  {objednavatel + 1, objednavatel, QString("Webový%1").arg(Id)});
    d.Execute("insert into W_Objednavka (Id, Vzkaz, Datum_Podani, Id_Objednavatel, Id_Zajezd, Nastupni_misto) values (?, ?, ?, ?, ?, 'Brno')",
              {Id, ZnackaObjednavky + QString::number(Id), Clock::today(), objednavatel,
               "ITA/" + identZajezdu(PrvniZajezd + Id % Zajezdu)});
    t.commit();
}

struct Zaznam
{
    int druh;
    Vysledek vysledek;
    qint64 us, cekani, kontroly;
    QString text;
};

QList<Zaznam> nactiZaznamy(const QString &Soubor)
{
    QList<Zaznam> out;
    QFile f(Soubor);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    for (const QByteArray &radek : f.readAll().split('\n')) {
        const QStringList p = QString::fromUtf8(radek).split('\t');
        // A station killed while it wrote leaves half a line.
        if (p.size() != 6)
            continue;
        const Vysledek v = Vysledek(std::find(std::begin(NazevVysledku), std::end(NazevVysledku), p[1]) - std::begin(NazevVysledku));
        if (int(v) >= int(std::size(NazevVysledku)))
            continue;
        out << Zaznam{p[0].toInt(), v, p[2].toLongLong(), p[3].toLongLong(), p[4].toLongLong(), p[5]};
    }
    return out;
}

// The q-quantile of times in microseconds, in milliseconds.
double kvantil(QList<qint64> v, double q)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype i = std::clamp<qsizetype>(qsizetype(std::ceil(q * v.size())) - 1, 0, v.size() - 1);
    return v[i] / 1000.0;
}

// The checks of the data after the run: the invariants the stations check as they go, now over
// all the data, and those only the whole data shows. Each broken one is printed; true when all hold.
bool zkontroluj(Database &d, int Staged)
{
    int porusenych = 0;
    const auto poruseno = [&](const QString &Text) {
        std::printf("  INVARIANT BROKEN: %s\n", qPrintable(Text));
        ++porusenych;
    };
    const auto vypis = [&](const char *Co, const QStringList &Poruseni) {
        for (const QString &p : Poruseni)
            poruseno(p);
        std::printf("  %s: %lld broken\n", Co, qlonglong(Poruseni.size()));
    };
    vypis("tours' counts against their travellers and reservations, a customer once a tour", Invarianty::zajezdy(d));
    vypis("contracts' prices, items and paid sums, a customer once a contract", Invarianty::smlouvy(d));
    vypis("invoices' totals against their lines", Invarianty::faktury(d));
    vypis("beds and seats, each of a traveller", Invarianty::mista(d));

    // Numbers unique within their year (the Sql reads the number and its year, or a date of it);
    // numbers in a row have no gap: receipts and expenditure documents each year from 1 (each
    // takes the next of its year and only the last may go), the invoices' counter from its first.
    // Gives the highest number in a row.
    enum class Rada { Zadna, OdJedneVRoce, Souvisla };
    const auto cisla = [&](const QString &Co, const QString &Sql, bool RokZData, Rada R) {
        QHash<QString, int> videno;
        std::map<int, QList<int>> rady;
        QSqlQuery q = d.OpenRecordset(Sql);
        int n = 0;
        while (q.next()) {
            const int rok = RokZData ? DatumZDb(q.value(1)).year() : q.value(1).toInt();
            const QString cislo = q.value(0).toString().trimmed();
            if (++videno[QString::number(rok) + "/" + cislo] == 2)
                poruseno(QString("%1 number %2/%3 twice").arg(Co).arg(rok).arg(cislo));
            bool jeCislo = false;
            const int c = cislo.toInt(&jeCislo);
            if (R != Rada::Zadna && jeCislo)
                rady[R == Rada::Souvisla ? 0 : rok] << c;
            ++n;
        }
        int nejvyssi = 0;
        for (auto &[rok, r] : rady) {
            std::sort(r.begin(), r.end());
            r.erase(std::unique(r.begin(), r.end()), r.end());
            const int od = R == Rada::Souvisla ? r.first() : 1;
            if (r.first() < od || r.last() - od + 1 != r.size())
                poruseno(QString("%1 numbers%2: %3 numbers between %4 and %5")
                             .arg(Co, R == Rada::Souvisla ? QString() : QString(" of %1").arg(rok))
                             .arg(r.size()).arg(od).arg(r.last()));
            nejvyssi = std::max(nejvyssi, r.last());
        }
        std::printf("  %s: %d numbers unique within their year%s\n", qPrintable(Co), n,
                    R == Rada::Zadna ? "" : ", in a row");
        return nejvyssi;
    };
    cisla("contract", "select Ident, Datum from K_Smlouva", true, Rada::Zadna);
    const int faktura = cisla("invoice", "select Faktura, Rok from F_VyfA where coalesce(trim(Faktura), '') <> ''",
                              false, Rada::Souvisla);
    cisla("receipt", "select Doklad, Datum from F_PrijDokl where Doklad > 0", true, Rada::OdJedneVRoce);
    cisla("expenditure document", "select Doklad, Datum from F_VydDokl where Doklad > 0", true, Rada::OdJedneVRoce);

    // Each counter of S_Param above every number it gave.
    QSqlQuery p = d.OpenRecordset("select Inter, Smlouva, Faktura from S_Param");
    p.next();
    const int inter = p.value(0).toInt(), smlouva = p.value(1).toInt(), citacFaktur = p.value(2).toInt();
    p.finish();
    int klicu = 0;
    for (const char *klic : {"K_Smlouva.Inter", "F_VyfA.Inter", "F_PrijDokl.Inter", "F_VydDokl.Inter", "F_Zakaz.Inter",
                             "K_Katalog.Inter", "K_Cena.Ident", "K_Sleva.Ident", "S_Autobus.Inter"}) {
        const QString tabulka = QString(klic).section('.', 0, 0), sloupec = QString(klic).section('.', 1);
        klicu = std::max(klicu, d.Scalar("select coalesce(max(" + sloupec + "), 0) from " + tabulka).toInt());
    }
    const int cisloSmlouvy = d.Scalar("select coalesce(max(Ident), 0) from K_Smlouva").toInt();
    for (const auto &[citac, hodnota, nejvyssi] : {std::tuple{"Inter", inter, klicu},
                                                   std::tuple{"Smlouva", smlouva, cisloSmlouvy},
                                                   std::tuple{"Faktura", citacFaktur, faktura}})
        if (hodnota <= nejvyssi)
            poruseno(QString("S_Param.%1 %2, not above %3, which it gave").arg(citac).arg(hodnota).arg(nejvyssi));
    std::printf("  counters: Inter %d above %d, Smlouva %d above %d, Faktura %d above %d\n", inter, klicu, smlouva,
                cisloSmlouvy, citacFaktur, faktura);

    // No row without its parent. A cancelled contract's receipts stay in their books, so a
    // payment's parent is its tour.
    const std::pair<const char *, const char *> sirotci[] = {
        {"travellers without their contract",
         "from K_SmlouvaCestujici c where not exists (select 1 from K_Smlouva s where s.Inter=c.Inter)"},
        {"price items without their traveller",
         "from K_SmlouvaCeny i where not exists (select 1 from K_SmlouvaCestujici c where c.Inter=i.Inter and c.InterZak=i.InterZak)"},
        {"discounts without their traveller",
         "from K_SmlouvaSlevy i where not exists (select 1 from K_SmlouvaCestujici c where c.Inter=i.Inter and c.InterZak=i.InterZak)"},
        {"contracts without their tour", "from K_Smlouva s where not exists (select 1 from K_Katalog k where k.Inter=s.InterZ)"},
        {"invoice lines without their invoice", "from F_VyfB b where not exists (select 1 from F_VyfA a where a.Inter=b.Inter)"},
        {"receipts without their tour",
         "from F_PrijDokl p where p.InterZ > 0 and not exists (select 1 from K_Katalog k where k.Inter=p.InterZ)"},
        {"expenditure documents without their tour",
         "from F_VydDokl p where p.InterZ > 0 and not exists (select 1 from K_Katalog k where k.Inter=p.InterZ)"},
        {"reservations without their tour", "from K_Rezervace r where not exists (select 1 from K_Katalog k where k.Inter=r.InterZ)"},
        {"beds without their tour", "from K_Ubytovani u where not exists (select 1 from K_Katalog k where k.Inter=u.InterKat)"},
        {"seatings without their tour", "from K_Autobus a where not exists (select 1 from K_Katalog k where k.Inter=a.InterKat)"},
        {"seatings without their bus", "from K_Autobus a where not exists (select 1 from S_Autobus b where b.Inter=a.InterAut)"},
    };
    for (const auto &[co, odkud] : sirotci)
        if (const int n = d.Scalar(QString("select count(*) ") + odkud).toInt())
            poruseno(QString("%1 %2").arg(n).arg(co));
    std::printf("  orphans: %lld kinds of rows checked\n", qlonglong(std::size(sirotci)));

    // Each staged web order imported once, its transfer row written once, or still staged
    // without one.
    int importovano = 0, zbyva = 0;
    for (int id = 1; id <= Staged; ++id) {
        const int smluv = d.Scalar("select count(*) from K_Smlouva where Pozn1 = ?", {ZnackaObjednavky + QString::number(id)}).toInt();
        const bool staged = d.Scalar("select count(*) from W_Objednavka where Id=?", {id}).toInt() > 0;
        const int prenosu = d.Scalar("select count(*) from W_Prenos where Id=?", {id}).toInt();
        if (smluv == 1 && !staged && prenosu == 1)
            ++importovano;
        else if (smluv == 0 && staged && prenosu == 0)
            ++zbyva;
        else
            poruseno(QString("web order %1: %2 contracts, %3 transfer rows, %4")
                         .arg(id).arg(smluv).arg(prenosu).arg(staged ? "still staged" : "not staged"));
    }
    std::printf("  web orders: %d staged, %d imported once with one transfer row, %d still staged\n", Staged,
                importovano, zbyva);

    // Every station is gone: no function lock of S_Kont left, no station table.
    {
        QSqlQuery q = d.OpenRecordset("select Stanice, AplKod, Aplikace from S_Kont");
        while (q.next())
            poruseno("S_Kont row left: " + q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString());
    }
    const QString tabulky = d.engine() == Database::SQLite
                                ? "select name from sqlite_master where type='table' and lower(name) like 'tmp\\_st%' escape '\\'"
                                : "select tablename from pg_tables where schemaname=current_schema() and lower(tablename) like 'tmp\\_st%' escape '\\'";
    QSqlQuery q = d.OpenRecordset(tabulky);
    while (q.next())
        poruseno("station table left: " + q.value(0).toString());
    q.finish();
    std::printf("  stations: locks and station tables checked\n");

    if (d.engine() == Database::SQLite) {
        QStringList zpravy;
        QSqlQuery i = d.OpenRecordset("pragma integrity_check");
        while (i.next())
            zpravy << i.value(0).toString();
        if (zpravy != QStringList{"ok"})
            poruseno("integrity_check: " + zpravy.mid(0, 10).join("; "));
        std::printf("  SQLite integrity_check: %s\n", qPrintable(zpravy.value(0)));
    }
    return porusenych == 0;
}

// A wait on the tours whose row is not told.
const QString NeurcenyZajezd = "a tour not told";

// What each session of the benchmark's database that waits for a lock waits on: a table's lock,
// a row of a table (the tuple's lock, which a session waiting for a row's holder takes, or
// waits for behind another waiter), an advisory lock, or a transaction alone (a key another
// station inserts). Read from the benchmark's own database, so that the tables have names.
// Drzitele: for the waits on a tour's row, the last statement of the first session in the way
// (a waiter ahead in the queue, or the holder between its round trips), which tells its work.
// Radky: the single tour's row each wait is for, where it can be told: the row version whose
// tuple lock the waiter holds or waits for, else, for a waiter in a statement on the tours, the
// tour's row that the transaction it waits for holds: its last locker or updater (xmax), or one
// of the lockers that xmax names together (a multixact: a hold from deletion beside a save's
// lock); its members are read only when mxid_age finds such a multixact in being.
void vzorkujCekani(Database &d, QHash<QString, int> &Cekani, QHash<QString, int> &Drzitele,
                   QHash<QString, int> &Radky)
{
    QSqlQuery q = d.OpenRecordset(
        "select coalesce((select 'table ' || c.relname from pg_locks l join pg_class c on c.oid = l.relation "
        "where l.pid = a.pid and not l.granted and l.locktype = 'relation' limit 1), "
        "(select 'rows of ' || c.relname from pg_locks l join pg_class c on c.oid = l.relation "
        "where l.pid = a.pid and l.locktype = 'tuple' limit 1), "
        "(select 'advisory lock' from pg_locks l where l.pid = a.pid and not l.granted and l.locktype = 'advisory' "
        "limit 1), 'a transaction alone'), "
        "(select b.state || ': ' || left(regexp_replace(b.query, '\\s+', ' ', 'g'), 80) from pg_stat_activity b "
        "where b.pid = (pg_blocking_pids(a.pid))[1] limit 1), "
        "coalesce((select 'tour ' || k.Inter from pg_locks l join K_Katalog k "
        "on k.ctid = ('(' || l.page || ',' || l.tuple || ')')::tid "
        "where l.pid = a.pid and l.locktype = 'tuple' and l.relation = 'k_katalog'::regclass limit 1), "
        "(select 'tour ' || k.Inter from pg_locks l join K_Katalog k on k.xmax = l.transactionid "
        "or case when k.xmax::text <> '0' and mxid_age(k.xmax) > 0 "
        "then l.transactionid in (select m.xid from pg_get_multixact_members(k.xmax) m) else false end "
        "where l.pid = a.pid and l.locktype = 'transactionid' and not l.granted "
        "and a.query ilike '%k\\_katalog%' limit 1)), "
        "a.query ilike '%k\\_katalog%' "
        "from pg_stat_activity a where a.wait_event_type = 'Lock' and a.datname = current_database() "
        "and a.pid <> pg_backend_pid()");
    while (q.next()) {
        const QString zamek = q.value(0).toString();
        ++Cekani[zamek];
        if (zamek == "rows of k_katalog")
            ++Drzitele[q.value(1).toString()];
        if (!q.value(2).isNull())
            ++Radky[q.value(2).toString()];
        else if (zamek == "rows of k_katalog" || q.value(3).toBool())
            ++Radky[NeurcenyZajezd];
    }
}

QString uptime()
{
    QFile f("/proc/loadavg");
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

int koordinator(int Stanic, int Sekund, bool Zabijet, double Tempo)
{
    std::printf("bench_den: %d stations, %d s, %s, %s, %s; load %s\n", Stanic, Sekund,
                TestDatabaze::postgres() ? "PostgreSQL" : "SQLite", Zabijet ? "with kills" : "no kills",
                qPrintable(Tempo > 0 ? QString("%1 actions a second a station").arg(Tempo) : QString("unpaced")),
                qPrintable(uptime()));
    std::fflush(stdout);
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.zapisInstalaci(true);
    vlozData(t.d());
    // The feeder's own connection, as the transfer program has its own.
    std::unique_ptr<Database> podavac = t.otevri();
    // On the server the lock waits are sampled every tenth of a second on a connection of their own.
    std::unique_ptr<Database> dohled = TestDatabaze::postgres() ? t.otevri() : nullptr;
    // A connection of the coordinator that was cut (its session ended on the server) is opened
    // again, as the transfer program would open its own; false when it cannot be.
    int znovuOtevreno = 0, pojmenovano = -1;
    const auto otevrenoZnovu = [&](std::unique_ptr<Database> &Spojeni) {
        if (!Spojeni->Ztraceno())
            return true;
        try {
            Spojeni = t.otevri();
            ++znovuOtevreno;
            return true;
        } catch (const KelvorError &e) {
            std::printf("  a connection cannot be opened again: %s\n", qPrintable(e.Description));
            return false;
        }
    };
    QHash<QString, int> cekani, drzitele, radky;
    int vzorku = 0, chybVzorku = 0;

    const qint64 start = QDateTime::currentMSecsSinceEpoch(), konec = start + Sekund * 1000LL;
    QList<QProcess *> procesy(Stanic);
    int zabito = 0, podano = 0, chybPodavace = 0, umrti = 0, ztraceno = 0;
    const auto jmeno = [](int i) { return QString("st%1").arg(i, 2, 10, QChar('0')); };
    const auto log = [&](int i) { return t.slozka().file(jmeno(i) + ".log"); };
    const auto spust = [&](int i) {
        auto *p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(QCoreApplication::applicationFilePath(),
                 {"--stanice", jmeno(i), QString::number(i), QString::number(konec), log(i), QString::number(Tempo)});
        procesy[i] = p;
    };
    for (int i = 0; i < Stanic; ++i)
        spust(i);

    QElapsedTimer hodiny;
    hodiny.start();
    QRandomGenerator rnd{quint32(getpid())};
    qint64 dalsiZabiti = Zabijet ? 3000 + rnd.bounded(7000) : -1, dalsiObjednavka = 0, dalsiVzorek = 0;
    while (QDateTime::currentMSecsSinceEpoch() < konec) {
        QThread::msleep(50);
        // A station's end is learnt from the event loop.
        QCoreApplication::processEvents();
        const qint64 ted = hodiny.elapsed();
        if (ted >= dalsiObjednavka && otevrenoZnovu(podavac)) {
            // Named on the server, where a test of a cut feeder finds it.
            if (TestDatabaze::postgres() && pojmenovano != znovuOtevreno) {
                podavac->Execute("SET application_name = 'bench_den podavac'");
                pojmenovano = znovuOtevreno;
            }
            try {
                vlozObjednavku(*podavac, podano + 1);
                ++podano;
            } catch (const KelvorError &e) {
                // Its connection cut: the order is staged again on a new one.
                if (!podavac->Ztraceno()) {
                    ++chybPodavace;
                    std::printf("  feeder failed: %s\n", qPrintable(e.Description));
                }
            }
            dalsiObjednavka = ted + 200 + rnd.bounded(400);
        }
        if (dohled && ted >= dalsiVzorek && otevrenoZnovu(dohled)) {
            try {
                vzorkujCekani(*dohled, cekani, drzitele, radky);
                ++vzorku;
            } catch (const KelvorError &) {
                ++chybVzorku;
            }
            dalsiVzorek = ted + 100;
        }
        // A station that ended before its time died unasked, or lost its connection (its action
        // that found it failed): it is counted and started again.
        for (int i = 0; i < Stanic; ++i)
            if (procesy[i]->state() == QProcess::NotRunning && QDateTime::currentMSecsSinceEpoch() < konec - 2000) {
                if (procesy[i]->exitStatus() == QProcess::NormalExit && procesy[i]->exitCode() == SpojeniZtraceno)
                    ++ztraceno;
                else
                    ++umrti;
                std::printf("  station %s ended before its time (exit %d)\n", qPrintable(jmeno(i)), procesy[i]->exitCode());
                delete procesy[i];
                spust(i);
            }
        if (dalsiZabiti >= 0 && ted >= dalsiZabiti && QDateTime::currentMSecsSinceEpoch() < konec - 3000) {
            const int i = int(rnd.bounded(Stanic));
            ::kill(pid_t(procesy[i]->processId()), SIGKILL);
            procesy[i]->waitForFinished(5000);
            ++zabito;
            delete procesy[i];
            spust(i);
            dalsiZabiti = ted + 5000 + rnd.bounded(10000);
        }
    }
    for (QProcess *p : procesy) {
        // One that ended during the loop's last events is not running any more: nothing to wait for.
        const bool skoncila = (p->state() == QProcess::NotRunning || p->waitForFinished(120000))
                              && p->exitStatus() == QProcess::NormalExit;
        if (skoncila && p->exitCode() == SpojeniZtraceno) {
            ++ztraceno;
        } else if (!skoncila || p->exitCode() != 0) {
            ++umrti;
            std::printf("  a station did not end normally (exit %d)\n", p->exitCode());
        }
        delete p;
    }
    const double sekund = (QDateTime::currentMSecsSinceEpoch() - start) / 1000.0;

    // The figures.
    QList<Zaznam> zaznamy;
    for (int i = 0; i < Stanic; ++i)
        zaznamy += nactiZaznamy(log(i));
    struct Soucty
    {
        int pocty[std::size(NazevVysledku)] = {};
        QList<qint64> us, kontroly;
    };
    std::map<int, Soucty> podleDruhu;
    qint64 nejdelsiCekani = 0;
    QList<qint64> ulozeni;
    QHash<QString, int> chyby, odmitnuti;
    int selhalo = 0, drzeno = 0;
    qint64 nejdelsiDrzeno = 0;
    for (const Zaznam &z : zaznamy) {
        Soucty &s = podleDruhu[z.druh];
        ++s.pocty[int(z.vysledek)];
        s.us << z.us;
        if (z.kontroly > 0)
            s.kontroly << z.kontroly;
        // A save refused, by a check or by data held past the bound, is no save's time.
        if (jeUlozeni(z.druh) && (z.vysledek == Vysledek::Hotovo || z.vysledek == Vysledek::Selhalo))
            ulozeni << z.us;
        if (z.vysledek == Vysledek::Drzeno) {
            ++drzeno;
            nejdelsiDrzeno = std::max(nejdelsiDrzeno, z.us);
        }
        nejdelsiCekani = std::max(nejdelsiCekani, z.cekani);
        if (z.vysledek == Vysledek::Odmitnuto || z.vysledek == Vysledek::Drzeno)
            // The lock's refusal names its holder: counted as one reason.
            ++odmitnuti[QString(NazevDruhu[z.druh]) + ": " + QString(z.text).replace(QRegularExpression("'[^']*'"), "…").left(100)];
        if (z.vysledek == Vysledek::Selhalo) {
            ++selhalo;
            ++chyby[QString(NazevDruhu[z.druh]) + ": " + z.text];
        }
    }
    // An action's time is its own without its checks; the checks, after its commit, apart.
    // "held": refused because another station held the data past the bound of a wait for them.
    std::printf("\n| kind | done | refused | held | failed | p50 ms | p99 ms | max ms | checks p50 ms | p99 ms | max ms |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const auto &[druh, s] : podleDruhu)
        std::printf("| %s | %d | %d | %d | %d | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f |\n", NazevDruhu[druh],
                    s.pocty[int(Vysledek::Hotovo)], s.pocty[int(Vysledek::Odmitnuto)], s.pocty[int(Vysledek::Drzeno)],
                    s.pocty[int(Vysledek::Selhalo)], kvantil(s.us, 0.5), kvantil(s.us, 0.99), kvantil(s.us, 1.0),
                    kvantil(s.kontroly, 0.5), kvantil(s.kontroly, 0.99), kvantil(s.kontroly, 1.0));
    std::printf("\nactions %lld in %.0f s: %.1f a second; saves without their checks p50 %.1f ms, p99 %.1f ms, max %.1f ms; "
                "longest wait for a lock %.1f ms; refused as data held %d, the longest %.1f ms\n",
                qlonglong(zaznamy.size()), sekund, zaznamy.size() / sekund, kvantil(ulozeni, 0.5), kvantil(ulozeni, 0.99),
                kvantil(ulozeni, 1.0), nejdelsiCekani / 1000.0, drzeno, nejdelsiDrzeno / 1000.0);
    std::printf("stations killed %d, died unasked %d; lost their connection %d; web orders staged %d, feeder failures %d; "
                "the coordinator's connections opened again %d; load %s\n", zabito, umrti, ztraceno, podano, chybPodavace,
                znovuOtevreno, qPrintable(uptime()));
    for (auto i = odmitnuti.cbegin(); i != odmitnuti.cend(); ++i)
        std::printf("  refused %dx %s\n", i.value(), qPrintable(i.key()));
    for (auto i = chyby.cbegin(); i != chyby.cend(); ++i)
        std::printf("  FAILED %dx %s\n", i.value(), qPrintable(i.key()));
    if (dohled) {
        // The counts of a sample's kinds, largest first, as shares of Z (their sum when 0);
        // returns their sum.
        const auto podil = [](const QHash<QString, int> &Pocty, qsizetype Nejvic, int Z = 0) {
            int celkem = 0;
            QList<std::pair<int, QString>> serazene;
            for (auto i = Pocty.cbegin(); i != Pocty.cend(); ++i) {
                celkem += i.value();
                serazene.append({i.value(), i.key()});
            }
            std::sort(serazene.begin(), serazene.end(), std::greater<>());
            for (const auto &[pocet, co] : serazene.first(std::min(Nejvic, serazene.size())))
                std::printf("  %5.1f %%  %s\n", 100.0 * pocet / (Z ? Z : celkem), qPrintable(co));
            return celkem;
        };
        std::printf("\nsessions seen waiting for a lock in %d samples (%d samples failed), by what they waited on:\n",
                    vzorku, chybVzorku);
        const int cekanych = podil(cekani, cekani.size());
        std::printf("  %d waits\nthe single tours' rows waited on, as shares of all the waits (a tour not told: "
                    "a row of the tours, or a statement on them):\n", cekanych);
        podil(radky, radky.size(), cekanych);
        std::printf("the waits on a tour's row by the first session in their way, its state and last statement:\n");
        podil(drzitele, 8);
        // Every deadlock the server broke, whether the program told it or handled it itself.
        if (otevrenoZnovu(dohled))
            std::printf("deadlocks the server broke: %d\n",
                        dohled->Scalar("select deadlocks from pg_stat_database where datname = current_database()").toInt());
    }

    std::printf("\ninvariants:\n");
    const bool drzi = zkontroluj(t.d(), podano);
    std::printf("%s\n", drzi ? "every invariant holds" : "INVARIANTS BROKEN");
    std::fflush(stdout);
    return selhalo == 0 && umrti == 0 && chybPodavace == 0 && drzi ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments();
    if (a.size() == 7 && a[1] == "--stanice")
        return stanice(a[2], a[3].toInt(), a[4].toLongLong(), a[5], a[6].toDouble());
    double tempo = 0;
    bool tempoPlatne = true;
    for (qsizetype i = a.size() - 1; i > 0; --i)
        if (a[i].startsWith("--tempo=")) {
            tempo = a.takeAt(i).mid(8).toDouble(&tempoPlatne);
            tempoPlatne = tempoPlatne && tempo > 0;
        }
    const int stanic = a.size() > 1 ? a[1].toInt() : 4;
    const int sekund = a.size() > 2 ? a[2].toInt() : 60;
    const bool zabijet = a.size() > 3 && a[3] == "kill";
    if (stanic < 1 || sekund < 1 || !tempoPlatne) {
        std::fprintf(stderr, "usage: bench_den [stations] [seconds] [kill] [--tempo=actions-a-second-a-station]\n");
        return 2;
    }
    return koordinator(stanic, sekund, zabijet, tempo);
}
