#include "PgDotaz.h"
#include "Spojeni.h"
#include "helpers/Chyby.h"
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <charconv>
#include <cstring>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <vector>

namespace {

// Type numbers of the server's catalogue (pg_type) that the results and parameters use.
enum : Oid {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, DateOid = 1082, TimeOid = 1083, TimestampOid = 1114,
    TimestamptzOid = 1184, TimetzOid = 1266, NumericOid = 1700,
};

// The type in which the driver hands a column of this server type over.
QMetaType typSloupce(Oid t)
{
    switch (t) {
    case BoolOid: return QMetaType(QMetaType::Bool);
    case Int8Oid: return QMetaType(QMetaType::LongLong);
    case Int2Oid: case Int4Oid: case OidOid: return QMetaType(QMetaType::Int);
    case NumericOid: case Float4Oid: case Float8Oid: return QMetaType(QMetaType::Double);
    case DateOid: return QMetaType(QMetaType::QDate);
    case TimeOid: case TimetzOid: return QMetaType(QMetaType::QTime);
    case TimestampOid: case TimestamptzOid: return QMetaType(QMetaType::QDateTime);
    case ByteaOid: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

// "yyyy-mm-dd hh:mm:ss[.ffffff][+zz[:zz]]" as the server writes a timestamp in the ISO style.
QDateTime casovyUdaj(const char *v)
{
    QString s = QString::fromLatin1(v);
    // The time zone of a timestamptz comes as "+01"; the ISO reader wants "+01:00".
    if (s.size() > 3 && (s.at(s.size() - 3) == u'+' || s.at(s.size() - 3) == u'-') && s.at(s.size() - 6) != u'-')
        s.append(QStringLiteral(":00"));
    return QDateTime::fromString(s, Qt::ISODate).toLocalTime();
}

// "yyyy-mm-dd" as the server writes a date in the ISO style; anything else (a year of five
// digits, BC, infinity) through the general reader.
QDate datum(const char *v, int n)
{
    const auto cislo = [v](int od, int delka) {
        int x = 0;
        for (int i = od; i < od + delka; ++i) {
            if (v[i] < '0' || v[i] > '9')
                return -1;
            x = x * 10 + (v[i] - '0');
        }
        return x;
    };
    if (n == 10 && v[4] == '-' && v[7] == '-') {
        const int r = cislo(0, 4), m = cislo(5, 2), d = cislo(8, 2);
        if (r > 0 && m > 0 && d > 0)
            return QDate(r, m, d);
    }
    return QDate::fromString(QString::fromLatin1(v, n), Qt::ISODate);
}

// A whole number as the server writes it; nothing for a text that is none.
template<typename T>
std::optional<T> cislo(const char *v, int n)
{
    T x{};
    const auto [konec, chyba] = std::from_chars(v, v + n, x);
    if (chyba != std::errc() || konec != v + n)
        return std::nullopt;
    return x;
}

// The columns of a result and how their values read, as the driver reads its own.
class PgSloupce
{
protected:
    PgSloupce(const PGresult *r, bool vysoka) : m_vysoka(vysoka)
    {
        for (int i = 0; i < PQnfields(r); ++i) {
            Sloupec s;
            s.oid = PQftype(r, i);
            s.typ = typSloupce(s.oid);
            s.nic = QVariant(s.typ, nullptr);
            m_sloupce.push_back(s);
            m_zaznam.append(QSqlField(QString::fromUtf8(PQfname(r, i)), s.typ));
        }
    }

    SurovyRadek::Druh druhSloupce(int i) const
    {
        switch (m_sloupce[size_t(i)].typ.id()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::QString: return SurovyRadek::Text;
        case QMetaType::Double:
            return m_sloupce[size_t(i)].oid == NumericOid && m_vysoka ? SurovyRadek::Cislo : SurovyRadek::Jiny;
        case QMetaType::QDate: return SurovyRadek::Datum;
        // A time of no zone: its date is the date it begins with, as it reads.
        case QMetaType::QDateTime:
            return m_sloupce[size_t(i)].oid == TimestampOid ? SurovyRadek::Datum : SurovyRadek::Jiny;
        default: return SurovyRadek::Jiny;
        }
    }

    // Value v of n bytes (a NUL after them) of column i, Null for a null. A list repeats many
    // values from row to row (a town, a form of payment, the same date): a value equal to the
    // column's last one read is that value again, not a new copy.
    QVariant hodnotaSloupce(int i, const char *v, int n, bool Null)
    {
        if (i < 0 || i >= int(m_sloupce.size()))
            return {};
        Sloupec &s = m_sloupce[size_t(i)];
        if (Null)
            return s.nic;
        if (s.precteno && QByteArrayView(v, n) == QByteArrayView(s.posledni))
            return s.hodnota;
        s.precteno = true;
        // Written over the last one: its room serves the next value too.
        s.posledni.resize(n);
        std::memcpy(s.posledni.data(), v, size_t(n));
        s.hodnota = hodnota(s, v, n);
        return s.hodnota;
    }

    int sloupcu() const { return int(m_sloupce.size()); }
    QSqlRecord m_zaznam;

private:
    struct Sloupec
    {
        Oid oid = 0;
        QMetaType typ;
        QVariant nic;           // the column's null
        bool precteno = false;
        QByteArray posledni;    // the last value read
        QVariant hodnota;       // and what it read as
    };

    QVariant hodnota(const Sloupec &s, const char *v, int n)
    {
        switch (s.typ.id()) {
        case QMetaType::Bool: return v[0] == 't';
        case QMetaType::LongLong: {
            const auto x = cislo<qlonglong>(v, n);
            return x ? QVariant(*x) : QVariant(0LL);
        }
        case QMetaType::Int: {
            const auto x = cislo<int>(v, n);
            return x ? QVariant(*x) : QVariant(0);
        }
        case QMetaType::Double: {
            if (s.oid == NumericOid && m_vysoka)
                return QString::fromLatin1(v, n);
            bool ok = false;
            const double d = QByteArray::fromRawData(v, n).toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        case QMetaType::QDate: return datum(v, n);
        case QMetaType::QTime: return QTime::fromString(QString::fromLatin1(v, n), Qt::ISODate);
        case QMetaType::QDateTime: {
            // A list holds few distinct times: each goes through the time zone once.
            auto c = m_casy.constFind(QByteArray::fromRawData(v, n));
            if (c == m_casy.constEnd())
                c = m_casy.insert(QByteArray(v, n), casovyUdaj(v));
            return *c;
        }
        case QMetaType::QByteArray: {
            size_t delka = 0;
            unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &delka);
            const QByteArray a(reinterpret_cast<const char *>(b), qsizetype(delka));
            PQfreemem(b);
            return a;
        }
        default: return TextUtf8(v, n);
        }
    }

    bool m_vysoka;
    std::vector<Sloupec> m_sloupce;
    QHash<QByteArray, QDateTime> m_casy;
};

// A whole result of one statement, read as the driver reads its own.
class PgVysledek : public QSqlResult, public PgSloupce, public SurovyRadek
{
public:
    PgVysledek(const QSqlDriver *driver, PGresult *r, bool vysoka)
        : QSqlResult(driver), PgSloupce(r, vysoka), m_r(r)
    {
        const bool select = PQresultStatus(r) == PGRES_TUPLES_OK;
        setSelect(select);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
        m_radku = select ? PQntuples(r) : 0;
    }
    ~PgVysledek() override { PQclear(m_r); }

    Druh druh(int i) const override { return druhSloupce(i); }
    QByteArrayView surovy(int i) const override
    {
        return QByteArrayView(PQgetvalue(m_r, at(), i), PQgetlength(m_r, at(), i));
    }

protected:
    QVariant data(int i) override
    {
        if (at() < 0 || at() >= m_radku || i < 0 || i >= sloupcu())
            return {};
        return hodnotaSloupce(i, PQgetvalue(m_r, at(), i), PQgetlength(m_r, at(), i), PQgetisnull(m_r, at(), i));
    }
    bool isNull(int i) override { return at() >= 0 && at() < m_radku && PQgetisnull(m_r, at(), i); }
    bool reset(const QString &) override { return false; } // a result of its own statement only
    bool fetch(int i) override
    {
        if (i < 0 || i >= m_radku)
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(m_radku - 1); }
    int size() override { return isSelect() ? m_radku : -1; }
    int numRowsAffected() override { return QByteArray(PQcmdTuples(m_r)).toInt(); }
    // Made once: a value read by its column's name asks for it each time.
    QSqlRecord record() const override { return m_zaznam; }

private:
    PGresult *m_r;
    int m_radku = 0;
};

// The failure that r tells (nullptr: the connection failed), with the server's text and SQLSTATE.
QSqlError chybaVysledku(PGconn *spojeni, const PGresult *r)
{
    const QString chyba = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(spojeni)).trimmed();
    QString kod = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    // A connection the server ended, or lost on the way, gives no SQLSTATE of its own.
    if (kod.isEmpty() && PQstatus(spojeni) == CONNECTION_BAD)
        kod = QStringLiteral("08006");
    return QSqlError(QStringLiteral("Příkaz nelze provést"), chyba, QSqlError::StatementError, kod);
}

// A failed statement: a query that is not active, with the server's text and SQLSTATE.
class PgChyba : public QSqlResult
{
public:
    PgChyba(const QSqlDriver *driver, const QSqlError &e) : QSqlResult(driver) { setLastError(e); }
protected:
    QVariant data(int) override { return {}; }
    bool isNull(int) override { return true; }
    bool reset(const QString &) override { return false; }
    bool fetch(int) override { return false; }
    bool fetchFirst() override { return false; }
    bool fetchLast() override { return false; }
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
};

// Null as the driver takes it: a null text, an empty byte array, an invalid date.
bool jeNull(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    default: return false;
    }
}

// One parameter: its text (or bytes), and the type the driver's literal would have had, so
// that the server reads "?" in an expression as it read the value written there before.
struct Parametr
{
    QByteArray hodnota;
    Oid typ = 0; // 0: the server infers it from where the value stands, as for a quoted literal
    bool null = false;
    bool binarni = false;
};

Parametr parametr(const QVariant &v)
{
    Parametr p;
    if (jeNull(v)) {
        p.null = true;
        return p;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        p.hodnota = v.toBool() ? "true" : "false";
        p.typ = BoolOid;
        break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong: {
        const qlonglong n = v.toLongLong();
        p.hodnota = QByteArray::number(n);
        p.typ = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? Int4Oid : Int8Oid;
        break;
    }
    case QMetaType::Double: case QMetaType::Float:
        p.hodnota = QByteArray::number(v.toDouble(), 'g', 17);
        p.typ = NumericOid;
        break;
    case QMetaType::QDate:
        p.hodnota = v.toDate().toString(Qt::ISODate).toLatin1();
        break;
    case QMetaType::QTime:
        p.hodnota = v.toTime().toString(Qt::ISODateWithMs).toLatin1();
        break;
    case QMetaType::QDateTime:
        p.hodnota = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
        break;
    case QMetaType::QByteArray:
        p.hodnota = v.toByteArray();
        p.typ = ByteaOid;
        p.binarni = true;
        break;
    default:
        p.hodnota = v.toString().toUtf8();
        break;
    }
    return p;
}

// A statement's values as libpq takes them.
struct Hodnoty
{
    explicit Hodnoty(const QVariantList &params)
    {
        p.reserve(size_t(params.size()));
        for (const QVariant &v : params)
            p.push_back(parametr(v));
        typy.resize(p.size());
        hodnoty.resize(p.size());
        delky.resize(p.size());
        formaty.resize(p.size());
        for (size_t i = 0; i < p.size(); ++i) {
            typy[i] = p[i].typ;
            hodnoty[i] = p[i].null ? nullptr : p[i].hodnota.constData();
            delky[i] = int(p[i].hodnota.size());
            formaty[i] = p[i].binarni ? 1 : 0;
        }
    }
    std::vector<Parametr> p;
    std::vector<Oid> typy;
    std::vector<const char *> hodnoty;
    std::vector<int> delky, formaty;
};

// Waits until libpq holds the next result whole, so that PQgetResult takes it without waiting;
// false when the connection failed on the way (PQerrorMessage says why). A wait for the socket
// ends as soon as anything has come, and the server sends a long list a few kilobytes at a
// time: waited for so, 100 000 rows would wake the program thousands of times, each at a cost
// in the kernel. So a result still coming after a few waits is read as far as it has come
// before the next wait, and its rows are let gather a moment first. An encrypted connection may
// hold rows already read from the socket, which waiting for the socket would not see: there
// libpq waits itself. Either wait ends when the connection is lost, also when the server
// vanished without a word: the system gives the socket up after the bounds set when the
// connection opened (Database::openPostgres) and wakes the wait with the socket's error.
// With a bound (Mez not forever) the socket is waited for also on an encrypted connection, as
// a short answer is all that is waited for then; past it the connection is ended, and the wait
// fails as on a lost one.
bool pockejNaVysledek(PGconn *spojeni, QDeadlineTimer Mez)
{
    PgHlidaniOdpovedi *hlidani = PgHlidaniOdpovedi::aktivni();
    if (Mez.isForever() && !hlidani && (PQsslInUse(spojeni) || PQgssEncInUse(spojeni)))
        return true;
    constexpr int DlouhyVysledek = 8;        // waits after which the result is a long one
    constexpr timespec Nasbirat{0, 1'000'000}; // 1 ms
    for (int cekani = 0; PQisBusy(spojeni);) {
        pollfd p{PQsocket(spojeni), POLLIN, 0};
        if (cekani == 0 || poll(&p, 1, 0) == 0) {
            if (cekani >= DlouhyVysledek)
                nanosleep(&Nasbirat, nullptr);
            // Should the wait itself fail, libpq waits.
            QDeadlineTimer do_ = hlidani ? std::min(Mez, hlidani->kdy()) : Mez;
            // What TLS holds read already the socket does not show: on an encrypted connection a
            // watched wait looks again after a moment.
            if (hlidani && (PQsslInUse(spojeni) || PQgssEncInUse(spojeni)))
                do_ = std::min(do_, QDeadlineTimer(20));
            const int r = poll(&p, 1, do_.isForever() ? -1 : int(std::min<qint64>(do_.remainingTime(), INT_MAX)));
            if (r < 0 && errno != EINTR)
                return true;
            if (r == 0 && Mez.hasExpired()) {
                qWarning("Odpověď serveru nepřišla včas, spojení se ukončuje.");
                shutdown(PQsocket(spojeni), SHUT_RDWR);
            } else if (r == 0 && hlidani && hlidani->kdy().hasExpired()) {
                hlidani->vyvolej();
            }
            ++cekani;
        }
        if (!PQconsumeInput(spojeni))
            return false;
    }
    return true;
}

static thread_local PgHlidaniOdpovedi *g_hlidani = nullptr;

} // namespace

