#include "Database.h"
#include "helpers/Chyby.h"
#include "helpers/SqlText.h"
#include <QAtomicInt>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlError>
#include <sqlite3.h>

// The façade that the forms and data modules call: statements, transactions and their parts,
// the error sentences. What each engine does its own way is in SqliteSpojeni.cpp and
// PgDotaz.cpp, what the schema holds in SchemaDatabaze.cpp.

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

static QString noveSpojeni()
{
    static QAtomicInt counter;
    return QString("kelvor_%1").arg(counter.fetchAndAddRelaxed(1));
}

Database::Database(Engine engine, const QString &file)
    : m_engine(engine), m_name(noveSpojeni()), m_file(file)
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
    zavriSqlite();
    m_pgPripravene = {};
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

KelvorError ChybaPrikazu(Database::Engine Stroj, const QSqlError &e, const QString &sql)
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
    throw ChybaPrikazu(m_engine, q.lastError(), sql);
}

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

void Database::Execute(const QString &sql, const QVariantList &params)
{
    if (m_davka > 0 && m_depth > 0 && m_engine == PostgreSQL) {
        m_predem.append({sql, navazane(params)});
        m_affected = -1;
        return;
    }
    m_affected = m_engine == SQLite ? provedNaSqlite(sql, params) : provedNaServeru(sql, params).numRowsAffected();
}

QSqlQuery Database::OpenRecordset(const QString &sql, const QVariantList &params)
{
    return m_engine == SQLite ? otevriNaSqlite(sql, params) : provedNaServeru(sql, params);
}

QVariant Database::Scalar(const QString &sql, const QVariantList &params)
{
    if (m_engine == SQLite)
        return hodnotaNaSqlite(sql, params);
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
    zahodPredem();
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
        zahodPredem();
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
    // What waited to go is undone with the rest.
    zahodPredem();
    Execute("ROLLBACK");
}

void Database::ZacniCast()
{
    if (m_depth == 0) {
        BeginTrans();
        m_casti.append({0, false});
        return;
    }
    // On the server the savepoint goes with the part's first statement, in its round trip.
    const QString bod = QString("SAVEPOINT cast%1").arg(m_casti.size());
    if (m_engine == PostgreSQL)
        m_predem.append({bod, {}});
    else
        Execute(bod);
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
    const QString bod = QString("cast%1").arg(m_casti.size());
    // On the server the release goes with the next statement, in its round trip; what runs
    // meanwhile belongs to the transaction, as after a release. A part that sent nothing has
    // nothing to release.
    if (m_engine == PostgreSQL) {
        if (!m_predem.isEmpty() && m_predem.constLast().first == "SAVEPOINT " + bod)
            m_predem.removeLast();
        else
            m_predem.append({"RELEASE SAVEPOINT " + bod, {}});
        return;
    }
    Execute("RELEASE SAVEPOINT " + bod);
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
    // What waits to go came after the part began: it goes with the part. When the part's
    // savepoint has not gone either, the server has nothing to undo.
    if (m_engine == PostgreSQL) {
        const qsizetype i = m_predem.lastIndexOf({"SAVEPOINT " + bod, {}});
        if (i >= 0) {
            m_predem.resize(i);
            return;
        }
        zahodPredem();
    }
    try {
        if (m_engine == PostgreSQL) {
            provedNaServeru("ROLLBACK TO SAVEPOINT " + bod + "; RELEASE SAVEPOINT " + bod, {});
        } else {
            Execute("ROLLBACK TO SAVEPOINT " + bod);
            Execute("RELEASE SAVEPOINT " + bod);
        }
    } catch (const KelvorError &) {
        // The engine ended the whole transaction (a full disk, a lost file): it cannot commit.
        m_zrusena = true;
        throw;
    }
}

void Database::zahodPredem()
{
    m_odeslano += m_predem.size();
    m_predem.clear();
}

qsizetype Database::ZacniDavku()
{
    ++m_davka;
    return m_odeslano + m_predem.size();
}

void Database::OdesliDavku()
{
    if (--m_davka == 0)
        odesliPredem();
}

void Database::ZrusDavku(qsizetype Od)
{
    --m_davka;
    if (Od - m_odeslano >= 0 && Od - m_odeslano < m_predem.size())
        m_predem.resize(Od - m_odeslano);
}

QString Database::quoteId(const QString &name) const
{
    static const QRegularExpression id("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!id.match(name).hasMatch())
        throw KelvorError(Chyba::Neplatne, "Database", QString("Neplatný název tabulky nebo sloupce: %1").arg(name));
    return '"' + (m_engine == PostgreSQL ? name.toLower() : name) + '"';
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

QString Database::textDatumu(const QString &expr) const
{
    return m_engine == SQLite ? "strftime('%d.%m.%Y', " + expr + ")" : "to_char(" + expr + ", 'DD.MM.YYYY')";
}
