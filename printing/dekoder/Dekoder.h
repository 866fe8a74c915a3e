#pragma once
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>

// What the program and its picture decoder share. Every picture file is decoded by a process of
// the program kelvorck-obrazky beside the program, under limits of memory and processor time,
// shut off from the file system, the network, other processes and programs (KlientDekoderu,
// Piskoviste.h): a file that crashes a decoder or costs more than any picture may cost ends that
// process, never the program. A decoder decodes one picture and ends, so that nothing a file did
// to it reaches another picture. The program starts a kelvorck-obrazky of each kind as a parent,
// which loads the libraries and fonts, never reads a picture and forks a decoder for each picture
// (ZpravaRodice): no picture waits for Qt and the fonts to load. The program opens the file and
// asks for it and the place it is drawn in; the decoder answers the picture drawn for that place,
// or why it could not. Each message goes through the decoder's standard input and output (one
// socket) as its length (4 bytes) and then its bytes, the request with the file's descriptor
// (SCM_RIGHTS); a decoder ready for its request says so first (Pripraven). A decoder says no
// words: why a picture is not drawn goes as a code with the figures its sentence names, and the
// program says it in its own words.

enum class StavObrazku : quint8 {
    Nacten,        // drawn
    Chybi,         // no file (or no name, or a folder)
    Necitelny,     // damaged, of no known kind, or not to be read
    PrilisVelky,   // beyond what a picture may cost: not drawn
};

// Why a picture is not drawn, with the figures of its sentence (OdpovedDekoderu::cisla).
enum class DuvodObrazku : quint8 {
    Zadny,
    Poskozeny,         // damaged or of no known kind
    Cteni,             // the file could not be read: the system's error number
    Knihovna,          // a converter or the module that draws cannot be loaded
    Pamet,             // more memory than a picture may take
    Procesor,          // more processor time than a picture may take (the program's own finding)
    Bajtu,             // a metafile of so many bytes, at most so many MB
    Zaznamu,           // so many records, at most so many
    BoduKresby,        // a drawing of so many points, at most so many
    Slozita,           // a drawing too complex
    BitmapaMetafilu,   // a metafile's bitmap of width x height points, at most so many
    BitmapyMetafilu,   // a metafile's bitmaps of so many points together, at most so many
    Bodu,              // width x height points, at most so many
    Pruchodu,          // so many passes over width x height points, at most so many in all
};
constexpr DuvodObrazku PosledniDuvod = DuvodObrazku::Pruchodu;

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
    bool operator==(const Misto &) const = default;
};

// The picture's file goes with the request as a descriptor the program opened; its name is
// only a hint of its kind.
struct PozadavekDekoderu
{
    QString soubor;
    Misto misto;
};