PgHlidaniOdpovedi::PgHlidaniOdpovedi(QDeadlineTimer Kdy, qint64 Znovu, std::function<void()> Co)
    : m_kdy(Kdy), m_znovu(Znovu), m_co(std::move(Co)), m_predchozi(std::exchange(g_hlidani, this))
{
}

PgHlidaniOdpovedi::~PgHlidaniOdpovedi()
{
    g_hlidani = m_predchozi;
}

PgHlidaniOdpovedi *PgHlidaniOdpovedi::aktivni()
{
    return g_hlidani;
}

void PgHlidaniOdpovedi::vyvolej()
{
    g_hlidani = m_predchozi;
    m_co();
    g_hlidani = this;
    m_kdy = QDeadlineTimer(m_znovu);
}

namespace {

// The next result; nullptr when there is none or the connection failed.
PGresult *dalsiVysledek(PGconn *spojeni, QDeadlineTimer Mez = QDeadlineTimer::Forever)
{
    return pockejNaVysledek(spojeni, Mez) ? PQgetResult(spojeni) : nullptr;
}

// The result of what Odeslano sent, as PQexec gives it: the last of its statements' results;
// nullptr when it was not sent or the connection failed.
PGresult *vysledek(PGconn *spojeni, bool Odeslano, QDeadlineTimer Mez = QDeadlineTimer::Forever)
{
    PGresult *posledni = nullptr;
    while (Odeslano) {
        PGresult *r = dalsiVysledek(spojeni, Mez);
        if (!r) {
            // The result of a statement before the one the connection failed in is not this one's.
            if (PQstatus(spojeni) == CONNECTION_BAD) {
                PQclear(posledni);
                posledni = nullptr;
            }
            break;
        }
        PQclear(posledni);
        posledni = r;
        const ExecStatusType s = PQresultStatus(r);
        // A copy waits for its data, and a lost connection gives no more.
        if (s == PGRES_COPY_IN || s == PGRES_COPY_OUT || s == PGRES_COPY_BOTH || PQstatus(spojeni) == CONNECTION_BAD)
            break;
    }
    return posledni;
}

// A statement that changes a table may change what a kept statement returns.
bool meniTabulky(const QString &sql)
{
    const QStringView t = QStringView(sql).trimmed();
    for (const char *z : {"ALTER", "DROP", "CREATE"})
        if (t.startsWith(QLatin1StringView(z), Qt::CaseInsensitive))
            return true;
    return false;
}

// The forgotten statements let go on the server, once no transaction is open.
void uklidZapomenute(PGconn *spojeni, PgPripravene &pripravene)
{
    if (pripravene.Zapomenute.isEmpty() || PQtransactionStatus(spojeni) != PQTRANS_IDLE)
        return;
    for (const QByteArray &n : std::as_const(pripravene.Zapomenute))
        PQclear(PQexec(spojeni, "DEALLOCATE " + n)); // one the server does not know is no loss
    pripravene.Zapomenute.clear();
}

// The name of the statement kept for the key (text and types), prepared now when new. Nothing
// when it is not kept (the transaction failed): then the statement goes unnamed. A prepare that
// fails leaves its result in chyba.
QByteArray pripravenyPrikaz(PGconn *spojeni, PgPripravene &pripravene, const PgKlic &klic, const QByteArray &text,
                            const std::vector<Oid> &typy, PGresult **chyba)
{
    if (const QByteArray *nazev = pripravene.Nazvy.najdi(klic))
        return *nazev;
    // A failed transaction takes no statement but its end.
    if (PQtransactionStatus(spojeni) == PQTRANS_INERROR)
        return {};
    const QByteArray nazev = "kelvor_" + QByteArray::number(++pripravene.Dalsi);
    PGresult *r = PQprepare(spojeni, nazev.constData(), text.constData(), int(typy.size()), typy.data());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        *chyba = r;
        return {};
    }
    PQclear(r);
    if (const auto vytlaceny = pripravene.Nazvy.vloz(klic, nazev)) {
        pripravene.Zapomenute.append(*vytlaceny);
        uklidZapomenute(spojeni, pripravene);
    }
    return nazev;
}

