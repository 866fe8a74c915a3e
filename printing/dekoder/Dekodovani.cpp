#include "Dekodovani.h"
#include "ZaznamyMetafilu.h"
#include "printing/KresbaSvg.h"
#include "helpers/KelvorError.h"
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QStringDecoder>
#include <QtEndian>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
// The libraries' C headers come last: libwmf defines macros (U16, U32) that clash with names
// in Qt's headers.
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/font.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

namespace {

constexpr double Dpi = 96;   // the screen, and a bitmap that states no resolution

using Druh = ZaznamyMetafilu::Druh;

// What a metafile may cost. A larger file or one of more records is not converted, and a
// drawing whose SVG grows larger (the measure of its drawing's time) is given up and not
// drawn: so that a thumbnail takes a fraction of a second.
constexpr qint64 NejvicBajtu = 4 << 20;
constexpr qint64 NejvicZaznamu = 20000;
constexpr qint64 NejvicSvg = 2 << 20;

// The points of its lines and shapes that a metafile draws, as its records declare them: the
// measure of what converting and drawing it costs, a line through the whole picture most.
constexpr qint64 NejvicBoduKresby = 10000;

// The points of a WMF's polygons and polylines.
qint64 boduWmf(const QByteArray &b)
{
    qint64 bodu = 0;
    for (const ZaznamMetafilu &z : ZaznamyMetafilu(b, Druh::Wmf)) {
        if (z.typ == 0x0324 || z.typ == 0x0325)   // POLYGON, POLYLINE
            bodu += z.u16(6);
        else if (z.typ == 0x0538)                 // POLYPOLYGON: the count of each polygon
            for (int i = 0; i < z.u16(6); ++i)
                bodu += z.u16(8 + 2 * i);
    }
    return bodu;
}

// The points of an EMF's poly records, each of which states its count of points.
qint64 boduEmf(const QByteArray &b)
{
    qint64 bodu = 0;
    for (const ZaznamMetafilu &z : ZaznamyMetafilu(b, Druh::Emf)) {
        switch (z.typ) {
        case 2: case 3: case 4: case 5: case 6:           // POLYBEZIER ... POLYLINETO
        case 85: case 86: case 87: case 88: case 89:      // their 16-bit forms
        case 56: case 92:                                 // POLYDRAW, POLYDRAW16
            bodu += z.u32(24);
            break;
        case 7: case 8: case 90: case 91:                 // POLYPOLYLINE, POLYPOLYGON and 16-bit
            bodu += z.u32(28);
            break;
        default:
            break;
        }
    }
    return bodu;
}

// The records of a metafile, counted before a converter reads it; -1 for a damaged one: every
// record must lie whole in the file, and the records must end with the closing one (an EMF's
// header record, the first, of 88 bytes at least).
qint64 zaznamu(const QByteArray &b)
{
    const Druh druh = jeWmf(b) ? Druh::Wmf : Druh::Emf;
    if (druh == Druh::Emf && u32(b, 4) < 88)
        return -1;
    qint64 n = 0;
    bool cely = false;
    for (const ZaznamMetafilu &z : ZaznamyMetafilu(b, druh)) {
        ++n;
        cely = z.zaverecny;
    }
    return cely ? n : -1;
}

// What a bitmap may cost, by the size it declares, read before anything is decoded: a bitmap
// file is decoded by Qt's readers; a metafile's bitmaps go into its SVG as PNG pictures, which
// costs far more a point, so a metafile's bitmaps together get less.
constexpr qint64 NejvicBodu = 40'000'000;
constexpr qint64 NejvicBoduMetafilu = 4'000'000;

// A bitmap file may also not ask for more passes over its points than this: a progressive JPEG
// decodes its whole picture once for each of its scans, which a normal photo has about ten of.
constexpr qint64 NejvicPruchodu = 50;
// What Qt's readers may allocate for one picture: the bound of a bitmap file at 4 bytes a point,
// so that a file within the bound is decoded and none beyond it fails without its reason.
constexpr qint64 NejvicBajtuBitmapy = NejvicBodu * 4;

struct Rozmer
{
    qint64 sirka = 0;
    qint64 vyska = 0;
    qint64 pruchodu = 1;   // the passes over its points that decoding it takes
    int bajtu = 4;         // what a point takes decoded
    qint64 bodu() const { return sirka * vyska; }
};

Rozmer rozmerBitmapy(const QByteArray &b);

// The size of a device-independent bitmap from its header at o of the bytes that hold it (a
// file, a metafile's record; the core header of 12 bytes,
// or the info header of 40 bytes and its later forms; a negative height is a top-down one). A
// bitmap whose header says it holds a JPEG or PNG picture (BI_JPEG, BI_PNG) has the size that
// picture's own header declares, whatever its header says: its bits lie at Bity (Delka bytes
// long), or, packed, after the header and its colours.
Rozmer rozmerDib(const QByteArray &b, qsizetype o, qsizetype Bity = -1, qsizetype Delka = 0)
{
    const qsizetype konec = b.size();
    const quint32 hlavicka = u32(b, o);
    if (hlavicka == 12 && o + 8 <= konec)
        return {u16(b, o + 4), u16(b, o + 6)};
    if (hlavicka < 40 || o + 12 > konec)
        return {};
    if (const quint32 komprese = u32(b, o + 16); o + 20 <= konec && (komprese == 4 || komprese == 5)) {
        if (Bity < 0) {
            Bity = o + hlavicka + 4 * qsizetype(o + 36 <= konec ? u32(b, o + 32) : 0);
            Delka = konec - Bity;
        }
        return Bity >= 0 && Delka > 0 && Bity + Delka <= konec ? rozmerBitmapy(b.mid(Bity, Delka)) : Rozmer{};
    }
    return {qAbs(qint64(qint32(u32(b, o + 4)))), qAbs(qint64(qint32(u32(b, o + 8))))};
}

// The scans of a JPEG: its markers up to the end of the picture, the data of each scan skipped.
qint64 skenuJpeg(const QByteArray &b)
{
    qint64 n = 0;
    for (qsizetype o = 2; o < b.size();) {
        const void *ff = std::memchr(b.constData() + o, 0xFF, size_t(b.size() - o));
        if (!ff)
            break;
        o = static_cast<const char *>(ff) - b.constData();
        if (o + 4 > b.size())
            break;
        const quint8 znacka = quint8(b.at(o + 1));
        if (znacka == 0xFF) {   // a filler before a marker
            ++o;
            continue;
        }
        // A 0xFF byte of the data, a restart or another marker without a segment.
        if (znacka == 0x00 || znacka == 0x01 || (znacka >= 0xD0 && znacka <= 0xD8)) {
            o += 2;
            continue;
        }
        if (znacka == 0xD9)   // the end of the picture
            break;
        if (znacka == 0xDA)
            ++n;
        o += 2 + qFromBigEndian<quint16>(b.constData() + o + 2);
    }
    return qMax<qint64>(n, 1);
}

// Qt's readers refuse to allocate more than their limit: it is the bound of a bitmap file.
void mezCtecek()
{
    static const bool nastavena = [] {
        QImageReader::setAllocationLimit(int((NejvicBajtuBitmapy + (1 << 20) - 1) >> 20));
        return true;
    }();
    Q_UNUSED(nastavena);
}

// What decoding a bitmap (b: its bytes) costs, by what its header declares. Qt's reader tells
// its kind, size and the form it is decoded into; but a BMP's size is read from its own header
// (Qt takes a large one for unreadable), a GIF is decoded into a picture of its logical screen
// however small its frame, and a JPEG's scans are counted. No points when it declares no size.
Rozmer rozmerBitmapy(const QByteArray &b)
{
    mezCtecek();
    QBuffer zarizeni;
    zarizeni.setData(b);
    zarizeni.open(QIODevice::ReadOnly);
    QImageReader ctecka(&zarizeni);
    const QByteArray druh = ctecka.format();
    Rozmer r;
    if (const QSize s = ctecka.size(); s.isValid())
        r = {s.width(), s.height()};
    if (druh == "bmp") {
        const qsizetype bity = u32(b, 10);
        r = rozmerDib(b, 14, bity, b.size() - bity);
    } else if (druh == "gif") {
        r.sirka = qMax<qint64>(r.sirka, u16(b, 6));
        r.vyska = qMax<qint64>(r.vyska, u16(b, 8));
    } else if (druh == "jpeg") {
        r.pruchodu = skenuJpeg(b);
    }
    // After a header it could not read, the reader may tell a form that is none.
    if (const QImage::Format f = ctecka.imageFormat(); f > QImage::Format_Invalid && f < QImage::NImageFormats)
        r.bajtu = qMax(r.bajtu, QImage::toPixelFormat(f).bitsPerPixel() / 8);
    return r;
}
// The size of an old device-dependent bitmap (Bitmap16) at o of a record: type, width, height.
Rozmer rozmerBitmap16(const QByteArray &b, qsizetype o)
{
    if (o + 6 > b.size())
        return {};
    return {qAbs(qint64(qint16(u16(b, o + 2)))), qAbs(qint64(qint16(u16(b, o + 4))))};
}

// The bitmaps that the records of a WMF carry. Where a record of the blit family may come
// without one, its size tells: with none it is the bare record.
QList<Rozmer> bitmapyWmf(const QByteArray &b)
{
    QList<Rozmer> l;
    for (const ZaznamMetafilu &z : ZaznamyMetafilu(b, Druh::Wmf)) {
        const QByteArray &r = z.bajty;
        const qsizetype p = 6;   // the parameters
        const bool sBitmapou = z.velikost() != 2 * ((z.typ >> 8) + 3);
        switch (z.typ) {
        case 0x0F43: l.append(rozmerDib(r, p + 22)); break;                         // STRETCHDIB
        case 0x0B41: if (sBitmapou) l.append(rozmerDib(r, p + 20)); break;          // DIBSTRETCHBLT
        case 0x0940: if (sBitmapou) l.append(rozmerDib(r, p + 16)); break;          // DIBBITBLT
        case 0x0D33: l.append(rozmerDib(r, p + 18)); break;                         // SETDIBTODEV
        case 0x0142:                                                                // DIBCREATEPATTERNBRUSH
            l.append(z.u16(p) == 3 ? rozmerBitmap16(r, p + 4) : rozmerDib(r, p + 4));
            break;
        case 0x0922: if (sBitmapou) l.append(rozmerBitmap16(r, p + 16)); break;     // BITBLT
        case 0x0B23: if (sBitmapou) l.append(rozmerBitmap16(r, p + 20)); break;     // STRETCHBLT
        case 0x01F9: l.append(rozmerBitmap16(r, p)); break;                         // CREATEPATTERNBRUSH
        default: break;
        }
    }
    return l;
}

// The bitmaps that the records of an EMF carry: each record that has one says where its
// header lies and how long it is (a length of 0: none), and then where its bits lie and how
// long they are.
QList<Rozmer> bitmapyEmf(const QByteArray &b)
{
    struct Misto { quint32 typ; std::initializer_list<int> poleBmi; };   // offBmi fields, cbBmi after each
    static const Misto mista[] = {
        {76, {84}},        // BITBLT
        {77, {84}},        // STRETCHBLT
        {78, {84, 112}},   // MASKBLT: the source and the mask
        {79, {96, 124}},   // PLGBLT: the source and the mask
        {80, {48}},        // SETDIBITSTODEVICE
        {81, {48}},        // STRETCHDIBITS
        {93, {16}},        // CREATEMONOBRUSH
        {94, {16}},        // CREATEDIBPATTERNBRUSHPT
        {95, {12}},        // EXTCREATEPEN
        {114, {84}},       // ALPHABLEND
        {116, {84}},       // TRANSPARENTBLT
    };
    QList<Rozmer> l;
    for (const ZaznamMetafilu &z : ZaznamyMetafilu(b, Druh::Emf)) {
        for (const Misto &m : mista) {
            if (m.typ != z.typ)
                continue;
            for (int pole : m.poleBmi) {
                const qsizetype off = z.u32(pole);
                const qsizetype cb = z.u32(pole + 4);
                if (pole + 16 <= z.velikost() && cb >= 12 && off + cb <= z.velikost())
                    l.append(rozmerDib(z.bajty, off, z.u32(pole + 8), z.u32(pole + 12)));
            }
        }
    }
    return l;
}

// Why decoding a bitmap of Bodu points at most takes too many passes over them, or nothing.
std::optional<OdpovedDekoderu> prilisPruchodu(const Rozmer &r, qint64 Bodu)
{
    if (r.bodu() * r.pruchodu <= Bodu * NejvicPruchodu)
        return std::nullopt;
    return PrilisVelky(DuvodObrazku::Pruchodu, {r.pruchodu, r.sirka, r.vyska, Bodu * NejvicPruchodu});
}

// Why the bitmaps a metafile declares are too large, or nothing.
std::optional<OdpovedDekoderu> prilisBitmap(const QList<Rozmer> &Bitmapy)
{
    qint64 celkem = 0;
    for (const Rozmer &r : Bitmapy) {
        if (r.bodu() > NejvicBoduMetafilu)
            return PrilisVelky(DuvodObrazku::BitmapaMetafilu, {r.sirka, r.vyska, NejvicBoduMetafilu});
        if (const auto proc = prilisPruchodu(r, NejvicBoduMetafilu))
            return proc;
        celkem += r.bodu();
    }
    if (celkem > NejvicBoduMetafilu)
        return PrilisVelky(DuvodObrazku::BitmapyMetafilu, {celkem, NejvicBoduMetafilu});
    return std::nullopt;
}

// Why a bitmap file (its bytes b) is too large, by what its header declares, or nothing. A form
// decoded into more than 4 bytes a point gets fewer points.
std::optional<OdpovedDekoderu> prilisBodu(const QByteArray &b)
{
    const Rozmer r = rozmerBitmapy(b);
    if (const qint64 nejvic = NejvicBajtuBitmapy / r.bajtu; r.bodu() > nejvic)
        return PrilisVelky(DuvodObrazku::Bodu, {r.sirka, r.vyska, nejvic});
    return prilisPruchodu(r, NejvicBodu);
}

// The Symbol font's own codes, which it holds whatever character set its record names.
constexpr int PismoSymbol = 0x100;

// The code page of a font's character set, as Windows has it; Windows-1250 where the set
// names none (DEFAULT_CHARSET) or one without a code page of its own.
const char *KodovaStranka(int ZnakovaSada)
{
    switch (ZnakovaSada) {
    case 0:   // ANSI_CHARSET
    case 2:   // SYMBOL_CHARSET: no better guess for a symbol font's codes
        return "windows-1252";
    case 77: return "macintosh";
    case 128: return "Shift_JIS";
    case 129: return "windows-949";
    case 134: return "GBK";
    case 136: return "Big5";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 163: return "windows-1258";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 204: return "windows-1251";
    case 222: return "windows-874";
    case 255: return "IBM852";   // OEM_CHARSET, the Czech one
    default: return "windows-1250";
    }
}

// The characters of the Symbol font's codes 0x20 to 0xFE (Greek letters, mathematical signs),
// as Unicode has them; 0 where a code has none.
constexpr char16_t ZnakySymbolu[] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
    0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
    0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5,
    0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0, // 0x7F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x80-0x9F
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191,
    0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283,
    0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211,
    0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0, 0x232A, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,
};
static_assert(std::size(ZnakySymbolu) == 0xFF - 0x20);

