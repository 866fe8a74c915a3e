#include <QtTest>
#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include "printing/Obrazky.h"
#include "Bajty.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Files that stopped or crashed the decoders inside the program, and decoders that crash, sleep
// or spend without end (the decoder's test hook): each is decoded in the decoder's process,
// which dies or is stopped at its limit instead of the program, and the picture is named by why.
namespace {

const QString Poskozeny = QStringLiteral("Soubor je poškozený nebo neznámého druhu.");
const QString Velky = QStringLiteral("Obrázek je příliš velký na zobrazení: ");
const QString Slozita = Velky + QStringLiteral("jeho kresba je příliš složitá.");
const QString Pamet = Velky + QStringLiteral("potřeboval by víc paměti, než obrázek smí zabrat.");

QByteArray Png(int Sirka = 16, int Vyska = 16)
{
    QImage i(Sirka, Vyska, QImage::Format_RGB32);
    i.fill(Qt::darkGreen);
    QByteArray b;
    QBuffer z(&b);
    z.open(QIODevice::WriteOnly);
    i.save(&z, "PNG");
    return b;
}

QByteArray Jpeg()
{
    QImage i(64, 48, QImage::Format_RGB32);
    i.fill(Qt::darkBlue);
    QByteArray b;
    QBuffer z(&b);
    z.open(QIODevice::WriteOnly);
    i.save(&z, "JPG");
    return b;
}

// A JPEG whose frame header says height 0.
QByteArray JpegVyska0()
{
    QByteArray b = Jpeg();
    const qsizetype sof = b.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(0, b.data() + sof + 5);
    return b;
}

// A chunk of a PNG, with its CRC-32.
QByteArray Kus(const QByteArray &Typ, const QByteArray &Data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char c : Typ + Data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(quint32(Data.size()), b.data());
    QByteArray konec(4, '\0');
    qToBigEndian<quint32>(~crc, konec.data());
    return b + Typ + Data + konec;
}

// A zlib stream of Bajtu bytes of one letter.
QByteArray Zlib(qsizetype Bajtu)
{
    return qCompress(QByteArray(Bajtu, 'a'), 9).mid(4);
}

// A PNG of 16 x 16 points whose compressed text chunks inflate to 10 x 8 MB.
QByteArray PngSTexty()
{
    const QByteArray png = Png();
    const QByteArray text = Kus("zTXt", QByteArray("Comment", 8) + '\0' + Zlib(8 << 20));
    const qsizetype konec = png.size() - 12;   // IEND
    return png.left(konec) + text.repeated(10) + png.mid(konec);
}

// An icon whose directory says 16 x 16 but that holds a PNG of 9 000 x 9 000 points.
QByteArray IcoSVelkymPng()
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(9000, ihdr.data());
    qToBigEndian<quint32>(9000, ihdr.data() + 4);
    ihdr[8] = 8;   // 8 bits, RGBA
    ihdr[9] = 6;
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + Kus("IHDR", ihdr) + Kus("IDAT", Zlib(1000))
                           + Kus("IEND", {});
    Bajty b;
    b.w16(0).w16(1).w16(1);
    b.b.append(char(16)).append(char(16)).append('\0').append('\0');
    b.w16(1).w16(32).w32(quint32(png.size())).w32(22);
    return b.b + png;
}

} // namespace