struct OdpovedDekoderu
{
    StavObrazku stav = StavObrazku::Chybi;
    DuvodObrazku proc = DuvodObrazku::Zadny;   // why a file that is there is not drawn
    std::array<qint64, 4> cisla{};              // the figures its sentence names
    QString duvod;   // that sentence, the program's own (KlientDekoderu): never sent
    Misto misto;     // the place asked for, which the answer is drawn for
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

// What a decoder says when it is ready for its request.
inline const QByteArray Pripraven = QByteArrayLiteral("kelvorck-obrazky");

// A record of a parent's control socket (its standard input and output). The program asks for a
// decoder (Novy, the decoder's end of its socket attached) or for the end of one (Ukonci, its
// id); the parent answers each Novy with the decoder's id (Zacal), or Odmitnut when it cannot
// fork, and tells each decoder's end with its wait status: Zabit when it ended it at the
// program's request, Skoncil when the decoder ended by itself or by the system. A parent ready
// for its first request says so first (Pripraven), as a decoder does.
struct ZpravaRodice
{
    enum Druh : qint32 { Novy, Ukonci, Zacal, Odmitnut, Skoncil, Zabit };
    qint32 druh = Novy;
    qint32 pid = 0;
    qint32 stav = 0;
};

// A decoder's limits, which it sets itself once forked: its address space, the processor time of
// its picture (the program ends a decoder past it) and of its whole life (the system's hard
// limit, for a decoder the program no longer watches).
constexpr long long AdresniProstor = 1LL << 30;
constexpr int VterinNaObrazek = 10;
constexpr int VterinNaProces = 300;
// The descriptors a decoder may hold (it sets the limit itself, once its own are open).
constexpr int NejvicDeskriptoru = 128;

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

// A print keeps a picture at 300 dpi of the size it is printed at.
constexpr double MmNaPalec = 25.4;
constexpr double DpiTisku = 300;
inline QSize BodyTisku(QSizeF Mm)
{
    return QSize(int(std::floor(Mm.width() / MmNaPalec * DpiTisku)), int(std::floor(Mm.height() / MmNaPalec * DpiTisku)))
        .expandedTo({1, 1});
}

// The points of the print of a picture of an own size (millimetres) at its place, the logo's or
// the stamp's.
inline QSize BodyMista(Misto::Druh Druh, QSizeF Mm)
{
    return BodyTisku(Druh == Misto::Logo ? VelikostLoga(Mm) : MistoRazitka(Mm).size());
}

namespace Dekoder {

// The most points of a side of a picture answered for a place, whatever its own size: the
// frame's, the screen's (a side of a message without one), the print's of the largest logo or
// stamp (a logo is 12 mm high at most, or 85 mm wide; its width is a message's bound).
inline QSize NejvetsiObraz(const Misto &m)
{
    const QSize strana(NejvicBoduStrany, NejvicBoduStrany);
    switch (m.druh) {
    case Misto::Nahled:
        return m.velikost;
    case Misto::Zobrazeni:
    case Misto::Obrazovka:
        return m.velikost.isEmpty() ? strana : m.velikost;
    case Misto::Logo:
        return {NejvicBoduStrany, BodyTisku({85, 12}).height()};
    case Misto::Razitko:
        return BodyTisku({43, 23});
    case Misto::Posudek:
        break;
    }
    return {0, 0};
}

// The most bytes of an answer for a place: its picture's points and what goes before them.
inline qint64 NejvicBajtu(const Misto &m)
{
    const QSize s = NejvetsiObraz(m);
    return qMin<qint64>(qint64(s.width()) * s.height() * 4, NejvicBajtuOdpovedi) + (64 << 10);
}

// Whether an answer answers what was asked: for that place, with a picture when it is drawn (none
// for the checks alone, nor when it is not drawn), of the size its place gives it: a thumbnail's
// exactly, the viewer's part of at most the place and the picture's own size, the screen's within
// the place, a print's at 300 dpi of the size the answer names.
inline bool Odpovida(const Misto &m, const OdpovedDekoderu &o)
{
    if (!(o.misto == m))
        return false;
    if (o.stav != StavObrazku::Nacten || m.druh == Misto::Posudek)
        return o.obraz.isNull();
    if (o.obraz.isNull())
        return false;
    QSize nejvic = NejvetsiObraz(m);
    switch (m.druh) {
    case Misto::Nahled:
        return o.obraz.size() == m.velikost;
    case Misto::Zobrazeni:
        nejvic = nejvic.boundedTo(o.vlastni);
        break;
    case Misto::Logo:
    case Misto::Razitko:
        if (!(o.mm.width() > 0 && o.mm.height() > 0 && o.mm.width() < 1e7 && o.mm.height() < 1e7))
            return false;
        nejvic = nejvic.boundedTo(BodyMista(m.druh, o.mm) + QSize(1, 1));
        break;
    case Misto::Obrazovka:
    case Misto::Posudek:
        break;
    }
    return o.obraz.width() <= nejvic.width() && o.obraz.height() <= nejvic.height();
}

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
inline QImage ObrazOdpovedi(const OdpovedDekoderu &o)
{
    return o.obraz.convertToFormat(o.obraz.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

// An answer's bytes before the points of its picture (Obraz, ObrazOdpovedi's), which follow line
// by line, as they lie in the picture's memory.
inline QByteArray HlavickaOdpovedi(const OdpovedDekoderu &o, const QImage &Obraz)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << quint8(o.stav) << quint8(o.proc);
    for (const qint64 c : o.cisla)
        s << c;
    s << quint8(o.misto.druh) << o.misto.velikost << o.mm << o.vlastni << Obraz.size() << Obraz.hasAlphaChannel();
    return b;
}

inline QByteArray Zapis(const OdpovedDekoderu &o)
{
    const QImage i = ObrazOdpovedi(o);
    QByteArray b = HlavickaOdpovedi(o, i);
    b.reserve(b.size() + i.sizeInBytes());
    for (int y = 0; y < i.height(); ++y)
        b.append(reinterpret_cast<const char *>(i.constScanLine(y)), i.width() * 4);
    return b;
}

// Whether a code says why a picture in that state is not drawn, with figures a file can have.
inline bool platnyDuvod(StavObrazku Stav, DuvodObrazku Proc, const std::array<qint64, 4> &Cisla)
{
    for (const qint64 c : Cisla)
        if (c < 0 || c > (qint64(1) << 53))
            return false;
    switch (Stav) {
    case StavObrazku::Nacten:
        return Proc == DuvodObrazku::Zadny;
    case StavObrazku::Necitelny:
        return Proc == DuvodObrazku::Poskozeny || Proc == DuvodObrazku::Cteni || Proc == DuvodObrazku::Knihovna;
    case StavObrazku::PrilisVelky:
        return Proc >= DuvodObrazku::Pamet && Proc <= PosledniDuvod && Proc != DuvodObrazku::Procesor;
    case StavObrazku::Chybi:
        break;
    }
    return false;
}

// The bytes of an answer before its picture's points: as many in every answer.
inline qsizetype BajtuHlavicky()
{
    static const qsizetype n = HlavickaOdpovedi({}, {}).size();
    return n;
}

// The header of an answer of Delka bytes as the decoder wrote it: whether it reads whole, with a
// known state and reason, and the points of its picture make the rest of the answer. The picture
// is then made for its points (o.obraz, none when it has none), which are read straight into it,
// as they lie in its memory. Whether it answers what was asked is Odpovida's.
inline bool PrectiHlavicku(const QByteArray &b, qint64 Delka, OdpovedDekoderu &o)
{
    QDataStream s(b);
    quint8 stav = 0;
    quint8 proc = 0;
    quint8 druh = 0;
    QSize velikost;
    bool alfa = false;
    s >> stav >> proc;
    for (qint64 &c : o.cisla)
        s >> c;
    s >> druh >> o.misto.velikost >> o.mm >> o.vlastni >> velikost >> alfa;
    o.stav = StavObrazku(stav);
    o.proc = DuvodObrazku(proc);
    o.misto.druh = Misto::Druh(druh);
    const qint64 bajtu = qint64(velikost.width()) * velikost.height() * 4;
    if (s.status() != QDataStream::Ok || !s.atEnd() || stav > quint8(StavObrazku::PrilisVelky)
        || proc > quint8(PosledniDuvod) || !platnyDuvod(o.stav, o.proc, o.cisla) || druh > Misto::Posudek
        || !platnaVelikost(o.misto.velikost) || !platnaVelikost(velikost) || velikost == QSize()
        || bajtu > NejvicBajtuOdpovedi || Delka - b.size() != bajtu)
        return false;
    if (velikost.isEmpty())
        return true;
    o.obraz = QImage(velikost, alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return !o.obraz.isNull() && o.obraz.sizeInBytes() == bajtu && o.stav == StavObrazku::Nacten;
}

// An answer as the decoder wrote it, whole (PrectiHlavicku).
inline bool Precti(const QByteArray &b, OdpovedDekoderu &o)
{
    const qsizetype n = BajtuHlavicky();
    if (b.size() < n || !PrectiHlavicku(b.first(n), b.size(), o))
        return false;
    if (!o.obraz.isNull())
        std::memcpy(o.obraz.bits(), b.constData() + n, size_t(o.obraz.sizeInBytes()));
    return true;
}

} // namespace Dekoder
