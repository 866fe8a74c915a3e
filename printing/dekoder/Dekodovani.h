#pragma once
#include "Dekoder.h"
#include <functional>

// What the decoder does with a request, in its own process: the checks before anything is
// decoded (a file damaged or declaring more than a picture may cost is refused at once, with
// why), then Qt's image readers for a bitmap and the converters libwmf (WMF) and libemf2svg (EMF)
// to SVG, drawn by Qt SVG, for a metafile; the picture is drawn for its place. Bajty are the
// file's, Chyba the system's error when they could not be read.
OdpovedDekoderu Dekoduj(const PozadavekDekoderu &Pozadavek, const QByteArray &Bajty, int Chyba);
// The answer for a picture beyond a bound: Proc says which, Cisla its figures.
OdpovedDekoderu PrilisVelky(DuvodObrazku Proc, const std::array<qint64, 4> &Cisla = {});
// The face a text of the Symbol font is drawn in, Standard Symbols PS as a Type 1 font, whose
// characters are Unicode's (its OpenType form keeps the font's own codes).
QString PismoSymbolu();
// The font files libwmf measures a metafile's texts in, read by their names.
QList<QByteArray> PismaWmf();
// Loads before the filter everything that decoding reads from files: Qt's image readers, and
// for Metafily the metafile converters and the module that draws their SVG, the fonts a drawing
// names; the files a library still reads by name later (libwmf's fonts).
QList<QByteArray> NactiPredem(bool Metafily);
// A small picture of the program's own (a JPEG), which a decoder decodes while it waits for its
// request (Rozehrati).
QByteArray VzorObrazku();

// Makes a decoder ready to decode at once while it waits for its request, a piece at a time, so
// that a request that comes is not held: the code that decodes a photo run on Vzor (VzorObrazku),
// as a thumbnail and whole, and the memory of a picture as large as the viewer's taken from the
// system. A process just forked pays for each page it first touches; a decoder given its picture
// at once pays for them as it decodes. Made before the decoder's filter, it starts the decoder's
// one thread, the only one it has besides its main thread. A decoder of bitmaps alone (Vlakno)
// decodes on that thread, on which Qt scales and converts inline; a drawing's text is drawn on the
// main thread, which loaded its fonts, and Qt's pieces of work go to the one thread.
class Rozehrati
{
public:
    Rozehrati(const QByteArray &Vzor, bool Vlakno);
    // Makes it ready until all is ready or a request is there to be read on Spojeni.
    void pripravuj(int Spojeni);
    // Runs Prace where the picture is decoded, and waits for it.
    void spust(const std::function<void()> &Prace);
    // Binds both its threads to the processor its main thread runs on as its picture comes, one
    // the kernel found for it then (an idle one, where there is one): a thread on another
    // processor makes each change to its memory a call there too, which a virtual machine makes
    // dear, and a processor chosen at the fork is often one other decoders work on by then.
    void navaz();

private:
    QByteArray m_vzor;
    bool m_vlakno;
};
