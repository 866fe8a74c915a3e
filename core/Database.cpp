#include "Database.h"
#include "PgDotaz.h"
#include "helpers/Chyby.h"
#include "helpers/SqlText.h"
#include <QAtomicInt>
#include <QCollator>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QCryptographicHash>
#include <QtEndian>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

static std::unique_ptr<Database> g_db;

Database &db()
{
    if (!g_db)
        throw KelvorError(3420, "Database", "Databáze není otevřena.");
    return *g_db;
}

bool dbOtevrena() { return bool(g_db); }
void nastavDb(std::unique_ptr<Database> d) { g_db = std::move(d); }
std::unique_ptr<Database> odeberDb() { return std::move(g_db); }

Database::Database(Engine engine, const QString &name, const QString &file)
    : m_engine(engine), m_name(name), m_file(file)
{
}

Database::~Database()
{
    close();
}

void Database::close()
{
    if (m_name.isEmpty())
        return;
    m_pripravene.vyprazdni();
    m_pgPripravene = {};
    sqlite3_finalize(m_verzeSchematu);
    m_verzeSchematu = nullptr;
    if (m_fronta >= 0) {
        ::close(m_fronta);
        m_fronta = -1;
    }
    {
        QSqlDatabase c = QSqlDatabase::database(m_name, false);
        if (c.isOpen())
            c.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    // The server frees the connection's locks with it.
    m_zamky.clear();
}

// ---- Czech text on SQLite -------------------------------------------------------------
// SQLite folds only ASCII letters and sorts by bytes; the connection gets Unicode-aware
// lower(), upper() and LIKE and a collation for Czech order. Nothing of this is written
// into the schema, so any sqlite3 client still reads the file.

static QString textArg(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

static void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

static void sqlLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textArg(argv[0]).toLower());
}

static void sqlUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, textArg(argv[0]).toUpper());
}

static QList<uint> folded(const QString &s)
{
    QList<uint> out = s.toUcs4();
    for (uint &c : out)
        c = QChar::toCaseFolded(c);
    return out;
}

