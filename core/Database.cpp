#include "Database.h"
#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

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
    {
        QSqlDatabase c = QSqlDatabase::database(m_name, false);
        if (c.isOpen())
            c.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

std::unique_ptr<Database> Database::openSqlite(const QString &file)
{
    static QAtomicInt counter;
    const QString name = QString("kelvor_%1").arg(counter.fetchAndAddRelaxed(1));
    std::unique_ptr<Database> d(new Database(SQLite, name, file));
    QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", name);
    c.setDatabaseName(file);
    c.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    if (!c.open())
        throw KelvorError(3049, "Database", QString("Databázi %1 nelze otevřít.\n%2").arg(file, c.lastError().text()));
    d->Execute("PRAGMA foreign_keys = OFF");
    return d;
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_name, false);
}

void Database::fail(const QSqlQuery &q, const QString &sql) const
{
    const QSqlError e = q.lastError();
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    throw KelvorError(ok ? code : 3000, "Database", text + "\n" + sql.left(500));
}

QSqlQuery Database::prepare(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            fail(q, sql);
        return q;
    }
    if (!q.prepare(sql))
        fail(q, sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        fail(q, sql);
    return q;
}

void Database::Execute(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = prepare(sql, params);
    m_affected = q.numRowsAffected();
}

QSqlQuery Database::OpenRecordset(const QString &sql, const QVariantList &params)
{
    return prepare(sql, params);
}

QVariant Database::Scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = prepare(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

void Database::BeginTrans()
{
    // Nested calls join the outer transaction.
    if (m_depth++ > 0)
        return;
    // A write transaction from the start, so that two stations never interleave a read and an update.
    Execute(m_engine == SQLite ? "BEGIN IMMEDIATE" : "BEGIN");
}

void Database::CommitTrans()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    Execute("COMMIT");
}

void Database::Rollback()
{
    if (m_depth == 0)
        return;
    m_depth = 0;
    Execute("ROLLBACK");
}

QString Database::quoteId(const QString &name) const
{
    static const QRegularExpression id("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!id.match(name).hasMatch())
        throw KelvorError(3000, "Database", QString("Neplatný název tabulky nebo sloupce: %1").arg(name));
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
        QSqlQuery q = OpenRecordset("SELECT column_name, upper(data_type), is_nullable FROM information_schema.columns "
                                    "WHERE table_schema=current_schema() AND lower(table_name)=lower(?) ORDER BY ordinal_position",
                                    {table});
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString() == "NO"});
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
