#include "Obrazky.h"
#include "core/Session.h"
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdlib>
// The libraries' C headers come last: libwmf defines macros (U16, U32) that clash with names
// in Qt's headers.
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

namespace {

constexpr double MmNaPalec = 25.4;
constexpr double Dpi = 96;   // the screen, and a bitmap that states no resolution

quint32 u32(const QByteArray &b, qsizetype o)
{
    return o >= 0 && o + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + o) : 0;
}
quint16 u16(const QByteArray &b, qsizetype o)
{
    return o >= 0 && o + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + o) : 0;
}

// The kinds by their first bytes. A WMF starts with the placeable header's key, or with the
// header of a metafile in memory or on disk (9 words, version 1 or 3); an EMF with its header
// record, which carries the signature " EMF".
constexpr quint32 KlicWmf = 0x9AC6CDD7;
constexpr qsizetype ZacatekDruhu = 44;
bool jeWmf(const QByteArray &b)
{
    return u32(b, 0) == KlicWmf
           || ((u16(b, 0) == 1 || u16(b, 0) == 2) && u16(b, 2) == 9 && (u16(b, 4) == 0x100 || u16(b, 4) == 0x300));
}
bool jeEmf(const QByteArray &b)
{
    return u32(b, 0) == 1 && u32(b, 40) == 0x464D4520;
}

// What a metafile may cost. A larger file or one of more records is not converted, and a
// drawing whose SVG grows larger (the measure of its drawing's time) is given up and not
// drawn: so that a thumbnail takes a fraction of a second and no picture holds the window.
constexpr qint64 NejvicBajtu = 4 << 20;
constexpr qint64 NejvicZaznamu = 20000;
constexpr qint64 NejvicSvg = 2 << 20;

