#pragma once
#include <QByteArrayView>
#include <QSqlQuery>
#include <QSqlResult>
#include <optional>

// The current row of a result as its engine holds it, for a list that writes its rows without a
// QVariant of each value (ZapisovacRadku). Both engines' results give it: the server's whole
// result as it came (PgDotaz), SQLite's statement stepped in place (SqliteSpojeni).
class SurovyRadek
{
public:
    enum Druh {
        Jiny,  // read through its QVariant only
        Text,  // a text or a whole number: its text is what QVariant::toString gives
        Cislo, // a NUMERIC read as its exact text (Currency::fromNumericText)
        Datum, // a date or a time of no zone: "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss[.f]", or what else
               // the server writes for one
    };
    virtual Druh druh(int i) const = 0;
    // Column i of the current row in UTF-8; empty for a null. Valid until the next row.
    virtual QByteArrayView surovy(int i) const = 0;
    // Column i of the current row when the engine holds a whole number there, as its QVariant's
    // toLongLong gives it; else none.
    virtual std::optional<qint64> cele(int) const { return std::nullopt; }

protected:
    ~SurovyRadek() = default;
};

// The raw row that q reads, or nullptr.
inline const SurovyRadek *Surovy(const QSqlQuery &q)
{
    return dynamic_cast<const SurovyRadek *>(q.result());
}
