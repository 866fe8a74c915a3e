/*
 * Turns the text of form fields into dates, amounts and whole numbers, and dates back into text.
 * The free functions return nullopt for unreadable text and an empty or zero value for a blank
 * one. The CteniPoli methods build on them, add the checks of the field and keep the first error
 * message, so a form can read its fields in a row and then look for an error once.
 */
#include "CteniPoli.h"
#include <algorithm>
#include "helpers/Clock.h"
#include "helpers/Hodnoty.h"
#include "helpers/Lib.h"

// An invalid date gives a null text; 5 March 2024 gives 05.03.2024.
QString TextData(const QDate &Datum)
{
    if (!Datum.isValid())
        return QString();
    int r = 0, m = 0, d = 0;
    Datum.getDate(&r, &m, &d);
    // Other years do not fit the four digits written below.
    if (r < 1 || r > 9999)
        return Datum.toString(QStringLiteral("dd.MM.yyyy"));
    // Written digit by digit: lists write four dates in every row.
    const char t[10] = {char('0' + d / 10), char('0' + d % 10), '.', char('0' + m / 10), char('0' + m % 10), '.',
                        char('0' + r / 1000), char('0' + r / 100 % 10), char('0' + r / 10 % 10), char('0' + r % 10)};
    return QString::fromLatin1(t, 10);
}

// The text without the blanks that group digits.
static QString bezMezer(const QString &Text)
{
    auto mezera = [](QChar c) { return c.isSpace() || c.unicode() == 0x00A0 || c.unicode() == 0x202F; };
    // Most cells have no blank: they are kept as they are, uncopied.
    if (std::none_of(Text.begin(), Text.end(), mezera))
        return Text;
    QString t;
    t.reserve(Text.size());
    for (const QChar c : Text)
        if (!mezera(c))
            t += c;
    return t;
}

// A blank text is a valid answer, a null date; only nullopt means an error.
std::optional<QDate> DatumPole(const QString &Text)
{
    if (Text.trimmed().isEmpty())
        return QDate();
    const QDate d = TextNaDatum(UpravDatum(Text, Clock::today()));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<Currency> CastkaPole(const QString &Text)
{
    QString t = bezMezer(Text);
    if (t.isEmpty())
        return Currency();
    // "1 234,50" has become "1234,50" above and goes to the parser as "1234.50".
    t.replace(',', '.');
    Currency c;
    if (!Currency::parse(t, &c))
        return std::nullopt;
    return c;
}

std::optional<int> CisloPole(const QString &Text)
{
    const QString t = bezMezer(Text);
    if (t.isEmpty())
        return 0;
    // Digits and a leading sign only.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t.at(i) >= '0' && t.at(i) <= '9') && !(i == 0 && (t.at(i) == '-' || t.at(i) == '+')))
            return std::nullopt;
    // Refuses what the loop lets through: a lone sign or a number too large for int.
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString ChybaPrazdna(const QString &Pole)
{
    return QString("Pole „%1“ musí být vyplněno.").arg(Pole);
}

QString ChybaCastky(const QString &Pole)
{
    return QString("Pole „%1“ neobsahuje platnou částku.").arg(Pole);
}

QString ChybaZaporne(const QString &Pole)
{
    return QString("Pole „%1“ nesmí být záporné.").arg(Pole);
}

QString ChybaCisla(const QString &Pole, int Od, int Do)
{
    return QString("Pole „%1“ musí obsahovat celé číslo od %2 do %3.").arg(Pole).arg(Od).arg(Do);
}

// Later messages are dropped, so the user is told of the first bad field.
void CteniPoli::odmitni(const QString &Zprava)
{
    if (m_chyba.isEmpty())
        m_chyba = Zprava;
}

// A refused text and an allowed blank both return a null date; only the stored error tells them
// apart.
QDate CteniPoli::Datum(const QString &Text, const QString &Pole, bool Povinne)
{
    const std::optional<QDate> d = DatumPole(Text);
    if (!d)
        odmitni(ChybaData(Pole));
    else if (Povinne && !d->isValid())
        odmitni(ChybaPrazdna(Pole));
    return d.value_or(QDate());
}

// A negative amount that is refused is still returned, so the caller must check the error before
// using it.
Currency CteniPoli::Castka(const QString &Text, const QString &Pole, bool Zaporna)
{
    const std::optional<Currency> c = CastkaPole(Text);
    if (!c)
        odmitni(ChybaCastky(Pole));
    else if (!Zaporna && *c < Currency())
        odmitni(ChybaZaporne(Pole));
    return c.value_or(Currency());
}

// A blank counts as 0, so with a range of 1 to 99 it is refused.
int CteniPoli::Cislo(const QString &Text, const QString &Pole, int Od, int Do)
{
    const std::optional<int> n = CisloPole(Text);
    if (!n || *n < Od || *n > Do)
        odmitni(ChybaCisla(Pole, Od, Do));
    return n.value_or(0);
}
