#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QDeadlineTimer>
#include <QVariantList>
#include <functional>
#include "SurovyRadek.h"
#include "UchovanePrikazy.h"

// A statement on a PostgreSQL connection in one round trip: the text and its values go to
// the server in one message (the protocol's unnamed statement), where preparing it through
// the driver costs a PREPARE, an EXECUTE and a DEALLOCATE. The values are sent as
// parameters, never written into the text. The result comes whole and reads as the driver's
// own does: the same types for the same columns, NUMERIC as its exact text; a time that
// repeats in it is converted once.
// On failure the query is inactive and lastError() holds the server's text and SQLSTATE.
// Statements with values kept prepared on one connection, by their text and the types of
// their values: a repeated statement is only executed, not parsed and planned again. Past
// UchovanychPrikazu the one used longest ago is let go. The server drops them with the
// connection. A kept statement that the server no longer runs (its table changed by another
// connection: "cached plan must not change result type", or gone) is forgotten and prepared
// again; outside a transaction it is run again at once, inside one the transaction fails as
// any failed statement makes it.
// A forward-only query of the driver still reading its rows on the connection is read to its
// end first (that query then finds its rows gone, as after any other statement of the driver).
using PgKlic = std::pair<QString, QByteArray>; // the text and the types of its values

struct PgPripravene
{
    UchovanePrikazy<PgKlic, QByteArray> Nazvy;
    int Dalsi = 0;
    QList<QByteArray> Zapomenute; // let go inside a transaction: deallocated after it
};

// Statements with their values that go to the server in front of another, in its round trip:
// each a single statement whose result is not read.
using PgPredem = QList<std::pair<QString, QVariantList>>;

// Predem go first, in the same round trip (without values, as one text; else in the protocol's
// pipeline, where sql must be a single statement with values). When one of them fails, the
// query holds its failure, and *Selhal its index (-1: none failed, Predem's size: sql).
// Mez: the longest wait for the answer in ms (-1: as long as the connection lives); an answer
// that has not come by then ends the connection, and the statement fails as on a lost one.
// Vysledek: the index in Predem whose result is returned in place of sql's, once all succeeded
// (a statement read in a transaction's COMMIT round trip).
QSqlQuery PgDotaz(const QSqlDatabase &c, const QString &sql, const QVariantList &params,
                  PgPripravene *pripravene = nullptr, const PgPredem &Predem = {}, qsizetype *Selhal = nullptr,
                  qint64 Mez = -1, qsizetype Vysledek = -1);

// While it lives, a wait of this thread for a server's answer that goes past Kdy calls Co, and
// again each Znovu ms while the answer has not come (PgSpojeni stops so a wait for another
// station's lock past the save's bound). Co runs without it: its own statements are not watched.
class PgHlidaniOdpovedi
{
public:
    PgHlidaniOdpovedi(QDeadlineTimer Kdy, qint64 Znovu, std::function<void()> Co);
    ~PgHlidaniOdpovedi();
    PgHlidaniOdpovedi(const PgHlidaniOdpovedi &) = delete;
    PgHlidaniOdpovedi &operator=(const PgHlidaniOdpovedi &) = delete;
    // The one of this thread, or nullptr.
    static PgHlidaniOdpovedi *aktivni();
    QDeadlineTimer kdy() const { return m_kdy; }
    // Kdy has passed: Co is called and the next time set.
    void vyvolej();

private:
    QDeadlineTimer m_kdy;
    qint64 m_znovu;
    std::function<void()> m_co;
    PgHlidaniOdpovedi *m_predchozi;
};

// The result that q reads as a result of PgDotaz, its rows as the server sent them, or nullptr.
const SurovyRadek *PgSurovy(const QSqlQuery &q);

// The "?" placeholders of a statement as "$1", "$2", ...; a "?" inside a quoted text, a
// quoted name or a comment stays as it is.
QString PgParametry(const QString &sql);
