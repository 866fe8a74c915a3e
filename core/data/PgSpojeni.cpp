#include "PgSpojeni.h"
#include "helpers/Chyby.h"
#include "helpers/SqlText.h"
#include <QCryptographicHash>
#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>
#include <QtEndian>
#include <algorithm>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

// The server's engine of Database: opening, running a statement with what waits to go in front
// of it, the parts of a transaction and the batches, the advisory locks, the schema.

static PGconn *pgSpojeni(const QSqlDatabase &c)
{
    return *static_cast<PGconn *const *>(c.driver()->handle().data());
}

std::unique_ptr<Database> Database::openPostgres(const QString &server, int port, const QString &database,
                                                 const QString &user, const QString &password)
{
    std::unique_ptr<Database> d(new Database(QString()));
    auto spojeni = std::make_unique<PgSpojeni>(*d);
    PgSpojeni &s = *spojeni;
    d->m_spojeni = std::move(spojeni);
    QSqlDatabase c = QSqlDatabase::addDatabase("QPSQL", d->m_name);
    c.setHostName(server);
    c.setPort(port);
    c.setDatabaseName(database);
    c.setUserName(user);
    c.setPassword(password);
    // CSQL doubles apostrophes only: a backslash must stay an ordinary character, whatever
    // the server's own setting (the driver reads the setting once it is connected).
    // A server or a station that vanishes sends nothing, not even a reset, so each side bounds
    // its own wait (the values and why: docs/ARCHITECTURE.md, "Connections that vanish"). This
    // side: after 20 s without a word the system asks the server's system every 5 s and gives
    // the connection up once 45 s passed unanswered, also while something it sent goes
    // unacknowledged; a server working on a long statement answers through its system, so
    // the statement is never cut. The server's side, for its session: the same after 15 s,
    // every 5 s, given up after 35 s, and during a statement it checks every 5 s that the
    // station is still there; its session ends, and its locks and its name with it, before the
    // vanished station's clerk is told (45 s) to start again. A live station's system answers
    // for it, also while the server works on a long statement.
    c.setConnectOptions("connect_timeout=10;keepalives=1;keepalives_idle=20;keepalives_interval=5;"
                        "keepalives_count=5;tcp_user_timeout=45000;"
                        "options='-cstandard_conforming_strings=on -ctcp_keepalives_idle=15 "
                        "-ctcp_keepalives_interval=5 -ctcp_keepalives_count=4 -ctcp_user_timeout=35000 "
                        "-cclient_connection_check_interval=5000'");
    // NUMERIC (money) comes as its exact text, not as a double.
    c.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!c.open())
        throw KelvorError(Chyba::Pripojeni, "Database", QString("K databázi %1 na serveru %2 (port %3) se nelze připojit.\n%4")
                                                .arg(database, server, QString::number(port), c.lastError().text()));
    s.priprav();
    return d;
}

void PgSpojeni::priprav()
{
    // Case-insensitive matching folds with lower() of the database's character set.
    if (m_db.Scalar("SELECT lower('ŽLUŤOUČKÝ') || upper('kůň')").toString() != QStringLiteral("žluťoučkýKŮŇ"))
        throw KelvorError(Chyba::Pripojeni, "Database", QString("Databáze %1 neumí česká písmena. Založte ji v kódování UTF8.")
                                                .arg(m_db.connection().databaseName()));
    if (m_db.Scalar("SELECT count(*) FROM pg_collation WHERE collname='cs-CZ-x-icu' AND pg_collation_is_visible(oid)").toInt() > 0)
        return;
    try {
        m_db.Execute("CREATE COLLATION IF NOT EXISTS \"cs-CZ-x-icu\" (provider = icu, locale = 'cs-CZ')");
    } catch (const KelvorError &e) {
        throw KelvorError(e.Number, "Database", "Databázový server nemá řazení podle češtiny (cs-CZ-x-icu) a nelze je vytvořit.\n" + e.Description);
    }
}

const char *PgSpojeni::vetaChyby(const QString &Kod)
{
    if (Kod == "53100")
        return Chyba::PlnyDisk;
    // A lock not granted in time, a deadlock, a conflicting update, a statement stopped after its time.
    if (Kod == "55P03" || Kod == "40P01" || Kod == "40001" || Kod == "57014")
        return Chyba::DrziJinaStanice;
    if (Kod.startsWith("08") || Kod.startsWith("57P"))
        return Chyba::SpojeniPreruseno;
    return Chyba::DatabazeOdmitla;
}

