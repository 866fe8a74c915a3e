#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <concepts>
#include <optional>
#include <utility>
#include "helpers/Hodnoty.h"   // ChybaData
#include "helpers/Currency.h"
#include "ZmenyRadku.h"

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

// A typed number with a fraction, as it is typed: nothing rounded (a percentage). Blanks between
// the digits, "," or "." as the decimal point and a sign as in CastkaPole; 0 for an empty text,
// nothing for a text that is no number.
std::optional<double> DesetinneCislo(const QString &Text);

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

// What a form showed for a value it loaded, and the column it came from. The save writes the
// column only when the clerk edited its box (Uprav: typed, clicked, chose, committed, also back to
// the text it showed), with what it read of the box then (Zapis); a box he did not edit is not
// written at all, so what another station stored there meanwhile stays, and a stored value the
// box cannot show (a yes/no 2, a date text with a time, a real in a whole-number column) stays as
// stored. Ulozeno() is the raw stored value, for what a form reckons from it. A new record loaded
// nothing: every column is written.
//
// The forms that still compare texts (Zmeneno(Ted), Hodnota(Ted, ...)) write the stored value
// back while the box shows what it was loaded with.
template<class T>
class PuvodniHodnota
{
public:
    PuvodniHodnota() = default;
    PuvodniHodnota(T Ulozeno, QString Zobrazeno)
        : m_ulozeno(std::move(Ulozeno)), m_zobrazeno(std::move(Zobrazeno)), m_nacteno(true) {}
    PuvodniHodnota(QString Sloupec, T Ulozeno, QString Zobrazeno)
        : m_sloupec(std::move(Sloupec)), m_ulozeno(std::move(Ulozeno)), m_zobrazeno(std::move(Zobrazeno)), m_nacteno(true) {}

    const QString &Sloupec() const { return m_sloupec; }
    const T &Ulozeno() const { return m_ulozeno; }
    // The clerk edited the box.
    void Uprav() { m_upraveno = true; }
    // Whether the save writes the column: the box was edited, or the record is new.
    bool Upraveno() const { return !m_nacteno || m_upraveno; }
    // Sets the column in Zmeny to what Cti reads of the box, when Upraveno.
    template<std::invocable F>
    void Zapis(ZmenyRadku &Zmeny, F Cti) const
    {
        if (Upraveno())
            Zmeny.Nastav(m_sloupec, QVariant::fromValue(T(Cti())));
    }

    // Whether the box, now showing Ted, no longer shows the loaded value.
    bool Zmeneno(const QString &Ted) const { return !m_nacteno || Ted != m_zobrazeno; }
    // The stored value while the box shows Ted unchanged, else Precteno, what was read of Ted.
    T Hodnota(const QString &Ted, T Precteno) const { return Zmeneno(Ted) ? std::move(Precteno) : m_ulozeno; }
    // The same, Ted read by Cti only when changed (a reading that refuses what is no value).
    template<std::invocable F>
    T Hodnota(const QString &Ted, F Cti) const { return Zmeneno(Ted) ? T(Cti()) : m_ulozeno; }

private:
    QString m_sloupec;
    T m_ulozeno{};
    QString m_zobrazeno;
    bool m_nacteno = false;
    bool m_upraveno = false;
};

// What a check box or an option pair showed for a yes/no column it loaded: ticked (the first option
// chosen) for a true value (2 and -1 too), unticked for a false one and for a NULL. The column is
// written, 1 or 0, only once the clerk clicked the box (Uprav); else it stays as stored, whatever
// it holds. A new record loaded nothing: its box gives 1 or 0.
class PuvodniVolba
{
public:
    PuvodniVolba() = default;
    explicit PuvodniVolba(const QVariant &Ulozeno, QString Sloupec = QString())
        : m_zaskrtnuto(Ulozeno.toInt() != 0),
          m_hodnota(std::move(Sloupec), Ulozeno.isNull() ? QVariant(QMetaType::fromType<int>()) : Ulozeno, text(m_zaskrtnuto))
    {
    }

    // Whether the box shows the stored value ticked.
    bool Zaskrtnuto() const { return m_zaskrtnuto; }
    void Uprav() { m_hodnota.Uprav(); }
    bool Upraveno() const { return m_hodnota.Upraveno(); }
    // Sets the column in Zmeny to the box, now ticked or not, when clicked.
    void Zapis(ZmenyRadku &Zmeny, bool Ted) const { m_hodnota.Zapis(Zmeny, [Ted] { return QVariant(Ted ? 1 : 0); }); }
    // The value to save for the box, now ticked or not (the forms that compare texts).
    QVariant Hodnota(bool Ted) const { return m_hodnota.Hodnota(text(Ted), QVariant(Ted ? 1 : 0)); }

private:
    static QString text(bool Zaskrtnuto) { return Zaskrtnuto ? QStringLiteral("1") : QStringLiteral("0"); }

    bool m_zaskrtnuto = false;
    PuvodniHodnota<QVariant> m_hodnota;
};

// The text a plain-text editor saves. Ulozeno is the stored text, Zobrazeno what the editor gave
// back of it when loaded (an editor shows CR LF, U+2028 or a no-break space otherwise), Ted what
// it gives now. Unchanged, the stored text is saved byte for byte; changed, what the clerk did
// not touch is taken from the stored text, and what was typed as the editor gives it. A changed
// text is never NULL.
QString TextEditoru(const QString &Ulozeno, const QString &Zobrazeno, const QString &Ted);

// The stored text of a plain-text editor, with what it showed of it (TextEditoru).
class PuvodniText
{
public:
    PuvodniText() = default;
    PuvodniText(QString Ulozeno, QString Zobrazeno) : m_ulozeno(std::move(Ulozeno)), m_zobrazeno(std::move(Zobrazeno)) {}
    QString Text(const QString &Ted) const { return TextEditoru(m_ulozeno, m_zobrazeno, Ted); }
    bool Zmeneno(const QString &Ted) const { return Ted != m_zobrazeno; }

private:
    QString m_ulozeno{""}, m_zobrazeno{""};   // a new record's: empty
};
