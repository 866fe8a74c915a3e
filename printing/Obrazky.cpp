#include "Obrazky.h"
#include "KresbaSvg.h"
#include "ZaznamyMetafilu.h"
#include "core/data/Session.h"
#include "helpers/KelvorError.h"
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDateTime>
#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QLocale>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>
#include <QtMath>
#include <cstdlib>
#include <cstring>
#include <functional>
// The libraries' C headers come last: libwmf defines macros (U16, U32) that clash with names
// in Qt's headers.
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

namespace {

constexpr double MmNaPalec = 25.4;
constexpr double Dpi = 96;   // the screen, and a bitmap that states no resolution

using Druh = ZaznamyMetafilu::Druh;

// What a metafile may cost. A larger file or one of more records is not converted, and a
// drawing whose SVG grows larger (the measure of its drawing's time) is given up and not
// drawn: so that a thumbnail takes a fraction of a second and no picture holds the window.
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
    r.bajtu = qMax(r.bajtu, QImage::toPixelFormat(ctecka.imageFormat()).bitsPerPixel() / 8);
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

QString bodu(qint64 n)
{
    return QLocale(QLocale::Czech).toString(n);
}

// Why decoding a bitmap of Bodu points at most takes too many passes over them, or nothing.
QString prilisPruchodu(const Rozmer &r, qint64 Bodu)
{
    if (r.bodu() * r.pruchodu <= Bodu * NejvicPruchodu)
        return {};
    return QStringLiteral("má %1 průchodů po %2 × %3 bodech, zobrazí se nejvýše %4 bodů ve všech průchodech.")
        .arg(bodu(r.pruchodu), bodu(r.sirka), bodu(r.vyska), bodu(Bodu * NejvicPruchodu));
}

// Why the bitmaps a metafile declares are too large, or nothing.
QString prilisBitmap(const QList<Rozmer> &Bitmapy)
{
    qint64 celkem = 0;
    for (const Rozmer &r : Bitmapy) {
        if (r.bodu() > NejvicBoduMetafilu)
            return QStringLiteral("obsahuje bitmapu %1 × %2 bodů, zobrazí se nejvýše %3 bodů.")
                .arg(bodu(r.sirka), bodu(r.vyska), bodu(NejvicBoduMetafilu));
        if (const QString proc = prilisPruchodu(r, NejvicBoduMetafilu); !proc.isEmpty())
            return proc;
        celkem += r.bodu();
    }
    if (celkem > NejvicBoduMetafilu)
        return QStringLiteral("jeho bitmapy mají dohromady %1 bodů, zobrazí se nejvýše %2.")
            .arg(bodu(celkem), bodu(NejvicBoduMetafilu));
    return {};
}

// Why a bitmap file is too large, by what its header declares, or nothing. A form decoded into
// more than 4 bytes a point gets fewer points.
QString prilisBodu(const QString &Soubor)
{
    QFile f(Soubor);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Mapped, a large photo is not copied to count its scans.
    const uchar *mapa = f.size() > 0 ? f.map(0, f.size()) : nullptr;
    const QByteArray b = mapa ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapa), f.size()) : f.readAll();
    const Rozmer r = rozmerBitmapy(b);
    if (const qint64 nejvic = NejvicBajtuBitmapy / r.bajtu; r.bodu() > nejvic)
        return QStringLiteral("má %1 × %2 bodů, zobrazí se nejvýše %3 bodů.")
            .arg(bodu(r.sirka), bodu(r.vyska), bodu(nejvic));
    return prilisPruchodu(r, NejvicBodu);
}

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

