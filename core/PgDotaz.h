#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// A statement on a PostgreSQL connection in one round trip: the text and its values go to
// the server in one message (the protocol's unnamed statement), where preparing it through
// the driver costs a PREPARE, an EXECUTE and a DEALLOCATE. The values are sent as
// parameters, never written into the text. The result comes whole and reads as the driver's
// own does: the same types for the same columns, NUMERIC as its exact text; a time that
// repeats in it is converted once.
// On failure the query is inactive and lastError() holds the server's text and SQLSTATE.
// Statements with values kept prepared on one connection, by their text and the types of
// their values: a repeated statement is only executed, not parsed and planned again. The
// server drops them with the connection.
struct PgPripravene
{
    QHash<std::pair<QString, QByteArray>, QByteArray> Nazvy;
    int Dalsi = 0;
};

QSqlQuery PgDotaz(const QSqlDatabase &c, const QString &sql, const QVariantList &params,
                  PgPripravene *pripravene = nullptr);

// A statement that changes a table may change what a kept statement returns: the kept ones
// are dropped after it, on either engine.
bool MeniTabulky(const QString &sql);

// The "?" placeholders of a statement as "$1", "$2", ...; a "?" inside a quoted text, a
// quoted name or a comment stays as it is.
QString PgParametry(const QString &sql);
