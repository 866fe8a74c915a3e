#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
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


// A result still reading its rows from its connection (PgDotazPoRadcich).
class PgCteni
{
public:
    // The rows not read yet are taken off the connection into the result's own copy (a few bytes
    // a value, no result of libpq each), so that the connection is free for another statement;
    // the result then reads on from its copy.
    virtual void uvolniSpojeni() = 0;
    // The same, and the result no longer tells its owner (PgVlastnikCteni) anything.
    virtual void odpoj() = 0;

protected:
    ~PgCteni() = default;
};

// The owner of a connection on which a result reads its rows one at a time: while it reads,
// nothing else may go on the connection.
class PgVlastnikCteni
{
public:
    // Rows of the result are on the connection from now on.
    virtual void zacatekCteni(PgCteni *Cteni) = 0;
    // The connection is free again: the result has read its last row, was taken off it or ended.
    virtual void konecCteni(PgCteni *Cteni) = 0;
    // A row that failed, or the connection lost while the rows came: raises KelvorError.
    [[noreturn]] virtual void chybaCteni(const QSqlError &e) = 0;

protected:
    ~PgVlastnikCteni() = default;
};

// A statement whose rows are read one at a time as the server sends them (libpq's single-row
// mode), each copied out of the result libpq makes of it and that result cleared, so that a
// long list never holds the whole result. The query is forward only and knows no count
// (size() is -1); it returns once the first row (or the statement's failure, as PgDotaz's) has
// come. Its rows are on the connection until the last is read: Vlastnik is told, and before
// anything else goes on the connection it calls uvolniSpojeni(). A reading that ends before its
// last row (finish(), the query let go) stops the statement with PQcancel (within a transaction,
// which a cancel would spoil, the rest is read and dropped) and reads its results to the end, so
// that the connection's next statement gets none of them. A row that fails raises from next().
QSqlQuery PgDotazPoRadcich(const QSqlDatabase &c, const QString &sql, const QVariantList &params,
                           PgPripravene *pripravene, PgVlastnikCteni *Vlastnik);

// The result that q reads as a result of PgDotaz, its rows as the server sent them, or nullptr.
const SurovyRadek *PgSurovy(const QSqlQuery &q);

// The "?" placeholders of a statement as "$1", "$2", ...; a "?" inside a quoted text, a
// quoted name or a comment stays as it is.
QString PgParametry(const QString &sql);