// A kept statement that the server no longer runs as it was prepared: its plan would change
// the result's columns (another connection changed its table), or the server does not know it.
bool zastaralyPrikaz(const PGresult *r)
{
    const char *kod = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return kod && (qstrcmp(kod, "0A000") == 0 || qstrcmp(kod, "26000") == 0);
}

// Forgets the kept statement of the key; the server lets it go now or, inside a transaction,
// after it.
void zapomenPrikaz(PGconn *spojeni, PgPripravene &pripravene, const PgKlic &klic, const QByteArray &Nazev)
{
    pripravene.Nazvy.odeber(klic);
    pripravene.Zapomenute.append(Nazev);
    uklidZapomenute(spojeni, pripravene);
}

void zapomenPripravene(PGconn *spojeni, PgPripravene &pripravene)
{
    if (pripravene.Nazvy.isEmpty())
        return;
    PGresult *r = PQexec(spojeni, "DEALLOCATE ALL");
    if (PQresultStatus(r) == PGRES_COMMAND_OK) {
        pripravene.Nazvy.vyprazdni();
        pripravene.Zapomenute.clear();
    }
    PQclear(r);
}

// Predem and then Sql in one round trip (the protocol's pipeline), each a single statement; a
// text with values not kept yet is prepared in the same round trip. The result of Sql (of
// Predem[Vysledek] when that is 0 or more), or the failure of the first statement that failed
// (*Selhal: its index, Predem's size for Sql); nullptr when the connection failed
// (PQerrorMessage says why) or the answers did not all come by Mez.
PGresult *vPipeline(PGconn *spojeni, PgPripravene *pripravene, const PgPredem &Predem, const QString &Sql,
                    const QVariantList &Params, qsizetype *Selhal, QDeadlineTimer Mez, qsizetype Vysledek)
{
    struct Prikaz
    {
        Prikaz(const QString &sql, const QVariantList &params)
            : h(params), text(params.isEmpty() ? sql.toUtf8() : PgParametry(sql).toUtf8()),
              klic(sql, QByteArray(reinterpret_cast<const char *>(h.typy.data()), qsizetype(h.typy.size() * sizeof(Oid))))
        {
        }
        Hodnoty h;
        QByteArray text;
        PgKlic klic;
        QByteArray nazev;
        bool novy = false; // prepared in this round trip
    };
    std::vector<Prikaz> prikazy;
    prikazy.reserve(size_t(Predem.size()) + 1);
    for (const auto &[sql, params] : Predem)
        prikazy.emplace_back(sql, params);
    prikazy.emplace_back(Sql, Params);
    if (pripravene)
        uklidZapomenute(spojeni, *pripravene);
    if (!PQenterPipelineMode(spojeni))
        return nullptr;
    const bool lzePripravit = pripravene && PQtransactionStatus(spojeni) != PQTRANS_INERROR;
    bool odeslano = true;
    for (Prikaz &k : prikazy) {
        const int n = int(k.h.p.size());
        if (pripravene && n > 0) {
            if (const QByteArray *nazev = pripravene->Nazvy.najdi(k.klic)) {
                k.nazev = *nazev;
            } else if (lzePripravit) {
                // Kept at once, so that the same text later in this round trip finds it.
                k.nazev = "kelvor_" + QByteArray::number(++pripravene->Dalsi);
                k.novy = true;
                if (const auto vytlaceny = pripravene->Nazvy.vloz(k.klic, k.nazev))
                    pripravene->Zapomenute.append(*vytlaceny);
                odeslano = odeslano && PQsendPrepare(spojeni, k.nazev.constData(), k.text.constData(), n, k.h.typy.data());
            }
        }
        if (k.nazev.isEmpty())
            odeslano = odeslano && PQsendQueryParams(spojeni, k.text.constData(), n, k.h.typy.data(), k.h.hodnoty.data(),
                                                     k.h.delky.data(), k.h.formaty.data(), 0);
        else
            odeslano = odeslano && PQsendQueryPrepared(spojeni, k.nazev.constData(), n, k.h.hodnoty.data(),
                                                       k.h.delky.data(), k.h.formaty.data(), 0);
    }
    odeslano = odeslano && PQpipelineSync(spojeni);

    // Each command's result is followed by a null; the round trip ends with the sync's.
    PGresult *vysledek = nullptr;
    bool chyba = false;
    const qsizetype cil = Vysledek >= 0 ? Vysledek : qsizetype(prikazy.size()) - 1;
    const auto selhal = [](const PGresult *r) {
        const ExecStatusType s = PQresultStatus(r);
        return s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK && s != PGRES_PIPELINE_ABORTED;
    };
    // The status of the next command's result; nothing when the connection failed.
    // Hledany: the command whose result is returned; the first failure replaces it.
    const auto precti = [&](qsizetype i, bool Hledany) -> std::optional<ExecStatusType> {
        PGresult *r = dalsiVysledek(spojeni, Mez);
        if (!r)
            return std::nullopt;
        const ExecStatusType s = PQresultStatus(r);
        if (!chyba && selhal(r)) {
            PQclear(vysledek);
            vysledek = r;
            *Selhal = i;
            chyba = true;
        } else if (!vysledek && Hledany) {
            vysledek = r;
            *Selhal = i;
        } else {
            PQclear(r);
        }
        while (PGresult *zbytek = dalsiVysledek(spojeni, Mez))
            PQclear(zbytek);
        return s;
    };
    bool spojeno = odeslano;
    for (size_t i = 0; spojeno && i < prikazy.size(); ++i) {
        Prikaz &k = prikazy[i];
        if (k.novy) {
            const auto s = precti(qsizetype(i), false);
            spojeno = s.has_value();
            // A text that failed to prepare, or came after a failure, is not kept.
            if (s != PGRES_COMMAND_OK)
                pripravene->Nazvy.odeber(k.klic);
        }
        spojeno = spojeno && precti(qsizetype(i), qsizetype(i) == cil).has_value();
    }
    if (!spojeno)
        for (const Prikaz &k : prikazy)
            if (k.novy)
                pripravene->Nazvy.odeber(k.klic);
    if (spojeno)
        while (PGresult *r = dalsiVysledek(spojeni, Mez)) {
            const bool konec = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (konec)
                break;
        }
    PQexitPipelineMode(spojeni);
    // A kept statement that the server no longer runs as prepared is prepared anew next time.
    if (vysledek && *Selhal >= 0 && !prikazy[size_t(*Selhal)].nazev.isEmpty() && zastaralyPrikaz(vysledek))
        zapomenPrikaz(spojeni, *pripravene, prikazy[size_t(*Selhal)].klic, prikazy[size_t(*Selhal)].nazev);
    if (!spojeno && vysledek) {
        PQclear(vysledek);
        vysledek = nullptr;
    }
    return vysledek;
}

