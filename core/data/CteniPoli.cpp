#include "CteniPoli.h"
#include <QVarLengthArray>
#include <vector>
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

std::optional<double> DesetinneCislo(const QString &Text)
{
    Znaky b;
    const QStringView t = bezMezer(Text, b);
    if (t.isEmpty())
        return 0.0;
    if (!jeCislo(t))
        return std::nullopt;
    return t.toDouble();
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

// Where each character of the shown text starts in the stored text, and the stored text's end
// after the last: the editor shows a character of its own for each stored one, one LF for a
// CR LF. Empty when the shown text is not so made of the stored one.
static QList<qsizetype> mistaUlozenych(const QString &Ulozeno, const QString &Zobrazeno)
{
    QList<qsizetype> m;
    m.reserve(Zobrazeno.size() + 1);
    qsizetype i = 0;
    for (const QChar z : Zobrazeno) {
        if (i >= Ulozeno.size())
            return {};
        m.append(i);
        const bool crlf = z == u'\n' && QStringView(Ulozeno).sliced(i).startsWith(u"\r\n");
        i += crlf ? 2 : 1;
    }
    if (i != Ulozeno.size())
        return {};
    m.append(i);
    return m;
}

// For each character of B, the character of A it keeps, or -1 for one that is new: a shortest
// edit between the two (Myers). Nothing when they differ in more than Nejvic characters.
static std::optional<std::vector<qsizetype>> zachovane(QStringView A, QStringView B, qsizetype Nejvic)
{
    const qsizetype n = A.size(), m = B.size(), nejvic = std::min(n + m, Nejvic);
    // The furthest reach on each diagonal k (x - y), from -d to d, after each round d.
    std::vector<std::vector<qsizetype>> kola;
    std::vector<qsizetype> v(2 * nejvic + 3, 0);
    const qsizetype o = nejvic + 1;   // diagonal 0
    qsizetype konec = -1;
    for (qsizetype d = 0; d <= nejvic && konec < 0; ++d) {
        for (qsizetype k = -d; k <= d; k += 2) {
            qsizetype x = k == -d || (k != d && v[o + k - 1] < v[o + k + 1]) ? v[o + k + 1] : v[o + k - 1] + 1;
            qsizetype y = x - k;
            while (x < n && y < m && A[x] == B[y])
                ++x, ++y;
            v[o + k] = x;
            if (x >= n && y >= m)
                konec = d;
        }
        kola.emplace_back(v.begin() + o - d, v.begin() + o + d + 1);
    }
    if (konec < 0)
        return std::nullopt;
    std::vector<qsizetype> z(m, -1);
    qsizetype x = n, y = m;
    for (qsizetype d = konec; d >= 0; --d) {
        const auto dosah = [&](qsizetype k) { return d == 0 ? 0 : kola[d - 1][k + d - 1]; };
        const qsizetype k = x - y;
        const qsizetype pk = d == 0 ? 0 : k == -d || (k != d && dosah(k - 1) < dosah(k + 1)) ? k + 1 : k - 1;
        const qsizetype px = dosah(pk), py = px - pk;
        while (x > px && y > py)
            z[--y] = --x;
        x = px;
        y = py;
    }
    return z;
}

QString TextEditoru(const QString &Ulozeno, const QString &Zobrazeno, const QString &Ted)
{
    if (Ted == Zobrazeno)
        return Ulozeno;
    const QString ted = Ted.isNull() ? QString("") : Ted;
    const QList<qsizetype> mista = mistaUlozenych(Ulozeno, Zobrazeno);
    if (mista.isEmpty())
        return ted;
    // What is alike at the start and the end is kept at once; the rest is compared character by
    // character, as long as the edits are few.
    qsizetype zacatek = 0;
    const qsizetype nejvic = std::min(Zobrazeno.size(), ted.size());
    while (zacatek < nejvic && Zobrazeno.at(zacatek) == ted.at(zacatek))
        ++zacatek;
    qsizetype konec = 0;
    while (konec < nejvic - zacatek && Zobrazeno.at(Zobrazeno.size() - 1 - konec) == ted.at(ted.size() - 1 - konec))
        ++konec;
    const QStringView stred = QStringView(Zobrazeno).sliced(zacatek, Zobrazeno.size() - zacatek - konec);
    const QStringView novy = QStringView(ted).sliced(zacatek, ted.size() - zacatek - konec);
    const std::optional<std::vector<qsizetype>> z = zachovane(stred, novy, 1000);
    QString out = Ulozeno.first(mista[zacatek]);
    // A line feed put after a kept lone CR would join it into one break: it goes as CR LF.
    const auto pripoj = [&out](QStringView kus) {
        if (kus.startsWith(u'\n') && out.endsWith(u'\r'))
            out += u'\r';
        out += kus;
    };
    for (qsizetype j = 0; j < novy.size(); ++j) {
        const qsizetype i = z ? (*z)[j] : -1;
        if (i < 0)
            pripoj(novy.sliced(j, 1));
        else
            pripoj(QStringView(Ulozeno).sliced(mista[zacatek + i], mista[zacatek + i + 1] - mista[zacatek + i]));
    }
    pripoj(QStringView(Ulozeno).sliced(mista[Zobrazeno.size() - konec]));
    return out;
}
