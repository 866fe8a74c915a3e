#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include "Currency.h"
#include "KelvorError.h"

// The SQL null value for CSQL and bound parameters; an invalid QVariant is an empty value.
QVariant Null();

// The SQL literal of one value. An empty (invalid) QVariant gives '', a null one "null",
// numbers their plain text with ".", a date 'yyyy-mm-dd' (with the time when it has one),
// an invalid date null, a Boolean 1 or 0, a text between apostrophes with apostrophes
// doubled. With AsNumber a text must be a plain decimal number after blanks go and ","
// becomes "."; otherwise, and for a value of any other kind, KelvorError 10000 from
// "Lib.CSQL" is raised.
QString CSQL(const QVariant &value, bool AsNumber = false);

// A number as the locale-independent number-to-text conversion writes it: ".5", "-3", "1E+20",
// with at most `digits` significant digits.
QString CisloNaText(double value, int digits = 15);

// The smallest and largest element; numbers compare by value, texts as texts.
QVariant MinPole(const QVariantList &Pole);
QVariant MaxPole(const QVariantList &Pole);

// Two dates in the form "dd.mm.yyyy": -1 or 1, never 0 (an equal pair gives -1 both ways).
// A text that is no date counts as the earliest date. Because an equal pair gives -1 both
// ways this is no strict ordering: never hand it to std::sort as a comparator.
int PorovnejDatum(bool Vzestupne, const QString &Datum1, const QString &Datum2);

// A date typed or shown as "d.m.yyyy"; an invalid QDate when it is none.
QDate TextNaDatum(const QString &text);

// The spreadsheet column letters of a 1-based column number: 1 "A", 27 "AA", 702 "ZZ".
// Defined for 1 to 702.
QString ExcelSloupec(int Sloupec);

// Escapes a text for LIKE with the escape character "\" so that "%", "_" and "\"
// typed by a user match themselves.
QString EscapujLike(const QString &text);