// A single statement sent alone, its values apart from the text: one with values kept prepared
// when pripravene is given (prepared now when new), else unnamed. Vysledek, told whether it
// went, waits for its result (PgDotaz's whole one, a list's first row) and returns it. A
// prepare that fails is the result; nullptr when the connection failed. A kept statement that
// the server no longer runs as prepared is forgotten and, outside a transaction, where nothing
// was spoiled, prepared anew and run once more.
PGresult *posliSam(PGconn *spojeni, PgPripravene *pripravene, const QString &sql, const Hodnoty &h,
                   const std::function<PGresult *(bool Odeslano)> &Vysledek)
{
    const int n = int(h.p.size());
    // Without values the text goes as it is: a "?" in it is no placeholder.
    const QByteArray text = n > 0 ? PgParametry(sql).toUtf8() : sql.toUtf8();
    if (pripravene)
        uklidZapomenute(spojeni, *pripravene);
    const PgKlic klic(sql, QByteArray(reinterpret_cast<const char *>(h.typy.data()), qsizetype(h.typy.size() * sizeof(Oid))));
    PGresult *r = nullptr;
    const auto proved = [&]() -> QByteArray {
        const QByteArray nazev = pripravene && n > 0 ? pripravenyPrikaz(spojeni, *pripravene, klic, text, h.typy, &r) : QByteArray();
        if (!nazev.isEmpty())
            r = Vysledek(PQsendQueryPrepared(spojeni, nazev.constData(), n, h.hodnoty.data(), h.delky.data(),
                                             h.formaty.data(), 0));
        else if (!r)
            r = Vysledek(PQsendQueryParams(spojeni, text.constData(), n, h.typy.data(), h.hodnoty.data(),
                                           h.delky.data(), h.formaty.data(), 0));
        return nazev;
    };
    const QByteArray nazev = proved();
    if (!nazev.isEmpty() && zastaralyPrikaz(r)) {
        zapomenPrikaz(spojeni, *pripravene, klic, nazev);
        if (PQtransactionStatus(spojeni) == PQTRANS_IDLE) {
            PQclear(r);
            r = nullptr;
            proved();
        }
    }
    return r;
}

