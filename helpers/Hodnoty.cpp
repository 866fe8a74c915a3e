/*
 * Formats numbers by a pattern and turns typed dates into QDate or a uniform text. UpravCislo
 * reads with CisloZTextu and passes the number to FormatCisla; UpravDatum uses CtiDatum unless the
 * text is too short for a date. Text that is no date ends up empty, while text without a number is
 * formatted as 0.
 */
#include "Hodnoty.h"
#include "CteniBunek.h"
#include <QRegularExpression>
#include <cmath>

QString FormatCisla(double value, const QString &format)
{
    if (format.isEmpty()) {
        // The plain number: no trailing zeros, a decimal comma.
        QString s = QString::number(value, 'g', 15);
        return s.replace('.', ',');
    }
    const qsizetype point = format.indexOf('.');
    const QString whole = point < 0 ? format : format.left(point);
    const QString fraction = point < 0 ? QString() : format.mid(point + 1);
    const int decimals = int(fraction.count('0') + fraction.count('#'));
    const int minDigits = int(whole.count('0'));
    const bool groups = whole.contains(' ') || whole.contains(',');

    // Halves round away from zero on the decimal value the user sees (1,005 gives 1,01), not
    // on its nearest binary fraction.
    const double scale = std::pow(10.0, decimals);
    // The inner rounding to six more places lifts 100.49999999999999 (1.005 * 100) to 100.5, which
    // the outer one takes to 101.
    const double rounded = std::round(std::round(std::abs(value) * scale * 1e6) / 1e6) / scale;
    QString s = QString::number(rounded, 'f', decimals);
    QString integer = s.section('.', 0, 0);
    QString decimal = s.section('.', 1, 1);
    // "#" places after the decimal comma drop their trailing zeros.
    const int required = int(fraction.count('0'));
    while (decimal.size() > required && decimal.endsWith('0'))
        decimal.chop(1);
    // Without a "0" before the point, 0.5 in "#.00" becomes ",50".
    if (integer == "0" && minDigits == 0)
        integer.clear();
    while (integer.size() < minDigits)
        integer.prepend('0');
    if (groups)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, ' ');
    QString out = integer;
    if (!decimal.isEmpty())
        out += ',' + decimal;
    // Tested on the finished text, so -0.001 in "0.00" gives "0,00" without a minus.
    const bool zero = !out.contains(QRegularExpression("[1-9]"));
    if (value < 0 && !zero)
        out.prepend('-');
    return out;
}

QString UpravCislo(const QString &text, const QString &format)
{
    return FormatCisla(CisloZTextu(text), format);
}

QDate CtiDatum(const QString &text, const QDate &dnes)
{
    // The month takes two digits if the rest still matches: "1.12" is 1 December, "1.12024" is 1
    // January 2024.
    static const QRegularExpression datum("^(\\d{1,2})\\.\\s*(\\d{1,2})\\.?\\s*(\\d{2}|\\d{4})?$");
    const QRegularExpressionMatch m = datum.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    // A missing year is that of dnes; 29 means 2029, 30 means 1930.
    int year = dnes.year();
    const QString y = m.captured(3);
    if (y.size() == 4)
        year = y.toInt();
    else if (y.size() == 2)
        year = y.toInt() + (y.toInt() < 30 ? 2000 : 1900);
    // Day and month are range-checked only here: "31.2." gives an invalid QDate.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString UpravDatum(const QString &text, const QDate &dnes)
{
    const QString t = text.trimmed();
    QDate d;
    if (t.size() < 3) {
        // A day of the current month; halves round to the even day.
        const double day = std::nearbyint(CisloZTextu(t));
        // Day 31 in a shorter month leaves d invalid, so the result is empty.
        if (day >= 1 && day <= 31)
            d = QDate(dnes.year(), dnes.month(), int(day));
    } else {
        d = CtiDatum(t, dnes);
    }
    return d.isValid() ? d.toString("dd.MM.yyyy") : QString();
}

QString ChybaData(const QString &Pole)
{
    return QString("Pole „%1“ neobsahuje platné datum (dd.mm.rrrr).").arg(Pole);
}
