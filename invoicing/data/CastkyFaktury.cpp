#include "CastkyFaktury.h"
#include "core/data/Castky.h"
#include "core/data/CteniPoli.h"
#include <charconv>
#include <cmath>

namespace {

// The number at the start of a text: a sign, digits and one decimal point (the characters in
// Tecky), blanks skipped. 0 without one.
double cislo(const QString &Text, QStringView Tecky)
{
    // Read into a buffer of its own: a save reads the rate of every line.
    char b[64];
    int n = 0;
    bool tecka = false;
    for (const QChar c : QStringView(Text).trimmed()) {
        if (n == int(sizeof b))
            break;
        if (c == u' ')
            continue;
        if ((c == u'-' || c == u'+') && n == 0)
            b[n++] = char(c.unicode());
        else if (c >= u'0' && c <= u'9')
            b[n++] = char(c.unicode());
        else if (Tecky.contains(c) && !tecka) {
            tecka = true;
            b[n++] = '.';
        } else
            break;
    }
    // from_chars takes no plus sign.
    const char *z = n > 0 && b[0] == '+' ? b + 1 : b;
    double v = 0;
    const auto [konec, chyba] = std::from_chars(z, b + n, v);
    return chyba == std::errc() && konec == b + n ? v : 0;
}

} // namespace

CastkyRadku SpoctiRadek(Currency KcMJ, Currency Mnozstvi, int SlevaOdb, double ProcDane)
{
    // The discount at four places, a half to the even one.
    const __int128 d = __int128(KcMJ.raw()) * SlevaOdb;
    int64_t sleva = int64_t(d / 100);
    const int64_t zbytek = int64_t(d % 100);
    if (2 * std::abs(zbytek) > 100 || (2 * std::abs(zbytek) == 100 && sleva % 2 != 0))
        sleva += zbytek < 0 ? -1 : 1;
    CastkyRadku c;
    c.KcSleva = NaHalere(KcMJ - Currency::fromRaw(sleva));
    c.Kc = NaHalere(c.KcSleva * Mnozstvi.toDouble());
    c.KcDan = NaHalere(c.Kc * (ProcDane / 100));
    return c;
}

void PrepoctiRadek(QStringList &Radek, int SlevaOdb)
{
    using namespace RadekFaktury;
    const CastkyRadku c = SpoctiRadek(TextNaCastku(Radek[KcMJ]), TextNaCastku(Radek[Mnozstvi]), SlevaOdb,
                                      SazbaBunky(Radek[ProcDane]));
    Radek[KcSleva] = CastkaNaText(c.KcSleva);
    Radek[Kc] = CastkaNaText(c.Kc);
    Radek[KcDan] = CastkaNaText(c.KcDan);
}

double SazbaBunky(const QString &Text)
{
    return cislo(Text, u",.");
}

QString TextSazby(double Sazba)
{
    return QString::number(Sazba, 'g', 6).replace('.', ',');
}

QString ZadanaSazba(const QString &Text, double SazbaSnizena, double SazbaZakladni)
{
    const double v = cislo(Text, u",.");
    if (v > 0 && v < 15)
        return TextSazby(SazbaSnizena);
    if (v >= 15)
        return TextSazby(SazbaZakladni);
    return "0";
}

std::optional<int> SlevaZTextu(const QString &Text)
{
    const double v = std::nearbyint(cislo(Text, u"."));   // the default rounding: a half to even
    if (v < 0 || v > 100)
        return std::nullopt;
    return int(v);
}

QString ZalohaZTextu(const QString &Text)
{
    const Currency c = TextNaCastku(Text);
    return CastkaNaText(c < Currency() ? -c : c);
}

QString DatumFaktury(const QString &Text)
{
    const std::optional<QDate> d = DatumPole(Text);
    return d && d->isValid() ? TextData(*d) : QString();
}