// The rows of a statement in single-row mode, read one at a time (PgDotazPoRadcich).
class PgCteniRadku : public QSqlResult, public PgSloupce, public SurovyRadek, public PgCteni
{
public:
    // Prvni: the statement's first row; VTransakci: whether it runs inside an open transaction.
    PgCteniRadku(const QSqlDriver *driver, PGconn *spojeni, PGresult *Prvni, bool vysoka, PgVlastnikCteni *Vlastnik,
                 bool VTransakci)
        : QSqlResult(driver), PgSloupce(Prvni, vysoka), m_spojeni(spojeni), m_dalsi(Prvni), m_vlastnik(Vlastnik),
          m_vTransakci(VTransakci)
    {
        setSelect(true);
        setActive(true);
        setForwardOnly(true);
        setAt(QSql::BeforeFirstRow);
        m_radek.resize(size_t(sloupcu()));
        if (m_vlastnik)
            m_vlastnik->zacatekCteni(this);
    }
    ~PgCteniRadku() override { zrus(); }

    void uvolniSpojeni() override
    {
        while (m_naSpojeni) {
            PGresult *r = dalsiVysledek(m_spojeni);
            if (PQresultStatus(r) != PGRES_SINGLE_TUPLE) {
                m_chyba = konec(r);
                break;
            }
            for (int i = 0; i < sloupcu(); ++i) {
                const qint32 n = PQgetisnull(r, 0, i) ? -1 : PQgetlength(r, 0, i);
                m_kopie.append(reinterpret_cast<const char *>(&n), sizeof n);
                if (n >= 0)
                    m_kopie.append(PQgetvalue(r, 0, i), n).append('\0');
            }
            PQclear(r);
        }
    }
    void odpoj() override
    {
        uvolniSpojeni();
        m_vlastnik = nullptr;
    }