// A text of the Symbol font: its codes (also as Windows writes them in a 16-bit text, from
// 0xF020) as the characters they mean.
QString ZnakySymbolem(const QString &Text)
{
    QString v;
    for (const QChar c : Text) {
        const char16_t k = c.unicode() >= 0xF020 && c.unicode() <= 0xF0FE ? char16_t(c.unicode() - 0xF000) : c.unicode();
        const char16_t z = k >= 0x20 && k < 0xFF ? ZnakySymbolu[k - 0x20] : 0;
        v.append(z ? QChar(z) : c);
    }
    return v;
}

QString DekodujText(const QByteArray &Text, int ZnakovaSada)
{
    if (ZnakovaSada == PismoSymbol)
        return ZnakySymbolem(QString::fromLatin1(Text));
    QStringDecoder d(KodovaStranka(ZnakovaSada));
    return d.isValid() ? d.decode(Text) : QString::fromLatin1(Text);
}

// The character set a font's text is read in: the Symbol font's own codes, whatever its set
// says, else its set.
int ZnakovaSadaPisma(const QString &Jmeno, int ZnakovaSada)
{
    return Jmeno.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ? PismoSymbol : ZnakovaSada;
}

// A text for an SVG element: control characters (not allowed in XML) as blanks, markup escaped.
QByteArray TextDoSvg(QString Text)
{
    for (QChar &c : Text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return Text.toHtmlEscaped().toUtf8();
}

// The SVG converter of EMF keeps only plain ASCII of an 8-bit text, and writes a text into
// a CDATA section, which "]]>" would close. Each EMR_EXTTEXTOUTA becomes the EMR_EXTTEXTOUTW
// of its characters, decoded by the character set of the font selected at that point (the
// Symbol font's codes, 8-bit or 16-bit, its Greek and mathematical characters), and a "]]>" of a
// text gets a zero-width space before its ">".
QByteArray EmfProSvg(const QByteArray &b)
{
    constexpr quint32 TextA = 83;
    constexpr quint32 TextW = 84;
    QHash<quint32, int> sady;   // font handle -> character set
    int sada = 1;               // DEFAULT_CHARSET until a font is selected
    QByteArray v;
    qsizetype zapsano = 0;
    for (const ZaznamMetafilu &z : ZaznamyMetafilu(b, Druh::Emf)) {
        const quint32 typ = z.typ;
        const qsizetype velikost = z.velikost();
        if (typ == 82 && velikost >= 36) {   // EMR_EXTCREATEFONTINDIRECTW: handle, LOGFONT
            QString jmeno;
            for (qsizetype i = 40; i + 2 <= qMin<qsizetype>(104, velikost) && z.u16(i); i += 2)
                jmeno.append(QChar(z.u16(i)));
            sady[z.u32(8)] = ZnakovaSadaPisma(jmeno, quint8(z.bajty.at(35)));
        }
        else if (typ == 37 && sady.contains(z.u32(8)))   // EMR_SELECTOBJECT
            sada = sady.value(z.u32(8));
        else if (typ == 40)   // EMR_DELETEOBJECT
            sady.remove(z.u32(8));
        else if ((typ == TextA || typ == TextW) && velikost >= 60) {
            // Bounds, mode, scales; the text: reference point, length, where its characters
            // lie, options, the clipping rectangle (absent with ETO_NO_RECT), where the widths lie.
            const QByteArray &r = z.bajty;
            const qsizetype pevna = (u32(r, 52) & 0x100) ? 60 : 76;
            const qint64 znaku = u32(r, 44);
            const qint64 zacatek = u32(r, 48);
            const qint64 sirky = u32(r, pevna - 4);
            const qint64 bajtu = typ == TextA ? znaku : 2 * znaku;
            const QByteArray znaky = r.mid(zacatek, bajtu);
            QString text;
            if (typ == TextA)
                text = DekodujText(znaky, sada);
            else
                for (qsizetype i = 0; i + 1 < znaky.size(); i += 2)
                    text.append(QChar(u16(znaky, i)));
            if (typ == TextW && sada == PismoSymbol)
                text = ZnakySymbolem(text);
            const bool zmena = typ == TextA || sada == PismoSymbol || text.contains(QLatin1String("]]>"));
            if (zmena && pevna <= velikost && zacatek + bajtu <= velikost) {
                QList<quint32> dx;
                if (sirky > 0 && sirky + 4 * znaku <= velikost)
                    for (qint64 i = 0; i < znaku; ++i)
                        dx.append(u32(r, sirky + 4 * i));
                // A code page of several bytes to a character: the widths spread evenly.
                if (!dx.isEmpty() && dx.size() != text.size()) {
                    quint32 soucet = 0;
                    for (quint32 d : std::as_const(dx))
                        soucet += d;
                    dx = QList<quint32>(text.size(), text.isEmpty() ? 0 : soucet / quint32(text.size()));
                }
                for (qsizetype i = text.indexOf(QLatin1String("]]>")); i >= 0;
                     i = text.indexOf(QLatin1String("]]>"), i + 3)) {
                    text.insert(i + 2, QChar(0x200B));
                    if (!dx.isEmpty())
                        dx.insert(i + 2, 0);
                }
                QByteArray w = r.left(pevna);
                const qsizetype delkaTextu = (2 * text.size() + 3) / 4 * 4;
                QByteArray utf16(delkaTextu, '\0');
                qToLittleEndian<quint16>(text.utf16(), text.size(), utf16.data());
                w += utf16;
                for (quint32 d : std::as_const(dx)) {
                    const quint32 x = qToLittleEndian(d);
                    w.append(reinterpret_cast<const char *>(&x), 4);
                }
                qToLittleEndian<quint32>(TextW, w.data());
                qToLittleEndian<quint32>(quint32(w.size()), w.data() + 4);
                qToLittleEndian<quint32>(quint32(text.size()), w.data() + 44);
                qToLittleEndian<quint32>(quint32(pevna), w.data() + 48);
                qToLittleEndian<quint32>(dx.isEmpty() ? 0 : quint32(pevna + delkaTextu), w.data() + pevna - 4);
                v += b.mid(zapsano, z.zacatek - zapsano) + w;
                zapsano = z.zacatek + velikost;
            }
        }
    }
    if (zapsano == 0)
        return b;
    v += b.mid(zapsano);
    qToLittleEndian<quint32>(quint32(v.size()), v.data() + 48);   // the header's file size
    return v;
}

// What libwmf writes, its own writer of texts, which the hook below stands in front of, and
// where its texts reach (in its points), above and below their baselines.
struct VystupWmf
{
    QByteArray svg;
    void (*text)(wmfAPI *, wmfDrawText_t *) = nullptr;
    QRectF texty;
};
int pridej(char *text, void *vystup)
{
    static_cast<VystupWmf *>(vystup)->svg.append(text);
    return 0;
}
int znovu(void *vystup)
{
    static_cast<VystupWmf *>(vystup)->svg.clear();
    return 0;
}
// libwmf asks after each record whether to go on: not once the SVG is too large.
int dal(void *vystup, float)
{
    return static_cast<VystupWmf *>(vystup)->svg.size() > NejvicSvg;
}
// libwmf writes a text's bytes into the SVG as they stand; it gets their characters instead,
// decoded by the character set of the font the text is drawn in.
void textWmf(wmfAPI *api, wmfDrawText_t *t)
{
    auto *v = static_cast<VystupWmf *>(WMF_SVG_GetData(api)->out->context);
    const wmfFont *pismo = t->dc ? t->dc->font : nullptr;
    const QString znaky = DekodujText(
        QByteArray(t->str), pismo ? ZnakovaSadaPisma(QString::fromLatin1(pismo->lfFaceName), pismo->lfCharSet) : 1);
    QByteArray text = TextDoSvg(znaky);
    // libwmf writes a text through a buffer of its own, and one that does not fit makes it grow
    // the buffer and read its arguments again, which are spent by then (a crash). The buffer is
    // made large enough first; without the room the text is left out.
    const size_t mistoTextu = size_t(text.size()) + 1024;
    if (api->string_buffer.length < mistoTextu) {
        void *vetsi = wmf_realloc(api, api->string_buffer.buffer, mistoTextu);
        if (!vetsi)
            return;
        api->string_buffer.buffer = static_cast<char *>(vetsi);
        api->string_buffer.length = mistoTextu;
    }
    char *bajty = t->str;
    t->str = text.data();
    const qsizetype pred = v->svg.size();
    v->text(api, t);
    t->str = bajty;
    // libwmf measures a text in its face's own encoding, where a letter with an accent has no
    // width, and its box ends at the capitals' height: the text reaches as far as it is drawn, in
    // the family, weight and style its SVG element names (the face Qt SVG draws it in), its
    // face's whole ascent above its baseline and descent below.
    const QByteArray prvek = v->svg.mid(pred);
    const auto styl = [&prvek](QByteArrayView Vlastnost) {
        const qsizetype i = prvek.indexOf(Vlastnost);
        const qsizetype od = i + Vlastnost.size();
        return i < 0 ? QByteArray() : prvek.mid(od, prvek.indexOf(';', od) - od).trimmed();
    };
    if (const QByteArray rodina = styl("font-family:"); !rodina.isEmpty() && t->font_height > 0) {
        QFont f(QString::fromUtf8(rodina));
        f.setPixelSize(1000);
        f.setBold(styl("font-weight:") == "bold");
        f.setItalic(styl("font-style:") != "normal");
        const QFontMetricsF m(f);
        const double k = t->font_height / 1000;
        const QRectF r(t->pt.x, t->pt.y - m.ascent() * k, m.horizontalAdvance(znaky) * k, (m.ascent() + m.descent()) * k);
        v->texty = v->texty.isNull() ? r : v->texty.united(r);
    }
}

// A placeable WMF as a metafile player draws it: its header's box at its header's units to the
// inch, onto which the window its records set is mapped, whatever mapping mode or viewport they
// set. The records go to libwmf without those of the mapping mode and the viewport, so that it
// draws in the header's units.
struct UmistitelnyWmf
{
    QByteArray wmf;    // the records to play
    wmfD_Rect okno;    // the window, in the points libwmf draws in
    QSizeF mm;         // the header's box
};

// The records that set the mapping mode and the viewport: SETMAPMODE, SETVIEWPORTORG,
// SETVIEWPORTEXT, OFFSETVIEWPORTORG, SCALEVIEWPORTEXT.
bool mapovani(quint32 Typ)
{
    return Typ == 0x0103 || Typ == 0x020D || Typ == 0x020E || Typ == 0x0211 || Typ == 0x0412;
}

// A placeable WMF's box and window; none without a placeable header.
std::optional<UmistitelnyWmf> umistitelny(const QByteArray &b)
{
    const double palec = u16(b, 14);
    const double l = qint16(u16(b, 6)), t = qint16(u16(b, 8)), r = qint16(u16(b, 10)), d = qint16(u16(b, 12));
    if (u32(b, 0) != KlicWmf || palec <= 0 || r <= l || d <= t)
        return std::nullopt;
    UmistitelnyWmf u;
    u.mm = QSizeF((r - l) / palec * MmNaPalec, (d - t) / palec * MmNaPalec);
    // The first window the records set (parameters y, x); the header's box where they set none.
    std::optional<QPointF> pocatek;
    std::optional<QPointF> rozmer;
    qsizetype zapsano = 0;
    for (const ZaznamMetafilu &z : ZaznamyMetafilu(b, Druh::Wmf)) {
        if (z.typ == 0x020B && !pocatek)
            pocatek = QPointF(qint16(z.u16(8)), qint16(z.u16(6)));
        else if (z.typ == 0x020C && !rozmer && z.u16(6) && z.u16(8))
            rozmer = QPointF(qint16(z.u16(8)), qint16(z.u16(6)));
        if (mapovani(z.typ)) {
            u.wmf += b.mid(zapsano, z.zacatek - zapsano);
            zapsano = z.zacatek + z.velikost();
        }
    }
    u.wmf += b.mid(zapsano);
    // The metafile's size in words, in the header after the placeable one.
    qToLittleEndian<quint32>(quint32((u.wmf.size() - 22) / 2), u.wmf.data() + 22 + 6);
    // libwmf draws a point of the records at (its coordinate - the window's origin) times the
    // header's points a unit, turned where the window's extent is negative.
    const QPointF o = pocatek.value_or(rozmer ? QPointF() : QPointF(l, t));
    const QPointF e = rozmer.value_or(QPointF(r - l, d - t));
    const QPointF vychozi = pocatek.value_or(QPointF());
    const double k = 72 / palec;
    const auto bod = [&](double x, double y) {
        return QPointF((x - vychozi.x()) * k * (e.x() < 0 ? -1 : 1), (y - vychozi.y()) * k * (e.y() < 0 ? -1 : 1));
    };
    const QRectF okno = QRectF(bod(o.x(), o.y()), bod(o.x() + e.x(), o.y() + e.y())).normalized();
    u.okno = wmfD_Rect{{float(okno.left()), float(okno.top())}, {float(okno.right()), float(okno.bottom())}};
    return u;
}

// The faces libwmf measures a text in: the PostScript fonts its own maps turn Windows' font
// names into, as the package fonts-urw-base35 holds them (the program's dependency). Without a map
// of its own it would look for a map of Ghostscript's, which a station need not have.
const char SlozkaPisemWmf[] = "/usr/share/fonts/type1/urw-base35";
wmfMapping g_pismaWmf[] = {
    {const_cast<char *>("Courier"), const_cast<char *>("NimbusMonoPS-Regular.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Courier-Oblique"), const_cast<char *>("NimbusMonoPS-Italic.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Courier-Bold"), const_cast<char *>("NimbusMonoPS-Bold.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Courier-BoldOblique"), const_cast<char *>("NimbusMonoPS-BoldItalic.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Helvetica"), const_cast<char *>("NimbusSans-Regular.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Helvetica-Oblique"), const_cast<char *>("NimbusSans-Italic.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Helvetica-Bold"), const_cast<char *>("NimbusSans-Bold.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Helvetica-BoldOblique"), const_cast<char *>("NimbusSans-BoldItalic.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Times-Roman"), const_cast<char *>("NimbusRoman-Regular.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Times-Italic"), const_cast<char *>("NimbusRoman-Italic.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Times-Bold"), const_cast<char *>("NimbusRoman-Bold.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Times-BoldItalic"), const_cast<char *>("NimbusRoman-BoldItalic.t1"), FT_ENCODING_NONE},
    {const_cast<char *>("Symbol"), const_cast<char *>("StandardSymbolsPS.t1"), FT_ENCODING_NONE},
    {nullptr, nullptr, FT_ENCODING_NONE},
};

// The SVG of a WMF, its size in millimetres from the placeable header or from what it draws.
QByteArray SvgZWmf(QByteArray b, QSizeF &Mm)
{
    wmfAPI_Options volby{};
    volby.function = wmf_svg_function;
    char slozka[sizeof SlozkaPisemWmf];
    std::memcpy(slozka, SlozkaPisemWmf, sizeof slozka);
    char *slozky[] = {slozka, nullptr};
    volby.fontdirs = slozky;
    volby.font.ps = g_pismaWmf;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api,
                       WMF_OPT_FUNCTION | WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP | WMF_OPT_IGNORE_NONFATAL
                           | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG,
                       &volby)
        != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    VystupWmf vystup;
    auto *funkce = static_cast<wmfFunctionReference *>(api->function_reference);
    vystup.text = funkce->draw_text;
    funkce->draw_text = textWmf;
    wmfStream proud{&vystup, pridej, znovu};
    wmf_status_function(api, &vystup, dal);
    // The SVG's own units are hundredths of a millimetre. A placeable WMF is drawn in its
    // header's box at its size, its window mapped onto it; any other in the box of what it draws
    // (wmf_scan's), grown to its texts' whole height and length, at that box's size.
    const std::optional<UmistitelnyWmf> umisteni = umistitelny(b);
    if (umisteni)
        b = umisteni->wmf;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(b.data()), long(b.size())) == wmf_E_None) {
        wmfD_Rect ramec{};
        if (wmf_scan(api, 0, &ramec) == wmf_E_None) {
            wmf_svg_t *zarizeni = WMF_SVG_GetData(api);
            zarizeni->out = &proud;
            zarizeni->flags |= WMF_SVG_INLINE_IMAGES;
            const auto hraj = [&](const wmfD_Rect &Ramec, unsigned int Sirka, unsigned int Vyska) {
                zarizeni->bbox = Ramec;
                zarizeni->width = Sirka;
                zarizeni->height = Vyska;
                vystup.svg.clear();
                vystup.texty = QRectF();
                wmfD_Rect r = Ramec;
                // One given up as too large keeps what it wrote, which tells the caller so.
                if (wmf_play(api, 0, &r) != wmf_E_None && vystup.svg.size() <= NejvicSvg)
                    vystup.svg.clear();
                Mm = QSizeF(Sirka / 100.0, Vyska / 100.0);
            };
            unsigned int sirka = 0;
            unsigned int vyska = 0;
            if (umisteni) {
                hraj(umisteni->okno, static_cast<unsigned int>(std::lround(umisteni->mm.width() * 100)),
                     static_cast<unsigned int>(std::lround(umisteni->mm.height() * 100)));
            } else if (wmf_display_size(api, &sirka, &vyska, 100 * MmNaPalec, 100 * MmNaPalec) == wmf_E_None
                       && sirka > 0 && vyska > 0) {
                hraj(ramec, sirka, vyska);
                const QRectF box(QPointF(ramec.TL.x, ramec.TL.y), QPointF(ramec.BR.x, ramec.BR.y));
                if (!vystup.svg.isEmpty() && !vystup.texty.isNull() && !box.contains(vystup.texty) && box.width() > 0
                    && box.height() > 0) {
                    const QRectF cely = box.united(vystup.texty);
                    const wmfD_Rect vetsi{{float(cely.left()), float(cely.top())},
                                          {float(cely.right()), float(cely.bottom())}};
                    hraj(vetsi, static_cast<unsigned int>(std::lround(sirka * cely.width() / box.width())),
                         static_cast<unsigned int>(std::lround(vyska * cely.height() / box.height())));
                }
            }
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return vystup.svg;
}

// The SVG of an EMF, its size in millimetres from the header's frame (hundredths of a
// millimetre), when it states one.
QByteArray SvgZEmf(QByteArray b, QSizeF &Mm)
{
    generatorOptions volby{};   // no name space: plain SVG elements
    volby.svgDelimiter = true;
    char *svg = nullptr;
    size_t delka = 0;
    b = EmfProSvg(b);
    const bool ok = emf2svg(b.data(), size_t(b.size()), &svg, &delka, &volby) != 0 && svg;
    const QByteArray v = ok ? QByteArray(svg, qsizetype(delka)) : QByteArray();
    std::free(svg);
    const double w = qint32(u32(b, 32)) - qint32(u32(b, 24));
    const double h = qint32(u32(b, 36)) - qint32(u32(b, 28));
    if (w > 0 && h > 0)
        Mm = QSizeF(w / 100, h / 100);
    return v;
}

// The bitmap's own size in millimetres: its points by the file's resolution, else 96 dpi. A
// picture read smaller keeps the file's resolution (a JPEG's), so its points are the file's.
QSizeF VelikostBitmapy(QSize Body, const QImage &Obrazek)
{
    // A file without a resolution reads with the default one.
    const int vychozi = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    const auto mm = [vychozi](int px, int dpm) {
        return dpm > 0 && dpm != vychozi ? px * 1000.0 / dpm : px * MmNaPalec / Dpi;
    };
    return {mm(Body.width(), Obrazek.dotsPerMeterX()), mm(Body.height(), Obrazek.dotsPerMeterY())};
}

OdpovedDekoderu Poskozeny()
{
    OdpovedDekoderu o;
    o.stav = StavObrazku::Necitelny;
    o.proc = DuvodObrazku::Poskozeny;
    return o;
}

// Whether Qt said while decoding that a picture needs more memory than it may take: its own
// allocation limit, or an allocation that the process's limit refused.
bool g_pametiMalo = false;
void hlidejPamet(QtMsgType Typ, const QMessageLogContext &, const QString &Zprava)
{
    if (Zprava.contains(QLatin1String("allocation limit")) || Zprava.contains(QLatin1String("out of memory")))
        g_pametiMalo = true;
    else if (Typ != QtDebugMsg && Typ != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(Zprava));
}

// A reader of a bitmap's bytes: its kind by its bytes, else by the name's suffix (a kind of no
// mark of its own).
class Ctecka
{
public:
    Ctecka(const QByteArray &b, const QString &Jmeno)
    {
        m_zarizeni.setData(b);
        m_zarizeni.open(QIODevice::ReadOnly);
        m_ctecka.setDevice(&m_zarizeni);
        if (!m_ctecka.canRead()) {
            m_ctecka.setDevice(nullptr);
            m_zarizeni.seek(0);
            m_ctecka.setFormat(QFileInfo(Jmeno).suffix().toLower().toLatin1());
            m_ctecka.setDevice(&m_zarizeni);
        }
    }
    QImageReader &operator*() { return m_ctecka; }
    QImageReader *operator->() { return &m_ctecka; }

private:
    QBuffer m_zarizeni;
    QImageReader m_ctecka;
};

// The checks before anything is decoded (b: the file's bytes): the refusal of a file that is
// damaged or declares more than a picture may cost; nothing for a file to decode.
std::optional<OdpovedDekoderu> posud(const PozadavekDekoderu &p, const QByteArray &b)
{
    const bool jen = p.misto.druh == Misto::Posudek;
    if (!jeWmf(b) && !jeEmf(b)) {
        if (const auto proc = prilisBodu(b))
            return proc;
        // Decoding tells it too: asked for the checks alone, the reader is asked here.
        if (jen && !Ctecka(b, p.soubor)->canRead())
            return Poskozeny();
        return std::nullopt;
    }
    if (b.size() > NejvicBajtu)
        return PrilisVelky(DuvodObrazku::Bajtu, {b.size(), NejvicBajtu >> 20});
    const qint64 n = zaznamu(b);
    if (n < 0)
        return Poskozeny();
    if (n > NejvicZaznamu)
        return PrilisVelky(DuvodObrazku::Zaznamu, {n, NejvicZaznamu});
    if (const qint64 bodu = jeWmf(b) ? boduWmf(b) : boduEmf(b); bodu > NejvicBoduKresby)
        return PrilisVelky(DuvodObrazku::BoduKresby, {bodu, NejvicBoduKresby});
    if (const auto proc = prilisBitmap(jeWmf(b) ? bitmapyWmf(b) : bitmapyEmf(b)))
        return proc;
    return std::nullopt;
}

bool jeTisk(Misto::Druh Druh)
{
    return Druh == Misto::Logo || Druh == Misto::Razitko;
}

// The part of a picture of an own size shown around its centre in a place of Misto points.
QRect Vyrez(QSize Vlastni, QSize Misto)
{
    const QSize v = Misto.isEmpty() ? Vlastni : Vlastni.boundedTo(Misto);
    return QRect(QPoint((Vlastni.width() - v.width()) / 2, (Vlastni.height() - v.height()) / 2), v);
}

// A bitmap file decoded for its place: a thumbnail, a part or a smaller picture is read already
// scaled where the reader can (a JPEG), so that a large photo reads fast.
OdpovedDekoderu bitmapa(const PozadavekDekoderu &p, const QByteArray &b)
{
    Ctecka c(b, p.soubor);
    QImageReader &ctecka = *c;
    const QSize body = ctecka.size();
    const Misto &m = p.misto;
    const bool jpeg = ctecka.format() == "jpeg";
    switch (m.druh) {
    case Misto::Nahled:
        ctecka.setScaledSize(m.velikost);
        break;
    case Misto::Zobrazeni:
        if (body.isValid())
            ctecka.setClipRect(Vyrez(body, m.velikost));
        break;
    case Misto::Obrazovka:
        if (body.isValid() && (body.width() > m.velikost.width() || body.height() > m.velikost.height()))
            ctecka.setScaledSize(body.scaled(m.velikost, Qt::KeepAspectRatio).expandedTo({1, 1}));
        break;
    case Misto::Posudek:
        break;
    case Misto::Logo:
    case Misto::Razitko:
        // A JPEG is decoded at a fraction of its size, no smaller than the most its place may
        // take (the place of a picture of this shape as large as can be); a drawing (SVG) at the
        // print's points of its own size at 96 dpi; Qt decodes other kinds whole in any case.
        if (body.isValid() && jpeg) {
            const QSize nejvic = BodyMista(m.druh, QSizeF(body) * 1e6);
            if (body.width() > nejvic.width() || body.height() > nejvic.height())
                ctecka.setScaledSize(body.scaled(nejvic, Qt::KeepAspectRatioByExpanding));
        } else if (body.isValid() && ctecka.format().startsWith("svg")) {
            ctecka.setScaledSize(BodyMista(m.druh, QSizeF(body) * (MmNaPalec / Dpi)));
        }
        break;
    }
    OdpovedDekoderu o;
    o.obraz = ctecka.read();
    if (o.obraz.isNull())
        return g_pametiMalo ? PrilisVelky(DuvodObrazku::Pamet) : Poskozeny();
    o.vlastni = body.isValid() ? body : o.obraz.size();
    o.mm = ctecka.format().startsWith("svg") ? QSizeF(o.vlastni) * (MmNaPalec / Dpi)
                                             : VelikostBitmapy(o.vlastni, o.obraz);
    if (m.druh == Misto::Zobrazeni && !body.isValid())
        o.obraz = o.obraz.copy(Vyrez(o.obraz.size(), m.velikost));
    if (jeTisk(m.druh)) {
        const QSize tisk = BodyMista(m.druh, o.mm);
        if (o.obraz.width() > tisk.width() || o.obraz.height() > tisk.height())
            o.obraz = o.obraz.scaled(tisk, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    o.stav = StavObrazku::Nacten;
    return o;
}

// A drawing of Vlastni points at its own size drawn into a picture of Velikost points (of which
// Kde is the part shown); on white, for a print on nothing.
QImage kresba(KresbaSvg *k, QSize Velikost, const QRectF &Kde, bool Tisk)
{
    QImage i(Velikost.expandedTo({1, 1}), Tisk ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    i.fill(Tisk ? Qt::transparent : Qt::white);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    kelvor_svg_kresli(k, &p, &Kde);
    return i;
}

// A metafile (its bytes b) turned into SVG and drawn for its place, once: a heavy drawing costs
// its time here and never at a repaint of the program.
OdpovedDekoderu metafile(const PozadavekDekoderu &p, const QByteArray &b)
{
    QSizeF mm;
    const QByteArray svg = jeWmf(b) ? SvgZWmf(b, mm) : SvgZEmf(b, mm);
    if (svg.size() > NejvicSvg)
        return PrilisVelky(DuvodObrazku::Slozita);
    QRectF ramec;
    KresbaSvg *k = svg.isEmpty() ? nullptr : kelvor_svg_nacti(svg.constData(), svg.size(), &ramec);
    if (!k)
        return Poskozeny();
    const std::unique_ptr<KresbaSvg, void (*)(KresbaSvg *)> drzi(k, kelvor_svg_uvolni);
    OdpovedDekoderu o;
    o.mm = mm.isEmpty() ? ramec.size() * (MmNaPalec / Dpi) : mm;
    o.vlastni = (o.mm * (Dpi / MmNaPalec)).toSize().expandedTo({1, 1});
    const Misto &m = p.misto;
    switch (m.druh) {
    case Misto::Nahled:
        o.obraz = kresba(k, m.velikost, QRectF(QPointF(), QSizeF(m.velikost)), false);
        break;
    case Misto::Zobrazeni: {
        const QRect v = Vyrez(o.vlastni, m.velikost);
        o.obraz = kresba(k, v.size(), QRectF(-v.topLeft(), QSizeF(o.vlastni)), false);
        break;
    }
    case Misto::Obrazovka: {
        const QSize v = o.vlastni.scaled(m.velikost, Qt::KeepAspectRatio);
        o.obraz = kresba(k, v, QRectF(QPointF(), QSizeF(v)), false);
        break;
    }
    case Misto::Posudek:
        break;
    case Misto::Logo:
    case Misto::Razitko: {
        const QSize v = BodyMista(m.druh, o.mm);
        o.obraz = kresba(k, v, QRectF(QPointF(), QSizeF(v)), true);
        break;
    }
    }
    o.stav = StavObrazku::Nacten;
    return o;
}

} // namespace

QString PismoSymbolu()
{
    return QString::fromLatin1(SlozkaPisemWmf) + QStringLiteral("/StandardSymbolsPS.t1");
}

QList<QByteArray> PismaWmf()
{
    QList<QByteArray> l;
    for (const wmfMapping *m = g_pismaWmf; m->name; ++m)
        l.append(QByteArray(SlozkaPisemWmf) + '/' + m->mapping);
    return l;
}

OdpovedDekoderu PrilisVelky(DuvodObrazku Proc, const std::array<qint64, 4> &Cisla)
{
    OdpovedDekoderu o;
    o.stav = StavObrazku::PrilisVelky;
    o.proc = Proc;
    o.cisla = Cisla;
    return o;
}

OdpovedDekoderu Dekoduj(const PozadavekDekoderu &Pozadavek, const QByteArray &Bajty, int Chyba)
{
    if (Chyba != 0) {
        OdpovedDekoderu o;
        o.stav = StavObrazku::Necitelny;
        o.proc = DuvodObrazku::Cteni;
        o.cisla[0] = Chyba;
        return o;
    }
    g_pametiMalo = false;
    const QtMessageHandler puvodni = qInstallMessageHandler(hlidejPamet);
    OdpovedDekoderu o;
    try {
        if (const auto odmitnuti = posud(Pozadavek, Bajty))
            o = *odmitnuti;
        else if (Pozadavek.misto.druh == Misto::Posudek)
            o.stav = StavObrazku::Nacten;
        else
            o = jeWmf(Bajty) || jeEmf(Bajty) ? metafile(Pozadavek, Bajty) : bitmapa(Pozadavek, Bajty);
    } catch (const KelvorError &) {
        // A converter that cannot be loaded.
        o = OdpovedDekoderu();
        o.stav = StavObrazku::Necitelny;
        o.proc = DuvodObrazku::Knihovna;
    }
    qInstallMessageHandler(puvodni);
    o.misto = Pozadavek.misto;
    // No answer larger than a message may be (a logo of a shape far wider than high).
    QSize s = o.obraz.size();
    if (!Dekoder::platnaVelikost(s))
        s = s.scaled(NejvicBoduStrany, NejvicBoduStrany, Qt::KeepAspectRatio);
    if (const double bodu = double(s.width()) * s.height(); bodu * 4 > NejvicBajtuOdpovedi)
        s = (QSizeF(s) * std::sqrt(NejvicBajtuOdpovedi / 4 / bodu)).toSize();
    if (s != o.obraz.size())
        o.obraz = o.obraz.scaled(s.expandedTo({1, 1}), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return o;
}