// The records of a metafile, counted before a converter reads it; -1 for a damaged one: every
// record must lie whole in the file, and the records must end with the closing one.
qint64 zaznamuWmf(const QByteArray &b)
{
    qsizetype o = (u32(b, 0) == KlicWmf ? 22 : 0) + 18;
    for (qint64 n = 1; o + 6 <= b.size(); ++n) {
        const qint64 slov = u32(b, o);
        if (slov < 3 || slov > (b.size() - o) / 2)
            return -1;
        if (u16(b, o + 4) == 0)
            return n;
        o += 2 * slov;
    }
    return -1;
}
qint64 zaznamuEmf(const QByteArray &b)
{
    if (u32(b, 4) < 88)
        return -1;
    qsizetype o = 0;
    for (qint64 n = 1; o + 8 <= b.size(); ++n) {
        const qint64 velikost = u32(b, o + 4);
        if (velikost < 8 || velikost % 4 != 0 || velikost > b.size() - o)
            return -1;
        if (u32(b, o) == 14)   // EMR_EOF
            return n;
        o += velikost;
    }
    return -1;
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
// "]]>" of a text gets a zero-width space before its ">" (the records are known whole).
QByteArray EmfProSvg(const QByteArray &b)
{
    constexpr quint32 TextA = 83;
    constexpr quint32 TextW = 84;
    QHash<quint32, int> sady;   // font handle -> character set
    int sada = 1;               // DEFAULT_CHARSET until a font is selected
    QByteArray v;
    qsizetype zapsano = 0;
    for (qsizetype o = 0; o + 8 <= b.size();) {
        const quint32 typ = u32(b, o);
        const qsizetype velikost = u32(b, o + 4);
        if (typ == 82 && velikost >= 36)   // EMR_EXTCREATEFONTINDIRECTW: handle, LOGFONT
            sady[u32(b, o + 8)] = quint8(b.at(o + 35));
        else if (typ == 37 && sady.contains(u32(b, o + 8)))   // EMR_SELECTOBJECT
            sada = sady.value(u32(b, o + 8));
        else if (typ == 40)   // EMR_DELETEOBJECT
            sady.remove(u32(b, o + 8));
        else if ((typ == TextA || typ == TextW) && velikost >= 60) {
            // Bounds, mode, scales; the text: reference point, length, where its characters
            // lie, options, the clipping rectangle (absent with ETO_NO_RECT), where the widths lie.
            const QByteArray r = b.mid(o, velikost);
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
                v += b.mid(zapsano, o - zapsano) + w;
                zapsano = o + velikost;
            }
        }
        if (typ == 14)
            break;
        o += velikost;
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

// The bitmap's own size in millimetres: by the file's resolution, else 96 dpi.
QSizeF VelikostBitmapy(const QImage &Obrazek)
{
    // A file without a resolution reads with the default one.
    const int vychozi = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    const auto mm = [vychozi](int px, int dpm) {
        return dpm > 0 && dpm != vychozi ? px * 1000.0 / dpm : px * MmNaPalec / Dpi;
    };
    return {mm(Obrazek.width(), Obrazek.dotsPerMeterX()), mm(Obrazek.height(), Obrazek.dotsPerMeterY())};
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

Obrazek::Obrazek(const QString &Soubor)
{
    if (Soubor.isEmpty() || !QFileInfo(Soubor).isFile())
        return;
    m_stav = Stav::Necitelny;
    m_duvod = QStringLiteral("Soubor je poškozený nebo neznámého druhu.");
    QFile f(Soubor);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray zacatek = f.peek(ZacatekDruhu);
    if (!jeWmf(zacatek) && !jeEmf(zacatek)) {
        f.close();
        m_bitmapa = QImageReader(Soubor).read();
        m_mm = VelikostBitmapy(m_bitmapa);
        if (!m_bitmapa.isNull())
            nacten();
        return;
    }
    const QLocale cesky(QLocale::Czech);
    if (f.size() > NejvicBajtu) {
        prilisVelky(QStringLiteral("soubor má %1 MB, zobrazí se nejvýše %2 MB.")
                        .arg(cesky.toString(double(f.size()) / (1 << 20), 'f', 1))
                        .arg(NejvicBajtu >> 20));
        return;
    }
    const QByteArray b = f.readAll();
    const qint64 zaznamu = jeWmf(b) ? zaznamuWmf(b) : zaznamuEmf(b);
    if (zaznamu < 0)
        return;
    if (zaznamu > NejvicZaznamu) {
        prilisVelky(QStringLiteral("má %1 záznamů, zobrazí se nejvýše %2.")
                        .arg(cesky.toString(zaznamu), cesky.toString(NejvicZaznamu)));
        return;
    }
    QSizeF mm;
    const QByteArray svg = jeWmf(b) ? SvgZWmf(b, mm) : SvgZEmf(b, mm);
    if (svg.size() > NejvicSvg) {
        prilisVelky(QStringLiteral("jeho kresba je příliš složitá."));
        return;
    }
    if (svg.isEmpty())
        return;
    auto r = std::make_shared<QSvgRenderer>(svg);
    if (!r->isValid() || r->viewBoxF().isEmpty())
        return;
    m_svg = r;
    m_mm = mm.isEmpty() ? QSizeF(r->viewBoxF().size()) * (MmNaPalec / Dpi) : mm;
    nacten();
}

void Obrazek::nacten()
{
    m_stav = Stav::Nacten;
    m_duvod.clear();
}

void Obrazek::prilisVelky(const QString &Proc)
{
    m_stav = Stav::PrilisVelky;
    m_duvod = QStringLiteral("Obrázek je příliš velký na zobrazení: ") + Proc;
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
    m_svg->render(&p, QRectF(QPointF(0, 0), QSizeF(Velikost)));
    return i;
}

void Obrazek::Kresli(QPainter &p, const QRectF &Kam) const
{
    // A metafile may draw past its frame (a text longer than the picture); it stays in its place.
    if (m_svg) {
        p.save();
        p.setClipRect(Kam, Qt::IntersectClip);
        m_svg->render(&p, Kam);
        p.restore();
    } else if (!m_bitmapa.isNull()) {
        p.drawImage(Kam, m_bitmapa);
    }
}

QImage Nahled(const QString &Soubor, const QSize &Velikost, QString *Duvod)
{
    if (Duvod)
        Duvod->clear();
    if (!jeMetafile(Soubor)) {
        QImageReader r(Soubor);
        r.setScaledSize(Velikost);
        return r.read();
    }
    const Obrazek o(Soubor);
    if (o.stav() != Obrazek::Stav::PrilisVelky)
        return o.Obraz(Velikost);
    if (Duvod)
        *Duvod = o.Duvod();
    // The placeholder: a grey card with the file's name and the reason.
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
               o.Duvod());
    return i;
}

Obrazek NactiObrazek(const QVariant &Cesta)
{
    QString cesta = Cesta.toString().trimmed();
    if (cesta.isEmpty())
        return {};
    cesta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo(cesta).isFile())
        cesta = App::cesta(QStringLiteral("img/") + QFileInfo(cesta).fileName());
    if (!QFileInfo(cesta).isFile())
        return {};
    return Obrazek(cesta);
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
