#include "SqliteSpojeni.h"
#include "SurovyRadek.h"
#include "helpers/Chyby.h"
#include "helpers/SqlText.h"
#include <QCollator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

// The SQLite engine of Database: opening a data file, Czech text, the writers' turns, the
// statements kept prepared and the result sets that step through them in place.

// ---- Czech text on SQLite -------------------------------------------------------------
// SQLite folds only ASCII letters and sorts by bytes; the connection gets Unicode-aware
// lower(), upper() and LIKE and a collation for Czech order. Nothing of this is written
// into the schema, so any sqlite3 client still reads the file.

static QString textArg(sqlite3_value *v)
{
    return TextUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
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

// The engine's connection, or nullptr.
static sqlite3 *handleSqlite(const QSqlDatabase &c)
{
    const QVariant v = c.isValid() ? c.driver()->handle() : QVariant();
    return (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) ? *static_cast<sqlite3 *const *>(v.constData()) : nullptr;
}

static sqlite3 *spojeniSqlite(const QSqlDatabase &c)
{
    sqlite3 *h = handleSqlite(c);
    if (!h)
        throw KelvorError(Chyba::Pripojeni, "Database", "Databázový ovladač SQLite neposkytl spojení.");
    return h;
}

const char *SqliteSpojeni::vetaChyby(const QString &Kod)
{
    switch (Kod.toInt() & 0xff) { // the primary code of an extended one
    case SQLITE_FULL: return Chyba::PlnyDisk;
    case SQLITE_BUSY: case SQLITE_LOCKED: return Chyba::DrziJinaStanice;
    case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_CANTOPEN:
    case SQLITE_IOERR: case SQLITE_CORRUPT: case SQLITE_NOTADB: return Chyba::SouborDat;
    default: return Chyba::DatabazeOdmitla;
    }
}

int SqliteSpojeni::druhChyby(const QString &Kod)
{
    bool ok = false;
    const int kod = Kod.toInt(&ok);
    if (!ok)
        return Chyba::Databaze;
    switch (kod) {
    case SQLITE_CONSTRAINT_UNIQUE: case SQLITE_CONSTRAINT_PRIMARYKEY: return Chyba::KlicObsazen;
    }
    switch (kod & 0xff) {
    case SQLITE_BUSY: case SQLITE_LOCKED: return Chyba::Zamek;
    default: return kod;
    }
}

static KelvorError chybaSqlite(const QSqlError &e, const QString &sql)
{
    return ChybaPrikazu(SqliteSpojeni::druhChyby(e.nativeErrorCode()), SqliteSpojeni::vetaChyby(e.nativeErrorCode()), e, sql);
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
// keeps missing the gap. So a waiting connection tries every millisecond, and a write that waits
// marks it (a shared lock on the file VexData.mdb.zapis, freed by the system with the process):
// a connection about to begin a transaction lets a marked one go first. Every write takes part:
// a write of Database outside a transaction runs in a transaction of its own begun in turn, and
// a write of a statement made on the connection by other code (the grid's layouts) marks itself
// when it has to wait. The writers thus take turns, and no station waits longer than the
// transactions of those before it.

// How long a statement waits for a lock another connection holds, before it fails.
static qint64 g_cekaniNaZamek = 10000;
// How long a connection lets those that wait go first: they get the lock within a
// transaction of the one holding it, so this bounds only a wait that goes round in a circle
// (a read still open on the yielding connection keeps a commit out). Such a circle still forms
// once in many thousand saves on a busy machine: it costs that save this second and the one
// transaction it then waits for.
constexpr qint64 MaxUstoupeni = 1000;

void Database::NastavCekaniNaZamek(qint64 Ms)
{
    g_cekaniNaZamek = Ms;
}

int SqliteSpojeni::cekejNaZamek(void *Data, int Pokus)
{
    auto *d = static_cast<SqliteSpojeni *>(Data);
    if (!d->m_cekani.isValid())
        return 0; // a try that does not wait
    // The wait is measured from this statement's first busy try.
    if (Pokus == 0) {
        d->m_cekani.start();
        if (d->chceZapsat())
            d->oznacCekani(true);
    }
    if (d->m_cekani.elapsed() >= g_cekaniNaZamek) {
        d->oznacCekani(false);
        return 0;
    }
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

// Statements that get no transaction of their own: those that begin and end transactions
// themselves, those that cannot run inside one, and those that set the connection up.
// The first word read by hand: a regular expression would be compiled at every start.
bool mimoTransakci(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    qsizetype j = i;
    while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
        ++j;
    const QStringView slovo = QStringView(sql).sliced(i, j - i);
    for (const char *p : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "VACUUM", "PRAGMA"})
        if (slovo.compare(QLatin1StringView(p), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// The waiting file beside the data file; it is made by the first connection that has to wait.
static int souborCekani(const QString &DatovySoubor, bool Vytvorit)
{
    return ::open(QFile::encodeName(DatovySoubor + ".zapis").constData(),
                  O_RDONLY | O_CLOEXEC | (Vytvorit ? O_CREAT : 0), 0666);
}

bool SqliteSpojeni::cekaJinaStanice() const
{
    // Whether a shared lock of another connection keeps an exclusive one out.
    if (m_fronta >= 0)
        return zamekCekani(m_fronta, F_WRLCK, true);
    const int fd = souborCekani(m_db.fileName(), false);
    if (fd < 0)
        return false;
    const bool ceka = zamekCekani(fd, F_WRLCK, true);
    ::close(fd);
    return ceka;
}

void SqliteSpojeni::oznacCekani(bool Ceka)
{
    if (Ceka == m_oznacena)
        return;
    if (Ceka && m_fronta < 0)
        m_fronta = souborCekani(m_db.fileName(), true);
    // Without the waiting file (a folder that cannot be written) the stations still wait, only not in turn.
    if (m_fronta >= 0 && zamekCekani(m_fronta, Ceka ? F_RDLCK : F_UNLCK))
        m_oznacena = Ceka;
}

bool SqliteSpojeni::chceZapsat() const
{
    if (m_zacinaZapis)
        return true;
    // Called by the engine: nothing may be raised here.
    sqlite3 *h = handleSqlite(m_db.connection());
    for (sqlite3_stmt *s = h ? sqlite3_next_stmt(h, nullptr) : nullptr; s; s = sqlite3_next_stmt(h, s))
        if (sqlite3_stmt_busy(s) && !sqlite3_stmt_readonly(s))
            return true;
    return false;
}

void SqliteSpojeni::ZacniZapis()
{
    if (m_fronta < 0)
        m_fronta = souborCekani(m_db.fileName(), false);
    QElapsedTimer doba;
    doba.start();
    while (cekaJinaStanice() && doba.elapsed() < MaxUstoupeni)
        sqlite3_sleep(1);
    // Most often the lock is free: taken at once, with no file made or marked.
    m_cekani.invalidate();
    const int hned = sqlite3_exec(spojeniSqlite(m_db.connection()), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    m_cekani.start();
    if (hned == SQLITE_OK) {
        if (m_db.Zaznam)
            m_db.Zaznam->append(PrikazSql{"BEGIN IMMEDIATE", {}});
        return;
    }
    // The busy handler marks the wait; whichever way it ends, the mark goes.
    m_zacinaZapis = true;
    try {
        m_db.Execute("BEGIN IMMEDIATE");
    } catch (const KelvorError &) {
        m_zacinaZapis = false;
        oznacCekani(false);
        throw;
    }
    m_zacinaZapis = false;
    oznacCekani(false);
}

void SqliteSpojeni::dokonciZapis(bool Potvrdit)
{
    if (!m_jedenZapis)
        return;
    m_jedenZapis = false;
    // Nothing is left half open; a failure may have ended the transaction already (a full disk).
    const auto zrus = [this] {
        try {
            if (!sqlite3_get_autocommit(spojeniSqlite(m_db.connection())))
                m_db.Execute("ROLLBACK");
        } catch (const KelvorError &) {
        }
    };
    if (!Potvrdit) {
        zrus();
        return;
    }
    try {
        m_db.Execute("COMMIT");
    } catch (const KelvorError &) {
        zrus();
        throw;
    }
}

std::unique_ptr<Database> Database::openSqlite(const QString &file)
{
    // A savepoint keeps the pages it changes in a journal of its own, which SQLite writes to a
    // temporary file past 64 KiB, a system call a page: the web import's savepoint an order
    // keeps about 45 pages there. Up to 4 MiB stay in memory (set before the first connection opens
    // the library; later it is refused and nothing changes).
    [[maybe_unused]] static const int pametDenikuCasti = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 4 << 20);
    std::unique_ptr<Database> d(new Database(file));
    auto spojeni = std::make_unique<SqliteSpojeni>(*d);
    SqliteSpojeni &s = *spojeni;
    d->m_spojeni = std::move(spojeni);
    QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", d->m_name);
    c.setDatabaseName(file);
    if (!c.open())
        throw KelvorError(Chyba::Pripojeni, "Database", QString("Databázi %1 nelze otevřít.\n%2").arg(file, c.lastError().text()));
    s.priprav();
    d->Execute("PRAGMA foreign_keys = OFF");
    return d;
}

void SqliteSpojeni::priprav()
{
    sqlite3 *h = spojeniSqlite(m_db.connection());
    registerCzech(h);
    m_cekani.start();
    sqlite3_busy_handler(h, cekejNaZamek, this);
    // A write that waited had the lock by its commit or rollback: its mark goes with them.
    sqlite3_commit_hook(h, [](void *s) { static_cast<SqliteSpojeni *>(s)->oznacCekani(false); return 0; }, this);
    sqlite3_rollback_hook(h, [](void *s) {
        auto *spojeni = static_cast<SqliteSpojeni *>(s);
        spojeni->oznacCekani(false);
        spojeni->m_zrusena = true;
    }, this);
}

void SqliteSpojeni::zavri()
{
    m_pripravene.vyprazdni();
    sqlite3_finalize(m_verzeSchematu);
    m_verzeSchematu = nullptr;
    sqlite3_finalize(m_verzeDat);
    m_verzeDat = nullptr;
    if (m_fronta >= 0) {
        ::close(m_fronta);
        m_fronta = -1;
    }
    m_oznacena = false;
}

// A statement kept prepared on SQLite, lent to one result set at a time.
struct PripravenyPrikaz
{
    QSqlQuery q;
    bool pujceny = false;
    // A statement with "*" takes the columns its table has when it is prepared: the schema
    // version it was prepared under (-2 unknown); -1 for others.
    int schema = -1;
    // It writes and can run in a transaction: outside one it gets a transaction of its own.
    bool zapis = false;
};

namespace {

// A result set of a kept statement: it steps through the statement's rows in place, and when
// it is read to its end, finished or let go the statement is reset and free for its next run.
// The driver's exec steps to the first row; the rest are stepped here, and a value becomes a
// QVariant only when it is read, as the driver makes it (a list copies its texts as they are,
// SurovyRadek).
class PujcenyVysledek : public QSqlResult, public SurovyRadek
{
public:
    PujcenyVysledek(std::shared_ptr<PripravenyPrikaz> p, const QString &sql)
        : QSqlResult(p->q.driver()), m_p(std::move(p)), m_sql(sql), m_zaznam(m_p->q.record()),
          m_zmeneno(m_p->q.numRowsAffected()),
          m_prikaz(*static_cast<sqlite3_stmt *const *>(m_p->q.result()->handle().constData())),
          m_radek(size_t(m_zaznam.count()))
    {
        m_p->pujceny = true;
        setForwardOnly(true);
        setSelect(m_p->q.isSelect());
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }
    ~PujcenyVysledek() override { vrat(); }

    Druh druh(int i) const override
    {
        if (!m_p)
            return Jiny;
        switch (hodnota(i).typ) {
        case SQLITE_NULL:
        case SQLITE_INTEGER: return Text;
        // The driver reads a text as UTF-16: a text not in UTF-8 goes the driver's way.
        case SQLITE_TEXT: return jeUtf8(surovy(i)) ? Text : Jiny;
        default: return Jiny;
        }
    }
    QByteArrayView surovy(int i) const override
    {
        Hodnota &h = hodnota(i);
        if (h.textPrecten)
            return h.text;
        if (h.typ == SQLITE_INTEGER) {
            // Written here as the engine would write it, without turning the value it holds into a text.
            const char *konec = std::to_chars(h.cislo, std::end(h.cislo), sqlite3_value_int64(h.v)).ptr;
            h.text = QByteArrayView(h.cislo, konec - h.cislo);
        } else {
            h.text = QByteArrayView(sqlite3_value_text(h.v), sqlite3_value_bytes(h.v));
        }
        h.textPrecten = true;
        return h.text;
    }
    std::optional<qint64> cele(int i) const override
    {
        if (!m_p || hodnota(i).typ != SQLITE_INTEGER)
            return std::nullopt;
        return sqlite3_value_int64(hodnota(i).v);
    }

protected:
    // The value as the driver makes it of the column's type in this row.
    QVariant data(int i) override
    {
        if (!m_p)
            return m_posledni.value(i);
        if (i < 0 || i >= int(m_radek.size()))
            return {};
        sqlite3_value *v = hodnota(i).v;
        switch (hodnota(i).typ) {
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        case SQLITE_INTEGER: return qlonglong(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            switch (m_p->q.numericalPrecisionPolicy()) {
            case QSql::LowPrecisionInt32: return sqlite3_value_int(v);
            case QSql::LowPrecisionInt64: return qlonglong(sqlite3_value_int64(v));
            default: return sqlite3_value_double(v);
            }
        case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
        default: {
            // A text in UTF-8, as the data file holds it, is decoded here: the engine's own
            // UTF-16 would be made and kept in a buffer of its own for every value read.
            // (Qt's decoder drops a leading byte order mark, which the value keeps.)
            if (const QByteArrayView utf8 = surovy(i); jeUtf8(utf8) && !utf8.startsWith("\xEF\xBB\xBF"))
                return QString::fromUtf8(utf8);
            const QString text(static_cast<const QChar *>(sqlite3_value_text16(v)),
                               sqlite3_value_bytes16(v) / qsizetype(sizeof(QChar)));
            // The engine holds the value in UTF-16 now.
            m_radek[size_t(i)].textPrecten = false;
            return text;
        }
        }
    }
    bool isNull(int i) override
    {
        if (!m_p)
            return m_posledni.isNull(i);
        return i < 0 || i >= int(m_radek.size()) || hodnota(i).typ == SQLITE_NULL;
    }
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
            m_posledni = zaznamRadku();
        while (krok()) {
            m_posledni = zaznamRadku();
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
    // Column i of this row: its value, its type and its text in UTF-8, each asked of the engine
    // once (a value read as another type changes what the engine tells of its type).
    struct Hodnota
    {
        sqlite3_value *v = nullptr;
        int typ = SQLITE_NULL;
        QByteArrayView text;
        bool textPrecten = false;
        char cislo[20];  // a whole number's text
    };
    // Whether a text is in UTF-8; the part in ASCII, mostly all of it, checked eight bytes at a time.
    static bool jeUtf8(QByteArrayView t)
    {
        qsizetype k = 0;
        for (quint64 w; k + 8 <= t.size(); k += 8) {
            std::memcpy(&w, t.data() + k, 8);
            if (w & 0x8080808080808080ULL)
                break;
        }
        return t.sliced(k).isValidUtf8();
    }
    // The value is read without the connection's lock: one thread uses a connection at a time.
    Hodnota &hodnota(int i) const
    {
        Hodnota &h = m_radek[size_t(i)];
        if (!h.v) {
            h.v = sqlite3_column_value(m_prikaz, i);
            h.typ = sqlite3_value_type(h.v);
        }
        return h;
    }

    QSqlRecord zaznamRadku()
    {
        QSqlRecord r = m_zaznam;
        for (int i = 0; i < r.count(); ++i)
            r.setValue(i, data(i));
        return r;
    }

    // The next row of the statement. A row that fails is raised, never taken for the end.
    bool krok()
    {
        if (!m_p)
            return false;
        std::fill(m_radek.begin(), m_radek.end(), Hodnota());
        if (!m_prvniPrecten) {
            m_prvniPrecten = true;
            if (m_p->q.next())
                return true;
            // The driver's exec found no row (its failure fails the exec).
            vrat();
            return false;
        }
        const int vysledek = sqlite3_step(m_prikaz);
        if (vysledek == SQLITE_ROW)
            return true;
        // As the driver tells a failed row.
        const QSqlError e = vysledek == SQLITE_DONE
            ? QSqlError()
            : QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                        QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(sqlite3_db_handle(m_prikaz)))),
                        QSqlError::ConnectionError, QString::number(vysledek));
        vrat();
        if (e.isValid())
            throw chybaSqlite(e, m_sql);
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
    sqlite3_stmt *m_prikaz;     // the kept statement's, stepped here after its first row
    mutable std::vector<Hodnota> m_radek; // this row's values as far as read
    bool m_prvniPrecten = false;
};

// Rows read whole beforehand, stepped through forward.
class PrectenyVysledek : public QSqlResult
{
public:
    PrectenyVysledek(const QSqlDriver *d, const QSqlRecord &zaznam, QList<QSqlRecord> radky)
        : QSqlResult(d), m_zaznam(zaznam), m_radky(std::move(radky))
    {
        setForwardOnly(true);
        setSelect(true);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }

protected:
    QVariant data(int i) override { return m_radky.value(at()).value(i); }
    bool isNull(int i) override { return m_radky.value(at()).isNull(i); }
    bool reset(const QString &) override { return false; }
    bool fetch(int i) override
    {
        if (i < 0 || i >= m_radky.size())
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(m_radky.size()) - 1); }
    int size() override { return int(m_radky.size()); }
    int numRowsAffected() override { return int(m_radky.size()); }
    QSqlRecord record() const override { return m_zaznam; }

private:
    QSqlRecord m_zaznam;
    QList<QSqlRecord> m_radky;
};

// The values a result binds to its placeholders, kept by QSqlResult where only a result class
// reaches them. Qt's bindValue names each placeholder anew at every bind (":1", ":2", …), which
// costs a statement of a dozen values more than its run; the driver reads only this list.
struct HodnotyVysledku : QSqlResult
{
    static QVariantList &hodnoty(const QSqlResult *r) { return (r->*&HodnotyVysledku::boundValues)(); }
};

} // namespace

// The driver binds a text in UTF-16, and SQLite takes a leading U+FEFF (or U+FFFE) of such a value
// for its byte order and drops it: a text that begins with one is bound with one more in front,
// which SQLite drops instead.
static QVariantList sBom(const QVariantList &Hodnoty)
{
    const auto maBom = [](const QVariant &v) {
        if (v.typeId() != QMetaType::QString)
            return false;
        const QString t = v.toString();
        return !t.isEmpty() && (t.front() == QChar(0xFEFF) || t.front() == QChar(0xFFFE));
    };
    if (std::none_of(Hodnoty.cbegin(), Hodnoty.cend(), maBom))
        return Hodnoty;
    QVariantList out = Hodnoty;
    for (QVariant &v : out)
        if (maBom(v))
            v = QString(QChar(0xFEFF) + v.toString());
    return out;
}

// Whether a statement may name all columns with "*": any star but that of count(*), which the
// engine prepares again itself; a product counts too, which costs only the schema's check.
static bool hvezdou(const QString &sql)
{
    return sql.count(u'*') > sql.count(u"(*)");
}

std::shared_ptr<PripravenyPrikaz> SqliteSpojeni::provedPripraveny(const QString &sql, const QVariantList &hodnoty)
{
    const QVariantList params = sBom(navazane(hodnoty));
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
        if (hvezdou(sql)) {
            // A statement that reads the schema makes the connection take one changed meanwhile,
            // before this one is prepared against it.
            sqlite3_exec(spojeniSqlite(m_db.connection()), "SELECT 1 FROM sqlite_master LIMIT 0", nullptr, nullptr, nullptr);
            p->schema = verzeSchematu();
        }
        p->q = QSqlQuery(m_db.connection());
        p->q.setForwardOnly(true);
        if (!p->q.prepare(sql))
            throw chybaSqlite(p->q.lastError(), sql);
        const QVariant prikaz = p->q.result()->handle();
        p->zapis = qstrcmp(prikaz.typeName(), "sqlite3_stmt*") == 0 && !mimoTransakci(sql)
            && !sqlite3_stmt_readonly(*static_cast<sqlite3_stmt *const *>(prikaz.constData()));
        if (!m_pripravene.contains(sql))
            m_pripravene.vloz(sql, p); // one pushed out and still lent lives on with its result set
    }
    QSqlQuery &q = p->q;
    HodnotyVysledku::hodnoty(q.result()) = params;
    // A write outside a transaction takes its turn like any transaction; the caller ends it
    // (dokonciZapis) once the statement is finished.
    if (p->zapis && !m_db.inTransaction() && !m_jedenZapis && sqlite3_get_autocommit(spojeniSqlite(m_db.connection()))) {
        ZacniZapis();
        m_jedenZapis = true;
    }
    if (m_db.Zaznam)
        m_db.Zaznam->append({sql, params});
    if (!q.exec()) {
        const KelvorError e = chybaSqlite(q.lastError(), sql);
        q.finish();
        dokonciZapis(false);
        throw e;
    }
    return p;
}

int SqliteSpojeni::verzeSchematu()
{
    sqlite3 *h = spojeniSqlite(m_db.connection());
    if (!m_verzeSchematu && sqlite3_prepare_v2(h, "PRAGMA schema_version", -1, &m_verzeSchematu, nullptr) != SQLITE_OK)
        return -2; // unknown: prepared again at every run
    const int verze = sqlite3_step(m_verzeSchematu) == SQLITE_ROW ? sqlite3_column_int(m_verzeSchematu, 0) : -2;
    sqlite3_reset(m_verzeSchematu);
    return verze;
}

bool SqliteSpojeni::zmenenoJinde()
{
    // PRAGMA data_version moves with every commit of another connection, never with this one's.
    sqlite3 *h = spojeniSqlite(m_db.connection());
    qint64 verze = -1;
    if (m_verzeDat || sqlite3_prepare_v2(h, "PRAGMA data_version", -1, &m_verzeDat, nullptr) == SQLITE_OK) {
        if (sqlite3_step(m_verzeDat) == SQLITE_ROW)
            verze = sqlite3_column_int64(m_verzeDat, 0);
        sqlite3_reset(m_verzeDat);
    }
    const bool zmeneno = verze < 0 || verze != m_videnaVerzeDat || m_zrusena;
    m_videnaVerzeDat = verze;
    m_zrusena = false;
    return zmeneno;
}

int SqliteSpojeni::proved(const QString &sql, const QVariantList &params)
{
    const auto p = provedPripraveny(sql, params);
    const int zmeneno = p->q.numRowsAffected();
    // Reset, so that it holds no lock and no table open until its next run.
    p->q.finish();
    dokonciZapis(true);
    return zmeneno;
}

QSqlQuery SqliteSpojeni::otevri(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(new PujcenyVysledek(provedPripraveny(sql, params), sql));
    if (!m_jedenZapis)
        return q;
    // A write that returns rows outside a transaction: its rows are read whole within its own
    // transaction, which then ends.
    QList<QSqlRecord> radky;
    try {
        while (q.next())
            radky.append(q.record());
    } catch (const KelvorError &) {
        dokonciZapis(false);
        throw;
    }
    const QSqlRecord zaznam = q.record();
    q = QSqlQuery();
    dokonciZapis(true);
    return QSqlQuery(new PrectenyVysledek(m_db.connection().driver(), zaznam, std::move(radky)));
}

QVariant SqliteSpojeni::hodnota(const QString &sql, const QVariantList &params)
{
    const auto p = provedPripraveny(sql, params);
    const QVariant v = p->q.next() ? p->q.value(0) : QVariant();
    p->q.finish();
    dokonciZapis(true);
    return v;
}

void SqliteSpojeni::zacniCast(const QString &Bod)
{
    m_db.Execute("SAVEPOINT " + Bod);
}

void SqliteSpojeni::potvrdCast(const QString &Bod)
{
    m_db.Execute("RELEASE SAVEPOINT " + Bod);
}

void SqliteSpojeni::zrusCast(const QString &Bod)
{
    m_db.Execute("ROLLBACK TO SAVEPOINT " + Bod);
    m_db.Execute("RELEASE SAVEPOINT " + Bod);
}

bool SqliteSpojeni::zkusZamek(const QString &, bool)
{
    throw KelvorError(Chyba::Neplatne, "Database", "Zámky spojení nabízí jen databázový server.");
}

// ---- The words of SQL on SQLite -----------------------------------------------------------

QString SqliteSpojeni::cesky(const QString &expr) const
{
    return expr + CeskeRazeni("QSQLITE");
}

QString SqliteSpojeni::vSeznamu(const QString &expr) const
{
    return expr + " IN (SELECT value FROM json_each(?))";
}

QString SqliteSpojeni::rok(const QString &expr) const
{
    return "CAST(strftime('%Y', " + expr + ") AS INTEGER)";
}

QString SqliteSpojeni::rokMesic(const QString &expr) const
{
    return "strftime('%Y-%m', " + expr + ")";
}

QString SqliteSpojeni::textDatumu(const QString &expr) const
{
    return "strftime('%d.%m.%Y', " + expr + ")";
}

// The JSON array that json_each reads.
QVariant SqliteSpojeni::seznam(const QVariantList &Hodnoty) const
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(Hodnoty)).toJson(QJsonDocument::Compact));
}

