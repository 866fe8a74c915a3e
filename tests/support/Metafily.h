#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QStringList>

// Small metafiles written record by record, as drawing programs save them: on a white page of
// 60 x 30 mm, a filled rectangle in the left half (Vlevo) and a filled ellipse in the right half
// (Vpravo), both without an outline. Where a test looks at a drawn picture, the middle of each
// half shows its colour and the corners of the right half stay white.
namespace Metafily {

inline const QColor Vlevo(200, 0, 0);
inline const QColor Vpravo(0, 0, 200);
inline constexpr double SirkaMm = 60;
inline constexpr double VyskaMm = 30;

// A placeable Windows metafile (WMF) in tenths of a millimetre.
QByteArray Wmf();
// An enhanced metafile (EMF) whose logical units are tenths of a millimetre.
QByteArray Emf();
// A metafile whose header is right but whose records break off in the middle.
QByteArray Poskozeny(const QByteArray &Metafile);

// The record that writes a line of text.
enum class TextovyZaznam {
    WmfTextOut,      // META_TEXTOUT
    WmfExtTextOut,   // META_EXTTEXTOUT with the widths of its characters
    EmfA,            // EMR_EXTTEXTOUTA, 8-bit
    EmfW,            // EMR_EXTTEXTOUTW, 16-bit
};
// A metafile of the same page with one line of black text 10 mm high near its top left, in a
// font of the character set ZnakovaSada (as the font record stores it); an 8-bit record carries
// the text in the code page KodovaStranka. A WMF writes its text record Opakovani times.
QByteArray Text(TextovyZaznam Zaznam, const QString &Text, int ZnakovaSada = 238,
                const char *KodovaStranka = "windows-1250", int Opakovani = 1);

// A valid metafile (Emf: an enhanced one) of Zaznamu records, the closing one counted (and an
// EMF's header, as the EMF counts it): the red rectangle of the left half, then records that
// only set the background mode.
QByteArray Velky(bool Emf, qint64 Zaznamu);

// A WMF of few records and much to draw: the page and Mnohouhelniku polygons of 65 000 points.
QByteArray Slozity(int Mnohouhelniku);

// A metafile (Emf: an enhanced one) of the page whose one record draws over it a bitmap of
// 2000 x 2000 points, 1 bit each, red and blue in no order: at the bound of what a metafile's
// bitmaps may hold, so among the heaviest still converted and drawn (about 500 KB). Barevny: a
// bitmap of 1100 x 1100 points in 24-bit colours in no order instead (3.6 MB), within every
// bound known before converting, whose drawing comes out too large to keep.
QByteArray Tezky(bool Emf, bool Barevny = false);

// Writes the bytes to the file; false when it cannot.
bool Zapis(const QString &Soubor, const QByteArray &Obsah);

// What the image shows where one of these metafiles was drawn into the rectangle: the colours
// in the middle of its left half, in the middle of its right half and in the right half's top
// right corner, each "červená", "modrá", "bílá" or "jiná". Drawn right, that is
// Ocekavane.
QStringList Barvy(const QImage &Obraz, const QRectF &Kam);
inline const QStringList Ocekavane{"červená", "modrá", "bílá"};

// The topmost row of the rectangle that holds a dark pixel (text), -1 when none does. An
// accent above a letter reaches higher than the letter without it.
int HorniOkraj(const QImage &Obraz, const QRect &Kde);
// Whether the rectangle holds a pixel of the colour (within a shade).
bool Obsahuje(const QImage &Obraz, const QRect &Kde, const QColor &Barva);

} // namespace Metafily
