#include "CteniPoli.h"
#include <QVarLengthArray>
#include <algorithm>
#include "Castky.h"
#include "helpers/Clock.h"
#include "helpers/Hodnoty.h"
#include "helpers/Lib.h"

QString TextData(const QDate &Datum)
{
    if (!Datum.isValid())
        return QString();
    int r = 0, m = 0, d = 0;
    Datum.getDate(&r, &m, &d);
    if (r < 1 || r > 9999)
        return Datum.toString(QStringLiteral("dd.MM.yyyy"));
    // Written digit by digit: lists write four dates in every row.
    const char t[10] = {char('0' + d / 10), char('0' + d % 10), '.', char('0' + m / 10), char('0' + m % 10), '.',
                        char('0' + r / 1000), char('0' + r / 100 % 10), char('0' + r / 10 % 10), char('0' + r % 10)};
    return QString::fromLatin1(t, 10);
}

// The text without the blanks that group digits.
// The cell's text without its blanks (the grouping of amounts), a decimal comma as a point,
// read into Buf: no copy on the heap for a cell of a usual length.
using Znaky = QVarLengthArray<QChar, 48>;
static QStringView bezMezer(const QString &Text, Znaky &Buf)
{
    Buf.clear();
    for (const QChar c : Text) {
        if (c.isSpace() || c.unicode() == 0x00A0 || c.unicode() == 0x202F)
            continue;
        Buf.append(c == u',' ? QChar(u'.') : c);
    }
    return QStringView(Buf.constData(), Buf.size());
}

std::optional<QDate> DatumPole(const QString &Text)
{
    if (Text.trimmed().isEmpty())
        return QDate();
    const QDate d = TextNaDatum(UpravDatum(Text, Clock::today()));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// A number text: a sign, digits and one decimal point.
static bool jeCislo(QStringView t)
{
    if (t.startsWith(u'-') || t.startsWith(u'+'))
        t = t.sliced(1);
    bool cislice = false, tecka = false;
    for (const QChar c : t) {
        if (c == u'.' && !tecka)
            tecka = true;
        else if (c >= u'0' && c <= u'9')
            cislice = true;
        else
            return false;
    }
    return cislice;
}

enum class Cteni { Castka, NeniCastka, MimoRozsah };

// A typed amount at the haléř into Out.
static Cteni ctiCastku(const QString &Text, Currency *Out)
{
    Znaky b;
    const QStringView t = bezMezer(Text, b);
    *Out = Currency();
    if (t.isEmpty())
        return Cteni::Castka;
    Currency c;
    if (!Currency::parse(t, &c))
        return jeCislo(t) ? Cteni::MimoRozsah : Cteni::NeniCastka;
    c = NaHalere(c);
    if (!CastkaVRozsahu(c))
        return Cteni::MimoRozsah;
    *Out = c;
    return Cteni::Castka;
}

std::optional<Currency> CastkaPole(const QString &Text)
{
    Currency c;
    if (ctiCastku(Text, &c) != Cteni::Castka)
        return std::nullopt;
    return c;
}

bool CastkaMimoRozsah(const QString &Text)
{
    Currency c;
    return ctiCastku(Text, &c) == Cteni::MimoRozsah;
}

std::optional<int> CisloPole(const QString &Text)
{
    Znaky b;
    const QStringView t = bezMezer(Text, b);
    if (t.isEmpty())
        return 0;
    // Digits and a leading sign only.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t.at(i) >= '0' && t.at(i) <= '9') && !(i == 0 && (t.at(i) == '-' || t.at(i) == '+')))
            return std::nullopt;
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

QString ChybaCastky(const QString &Pole, const QString &Text)
{
    return QString(CastkaMimoRozsah(Text) ? "Pole „%1“ obsahuje částku mimo povolený rozsah."
                                          : "Pole „%1“ neobsahuje platnou částku.")
        .arg(Pole);
}

QString ChybaZaporne(const QString &Pole)
{
    return QString("Pole „%1“ nesmí být záporné.").arg(Pole);
}

QString ChybaCisla(const QString &Pole, int Od, int Do)
{
    return QString("Pole „%1“ musí obsahovat celé číslo od %2 do %3.").arg(Pole).arg(Od).arg(Do);
}

void CteniPoli::odmitni(const QString &Zprava)
{
    if (m_chyba.isEmpty())
        m_chyba = Zprava;
}

QDate CteniPoli::Datum(const QString &Text, const QString &Pole, bool Povinne)
{
    const std::optional<QDate> d = DatumPole(Text);
    if (!d)
        odmitni(ChybaData(Pole));
    else if (Povinne && !d->isValid())
        odmitni(ChybaPrazdna(Pole));
    return d.value_or(QDate());
}

Currency CteniPoli::Castka(const QString &Text, const QString &Pole, bool Zaporna)
{
    const std::optional<Currency> c = CastkaPole(Text);
    if (!c)
        odmitni(ChybaCastky(Pole, Text));
    else if (!Zaporna && *c < Currency())
        odmitni(ChybaZaporne(Pole));
    return c.value_or(Currency());
}

int CteniPoli::Cislo(const QString &Text, const QString &Pole, int Od, int Do)
{
    const std::optional<int> n = CisloPole(Text);
    if (!n || *n < Od || *n > Do)
        odmitni(ChybaCisla(Pole, Od, Do));
    return n.value_or(0);
}
