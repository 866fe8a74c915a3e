#include <QtTest>
#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QBuffer>
#include <QImageWriter>
#include "printing/Obrazky.h"
#include "Metafily.h"
#include "Bajty.h"

// Pictures that declare a bitmap far larger than their file: each is refused by the size it
// declares, before anything is decoded, so that no picture holds the window or its memory.
namespace {

// The info header of a 24-bit bitmap of this size (a negative height: top-down), and its rows
// of pixels when it is small enough to carry them (grey).
QByteArray Dib(int Sirka, int Vyska)
{
    Bajty d;
    d.w32(40).w32(Sirka).w32(Vyska).w16(1).w16(24).w32(0).w32(0).w32(2835).w32(2835).w32(0).w32(0);
    if (qint64(Sirka) * qAbs(Vyska) <= 64)
        d.b.append(QByteArray(((Sirka * 3 + 3) / 4 * 4) * qAbs(Vyska), char(0x80)));
    return d.b;
}

// A placeable WMF of 60 x 30 mm whose one record is the function with its bitmap after
// Pred bytes of parameters (all 0; a pattern brush's style first).
QByteArray Wmf(int Funkce, int Pred, const QByteArray &Bitmapa)
{
    QByteArray parametry(Pred, '\0');
    if (Funkce == 0x0142)
        qToLittleEndian<quint16>(5, parametry.data());   // BS_DIBPATTERNPT
    parametry += Bitmapa;
    if (parametry.size() % 2)
        parametry.append('\0');
    Bajty r;
    r.w32(3 + parametry.size() / 2).w16(Funkce);
    r.b += parametry;
    r.w32(3).w16(0);                                      // EOF
    Bajty z;
    z.w32(0x9AC6CDD7).w16(0).w16(0).w16(0).w16(600).w16(300).w16(254).w32(0);
    quint16 soucet = 0;
    for (int i = 0; i < 10; ++i)
        soucet ^= qFromLittleEndian<quint16>(z.b.constData() + 2 * i);
    z.w16(soucet);
    z.w16(1).w16(9).w16(0x0300).w32(9 + r.b.size() / 2).w16(0).w32(3 + parametry.size() / 2).w16(0);
    return z.b + r.b;
}

// An EMF of 60 x 30 mm whose one record is of the type, Pevna bytes long before its bitmap,
// and says at OffBmi where the bitmap's header lies and how long it is.
QByteArray Emf(int Typ, int Pevna, int OffBmi, const QByteArray &Bitmapa)
{
    QByteArray r(Pevna, '\0');
    r += Bitmapa;
    qToLittleEndian<quint32>(quint32(Typ), r.data());
    qToLittleEndian<quint32>(quint32(r.size()), r.data() + 4);
    qToLittleEndian<quint32>(quint32(Pevna), r.data() + OffBmi);
    qToLittleEndian<quint32>(40, r.data() + OffBmi + 4);
    qToLittleEndian<quint32>(quint32(Pevna + 40), r.data() + OffBmi + 8);
    qToLittleEndian<quint32>(quint32(Bitmapa.size() - 40), r.data() + OffBmi + 12);
    Bajty e;
    e.w32(14).w32(20).w32(0).w32(16).w32(20);            // EOF
    const QByteArray zaznamy = r + e.b;
    Bajty z;
    z.w32(1).w32(88).w32(0).w32(0).w32(599).w32(299).w32(0).w32(0).w32(6000).w32(3000);
    z.w32(0x464D4520).w32(0x00010000).w32(88 + zaznamy.size()).w32(3).w16(1).w16(0);
    z.w32(0).w32(0).w32(0).w32(3200).w32(2400).w32(320).w32(240);
    return z.b + zaznamy;
}

quint32 Crc(const QByteArray &b)
{
    quint32 c = 0xFFFFFFFF;
    for (char ch : b) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
}

// A PNG chunk: its length, type and data, and the check sum of type and data.
QByteArray Chunk(const QByteArray &Typ, const QByteArray &Data)
{
    const quint32 delka = qToBigEndian(quint32(Data.size()));
    const quint32 crc = qToBigEndian(Crc(Typ + Data));
    return QByteArray(reinterpret_cast<const char *>(&delka), 4) + Typ + Data
           + QByteArray(reinterpret_cast<const char *>(&crc), 4);
}

// A PNG of this size of colour whose data is only the start of its stream.
QByteArray PngBomba(quint32 Strana = 16000)
{
    QByteArray ihdr;
    for (quint32 v : {Strana, Strana}) {
        const quint32 x = qToBigEndian(v);
        ihdr.append(reinterpret_cast<const char *>(&x), 4);
    }
    ihdr.append(QByteArray("\x08\x02\x00\x00\x00", 5));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", QByteArray("\x78\x9c", 2))
           + Chunk("IEND", {});
}

// A BMP file that declares 16 000 x 16 000 points and carries none; a negative height is a
// top-down one.
QByteArray BmpBomba(int Vyska = 16000)
{
    Bajty h;
    h.b = "BM";
    h.w32(54).w32(0).w32(54);
    return h.b + Dib(16000, Vyska);
}

// A GIF whose logical screen is Sirka x Vyska points and whose one frame is one point.
QByteArray Gif(int Sirka, int Vyska)
{
    Bajty g;
    g.b = "GIF89a";
    g.w16(Sirka).w16(Vyska);
    g.b.append(QByteArray("\x80\x00\x00" "\x00\x00\x00\xff\xff\xff", 9));      // two colours
    g.b.append(char(0x2C));
    g.w16(0).w16(0).w16(1).w16(1);
    g.b.append(QByteArray("\x00\x02\x02\x44\x01\x00\x3b", 7));                  // the point, the end
    return g.b;
}

// A JPEG of Strana x Strana grey points in Skenu scans of a few bytes each (progressive), with
// the tables a reader needs to read its header.
QByteArray Jpeg(int Strana, int Skenu)
{
    const auto be = [](QByteArray &b, int v) { b.append(char(v >> 8)).append(char(v & 0xFF)); };
    QByteArray j("\xFF\xD8", 2);
    j.append("\xFF\xDB", 2);
    be(j, 67);
    j.append(char(0)).append(QByteArray(64, 1));
    j.append("\xFF\xC2", 2);
    be(j, 11);
    j.append(char(8));
    be(j, Strana);
    be(j, Strana);
    j.append(QByteArray("\x01\x01\x11\x00", 4));
    j.append("\xFF\xC4", 2);
    be(j, 20);
    j.append(char(0)).append(char(1)).append(QByteArray(15, 0)).append(char(0));
    for (int i = 0; i < Skenu; ++i) {
        j.append("\xFF\xDA", 2);
        be(j, 8);
        j.append(QByteArray("\x01\x01\x00\x00\x00\x00", 6)).append(QByteArray(20, 0));
    }
    return j + QByteArray("\xFF\xD9", 2);
}

// A bitmap's info header that says it holds the JPEG or PNG picture after it (BI_JPEG 4,
// BI_PNG 5), declaring 10 x 10 points whatever the picture's own header says.
QByteArray DibS(int Komprese, const QByteArray &Obraz)
{
    Bajty d;
    d.w32(40).w32(10).w32(10).w16(1).w16(0).w32(Komprese).w32(Obraz.size()).w32(0).w32(0).w32(0).w32(0);
    return d.b + Obraz + QByteArray((4 - Obraz.size() % 4) % 4, '\0');   // records keep to whole words
}

// A picture file in the format cut off after its first bytes.
QByteArray Useknuty(const char *Format, int Bajtu)
{
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(Qt::darkCyan);
    QByteArray b;
    QBuffer zarizeni(&b);
    zarizeni.open(QIODevice::WriteOnly);
    i.save(&zarizeni, Format);
    return b.left(Bajtu);
}

const QString Bomba = QStringLiteral("Obrázek je příliš velký na zobrazení: obsahuje bitmapu 16 000 × 16 000 bodů, "
                                     "zobrazí se nejvýše 4 000 000 bodů.");

} // namespace

