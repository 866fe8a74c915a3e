#include "CteniBunek.h"
#include "helpers/Lib.h"
#include <QDate>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

bool jeMezera(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == QChar(0x00A0);
}

bool jeCislice(char16_t u)
{
    return u >= u'0' && u <= u'9';
}

qint64 klic(int rok, int mesic, int den)
{
    return qint64(rok) * 10000 + mesic * 100 + den;
}

} // namespace

double CisloZTextu(const QString &text)
{
    QString s;
    s.reserve(text.size());
    bool digits = false, point = false, exponent = false;
    for (QChar ch : text) {
        if (jeMezera(ch))
            continue;
        if (ch == u',')
            ch = u'.';
        if (ch.isDigit() && ch.unicode() < 128) {
            digits = true;
        } else if ((ch == u'-' || ch == u'+') && (s.isEmpty() || s.back() == u'E')) {
        } else if (ch == u'.' && !point && !exponent) {
            point = true;
        } else if ((ch == u'e' || ch == u'E') && digits && !exponent) {
            exponent = true;
            ch = u'E';
        } else {
            break;
        }
        s += ch;
    }
    // A trailing exponent mark or sign without digits is not part of the number.
    while (!s.isEmpty() && !s.back().isDigit() && s.back() != u'.')
        s.chop(1);
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

double KlicCisla(QStringView text)
{
    // A sign, digits and one decimal point or comma, blanks anywhere; the first other
    // character ends the number. Digits that fit 2^53 divided by a power of ten up to 10^22
    // give the correctly rounded number, as the general reading does.
    static const double mocniny[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    quint64 cislo = 0;
    int cislic = 0, desetinnych = 0;
    bool zaporne = false, znamenko = false, tecka = false;
    for (const QChar ch : text) {
        if (jeMezera(ch))
            continue;
        const char16_t u = ch.unicode();
        if (jeCislice(u)) {
            if (cislic == 18)
                return CisloZTextu(text.toString());
            cislo = cislo * 10 + (u - u'0');
            ++cislic;
            if (tecka)
                ++desetinnych;
        } else if ((u == u'-' || u == u'+') && !znamenko && cislic == 0 && !tecka) {
            znamenko = true;
            zaporne = u == u'-';
        } else if ((u == u'.' || u == u',') && !tecka) {
            tecka = true;
        } else if ((u == u'e' || u == u'E') && cislic > 0) {
            return CisloZTextu(text.toString());   // an exponent
        } else {
            break;
        }
    }
    if (cislic == 0)
        return 0.0;
    if (cislo > (quint64(1) << 53) || desetinnych > 22)
        return CisloZTextu(text.toString());
    const double v = double(cislo) / mocniny[desetinnych];
    return zaporne ? -v : v;
}

qint64 KlicData(QStringView text)
{
    // "d.m.yyyy" with one or two digits of day and month.
    const QStringView t = text.trimmed();
    int casti[3] = {0, 0, 0}, cislic[3] = {0, 0, 0}, k = 0;
    bool prosta = t.size() >= 8 && t.size() <= 10;
    for (qsizetype i = 0; prosta && i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (jeCislice(u)) {
            casti[k] = casti[k] * 10 + (u - u'0');
            ++cislic[k];
        } else {
            prosta = u == u'.' && k < 2;
            ++k;
        }
    }
    if (prosta && k == 2 && cislic[0] >= 1 && cislic[0] <= 2 && cislic[1] >= 1 && cislic[1] <= 2 && cislic[2] == 4)
        return QDate::isValid(casti[2], casti[1], casti[0]) ? klic(casti[2], casti[1], casti[0])
                                                            : std::numeric_limits<qint64>::min();
    // Every form of a date has digits: an empty cell or a word is none.
    if (std::none_of(t.begin(), t.end(), [](QChar ch) { return jeCislice(ch.unicode()); }))
        return std::numeric_limits<qint64>::min();
    const QDate d = TextNaDatum(t.toString());
    return d.isValid() ? klic(d.year(), d.month(), d.day()) : std::numeric_limits<qint64>::min();
}

QByteArray RadekUtf8(QStringView text)
{
    QStringEncoder koder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QVarLengthArray<char, 1024> utf8(koder.requiredSpace(text.size()));
    const char *konec = koder.appendToBuffer(utf8.data(), text);
    return QByteArray(utf8.constData(), konec - utf8.constData());
}

namespace {

// A list's first block is small, each next one twice the one before, up to 64 KiB: a short list,
// or the few rows changed since a list was last read, take little more than their bytes, and no
// block is large enough for the allocator to map pages of its own, which a list read again would
// fault in anew. A row over a quarter of the largest block is one of a kind.
constexpr qsizetype PrvniBlok = 4 * 1024;
constexpr qsizetype NejvetsiBlok = 64 * 1024;
constexpr qsizetype NejdelsiVBloku = NejvetsiBlok / 4;

} // namespace

QByteArray BlokyRadku::pridej(QByteArrayView Radek)
{
    if (Radek.size() > NejdelsiVBloku)
        return Radek.toByteArray();
    if (char *z = misto(Radek.size()); !Radek.isEmpty())
        std::memcpy(z, Radek.data(), size_t(Radek.size()));
    return vezmi(Radek.size());
}

QByteArray BlokyRadku::pridej(QStringView Radek)
{
    const qsizetype nejvic = m_utf8.requiredSpace(Radek.size());
    if (nejvic > NejdelsiVBloku)
        return RadekUtf8(Radek);
    char *z = misto(nejvic);
    return vezmi(m_utf8.appendToBuffer(z, Radek) - z);
}

// Room for Delka bytes and a NUL; the rest of a block too small is left unused.
char *BlokyRadku::misto(qsizetype Delka)
{
    if (Delka + 1 > m_zbyva) {
        const qsizetype velikost = std::clamp(m_blok.size(), PrvniBlok / 2, NejvetsiBlok / 2) * 2;
        m_blok = QByteArray(std::max(velikost, Delka + 1), Qt::Uninitialized);
        // The only time the block is written through its own QByteArray: once its rows hold it,
        // data() would copy it.
        m_volne = m_blok.data();
        m_zbyva = m_blok.size();
    }
    return m_volne;
}

// The Delka bytes written at m_volne as a row that holds the block.
QByteArray BlokyRadku::vezmi(qsizetype Delka)
{
    m_volne[Delka] = '\0';
    QByteArray::DataPointer radek = m_blok.data_ptr();
    radek.setBegin(m_volne);
    radek.size = Delka;
    m_volne += Delka + 1;
    m_zbyva -= Delka + 1;
    return QByteArray(std::move(radek));
}

QString BunkaMrizky(QString Text)
{
    return Text.replace(u'\t', u' ');
}

QString RadekMrizky(const QStringList &Bunky)
{
    QString r;
    for (qsizetype i = 0; i < Bunky.size(); ++i) {
        if (i > 0)
            r += u'\t';
        r += BunkaMrizky(Bunky[i]);
    }
    return r;
}

QString BunkaKUlozeni(const QString &Precteno, const QString &Bunka)
{
    return JednoradkovyText(Precteno) == JednoradkovyText(Bunka) ? Precteno : Bunka;
}

bool JeZalomeni(QChar Znak)
{
    switch (Znak.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString JednoradkovyText(QString Text)
{
    const auto mezera = [](QChar ch) { return ch == u'\t' || JeZalomeni(ch); };
    if (std::none_of(Text.cbegin(), Text.cend(), mezera))
        return Text;
    Text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    std::replace_if(Text.begin(), Text.end(), mezera, QChar(u' '));
    return Text;
}

QString TipTextu(const QString &Text)
{
    if (!Text.contains(u'<') && !Text.contains(u'&'))
        return Text;
    return "<p style=\"white-space:pre-wrap\">" + Text.toHtmlEscaped().replace(u'\n', QLatin1String("<br>")) + "</p>";
}

QString TextHodnoty(const QVariant &Hodnota)
{
    return Hodnota.isNull() ? QString() : Hodnota.toString();
}