class TestDekoder : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", "pad:pad.png,spanek:spanek.png,smycka:smycka.png,pamet:pamet.png");
    }

    // Each file, asked for as a thumbnail, for the viewer and as the contract's logo: never a
    // crash of the program, a placeholder or a null picture with its reason; a good picture is
    // decoded again after each.
    void soubory_data()
    {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<QByteArray>("obsah");   // a folder when empty
        QTest::addColumn<int>("stav");
        QTest::addColumn<QString>("duvod");
        const int necitelny = int(Obrazek::Stav::Necitelny);
        const int velky = int(Obrazek::Stav::PrilisVelky);
        QTest::newRow("JPEG cut after 20 bytes") << "useknuty.jpg" << Jpeg().left(20) << necitelny << Poskozeny;
        QTest::newRow("JPEG of height 0") << "vyska0.jpg" << JpegVyska0() << necitelny << Poskozeny;
        QTest::newRow("PNG with 10 texts of 8 MB") << "texty.png" << PngSTexty() << int(Obrazek::Stav::Nacten)
                                                   << QString();
        QTest::newRow("ICO holding a larger PNG") << "ikona.ico" << IcoSVelkymPng() << velky << Pamet;
        QTest::newRow("folder named like a picture") << "slozka.jpg" << QByteArray() << int(Obrazek::Stav::Chybi)
                                                     << QString();
        QTest::newRow("decoder crashes") << "pad.png" << Png() << necitelny << Poskozeny;
        QTest::newRow("decoder sleeps") << "spanek.png" << Png() << velky << Slozita;
        QTest::newRow("decoder computes without end") << "smycka.png" << Png() << velky << Slozita;
        QTest::newRow("decoder allocates without end") << "pamet.png" << Png() << velky << Pamet;
    }
    void soubory()
    {
        QFETCH(QString, nazev);
        QFETCH(QByteArray, obsah);
        QFETCH(int, stav);
        QFETCH(QString, duvod);
        const QString soubor = m_dir.filePath(nazev);
        if (obsah.isEmpty()) {
            QVERIFY(QDir().mkpath(soubor));
        } else {
            QFile f(soubor);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(obsah) == obsah.size());
        }
        const QList<Misto> mista{{Misto::Nahled, {145, 109}}, {Misto::Zobrazeni, {1600, 1000}}, {Misto::Logo, {}}};
        for (const Misto &m : mista) {
            const Obrazek o(soubor, m);
            QCOMPARE(int(o.stav()), stav);
            QCOMPARE(o.isNull(), stav != int(Obrazek::Stav::Nacten));
            QVERIFY2(o.Duvod().startsWith(duvod), qPrintable(o.Duvod()));
        }
        // The thumbnail: the placeholder that names the file and why; nothing for a folder.
        QString proc;
        const QImage n = Nahled(soubor, QSize(145, 109), &proc);
        if (stav == int(Obrazek::Stav::Nacten))
            QCOMPARE(n.size(), QSize(145, 109));
        else
            QCOMPARE(n, stav == int(Obrazek::Stav::Chybi) ? QImage() : Zastupce(soubor, proc, QSize(145, 109)));
        // The viewer refuses at once what was found so before.
        const auto odmitnuty = Obrazek::Odmitnuty(soubor);
        QCOMPARE(bool(odmitnuty), stav != int(Obrazek::Stav::Nacten));
        if (odmitnuty)
            QCOMPARE(odmitnuty->Duvod(), proc);

        const QString dobry = m_dir.filePath(QStringLiteral("dobry.png"));
        QFile f(dobry);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(Png(40, 30)) > 0);
        f.close();
        const Obrazek o(dobry);
        QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
        QCOMPARE(o.Obraz().size(), QSize(40, 30));
    }

    // A file that may not be read is named so, with the system's cause, not as damaged: seen
    // by a user who is not its owner (the tests may run as root, who reads anything).
    void nesmiSeCist()
    {
        const QString soubor = m_dir.filePath(QStringLiteral("cizi.png"));
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(Png()) > 0);
        f.close();
        QVERIFY(f.setPermissions({}));
        QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
        int roura[2];
        QVERIFY(pipe(roura) == 0);
        const pid_t pid = fork();
        if (pid == 0) {
            if (geteuid() == 0 && setuid(65534) != 0)
                _exit(2);
            const auto o = Obrazek::Odmitnuty(soubor);
            const QByteArray v = o ? QByteArray::number(int(o->stav())) + '\n' + o->Duvod().toUtf8() : QByteArray("-");
            _exit(write(roura[1], v.constData(), size_t(v.size())) == v.size() ? 0 : 3);
        }
        ::close(roura[1]);
        QByteArray v(1000, '\0');
        const ssize_t n = read(roura[0], v.data(), size_t(v.size()));
        ::close(roura[0]);
        int konec = 0;
        waitpid(pid, &konec, 0);
        QVERIFY(WIFEXITED(konec) && WEXITSTATUS(konec) == 0);
        v.truncate(qMax<ssize_t>(n, 0));
        QCOMPARE(QString::fromUtf8(v), QString::number(int(Obrazek::Stav::Necitelny))
                                           + QStringLiteral("\nSoubor nelze přečíst: Permission denied"));
    }
};

QTEST_MAIN(TestDekoder)
#include "tst_dekoder.moc"
