/*
 * Recomputes the dependent texts of the tour editor when one of its fields is left. Each rule
 * first tries to read the field just left, rewrites it in its shown form, and then derives the day
 * counts or free places from the texts in PoleZajezdu. The texts are the only state, so a derived
 * field must be written before another one is computed from it.
 */
#include "PravidlaZajezdu.h"
#include "core/data/CteniPoli.h"
#include "helpers/Lib.h"
#include "helpers/CteniBunek.h"
#include <QDate>
#include <cmath>
#include <limits>

int CtiPocet(const QString &Text)
{
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The limits are tested on the
    // double because converting one outside the range of int is undefined.
    const double n = std::round(CisloZTextu(Text));
    // A count too large for a whole number is left to the save's range check.
    if (n > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(n);
}

Currency CtiCenu(const QString &Text)
{
    return Currency::fromDouble(CisloZTextu(Text));
}

QString TextPoctu(int Pocet)
{
    return QString::number(Pocet);
}

QString TextCeny(Currency Cena)
{
    return Cena == Currency() ? QString() : Cena.toText();
}

QString PocetDnu(const QString &Od, const QString &Do)
{
    const QDate od = TextNaDatum(Od), d = TextNaDatum(Do);
    if (!od.isValid() || !d.isValid())
        return {};
    // The 1st to the 7th of a month is 6 days apart and counts as 7. An end before its start gives
    // 0 or a negative count, not an empty text.
    return QString::number(od.daysTo(d) + 1);
}

void OpustenoDatum(PoleZajezdu &p, DatumZajezdu Pole)
{
    // The order must match the enumerators of DatumZajezdu, whose value is the index.
    QString *pole[] = {&p.Od, &p.Do, &p.UbytOd, &p.UbytDo};
    QString &text = *pole[int(Pole)];
    const std::optional<QDate> d = DatumPole(text);
    if (!d)
        return;
    text = TextData(*d);
    if (text.isEmpty())
        return;
    if (Pole == DatumZajezdu::Od || Pole == DatumZajezdu::Do) {
        p.Dny = PocetDnu(p.Od, p.Do);
        // The accommodation takes the tour's dates while it has none of its own.
        QString &ubytovani = Pole == DatumZajezdu::Od ? p.UbytOd : p.UbytDo;
        // An accommodation date of its own is kept, and as nothing about the accommodation
        // changed, its day count stays too.
        if (!ubytovani.trimmed().isEmpty())
            return;
        ubytovani = text;
    }
    p.UbytDny = PocetDnu(p.UbytOd, p.UbytDo);
}

// A count written as its field shows it; a text that is no whole number stays as typed.
static bool upravPocet(QString &Text)
{
    const std::optional<int> n = CisloPole(Text);
    if (n)
        Text = TextPoctu(*n);
    return n.has_value();
}

void OpustenyDny(PoleZajezdu &p)
{
    upravPocet(p.Dny);
}

void OpustenaCena(PoleZajezdu &p)
{
    if (const std::optional<Currency> c = CastkaPole(p.Cena))
        p.Cena = TextCeny(*c);
}

void PrepoctiSkupiny(PoleZajezdu &p)
{
    // With 50 places in all, 40 by bus, 10 of them occupied and 5 reserved, VolneA is 25 and
    // PocetMistV is 10. VolneV comes last because it reads the PocetMistV just written.
    p.VolneA = TextPoctu(CtiPocet(p.PocetMistA) - CtiPocet(p.ObsazenoA) - CtiPocet(p.RezervaceA));
    p.PocetMistV = TextPoctu(CtiPocet(p.PocetMist) - CtiPocet(p.PocetMistA));
    p.VolneV = TextPoctu(CtiPocet(p.PocetMistV) - CtiPocet(p.ObsazenoV) - CtiPocet(p.RezervaceV));
}

void OpustenPocetMist(PoleZajezdu &p)
{
    if (!upravPocet(p.PocetMist))
        return;
    // Done before PrepoctiSkupiny, which would otherwise split the total with a bus capacity of 0
    // and show every place under own transport.
    if (p.Novy && CtiPocet(p.PocetMist) > 0 && CtiPocet(p.PocetMistA) == 0)
        p.PocetMistA = p.PocetMist;
    p.Volne = TextPoctu(CtiPocet(p.PocetMist) - CtiPocet(p.Rezervace) - CtiPocet(p.Obsazeno));
    PrepoctiSkupiny(p);
}

void OpustenPocetMistA(PoleZajezdu &p)
{
    if (upravPocet(p.PocetMistA))
        PrepoctiSkupiny(p);
}

bool Zaporne(const QString &Pocet)
{
    return CtiPocet(Pocet) < 0;
}
