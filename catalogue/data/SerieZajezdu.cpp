/*
 * Turns one set of parameters into a run of dated tours and saves the rows that remain.
 * GenerujZajezdy yields rows of text in the columns of Serie, which can be edited before UlozSerii
 * turns them back into Zajezd values. UlozSerii therefore checks every row it will save again, and
 * only then opens the transaction in which ZapisZajezd writes them one by one.
 */
#include "SerieZajezdu.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/Kody.h"
#include "core/data/CteniPoli.h"
#include "helpers/Lib.h"
#include "PravidlaZajezdu.h"
#include "Zajezd.h"

QString KontrolaSerie(const ParametrySerie &p)
{
    for (const QString *t : {&p.Stat, &p.Kod, &p.Rok, &p.Od, &p.Do, &p.Dny})
        if (t->isEmpty())
            return "Základní údaje musí být vyplněny.\n(Stát, Kód, Rok, Datum od, Datum do, Počet dnů)";
    const int dny = CtiPocet(p.Dny);
    if (dny <= 0)
        return "Počet dnů zájezdu musí být vyšší než 0.";
    // The sum is the step from one start to the next. One day with an offset of 0 gives 0 and
    // would repeat the same date for ever; a negative offset passes while the step stays at least
    // 1, as 7 days with -3 (step 3).
    if (dny - 1 + CtiPocet(p.Offset) < 1)
        return "Počet dnů zájezdu a počet dnů mezi zájezdy není zadán správně.";
    const QDate od = TextNaDatum(p.Od), konec = TextNaDatum(p.Do);
    if (!od.isValid() || !konec.isValid())
        return "Základní údaje musí být vyplněny.\n(Stát, Kód, Rok, Datum od, Datum do, Počet dnů)";
    if (od > konec)
        return "Datum začátku zájezdu je vyšší než datum ukončení.";
    return {};
}

QList<QStringList> GenerujZajezdy(const ParametrySerie &p)
{
    QList<QStringList> radky;
    if (!KontrolaSerie(p).isEmpty())
        return radky;
    const int dny = CtiPocet(p.Dny), offset = CtiPocet(p.Offset);
    const int plus = CtiPocet(p.UbytovaniPlus), minus = CtiPocet(p.UbytovaniMinus);
    const QDate konec = TextNaDatum(p.Do);
    // The third and fourth characters: "2031" gives "31", while a year typed with two digits gives
    // an empty text.
    const QString rok = p.Rok.mid(2, 2);
    QDate s = TextNaDatum(p.Od);
    for (int i = CtiPocet(p.Kod);; ++i) {
        // From 1 July with 7 days and offset 1, the tour ends on 7 July and the next would start
        // on 8 July. The row is listed only if the period ends after 8 July, so a period ending on
        // that day yields none.
        const QDate e = s.addDays(dny - 1), dalsi = e.addDays(offset);
        if (konec <= dalsi)
            break;
        QStringList r(Serie::PocetSloupcu);
        r[Serie::Inter] = "0";
        r[Serie::Stat] = p.Stat;
        // A start number of 7 in 2031 gives "07/31", then "08/31"; a number above 99 keeps all its
        // digits.
        r[Serie::Kod] = QString("%1/%2").arg(i, 2, 10, QChar('0')).arg(rok);
        r[Serie::Nazev] = p.Nazev;
        r[Serie::Od] = TextData(s);
        r[Serie::Do] = TextData(e);
        r[Serie::Dny] = p.Dny;
        // Both shifts are added with their sign, so a negative one moves the date earlier.
        r[Serie::UbytOd] = TextData(s.addDays(plus));
        r[Serie::UbytDo] = TextData(e.addDays(minus));
        r[Serie::Cena] = CtiCenu(p.Cena).toDisplay();
        r[Serie::Stav] = p.Stav;
        r[Serie::PocetMist] = p.PocetMist;
        r[Serie::PocetMistA] = p.PocetMistA;
        r[Serie::Pojisteni] = p.Pojisteni ? Zaskrtnuti::Ano : Zaskrtnuti::Ne;
        r[Serie::VlDoprava] = p.VlDoprava ? Zaskrtnuti::Ano : Zaskrtnuti::Ne;
        r[Serie::Dopravce] = p.Dopravce;
        r[Serie::Pruvodce] = p.Pruvodce;
        r[Serie::Pozn] = p.Poznamka;
        r[Serie::StavRadku] = StavRadku::Beze;
        radky << r;
        s = dalsi;
    }
    return radky;
}

// The tour of a row; false when one of its dates is no date (an accommodation date may be empty).
static bool zajezdRadku(const QStringList &r, const QString &Typ, Zajezd &z)
{
    z.Stat = r[Serie::Stat];
    z.Ident = r[Serie::Kod];
    z.Nazev = r[Serie::Nazev];
    z.Od = TextNaDatum(r[Serie::Od]);
    z.Do = TextNaDatum(r[Serie::Do]);
    z.UbytOd = TextNaDatum(r[Serie::UbytOd]);
    z.UbytDo = TextNaDatum(r[Serie::UbytDo]);
    z.Dny = CtiPocet(r[Serie::Dny]);
    z.Cena = CtiCenu(r[Serie::Cena]);
    z.Stav = r[Serie::Stav];
    z.PocetMist = CtiPocet(r[Serie::PocetMist]);
    z.PocetMistA = CtiPocet(r[Serie::PocetMistA]);
    z.Pojisteni = r[Serie::Pojisteni] == Zaskrtnuti::Ano;
    z.VlDoprava = r[Serie::VlDoprava] == Zaskrtnuti::Ano;
    z.Dopravce = r[Serie::Dopravce];
    z.Pruvodce = r[Serie::Pruvodce];
    z.Pozn = r[Serie::Pozn];
    z.Typ = Typ;
    // An invalid date is accepted only where the field was left blank; text that cannot be read as
    // a date fails the row.
    auto datum = [](const QString &t, const QDate &d) { return t.trimmed().isEmpty() || d.isValid(); };
    return z.Od.isValid() && z.Do.isValid() && datum(r[Serie::UbytOd], z.UbytOd) && datum(r[Serie::UbytDo], z.UbytDo);
}

void UlozSerii(Database &d, const QList<QStringList> &Radky, const QString &Typ, const QStringList &Ubytovani)
{
    // All tours are gathered and checked before the transaction starts, so a bad row stops the
    // save while nothing has been written.
    QList<Zajezd> zajezdy;
    for (int n = 0; n < Radky.size(); ++n) {
        // Skipped rows still count in n, so the number in a message is the row's place in the
        // whole list.
        if (Radky[n][Serie::StavRadku] == StavRadku::Smazany)
            continue;
        Zajezd z;
        if (!zajezdRadku(Radky[n], Typ, z))
            throw KelvorError(Chyba::Neplatne, "frmZajezdGenPreh",
                              QString("Řádek %1: datum není zadáno správně. Zájezdy nebyly uloženy.").arg(n + 1));
        if (const QString chyba = KontrolaZajezdu(z); !chyba.isEmpty())
            throw KelvorError(Chyba::Neplatne, "frmZajezdGenPreh", QString("Řádek %1: %2").arg(n + 1).arg(chyba));
        zajezdy << z;
    }
    QList<UbytovaniZajezdu> luzka;
    // Every accommodation passed in counts as ticked, so ZapisZajezd creates its beds for each new
    // tour.
    for (const QString &u : Ubytovani)
        luzka.append({u, true});
    Transakce t(d);
    for (Zajezd &z : zajezdy)
        ZapisZajezd(d, z, luzka);
    t.commit();
}