class TestBitmapy : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Each row its own files: one found too large in a row before is never the answer.
    QString zapis(const QString &nazev, const QByteArray &obsah)
    {
        const QString soubor = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + nazev);
        return Metafily::Zapis(soubor, obsah) ? soubor : QString();
    }

private slots:
    // Every record that carries a bitmap, of either metafile: one declaring 16 000 x 16 000
    // points is refused and names the size (a 152-byte WMF of this kind took 2.3 GB and 43 s
    // to convert), also when the bitmap is a top-down one (a negative height); one of 2 x 2
    // points is drawn as before.
    void metafily_data()
    {
        QTest::addColumn<QByteArray>("bomba");
        QTest::addColumn<QByteArray>("mala");
        for (const int smer : {1, -1}) {
            const auto wmf = [smer](int f, int pred) {
                return std::pair(Wmf(f, pred, Dib(16000, smer * 16000)), Wmf(f, pred, Dib(2, smer * 2)));
            };
            const auto emf = [smer](int typ, int pevna, int off) {
                return std::pair(Emf(typ, pevna, off, Dib(16000, smer * 16000)), Emf(typ, pevna, off, Dib(2, smer * 2)));
            };
            const struct { const char *nazev; std::pair<QByteArray, QByteArray> soubory; } radky[] = {
                {"WMF STRETCHDIB", wmf(0x0F43, 22)},
                {"WMF DIBSTRETCHBLT", wmf(0x0B41, 20)},
                {"WMF DIBBITBLT", wmf(0x0940, 16)},
                {"WMF SETDIBTODEV", wmf(0x0D33, 18)},
                {"WMF DIBCREATEPATTERNBRUSH", wmf(0x0142, 4)},
                {"EMF STRETCHDIBITS", emf(81, 80, 48)},
                {"EMF SETDIBITSTODEVICE", emf(80, 76, 48)},
                {"EMF BITBLT", emf(76, 100, 84)},
                {"EMF STRETCHBLT", emf(77, 108, 84)},
                {"EMF MASKBLT", emf(78, 128, 84)},
                {"EMF ALPHABLEND", emf(114, 108, 84)},
                {"EMF CREATEDIBPATTERNBRUSHPT", emf(94, 32, 16)},
            };
            for (const auto &r : radky)
                QTest::addRow("%s%s", r.nazev, smer < 0 ? " top-down" : "") << r.soubory.first << r.soubory.second;
        }
    }
    void metafily()
    {
        QFETCH(QByteArray, bomba);
        QFETCH(QByteArray, mala);
        const Obrazek o(zapis(QStringLiteral("bomba"), bomba));
        QCOMPARE(o.stav(), Obrazek::Stav::PrilisVelky);
        QCOMPARE(QString(o.Duvod()).replace(QChar(0xA0), QLatin1Char(' ')), Bomba);
        QVERIFY(o.isNull());
        QVERIFY(Obrazek(zapis(QStringLiteral("mala"), mala)).stav() != Obrazek::Stav::PrilisVelky);
    }

    // A bitmap file is bounded by the size its header declares, read before the points: the
    // picture and the thumbnail say why, the thumbnail is the placeholder.
    void soubory_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::newRow("PNG") << PngBomba();
        QTest::newRow("BMP") << BmpBomba();
        QTest::newRow("BMP top-down") << BmpBomba(-16000);
    }
    void soubory()
    {
        QFETCH(QByteArray, obsah);
        const QString soubor = zapis(QStringLiteral("bomba.obr"), obsah);
        const QString duvod = QStringLiteral("Obrázek je příliš velký na zobrazení: má 16 000 × 16 000 bodů, "
                                             "zobrazí se nejvýše 40 000 000 bodů.");
        const Obrazek o(soubor);
        QCOMPARE(o.stav(), Obrazek::Stav::PrilisVelky);
        QCOMPARE(QString(o.Duvod()).replace(QChar(0xA0), QLatin1Char(' ')), duvod);
        QString proc;
        const QImage n = Nahled(soubor, QSize(145, 109), &proc);
        QCOMPARE(n.size(), QSize(145, 109));
        QCOMPARE(proc.replace(QChar(0xA0), QLatin1Char(' ')), duvod);
        QVERIFY(Metafily::HorniOkraj(n, n.rect()) >= 0);   // the file's name and the reason
    }

    // What cannot be shown gets the placeholder naming the file and saying why, and the viewer
    // the same reason: a bitmap beyond the bound by what its header declares, which Qt's reader
    // misses (a BMP Qt takes for unreadable, a GIF's logical screen larger than its frame, a
    // JPEG whose scans multiply its work, a metafile's bitmap that holds a PNG or JPEG larger
    // than it declares), and a file cut short.
    void nezobrazitelne_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QString>("duvod");
        const QString velky = QStringLiteral("Obrázek je příliš velký na zobrazení: ");
        const QString vMetafilu = velky + QStringLiteral("obsahuje bitmapu 5 000 × 5 000 bodů, zobrazí se nejvýše "
                                                         "4 000 000 bodů.");
        const QString poskozeny = QStringLiteral("Soubor je poškozený nebo neznámého druhu.");
        Bajty bmp;
        bmp.b = "BM";
        bmp.w32(54).w32(0).w32(54);
        QTest::newRow("BMP 30 000 × 30 000") << bmp.b + Dib(30000, 30000)
                                             << velky + "má 30 000 × 30 000 bodů, zobrazí se nejvýše 40 000 000 bodů.";
        QTest::newRow("GIF screen") << Gif(20000, 20000)
                                    << velky + "má 20 000 × 20 000 bodů, zobrazí se nejvýše 40 000 000 bodů.";
        QTest::newRow("GIF screen wider than high") << Gif(30000, 2000)
                                                    << velky + "má 30 000 × 2 000 bodů, zobrazí se nejvýše 40 000 000 bodů.";
        QTest::newRow("JPEG 3 000 scans")
            << Jpeg(6144, 3000)
            << velky + "má 3 000 průchodů po 6 144 × 6 144 bodech, zobrazí se nejvýše 2 000 000 000 bodů ve všech průchodech.";
        QTest::newRow("EMF STRETCHDIBITS BI_PNG") << Emf(81, 80, 48, DibS(5, PngBomba(5000))) << vMetafilu;
        QTest::newRow("EMF BITBLT BI_JPEG") << Emf(76, 100, 84, DibS(4, Jpeg(5000, 1))) << vMetafilu;
        QTest::newRow("WMF STRETCHDIB BI_PNG") << Wmf(0x0F43, 22, DibS(5, PngBomba(5000))) << vMetafilu;
        QTest::newRow("PNG cut short") << Useknuty("PNG", 100) << poskozeny;
        QTest::newRow("BMP cut short") << Useknuty("BMP", 40) << poskozeny;
        QTest::newRow("GIF cut short") << Gif(1, 1).left(20) << poskozeny;
        QTest::newRow("WMF cut short") << Metafily::Poskozeny(Metafily::Wmf()) << poskozeny;
        QTest::newRow("EMF cut short") << Metafily::Poskozeny(Metafily::Emf()) << poskozeny;
    }
    void nezobrazitelne()
    {
        QFETCH(QByteArray, obsah);
        QFETCH(QString, duvod);
        const QString soubor = zapis(QStringLiteral("obrazek"), obsah);
        const auto cesky = [](QString t) { return t.replace(QChar(0xA0), QLatin1Char(' ')); };
        const Obrazek o(soubor);
        QVERIFY(o.isNull());
        QCOMPARE(cesky(o.Duvod()), duvod);
        QString proc;
        const QImage n = Nahled(soubor, QSize(145, 109), &proc);
        QCOMPARE(cesky(proc), duvod);
        QCOMPARE(n, Zastupce(soubor, proc, QSize(145, 109)));
        // The viewer's message, for a file it refuses before reading it.
        if (const auto odmitnuty = Obrazek::Odmitnuty(soubor))
            QCOMPARE(cesky(odmitnuty->Duvod()), duvod);
    }

    // Within the bounds a picture is drawn: a grey PNG of 36 million points, which Qt's own
    // allocation limit refused, and a progressive JPEG of its usual scans.
    void vMezich()
    {
        QImage seda(6000, 6000, QImage::Format_Grayscale8);
        seda.fill(128);
        const QString png = m_dir.filePath(QStringLiteral("seda.png"));
        QVERIFY(seda.save(png));
        seda = QImage();
        QCOMPARE(Obrazek::Odmitnuty(png), std::nullopt);
        QString proc;
        const QImage n = Nahled(png, QSize(145, 109), &proc);
        QVERIFY(proc.isEmpty());
        QCOMPARE(n.pixelColor(70, 50).red(), 128);

        QImage foto(600, 400, QImage::Format_RGB32);
        foto.fill(Qt::darkGreen);
        const QString jpg = m_dir.filePath(QStringLiteral("foto.jpg"));
        QImageWriter w(jpg);
        w.setProgressiveScanWrite(true);
        QVERIFY(w.write(foto));
        QCOMPARE(Obrazek(jpg).stav(), Obrazek::Stav::Nacten);
    }

    // A bitmap for its place: the bus photo's screen takes a picture larger on either side,
    // scaled to keep its shape; the viewer's part of a larger picture lies around its centre.
    // Each point of the picture tells where it lies (red: x, green: y).
    void mista_data()
    {
        QTest::addColumn<QSize>("vlastni");
        QTest::addColumn<Misto>("misto");
        QTest::addColumn<QRect>("cast");   // what of the picture is answered, at the answer's size
        QTest::addColumn<QSize>("velikost");
        QTest::newRow("screen, wider") << QSize(1000, 50) << Misto{Misto::Obrazovka, {800, 600}} << QRect(0, 0, 1000, 50)
                                       << QSize(800, 40);
        QTest::newRow("screen, higher") << QSize(50, 1000) << Misto{Misto::Obrazovka, {800, 600}}
                                        << QRect(0, 0, 50, 1000) << QSize(30, 600);
        QTest::newRow("screen, smaller") << QSize(200, 100) << Misto{Misto::Obrazovka, {800, 600}}
                                         << QRect(0, 0, 200, 100) << QSize(200, 100);
        QTest::newRow("viewer, wider than high") << QSize(250, 100) << Misto{Misto::Zobrazeni, {100, 50}}
                                                 << QRect(75, 25, 100, 50) << QSize(100, 50);
        QTest::newRow("viewer, higher than wide") << QSize(100, 250) << Misto{Misto::Zobrazeni, {50, 100}}
                                                  << QRect(25, 75, 50, 100) << QSize(50, 100);
    }
    void mista()
    {
        QFETCH(QSize, vlastni);
        QFETCH(Misto, misto);
        QFETCH(QRect, cast);
        QFETCH(QSize, velikost);
        QImage i(vlastni, QImage::Format_RGB32);
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                i.setPixel(x, y, qRgb(x % 256, y % 256, 0));
        const QString soubor = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".png"));
        QVERIFY(i.save(soubor));
        const Obrazek o(soubor, misto);
        QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
        QCOMPARE(o.Obraz().size(), velikost);
        QCOMPARE(o.Velikost(), vlastni);
        // The corner of the part, where it is answered at its own points.
        if (cast.size() == velikost)
            QCOMPARE(o.Obraz().pixel(0, 0), i.pixel(cast.topLeft()));
    }

    // A file found too large is known by its identity, size and the time of its contents: the
    // same bytes are not read again (here, other bytes of the same size and time still give the
    // reason found before); a file changed since is read anew.
    void znamyPrilisVelky()
    {
        const QByteArray bomba = Wmf(0x0F43, 22, Dib(16000, 16000));
        const QString soubor = zapis(QStringLiteral("znamy.wmf"), bomba);
        const QDateTime cas = QDateTime::currentDateTime().addSecs(-60);   // milliseconds, as it is set again
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(cas, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(Obrazek(soubor).stav(), Obrazek::Stav::PrilisVelky);
        QVERIFY(Metafily::Zapis(soubor, QByteArray(bomba.size(), 'x')));
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(cas, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(Obrazek(soubor).stav(), Obrazek::Stav::PrilisVelky);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(cas.addSecs(1), QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(Obrazek(soubor).stav(), Obrazek::Stav::Necitelny);
    }

    // A file of another size written at the path of one found too large, with the same time,
    // is read anew.
    void jinaVelikostSeCteZnovu()
    {
        const QString soubor = zapis(QStringLiteral("jina.png"), PngBomba());
        QCOMPARE(Obrazek(soubor).stav(), Obrazek::Stav::PrilisVelky);
        const QDateTime cas = QFileInfo(soubor).lastModified();
        QImage obraz(4, 3, QImage::Format_RGB32);
        obraz.fill(Qt::red);
        QByteArray mala;
        QBuffer b(&mala);
        QVERIFY(b.open(QIODevice::WriteOnly) && obraz.save(&b, "PNG"));
        QVERIFY(mala.size() != QFileInfo(soubor).size());
        QVERIFY(Metafily::Zapis(soubor, mala));
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(cas, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(QFileInfo(soubor).lastModified(), cas);
        const Obrazek o(soubor);
        QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
        QVERIFY(!o.isNull());
    }
};

QTEST_MAIN(TestBitmapy)
#include "tst_bitmapy.moc"
