#include "Metafily.h"
#include "Bajty.h"
#include <QFile>
#include <QStringEncoder>
#include <QtEndian>

namespace Metafily {

namespace {

quint32 Colorref(const QColor &c)
{
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

// The page in tenths of a millimetre.
constexpr int Sirka = int(SirkaMm * 10);
constexpr int Vyska = int(VyskaMm * 10);
// The text: its cell's height, its top left corner and the width of a character.
constexpr int VyskaTextu = 100;
constexpr int TextX = 50;
constexpr int TextY = 90;
constexpr int SirkaZnaku = 75;

// The records of a WMF, each its function and parameters (points and rectangles are stored
// last coordinate first), and the whole file with the placeable header of the page.
struct ZapisWmf
{
    Bajty r;
    int nejvetsi = 0;
    int objektu = 0;
    void zaznam(int funkce, const QByteArray &parametry)
    {
        const int velikost = 3 + int(parametry.size() + 1) / 2;
        nejvetsi = qMax(nejvetsi, velikost);
        r.w32(velikost).w16(funkce).pole(parametry, 2);
    }
    void zaznam(int funkce, std::initializer_list<int> slova)
    {
        Bajty p;
        for (int s : slova)
            p.w16(s);
        zaznam(funkce, p.b);
    }
    void stranka()
    {
        zaznam(0x0103, {8});                   // SETMAPMODE MM_ANISOTROPIC
        zaznam(0x020B, {0, 0});                // SETWINDOWORG
        zaznam(0x020C, {Vyska, Sirka});        // SETWINDOWEXT
    }
    void objekt(int funkce, std::initializer_list<int> slova)
    {
        zaznam(funkce, slova);
        zaznam(0x012D, {objektu++});           // SELECTOBJECT
    }
    void bezObrysu() { objekt(0x02FA, {5 /* PS_NULL */, 0, 0, 0, 0}); }   // CREATEPENINDIRECT
    void stetec(const QColor &c)
    {
        const quint32 barva = Colorref(c);
        objekt(0x02FC, {0 /* BS_SOLID */, int(barva & 0xFFFF), int(barva >> 16), 0});   // CREATEBRUSHINDIRECT
    }
    QByteArray soubor()
    {
        zaznam(0x0000, {});                    // EOF
        Bajty z;
        z.w32(0x9AC6CDD7).w16(0);              // placeable header: key, handle, box, units per inch, reserved
        for (int v : {0, 0, Sirka, Vyska})
            z.w16(v);
        z.w16(254).w32(0);
        quint16 soucet = 0;
        for (int i = 0; i < 10; ++i)
            soucet ^= qFromLittleEndian<quint16>(z.b.constData() + 2 * i);
        z.w16(soucet);
        z.w16(1).w16(9).w16(0x0300);           // header: in memory, 9 words, version 3
        z.w32(9 + r.b.size() / 2);
        z.w16(objektu).w32(nejvetsi).w16(0);
        return z.b + r.b;
    }
};

// The records of an EMF, and the whole file with its header: bounds in device pixels, frame in
// hundredths of a millimetre, and a reference device of 10 pixels to the millimetre, so a
// logical unit is 0.1 mm.
struct ZapisEmf
{
    Bajty r;
    qint64 zaznamu = 0;
    int objektu = 0;
    void zaznam(int typ, const QByteArray &parametry)
    {
        r.w32(typ).w32(8 + parametry.size()).pole(parametry, 4);
        ++zaznamu;
    }
    void zaznam(int typ, std::initializer_list<qint64> slova)
    {
        Bajty p;
        for (qint64 s : slova)
            p.w32(s);
        zaznam(typ, p.b);
    }
    void stetec(const QColor &c)
    {
        zaznam(39, {++objektu, 0 /* BS_SOLID */, Colorref(c), 0});   // CREATEBRUSHINDIRECT
        zaznam(37, {objektu});                                        // SELECTOBJECT
    }
    QByteArray soubor()
    {
        zaznam(14, {0, 16, 20});               // EOF
        const int hlavicka = 88;
        Bajty z;
        z.w32(1).w32(hlavicka);
        for (int v : {0, 0, Sirka - 1, Vyska - 1})
            z.w32(v);
        for (int v : {0, 0, Sirka * 10, Vyska * 10})
            z.w32(v);
        z.w32(0x464D4520);     // " EMF"
        z.w32(0x00010000);
        z.w32(hlavicka + r.b.size());
        z.w32(zaznamu + 1);
        z.w16(objektu + 1);    // handles, the reserved 0 counted
        z.w16(0);
        z.w32(0).w32(0);       // description
        z.w32(0);              // palette entries
        z.w32(3200).w32(2400); // reference device in pixels and millimetres
        z.w32(320).w32(240);
        return z.b + r.b;
    }
};

} // namespace

QByteArray Wmf()
{
    ZapisWmf w;
    w.stranka();
    w.bezObrysu();
    w.stetec(Vlevo);
    w.zaznam(0x041B, {Vyska, Sirka / 2, 0, 0});        // RECTANGLE bottom, right, top, left
    w.stetec(Vpravo);
    w.zaznam(0x0418, {Vyska, Sirka, 0, Sirka / 2});    // ELLIPSE
    return w.soubor();
}

QByteArray Emf()
{
    ZapisEmf e;
    e.zaznam(37, {0x80000008});                        // SELECTOBJECT the stock NULL_PEN
    e.stetec(Vlevo);
    e.zaznam(43, {0, 0, Sirka / 2, Vyska});            // RECTANGLE left, top, right, bottom
    e.stetec(Vpravo);
    e.zaznam(42, {Sirka / 2, 0, Sirka, Vyska});        // ELLIPSE
    e.zaznam(40, {1});                                 // DELETEOBJECT
    e.zaznam(40, {2});
    return e.soubor();
}

QByteArray Text(TextovyZaznam Zaznam, const QString &Text, int ZnakovaSada, const char *KodovaStranka, int Opakovani)
{
    QStringEncoder kodovani(KodovaStranka);
    const QByteArray osmibitovy = kodovani.encode(Text);
    const int znaku = Zaznam == TextovyZaznam::EmfW ? int(Text.size()) : int(osmibitovy.size());
    if (Zaznam == TextovyZaznam::WmfTextOut || Zaznam == TextovyZaznam::WmfExtTextOut) {
        ZapisWmf w;
        w.stranka();
        w.bezObrysu();
        w.stetec(Qt::white);
        w.zaznam(0x041B, {Vyska, Sirka, 0, 0});   // a white page: the converter sizes a WMF by what it draws
        // CREATEFONTINDIRECT: height, width, escapement, orientation, weight; italic, underline,
        // strike-out, character set, precisions, quality, pitch; the face name in 32 bytes.
        Bajty f;
        f.w16(VyskaTextu).w16(0).w16(0).w16(0).w16(400);
        f.b.append(QByteArray("\0\0\0", 3) + char(ZnakovaSada) + QByteArray(4, '\0'));
        f.pole("Arial", 32);
        w.zaznam(0x02FB, f.b);
        w.zaznam(0x012D, {w.objektu++});
        w.zaznam(0x0209, {0, 0});              // SETTEXTCOLOR black
        w.zaznam(0x0102, {1});                 // SETBKMODE TRANSPARENT
        Bajty t;
        if (Zaznam == TextovyZaznam::WmfTextOut) {
            t.w16(znaku).pole(osmibitovy, 2).w16(TextY).w16(TextX);
        } else {
            t.w16(TextY).w16(TextX).w16(znaku).w16(0).pole(osmibitovy, 2);
            for (int i = 0; i < znaku; ++i)
                t.w16(SirkaZnaku);
        }
        for (int i = 0; i < Opakovani; ++i)
            w.zaznam(Zaznam == TextovyZaznam::WmfTextOut ? 0x0521 : 0x0A32, t.b);
        return w.soubor();
    }
    ZapisEmf e;
    e.zaznam(37, {0x80000008});
    e.stetec(Qt::white);
    e.zaznam(43, {0, 0, Sirka, Vyska});
    // EXTCREATEFONTINDIRECTW: the handle and a LOGFONT (height, width, escapement, orientation,
    // weight; italic, underline, strike-out, character set, precisions, quality, pitch; the face
    // name in 32 UTF-16 characters), with the rest of the full form left empty.
    Bajty f;
    f.w32(2).w32(VyskaTextu).w32(0).w32(0).w32(0).w32(400);
    f.b.append(QByteArray("\0\0\0", 3) + char(ZnakovaSada) + QByteArray(4, '\0'));
    QByteArray jmeno(64, '\0');
    for (int i = 0; i < 5; ++i)
        jmeno[2 * i] = "Arial"[i];
    f.b.append(jmeno);
    f.b.append(QByteArray(320 - 92, '\0'));
    e.zaznam(82, f.b);
    e.objektu = 2;
    e.zaznam(37, {2});                         // SELECTOBJECT
    e.zaznam(24, {0});                         // SETTEXTCOLOR black
    e.zaznam(18, {1});                         // SETBKMODE TRANSPARENT
    // EXTTEXTOUTA / W: bounds, graphics mode, scales; the text's reference point, its length,
    // where its characters lie, options, clipping rectangle, where the widths lie.
    QByteArray znaky = osmibitovy;
    if (Zaznam == TextovyZaznam::EmfW) {
        znaky.clear();
        for (QChar c : Text)
            znaky.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    }
    const int zacatek = 76;
    const int sirky = zacatek + int((znaky.size() + 3) / 4 * 4);
    Bajty t;
    t.w32(0).w32(0).w32(Sirka).w32(Vyska).w32(1).w32(0).w32(0);
    t.w32(TextX).w32(TextY).w32(znaku).w32(zacatek).w32(0);
    t.w32(0).w32(0).w32(0).w32(0).w32(sirky);
    t.pole(znaky, 4);
    for (int i = 0; i < znaku; ++i)
        t.w32(SirkaZnaku);
    e.zaznam(Zaznam == TextovyZaznam::EmfA ? 83 : 84, t.b);
    e.zaznam(40, {1});
    e.zaznam(40, {2});
    return e.soubor();
}

QByteArray Velky(bool Emf, qint64 Zaznamu)
{
    if (Emf) {
        ZapisEmf e;
        e.zaznam(37, {0x80000008});
        e.stetec(Vlevo);
        e.zaznam(43, {0, 0, Sirka / 2, Vyska});
        Bajty p;
        p.w32(18).w32(12).w32(1);              // SETBKMODE TRANSPARENT
        e.r.b.reserve(e.r.b.size() + 12 * Zaznamu);
        while (e.zaznamu < Zaznamu - 2)
            e.r.b.append(p.b), ++e.zaznamu;
        return e.soubor();
    }
    ZapisWmf w;
    w.stranka();
    w.bezObrysu();
    w.stetec(Vlevo);
    w.zaznam(0x041B, {Vyska, Sirka / 2, 0, 0});
    Bajty p;
    p.w32(4).w16(0x0102).w16(1);               // SETBKMODE TRANSPARENT
    w.r.b.reserve(w.r.b.size() + 8 * Zaznamu);
    for (qint64 zaznamu = 8; zaznamu < Zaznamu - 1; ++zaznamu)
        w.r.b.append(p.b);
    return w.soubor();
}

QByteArray Slozity(int Mnohouhelniku)
{
    ZapisWmf w;
    w.stranka();
    w.stetec(Vpravo);
    for (int n = 0; n < Mnohouhelniku; ++n) {
        const int bodu = 65000;
        Bajty p;
        p.w16(bodu);
        for (int i = 0; i < bodu; ++i)
            p.w16((i * 7) % Sirka).w16((i * 13) % Vyska);
        w.zaznam(0x0324, p.b);   // POLYGON
    }
    return w.soubor();
}

QByteArray Tezky(bool Emf, bool Barevny)
{
    // The bitmap: an info header, the two colours of one of 1 bit a point, and rows of whole
    // words of points in no order (a fixed sequence), which a converter compresses worst.
    const int strana = Barevny ? 1100 : 2000;
    const int bitu = Barevny ? 24 : 1;
    const int radek = (strana * bitu + 31) / 32 * 4;
    Bajty d;
    d.w32(40).w32(strana).w32(strana).w16(1).w16(bitu).w32(0).w32(radek * strana).w32(2835).w32(2835);
    if (Barevny)
        d.w32(0).w32(0);
    else
        d.w32(2).w32(0).w32(Colorref(Vlevo)).w32(Colorref(Vpravo));   // RGBQUAD: blue, green, red
    const int hlavicka = int(d.b.size());
    QByteArray body(radek * strana, '\0');
    quint32 nahodne = 1;
    for (char &c : body) {
        nahodne = nahodne * 1103515245 + 12345;
        c = char(nahodne >> 16);
    }
    d.b += body;
    if (Emf) {
        // STRETCHDIBITS: bounds; destination, source and its size; where the header and the
        // points lie and how long; colours by RGB, SRCCOPY, the destination's size.
        ZapisEmf e;
        const int pevna = 80;
        Bajty r;
        r.w32(0).w32(0).w32(Sirka - 1).w32(Vyska - 1);
        r.w32(0).w32(0).w32(0).w32(0).w32(strana).w32(strana);
        r.w32(pevna).w32(hlavicka).w32(pevna + hlavicka).w32(body.size());
        r.w32(0).w32(0x00CC0020).w32(Sirka).w32(Vyska);
        e.zaznam(81, r.b + d.b);
        return e.soubor();
    }
    // STRETCHDIB: SRCCOPY, colours by RGB, the source's height, width, y, x, the destination's
    // height, width, y, x, and the bitmap.
    ZapisWmf w;
    w.stranka();
    Bajty r;
    r.w32(0x00CC0020).w16(0).w16(strana).w16(strana).w16(0).w16(0).w16(Vyska).w16(Sirka).w16(0).w16(0);
    w.zaznam(0x0F43, r.b + d.b);
    return w.soubor();
}

QByteArray Poskozeny(const QByteArray &Metafile)
{
    // Past the headers, in the middle of a record, and the rest is noise.
    QByteArray b = Metafile.left(Metafile.size() / 2);
    for (int i = 0; i < 64; ++i)
        b.append(char(0xA5 ^ i * 7));
    return b;
}

bool Zapis(const QString &Soubor, const QByteArray &Obsah)
{
    QFile f(Soubor);
    return f.open(QIODevice::WriteOnly) && f.write(Obsah) == Obsah.size();
}

QStringList Barvy(const QImage &Obraz, const QRectF &Kam)
{
    QStringList b;
    for (QPointF m : {QPointF(0.25, 0.5), QPointF(0.75, 0.5), QPointF(0.97, 0.04)}) {
        const QColor c = Obraz.pixelColor(QPointF(Kam.x() + m.x() * Kam.width(), Kam.y() + m.y() * Kam.height()).toPoint());
        // The WMF converter keeps a colour as the nearest named one, so a shade is enough.
        if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
            b << "červená";
        else if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
            b << "modrá";
        else if (c.red() > 240 && c.green() > 240 && c.blue() > 240)
            b << "bílá";
        else
            b << "jiná";
    }
    return b;
}

int HorniOkraj(const QImage &Obraz, const QRect &Kde)
{
    const QRect r = Kde & Obraz.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(Obraz.pixel(x, y)) < 100)
                return y;
    return -1;
}

bool Obsahuje(const QImage &Obraz, const QRect &Kde, const QColor &Barva)
{
    const QRect r = Kde & Obraz.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = Obraz.pixelColor(x, y);
            if (qAbs(c.red() - Barva.red()) < 60 && qAbs(c.green() - Barva.green()) < 60
                && qAbs(c.blue() - Barva.blue()) < 60)
                return true;
        }
    return false;
}

} // namespace Metafily
