/*
 * Rounds money amounts, spells them out in Czech and converts them to and from text. Apart from
 * the double rounding, the arithmetic is done on the raw integer of Currency, in ten-thousandths,
 * so no binary fraction enters. For a document the amount goes to tenths first, then by the
 * settings in s_param, and the words are made from that final amount. Text input goes through one
 * parser that accepts a comma or a point.
 */
#include "Castky.h"
#include "helpers/Chyby.h"
#include "Database.h"
#include <QSqlQuery>
#include <cmath>

// Mode 0 rounds half away from zero, 1 away from zero, 2 towards zero; another mode gives 0. With
// Digits 2, 1.005 gives 1.01 in mode 0, and -2.341 gives -2.35 in mode 1 but -2.34 in mode 2.
double Zaokrouhli(double Value, int Digits, int Mode)
{
    const double p = std::pow(10.0, Digits);
    const double x = Value * p;
    // Fifteen significant digits drop the noise of the multiplication (2.675 * 100).
    auto bezSumu = [](double v) { return QString::number(v, 'G', 15).toDouble(); };
    switch (Mode) {
    case 0:
        return std::trunc(bezSumu(x + (Value < 0 ? -0.5 : 0.5))) / p;
    case 1: {
        const double r = bezSumu(x);
        if (r != std::trunc(r))
            return (std::trunc(r) + (Value < 0 ? -1 : 1)) / p;
        return r / p;
    }
    case 2:
        return std::trunc(bezSumu(x)) / p;
    default:
        return 0;
    }
}