    Druh druh(int i) const override { return druhSloupce(i); }
    QByteArrayView surovy(int i) const override { return QByteArrayView(m_radek[size_t(i)].v, m_radek[size_t(i)].n); }

protected:
    QVariant data(int i) override
    {
        if (at() < 0 || i < 0 || i >= sloupcu())
            return {};
        const Hodnota &h = m_radek[size_t(i)];
        return hodnotaSloupce(i, h.v, h.n, h.null);
    }
    bool isNull(int i) override { return at() < 0 || i < 0 || i >= sloupcu() || m_radek[size_t(i)].null; }
    bool reset(const QString &) override { return false; } // a result of its own statement only
    bool fetchNext() override
    {
        if (!dalsiRadek())
            return false;
        setAt(at() + 1);
        return true;
    }
    bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    // Forward only, and no row is kept behind: there is no last row to go back to.
    bool fetchLast() override { return false; }
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return m_zaznam; }
    void detachFromResultSet() override { zrus(); }

private:
    struct Hodnota
    {
        const char *v = "";
        int n = 0;
        bool null = true;
    };

    // The next row into m_radek: the first one, the connection's, or the copy's. A failure raises.
    bool dalsiRadek()
    {
        PQclear(std::exchange(m_r, nullptr));
        if (m_dalsi)
            return radekVysledku(std::exchange(m_dalsi, nullptr));
        if (m_naSpojeni) {
            PGresult *r = dalsiVysledek(m_spojeni);
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE)
                return radekVysledku(r);
            const QSqlError e = konec(r);
            if (e.isValid())
                vyvolej(e);
            return false;
        }
        if (m_zKopie < m_kopie.size()) {
            for (Hodnota &h : m_radek) {
                qint32 n;
                std::memcpy(&n, m_kopie.constData() + m_zKopie, sizeof n);
                m_zKopie += sizeof n;
                h = n < 0 ? Hodnota() : Hodnota{m_kopie.constData() + m_zKopie, n, false};
                m_zKopie += n < 0 ? 0 : n + 1;
            }
            return true;
        }
        m_kopie = QByteArray();
        if (m_chyba.isValid())
            vyvolej(std::exchange(m_chyba, QSqlError()));
        return false;
    }

    bool radekVysledku(PGresult *r)
    {
        m_r = r;
        for (int i = 0; i < sloupcu(); ++i)
            m_radek[size_t(i)] = {PQgetvalue(r, 0, i), PQgetlength(r, 0, i), bool(PQgetisnull(r, 0, i))};
        return true;
    }

    // The statement's last result r (its end, or its failure) and what follows it up to the end
    // are read: the connection is free. The failure it tells, if any.
    QSqlError konec(PGresult *r)
    {
        const ExecStatusType s = PQresultStatus(r);
        const QSqlError e = s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK ? QSqlError() : chybaVysledku(m_spojeni, r);
        PQclear(r);
        if (r)
            while (PGresult *zbytek = dalsiVysledek(m_spojeni))
                PQclear(zbytek);
        m_naSpojeni = false;
        if (m_vlastnik)
            m_vlastnik->konecCteni(this);
        return e;
    }

    [[noreturn]] void vyvolej(const QSqlError &e)
    {
        if (m_vlastnik)
            m_vlastnik->chybaCteni(e);
        throw KelvorError(Chyba::Pripojeni, "Database", Chyba::SpojeniPreruseno);
    }

    // The reading ends before its last row: the rest of the statement goes, none of it kept.
    void zrus()
    {
        PQclear(std::exchange(m_r, nullptr));
        PQclear(std::exchange(m_dalsi, nullptr));
        m_kopie = QByteArray();
        m_chyba = QSqlError();
        if (!m_naSpojeni)
            return;
        // A cancel would spoil a transaction that the statement is a part of: there its rows are
        // read and dropped. The server may have sent them all already, then the cancel finds the
        // statement ended and does nothing.
        if (!m_vTransakci && PQstatus(m_spojeni) == CONNECTION_OK)
            if (PGcancel *c = PQgetCancel(m_spojeni)) {
                char chyba[256];
                if (!PQcancel(c, chyba, sizeof chyba))
                    qWarning().noquote() << "Čtení seznamu nelze přerušit:" << chyba;
                PQfreeCancel(c);
            }
        while (PGresult *r = dalsiVysledek(m_spojeni))
            PQclear(r);
        m_naSpojeni = false;
        if (m_vlastnik)
            m_vlastnik->konecCteni(this);
    }

    PGconn *m_spojeni;
    PGresult *m_r = nullptr;      // the current row's result
    PGresult *m_dalsi;            // the first row, not read yet
    PgVlastnikCteni *m_vlastnik;
    const bool m_vTransakci;
    bool m_naSpojeni = true;      // rows of the statement are still on the connection
    std::vector<Hodnota> m_radek; // the current row's values
    QByteArray m_kopie;           // the rows taken off the connection (uvolniSpojeni): each value its
                                  // length (-1: null), its bytes and a NUL
    qsizetype m_zKopie = 0;       // where the copy's next row begins
    QSqlError m_chyba;            // how the statement ended after the copy's rows
};

} // namespace

