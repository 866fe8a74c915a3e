/*
 * Turns values into SQL literals and plain number text, picks the extremes of a list, reads and
 * compares dates, and builds spreadsheet column letters. CSQL branches on the type held in the
 * variant and hands floating values to CisloNaText and, when asked, texts to textAsNumber. MinPole
 * and MaxPole both rank by porovnej, and PorovnejDatum reads both its texts through TextNaDatum.
 * No call leaves anything behind that changes a later one.
 */
#include "Lib.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

QVariant Null()
{
    // A variant holding nullptr is valid and yet null, so it passes the first test of CSQL and is
    // written as null; a default QVariant would give ''.
    return QVariant::fromValue(nullptr);
}

QString CisloNaText(double value, int digits)
{
    // QString::number ignores the C locale, which Qt sets from the user's settings.
    QString s = QString::number(value, 'G', digits);
    // The zero before the point goes: 0.5 becomes ".5" and -0.5 becomes "-.5".
    if (s.startsWith("0."))
        s.remove(0, 1);
    else if (s.startsWith("-0."))
        s.remove(1, 1);
    return s;
}

static QString textAsNumber(const QString &value)
{
    QString s = value;
    // Ordinary blanks are dropped only at the front, non-breaking ones everywhere. An ordinary
    // blank inside the number stays and fails the pattern below.
    int i = 0;
    while (i < s.size() && s.at(i) == ' ')
        ++i;
    s.remove(0, i);
    s.remove(QChar(0x00A0));
    s.replace(',', '.');
    // A text of nothing but blanks counts as 0.
    if (s.isEmpty())
        return "0";
    // Takes "12", "12." and ".5", with or without a minus. A plus sign, an exponent or a second
    // point is refused, so "1.234,5", by now "1.234.5", raises the error.
    static const QRegularExpression plain("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$");
    if (!plain.match(s).hasMatch())
        throw KelvorError(10000, "Lib.CSQL", QString("Text „%1“ není číslo, nelze jej konvertovat do SQL.").arg(value));
    return s;
}

QString CSQL(const QVariant &value, bool AsNumber)
{
    // This test must come before isNull, which is true for an invalid variant too: the empty value
    // would otherwise be written as null.
    if (!value.isValid())
        return "''";
    if (value.isNull())
        return "null";
    const int type = value.metaType().id();
    // A type of our own gets its id at run time, so it cannot be a case label of the switch.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toSqlText();
    switch (type) {
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    // Kept apart from the other integers: a value above the signed 64-bit range would come out
    // negative through toLongLong.
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        // Through a number: a byte variant would turn into a character.
        return QString::number(value.toLongLong());
    case QMetaType::Double: case QMetaType::Float: {
        const double d = value.toDouble();
        // Infinity and NaN have no plain numeral to write.
        if (!std::isfinite(d))
            throw KelvorError(10000, "Lib.CSQL", QString("Číslo %1 nelze konvertovat do SQL.").arg(d));
        // A single keeps the seven digits it has.
        return CisloNaText(d, type == QMetaType::Float ? 7 : 15);
    }
    // An empty date field holds an invalid date: it is stored as no date.
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return "null";
        return "'" + value.toDate().toString("yyyy-MM-dd") + "'";
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return "null";
        // Midnight exactly is taken as a date without a time; any other time is written to whole
        // seconds.
        if (dt.time() == QTime(0, 0))
            return "'" + dt.date().toString("yyyy-MM-dd") + "'";
        return "'" + dt.toString("yyyy-MM-dd hh:mm:ss") + "'";
    }
    case QMetaType::QString:
        if (AsNumber)
            return textAsNumber(value.toString());
        return "'" + value.toString().replace('\'', "''") + "'";
    default:
        break;
    }
    // Only the number shown in the message differs; lists and all other kinds raise the same
    // error.
    int vbType = 9; // an object
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList)
        vbType = 8204;
    throw KelvorError(10000, "Lib.CSQL", QString("Data nelze konvertovat do SQL ( VarType=%1 )").arg(vbType));
}

static bool isNumeric(const QVariant &v)
{
    // Booleans are not counted as numbers, so porovnej compares them by their text.
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Currency>();
    }
}

// -1, 0 or 1 as variants compare.
static int porovnej(const QVariant &a, const QVariant &b)
{
    // One side that is no number is enough to compare both as texts: 10 against the text "9" then
    // ranks lower, since "1" comes before "9".
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.metaType() == QMetaType::fromType<Currency>() ? a.value<Currency>().toDouble() : a.toDouble();
        const double y = b.metaType() == QMetaType::fromType<Currency>() ? b.value<Currency>().toDouble() : b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

QVariant MinPole(const QVariantList &Pole)
{
    // value(0) gives an invalid variant for an empty list, where at(0) would be out of range. The
    // strict comparison keeps the first of equal elements.
    QVariant held = Pole.value(0);
    for (int i = 1; i < Pole.size(); ++i)
        if (porovnej(Pole.at(i), held) < 0)
            held = Pole.at(i);
    return held;
}

QVariant MaxPole(const QVariantList &Pole)
{
    QVariant held = Pole.value(0);
    for (int i = 1; i < Pole.size(); ++i)
        if (porovnej(Pole.at(i), held) > 0)
            held = Pole.at(i);
    return held;
}

QDate TextNaDatum(const QString &text)
{
    // The Czech form is tried first, then the ISO one. A longer text is read by its first ten
    // characters, so "2024-03-05 14:30:00" gives 5 March 2024.
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, "d.M.yyyy");
    if (!d.isValid())
        d = QDate::fromString(t, "yyyy-MM-dd");
    if (!d.isValid() && t.size() > 10)
        d = QDate::fromString(t.left(10), "yyyy-MM-dd");
    return d;
}

int PorovnejDatum(bool Vzestupne, const QString &Datum1, const QString &Datum2)
{
    const QDate d1 = TextNaDatum(Datum1);
    const QDate d2 = TextNaDatum(Datum2);
    // With 1.1.2024 and 2.1.2024 the result is -1 going up and 1 going down.
    if (Vzestupne)
        return d1 <= d2 ? -1 : 1;
    return d2 > d1 ? 1 : -1;
}

QString EscapujLike(const QString &text)
{
    QString s = text;
    // The backslash goes first, or those put before "%" and "_" would be doubled in turn. "50%"
    // becomes "50\%".
    s.replace('\\', "\\\\");
    s.replace('%', "\\%");
    s.replace('_', "\\_");
    return s;
}

QString ExcelSloupec(int Sloupec)
{
    // Counting from 0 makes the division come out: 52 gives 51, that is 1 and 25, hence "AZ". The
    // first letter is left out up to column 26.
    const int n = Sloupec - 1;
    QString s;
    if (n / 26 != 0)
        s += QChar('A' + n / 26 - 1);
    s += QChar('A' + n % 26);
    return s;
}