int PgSpojeni::druhChyby(const QString &Kod)
{
    // A statement stopped is one that waited for a lock past the save's bound (zastavCekaniNaZamek).
    if (Kod == "55P03" || Kod == "57014")
        return Chyba::Zamek;
    if (Kod == "40P01")
        return Chyba::Uvaznuti;
    if (Kod == "40001")
        return Chyba::Soubeh;
    if (Kod == "23505")
        return Chyba::KlicObsazen;
    if (Kod.startsWith("08") || Kod.startsWith("57P"))
        return Chyba::Pripojeni;
    return Chyba::Databaze;
}

Database &PgSpojeni::spojeniKlicu()
{
    if (!m_spojeniKlicu) {
        const QSqlDatabase c = m_db.connection();
        m_spojeniKlicu = Database::openPostgres(c.hostName(), c.port(), c.databaseName(), c.userName(), c.password());
        // A key that waits longer waits for a transaction that holds the counters' row for more
        // than a moment: this connection's own, when it rebuilds the tables (DalsiCisla then draws
        // the key in it), or one stalled on another station.
        static_cast<PgSpojeni &>(spojeni(*m_spojeniKlicu)).m_cekaniMimoTransakci = 2000;
        // A draw holds the row until its commit: it does not wait for the disk. A save that stores
        // a key commits after its draw, and so writes the draw to the disk with its own; a draw lost
        // with a crash was used by nothing that stayed.
        m_spojeniKlicu->Execute("SET synchronous_commit = off");
    }
    return *m_spojeniKlicu;
}

// A commit is short: an answer that has not come within the bound of a lost connection will not
// come (the server's system answers the keepalives, but what the server sent is lost on the way).
static qint64 g_cekaniNaPotvrzeni = 45000;

void Database::NastavCekaniNaPotvrzeni(qint64 Ms)
{
    g_cekaniNaPotvrzeni = Ms;
}

// No station holds other stations' data longer than a moment but one that stopped: a wait for
// it is refused (as data held by another station, nothing stored) after two thirds of the
// commit's bound, the waits of a save all together, well before that bound would end the
// connection in the commit's round trip.
static qint64 mezCekani()
{
    return g_cekaniNaPotvrzeni * 2 / 3;
}

// How long a wait for a lock may outlast the save's bound (the lock_timeout set before the save's
// time ran on, a second lock the same statement waits for) before it is stopped from here, and how
// often that is tried again while the statement is not waiting for a lock: half a second of 30.
static qint64 presahCekani()
{
    return mezCekani() / 60;
}

void PgSpojeni::zacniTransakci()
{
    m_konecCekani = QDeadlineTimer(mezCekani());
    m_cekaniVTransakci = mezCekani();
    m_db.Execute("BEGIN; SET LOCAL lock_timeout = " + QString::number(m_cekaniVTransakci));
}

PgPredem PgSpojeni::predemSMezi(const PgPredem &Predem)
{
    PGconn *c = pgSpojeni(m_db.connection());
    const PGTransactionStatusType stav = PQtransactionStatus(c);
    QString mez;
    if (stav == PQTRANS_INTRANS && !m_konecCekani.isForever()) {
        // The save's waits end together: each round trip's as much as is left of the bound, set
        // anew only once the time run on would let it outlast the bound by more than a moment.
        const qint64 zbyva = std::max<qint64>(1, m_konecCekani.remainingTime());
        if (m_cekaniVTransakci - zbyva > presahCekani()) {
            m_cekaniVTransakci = zbyva;
            mez = "SET LOCAL lock_timeout = " + QString::number(zbyva);
        }
    } else if (stav == PQTRANS_IDLE) {
        // A statement outside a transaction (a record key drawn, a function's lock, a single
        // update) waits as long.
        const qint64 cekani = m_cekaniMimoTransakci > 0 ? m_cekaniMimoTransakci : mezCekani();
        if (cekani != m_cekaniRelace) {
            m_cekaniRelace = cekani;
            mez = "SET lock_timeout = " + QString::number(cekani);
        }
    }
    if (mez.isEmpty())
        return Predem;
    PgPredem s;
    s.reserve(Predem.size() + 1);
    s.append({mez, {}});
    s.append(Predem);
    return s;
}

