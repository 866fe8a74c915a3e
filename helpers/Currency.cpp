#include "Currency.h"
#include "Chyby.h"
#include <QLocale>
#include <cmath>

static KelvorError mimoRozsah()
{
    return KelvorError(Chyba::Preteceni, "Currency", "Částka je mimo povolený rozsah.");
}

// A whole number held in a double, in 64 bits; the error when it does not fit.
static int64_t cele64(double x)
{
    // 2^63 is exact in a double; a NaN fails both comparisons.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0))
        throw mimoRozsah();
    return int64_t(x);
}

// The whole part apart from the fraction: a product of the whole value and 10000 beyond 2^53
// would round away the last places.
Currency Currency::fromDouble(double v)
{
    const double cele = std::trunc(v);
    int64_t raw = 0;
    if (__builtin_mul_overflow(cele64(cele), Scale, &raw))
        throw mimoRozsah();
    return fromRaw(raw) + fromRaw(int64_t(std::llround((v - cele) * Scale)));
}

// A number text with a point; at most maxCele whole digits, the ten-thousandths within 64 bits.
static bool ctiCislo(const QString &text, int maxCele, int64_t *out)
{
    QString t = text.trimmed();
    bool neg = false;
    if (t.startsWith('-')) { neg = true; t.remove(0, 1); }
    else if (t.startsWith('+')) t.remove(0, 1);
    const int dot = t.indexOf('.');
    const QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    for (QChar c : whole + frac)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    if (whole.size() > maxCele)
        return false;
    // Four places are kept; the fifth rounds half away from zero.
    const bool roundUp = frac.size() > 4 && frac.at(4) >= '5';
    frac = frac.left(4).leftJustified(4, '0');
    int64_t raw = 0;
    if (__builtin_mul_overflow(whole.isEmpty() ? 0 : whole.toLongLong(), Currency::Scale, &raw) ||
        __builtin_add_overflow(raw, frac.toLongLong() + (roundUp ? 1 : 0), &raw))
        return false;
    *out = neg ? -raw : raw;
    return true;
}

bool Currency::parse(const QString &text, Currency *out)
{
    int64_t raw = 0;
    if (!ctiCislo(text, 14, &raw))
        return false;
    *out = fromRaw(raw);
    return true;
}

Currency Currency::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return fromUnits(v.toLongLong());
    case QMetaType::QString: case QMetaType::QByteArray: {
        // The exact text of a NUMERIC column (the server's driver reads it so), whatever fits.
        int64_t raw = 0;
        if (ctiCislo(v.toString(), 15, &raw))
            return fromRaw(raw);
        break;
    }
    default:
        break;
    }
    return fromDouble(v.toDouble());
}

QString Currency::toSqlText() const
{
    const int64_t a = m_raw < 0 ? -m_raw : m_raw;
    QString s = QString::number(a / Scale);
    int64_t frac = a % Scale;
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, '0');
        while (f.endsWith('0'))
            f.chop(1);
        s = (s == "0" ? QString() : s) + '.' + f;
    }
    return (m_raw < 0 ? "-" : "") + s;
}

QString Currency::toText() const
{
    QString s = toSqlText();
    if (s.startsWith('.'))
        s.prepend('0');
    else if (s.startsWith("-."))
        s.insert(1, '0');
    return s.replace('.', ',');
}

QString Currency::toDisplay() const
{
    // Two places, half away from zero, with the Czech decimal comma.
    const int64_t a = m_raw < 0 ? -m_raw : m_raw;
    const int64_t cents = (a + 50) / 100;
    const QString s = QString::number(cents / 100) + ',' + QString::number(cents % 100).rightJustified(2, '0');
    return (m_raw < 0 && cents ? "-" : "") + s;
}

Currency Currency::operator+(Currency o) const
{
    int64_t r = 0;
    if (__builtin_add_overflow(m_raw, o.m_raw, &r))
        throw mimoRozsah();
    return fromRaw(r);
}

Currency Currency::operator-(Currency o) const
{
    int64_t r = 0;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
        throw mimoRozsah();
    return fromRaw(r);
}

Currency Currency::operator*(double f) const
{
    return fromRaw(cele64(std::round(double(m_raw) * f)));
}