// Division rounded down for a positive b. C++ truncates towards zero, so a negative a with a
// remainder needs one less: -3 / 2 gives -2, not -1.
static int64_t dolu(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// Both flags round down to whole crowns, OkrCele alone to the nearest crown, OkrDole alone down to
// a half, and neither to the nearest half. Down means towards minus infinity: with both flags
// -2.10 becomes -3.
Currency ZaokrouhliCastku(Currency Castka, bool OkrCele, bool OkrDole)
{
    const int64_t r = Castka.raw();
    const int64_t koruna = Currency::Scale;
    const int64_t pul = koruna / 2;
    if (OkrCele && OkrDole)
        return Currency::fromRaw(dolu(r, koruna) * koruna);
    if (OkrCele) {
        int64_t q = dolu(r, koruna);
        const int64_t zbytek = r - q * koruna;
        // A tie goes to the even crown: 2.50 gives 2 and 3.50 gives 4. The remainder is never
        // negative, as dolu rounds down, so this holds below zero too.
        if (zbytek > pul || (zbytek == pul && q % 2 != 0))
            ++q;
        return Currency::fromRaw(q * koruna);
    }
    if (OkrDole)
        return Currency::fromRaw(dolu(r, pul) * pul);
    // Adding half a step before rounding down sends ties upwards: 2.25 gives 2.50, and -2.25 gives
    // -2.00.
    return Currency::fromRaw(dolu(r + pul / 2, pul) * pul);
}

// Indexed by the number itself, up to 19, because the teens have words of their own; desitky is
// indexed by the tens digit.
static const char *const jednotky[20] = {
    "", "jedna", "dva", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět", "deset",
    "jedenáct", "dvanáct", "třináct", "čtrnáct", "patnáct", "šestnáct", "sedmnáct", "osmnáct", "devatenáct"};
static const char *const desitky[10] = {
    "", "", "dvacet", "třicet", "čtyřicet", "padesát", "šedesát", "sedmdesát", "osmdesát", "devadesát"};

// The words of one group of three digits; skupina 1 crowns, 2 thousands, 3 millions, 4 milliards.
static QString slovaSkupiny(const QString &trojice, int skupina, const QString &Mena)
{
    QString s;
    const int h = trojice.at(0).digitValue();
    const QString t = trojice.mid(1);
    const int tn = t.toInt();
    if (h == 1)
        s += "sto";
    else if (h == 2)
        s += "dvěstě";
    else if (h == 3 || h == 4)
        s += QString::fromUtf8(jednotky[h]) + "sta";
    else if (h >= 5)
        s += QString::fromUtf8(jednotky[h]) + "set";

    if (tn >= 10 && tn <= 19)
        s += QString::fromUtf8(jednotky[tn]);
    else if (tn != 0 && tn % 10 == 0)
        s += QString::fromUtf8(desitky[tn / 10]);
    else if (tn != 0) {
        // Compared as two-digit text, so only a group ending in 01 or 02 matches; 21 thousand goes
        // to the tables and gives "dvacetjedna".
        if (t == "01" && (skupina == 2 || skupina == 3 || Mena == "USD"))
            s += "jeden";
        else if (t == "02" && skupina == 4)
            s += "dvě";
        else
            s += QString::fromUtf8(desitky[tn / 10]) + QString::fromUtf8(jednotky[tn % 10]);
    }

    // The unit's form follows the last two digits: 3000 gives "třitisíce", 5000 "pěttisíc". Crowns
    // get no unit here, since the caller appends the currency.
    const bool dvaAzCtyri = tn >= 2 && tn <= 4;
    if (skupina == 2)
        s += dvaAzCtyri ? "tisíce" : "tisíc";
    else if (skupina == 3)
        s += tn == 1 ? "milion" : (dvaAzCtyri ? "miliony" : "milionů");
    else if (skupina == 4)
        s += tn == 1 ? "miliarda" : (dvaAzCtyri ? "miliardy" : "miliard");
    return s;
}

QString SlovaCastky(Currency Castka, const QString &Mena)
{
    // A negative amount has no wording of its own: the words of its size after "minus".
    if (Castka < Currency())
        return "minus " + SlovaCastky(-Castka, Mena);
    const QString text = Castka.toSqlText();
    const int tecka = text.indexOf('.');
    QString cele = tecka < 0 ? text : text.left(tecka);
    const QString haler = tecka < 0 ? QString() : text.mid(tecka + 1).leftJustified(2, '0');
    if (cele == "0")
        return "nula " + Mena;
    const bool nula = cele.isEmpty();
    if (nula)
        cele = "000";
    // Padding with zeros to full groups of three: "1234" becomes "001234", read from the right as
    // 234 and 001. With the text "1234.5" and Kč the result is "jedentisícdvěstětřicetčtyři Kč,
    // 50hal".
    cele = cele.rightJustified((cele.size() + 2) / 3 * 3, '0');

    QString vysledek;
    const int skupin = int(cele.size()) / 3;
    for (int skupina = 1; skupina <= skupin; ++skupina) {
        const QString trojice = cele.mid(cele.size() - 3 * skupina, 3);
        QString slova;
        if (trojice != "000") {
            // Unit names end at milliards, so a nonzero fifth group discards the words collected
            // so far instead of letting a smaller amount be read.
            if (skupina >= 5) {
                vysledek = " ???";
                continue;
            }
            slova = slovaSkupiny(trojice, skupina, Mena);
        } else if (nula) {
            slova = "nula";
        }
        // Outside the test for zeros, so that 1000 still ends with its currency.
        if (skupina == 1) {
            slova += " " + Mena;
            if (!haler.isEmpty())
                slova += ", " + haler + "hal";
        }
        vysledek = slova + vysledek;
    }
    return vysledek;
}

// With Zaokrouhlit the caller's Castka is overwritten by the rounded amount, so that figure and
// words agree. Without it the database is not read and Castka stays unchanged.
QString CastkaSlovy(Currency &Castka, const QString &Mena, bool Zaokrouhlit)
{
    if (Zaokrouhlit) {
        QSqlQuery q = db().OpenRecordset("select okrcele, okrdole from s_param");
        if (!q.next())
            throw KelvorError(Chyba::ZadnyRadek, "CastkaSlovy", "V tabulce s_param chybí řádek s nastavením systému.");
        Castka = ZaokrouhliCastku(Castka, q.value(0).toInt() != 0, q.value(1).toInt() != 0);
    }
    return SlovaCastky(Castka, Mena);
}

// Rounded to a multiple of Krok ten-thousandths, half away from zero.
static Currency naNasobek(Currency Castka, int64_t Krok)
{
    // Rounding the size and restoring the sign afterwards makes both signs behave alike: to
    // hundredths, 0.005 gives 0.01 and -0.005 gives -0.01.
    const int64_t r = Castka.raw();
    const int64_t zaokrouhleno = ((r < 0 ? -r : r) + Krok / 2) / Krok * Krok;
    return Currency::fromRaw(r < 0 ? -zaokrouhleno : zaokrouhleno);
}

Currency NaDesetiny(Currency Castka)
{
    return naNasobek(Castka, 1000);
}

Currency NaHalere(Currency Castka)
{
    return naNasobek(Castka, 100);
}

CastkaDokladu CastkaNaDokladu(Currency Castka)
{
    CastkaDokladu d;
    d.Zaokrouhleno = NaDesetiny(Castka);
    d.Slovy = CastkaSlovy(d.Zaokrouhleno, QStringLiteral("Kč"), true);
    // Must follow CastkaSlovy, which rounds Zaokrouhleno again. With both settings off, 12.34 goes
    // to 12.3, then to 12.5, and the difference is 0.16.
    d.Zaokrouhleni = d.Zaokrouhleno - Castka;
    return d;
}

QList<QPair<QString, QVariant>> ParametryCastkyDokladu(Currency Castka)
{
    const CastkaDokladu d = CastkaNaDokladu(Castka);
    return {{QStringLiteral("castslovy"), d.Slovy},
            {QStringLiteral("pZaokrouhleni"), QVariant::fromValue(d.Zaokrouhleni)},
            {QStringLiteral("pZaokrouhleno"), QVariant::fromValue(d.Zaokrouhleno)}};
}

// The number at the start of a text with "." as the decimal point: blanks are skipped and the
// first character that cannot continue the number ends it; no number gives 0.
static Currency ctiCastku(const QString &text)
{
    QString znamenko, cele, zlomek;
    bool tecka = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Blanks are skipped inside the number too, including no-break ones, so grouped thousands
        // read as one number.
        if (u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == 0x00A0 || u == 0x202F)
            continue;
        // A sign counts only before the first digit or point, and a second point ends the number:
        // "12-5" reads as 12, "1.2.3" as 1.2.
        if ((u == '-' || u == '+') && znamenko.isEmpty() && cele.isEmpty() && !tecka)
            znamenko = c;
        else if (u >= '0' && u <= '9')
            (tecka ? zlomek : cele) += c;
        else if (u == '.' && !tecka)
            tecka = true;
        else
            break;
    }
    // Leading zeros are dropped, so a plain "0" also ends in the empty case below and returns
    // zero.
    while (cele.startsWith('0'))
        cele.remove(0, 1);
    if (cele.isEmpty() && zlomek.isEmpty())
        return {};
    Currency c;
    if (!Currency::parse(znamenko + cele + "." + zlomek, &c))
        throw KelvorError(Chyba::Preteceni, "Castky", QString("Částka „%1“ je příliš velká.").arg(text.trimmed()));
    return c;
}

// Text is rewritten to the form of toText, while the display form is returned. If the amount is
// too large, the exception leaves Text with only its commas changed to points.
QString FormatCastky(QString &Text)
{
    Text.replace(',', '.');
    const Currency c = ctiCastku(Text);
    Text = c.toText();
    return c.toDisplay();
}

Currency TextNaCastku(const QString &Text)
{
    return ctiCastku(QString(Text).replace(',', '.'));
}

QString CastkaNaText(Currency Castka)
{
    return Castka.toDisplay();
}

QString CastkaSMezerami(Currency Castka)
{
    int64_t r = Castka.raw();
    const bool minus = r < 0;
    if (minus)
        r = -r;
    // From ten-thousandths to hundredths, half away from zero, as the sign was taken off before.
    r = (r + 50) / 100;
    QString cele = QString::number(r / 100);
    // Going from the right keeps the remaining positions valid: 1234567 becomes "1234 567", then
    // "1 234 567".
    for (int i = int(cele.size()) - 3; i > 0; i -= 3)
        cele.insert(i, ' ');
    // The sign is dropped when the amount rounds to zero: -0.004 gives "0,00".
    return QString(minus && r ? "-" : "") + cele + "," + QString::number(r % 100).rightJustified(2, '0');
}