// ---- What the schema holds --------------------------------------------------------------

QString SqliteSpojeni::sqlTabulky() const
{
    return "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name";
}

QString SqliteSpojeni::sqlExistujeTabulka() const
{
    return "SELECT 1 FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)";
}

QString SqliteSpojeni::sqlExistujePole() const
{
    return "SELECT 1 FROM pragma_table_info(?) WHERE lower(name)=lower(?)";
}

QList<Database::Sloupec> SqliteSpojeni::sloupce(const QString &table)
{
    QList<Database::Sloupec> out;
    QSqlQuery q = m_db.OpenRecordset("PRAGMA table_info(" + m_db.quoteId(table) + ")");
    while (q.next())
        out.append({q.value(1).toString(), q.value(2).toString().toUpper(), q.value(3).toInt() != 0});
    return out;
}

// Asked column by column of the schema the engine holds: no statement is prepared, which for
// each table would cost the engine more than the answers.
QHash<QString, QList<Database::Sloupec>> SqliteSpojeni::sloupceTabulek(const QList<std::pair<QString, QStringList>> &Tabulky)
{
    sqlite3 *h = spojeniSqlite(m_db.connection());
    // SQLITE_ERROR: no such table or column; anything else is the data's failure.
    auto ma = [h](const QByteArray &Tabulka, const char *Sloupec, const char **Typ, int *NotNull) {
        const int rc = sqlite3_table_column_metadata(h, "main", Tabulka.constData(), Sloupec, Typ, nullptr, NotNull, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_ERROR) {
            const QSqlError e(QString(), QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError, QString::number(rc));
            throw chybaSqlite(e, "sqlite3_table_column_metadata " + QString::fromUtf8(Tabulka));
        }
        return rc == SQLITE_OK;
    };
    QHash<QString, QList<Database::Sloupec>> out;
    for (const auto &[tabulka, sloupce] : Tabulky) {
        const QByteArray t = tabulka.toUtf8();
        if (!ma(t, nullptr, nullptr, nullptr))
            continue;
        QList<Database::Sloupec> &nalezene = out[tabulka.toLower()];
        for (const QString &s : sloupce) {
            const char *typ = nullptr;
            int notNull = 0;
            if (ma(t, s.toUtf8().constData(), &typ, &notNull))
                nalezene.append({s, QString::fromUtf8(typ).toUpper(), notNull != 0});
        }
    }
    return out;
}