QString PgParametry(const QString &sql)
{
    QString z;
    z.reserve(sql.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // Up to the closing quote; a doubled quote stays inside.
            const qsizetype konec = sql.indexOf(c, i + 1);
            const qsizetype k = konec < 0 ? sql.size() - 1 : konec;
            z.append(QStringView(sql).mid(i, k - i + 1));
            i = k;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            const qsizetype konec = sql.indexOf(u'\n', i);
            const qsizetype k = konec < 0 ? sql.size() - 1 : konec;
            z.append(QStringView(sql).mid(i, k - i + 1));
            i = k;
        } else if (c == u'?') {
            z.append(u'$').append(QString::number(++n));
        } else {
            z.append(c);
        }
    }
    return z;
}

QSqlQuery PgDotaz(const QSqlDatabase &c, const QString &sql, const QVariantList &params, PgPripravene *pripravene,
                  const PgPredem &Predem, qsizetype *Selhal, qint64 Mez, qsizetype Vysledek)
{
    qsizetype selhal = -1;
    if (!Selhal)
        Selhal = &selhal;
    *Selhal = -1;
    const QSqlDriver *driver = c.driver();
    PGconn *spojeni = *static_cast<PGconn *const *>(driver->handle().data());
    if (PQtransactionStatus(spojeni) == PQTRANS_ACTIVE) {
        // A forward-only query of the driver has not read all its rows, and a connection runs one
        // statement at a time. Its rows stay for their reader whole; this statement is refused
        // instead, so that no list ends short in silence.
        qWarning().noquote() << "Příkaz odmítnut, jiný dotaz spojení nedočetl své řádky:" << TvarPrikazu(sql).left(200);
        throw KelvorError(Chyba::Neplatne, "Database", Chyba::DatabazeOdmitla);
    }

    const Hodnoty h(params);
    const std::vector<Parametr> &p = h.p;

    // Without values the text goes as it is: it may hold several statements, and a "?" in it
    // is no placeholder.
    // Statements without values go as one text; with values, in the protocol's pipeline.
    const bool bezHodnot = p.empty() && std::all_of(Predem.cbegin(), Predem.cend(), [](const auto &k) { return k.second.isEmpty(); });
    const QDeadlineTimer mez = Mez < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(Mez);
    PGresult *r = nullptr;
    if (!Predem.isEmpty() && (!bezHodnot || Vysledek >= 0)) {
        r = vPipeline(spojeni, pripravene, Predem, sql, params, Selhal, mez, Vysledek);
    } else if (p.empty()) {
        QStringList texty;
        for (const auto &k : Predem)
            texty << k.first;
        texty << sql;
        r = vysledek(spojeni, PQsendQuery(spojeni, texty.join(QStringLiteral("; ")).toUtf8().constData()), mez);
        if (pripravene && PQresultStatus(r) == PGRES_COMMAND_OK && meniTabulky(sql))
            zapomenPripravene(spojeni, *pripravene);
    } else {
        r = posliSam(spojeni, pripravene, sql, h, [&](bool Odeslano) { return vysledek(spojeni, Odeslano); });
    }
    const ExecStatusType s = PQresultStatus(r);
    if (s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK)
        return QSqlQuery(new PgVysledek(driver, r, c.numericalPrecisionPolicy() == QSql::HighPrecision));
    const QSqlError e = chybaVysledku(spojeni, r);
    PQclear(r);
    return QSqlQuery(new PgChyba(driver, e));
}

