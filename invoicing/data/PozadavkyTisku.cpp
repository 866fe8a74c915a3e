/*
 * Turns the facts of an invoice into a print request, a template name with an ordered list of
 * parameters. NactiFaktaFaktury gathers the facts from the stored header and the caller's VAT
 * settings. The three request functions then work from those facts and their arguments alone,
 * without the database. SDaniFaktury decides for both the invoice and its receipt whether they
 * print with VAT, so the two agree.
 */
#include "PozadavkyTisku.h"
#include "DataFaktury.h"
#include "UlozeniFaktury.h"
#include "core/data/Database.h"

namespace {

// The title of the kind; empty for a kind that has none.
QString Nadpis(const QVariant &DruhFa, bool PlatceDPH)
{
    // A Null kind reads as an empty text here, matches no letter and ends with no title.
    const QString druh = DruhFa.toString();
    if (druh == "F")
        return PlatceDPH ? QStringLiteral("FAKTURA - DAŇOVÝ DOKLAD") : QStringLiteral("FAKTURA");
    if (druh == "Z")
        return QStringLiteral("ZÁLOHOVÁ FAKTURA");
    if (druh == "P")
        return QStringLiteral("PROFORMA FAKTURA");
    // This "S" is the kind, a cancellation, and has nothing to do with the type "S" that chooses
    // the template.
    if (druh == "S")
        return QStringLiteral("FAKTURA - STORNO");
    if (druh == "D")
        return QStringLiteral("DOBROPIS");
    return QString();
}

QVariant TextNeboNull(const QString &Text, bool Poslat)
{
    // The parameter is sent either way; an invalid QVariant stands for Null.
    return Poslat ? QVariant(Text) : QVariant();
}

// Both name pairs: the one the lines' length chooses, the other Null.
void Jmena(QList<QPair<QString, QVariant>> &p, const FaktaFaktury &F)
{
    // One long line moves both to the smaller print: with 46 characters in Nazev and 10 in Jmeno,
    // Nazev8 and Jmeno8 are filled and the other pair is Null. At exactly 45 the larger pair is
    // still used.
    const bool dlouhe = F.Nazev.size() > 45 || F.Jmeno.size() > 45;
    p << qMakePair(QStringLiteral("Nazev10"), TextNeboNull(F.Nazev, !dlouhe))
      << qMakePair(QStringLiteral("Jmeno10"), TextNeboNull(F.Jmeno, !dlouhe))
      << qMakePair(QStringLiteral("Nazev8"), TextNeboNull(F.Nazev, dlouhe))
      << qMakePair(QStringLiteral("Jmeno8"), TextNeboNull(F.Jmeno, dlouhe));
}

void Sazby(QList<QPair<QString, QVariant>> &p, const FaktaFaktury &F)
{
    p << qMakePair(QStringLiteral("DS"), QVariant(F.SazbaSnizena))
      << qMakePair(QStringLiteral("DZ"), QVariant(F.SazbaZakladni));
}

} // namespace

bool SDaniFaktury(const FaktaFaktury &F)
{
    // Null needs its own test: as a text it would be empty, differ from "Z" and count as with VAT.
    return F.PlatceDPH && !F.DruhFa.isNull() && F.DruhFa.toString() != "Z";
}

std::optional<PozadavekTisku> PozadavekFaktury(const FaktaFaktury &F)
{
    // Chooses the template and, further down, whether the rates are sent, so DS and DZ go only
    // with the VAT templates. A payer's invoice of type "Z" and kind "F" prints with faz, the same
    // invoice of kind "Z" with fabdz.
    const bool dan = SDaniFaktury(F);
    PozadavekTisku p;
    if (F.TypFa == "K")
        p.Sablona = dan ? "fa" : "fabd";
    else if (F.TypFa == "Z")
        p.Sablona = dan ? "faz" : "fabdz";
    else if (F.TypFa == "S")
        p.Sablona = dan ? "fas" : "fabds";
    else
        return std::nullopt;
    // The title takes the payer flag rather than dan; for kind "F", the one title that depends on
    // it, the two are equal.
    const QString nadpis = Nadpis(F.DruhFa, F.PlatceDPH);
    p.Parametry << qMakePair(QStringLiteral("pInter"), QVariant(F.Inter))
                << qMakePair(QStringLiteral("Nadpis"), TextNeboNull(nadpis, !nadpis.isEmpty()));
    Jmena(p.Parametry, F);
    if (dan)
        Sazby(p.Parametry, F);
    return p;
}

PozadavekTisku PozadavekDokladu(const FaktaFaktury &F, const QList<QPair<QString, QVariant>> &Castka,
                                const QDate &Datum)
{
    // The type plays no part here, so a receipt request is made for any type.
    const bool dan = SDaniFaktury(F);
    PozadavekTisku p{dan ? "pd" : "pdbd", {}};
    p.Parametry << qMakePair(QStringLiteral("pInter"), QVariant(F.Inter));
    // Appends the caller's parameters one by one, in their order, between the key and the date.
    p.Parametry << Castka;
    p.Parametry << qMakePair(QStringLiteral("pDatTisku"), QVariant(Datum));
    if (dan)
        Sazby(p.Parametry, F);
    return p;
}

std::optional<PozadavekTisku> PozadavekDodacihoListu(const FaktaFaktury &F)
{
    PozadavekTisku p;
    if (F.TypFa == "K")
        p.Sablona = "dl";
    else if (F.TypFa == "Z" || F.TypFa == "S")
        p.Sablona = "dls";
    else
        return std::nullopt;
    // The title is fixed, whatever the kind, and no rates are sent.
    p.Parametry << qMakePair(QStringLiteral("pInter"), QVariant(F.Inter))
                << qMakePair(QStringLiteral("Nadpis"), QVariant(QStringLiteral("DODACÍ LIST")));
    Jmena(p.Parametry, F);
    return p;
}

bool JeHotovost(Database &d, const QString &FUhrady)
{
    // A form of payment that the code list does not hold counts 0 and so is not cash.
    return d.Scalar("select count(*) from S_CisB where Ciselnik = 'formauhrady' and Hodnota = ? and Ext1 = '1'",
                    {FUhrady}).toInt() != 0;
}

std::optional<FaktaFaktury> NactiFaktaFaktury(Database &d, int Inter, bool PlatceDPH, double SazbaSnizena,
                                              double SazbaZakladni)
{
    const std::optional<HlavickaFaktury> h = NactiHlavickuFaktury(d, Inter);
    if (!h)
        return std::nullopt;
    // Filled by position: the order must follow the fields of FaktaFaktury, and the two rates,
    // both double, could be swapped without a compile error. The type and kind are trimmed because
    // they are compared with single letters, and a Null kind stays Null for SDaniFaktury.
    return FaktaFaktury{Inter,
                        h->TypFa.trimmed(),
                        h->DruhFa.isNull() ? QVariant() : QVariant(h->DruhFa.trimmed()),
                        h->Nazev,
                        h->Jmeno,
                        PlatceDPH,
                        SazbaSnizena,
                        SazbaZakladni,
                        h->Kc,
                        h->FUhrady};
}
