#pragma once
#include "printing/dekoder/Dekoder.h"
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <functional>
#include <optional>

class QPainter;

// Every picture the program shows or prints is decoded by the picture decoder in a process of
// its own (Dekoder.h, KlientDekoderu), which answers it drawn for its place: a thumbnail at the
// frame's size, the viewer's part of the screen, a picture for a print at 300 dpi of its printed
// size (a metafile or SVG drawn into that bitmap there, once). A file that is missing (or a
// folder), cannot be read, is damaged, of no known kind or too large to draw gives a null
// picture, and says which. Read on any thread: it waits for the decoder.
class Obrazek
{
public:
    using Stav = StavObrazku;

    Obrazek() = default;
    // The picture of a file drawn for a place; by default at its own size, whole.
    explicit Obrazek(const QString &Soubor, const Misto &Kde = {});
    // The picture of a file refused before anything is decoded, which is quick to tell: missing,
    // not to be read, stopped at a limit or by a crash before, or refused by the decoder's checks
    // (damaged, or declaring more than a picture may cost), which may take at most
    // PosudekProcesoruMs of the decoder's processor time (its start not counted) and a few
    // seconds of the clock; nothing otherwise. Asked on the window's thread, it waits off it:
    // the windows paint and their timers run meanwhile, the clerk's input waits.
    static std::optional<Obrazek> Odmitnuty(const QString &Soubor);
    static constexpr int PosudekProcesoruMs = 1000;

    bool isNull() const { return m.obraz.isNull(); }
    Stav stav() const { return m.stav; }
    // Why a file that is there is not drawn, as a sentence for the user; empty otherwise.
    QString Duvod() const { return m.duvod; }
    // The own size in millimetres: a bitmap's by its resolution, else 96 dpi; a metafile's
    // by its header.
    QSizeF VelikostMm() const { return m.mm; }
    // The own size on the screen (96 dpi).
    QSize Velikost() const { return m.vlastni; }
    // The picture as drawn for its place.
    QImage Obraz() const { return m.obraz; }
    // The picture stretched to a size.
    QImage Obraz(QSize Velikost) const;
    // The picture drawn into a rectangle of the painter.
    void Kresli(QPainter &p, const QRectF &Kam) const;

private:
    explicit Obrazek(OdpovedDekoderu Odpoved) : m(std::move(Odpoved)) {}
    static std::optional<OdpovedDekoderu> znamy(const QString &Soubor);
    OdpovedDekoderu m;
};

// A picture drawn at the size of a thumbnail or a frame. A null image when there is no file; a
// picture that cannot be drawn gives a placeholder that names the file and says why, and the
// reason in Duvod.
QImage Nahled(const QString &Soubor, const QSize &Velikost, QString *Duvod = nullptr);
// The placeholder of a picture that is not drawn: a grey card naming the file and saying why.
QImage Zastupce(const QString &Soubor, const QString &Duvod, const QSize &Velikost);

// The picture at a stored path for the contract's logo or stamp (Kde: Misto::Logo or
// Misto::Razitko), at 300 dpi of the size it is printed at. Nothing (Chybi) when the path is
// empty or names no file; backslashes are separators, and a path that names no file is tried
// as its file name in "img" of the program folder (data moved from another installation).
Obrazek NactiObrazek(const QVariant &Cesta, Misto::Druh Kde);
// Tells Kdo of each file as the decoder is asked for it, on the thread that asks (tests count
// them); nothing stops it.
void SledujCteni(std::function<void(const QString &Soubor)> Kdo);
