#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include "helpers/Currency.h"

// Values at the database edge, read and bound the same way on both engines. A date column reads
// back as a text on SQLite ("yyyy-mm-dd", with the time when it has one) and as a date and time
// on PostgreSQL; a bound date is typed, with a typed NULL for no date, so that the server takes
// it for a date column.

// The date of a column: invalid for NULL or for a value that holds no date.
QDate DatumZDb(const QVariant &Hodnota);
// The same date as a date field shows it: "dd.mm.yyyy", empty for none.
QString DatumZDat(const QVariant &Hodnota);

// A date to bind: NULL for an invalid date.
QVariant DatumDoDb(const QDate &Datum);
// An amount to bind, exactly as it is held.
QVariant CastkaDoDb(const Currency &Castka);
// A text to bind as typed: an empty one is stored empty, not as NULL.
QVariant TextDoDb(const QString &Text);