// LIKE without regard to case: "%" any run, "_" one character, the escape character makes
// the next one literal. A pattern that ends with the escape character matches nothing.
static bool likeMatch(const QList<uint> &p, const QList<uint> &s, uint esc)
{
    qsizetype pi = 0, si = 0, starP = -1, starS = 0;
    while (si < s.size()) {
        if (pi < p.size()) {
            uint c = p[pi];
            qsizetype step = 1;
            bool literal = false;
            if (esc && c == esc) {
                if (pi + 1 >= p.size())
                    return false;
                c = p[pi + 1];
                step = 2;
                literal = true;
            }
            if (!literal && c == '%') {
                starP = ++pi;
                starS = si;
                continue;
            }
            if ((!literal && c == '_') || c == s[si]) {
                pi += step;
                ++si;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        si = ++starS;
    }
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    return pi == p.size();
}

// like(pattern, text [, escape]): what "text LIKE pattern [ESCAPE escape]" calls.
static void sqlLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    uint esc = 0;
    if (argc == 3) {
        const QList<uint> e = textArg(argv[2]).toUcs4();
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = QChar::toCaseFolded(e[0]);
    }
    sqlite3_result_int(ctx, likeMatch(folded(textArg(argv[0])), folded(textArg(argv[1])), esc) ? 1 : 0);
}

static int czCompare(void *collator, int l1, const void *s1, int l2, const void *s2)
{
    return static_cast<QCollator *>(collator)->compare(QString::fromUtf8(static_cast<const char *>(s1), l1),
                                                       QString::fromUtf8(static_cast<const char *>(s2), l2));
}

static void deleteCollator(void *collator)
{
    delete static_cast<QCollator *>(collator);
}

static sqlite3 *spojeniSqlite(const QSqlDatabase &c)
{
    const QVariant v = c.driver()->handle();
    sqlite3 *h = (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) ? *static_cast<sqlite3 *const *>(v.constData()) : nullptr;
    if (!h)
        throw KelvorError(Chyba::Pripojeni, "Database", "Databázový ovladač SQLite neposkytl spojení.");
    return h;
}

static void registerCzech(sqlite3 *h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok = sqlite3_create_function(h, "lower", 1, flags, nullptr, sqlLower, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(h, "upper", 1, flags, nullptr, sqlUpper, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(h, "like", 2, flags, nullptr, sqlLike, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(h, "like", 3, flags, nullptr, sqlLike, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        auto *collator = new QCollator(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        collator->setCaseSensitivity(Qt::CaseInsensitive);
        ok = sqlite3_create_collation_v2(h, "CZ", SQLITE_UTF8, collator, czCompare, deleteCollator) == SQLITE_OK;
        if (!ok)
            delete collator;
    }
    if (!ok)
        throw KelvorError(Chyba::Pripojeni, "Database", QString("Funkce pro češtinu nelze zaregistrovat.\n%1").arg(sqlite3_errmsg(h)));
}

// ---- Waiting for the write lock on SQLite ---------------------------------------------
// SQLite's own wait sleeps longer and longer (up to 100 ms) between its tries: a station that
// writes in a loop lets the lock go for microseconds and takes it again, and a waiting station
// keeps missing the gap. So a waiting connection tries every millisecond, and it marks that it
// waits (a shared lock on the file VexData.mdb.zapis, freed by the system with the process): a
// connection about to begin a transaction lets a marked one go first. The writers thus take
// turns, and no station waits longer than the transactions of those before it.

// How long a statement waits for a lock another connection holds, before it fails.
constexpr qint64 CekaniNaZamek = 10000;
// How long a connection lets those that wait go first: they get the lock within a
// transaction of the one holding it, so this bounds only a wait that goes round in a circle
// (a read still open on the yielding connection keeps a commit out).
constexpr qint64 MaxUstoupeni = 2000;

static int cekejNaZamek(void *Hodiny, int Pokus)
{
    auto *hodiny = static_cast<QElapsedTimer *>(Hodiny);
    if (!hodiny->isValid())
        return 0; // a try that does not wait
    if (Pokus == 0)
        hodiny->start();
    if (hodiny->elapsed() >= CekaniNaZamek)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

namespace {

// A lock on the first byte of the waiting file, held by this open file (not by the process,
// so that two connections of one program wait apart).
bool zamekCekani(int Fd, short Druh, bool JenZjistit = false)
{
    struct flock z {};
    z.l_type = Druh;
    z.l_whence = SEEK_SET;
    z.l_start = 0;
    z.l_len = 1;
    if (JenZjistit)
        return ::fcntl(Fd, F_OFD_GETLK, &z) == 0 && z.l_type != F_UNLCK;
    return ::fcntl(Fd, F_OFD_SETLK, &z) == 0;
}

} // namespace

// The waiting file beside the data file; it is made by the first connection that has to wait.
static int souborCekani(const QString &DatovySoubor, bool Vytvorit)
{
    return ::open(QFile::encodeName(DatovySoubor + ".zapis").constData(),
                  O_RDONLY | O_CLOEXEC | (Vytvorit ? O_CREAT : 0), 0666);
}

bool Database::CekaJinaStanice() const
{
    // Whether a shared lock of another connection keeps an exclusive one out.
    if (m_fronta >= 0)
        return zamekCekani(m_fronta, F_WRLCK, true);
    const int fd = m_engine == SQLite ? souborCekani(m_file, false) : -1;
    if (fd < 0)
        return false;
    const bool ceka = zamekCekani(fd, F_WRLCK, true);
    ::close(fd);
    return ceka;
}

void Database::ZacniZapis()
{
    if (m_fronta < 0)
        m_fronta = souborCekani(m_file, false);
    QElapsedTimer doba;
    doba.start();
    while (CekaJinaStanice() && doba.elapsed() < MaxUstoupeni)
        sqlite3_sleep(1);
    // Most often the lock is free: taken at once, with no file made or marked.
    m_cekani.invalidate();
    const int hned = sqlite3_exec(spojeniSqlite(connection()), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    m_cekani.start();
    if (hned == SQLITE_OK) {
        if (Zaznam)
            Zaznam->append(PrikazSql{"BEGIN IMMEDIATE", {}});
        return;
    }
    if (m_fronta < 0)
        m_fronta = souborCekani(m_file, true);
    const bool ceka = m_fronta >= 0 && zamekCekani(m_fronta, F_RDLCK);
    try {
        Execute("BEGIN IMMEDIATE");
    } catch (const KelvorError &) {
        if (ceka)
            zamekCekani(m_fronta, F_UNLCK);
        throw;
    }
    if (ceka)
        zamekCekani(m_fronta, F_UNLCK);
}

static QString noveSpojeni()
{
    static QAtomicInt counter;
    return QString("kelvor_%1").arg(counter.fetchAndAddRelaxed(1));
}

std::unique_ptr<Database> Database::openSqlite(const QString &file)
{
    const QString name = noveSpojeni();
    std::unique_ptr<Database> d(new Database(SQLite, name, file));
    QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", name);
    c.setDatabaseName(file);
    if (!c.open())
        throw KelvorError(Chyba::Pripojeni, "Database", QString("Databázi %1 nelze otevřít.\n%2").arg(file, c.lastError().text()));
    sqlite3 *h = spojeniSqlite(c);
    registerCzech(h);
    // Without the waiting file (a folder that cannot be written) the stations still wait, only not in turn.
    d->m_cekani.start();
    sqlite3_busy_handler(h, cekejNaZamek, &d->m_cekani);
    d->Execute("PRAGMA foreign_keys = OFF");
    return d;
}

// ---- PostgreSQL ------------------------------------------------------------------------

std::unique_ptr<Database> Database::openPostgres(const QString &server, int port, const QString &database,
                                                 const QString &user, const QString &password)
{
    const QString name = noveSpojeni();
    std::unique_ptr<Database> d(new Database(PostgreSQL, name, QString()));
    QSqlDatabase c = QSqlDatabase::addDatabase("QPSQL", name);
    c.setHostName(server);
    c.setPort(port);
    c.setDatabaseName(database);
    c.setUserName(user);
    c.setPassword(password);
    // CSQL doubles apostrophes only: a backslash must stay an ordinary character, whatever
    // the server's own setting (the driver reads the setting once it is connected).
    c.setConnectOptions("connect_timeout=10;options=-cstandard_conforming_strings=on");
    // NUMERIC (money) comes as its exact text, not as a double.
    c.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!c.open())
        throw KelvorError(Chyba::Pripojeni, "Database", QString("K databázi %1 na serveru %2 (port %3) se nelze připojit.\n%4")
                                                .arg(database, server, QString::number(port), c.lastError().text()));
    d->pripravPostgres();
    return d;
}

void Database::pripravPostgres()
{
    // Case-insensitive matching folds with lower() of the database's character set.
    if (Scalar("SELECT lower('ŽLUŤOUČKÝ') || upper('kůň')").toString() != QStringLiteral("žluťoučkýKŮŇ"))
        throw KelvorError(Chyba::Pripojeni, "Database", QString("Databáze %1 neumí česká písmena. Založte ji v kódování UTF8.")
                                                .arg(connection().databaseName()));
    if (Scalar("SELECT count(*) FROM pg_collation WHERE collname='cs-CZ-x-icu' AND pg_collation_is_visible(oid)").toInt() > 0)
        return;
    try {
        Execute("CREATE COLLATION IF NOT EXISTS \"cs-CZ-x-icu\" (provider = icu, locale = 'cs-CZ')");
    } catch (const KelvorError &e) {
        throw KelvorError(e.Number, "Database", "Databázový server nemá řazení podle češtiny (cs-CZ-x-icu) a nelze je vytvořit.\n" + e.Description);
    }
}

// A stable 64-bit number of a lock's name: the same on every station and in every version.
static qint64 cisloZamku(const QString &klic)
{
    const QByteArray h = QCryptographicHash::hash(klic.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(h.constData());
}

bool Database::zkusZamek(const QString &klic, bool Sdileny)
{
    if (m_engine != PostgreSQL)
        throw KelvorError(Chyba::Neplatne, "Database", "Zámky spojení nabízí jen databázový server.");
    // The server counts a session's locks of one key; here a second take is refused, as a
    // second holder anywhere else would be.
    if (m_zamky.contains(klic))
        return false;
    const QString funkce = Sdileny ? "pg_try_advisory_lock_shared" : "pg_try_advisory_lock";
    if (!Scalar("SELECT " + funkce + "(CAST(? AS BIGINT))", {cisloZamku(klic)}).toBool())
        return false;
    m_zamky.insert(klic, Sdileny);
    return true;
}

void Database::uvolniZamek(const QString &klic)
{
    const auto z = m_zamky.constFind(klic);
    if (z == m_zamky.constEnd())
        return;
    const QString funkce = *z ? "pg_advisory_unlock_shared" : "pg_advisory_unlock";
    m_zamky.erase(z);
    Execute("SELECT " + funkce + "(CAST(? AS BIGINT))", {cisloZamku(klic)});
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_name, false);
}

QString PopisChybyDatabaze(Database::Engine Stroj, const QString &Kod, const QString &Text)
{
    const char *veta = Chyba::DatabazeOdmitla;
    if (Stroj == Database::SQLite) {
        switch (Kod.toInt() & 0xff) { // the primary code of an extended one
        case SQLITE_FULL: veta = Chyba::PlnyDisk; break;
        case SQLITE_BUSY: case SQLITE_LOCKED: veta = Chyba::DrziJinaStanice; break;
        case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_CANTOPEN:
        case SQLITE_IOERR: case SQLITE_CORRUPT: case SQLITE_NOTADB: veta = Chyba::SouborDat; break;
        }
    } else if (Kod == "53100") {
        veta = Chyba::PlnyDisk;
    } else if (Kod == "55P03" || Kod == "40P01" || Kod == "40001" || Kod == "57014") {
        // A lock not granted in time, a deadlock, a conflicting update, a statement stopped after its time.
        veta = Chyba::DrziJinaStanice;
    } else if (Kod.startsWith("08") || Kod.startsWith("57P")) {
        veta = Chyba::SpojeniPreruseno;
    }
    return Text.isEmpty() ? QString(veta) : veta + QStringLiteral("\n") + Text;
}

// A failed statement as the clerk is told of it; the statement goes to the error output only.
static KelvorError chybaPrikazu(Database::Engine Stroj, const QSqlError &e, const QString &sql)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    // The statement is for whoever looks into the failure, not for the clerk.
    qWarning().noquote() << "Příkaz databáze selhal:" << text << "|" << sql.left(2000);
    return KelvorError(ok ? code : 3000, "Database", PopisChybyDatabaze(Stroj, e.nativeErrorCode(), text));
}

void Database::fail(const QSqlQuery &q, const QString &sql) const
{
    throw chybaPrikazu(m_engine, q.lastError(), sql);
}

QSqlQuery Database::provedNaServeru(const QString &sql, const QVariantList &hodnoty)
{
    const QVariantList params = navazane(hodnoty);
    if (Zaznam)
        Zaznam->append({sql, params});
    QSqlQuery q = PgDotaz(connection(), sql, params, &m_pgPripravene);
    if (!q.isActive())
        fail(q, sql);
    return q;
}

// A statement kept prepared on SQLite, lent to one result set at a time.
struct PripravenyPrikaz
{
    QSqlQuery q;
    bool pujceny = false;
    // A statement with "*" takes the columns its table has when it is prepared: the schema
    // version it was prepared under (-2 unknown); -1 for others.
    int schema = -1;
};

namespace {

// A result set of a kept statement: it steps through the statement's rows in place, and when
// it is read to its end, finished or let go the statement is reset and free for its next run.
class PujcenyVysledek : public QSqlResult
{
public:
    PujcenyVysledek(std::shared_ptr<PripravenyPrikaz> p, const QString &sql)
        : QSqlResult(p->q.driver()), m_p(std::move(p)), m_sql(sql), m_zaznam(m_p->q.record()),
          m_zmeneno(m_p->q.numRowsAffected())
    {
        m_p->pujceny = true;
        setForwardOnly(true);
        setSelect(m_p->q.isSelect());
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }
    ~PujcenyVysledek() override { vrat(); }

protected:
    QVariant data(int i) override { return m_p ? m_p->q.value(i) : m_posledni.value(i); }
    bool isNull(int i) override { return m_p ? m_p->q.isNull(i) : m_posledni.isNull(i); }
    bool reset(const QString &) override { return false; } // a result of its own statement only
    bool fetchNext() override
    {
        if (!krok())
            return false;
        setAt(at() + 1);
        return true;
    }
    bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    // Forward only: the rows are stepped through, and the last one's values stay.
    bool fetchLast() override
    {
        int radek = at();
        if (m_p && radek >= 0)
            m_posledni = m_p->q.record();
        while (krok()) {
            m_posledni = m_p->q.record();
            ++radek;
        }
        if (radek < 0)
            return false;
        setAt(radek);
        return true;
    }
    int size() override { return -1; }
    int numRowsAffected() override { return m_zmeneno; }
    QSqlRecord record() const override { return m_zaznam; }
    void detachFromResultSet() override { vrat(); }

private:
    // The next row of the statement. A row that fails is raised, never taken for the end.
    bool krok()
    {
        if (!m_p)
            return false;
        if (m_p->q.next())
            return true;
        const QSqlError e = m_p->q.lastError();
        vrat();
        if (e.isValid())
            throw chybaPrikazu(Database::SQLite, e, m_sql);
        return false;
    }

    void vrat()
    {
        if (!m_p)
            return;
        m_p->q.finish();
        m_p->pujceny = false;
        m_p.reset();
    }

    std::shared_ptr<PripravenyPrikaz> m_p;
    QString m_sql;
    QSqlRecord m_zaznam;
    QSqlRecord m_posledni; // the last row, once fetchLast has stepped past it
    int m_zmeneno;
};

} // namespace

// A list of values (vSeznamu) as one value the engine binds: on SQLite the JSON array that
// json_each reads, on the server an array's text, of the type the server gives it where it stands.
static QVariant seznam(Database::Engine Stroj, const QVariantList &Hodnoty)
{
    if (Stroj == Database::SQLite)
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(Hodnoty)).toJson(QJsonDocument::Compact));
    QStringList prvky;
    for (const QVariant &v : Hodnoty)
        prvky << (v.isNull() ? QStringLiteral("NULL")
                             : '"' + v.toString().replace('\\', "\\\\").replace('"', "\\\"") + '"');
    return QString('{' + prvky.join(',') + '}');
}

QVariantList Database::navazane(const QVariantList &params) const
{
    QVariantList out;
    for (qsizetype i = 0; i < params.size(); ++i)
        if (params[i].typeId() == QMetaType::QVariantList) {
            if (out.isEmpty())
                out = params;
            out[i] = seznam(m_engine, params[i].toList());
        }
    return out.isEmpty() ? params : out;
}

std::shared_ptr<PripravenyPrikaz> Database::provedPripraveny(const QString &sql, const QVariantList &hodnoty)
{
    const QVariantList params = navazane(hodnoty);
    if (Zaznam)
        Zaznam->append({sql, params});
    const std::shared_ptr<PripravenyPrikaz> *uchovany = m_pripravene.najdi(sql);
    std::shared_ptr<PripravenyPrikaz> p = uchovany ? *uchovany : nullptr;
    // Another connection changed the schema since a "*" was prepared: the engine would prepare
    // it again with other columns than the driver made room for. It is prepared anew here.
    if (p && !p->pujceny && p->schema != -1 && p->schema != verzeSchematu()) {
        m_pripravene.odeber(sql);
        p.reset();
    }
    if (!p || p->pujceny) {
        p = std::make_shared<PripravenyPrikaz>();
        if (sql.contains(u'*')) {
            // A statement that reads the schema makes the connection take one changed meanwhile,
            // before this one is prepared against it.
            sqlite3_exec(spojeniSqlite(connection()), "SELECT 1 FROM sqlite_master LIMIT 0", nullptr, nullptr, nullptr);
            p->schema = verzeSchematu();
        }
        p->q = QSqlQuery(connection());
        p->q.setForwardOnly(true);
        if (!p->q.prepare(sql))
            fail(p->q, sql);
        if (!m_pripravene.contains(sql))
            m_pripravene.vloz(sql, p); // one pushed out and still lent lives on with its result set
    }
    QSqlQuery &q = p->q;
    for (qsizetype i = 0; i < params.size(); ++i)
        q.bindValue(int(i), params[i]);
    if (!q.exec()) {
        try {
            fail(q, sql);
        } catch (const KelvorError &) {
            q.finish();
            throw;
        }
    }
    return p;
}

int Database::verzeSchematu()
{
    sqlite3 *h = spojeniSqlite(connection());
    if (!m_verzeSchematu && sqlite3_prepare_v2(h, "PRAGMA schema_version", -1, &m_verzeSchematu, nullptr) != SQLITE_OK)
        return -2; // unknown: prepared again at every run
    const int verze = sqlite3_step(m_verzeSchematu) == SQLITE_ROW ? sqlite3_column_int(m_verzeSchematu, 0) : -2;
    sqlite3_reset(m_verzeSchematu);
    return verze;
}

void Database::Execute(const QString &sql, const QVariantList &params)
{
    if (m_engine == SQLite) {
        const auto p = provedPripraveny(sql, params);
        m_affected = p->q.numRowsAffected();
        // Reset, so that it holds no lock and no table open until its next run.
        p->q.finish();
        return;
    }
    QSqlQuery q = provedNaServeru(sql, params);
    m_affected = q.numRowsAffected();
}

QSqlQuery Database::OpenRecordset(const QString &sql, const QVariantList &params)
{
    if (m_engine == SQLite)
        return QSqlQuery(new PujcenyVysledek(provedPripraveny(sql, params), sql));
    return provedNaServeru(sql, params);
}

QVariant Database::Scalar(const QString &sql, const QVariantList &params)
{
    if (m_engine == SQLite) {
        const auto p = provedPripraveny(sql, params);
        const QVariant v = p->q.next() ? p->q.value(0) : QVariant();
        p->q.finish();
        return v;
    }
    QSqlQuery q = provedNaServeru(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

void Database::VlozRadky(const QString &Tabulka, const QStringList &Sloupce, const QList<QVariantList> &Radky)
{
    const QString radek = "(" + QString("?, ").repeated(Sloupce.size() - 1) + "?)";
    const QString zacatek = "insert into " + Tabulka + " (" + Sloupce.join(", ") + ") values ";
    for (qsizetype i = 0; i < Radky.size(); ++i)
        if (Radky[i].size() != Sloupce.size())
            throw KelvorError(Chyba::Neplatne, "Database",
                              QString("Řádek %1 pro tabulku %2 nemá %3 hodnot.").arg(i + 1).arg(Tabulka).arg(Sloupce.size()));
    if (Radky.isEmpty())
        return;
    // All rows or none.
    Transakce t(*this);
    // SQLite has no round trips to save: a row a statement, the one kept prepared.
    if (m_engine == SQLite) {
        const QString sql = zacatek + radek;
        for (const QVariantList &r : Radky)
            Execute(sql, r);
    } else {
        constexpr qsizetype NaPrikaz = 50;
        for (qsizetype od = 0; od < Radky.size(); od += NaPrikaz) {
            const qsizetype n = std::min(NaPrikaz, Radky.size() - od);
            QVariantList hodnoty;
            hodnoty.reserve(n * Sloupce.size());
            for (qsizetype i = od; i < od + n; ++i)
                hodnoty += Radky[i];
            Execute(zacatek + QStringList(n, radek).join(", "), hodnoty);
        }
    }
    t.commit();
}

void Database::BeginTrans()
{
    // Nested calls join the outer transaction.
    if (m_depth > 0) {
        ++m_depth;
        return;
    }
    m_uvolnit = -1;
    ++m_transakce;
    // A write transaction from the start, so that two stations never interleave a read and an update.
    if (m_engine == SQLite)
        ZacniZapis();
    else
        Execute("BEGIN");
    m_depth = 1;
}

void Database::CommitTrans()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    if (m_zrusena) {
        m_zrusena = false;
        // The engine may have ended the transaction itself already.
        try { Execute("ROLLBACK"); } catch (const KelvorError &) {}
        throw KelvorError(3034, "Database", "Transakce byla zrušena, změny nebyly uloženy.");
    }
    try {
        Execute("COMMIT");
    } catch (const KelvorError &) {
        // A commit that failed (another station's lock) leaves nothing half open.
        try { Execute("ROLLBACK"); } catch (const KelvorError &) {}
        throw;
    }
}

void Database::Rollback()
{
    if (m_depth == 0)
        return;
    // An inner step that gives up spoils the whole transaction, which stays open until its
    // outermost level ends: what the caller still runs is rolled back with it.
    if (--m_depth > 0) {
        m_zrusena = true;
        return;
    }
    m_zrusena = false;
    Execute("ROLLBACK");
}

void Database::ZacniCast()
{
    if (m_depth == 0) {
        BeginTrans();
        m_casti.append({0, false});
        return;
    }
    const QString bod = QString("SAVEPOINT cast%1").arg(m_casti.size());
    if (m_uvolnit >= 0)
        Execute(QString("RELEASE SAVEPOINT cast%1; ").arg(m_uvolnit) + bod);
    else
        Execute(bod);
    m_uvolnit = -1;
    m_casti.append({m_depth, m_zrusena});
    ++m_depth;
}

void Database::PotvrdCast()
{
    const Cast c = m_casti.last();
    // A step inside that gave up spoils the part alone: it is undone, the rest stays.
    if (c.hloubka > 0 && m_zrusena && !c.zrusena) {
        ZrusCast();
        throw KelvorError(3034, "Database", "Transakce byla zrušena, změny nebyly uloženy.");
    }
    m_casti.removeLast();
    if (c.hloubka == 0) {
        CommitTrans();
        return;
    }
    m_depth = c.hloubka;
    // On the server the release goes with the next part's savepoint, in one round trip; the end
    // of the transaction releases it all the same. What runs meanwhile belongs to the
    // transaction, as after a release: no part undoes it but one that began before.
    if (m_engine == PostgreSQL) {
        m_uvolnit = int(m_casti.size());
        return;
    }
    Execute(QString("RELEASE SAVEPOINT cast%1").arg(m_casti.size()));
}

void Database::ZrusCast()
{
    const Cast c = m_casti.takeLast();
    if (c.hloubka == 0) {
        Rollback();
        return;
    }
    const QString bod = QString("cast%1").arg(m_casti.size());
    m_depth = c.hloubka;
    m_zrusena = c.zrusena;
    // A part that ended inside this one goes with it.
    m_uvolnit = -1;
    try {
        Execute("ROLLBACK TO SAVEPOINT " + bod);
        Execute("RELEASE SAVEPOINT " + bod);
    } catch (const KelvorError &) {
        // The engine ended the whole transaction (a full disk, a lost file): it cannot commit.
        m_zrusena = true;
        throw;
    }
}

QString Database::quoteId(const QString &name) const
{
    static const QRegularExpression id("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!id.match(name).hasMatch())
        throw KelvorError(Chyba::Neplatne, "Database", QString("Neplatný název tabulky nebo sloupce: %1").arg(name));
    return '"' + (m_engine == PostgreSQL ? name.toLower() : name) + '"';
}

QStringList Database::Tabulky()
{
    QStringList out;
    QSqlQuery q = OpenRecordset(m_engine == SQLite
        ? "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"
        : "SELECT table_name FROM information_schema.tables WHERE table_schema=current_schema() ORDER BY table_name");
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool Database::ExistujeTabulka(const QString &table)
{
    for (const QString &t : Tabulky())
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<Database::Sloupec> Database::Sloupce(const QString &table)
{
    QList<Sloupec> out;
    if (m_engine == SQLite) {
        QSqlQuery q = OpenRecordset("PRAGMA table_info(" + quoteId(table) + ")");
        while (q.next())
            out.append({q.value(1).toString(), q.value(2).toString().toUpper(), q.value(3).toInt() != 0});
    } else {
        QSqlQuery q = OpenRecordset("SELECT a.attname, upper(format_type(a.atttypid, a.atttypmod)), a.attnotnull "
                                    "FROM pg_attribute a JOIN pg_class t ON t.oid=a.attrelid "
                                    "JOIN pg_namespace n ON n.oid=t.relnamespace "
                                    "WHERE n.nspname=current_schema() AND lower(t.relname)=lower(?) "
                                    "AND t.relkind='r' AND a.attnum>0 AND NOT a.attisdropped ORDER BY a.attnum",
                                    {table});
        while (q.next()) {
            // Spelled as nazevTypu writes it.
            QString type = q.value(1).toString();
            type.replace("CHARACTER VARYING", "VARCHAR").remove(" WITHOUT TIME ZONE");
            out.append({q.value(0).toString(), type, q.value(2).toBool()});
        }
    }
    return out;
}

bool Database::ExistujePole(const QString &table, const QString &column)
{
    for (const Sloupec &s : Sloupce(table))
        if (s.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Database::Index Database::PrimarniKlic(const QString &table)
{
    Index pk;
    pk.unique = true;
    if (m_engine == SQLite) {
        QMap<int, QString> cols;
        QSqlQuery q = OpenRecordset("PRAGMA table_info(" + quoteId(table) + ")");
        while (q.next())
            if (q.value(5).toInt() > 0)
                cols.insert(q.value(5).toInt(), q.value(1).toString());
        pk.columns = cols.values();
        // SQLite keeps a constraint's name only in the table's creating statement.
        const QString sql = Scalar("SELECT sql FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)", {table}).toString();
        static const QRegularExpression named("CONSTRAINT\\s+\"?(\\w+)\"?\\s+PRIMARY\\s+KEY", QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = named.match(sql);
        if (!pk.columns.isEmpty() && m.hasMatch())
            pk.name = m.captured(1);
        return pk;
    }
    QSqlQuery q = OpenRecordset("SELECT tc.constraint_name, k.column_name FROM information_schema.table_constraints tc "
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

QList<Database::Index> Database::Indexy(const QString &table)
{
    QList<Index> out;
    if (m_engine == SQLite) {
        QSqlQuery q = OpenRecordset("PRAGMA index_list(" + quoteId(table) + ")");
        while (q.next()) {
            if (q.value(3).toString() == "pk")
                continue;
            out.append({q.value(1).toString(), {}, q.value(2).toInt() != 0});
        }
        q.finish();
        for (Index &ix : out) {
            QSqlQuery c = OpenRecordset("PRAGMA index_info(" + quoteId(ix.name) + ")");
            while (c.next())
                ix.columns << c.value(2).toString();
        }
    } else {
        QSqlQuery q = OpenRecordset("SELECT i.relname, a.attname, x.indisunique FROM pg_index x "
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
    }
    std::sort(out.begin(), out.end(), [](const Index &a, const Index &b) { return a.name < b.name; });
    return out;
}

QString Database::cesky(const QString &expr) const
{
    return expr + CeskeRazeni(m_engine == SQLite ? "QSQLITE" : "QPSQL");
}

QString Database::vSeznamu(const QString &expr) const
{
    return m_engine == SQLite ? expr + " IN (SELECT value FROM json_each(?))" : expr + " = ANY(?)";
}

QString Database::rok(const QString &expr) const
{
    return m_engine == SQLite ? "CAST(strftime('%Y', " + expr + ") AS INTEGER)"
                              : "CAST(EXTRACT(YEAR FROM " + expr + ") AS INTEGER)";
}

QString Database::rokMesic(const QString &expr) const
{
    return m_engine == SQLite ? "strftime('%Y-%m', " + expr + ")" : "to_char(" + expr + ", 'YYYY-MM')";
}

QString Database::nazevTypu(TypPole typ, int delka) const
{
    switch (typ) {
    case TypPole::Integer: return "INTEGER";
    case TypPole::Short: case TypPole::Byte: case TypPole::Bit: return "SMALLINT";
    case TypPole::Currency: return "NUMERIC(19,4)";
    case TypPole::Single: return "REAL";
    case TypPole::Float: return "DOUBLE PRECISION";
    // A fixed-width text is kept without padding, so '' and 'Z' compare as they were written.
    case TypPole::VarChar: case TypPole::Char: return QString("VARCHAR(%1)").arg(delka);
    case TypPole::LongChar: return "TEXT";
    case TypPole::Date: return m_engine == SQLite ? "TEXT" : "TIMESTAMP(0)";
    }
    return QString();
}
