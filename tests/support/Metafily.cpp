#include "Metafily.h"
#include <QFile>
#include <QtEndian>

namespace Metafily {

namespace {

// Little-endian words as the metafile formats store them.
struct Zapis16_32
{
    QByteArray b;
    void w16(int v)
    {
        const quint16 x = qToLittleEndian(quint16(v));
        b.append(reinterpret_cast<const char *>(&x), 2);
    }
    void w32(qint64 v)
    {
        const quint32 x = qToLittleEndian(quint32(v));
        b.append(reinterpret_cast<const char *>(&x), 4);
    }
};

quint32 Colorref(const QColor &c)
{
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

// The page in tenths of a millimetre.
constexpr int Sirka = int(SirkaMm * 10);
constexpr int Vyska = int(VyskaMm * 10);

} // namespace

QByteArray Wmf()
{
    // Records: size in words, function, parameters (points and rectangles are stored last
    // coordinate first).
    Zapis16_32 r;
    int nejvetsi = 0;
    auto zaznam = [&](int funkce, std::initializer_list<int> slova) {
        const int velikost = 3 + int(slova.size());
        nejvetsi = qMax(nejvetsi, velikost);
        r.w32(velikost);
        r.w16(funkce);
        for (int s : slova)
            r.w16(s);
    };
    auto stetec = [&](const QColor &c) {
        const quint32 barva = Colorref(c);
        zaznam(0x02FC, {0 /* BS_SOLID */, int(barva & 0xFFFF), int(barva >> 16), 0});   // CREATEBRUSHINDIRECT
    };
    zaznam(0x0103, {8});                   // SETMAPMODE MM_ANISOTROPIC
    zaznam(0x020B, {0, 0});                // SETWINDOWORG
    zaznam(0x020C, {Vyska, Sirka});        // SETWINDOWEXT
    zaznam(0x02FA, {5 /* PS_NULL */, 0, 0, 0, 0});   // CREATEPENINDIRECT -> object 0
    zaznam(0x012D, {0});                   // SELECTOBJECT
    stetec(Vlevo);                         // object 1
    zaznam(0x012D, {1});
    zaznam(0x041B, {Vyska, Sirka / 2, 0, 0});          // RECTANGLE bottom, right, top, left
    stetec(Vpravo);                        // object 2
    zaznam(0x012D, {2});
    zaznam(0x0418, {Vyska, Sirka, 0, Sirka / 2});      // ELLIPSE
    zaznam(0x0000, {});                    // EOF

    Zapis16_32 z;
    z.w32(0x9AC6CDD7);     // placeable header: key, handle, box, units per inch, reserved
    z.w16(0);
    for (int v : {0, 0, Sirka, Vyska})
        z.w16(v);
    z.w16(254);
    z.w32(0);
    quint16 soucet = 0;
    for (int i = 0; i < 10; ++i)
        soucet ^= qFromLittleEndian<quint16>(z.b.constData() + 2 * i);
    z.w16(soucet);
    z.w16(1);              // header: in memory, 9 words, version 3
    z.w16(9);
    z.w16(0x0300);
    z.w32(9 + r.b.size() / 2);
    z.w16(3);              // objects
    z.w32(nejvetsi);
    z.w16(0);
    return z.b + r.b;
}

QByteArray Emf()
{
    Zapis16_32 r;
    int zaznamu = 0;
    auto zaznam = [&](int typ, std::initializer_list<qint64> slova) {
        r.w32(typ);
        r.w32(8 + 4 * qint64(slova.size()));
        for (qint64 s : slova)
            r.w32(s);
        ++zaznamu;
    };
    zaznam(37, {0x80000008});                              // SELECTOBJECT the stock NULL_PEN
    zaznam(39, {1, 0 /* BS_SOLID */, Colorref(Vlevo), 0});   // CREATEBRUSHINDIRECT -> handle 1
    zaznam(37, {1});
    zaznam(43, {0, 0, Sirka / 2, Vyska});                  // RECTANGLE left, top, right, bottom
    zaznam(39, {2, 0, Colorref(Vpravo), 0});
    zaznam(37, {2});
    zaznam(42, {Sirka / 2, 0, Sirka, Vyska});              // ELLIPSE
    zaznam(40, {1});                                       // DELETEOBJECT
    zaznam(40, {2});
    zaznam(14, {0, 16, 20});                               // EOF

    // The header: bounds in device pixels, frame in hundredths of a millimetre, and a
    // reference device of 10 pixels to the millimetre, so a logical unit is 0.1 mm.
    const int hlavicka = 88;
    Zapis16_32 z;
    z.w32(1);
    z.w32(hlavicka);
    for (int v : {0, 0, Sirka - 1, Vyska - 1})
        z.w32(v);
    for (int v : {0, 0, Sirka * 10, Vyska * 10})
        z.w32(v);
    z.w32(0x464D4520);     // " EMF"
    z.w32(0x00010000);
    z.w32(hlavicka + r.b.size());
    z.w32(zaznamu + 1);
    z.w16(3);              // handles, the reserved 0 counted
    z.w16(0);
    z.w32(0);              // description
    z.w32(0);
    z.w32(0);              // palette entries
    z.w32(3200);           // reference device in pixels and millimetres
    z.w32(2400);
    z.w32(320);
    z.w32(240);
    return z.b + r.b;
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

} // namespace Metafily