Database::Index SqliteSpojeni::primarniKlic(const QString &table)
{
    Database::Index pk;
    pk.unique = true;
    QMap<int, QString> cols;
    QSqlQuery q = m_db.OpenRecordset("PRAGMA table_info(" + m_db.quoteId(table) + ")");
    while (q.next())
        if (q.value(5).toInt() > 0)
            cols.insert(q.value(5).toInt(), q.value(1).toString());
    pk.columns = cols.values();
    // SQLite keeps a constraint's name only in the table's creating statement.
    const QString sql = m_db.Scalar("SELECT sql FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)", {table}).toString();
    static const QRegularExpression named("CONSTRAINT\\s+\"?(\\w+)\"?\\s+PRIMARY\\s+KEY", QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = named.match(sql);
    if (!pk.columns.isEmpty() && m.hasMatch())
        pk.name = m.captured(1);
    return pk;
}

QList<Database::Index> SqliteSpojeni::indexy(const QString &table)
{
    QList<Database::Index> out;
    QSqlQuery q = m_db.OpenRecordset("PRAGMA index_list(" + m_db.quoteId(table) + ")");
    while (q.next()) {
        if (q.value(3).toString() == "pk")
            continue;
        out.append({q.value(1).toString(), {}, q.value(2).toInt() != 0});
    }
    q.finish();
    for (Database::Index &ix : out) {
        QSqlQuery c = m_db.OpenRecordset("PRAGMA index_info(" + m_db.quoteId(ix.name) + ")");
        while (c.next())
            ix.columns << c.value(2).toString();
    }
    return out;
}

QList<QVariantList> SqliteSpojeni::potvrdTransakci(const PrikazSql *Posledni)
{
    QList<QVariantList> radky;
    if (Posledni) {
        // Read to its end and let go: a write still stepping would keep the commit out.
        QSqlQuery q = m_db.OpenRecordset(Posledni->Sql, Posledni->Hodnoty);
        radky = VsechnyRadky(q);
    }
    m_db.Execute("COMMIT");
    return radky;
}