const SurovyRadek *PgSurovy(const QSqlQuery &q)
{
    return dynamic_cast<const PgVysledek *>(q.result());
}

QSqlQuery PgDotazPoRadcich(const QSqlDatabase &c, const QString &sql, const QVariantList &params,
                           PgPripravene *pripravene, PgVlastnikCteni *Vlastnik)
{
    const QSqlDriver *driver = c.driver();
    PGconn *spojeni = *static_cast<PGconn *const *>(driver->handle().data());
    if (PQtransactionStatus(spojeni) == PQTRANS_ACTIVE) {
        qWarning().noquote() << "Příkaz odmítnut, jiný dotaz spojení nedočetl své řádky:" << sql.left(200);
        throw KelvorError(Chyba::Neplatne, "Database", Chyba::DatabazeOdmitla);
    }
    const bool vTransakci = PQtransactionStatus(spojeni) != PQTRANS_IDLE;
    const bool vysoka = c.numericalPrecisionPolicy() == QSql::HighPrecision;
    PGresult *r = posliSam(spojeni, pripravene, sql, Hodnoty(params), [&](bool Odeslano) -> PGresult * {
        if (!Odeslano)
            return nullptr;
        // Refused only right after no statement: the result then comes whole, as PgDotaz's.
        PQsetSingleRowMode(spojeni);
        PGresult *prvni = dalsiVysledek(spojeni);
        // No row, or a failure: the statement has ended, and the connection is free once its end is read.
        if (prvni && PQresultStatus(prvni) != PGRES_SINGLE_TUPLE)
            while (PGresult *zbytek = dalsiVysledek(spojeni))
                PQclear(zbytek);
        return prvni;
    });
    const ExecStatusType s = PQresultStatus(r);
    if (s == PGRES_SINGLE_TUPLE)
        return QSqlQuery(new PgCteniRadku(driver, spojeni, r, vysoka, Vlastnik, vTransakci));
    if (s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK)
        return QSqlQuery(new PgVysledek(driver, r, vysoka));
    const QSqlError e = chybaVysledku(spojeni, r);
    PQclear(r);
    return QSqlQuery(new PgChyba(driver, e));
}
