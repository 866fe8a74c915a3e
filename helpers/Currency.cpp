#include "Currency.h"
#include "Chyby.h"
#include <QLocale>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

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

// A number text with a point; at most maxCele whole digits, the ten-thousandths within 64 bits.
static bool ctiCislo(QStringView text, int maxCele, int64_t *out)
{
    // Read in place: a save reads several amounts of every line.
    QStringView t = text.trimmed();
    bool neg = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        neg = t.front() == u'-';
        t = t.sliced(1);
    }
    const qsizetype dot = t.indexOf(u'.');
    const QStringView whole = dot < 0 ? t : t.first(dot);
    const QStringView frac = dot < 0 ? QStringView() : t.sliced(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    if (whole.size() > maxCele)
        return false;
    int64_t cele = 0;
    for (QChar c : whole) {
        if (c < u'0' || c > u'9')
            return false;
        cele = cele * 10 + (c.unicode() - '0');
    }
    int64_t zlomek = 0;
    for (qsizetype i = 0; i < frac.size(); ++i) {
        if (frac[i] < u'0' || frac[i] > u'9')
            return false;
        if (i < 4)
            zlomek = zlomek * 10 + (frac[i].unicode() - '0');
    }
    for (qsizetype i = frac.size(); i < 4; ++i)
        zlomek *= 10;
    // Four places are kept; the fifth rounds half away from zero.
    if (frac.size() > 4 && frac[4] >= u'5')
        ++zlomek;
    int64_t raw = 0;
    if (__builtin_mul_overflow(cele, Currency::Scale, &raw) || __builtin_add_overflow(raw, zlomek, &raw))
        return false;
    *out = neg ? -raw : raw;
    return true;
}

// Below 2^39 a double tells every amount of four places apart: the fraction is rounded to them,
// the whole part taken apart from it (a product of the whole value and 10000 beyond 2^53 would
// round away the last places). Beyond, it no longer does: the amount is the shortest decimal
// text that gives the same double, which is what was stored whenever that had at most fifteen
// digits (SQLite keeps fifteen of a real): a sum of amounts in haléře up to 10^13.
Currency Currency::fromDouble(double v)
{
    if (std::abs(v) >= 549755813888.0) {
        char b[400];
        const auto [konec, chyba] = std::to_chars(b, std::end(b), v, std::chars_format::fixed);
        int64_t raw = 0;
        if (chyba != std::errc() || !ctiCislo(QString::fromLatin1(b, konec - b), 15, &raw))
            throw mimoRozsah();
        return fromRaw(raw);
    }
    const double cele = std::trunc(v);
    return fromRaw(cele64(cele) * Scale) + fromRaw(int64_t(std::llround((v - cele) * Scale)));
}

Currency Currency::fromUnits(int64_t units)
{
    int64_t raw = 0;
    if (__builtin_mul_overflow(units, Scale, &raw))
        throw mimoRozsah();
    return fromRaw(raw);
}

bool Currency::parse(QStringView text, Currency *out)
{
    int64_t raw = 0;
    if (!ctiCislo(text, 14, &raw))
        return false;
    *out = fromRaw(raw);
    return true;
}

// The exact text of a NUMERIC column (the server's driver reads it so), whatever fits; else as
// a double.
static Currency zTextu(QStringView text)
{
    int64_t raw = 0;
    if (ctiCislo(text, 15, &raw))
        return Currency::fromRaw(raw);
    return Currency::fromDouble(text.toDouble());
}

Currency Currency::fromNumericText(QByteArrayView text)
{
    // A short ASCII text, widened in place.
    QVarLengthArray<char16_t, 48> u(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        u[i] = char16_t(uchar(text[i]));
    return text.isEmpty() ? Currency() : zTextu(QStringView(u.data(), u.size()));
}

Currency Currency::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return fromUnits(v.toLongLong());
    case QMetaType::ULongLong:
        if (v.toULongLong() > uint64_t(std::numeric_limits<int64_t>::max()))
            throw mimoRozsah();
        return fromUnits(v.toLongLong());
    case QMetaType::QString: case QMetaType::QByteArray:
        return zTextu(v.toString());
    default:
        break;
    }
    return fromDouble(v.toDouble());
}

namespace {

// The amounts' texts are written backwards into a buffer of their own, ending before K: a save
// writes several amounts of every line, a list several of every row. Each gives where its text
// begins.

// The number: no trailing zeros; Carka: a decimal comma and "0" before a fraction alone
// ("0,5", "-0,5"), else a point and no "0" (".5", "-.5").
char *cislo(int64_t raw, char *k, bool Carka)
{
    char *z = k;
    uint64_t a = raw < 0 ? 0 - uint64_t(raw) : uint64_t(raw);
    uint64_t frac = a % Currency::Scale;
    a /= Currency::Scale;
    if (frac) {
        int mist = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --mist;
        }
        while (mist-- > 0) {
            *--z = char('0' + frac % 10);
            frac /= 10;
        }
        *--z = Carka ? ',' : '.';
    }
    if (a != 0 || z == k || Carka) {
        do {
            *--z = char('0' + a % 10);
            a /= 10;
        } while (a);
    }
    if (raw < 0)
        *--z = '-';
    return z;
}

// "#0.00": two places (naSetiny), with the Czech decimal comma; no minus for what rounds to zero.
char *zobrazeni(int64_t raw, char *k)
{
    char *z = k;
    const int64_t r = Currency::fromRaw(raw).naSetiny().raw();
    uint64_t setiny = (r < 0 ? 0 - uint64_t(r) : uint64_t(r)) / 100;
    const bool minus = r < 0;
    *--z = char('0' + setiny % 10);
    *--z = char('0' + setiny / 10 % 10);
    *--z = ',';
    setiny /= 100;
    do {
        *--z = char('0' + setiny % 10);
        setiny /= 10;
    } while (setiny);
    if (minus)
        *--z = '-';
    return z;
}

} // namespace

Currency Currency::naSetiny() const
{
    // Half away from zero; the range's ends stay inside it.
    const uint64_t setiny = ((m_raw < 0 ? 0 - uint64_t(m_raw) : uint64_t(m_raw)) + 50) / 100;
    const int64_t r = int64_t(setiny * 100);
    return fromRaw(m_raw < 0 ? -r : r);
}

QString Currency::toSqlText() const
{
    char b[32];
    const char *z = cislo(m_raw, std::end(b), false);
    return QString::fromLatin1(z, std::end(b) - z);
}

QString Currency::toText() const
{
    char b[32];
    const char *z = cislo(m_raw, std::end(b), true);
    return QString::fromLatin1(z, std::end(b) - z);
}

QString Currency::toDisplay() const
{
    char b[32];
    const char *z = zobrazeni(m_raw, std::end(b));
    return QString::fromLatin1(z, std::end(b) - z);
}

void Currency::appendText(QByteArray &Out) const
{
    char b[32];
    const char *z = cislo(m_raw, std::end(b), true);
    Out.append(z, std::end(b) - z);
}

void Currency::appendDisplay(QByteArray &Out) const
{
    char b[32];
    const char *z = zobrazeni(m_raw, std::end(b));
    Out.append(z, std::end(b) - z);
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