void PgSpojeni::zastavCekaniNaZamek()
{
    // What the server's system has not acknowledged yet is held up by the network, not by a lock:
    // the connection's own bounds end that wait.
    PGconn *c = pgSpojeni(m_db.connection());
    tcp_info tcp{};
    socklen_t delka = sizeof tcp;
    if (getsockopt(PQsocket(c), IPPROTO_TCP, TCP_INFO, &tcp, &delka) != 0 || tcp.tcpi_unacked > 0)
        return;
    // From the station's keys' connection, its answer waited for as long as its own waits for a
    // lock: the server stops the statement only while it waits for a lock, never the work of a
    // long one.
    try {
        auto &klice = static_cast<PgSpojeni &>(spojeni(spojeniKlicu()));
        klice.provedNaServeru("SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'",
                              {PQbackendPID(c)}, klice.m_cekaniMimoTransakci);
    } catch (const KelvorError &) {
        // The save waits on for its statement; the connection's own bounds still hold.
    }
}

QList<QVariantList> PgSpojeni::potvrdTransakci(const PrikazSql *Posledni)
{
    const bool ztracenoPredtim = m_ztraceno;
    // What still waits to go (a save's last writes) goes in the commit's round trip, so that the
    // locks those writes take are held only while the server runs them. A statement of them
    // that fails is told as itself, and the server keeps nothing of the transaction.
    PgPredem predem = std::exchange(m_predem, {});
    m_odeslano += predem.size();
    if (Posledni)
        predem.append({Posledni->Sql, navazane(Posledni->Hodnoty)});
    try {
        QSqlQuery q = naServer("COMMIT", {}, predem, g_cekaniNaPotvrzeni, Posledni ? predem.size() - 1 : -1);
        return Posledni ? VsechnyRadky(q) : QList<QVariantList>();
    } catch (const KelvorError &e) {
        // The commit went and its answer did not come: the server may have committed it.
        if (!ztracenoPredtim && m_ztraceno)
            throw KelvorError(e.Number, "Database", Chyba::UlozeniNejiste);
        throw;
    }
}

