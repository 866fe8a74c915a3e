#include "PripravenePrikazy.h"
#include "core/data/PgDotaz.h"
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

PripravenePrikazy::PripravenePrikazy(Database &d) : m_d(d), m_pred(behy())
{
    m_d.Zaznam = &m_zaznam;
}

PripravenePrikazy::~PripravenePrikazy()
{
    if (m_d.Zaznam == &m_zaznam)
        m_d.Zaznam = nullptr;
}

qsizetype PripravenePrikazy::textu() const
{
    QSet<QString> texty;
    for (const PrikazSql &p : m_zaznam)
        texty << p.Sql;
    return texty.size();
}

// The runs of each kept text, by the text as the engine holds it; on SQLite a text of several
// statements counts as a negative number.
QHash<QString, qint64> PripravenePrikazy::behy() const
{
    QHash<QString, qint64> n;
    if (m_d.engine() == Database::SQLite) {
        static const QRegularExpression mista("(?<![\\w':]):\\d+\\b");
        sqlite3 *h = *static_cast<sqlite3 *const *>(m_d.connection().driver()->handle().data());
        for (sqlite3_stmt *s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s)) {
            // Qt's driver hands SQLite a placeholder "?" as ":0", ":1", ...
            const QString text = QString::fromUtf8(sqlite3_sql(s)).replace(mista, "?");
            n[text] = n.contains(text) ? -1 : sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0);
        }
        return n;
    }
    QSqlQuery q = m_d.OpenRecordset("SELECT statement, generic_plans + custom_plans FROM pg_prepared_statements");
    while (q.next())
        n[q.value(0).toString()] = q.value(1).toLongLong();
    return n;
}

QStringList PripravenePrikazy::vicekrat()
{
    if (m_d.Zaznam == &m_zaznam)
        m_d.Zaznam = nullptr;
    const bool sqlite = m_d.engine() == Database::SQLite;
    QHash<QString, qint64> poslano;
    static const QRegularExpression transakce("^\\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\\b",
                                              QRegularExpression::CaseInsensitiveOption);
    for (const PrikazSql &p : std::as_const(m_zaznam))
        if ((sqlite || !p.Hodnoty.isEmpty()) && !transakce.match(p.Sql).hasMatch())
            ++poslano[sqlite ? p.Sql : PgParametry(p.Sql)];
    const QHash<QString, qint64> po = behy();
    QStringList out;
    for (auto it = poslano.cbegin(); it != poslano.cend(); ++it) {
        const qint64 behu = po.value(it.key(), 0) - std::max<qint64>(m_pred.value(it.key(), 0), 0);
        if (!po.contains(it.key()) || po.value(it.key()) < 0 || behu != it.value())
            out << QString("%1: sent %2 times, run %3 times by a kept statement").arg(it.key()).arg(it.value()).arg(behu);
    }
    return out;
}
