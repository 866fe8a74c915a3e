#pragma once
#include <QHash>
#include <QList>
#include <QStringList>
#include "core/data/Database.h"

// Whether each text that a road of the program sends while this lives (recorded through
// Database::Zaznam) is prepared once and kept for all its runs, as the engine counts it: on SQLite
// the connection holds one compiled statement of the text, which has run as often as the text was
// sent since (a text prepared again would count only its runs since then); on the server the text
// with values is one statement of pg_prepared_statements, planned as often as it was sent since.
class PripravenePrikazy
{
public:
    explicit PripravenePrikazy(Database &d);
    ~PripravenePrikazy();

    // What was sent.
    const QList<PrikazSql> &zaznam() const { return m_zaznam; }
    // The distinct texts sent.
    qsizetype textu() const;
    // The texts prepared more than once or not kept, each with its counts; empty when none.
    QStringList vicekrat();

private:
    QHash<QString, qint64> behy() const;

    Database &m_d;
    QList<PrikazSql> m_zaznam;
    QHash<QString, qint64> m_pred;   // the runs of each text before
};
