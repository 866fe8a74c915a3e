#pragma once
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtEndian>

// What the program and its picture decoder share. Every picture file is decoded by the program
// kelvorck-obrazky beside the program, in a process of its own under limits of memory and
// processor time (KlientDekoderu): a file that crashes a decoder or costs more than any picture
// may cost ends that process, never the program. The program asks for a file and the place it
// is drawn in; the decoder answers the picture drawn for that place, or why it could not.
// Each message goes through the decoder's standard input and output as its length (4 bytes)
// and then its bytes.

enum class StavObrazku : quint8 {
    Nacten,        // drawn
    Chybi,         // no file (or no name, or a folder)
    Necitelny,     // damaged, of no known kind, or not to be read
    PrilisVelky,   // beyond what a picture may cost: not drawn
};

// Where a picture is drawn.
struct Misto
{
    enum Druh : quint8 {
        Nahled,      // stretched to Velikost: a thumbnail, a frame
        Zobrazeni,   // at its own size, its part of at most Velikost around the centre (all without one)
        Obrazovka,   // within Velikost, keeping its shape; a bitmap no larger than its own size
        Logo,        // the contract's logo, at 300 dpi of its printed size
        Razitko,     // the contract's stamp, likewise
        Posudek,     // only the checks before decoding: no picture when it passes them
    };
    Druh druh = Zobrazeni;
    QSize velikost;
};

struct PozadavekDekoderu
{
    QString soubor;
    Misto misto;
};

struct OdpovedDekoderu
{
    StavObrazku stav = StavObrazku::Chybi;
    QString duvod;   // why a file that is there is not drawn
    QSizeF mm;       // the picture's own size in millimetres
    QSize vlastni;   // its own size on the screen (96 dpi)
    QImage obraz;    // drawn for its place
};

// A message as it goes through the pipe: its length (4 bytes, little-endian), then its bytes.
inline QByteArray SDelkou(const QByteArray &Zprava)
{
    const quint32 delka = qToLittleEndian(quint32(Zprava.size()));
    return QByteArray(reinterpret_cast<const char *>(&delka), 4) + Zprava;
}

// The bounds of a message, beyond which it is nonsense.
constexpr int NejvicBoduStrany = 20000;
constexpr qint64 NejvicBajtuOdpovedi = 256 << 20;

// The logo: at most 12 mm high, else at most 85 mm wide, else its own size.
inline QSizeF VelikostLoga(QSizeF Vlastni)
{
    const double r = Vlastni.width() / Vlastni.height();
    if (Vlastni.height() > 12)
        return {12 * r, 12};
    if (Vlastni.width() > 85)
        return {85, 85 / r};
    return Vlastni;
}

// The stamp in its cell of 43 x 23 mm from (146, 256), centred.
inline QRectF MistoRazitka(QSizeF Vlastni)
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

namespace Dekoder {

// A size of a message: none (QSize()), or of at most NejvicBoduStrany points a side.
inline bool platnaVelikost(QSize s)
{
    return (s == QSize() || (s.width() >= 0 && s.height() >= 0)) && s.width() <= NejvicBoduStrany
           && s.height() <= NejvicBoduStrany;
}

inline QByteArray Zapis(const PozadavekDekoderu &p)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << p.soubor << quint8(p.misto.druh) << p.misto.velikost;
    return b;
}

inline bool Precti(const QByteArray &b, PozadavekDekoderu &p)
{
    QDataStream s(b);
    quint8 druh = 0;
    s >> p.soubor >> druh >> p.misto.velikost;
    p.misto.druh = Misto::Druh(druh);
    return s.status() == QDataStream::Ok && s.atEnd() && druh <= Misto::Posudek && platnaVelikost(p.misto.velikost);
}

// The picture goes as its points (ARGB32 premultiplied or RGB32), not as a compressed file.
inline QByteArray Zapis(const OdpovedDekoderu &o)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    const bool alfa = o.obraz.hasAlphaChannel();
    const QImage i = o.obraz.convertToFormat(alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    s << quint8(o.stav) << o.duvod << o.mm << o.vlastni << i.size() << alfa;
    for (int y = 0; y < i.height(); ++y)
        s.writeRawData(reinterpret_cast<const char *>(i.constScanLine(y)), i.width() * 4);
    return b;
}

inline bool Precti(const QByteArray &b, OdpovedDekoderu &o)
{
    QDataStream s(b);
    quint8 stav = 0;
    QSize velikost;
    bool alfa = false;
    s >> stav >> o.duvod >> o.mm >> o.vlastni >> velikost >> alfa;
    o.stav = StavObrazku(stav);
    const qint64 bajtu = qint64(velikost.width()) * velikost.height() * 4;
    if (s.status() != QDataStream::Ok || stav > quint8(StavObrazku::PrilisVelky) || !platnaVelikost(velikost)
        || velikost == QSize() || bajtu > NejvicBajtuOdpovedi || b.size() - s.device()->pos() != bajtu)
        return false;
    if (velikost.isEmpty())
        return true;
    o.obraz = QImage(velikost, alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (o.obraz.isNull())
        return false;
    for (int y = 0; y < velikost.height(); ++y)
        s.readRawData(reinterpret_cast<char *>(o.obraz.scanLine(y)), velikost.width() * 4);
    return s.status() == QDataStream::Ok && o.stav == StavObrazku::Nacten;
}

} // namespace Dekoder
