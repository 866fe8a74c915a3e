#include "Currency.h"
#include <QLocale>
#include <cmath>

Currency Currency::fromDouble(double v)
{
    return fromRaw(int64_t(std::llround(v * Scale)));
}

bool Currency::parse(const QString &text, Currency *out)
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
    if (whole.size() > 14)
        return false;
    int64_t raw = whole.isEmpty() ? 0 : whole.toLongLong() * Scale;
    // Four places are kept; the fifth rounds half away from zero.
    const bool roundUp = frac.size() > 4 && frac.at(4) >= '5';
    frac = frac.left(4).leftJustified(4, '0');
    raw += frac.toLongLong() + (roundUp ? 1 : 0);
    *out = fromRaw(neg ? -raw : raw);
    return true;
}

Currency Currency::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    if (v.metaType().id() == QMetaType::QString) {
        Currency c;
        return parse(v.toString(), &c) ? c : Currency();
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

Currency Currency::operator*(double f) const
{
    return fromRaw(int64_t(std::llround(double(m_raw) * f)));
}
