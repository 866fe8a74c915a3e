#pragma once
#include <QByteArrayView>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>

// A money amount: a 64-bit count of ten-thousandths, as currency columns hold it.
// Arithmetic is exact; conversion from a double rounds to four places. A result beyond the
// range (about ±922 337 203 685 477,58) raises KelvorError (Chyba::Preteceni) instead of
// wrapping round.
class Currency
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static Currency fromDouble(double v);
    // Whole units, e.g. Currency::fromUnits(12) is 12.0000; beyond the range refused as a result is.
    static Currency fromUnits(int64_t units);
    // Reads "12.5", "-3", "1234.5678" (a point, at most four places beyond are rounded). False when not a number.
    static bool parse(QStringView text, Currency *out);
    // A value read from the database or a variant: whole numbers and texts with a point exactly,
    // a double rounded to four places (beyond 2^39 read as fromDouble says), Currency itself.
    // A value beyond the range is refused as a result is, whichever engine gave it.
    static Currency fromVariant(const QVariant &v);
    // The text of a NUMERIC column as the server sends it, read as fromVariant reads that text;
    // an empty text is 0.
    static Currency fromNumericText(QByteArrayView text);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // The locale-independent number text: ".5", "-1234.5678", "0", no trailing zeros.
    QString toSqlText() const;
    // The number as the Czech settings write it: a decimal comma, no trailing zeros: "12,5", "0,25".
    QString toText() const;
    // Two decimals with a decimal comma, "#0.00".
    QString toDisplay() const;
    // The amount as toDisplay shows it: rounded to two places, half away from zero.
    Currency naSetiny() const;
    // toText and toDisplay written at the end of Out (a list's row in UTF-8).
    void appendText(QByteArray &Out) const;
    void appendDisplay(QByteArray &Out) const;

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const { return Currency() - *this; }
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    // Multiplying by a count or a rate rounds the product half away from zero.
    Currency operator*(double f) const;
    constexpr auto operator<=>(const Currency &) const = default;

private:
    int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)