// A stable 64-bit number of a lock's name: the same on every station and in every version.
static qint64 cisloZamku(const QString &klic)
{
    const QByteArray h = QCryptographicHash::hash(klic.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(h.constData());
}

bool PgSpojeni::zkusZamek(const QString &klic, bool Sdileny)
{
    // The server counts a session's locks of one key; here a second take is refused, as a
    // second holder anywhere else would be.
    if (m_zamky.contains(klic))
        return false;
    const QString funkce = Sdileny ? "pg_try_advisory_lock_shared" : "pg_try_advisory_lock";
    if (!m_db.Scalar("SELECT " + funkce + "(CAST(? AS BIGINT))", {cisloZamku(klic)}).toBool())
        return false;
    m_zamky.insert(klic, Sdileny);
    return true;
}

void PgSpojeni::uvolniZamek(const QString &klic)
{
    const auto z = m_zamky.constFind(klic);
    if (z == m_zamky.constEnd())
        return;
    const QString funkce = *z ? "pg_advisory_unlock_shared" : "pg_advisory_unlock";
    m_zamky.erase(z);
    m_db.Execute("SELECT " + funkce + "(CAST(? AS BIGINT))", {cisloZamku(klic)});
}

void ZamkniKlicTransakce(Database &d, const QString &Klic)
{
    d.Execute("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))", {cisloZamku(Klic)});
}

QSqlQuery PgSpojeni::provedNaServeru(const QString &sql, const QVariantList &hodnoty, qint64 Mez)
{
    const QVariantList params = navazane(hodnoty);
    // A text without values may hold several statements, which the pipeline does not take:
    // statements with values that wait go first, on their own.
    if (params.isEmpty() && std::any_of(m_predem.cbegin(), m_predem.cend(), [](const auto &k) { return !k.second.isEmpty(); }))
        odesliPredem();
    PgPredem predem = std::exchange(m_predem, {});
    m_odeslano += predem.size();
    return naServer(sql, params, predem, Mez);
}

void PgSpojeni::odesliPredem()
{
    if (m_predem.isEmpty())
        return;
    PgPredem predem = std::exchange(m_predem, {});
    m_odeslano += predem.size();
    const auto [sql, params] = predem.takeLast();
    const QSqlQuery q = naServer(sql, params, predem);
    // The count of the round trip's last statement is told: RecordsAffected may ask for it.
    if (m_cekajici == m_odeslano - 1)
        m_zmenenoCekajicim = q.numRowsAffected();
}

QSqlQuery PgSpojeni::naServer(const QString &sql, const QVariantList &params, const PgPredem &Predem, qint64 Mez,
                              qsizetype Vysledek)
{
    if (m_db.Zaznam) {
        for (const auto &[s, h] : Predem)
            m_db.Zaznam->append({s, h, true});
        m_db.Zaznam->append({sql, params});
    }
    // A lost connection is not reopened: each statement tells the loss alone, without what the
    // client library adds of its state.
    if (m_ztraceno)
        throw KelvorError(Chyba::Pripojeni, "Database", Chyba::SpojeniPreruseno);
    // A list still reading (a statement from an event handled meanwhile) gives the connection up.
    if (m_cteni)
        m_cteni->uvolniSpojeni();
    const PgPredem predem = predemSMezi(Predem);
    const qsizetype navic = predem.size() - Predem.size();
    // A statement that waits for a lock past the save's bound (behind another waiter, or for a
    // second lock) is stopped. Outside a transaction a statement is a save of its own, bounded
    // from now; the keys' connection has no other to stop it from, and its short lock_timeout
    // keeps its draws well inside the bound of the save they serve.
    QDeadlineTimer konec = m_konecCekani;
    if (PQtransactionStatus(pgSpojeni(m_db.connection())) == PQTRANS_IDLE)
        konec = m_cekaniMimoTransakci == 0 ? QDeadlineTimer(mezCekani()) : QDeadlineTimer(QDeadlineTimer::Forever);
    std::optional<PgHlidaniOdpovedi> hlidani;
    if (!konec.isForever())
        hlidani.emplace(QDeadlineTimer(std::max<qint64>(0, konec.remainingTime()) + presahCekani()), presahCekani(),
                        [this] { zastavCekaniNaZamek(); });
    qsizetype selhal = -1;
    QSqlQuery q = PgDotaz(m_db.connection(), sql, params, &m_pripravene, predem, &selhal, Mez,
                          Vysledek < 0 ? Vysledek : Vysledek + navic);
    selhal -= navic;
    if (!q.isActive())
        throw chybaNaServeru(q.lastError(), selhal >= 0 && selhal < Predem.size() ? Predem[selhal].first : sql,
                             !q.lastError().nativeErrorCode().isEmpty()
                                 && q.lastError().nativeErrorCode() == m_db.ocekavaneSelhani());
    return q;
}

KelvorError PgSpojeni::chybaNaServeru(const QSqlError &e, const QString &sql, bool Ocekavane)
{
    const QString kod = e.nativeErrorCode();
    if (PQstatus(pgSpojeni(m_db.connection())) == CONNECTION_BAD) {
        // This failure tells the loss; the watch has nothing more to tell. The server's words go
        // to the log.
        ChybaPrikazu(druhChyby(kod), vetaChyby(kod), e, sql, Ocekavane);
        ztratSpojeni();
        return KelvorError(Chyba::Pripojeni, "Database", Chyba::SpojeniPreruseno);
    }
    return ChybaPrikazu(druhChyby(kod), vetaChyby(kod), e, sql, Ocekavane);
}

QSqlQuery PgSpojeni::otevriSeznam(const QString &sql, const QVariantList &hodnoty)
{
    const QVariantList params = navazane(hodnoty);
    odesliPredem();
    if (m_db.Zaznam)
        m_db.Zaznam->append({sql, params});
    if (m_ztraceno)
        throw KelvorError(Chyba::Pripojeni, "Database", Chyba::SpojeniPreruseno);
    if (m_cteni)
        m_cteni->uvolniSpojeni();
    QSqlQuery q = PgDotazPoRadcich(m_db.connection(), sql, params, &m_pripravene, this);
    if (!q.isActive())
        throw chybaNaServeru(q.lastError(), sql, false);
    m_sqlCteni = sql;
    return q;
}

void PgSpojeni::zacatekCteni(PgCteni *Cteni)
{
    m_cteni = Cteni;
    // The rows coming to the socket are no sign of a lost session.
    if (m_hlidac)
        m_hlidac->setEnabled(false);
}

void PgSpojeni::konecCteni(PgCteni *Cteni)
{
    if (m_cteni != Cteni)
        return;
    m_cteni = nullptr;
    if (m_hlidac)
        m_hlidac->setEnabled(true);
}

void PgSpojeni::chybaCteni(const QSqlError &e)
{
    throw chybaNaServeru(e, m_sqlCteni, false);
}

PgSpojeni::~PgSpojeni()
{
    if (m_cteni)
        m_cteni->odpoj();
}

void PgSpojeni::hlidej(std::function<void()> PriZtrate)
{
    m_priZtrate = std::move(PriZtrate);
    if (m_ztraceno || m_hlidac)
        return;
    // An idle connection gets nothing from the server but a notice, or the end of the session:
    // the server's message that it ended it, or the socket's end or error once the system gave
    // the connection up (within the keepalives' bound).
    m_hlidac = std::make_unique<QSocketNotifier>(PQsocket(pgSpojeni(m_db.connection())), QSocketNotifier::Read);
    m_hlidac->setEnabled(!m_cteni);
    QObject::connect(m_hlidac.get(), &QSocketNotifier::activated, [this] { zkontrolujSpojeni(); });
}

void PgSpojeni::zkontrolujSpojeni()
{
    PGconn *c = pgSpojeni(m_db.connection());
    if (PQconsumeInput(c) && PQstatus(c) == CONNECTION_OK)
        return;
    qWarning().noquote() << "Spojení se serverem bylo ztraceno:" << QString::fromUtf8(PQerrorMessage(c)).trimmed();
    const std::function<void()> priZtrate = std::exchange(m_priZtrate, {});
    ztratSpojeni();
    if (priZtrate)
        priZtrate();
}

void PgSpojeni::ztratSpojeni()
{
    m_ztraceno = true;
    m_priZtrate = {};
    // Deleted later: this may run in the notifier's own signal.
    if (m_hlidac) {
        m_hlidac->setEnabled(false);
        m_hlidac.release()->deleteLater();
    }
    // The server freed the connection's locks with its session.
    m_zamky.clear();
}

void Database::HlidejSpojeni(std::function<void()> PriZtrate)
{
    if (auto *s = dynamic_cast<PgSpojeni *>(m_spojeni.get()))
        s->hlidej(std::move(PriZtrate));
}

bool Database::Ztraceno() const
{
    auto *s = dynamic_cast<const PgSpojeni *>(m_spojeni.get());
    return s && s->ztraceno();
}

void PgSpojeni::zamkniRadek(const QString &Tabulka, int Klic)
{
    m_db.OpenRecordset("SELECT Inter FROM " + m_db.quoteId(Tabulka) + " WHERE Inter = ? FOR UPDATE", {Klic}).finish();
}

void PgSpojeni::zamkniTabulku(const QString &Tabulka)
{
    // SHARE ROW EXCLUSIVE conflicts with itself: two such transactions never run side by side.
    m_db.Execute("LOCK TABLE " + m_db.quoteId(Tabulka) + " IN SHARE ROW EXCLUSIVE MODE");
}

int PgSpojeni::proved(const QString &sql, const QVariantList &params)
{
    if (m_davka > 0 && m_db.inTransaction()) {
        m_cekajici = m_odeslano + m_predem.size();
        m_zmenenoCekajicim.reset();
        m_predem.append({sql, navazane(params)});
        return -1;
    }
    return provedNaServeru(sql, params).numRowsAffected();
}

// What waits goes up to the statement asked about, which ends the round trip; what came after
// it (a part's release) waits on. The server tells the count of a round trip's last statement
// only: of one that went in front of another, or was dropped, nothing is known.
int PgSpojeni::zmenenoCekajicim()
{
    if (m_zmenenoCekajicim)
        return *m_zmenenoCekajicim;
    const qsizetype i = m_cekajici - m_odeslano;
    if (i < 0 || i >= m_predem.size())
        throw KelvorError(Chyba::Neplatne, "Database",
                          "Počet změněných řádků nelze zjistit: příkaz dávky odešel spolu s dalším, nebo byl zrušen.");
    const PgPredem predem = m_predem.first(i);
    const auto [sql, params] = m_predem.at(i);
    m_predem.remove(0, i + 1);
    m_odeslano += i + 1;
    m_zmenenoCekajicim = naServer(sql, params, predem).numRowsAffected();
    return *m_zmenenoCekajicim;
}

QVariant PgSpojeni::hodnota(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = provedNaServeru(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

// On the server the savepoint goes with the part's first statement, in its round trip.
void PgSpojeni::zacniCast(const QString &Bod)
{
    m_predem.append({"SAVEPOINT " + Bod, {}});
}

// The release goes with the next statement, in its round trip; what runs meanwhile belongs to
// the transaction, as after a release. A part that sent nothing has nothing to release.
void PgSpojeni::potvrdCast(const QString &Bod)
{
    if (!m_predem.isEmpty() && m_predem.constLast().first == "SAVEPOINT " + Bod)
        m_predem.removeLast();
    else
        m_predem.append({"RELEASE SAVEPOINT " + Bod, {}});
}

// What waits to go came after the part began: it goes with the part. When the part's
// savepoint has not gone either, the server has nothing to undo.
void PgSpojeni::zrusCast(const QString &Bod)
{
    const qsizetype i = m_predem.lastIndexOf({"SAVEPOINT " + Bod, {}});
    if (i >= 0) {
        m_predem.resize(i);
        return;
    }
    zahodPredem();
    provedNaServeru("ROLLBACK TO SAVEPOINT " + Bod + "; RELEASE SAVEPOINT " + Bod, {});
}

void PgSpojeni::zahodPredem()
{
    m_odeslano += m_predem.size();
    m_predem.clear();
}

qsizetype PgSpojeni::zacniDavku()
{
    ++m_davka;
    return m_odeslano + m_predem.size();
}

void PgSpojeni::odesliDavku()
{
    if (--m_davka == 0)
        odesliPredem();
}

void PgSpojeni::zrusDavku(qsizetype Od)
{
    --m_davka;
    if (Od - m_odeslano >= 0 && Od - m_odeslano < m_predem.size())
        m_predem.resize(Od - m_odeslano);
}

void PgSpojeni::zavri()
{
    if (m_cteni)
        m_cteni->odpoj();
    m_spojeniKlicu.reset();
    m_hlidac.reset();
    m_priZtrate = {};
    m_pripravene = {};
    // The server frees the connection's locks with it.
    m_zamky.clear();
}

// ---- The words of SQL on the server -------------------------------------------------------

QString PgSpojeni::cesky(const QString &expr) const
{
    return expr + CeskeRazeni("QPSQL");
}

QString PgSpojeni::vSeznamu(const QString &expr) const
{
    return expr + " = ANY(?)";
}

QString PgSpojeni::vSeznamuKlicu(const QString &expr) const
{
    // A kept statement's "= ANY" of a value compares each row with every item; the keys as a
    // table of their own are joined, hashed when many.
    return expr + " IN (SELECT unnest(CAST(? AS INTEGER[])))";
}

QString PgSpojeni::mimoVyberu(const QString &expr, const QString &Vyber) const
{
    // An array of a select that depends on no row is made once for the statement.
    return expr + " <> all(array(" + Vyber + "))";
}

QString PgSpojeni::rok(const QString &expr) const
{
    return "CAST(EXTRACT(YEAR FROM " + expr + ") AS INTEGER)";
}

QString PgSpojeni::rokMesic(const QString &expr) const
{
    return "to_char(" + expr + ", 'YYYY-MM')";
}

QString PgSpojeni::textDatumu(const QString &expr) const
{
    return "to_char(" + expr + ", 'DD.MM.YYYY')";
}

// An array's text, of the type the server gives it where it stands.
QVariant PgSpojeni::seznam(const QVariantList &Hodnoty) const
{
    QStringList prvky;
    for (const QVariant &v : Hodnoty)
        prvky << (v.isNull() ? QStringLiteral("NULL")
                             : '"' + v.toString().replace('\\', "\\\\").replace('"', "\\\"") + '"');
    return QString('{' + prvky.join(',') + '}');
}

// ---- What the schema holds --------------------------------------------------------------

QString PgSpojeni::sqlTabulky() const
{
    return "SELECT table_name FROM information_schema.tables WHERE table_schema=current_schema() ORDER BY table_name";
}

QString PgSpojeni::sqlExistujeTabulka() const
{
    return "SELECT 1 FROM information_schema.tables WHERE table_schema=current_schema() AND lower(table_name)=lower(?)";
}

QString PgSpojeni::sqlExistujePole() const
{
    return "SELECT 1 FROM pg_attribute a JOIN pg_class t ON t.oid=a.attrelid "
           "JOIN pg_namespace n ON n.oid=t.relnamespace "
           "WHERE n.nspname=current_schema() AND lower(t.relname)=lower(?) AND t.relkind='r' "
           "AND a.attnum>0 AND NOT a.attisdropped AND lower(a.attname)=lower(?)";
}

// The columns of the current schema's tables t that meet Podminka.
static QString sqlSloupcu(const QString &Podminka)
{
    return "SELECT t.relname, a.attname, upper(format_type(a.atttypid, a.atttypmod)), a.attnotnull "
           "FROM pg_attribute a JOIN pg_class t ON t.oid=a.attrelid "
           "JOIN pg_namespace n ON n.oid=t.relnamespace "
           "WHERE n.nspname=current_schema() AND " + Podminka +
           " AND t.relkind='r' AND a.attnum>0 AND NOT a.attisdropped ORDER BY t.relname, a.attnum";
}

static Database::Sloupec sloupec(const QSqlQuery &q)
{
    // Spelled as nazevTypu writes it.
    QString type = q.value(2).toString();
    type.replace("CHARACTER VARYING", "VARCHAR").remove(" WITHOUT TIME ZONE");
    return {q.value(1).toString(), type, q.value(3).toBool()};
}

QList<Database::Sloupec> PgSpojeni::sloupce(const QString &table)
{
    QList<Database::Sloupec> out;
    QSqlQuery q = m_db.OpenRecordset(sqlSloupcu("lower(t.relname)=lower(?)"), {table});
    while (q.next())
        out.append(sloupec(q));
    return out;
}

QHash<QString, QList<Database::Sloupec>> PgSpojeni::sloupceTabulek(const QList<std::pair<QString, QStringList>> &Tabulky)
{
    QVariantList nazvy;
    for (const auto &t : Tabulky)
        nazvy << t.first.toLower();
    QHash<QString, QList<Database::Sloupec>> out;
    QSqlQuery q = m_db.OpenRecordset(sqlSloupcu(vSeznamu("lower(t.relname)")), {QVariant(nazvy)});
    while (q.next())
        out[q.value(0).toString().toLower()].append(sloupec(q));
    return out;
}

Database::Index PgSpojeni::primarniKlic(const QString &table)
{
    Database::Index pk;
    pk.unique = true;
    QSqlQuery q = m_db.OpenRecordset("SELECT tc.constraint_name, k.column_name FROM information_schema.table_constraints tc "
                                     "JOIN information_schema.key_column_usage k ON k.constraint_schema=tc.constraint_schema "
                                     "AND k.constraint_name=tc.constraint_name AND k.table_name=tc.table_name "
                                     "WHERE tc.table_schema=current_schema() AND lower(tc.table_name)=lower(?) "
                                     "AND tc.constraint_type='PRIMARY KEY' ORDER BY k.ordinal_position", {table});
    while (q.next()) {
        pk.name = q.value(0).toString();
        pk.columns << q.value(1).toString();
    }
    return pk;
}

QList<Database::Index> PgSpojeni::indexy(const QString &table)
{
    QList<Database::Index> out;
    QSqlQuery q = m_db.OpenRecordset("SELECT i.relname, a.attname, x.indisunique FROM pg_index x "
                                     "JOIN pg_class t ON t.oid=x.indrelid JOIN pg_class i ON i.oid=x.indexrelid "
                                     "JOIN pg_namespace n ON n.oid=t.relnamespace "
                                     "JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, pos) ON true "
                                     "JOIN pg_attribute a ON a.attrelid=t.oid AND a.attnum=k.attnum "
                                     "WHERE n.nspname=current_schema() AND lower(t.relname)=lower(?) AND NOT x.indisprimary "
                                     "ORDER BY i.relname, k.pos", {table});
    while (q.next()) {
        if (out.isEmpty() || out.last().name != q.value(0).toString())
            out.append({q.value(0).toString(), {}, q.value(2).toBool()});
        out.last().columns << q.value(1).toString();
    }
    return out;
}
