#pragma once
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QFileInfo;
class QPainter;
struct KresbaSvg;

// Every picture the program shows or prints is read here. Bitmaps go through Qt's image
// readers; Windows metafiles (WMF, through libwmf) and enhanced metafiles (EMF, through
// libemf2svg) are turned into SVG and drawn by Qt SVG (KresbaSvg) at whatever size their place asks, so
// that on paper they stay vectors. A file that is missing, damaged, of no known kind or too
// large to draw gives a null picture, and says which. Every bitmap, a file or one that a
// metafile carries, is bounded by the size (and a JPEG by the scans) it declares before
// anything is decoded; a file found too large is not read again while its size and time stay
// the same. A picture may be read and drawn on any thread (the thumbnails: KresbaNahledu, the
// contract's logo and stamp); the converters run one at a time.
class Obrazek
{
public:
    enum class Stav {
        Nacten,        // drawn
        Chybi,         // no file (or no name)
        Necitelny,     // damaged or of no known kind
        PrilisVelky,   // beyond what a picture may cost: not converted, not drawn
    };

    Obrazek() = default;
    explicit Obrazek(const QString &Soubor);
    // The picture of a file refused before anything is decoded (missing, damaged, beyond a
    // bound it declares, or found too large before), which is quick to tell; nothing when the
    // file must be read to tell.
    static std::optional<Obrazek> Odmitnuty(const QString &Soubor);

    bool isNull() const { return m_bitmapa.isNull() && !m_svg; }
    Stav stav() const { return m_stav; }
    // Why a file that is there is not drawn, as a sentence for the user; empty otherwise.
    QString Duvod() const { return m_duvod; }
    // The own size in millimetres: a bitmap's by its resolution, else 96 dpi; a metafile's
    // by its header.
    QSizeF VelikostMm() const { return m_mm; }
    // The own size on the screen (96 dpi).
    QSize Velikost() const;
    // The picture drawn at a size; a metafile on white.
    QImage Obraz(QSize Velikost) const;
    // The picture drawn into a rectangle of the painter.
    void Kresli(QPainter &p, const QRectF &Kam) const;

private:
    friend Obrazek NactiObrazek(const QVariant &Cesta, const std::function<QSizeF(QSizeF)> &Tisk);
    // Reads the file: for a print (Tisk gives where a picture of an own size is placed), a bitmap
    // is kept at no more points than the print needs.
    void nacti(const QString &Soubor, const std::function<QSizeF(QSizeF)> &Tisk);
    // The checks before anything is decoded: false for a refused file, its state and reason
    // set; the bytes of a metafile that passes them in Metafile.
    bool posud(const QString &Soubor, QByteArray &Metafile);
    void nacten();
    void prilisVelky(const QFileInfo &Soubor, const QString &Proc);

    QImage m_bitmapa;
    std::shared_ptr<KresbaSvg> m_svg;
    QSizeF m_mm;
    Stav m_stav = Stav::Chybi;
    QString m_duvod;
};

// A picture drawn at the size of a thumbnail or a frame; a bitmap is read already scaled, so
// that large photos read fast. A null image when there is no file; a picture that cannot be
// drawn gives a placeholder that names the file and says why, and the reason in Duvod.
QImage Nahled(const QString &Soubor, const QSize &Velikost, QString *Duvod = nullptr);
// The placeholder of a picture that is not drawn: a grey card naming the file and saying why.
QImage Zastupce(const QString &Soubor, const QString &Duvod, const QSize &Velikost);

// The picture at a stored path for a print, where a picture of an own size (millimetres) is
// placed at the size Tisk gives: a bitmap is kept, and embedded, at 300 dpi of that size at
// most (a JPEG is decoded at that size), so that a photo is not held whole; a metafile stays
// vectors. Nothing (Chybi) when the path is empty or names no file; backslashes are
// separators, and a path that names no file is tried as its file name in "img" of the program
// folder (data moved from another installation). A converter that cannot be loaded is the
// picture's reason. Reads on any thread.
Obrazek NactiObrazek(const QVariant &Cesta, const std::function<QSizeF(QSizeF)> &Tisk);
// Tells Kdo of each file as a picture of it is decoded or converted, on the thread that does it
// (tests count them); nothing stops it.
void SledujCteni(std::function<void(const QString &Soubor)> Kdo);
// The logo: at most 12 mm high, else at most 85 mm wide, else its own size.
QSizeF VelikostLoga(QSizeF Vlastni);
// The stamp in its cell of 43 x 23 mm from (146, 256), centred.
QRectF MistoRazitka(QSizeF Vlastni);