QString DekodujText(const QByteArray &Text, int ZnakovaSada)
{
    QStringDecoder d(KodovaStranka(ZnakovaSada));
    return d.isValid() ? d.decode(Text) : QString::fromLatin1(Text);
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
// of its characters, decoded by the character set of the font selected at that point, and a
// "]]>" of a text gets a zero-width space before its ">".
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
        if (typ == 82 && velikost >= 36)   // EMR_EXTCREATEFONTINDIRECTW: handle, LOGFONT
            sady[z.u32(8)] = quint8(z.bajty.at(35));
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
            const bool zmena = typ == TextA || text.contains(QLatin1String("]]>"));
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

// What libwmf writes, and its own writer of texts, which the hook below stands in front of.
struct VystupWmf
{
    QByteArray svg;
    void (*text)(wmfAPI *, wmfDrawText_t *) = nullptr;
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
    QByteArray text = TextDoSvg(DekodujText(QByteArray(t->str), pismo ? pismo->lfCharSet : 1));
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
    v->text(api, t);
    t->str = bajty;
}

// The SVG of a WMF, its size in millimetres from the placeable header or from what it draws.
QByteArray SvgZWmf(QByteArray b, QSizeF &Mm)
{
    wmfAPI_Options volby{};
    volby.function = wmf_svg_function;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG, &volby)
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
    wmfD_Rect ramec{};
    unsigned int sirka = 0;
    unsigned int vyska = 0;
    // The SVG's own units are hundredths of a millimetre.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(b.data()), long(b.size())) == wmf_E_None) {
        if (wmf_scan(api, 0, &ramec) == wmf_E_None
            && wmf_display_size(api, &sirka, &vyska, 100 * MmNaPalec, 100 * MmNaPalec) == wmf_E_None && sirka > 0
            && vyska > 0) {
            wmf_svg_t *zarizeni = WMF_SVG_GetData(api);
            zarizeni->out = &proud;
            zarizeni->bbox = ramec;
            zarizeni->width = sirka;
            zarizeni->height = vyska;
            zarizeni->flags |= WMF_SVG_INLINE_IMAGES;
            // One given up as too large keeps what it wrote, which tells the caller so.
            if (wmf_play(api, 0, &ramec) != wmf_E_None && vystup.svg.size() <= NejvicSvg)
                vystup.svg.clear();
            Mm = QSizeF(sirka / 100.0, vyska / 100.0);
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

// A print keeps a bitmap at this resolution of the size it is printed at, at most.
constexpr double DpiTisku = 300;
QSize BodyTisku(QSizeF Mm)
{
    return QSize(qFloor(Mm.width() / MmNaPalec * DpiTisku), qFloor(Mm.height() / MmNaPalec * DpiTisku)).expandedTo({1, 1});
}

// The bitmaps of a drawing (an SVG of Ramec units, printed at Mm) made smaller where they have
// more points than 300 dpi of the size they are printed at: their share of the drawing by the
// width and height their elements give; false when none is.
bool BitmapyProTisk(QByteArray &Svg, QSizeF Ramec, QSizeF Mm)
{
    const auto atribut = [](const QByteArray &Znacka, const char *Nazev) {
        static const QRegularExpression hodnota(QStringLiteral("^\\s*=\\s*\"([-\\d.eE]+)"));
        const qsizetype i = Znacka.indexOf(QByteArray(" ") + Nazev);
        if (i < 0)
            return 0.0;
        const auto m = hodnota.match(QString::fromLatin1(Znacka.mid(i + 1 + qstrlen(Nazev), 32)));
        return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
    };
    const QByteArray data = "base64,";
    QByteArray v;
    qsizetype zapsano = 0;
    for (qsizetype o = Svg.indexOf("<image"); o >= 0; o = Svg.indexOf("<image", o + 6)) {
        const qsizetype konec = Svg.indexOf('>', o);
        const qsizetype zacatek = Svg.indexOf(data, o);
        if (konec < 0 || zacatek < 0 || zacatek > konec)
            continue;
        const qsizetype zacatekDat = zacatek + data.size();
        const qsizetype konecDat = Svg.indexOf('"', zacatekDat);
        const QByteArray znacka = Svg.mid(o, konec - o);
        const QSizeF podil(qBound(0.0, atribut(znacka, "width") / Ramec.width(), 1.0),
                           qBound(0.0, atribut(znacka, "height") / Ramec.height(), 1.0));
        const QSize nejvic = BodyTisku(QSizeF(Mm.width() * podil.width(), Mm.height() * podil.height()));
        QImage obraz = QImage::fromData(QByteArray::fromBase64(Svg.mid(zacatekDat, konecDat - zacatekDat)));
        if (konecDat < 0 || obraz.isNull() || (obraz.width() <= nejvic.width() && obraz.height() <= nejvic.height()))
            continue;
        obraz = obraz.scaled(obraz.size().boundedTo(nejvic), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray png;
        QBuffer zapis(&png);
        zapis.open(QIODevice::WriteOnly);
        obraz.save(&zapis, "PNG");
        v += Svg.mid(zapsano, zacatekDat - zapsano) + png.toBase64();
        zapsano = konecDat;
    }
    if (zapsano == 0)
        return false;
    Svg = v + Svg.mid(zapsano);
    return true;
}

// Who is told of each picture decoded (tests).
struct Sledovani
{
    QMutex zamek;
    std::function<void(const QString &)> kdo;
};
Sledovani &SledovaniCteni()
{
    static Sledovani s;
    return s;
}
void cteni(const QString &Soubor)
{
    Sledovani &s = SledovaniCteni();
    const QMutexLocker zamek(&s.zamek);
    if (s.kdo)
        s.kdo(Soubor);
}

// The files found too large, with the reason, by path, size and time of change: the strip and
// the picker ask for the same files again and again, and finding it out may have taken a
// conversion. Pictures are read on the window's thread and on the pool's.
struct PrilisVelke
{
    QMutex zamek;
    QHash<QString, QString> duvody;
};
PrilisVelke &ZnamePrilisVelke()
{
    static PrilisVelke znama;
    return znama;
}
QString znamyDuvod(const QString &Klic)
{
    PrilisVelke &z = ZnamePrilisVelke();
    const QMutexLocker zamek(&z.zamek);
    return z.duvody.value(Klic);
}

// The converters keep state of their own between calls: one conversion at a time.
QMutex &ZamekPrevodu()
{
    static QMutex zamek;
    return zamek;
}
QString klicSouboru(const QFileInfo &Soubor)
{
    return Soubor.absoluteFilePath() + QLatin1Char('\n') + QString::number(Soubor.size()) + QLatin1Char('\n')
           + QString::number(Soubor.lastModified().toMSecsSinceEpoch());
}

// Whether the file is a metafile, by its first bytes.
bool jeMetafile(const QString &Soubor)
{
    QFile f(Soubor);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.read(ZacatekDruhu);
    return jeWmf(b) || jeEmf(b);
}

} // namespace

bool Obrazek::posud(const QString &Soubor, QByteArray &Metafile)
{
    const QFileInfo info(Soubor);
    if (Soubor.isEmpty() || !info.isFile())
        return false;
    m_stav = Stav::Necitelny;
    m_duvod = QStringLiteral("Soubor je poškozený nebo neznámého druhu.");
    if (const QString proc = znamyDuvod(klicSouboru(info)); !proc.isEmpty()) {
        m_stav = Stav::PrilisVelky;
        m_duvod = proc;
        return false;
    }
    QFile f(Soubor);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray zacatek = f.peek(ZacatekDruhu);
    if (!jeWmf(zacatek) && !jeEmf(zacatek)) {
        f.close();
        if (const QString proc = prilisBodu(Soubor); !proc.isEmpty()) {
            prilisVelky(info, proc);
            return false;
        }
        return QImageReader(Soubor).canRead();
    }
    const QLocale cesky(QLocale::Czech);
    if (f.size() > NejvicBajtu) {
        prilisVelky(info, QStringLiteral("soubor má %1 MB, zobrazí se nejvýše %2 MB.")
                              .arg(cesky.toString(double(f.size()) / (1 << 20), 'f', 1))
                              .arg(NejvicBajtu >> 20));
        return false;
    }
    const QByteArray b = f.readAll();
    const qint64 n = zaznamu(b);
    if (n < 0)
        return false;
    if (n > NejvicZaznamu) {
        prilisVelky(info, QStringLiteral("má %1 záznamů, zobrazí se nejvýše %2.")
                              .arg(cesky.toString(n), cesky.toString(NejvicZaznamu)));
        return false;
    }
    if (const qint64 bodu = jeWmf(b) ? boduWmf(b) : boduEmf(b); bodu > NejvicBoduKresby) {
        prilisVelky(info, QStringLiteral("jeho kresba má %1 bodů, zobrazí se nejvýše %2.")
                              .arg(cesky.toString(bodu), cesky.toString(NejvicBoduKresby)));
        return false;
    }
    if (const QString proc = prilisBitmap(jeWmf(b) ? bitmapyWmf(b) : bitmapyEmf(b)); !proc.isEmpty()) {
        prilisVelky(info, proc);
        return false;
    }
    Metafile = b;
    return true;
}

Obrazek::Obrazek(const QString &Soubor)
{
    nacti(Soubor, {});
}

void Obrazek::nacti(const QString &Soubor, const std::function<QSizeF(QSizeF)> &Tisk)
{
    QByteArray b;
    if (!posud(Soubor, b))
        return;
    cteni(Soubor);
    if (b.isEmpty()) {
        QImageReader ctecka(Soubor);
        const QSize body = ctecka.size();
        // For a print, a JPEG is decoded at a fraction of its size, no smaller than the most its
        // place may take (the place of a picture of this shape as large as can be); Qt decodes
        // other kinds whole in any case.
        if (Tisk && body.isValid() && ctecka.format() == "jpeg") {
            const QSize nejvic = BodyTisku(Tisk(QSizeF(body) * 1e6));
            if (body.width() > nejvic.width() || body.height() > nejvic.height())
                ctecka.setScaledSize(body.scaled(nejvic, Qt::KeepAspectRatioByExpanding));
        }
        m_bitmapa = ctecka.read();
        if (m_bitmapa.isNull())
            return;
        m_mm = VelikostBitmapy(body.isValid() ? body : m_bitmapa.size(), m_bitmapa);
        if (Tisk) {
            const QSize tisk = BodyTisku(Tisk(m_mm));
            if (m_bitmapa.width() > tisk.width() || m_bitmapa.height() > tisk.height())
                m_bitmapa = m_bitmapa.scaled(tisk, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        nacten();
        return;
    }
    QSizeF mm;
    QMutexLocker prevod(&ZamekPrevodu());
    const QByteArray svg = jeWmf(b) ? SvgZWmf(b, mm) : SvgZEmf(b, mm);
    prevod.unlock();
    if (svg.size() > NejvicSvg) {
        prilisVelky(QFileInfo(Soubor), QStringLiteral("jeho kresba je příliš složitá."));
        return;
    }
    if (svg.isEmpty())
        return;
    QRectF ramec;
    KresbaSvg *k = kelvor_svg_nacti(svg.constData(), svg.size(), &ramec);
    if (!k)
        return;
    m_svg = std::shared_ptr<KresbaSvg>(k, kelvor_svg_uvolni);
    m_mm = mm.isEmpty() ? ramec.size() * (MmNaPalec / Dpi) : mm;
    // For a print, the drawing's bitmaps are kept at no more points than the print needs.
    if (Tisk) {
        QByteArray mensi = svg;
        if (BitmapyProTisk(mensi, ramec.size(), Tisk(m_mm)))
            if (KresbaSvg *t = kelvor_svg_nacti(mensi.constData(), mensi.size(), &ramec))
                m_svg = std::shared_ptr<KresbaSvg>(t, kelvor_svg_uvolni);
    }
    nacten();
}

std::optional<Obrazek> Obrazek::Odmitnuty(const QString &Soubor)
{
    Obrazek o;
    QByteArray metafile;
    if (o.posud(Soubor, metafile))
        return std::nullopt;
    return o;
}

void Obrazek::nacten()
{
    m_stav = Stav::Nacten;
    m_duvod.clear();
}

void Obrazek::prilisVelky(const QFileInfo &Soubor, const QString &Proc)
{
    m_stav = Stav::PrilisVelky;
    m_duvod = QStringLiteral("Obrázek je příliš velký na zobrazení: ") + Proc;
    PrilisVelke &z = ZnamePrilisVelke();
    const QMutexLocker zamek(&z.zamek);
    z.duvody.insert(klicSouboru(Soubor), m_duvod);
}

QSize Obrazek::Velikost() const
{
    if (!m_svg)
        return m_bitmapa.size();
    return (m_mm * (Dpi / MmNaPalec)).toSize().expandedTo({1, 1});
}

QImage Obrazek::Obraz(QSize Velikost) const
{
    if (!m_svg)
        return Velikost == m_bitmapa.size() || m_bitmapa.isNull()
                   ? m_bitmapa
                   : m_bitmapa.scaled(Velikost, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (Velikost.isEmpty())
        return {};
    QImage i(Velikost, QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF kam(QPointF(0, 0), QSizeF(Velikost));
    kelvor_svg_kresli(m_svg.get(), &p, &kam);
    return i;
}

void Obrazek::Kresli(QPainter &p, const QRectF &Kam) const
{
    // A metafile may draw past its frame (a text longer than the picture); it stays in its place.
    if (m_svg) {
        p.save();
        p.setClipRect(Kam, Qt::IntersectClip);
        kelvor_svg_kresli(m_svg.get(), &p, &Kam);
        p.restore();
    } else if (!m_bitmapa.isNull()) {
        p.drawImage(Kam, m_bitmapa);
    }
}

QImage Nahled(const QString &Soubor, const QSize &Velikost, QString *Duvod)
{
    if (Duvod)
        Duvod->clear();
    if (!jeMetafile(Soubor) && QFileInfo(Soubor).isFile() && prilisBodu(Soubor).isEmpty()) {
        cteni(Soubor);
        QImageReader r(Soubor);
        r.setScaledSize(Velikost);
        if (const QImage i = r.read(); !i.isNull())
            return i;
    }
    // A metafile, or a bitmap that is too large or cannot be read, which the picture says why.
    const Obrazek o(Soubor);
    if (o.stav() == Obrazek::Stav::Nacten)
        return o.Obraz(Velikost);
    if (Duvod)
        *Duvod = o.Duvod();
    return o.stav() == Obrazek::Stav::Chybi ? QImage() : Zastupce(Soubor, o.Duvod(), Velikost);
}

QImage Zastupce(const QString &Soubor, const QString &Duvod, const QSize &Velikost)
{
    QImage i(Velikost, QImage::Format_RGB32);
    i.fill(QColor(230, 230, 230));
    QPainter p(&i);
    p.setPen(Qt::darkGray);
    p.drawRect(i.rect().adjusted(0, 0, -1, -1));
    QFont pismo = p.font();
    pismo.setPixelSize(qMax(8, Velikost.height() / 10));
    p.setFont(pismo);
    p.setPen(Qt::black);
    const QRect uvnitr = i.rect().adjusted(4, 4, -4, -4);
    QRect nazev;
    p.drawText(uvnitr, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, QFileInfo(Soubor).fileName(), &nazev);
    p.drawText(uvnitr.adjusted(0, nazev.height() + 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               Duvod);
    return i;
}

Obrazek NactiObrazek(const QVariant &Cesta, const std::function<QSizeF(QSizeF)> &Tisk)
{
    QString cesta = Cesta.toString().trimmed();
    if (cesta.isEmpty())
        return {};
    cesta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo(cesta).isFile())
        cesta = App::cesta(QStringLiteral("img/") + QFileInfo(cesta).fileName());
    if (!QFileInfo(cesta).isFile())
        return {};
    Obrazek o;
    try {
        o.nacti(cesta, Tisk);
    } catch (const KelvorError &e) {
        // A converter that cannot be loaded.
        o.m_stav = Obrazek::Stav::Necitelny;
        o.m_duvod = e.Description;
    }
    return o;
}

void SledujCteni(std::function<void(const QString &)> Kdo)
{
    Sledovani &s = SledovaniCteni();
    const QMutexLocker zamek(&s.zamek);
    s.kdo = std::move(Kdo);
}

QSizeF VelikostLoga(QSizeF Vlastni)
{
    const double r = Vlastni.width() / Vlastni.height();
    if (Vlastni.height() > 12)
        return {12 * r, 12};
    if (Vlastni.width() > 85)
        return {85, 85 / r};
    return Vlastni;
}

QRectF MistoRazitka(QSizeF Vlastni)
{
    const double r = Vlastni.width() / Vlastni.height();
    double w = Vlastni.width();
    double h = Vlastni.height();
    if (h > 23) {
        h = 23;
        w = h * r;
        while (w > 43) {
            h -= 1;
            w = h * r;
        }
    } else if (w > 43) {
        w = 43;
        h = w / r;
    }
    return {146 + (43 - w) / 2, 256 + (23 - h) / 2, w, h};
}
