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

// Writes the bytes to the file; false when it cannot.
bool Zapis(const QString &Soubor, const QByteArray &Obsah);

// What the image shows where one of these metafiles was drawn into the rectangle: the colours
// in the middle of its left half, in the middle of its right half and in the right half's top
// right corner, each "červená", "modrá", "bílá" or "jiná". Drawn right, that is
// Ocekavane.
QStringList Barvy(const QImage &Obraz, const QRectF &Kam);
inline const QStringList Ocekavane{"červená", "modrá", "bílá"};

} // namespace Metafily
