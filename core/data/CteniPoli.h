#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include "helpers/Hodnoty.h"   // ChybaData
#include "helpers/Currency.h"

// What a clerk types into the date, amount and whole-number fields of the forms, read the
// one way every form reads it, and the texts those fields show. A reader gives nothing for a
// text that holds no value of its kind; the form then refuses the save with a message that
// names the field, and the stored value stays. An empty text is a value: no date, 0.

// A date as its field shows it: "dd.mm.yyyy", empty for no date.
QString TextData(const QDate &Datum);

// A typed date with the completion of date fields (DoplnDatum): a day alone is of the current
// month, "d.m." of the current year, "d.m.yy" of the 2000s below 30. An invalid QDate for an
// empty text; nothing for a text that is no real date ("31.02.2025", letters).
std::optional<QDate> DatumPole(const QString &Text);

// The largest amount a field takes, either way: 99 999 999 999,99. SQLite keeps the fraction
// of an amount in a binary real, which reads back exactly to four places only below 2^39; this
// leaves room for the sums of such amounts.
constexpr Currency NejvetsiCastka = Currency::fromRaw(999'999'999'999'900);
// Whether an amount lies within it.
constexpr bool CastkaVRozsahu(Currency c)
{
    return c <= NejvetsiCastka && c >= Currency::fromRaw(-NejvetsiCastka.raw());
}

// A typed amount: blanks between the digits, "," or "." as the decimal point, a sign ("1 234,50",
// "-5"), rounded to the haléř half away from zero, as every amount is shown and reckoned
// ("0,005" is 0,01). 0 for an empty text; nothing for letters, a second decimal point or an
// amount beyond NejvetsiCastka (CastkaMimoRozsah tells that one apart).
std::optional<Currency> CastkaPole(const QString &Text);
// The text is an amount, but one beyond NejvetsiCastka.
bool CastkaMimoRozsah(const QString &Text);

// A typed whole number: blanks between the digits and a sign allowed. 0 for an empty text;
// nothing for letters, a fraction or a number beyond the range of int.
std::optional<int> CisloPole(const QString &Text);

// The messages of a field that is refused, naming it as its label does (ChybaData too).
QString ChybaPrazdna(const QString &Pole);
// The message of an amount field whose Text CastkaPole refused: no amount, or out of range.
QString ChybaCastky(const QString &Pole, const QString &Text);
QString ChybaZaporne(const QString &Pole);
QString ChybaCisla(const QString &Pole, int Od, int Do);

// Reads the fields of a form for a save, one reading a field. The first field that cannot be
// read is remembered with its message; the form shows it and saves nothing.
class CteniPoli
{
public:
    // Povinne: an empty text is refused too.
    QDate Datum(const QString &Text, const QString &Pole, bool Povinne = false);
    // Zaporna: a negative amount is allowed.
    Currency Castka(const QString &Text, const QString &Pole, bool Zaporna = false);
    // A number from Od to Do.
    int Cislo(const QString &Text, const QString &Pole, int Od, int Do);

    bool Precteno() const { return m_chyba.isEmpty(); }
    // The message of the first field refused, "" when every field was read.
    const QString &Chyba() const { return m_chyba; }

private:
    void odmitni(const QString &Zprava);

    QString m_chyba;
};
