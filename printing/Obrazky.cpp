#include "Obrazky.h"
#include "core/Session.h"
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdlib>
// The libraries' C headers come last: libwmf defines macros (U16, U32) that clash with names
// in Qt's headers.
#include <emf2svg.h>
#include <libwmf/api.h>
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

// A damaged metafile is refused before a converter reads it: every record must lie whole in
// the file, and the records must end with the closing one.
bool celyWmf(const QByteArray &b)
{
    qsizetype o = (u32(b, 0) == KlicWmf ? 22 : 0) + 18;
    while (o + 6 <= b.size()) {
        const qint64 slov = u32(b, o);
        if (slov < 3 || slov > (b.size() - o) / 2)
            return false;
        if (u16(b, o + 4) == 0)
            return true;
        o += 2 * slov;
    }
    return false;
}
bool celyEmf(const QByteArray &b)
{
    if (u32(b, 4) < 88)
        return false;
    qsizetype o = 0;
    while (o + 8 <= b.size()) {
        const qint64 velikost = u32(b, o + 4);
        if (velikost < 8 || velikost % 4 != 0 || velikost > b.size() - o)
            return false;
        if (u32(b, o) == 14)   // EMR_EOF
            return true;
        o += velikost;
    }
    return false;
}

int pridej(char *text, void *svg)
{
    static_cast<QByteArray *>(svg)->append(text);
    return 0;
}
int znovu(void *svg)
{
    static_cast<QByteArray *>(svg)->clear();
    return 0;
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
    QByteArray svg;
    wmfStream proud{&svg, pridej, znovu};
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
            if (wmf_play(api, 0, &ramec) != wmf_E_None)
                svg.clear();
            Mm = QSizeF(sirka / 100.0, vyska / 100.0);
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

// The SVG of an EMF, its size in millimetres from the header's frame (hundredths of a
// millimetre), when it states one.
QByteArray SvgZEmf(QByteArray b, QSizeF &Mm)
{
    generatorOptions volby{};   // no name space: plain SVG elements
    volby.svgDelimiter = true;
    char *svg = nullptr;
    size_t delka = 0;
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
    if (Soubor.isEmpty())
        return;
    QFile f(Soubor);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray zacatek = f.peek(ZacatekDruhu);
    if (!jeWmf(zacatek) && !jeEmf(zacatek)) {
        f.close();
        m_bitmapa = QImageReader(Soubor).read();
        m_mm = VelikostBitmapy(m_bitmapa);
        return;
    }
    const QByteArray b = f.readAll();
    QSizeF mm;
    QByteArray svg;
    if (jeWmf(b) ? celyWmf(b) : celyEmf(b))
        svg = jeWmf(b) ? SvgZWmf(b, mm) : SvgZEmf(b, mm);
    if (svg.isEmpty())
        return;
    auto r = std::make_shared<QSvgRenderer>(svg);
    if (!r->isValid() || r->viewBoxF().isEmpty())
        return;
    m_svg = r;
    m_mm = mm.isEmpty() ? QSizeF(r->viewBoxF().size()) * (MmNaPalec / Dpi) : mm;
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
    if (m_svg)
        m_svg->render(&p, Kam);
    else if (!m_bitmapa.isNull())
        p.drawImage(Kam, m_bitmapa);
}

QImage Nahled(const QString &Soubor, const QSize &Velikost)
{
    if (jeMetafile(Soubor))
        return Obrazek(Soubor).Obraz(Velikost);
    QImageReader r(Soubor);
    r.setScaledSize(Velikost);
    return r.read();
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
