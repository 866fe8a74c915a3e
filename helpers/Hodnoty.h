#pragma once
#include <QDate>
#include <QString>
#include "helpers/HelpersExport.h"

// How the grid reads and writes the values typed into its cells, under Czech settings
// (decimal comma, day before month).

// A number written with a display format such as "0", "0.00", "#0.00", "#0", "000" or
// "### ### ##0.00": "0" a digit always shown, "#" a digit shown when needed, "." the decimal
// comma, a blank or "," between digit places groups the whole part by three with a blank.
// An empty format gives the plain number.
QString FormatCisla(double value, const QString &format);

// A typed number as a number cell keeps it: read from its start ("," as the decimal point,
// a text without a number reads as 0) and written with the column's format.
QString UpravCislo(const QString &text, const QString &format);

// A typed date: "d.m.yyyy", "d.m.yy" (00-29 the 2000s) or "d.m." (the current year).
// An invalid QDate when the text is none of these or no real date.
QDate CtiDatum(const QString &text, const QDate &dnes);

// A typed date as a date cell keeps it: "dd.mm.yyyy", or "" when it is no date. A text of
// one or two characters is the day of the current month.
KELVOR_HELPERS_EXPORT QString UpravDatum(const QString &text, const QDate &dnes);

// The message that refuses a typed text that is no date, naming its field or column: the
// forms and the grid's date cells say it in the same words.
KELVOR_HELPERS_EXPORT QString ChybaData(const QString &Pole);
