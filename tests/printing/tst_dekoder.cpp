#include <QtTest>
#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QLabel>
#include "printing/KlientDekoderu.h"
#include "printing/KresbaNahledu.h"
#include "printing/Obrazky.h"
#include "Bajty.h"
#include "Metafily.h"
#include "printing/dekoder/Dekodovani.h"
#include "Procesy.h"
#include <atomic>
#include <functional>
#include <chrono>
#include <climits>
#include <future>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Files that stopped or crashed the decoders inside the program, and decoders that fail as a
// broken or taken-over one would (the test build's hook): each is decoded in the decoder's
// process, which dies or is stopped at its limit instead of the program, and the picture is
// named by why. After each test no process of the test is left once the decoders' parents end.
namespace {

const QString Poskozeny = QStringLiteral("Soubor je poškozený nebo neznámého druhu.");
const QString Velky = QStringLiteral("Obrázek je příliš velký na zobrazení: ");
const QString Procesor = Velky + QStringLiteral("potřeboval by víc času procesoru, než obrázek smí zabrat.");
const QString Pamet = Velky + QStringLiteral("potřeboval by víc paměti, než obrázek smí zabrat.");
const QString Ted = QStringLiteral("Obrázek teď nelze načíst: program kelvorck-obrazky, který čte obrázky, přestal pracovat.");
const QString Program = QStringLiteral("Program kelvorck-obrazky, který čte obrázky, ");

// What the test build's decoder does with which file.
const char *const Zkouska = "pad:pad.png,pad:pad2.png,spanek:spanek.png,spanek:spanek2.png,spanek:spanek3.png,"
                            "smycka:smycka.png,smycka:klidne.png,smycka:rusne.png,smycka:posudek.png,"
                            "smycka:pocita.png,pomalu:pomalu.png,"
                            "pamet:pamet.png,zavri:zavri.png,delka:delka.png,vetsi:vetsi.png,obri:obri.png,"
                            "pocitej:pocitej1.png,pocitej:pocitej2.png,piskoviste:piskoviste.png,navic:navic.png,"
                            "deskriptory:deskriptory.png,pismo:pismo.wmf,x32:x32.png,dalsi:dalsi.png,pockej:ikona2.ico,"
                            "pockej:useknuty2.jpg,pockej:pas-a.png,pockej:pas-b.png,pockej:pas-c.png,pockej:pripraveny.png,"
                            "piskoviste:piskoviste.wmf,mensi:mensi.png,jinde:jinde.png,bezobrazu:bezobrazu.png,spanek:pas1.png,spanek:pas2.png,"
                            "spanek:pas3.png,spanek:pas4.png,spanek:pas5.png,spanek:vlastni.png,rodic:rodic.png,"
                            "pockej:predem.png,pockej:predem.wmf";

// A decoder given up when it has not moved for Cekani ms, with Procesoru ms of processor for its
// picture, the callers' time their own unless given; none started ahead, so that a test sees the
// decoders of its own pictures alone.
NastaveniDekoderu dekoder(const QString &Program, int Cekani, int Procesoru = VterinNaObrazek * 1000, int Hranice = 0)
{
    NastaveniDekoderu n;
    n.program = Program;
    n.cekaniMs = Cekani;
    n.procesoruMs = Procesoru;
    n.hraniceMs = Hranice;
    n.pripravenych = 0;
    return n;
}

// The test build's decoder, with 2 s of processor for each picture.
NastaveniDekoderu zkusebni(int Cekani = 1000, int Hranice = 0)
{
    return dekoder(QStringLiteral(DEKODER_ZKOUSKY), Cekani, 2000, Hranice);
}

// The decoders' clock of a test, which moves only when the test moves it.
std::atomic<qint64> g_cas{0};
NastaveniDekoderu sHodinamiTestu(NastaveniDekoderu n)
{
    g_cas = 0;
    n.hodiny = [] { return g_cas.load(); };
    return n;
}

// Whether a decoder holds a descriptor of the file: it has been given the request for it. Not a
// child before its exec, which still holds the program's descriptors.
bool DrziSoubor(pid_t Dekoder, const QString &Soubor)
{
    QFile prikaz(QStringLiteral("/proc/%1/cmdline").arg(Dekoder));
    if (!prikaz.open(QIODevice::ReadOnly) || !prikaz.readAll().contains("kelvorck-obrazky"))
        return false;
    const QDir fd(QStringLiteral("/proc/%1/fd").arg(Dekoder));
    for (const QString &d : fd.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fd.filePath(d)) == Soubor)
            return true;
    return false;
}

// Whether a decoder has opened all it opens before its filter: it then sets its limit of descriptors.
bool Nachystany(pid_t Dekoder)
{
    QFile f(QStringLiteral("/proc/%1/limits").arg(Dekoder));
    return f.open(QIODevice::ReadOnly)
           && QString::fromLatin1(f.readAll()).simplified().contains(QStringLiteral("Max open files %1").arg(NejvicDeskriptoru));
}

// The decoders, at work or forked ahead: the children of the decoders' parents, which are the
// test's own children.
QList<pid_t> Dekodery()
{
    QList<pid_t> l;
    for (const pid_t r : DetiProcesu())
        l += DetiProcesu(r);
    std::sort(l.begin(), l.end());
    return l;
}

// The picture of a file, decoded off the test's thread, and the decoder seen holding the file
// meanwhile (-1: none).
std::pair<Obrazek, pid_t> SDekoderem(const QString &Soubor)
{
    std::future<Obrazek> f = std::async(std::launch::async, [Soubor] { return Obrazek(Soubor); });
    pid_t proces = -1;
    while (f.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        for (const pid_t d : Dekodery())
            if (DrziSoubor(d, Soubor))
                proces = d;
    return {f.get(), proces};
}

// The decoders' parents alive: the test's children but those ended (a decoder whose parent was
// killed ends too and is left to the test).
QList<pid_t> Rodice()
{
    QList<pid_t> l;
    for (const pid_t r : DetiProcesu()) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(r));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray b = f.readAll();
            if (b.mid(b.lastIndexOf(')') + 2, 1) != "Z")
                l.append(r);
        }
    }
    return l;
}

// The fields of a process's /proc stat after its name: its state first, then its parent, its
// process group, its session and its controlling terminal.
QList<QByteArray> Stav(pid_t Proces)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(Proces));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return b.mid(b.lastIndexOf(')') + 2).split(' ');
}

// The scheduler's group of a process (its session's, where the kernel groups by sessions).
QByteArray Autoskupina(pid_t Proces)
{
    QFile f(QStringLiteral("/proc/%1/autogroup").arg(Proces));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').constFirst() : QByteArray();
}

// A decoders' parent started, as the program starts it, from a process that stands for a program
// with a controlling terminal: the leader of a session of its own on a pseudo terminal, forked
// from the test (so it makes only system calls). Once the parent is ready, Zkoumej is given the
// parent's and that program's ids; then the parent is ended. False when no pseudo terminal is had.
bool RodicSTerminalem(const QByteArray &Dekoder, const std::function<void(pid_t, pid_t)> &Zkoumej)
{
    const int hlavni = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (hlavni < 0 || ::grantpt(hlavni) != 0 || ::unlockpt(hlavni) != 0)
        return false;
    const QByteArray vedlejsi(::ptsname(hlavni));
    int spojeni[2];
    int ids[2];
    int konec[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, spojeni) != 0 || ::pipe2(ids, O_CLOEXEC) != 0
        || ::pipe2(konec, O_CLOEXEC) != 0)
        return false;
    const pid_t program = ::fork();
    if (program == 0) {
        const int terminal = ::setsid() < 0 ? -1 : ::open(vedlejsi.constData(), O_RDWR | O_CLOEXEC);
        if (terminal < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0)
            ::_exit(1);
        char ja[16];
        char *c = ja + sizeof ja;
        *--c = '\0';
        for (pid_t p = ::getpid(); p > 0; p /= 10)
            *--c = char('0' + p % 10);
        const pid_t rodic = ::fork();
        if (rodic == 0) {
            char bitmapy[] = "bitmapy";
            char *argv[] = {const_cast<char *>(Dekoder.constData()), c, bitmapy, nullptr};
            if (::dup2(spojeni[1], STDIN_FILENO) >= 0 && ::dup2(spojeni[1], STDOUT_FILENO) >= 0)
                ::execve(Dekoder.constData(), argv, environ);
            ::_exit(1);
        }
        ::close(spojeni[1]);
        ::close(konec[1]);
        // Its greeting once it is ready, its filter set.
        pollfd f{spojeni[0], POLLIN, 0};
        char b[64];
        const pid_t id[2] = {rodic, ::getpid()};
        if (rodic < 0 || ::poll(&f, 1, 60000) != 1 || ::read(spojeni[0], b, sizeof b) <= 0
            || ::write(ids[1], id, sizeof id) != ssize_t(sizeof id))
            ::_exit(1);
        while (::read(konec[0], b, sizeof b) > 0) {
        }
        ::close(spojeni[0]);
        ::waitpid(rodic, nullptr, 0);
        ::_exit(0);
    }
    for (const int fd : {spojeni[0], spojeni[1], ids[1], konec[0]})
        ::close(fd);
    pid_t id[2] = {0, 0};
    if (program > 0 && ::read(ids[0], id, sizeof id) == ssize_t(sizeof id))
        Zkoumej(id[0], id[1]);
    for (const int fd : {ids[0], konec[1], hlavni})
        ::close(fd);
    if (program > 0)
        ::waitpid(program, nullptr, 0);
    return program > 0 && id[0] > 0;
}

// The descriptors of a process, read from outside: each one's target by its number, an event
// object with its id ("anon_inode:[eventfd] 7"), which tells one object from another.
QMap<int, QString> Deskriptory(pid_t Proces)
{
    QMap<int, QString> m;
    const QString slozka = QStringLiteral("/proc/%1/fd").arg(Proces);
    for (const QString &fd : QDir(slozka).entryList(QDir::Files | QDir::System)) {
        char cil[4096] = {};
        if (::readlink(QFile::encodeName(slozka + QLatin1Char('/') + fd).constData(), cil, sizeof cil - 1) <= 0)
            continue;
        QString odkaz = QFile::decodeName(cil);
        if (odkaz == QLatin1String("anon_inode:[eventfd]")) {
            QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(Proces).arg(fd));
            if (info.open(QIODevice::ReadOnly))
                for (const QByteArray &r : info.readAll().split('\n'))
                    if (r.startsWith("eventfd-id:"))
                        odkaz += QLatin1Char(' ') + QString::fromLatin1(r.mid(11).trimmed());
        }
        m.insert(fd.toInt(), odkaz);
    }
    return m;
}

// The processors each thread of a process may run on (its Cpus_allowed_list), in the order of
// its threads.
QStringList Procesory(pid_t Proces)
{
    const QDir vlakna(QStringLiteral("/proc/%1/task").arg(Proces));
    QStringList l;
    for (const QString &v : vlakna.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(vlakna.filePath(v + QLatin1String("/status")));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &r : f.readAll().split('\n'))
                if (r.startsWith("Cpus_allowed_list:"))
                    l << QString::fromLatin1(r.mid(18).trimmed());
    }
    return l;
}

// No process of the test left, once those ended are reaped: no decoder and no parent.
QList<pid_t> Zbyle()
{
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    return DetiProcesu();
}

// The text a test build's decoder reports as its picture's points (Zkouska.h).
QString Hlaseni(const Obrazek &o)
{
    const QImage i = o.Obraz();
    QByteArray b;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x) {
            if (qBlue(i.pixel(x, y)) == 0)
                return QString::fromUtf8(b);
            b.append(char(qBlue(i.pixel(x, y))));
        }
    return QString::fromUtf8(b);
}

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

    QString zapis(const QString &nazev, const QByteArray &obsah)
    {
        const QString soubor = m_dir.filePath(nazev);
        QFile f(soubor);
        return f.open(QIODevice::WriteOnly) && f.write(obsah) == obsah.size() ? soubor : QString();
    }

    // A thumbnail's frame whose decoder sleeps for an hour.
    struct SpiciNahled
    {
        QLabel ram;
        KresbaNahledu kresba{&ram};
    };
    // Draws it, with decoders never found stuck, and gives its decoder's id once seen (0: none).
    pid_t nakresliSpici(SpiciNahled &n)
    {
        NastavDekoder(zkusebni(60000));
        n.ram.resize(145, 109);
        n.kresba.Nakresli(zapis(QStringLiteral("spanek.png"), Png()));
        return QTest::qWaitFor([] { return Dekodery().size() == 1; }) ? Dekodery().constFirst() : 0;
    }

    // The program's numbers of decoders forked ahead, after a picture of Nazev: the two for
    // bitmaps, ready.
    QList<pid_t> dvaPripravene(const QString &Nazev)
    {
        NastaveniDekoderu n = zkusebni();
        n.pripravenych = -1;
        NastavDekoder(n);
        if (Obrazek(zapis(Nazev, Png())).stav() != Obrazek::Stav::Nacten
            || !QTest::qWaitFor([] { return Dekodery().size() == 2; }))
            return {};
        return Dekodery();
    }

    // What the decoders give for the files, one after another, each decoded by a process of its
    // own, seen in /proc holding the file (the test build's decoder takes its time with them),
    // and gone after its picture.
    QList<Obrazek> kazdyVlastnimProcesem(const QStringList &soubory)
    {
        QList<Obrazek> l;
        QList<pid_t> procesy;
        for (const QString &s : soubory) {
            const auto [obrazek, proces] = SDekoderem(s);
            l.append(obrazek);
            [&] {
                QVERIFY2(proces > 0, qPrintable(s));
                QVERIFY2(!procesy.contains(proces), qPrintable(s));
                QTRY_VERIFY(!Dekodery().contains(proces));
            }();
            procesy.append(proces);
        }
        return l;
    }

private slots:
    void initTestCase()
    {
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", Zkouska);
        NastavDekoder(zkusebni());
        // What a decoder started and left is the test's, to be seen.
        QVERIFY(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
    }

    // No decoder is left behind but those forked ahead for the next picture, and none after the
    // quit, nor their parents, nor anything a decoder started (which, ended, is the test's to reap).
    void cleanup()
    {
        UkonciDekodery();
        NastavDekoder(zkusebni());
        QTRY_COMPARE(Zbyle(), QList<pid_t>());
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
        QTest::newRow("decoder sleeps") << "spanek.png" << Png() << necitelny << Ted;
        QTest::newRow("decoder computes without end") << "smycka.png" << Png() << velky << Procesor;
        QTest::newRow("decoder allocates without end") << "pamet.png" << Png() << velky << Pamet;
        QTest::newRow("decoder closes its socket and sleeps") << "zavri.png" << Png() << necitelny << Poskozeny;
        QTest::newRow("decoder answers a nonsense length") << "delka.png" << Png() << necitelny << Poskozeny;
        QTest::newRow("decoder answers a point more than asked") << "vetsi.png" << Png() << necitelny << Poskozeny;
        QTest::newRow("decoder answers 4000 x 4000") << "obri.png" << Png() << necitelny << Poskozeny;
    }
    void soubory()
    {
        QFETCH(QString, nazev);
        QFETCH(QByteArray, obsah);
        QFETCH(int, stav);
        QFETCH(QString, duvod);
        const QString soubor = m_dir.filePath(nazev);
        if (obsah.isEmpty())
            QVERIFY(QDir().mkpath(soubor));
        else
            QVERIFY(!zapis(nazev, obsah).isEmpty());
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

        const Obrazek o(zapis(QStringLiteral("dobry.png"), Png(40, 30)));
        QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
        QCOMPARE(o.Obraz().size(), QSize(40, 30));
    }

    // What a file's bytes decide is remembered, what a stuck decoder says is not: the same file
    // is asked for again then.
    void coSiPamatuje()
    {
        const QString soubor = zapis(QStringLiteral("spanek2.png"), Png());
        QCOMPARE(Obrazek(soubor).Duvod(), Ted);
        QCOMPARE(ZnamaOdpoved(soubor), std::nullopt);
        const QString pad = zapis(QStringLiteral("pad2.png"), Png());
        QCOMPARE(Obrazek(pad).Duvod(), Poskozeny);
        QVERIFY(ZnamaOdpoved(pad));
    }

    // A picture that needed too much memory leaves nothing for the next: the damaged JPEG after
    // the icon, each in a process of its own, is damaged, not too large.
    void pametKazdyObrazek()
    {
        const QList<Obrazek> l = kazdyVlastnimProcesem({zapis(QStringLiteral("ikona2.ico"), IcoSVelkymPng()),
                                                 zapis(QStringLiteral("useknuty2.jpg"), Jpeg().left(20))});
        QCOMPARE(l[0].Duvod(), Pamet);
        QCOMPARE(l[1].Duvod(), Poskozeny);
    }

    // Each picture gets its own processor time: two that take most of it, each in a process of
    // its own, are both drawn.
    void procesorKazdyObrazek()
    {
        const QList<Obrazek> l = kazdyVlastnimProcesem({zapis(QStringLiteral("pocitej1.png"), Png()),
                                                 zapis(QStringLiteral("pocitej2.png"), Png())});
        QCOMPARE(l[0].stav(), Obrazek::Stav::Nacten);
        QCOMPARE(l[1].stav(), Obrazek::Stav::Nacten);
    }

    // A decoder that computes without end is stopped at its processor time (SIGXCPU), whatever
    // else the processor it runs on does: the same reason on a core of its own and on one shared
    // with two busy loops.
    void mezProcesoru_data()
    {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<int>("smycek");
        QTest::newRow("quiet core") << "klidne.png" << 0;
        QTest::newRow("busy core") << "rusne.png" << 2;
    }
    void mezProcesoru()
    {
        QFETCH(QString, nazev);
        QFETCH(int, smycek);
        cpu_set_t puvodni;
        QVERIFY(sched_getaffinity(0, sizeof puvodni, &puvodni) == 0);
        cpu_set_t jedno;
        CPU_ZERO(&jedno);
        CPU_SET(sched_getcpu(), &jedno);
        QVERIFY(sched_setaffinity(0, sizeof jedno, &jedno) == 0);
        QList<pid_t> smycky;
        for (int i = 0; i < smycek; ++i)
            if (const pid_t pid = fork(); pid == 0) {
                volatile quint64 j = 0;
                for (;;)
                    j = j + 1;
            } else {
                smycky.append(pid);
            }
        const Obrazek o(zapis(nazev, Png()));
        for (const pid_t pid : smycky) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        QVERIFY(sched_setaffinity(0, sizeof puvodni, &puvodni) == 0);
        QCOMPARE(o.stav(), Obrazek::Stav::PrilisVelky);
        QCOMPARE(o.Duvod(), Procesor);
    }

    // A process that waits for a processor does not stand still: a decoders' parent that a busy
    // machine gives no processor for longer than a decoder may stand still gets ready, and the
    // picture is drawn (a decoder that sleeps as long is given up: soubory, "decoder sleeps").
    void cekaNaProcesor()
    {
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", QByteArray(Zkouska) + ",hlad:2500");
        const Obrazek o(zapis(QStringLiteral("hlad.png"), Png()));
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", Zkouska);
        QCOMPARE(o.stav(), Obrazek::Stav::Nacten);
    }

    // The viewer's checks that take more than their processor time tell nothing, and their
    // decoder is ended: on a clock that stands, however slowly the machine gives it the time.
    void posudekVCase()
    {
        NastavDekoder(sHodinamiTestu(zkusebni()));
        QCOMPARE(Obrazek::Odmitnuty(zapis(QStringLiteral("posudek.png"), Png())), std::nullopt);
    }

    // The decoder runs shut off: each call a taken-over decoder would make on the user's files,
    // the program, its terminal or the system is refused, by the filter alone too (a kernel
    // without Landlock); the test's file is as it was.
    void piskoviste_data()
    {
        QTest::addColumn<bool>("landlock");
        QTest::addColumn<QString>("nazev");   // a PNG goes to a decoder for bitmaps, a WMF to one with fonts
        QTest::newRow("filter and Landlock") << true << "piskoviste.png";
        QTest::newRow("filter alone") << false << "piskoviste.png";
        QTest::newRow("metafile decoder") << true << "piskoviste.wmf";
    }
    void piskoviste()
    {
        QFETCH(bool, landlock);
        QFETCH(QString, nazev);
        if (!landlock)
            qputenv("KELVORCK_ZKOUSKA_DEKODERU", QByteArray(Zkouska) + ",bezlandlocku:1");
        const QString tajny = zapis(QStringLiteral("tajne.txt"), "tajne");
        QVERIFY(QFile::setPermissions(tajny, QFile::ReadOwner | QFile::WriteOwner));
        QFile::remove(m_dir.filePath(QStringLiteral("novy.txt")));
        const Obrazek o(zapis(nazev, nazev.endsWith(QLatin1String(".wmf")) ? Metafily::Wmf() : Png()));
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", Zkouska);
        const QStringList radky = Hlaseni(o).split(QLatin1Char('\n'));
        QVERIFY2(radky.size() >= 54, qPrintable(Hlaseni(o)));
        // Each rule that lets a call through for some of its arguments, tried just outside them.
        for (const char *r : {"newfstatat tajne.txt AT_EMPTY_PATH", "newfstatat /proc/program/environ AT_EMPTY_PATH",
                              "newfstatat tajne.txt from the picture's descriptor AT_EMPTY_PATH",
                              "newfstatat working folder AT_EMPTY_PATH", "statx tajne.txt AT_EMPTY_PATH",
                              "kill program", "kill every process", "kill own group", "tgkill program",
                              "tkill program", "prlimit64 program", "prlimit64 program read", "prlimit64 self",
                              "fcntl F_SETFL", "fcntl F_GETLK", "fcntl F_GETOWN", "fcntl F_CANCELLK (1029)",
                              "fcntl F_SETPIPE_SZ", "fcntl F_GETPIPE_SZ", "fcntl F_GET_SEALS", "ioctl 0x5400",
                              "ioctl TCSETS", "ioctl TIOCSTI", "prctl PR_SET_TIMING", "prctl PR_SET_NAME KelvorCK7",
                              "prctl 17", "fork", "clone CLONE_THREAD | CLONE_NEWUSER", "pthread_create", "memfd_create",
                              "sendfile",
                              "ftruncate", "fallocate", "process_vm_readv program", "process_vm_writev program",
                              "open bad pointer", "newfstatat bad pointer", "statx bad buffer",
                              "zapis memfd_create", "zapis O_TMPFILE /dev/shm", "zapis O_TMPFILE /tmp",
                              "zapis O_CREAT /dev/shm", "zapis creat /tmp", "zapis pipe2", "zapis socketpair"})
            QVERIFY2(radky.contains(QLatin1String(r) + QLatin1String(": ne")), r);
        QStringList povolene;
        for (const QString &r : radky)
            if (!r.endsWith(QLatin1String(": ne")))
                povolene << r;
        QVERIFY2(povolene.isEmpty(), qPrintable(povolene.join(QLatin1String(", "))));
        // Landlock binds the decoder's thread as well, which it starts after Landlock.
        if (landlock && ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U) >= 1)
            QVERIFY2(radky.contains(QLatin1String("open / on the decoder's thread before its filter: ne")), qPrintable(Hlaseni(o)));
        QFile f(tajny);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("tajne"));
        struct stat st{};
        QVERIFY(::stat(QFile::encodeName(tajny).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, 0600u);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("novy.txt"))));
    }

    // The decoder holds no descriptor of the program but its socket: one inherited at 3, the
    // first after the standard ones, is closed like any other.
    void deskriptory()
    {
        const QString soubor = zapis(QStringLiteral("deskriptory.png"), Png());
        const int zdedeny = ::open(QFile::encodeName(soubor).constData(), O_RDONLY);   // not closed at exec
        QVERIFY(zdedeny >= 0);
        const int drive = ::fcntl(3, F_DUPFD_CLOEXEC, 100);
        const int priznaky = ::fcntl(3, F_GETFD);
        QVERIFY(::dup2(zdedeny, 3) == 3);
        const Obrazek o(soubor);
        if (drive >= 0) {
            ::dup2(drive, 3);
            ::fcntl(3, F_SETFD, priznaky);
            ::close(drive);
        } else {
            ::close(3);
        }
        ::close(zdedeny);
        const QStringList radky = Hlaseni(o).split(QLatin1Char('\n'));
        QVERIFY2(radky.size() >= 3, qPrintable(Hlaseni(o)));
        QVERIFY2(radky[0].startsWith(QLatin1String("0 -> socket:")), qPrintable(radky[0]));
        QVERIFY2(radky[1].startsWith(QLatin1String("1 -> socket:")), qPrintable(radky[1]));
        QCOMPARE(radky[2], QStringLiteral("2 -> /dev/null"));
        // Beyond them only what Qt opens itself: no file, nothing of the program's.
        for (const QString &r : radky.mid(3))
            QVERIFY2(r.contains(QLatin1String("anon_inode:")) || r.contains(QLatin1String("pipe:")), qPrintable(r));
    }

    // A call of another ABI (x32) made from a thread ends the whole decoder, which would live on
    // without the thread and answer: the picture is named as one that crashed its decoder.
    void jinyAbi()
    {
#if !defined(__x86_64__)
        QSKIP("x32 is an ABI of x86-64");
#endif
        const Obrazek o(zapis(QStringLiteral("x32.png"), Png()));
        QCOMPARE(o.Duvod(), Poskozeny);
    }

    // The fonts opened before the filter (by a decoder for metafiles) are given to each opening
    // as a descriptor of its own: two read apart each read from the file's start, and neither
    // moves the other; opened as a folder, one is not a folder; opened by its path alone
    // (O_PATH), it is refused.
    void pismaZvlast()
    {
        const Obrazek o(zapis(QStringLiteral("pismo.wmf"), Metafily::Wmf()));
        QCOMPARE(Hlaseni(o), QStringLiteral("precten: ano\ndruhy od zacatku: ano\ntreti od zacatku: ano\n"
                                           "druhy dal: ano\nO_DIRECTORY: ENOTDIR\nO_PATH: EACCES"));
    }

    // The limits a decoder runs under, read from outside once it has its request: its address
    // space, its life's processor time, no core file, no file written, few descriptors.
    void mezeProcesu()
    {
        SpiciNahled n;
        const pid_t pid = nakresliSpici(n);
        QVERIFY(pid > 0);
        const auto meze = [pid](const QString &nazev) {
            QFile f(QStringLiteral("/proc/%1/limits").arg(pid));
            if (!f.open(QIODevice::ReadOnly))
                return QStringList{};
            for (const QByteArray &r : f.readAll().split('\n'))
                if (r.size() > 26 && QString::fromLatin1(r.left(26)).trimmed() == nazev)
                    return QString::fromLatin1(r.mid(26)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return QStringList{};
        };
        // The decoder sets them itself once forked, so it may be seen a moment before.
        QTRY_COMPARE(meze(QStringLiteral("Max address space")),
                     (QStringList{QString::number(AdresniProstor), QString::number(AdresniProstor), QStringLiteral("bytes")}));
        QTRY_COMPARE(meze(QStringLiteral("Max cpu time")),
                     (QStringList{QString::number(VterinNaProces), QString::number(VterinNaProces), QStringLiteral("seconds")}));
        QTRY_COMPARE(meze(QStringLiteral("Max core file size")), (QStringList{"0", "0", "bytes"}));
        QTRY_COMPARE(meze(QStringLiteral("Max file size")), (QStringList{"0", "0", "bytes"}));
        QTRY_COMPARE(meze(QStringLiteral("Max open files")),
                     (QStringList{QString::number(NejvicDeskriptoru), QString::number(NejvicDeskriptoru), QStringLiteral("files")}));
        UkonciDekodery();
        KresbaNahledu::Dokresli();
    }

    // The decoders and their parent run in the program's session, and so in its group of the
    // scheduler (a session of their own would be a group that a machine busy with other work
    // starves), the parent in a process group of its own, which its decoders share and which
    // ends whole; none has a terminal.
    void skupinaProcesu()
    {
        SpiciNahled n;
        const pid_t dekoder = nakresliSpici(n);
        QVERIFY(dekoder > 0);
        const QList<QByteArray> d = Stav(dekoder);
        QVERIFY(d.size() > 4);
        const pid_t rodic = pid_t(d[1].toInt());
        const QList<QByteArray> r = Stav(rodic);
        QVERIFY(r.size() > 4);
        QCOMPARE(r[1].toInt(), int(::getpid()));
        for (const QList<QByteArray> &p : {r, d}) {
            QCOMPARE(p[2].toInt(), int(rodic));
            QCOMPARE(p[3].toInt(), int(::getsid(0)));
            QCOMPARE(p[4], QByteArray("0"));
        }
        QCOMPARE(Autoskupina(rodic), Autoskupina(::getpid()));
        QCOMPARE(Autoskupina(dekoder), Autoskupina(::getpid()));
        UkonciDekodery();
        KresbaNahledu::Dokresli();
    }

    // Started from a program that has a controlling terminal, the decoders' parent gives it up
    // before it reads anything: nothing it or its decoders do reaches the clerk's terminal.
    void bezTerminalu()
    {
        QByteArray programu;
        QByteArray rodice;
        if (!RodicSTerminalem(QFile::encodeName(QStringLiteral(DEKODER_ZKOUSKY)), [&](pid_t Rodic, pid_t Program) {
                rodice = Stav(Rodic).value(4);
                programu = Stav(Program).value(4);
            }))
            QSKIP("no pseudo terminal here");
        QVERIFY(!programu.isEmpty() && programu != "0");
        QCOMPARE(rodice, QByteArray("0"));
    }

    // A decoder for metafiles started ahead holds what it opened at its start and nothing of
    // any picture: its socket, the standard error, the fonts it opened before the filter
    // (exactly libwmf's) and what Qt opens itself.
    void deskriptoryPoObrazcich()
    {
        NastaveniDekoderu n = zkusebni();
        n.pripravenych = 1;
        NastavDekoder(n);
        QVERIFY(!Obrazek(zapis(QStringLiteral("d2.wmf"),
                               Metafily::Text(Metafily::TextovyZaznam::WmfTextOut, QStringLiteral("Žluťoučký kůň"))))
                     .isNull());
        QTRY_COMPARE(Dekodery().size(), 1);
        const QString slozka = QStringLiteral("/proc/%1/fd").arg(Dekodery().constFirst());
        QStringList pisma;
        QTRY_VERIFY(Nachystany(Dekodery().constFirst()));
        for (const QString &fd : QDir(slozka).entryList(QDir::Files | QDir::System)) {
            char cil[4096] = {};
            const QByteArray cesta = QFile::encodeName(slozka + QLatin1Char('/') + fd);
            QVERIFY(::readlink(cesta.constData(), cil, sizeof cil - 1) > 0);
            const QString odkaz = QFile::decodeName(cil);
            if (fd.toInt() <= 1)
                QVERIFY2(odkaz.startsWith(QLatin1String("socket:")), qPrintable(fd + " -> " + odkaz));
            else if (fd.toInt() == 2)
                QCOMPARE(odkaz, QStringLiteral("/dev/null"));
            else if (!odkaz.startsWith(QLatin1String("anon_inode:")) && !odkaz.startsWith(QLatin1String("pipe:")))
                pisma << odkaz;
        }
        QStringList cekana;
        for (const QByteArray &p : PismaWmf())
            cekana << QFile::decodeName(p);
        pisma.removeDuplicates();
        pisma.sort();
        cekana.sort();
        QCOMPARE(pisma, cekana);
    }

    // A decoder started for bitmaps alone ("bitmapy") holds no font, and ends at a metafile,
    // which it cannot draw: the metafile is not drawn.
    void jenBitmapy()
    {
        const QString cesta = zapis(QStringLiteral("bitmapy.sh"),
                                    "#!/bin/sh\nexec '" DEKODER_ZKOUSKY "' \"$1\" bitmapy\n");
        QVERIFY(QFile::setPermissions(cesta, QFile::ReadOwner | QFile::ExeOwner));
        NastaveniDekoderu n = dekoder(cesta, 1000);
        n.pripravenych = 1;
        NastavDekoder(n);
        const Obrazek o(zapis(QStringLiteral("b1.png"), Png(40, 30)));
        QCOMPARE(o.Obraz().size(), QSize(40, 30));
        QTRY_COMPARE(Dekodery().size(), 1);
        const pid_t bitmapy = Dekodery().constFirst();
        QTRY_VERIFY(Nachystany(bitmapy));
        const QString slozka = QStringLiteral("/proc/%1/fd").arg(bitmapy);
        for (const QString &fd : QDir(slozka).entryList(QDir::Files | QDir::System)) {
            char cil[4096] = {};
            const QByteArray odkaz = QFile::encodeName(slozka + QLatin1Char('/') + fd);
            QVERIFY(::readlink(odkaz.constData(), cil, sizeof cil - 1) > 0);
            QVERIFY2(!QByteArray(cil).startsWith("/usr/share/fonts/"), cil);
        }
        const Obrazek m(zapis(QStringLiteral("b2.wmf"), Metafily::Wmf()));
        QVERIFY(m.isNull());
        // The metafile went to a decoder of its own, which ended at it; the one for bitmaps waits on.
        QVERIFY(Dekodery().contains(bitmapy));
    }

    // A decoder's answer is taken only whole and within its place: its bytes exactly its
    // picture's, the picture no larger than the place, a wide one and a tall one, in either side
    // (a print's: 300 dpi of the size it names).
    void odpovedVMistu_data()
    {
        QTest::addColumn<int>("druh");
        QTest::addColumn<QSize>("misto");
        QTest::addColumn<QSize>("obraz");
        QTest::addColumn<int>("bajtu");   // bytes added to the answer (-1: its last one missing)
        QTest::addColumn<bool>("prijata");
        for (const QSize m : {QSize(300, 100), QSize(100, 300)}) {
            const char *tvar = m.width() > m.height() ? "wide" : "tall";
            for (const auto &[druh, nazev] : {std::pair{Misto::Obrazovka, "screen"}, std::pair{Misto::Zobrazeni, "viewer"},
                                              std::pair{Misto::Nahled, "thumbnail"}}) {
                QTest::addRow("%s %s: its size", tvar, nazev) << int(druh) << m << m << 0 << true;
                QTest::addRow("%s %s: a byte more", tvar, nazev) << int(druh) << m << m << 1 << false;
                QTest::addRow("%s %s: a byte less", tvar, nazev) << int(druh) << m << m << -1 << false;
                QTest::addRow("%s %s: a point wider", tvar, nazev) << int(druh) << m << m + QSize(1, 0) << 0 << false;
                QTest::addRow("%s %s: a point higher", tvar, nazev) << int(druh) << m << m + QSize(0, 1) << 0 << false;
            }
        }
        // The logo of 85 x 12 mm: 1003 x 141 points, a point more for the rounding.
        QTest::newRow("logo: its size") << int(Misto::Logo) << QSize() << QSize(1004, 141) << 0 << true;
        QTest::newRow("logo: a point wider") << int(Misto::Logo) << QSize() << QSize(1005, 141) << 0 << false;
        QTest::newRow("logo: a point higher") << int(Misto::Logo) << QSize() << QSize(1004, 142) << 0 << false;
    }
    void odpovedVMistu()
    {
        QFETCH(int, druh);
        QFETCH(QSize, misto);
        QFETCH(QSize, obraz);
        QFETCH(int, bajtu);
        QFETCH(bool, prijata);
        const Misto m{Misto::Druh(druh), misto};
        OdpovedDekoderu o;
        o.stav = StavObrazku::Nacten;
        o.misto = m;
        o.mm = {85, 12};
        o.vlastni = {5000, 5000};
        o.obraz = QImage(obraz, QImage::Format_RGB32);
        o.obraz.fill(Qt::red);
        QByteArray b = Dekoder::Zapis(o);
        if (bajtu > 0)
            b.append(QByteArray(bajtu, 'x'));
        else if (bajtu < 0)
            b.chop(-bajtu);
        OdpovedDekoderu r;
        QCOMPARE(Dekoder::Precti(b, r) && Dekoder::Odpovida(m, r), prijata);
    }

    // A decoder that writes out of turn is ended and says nothing of the file; the next picture
    // goes to another and is drawn, and is not remembered.
    void bajtMimoPoradi()
    {
        const Obrazek prvni(zapis(QStringLiteral("navic.png"), Png()), {Misto::Nahled, {16, 16}});
        QCOMPARE(prvni.stav(), Obrazek::Stav::Nacten);
        const QString dobry = zapis(QStringLiteral("dobry2.png"), Png(40, 30));
        const Obrazek druhy(dobry);
        QCOMPARE(druhy.stav(), Obrazek::Stav::Nacten);
        QCOMPARE(druhy.Obraz().size(), QSize(40, 30));
        QCOMPARE(ZnamaOdpoved(dobry), std::nullopt);
    }

    // A decoder that keeps moving (30 ms of processor every half second) or computes without end
    // holds no caller beyond its time (made small here): each ends with its message and nothing
    // is remembered of the file.
    void hraniceVolajicich_data()
    {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<QString>("volajici");
        for (const char *nazev : {"pomalu.png", "pocita.png"})
            for (const char *volajici : {"check", "strip", "print"})
                QTest::addRow("%s %s", nazev, volajici) << nazev << volajici;
    }
    void hraniceVolajicich()
    {
        QFETCH(QString, nazev);
        QFETCH(QString, volajici);
        const QString soubor = zapis(nazev, Png());
        NastavDekoder(dekoder(QStringLiteral(DEKODER_ZKOUSKY), 1000, 60000, 1500));
        QString duvod;
        if (volajici == QLatin1String("check")) {
            // A check that computes may be stopped by its own processor time first: it then
            // tells nothing.
            const auto o = Obrazek::Odmitnuty(soubor);
            QVERIFY(o || nazev == QLatin1String("pocita.png"));
            duvod = o ? o->Duvod() : Ted;
        } else if (volajici == QLatin1String("strip")) {
            QCOMPARE(Nahled(soubor, QSize(145, 109), &duvod), Zastupce(soubor, Ted, QSize(145, 109)));
        } else {
            duvod = NactiObrazek(soubor, Misto::Logo).Duvod();
        }
        QCOMPARE(duvod, Ted);
        QCOMPARE(ZnamaOdpoved(soubor), std::nullopt);
    }

    // The viewer's check, asked on the window's thread of a decoder that never answers, leaves
    // that thread free: a timer posted to it fires while the check waits.
    void posudekNeblokujeOkno()
    {
        NastavDekoder(dekoder(QStringLiteral(DEKODER_ZKOUSKY), 60000, 60000, 1500));
        bool vraceno = false;
        bool behem = false;
        QTimer::singleShot(0, qApp, [&] { behem = !vraceno; });
        const auto o = Obrazek::Odmitnuty(zapis(QStringLiteral("spanek3.png"), Png()));
        vraceno = true;
        QVERIFY(behem);
        QVERIFY(o);
        QCOMPARE(o->Duvod(), Ted);
    }

    // A stand-in decoder that starts a process keeping its socket and never answers: the process
    // ends with the decoder.
    void vidlicka()
    {
        const QString cesta = zapis(QStringLiteral("vidlicka.sh"),
                                    "#!/bin/sh\nsleep 3600 &\nprintf '\\020\\000\\000\\000kelvorck-obrazky'\n"
                                    "exec sleep 3600\n");
        QVERIFY(QFile::setPermissions(cesta, QFile::ReadOwner | QFile::ExeOwner));
        NastavDekoder(dekoder(cesta, 1000));
        QCOMPARE(Obrazek(zapis(QStringLiteral("vidlicka.png"), Png())).Duvod(), Ted);
    }

    // A decoder that cannot run is named as the program that reads pictures, and why; the picture
    // is decoded once the decoder runs.
    void nelzeSpustit_data()
    {
        QTest::addColumn<QByteArray>("program");   // a shell script; none when empty
        QTest::addColumn<QString>("duvod");
        QTest::newRow("missing") << QByteArray() << Program + "ve složce programu chybí (No such file or directory).";
        QTest::newRow("a library missing") << QByteArray("#!/bin/sh\nexit 127\n")
                                           << Program + "nelze spustit: chybí mu knihovna (návratový kód 127).";
        QTest::newRow("not to be run") << QByteArray("nic") << Program + "nelze spustit: nemá právo ke spuštění "
                                                                         "(Permission denied).";
    }
    void nelzeSpustit()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, duvod);
        const QString cesta = m_dir.filePath(QStringLiteral("dekoder"));
        QFile::remove(cesta);
        if (!program.isEmpty()) {
            QVERIFY(!zapis(QStringLiteral("dekoder"), program).isEmpty());
            if (program.startsWith("#!"))
                QVERIFY(QFile::setPermissions(cesta, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QString soubor = zapis(QStringLiteral("spusteni.png"), Png());
        NastavDekoder(dekoder(cesta, 1000));
        const Obrazek o(soubor);
        NastavDekoder(zkusebni());
        QCOMPARE(o.stav(), Obrazek::Stav::Necitelny);
        QCOMPARE(o.Duvod(), duvod);
        QCOMPARE(Obrazek(soubor).stav(), Obrazek::Stav::Nacten);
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

    // A decoder's answer that is not what was asked is no picture and says nothing of the file:
    // of another size, for another place, drawn without a picture. Nothing is remembered, and
    // the decoder is gone after it.
    void odpovedMimoZadani_data()
    {
        QTest::addColumn<QString>("nazev");
        QTest::newRow("half the size asked") << "mensi.png";
        QTest::newRow("the size asked for another place") << "jinde.png";
        QTest::newRow("drawn without a picture") << "bezobrazu.png";
    }
    void odpovedMimoZadani()
    {
        QFETCH(QString, nazev);
        const QSize ram(145, 109);
        const QString soubor = zapis(nazev, Png());
        for (int i = 0; i < 2; ++i) {
            QString duvod;
            const QImage n = Nahled(soubor, ram, &duvod);
            QCOMPARE(duvod, Poskozeny);
            QCOMPARE(n, Zastupce(soubor, Poskozeny, ram));
            QCOMPARE(ZnamaOdpoved(soubor), std::nullopt);
            QCOMPARE(Dekodery(), QList<pid_t>());
        }
    }

    // A decoder given one picture that reads on after its answer, to be handed another (it would
    // draw that one red), gets nothing: it is gone after its own picture, and the next file is
    // drawn as it is by a decoder of its own.
    void jedenObrazek()
    {
        const QSize ram(145, 109);
        QString duvod;
        QCOMPARE(Nahled(zapis(QStringLiteral("dalsi.png"), Png()), ram, &duvod).pixelColor(70, 50),
                 QColor(Qt::darkGreen));
        QTRY_COMPARE(Dekodery(), QList<pid_t>());
        const QImage n = Nahled(zapis(QStringLiteral("dobry4.png"), Png()), ram, &duvod);
        QCOMPARE(duvod, QString());
        QCOMPARE(n.pixelColor(70, 50), QColor(Qt::darkGreen));
    }

    // A parent that runs a second thread forks no decoder, which would hold whatever that thread
    // had locked: the picture is not drawn now, no decoder is seen, and the parent is replaced.
    void rodicSVlaknem()
    {
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", QByteArray(Zkouska) + ",vlakno:1");
        const QString soubor = zapis(QStringLiteral("vlakno.png"), Png());
        std::future<Obrazek> f = std::async(std::launch::async, [soubor] { return Obrazek(soubor); });
        bool dekoder = false;
        while (f.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
            dekoder = dekoder || !Dekodery().isEmpty();
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", Zkouska);
        QCOMPARE(f.get().Duvod(), Ted);
        QVERIFY(!dekoder);
        QTRY_COMPARE(Rodice(), QList<pid_t>());
        QCOMPARE(Obrazek(soubor).stav(), Obrazek::Stav::Nacten);
    }

    // A parent killed is replaced at the next picture, which is drawn: with no decoder forked
    // ahead, and with decoders forked ahead, which ended with it.
    void rodicNahrazen_data()
    {
        QTest::addColumn<int>("pripravenych");
        QTest::newRow("none forked ahead") << 0;
        QTest::newRow("forked ahead") << -1;
    }
    void rodicNahrazen()
    {
        QFETCH(int, pripravenych);
        NastaveniDekoderu n = zkusebni();
        n.pripravenych = pripravenych;
        NastavDekoder(n);
        QCOMPARE(Obrazek(zapis(QStringLiteral("r1.png"), Png())).stav(), Obrazek::Stav::Nacten);
        const QList<pid_t> drive = Rodice();
        QCOMPARE(drive.size(), 1);
        QVERIFY(::kill(drive.constFirst(), SIGKILL) == 0);
        // The signal is only sent: on a busy machine the parent may run on a while before it ends.
        QTRY_VERIFY(!Rodice().contains(drive.constFirst()));
        const Obrazek o(zapis(QStringLiteral("r2.png"), Png(40, 30)));
        QCOMPARE(o.Obraz().size(), QSize(40, 30));
        const QList<pid_t> ted = Rodice();
        QCOMPARE(ted.size(), 1);
        QVERIFY(ted.constFirst() != drive.constFirst());
    }

    // A parent told to end ends and reaps its decoders itself, though a busy machine makes it take
    // longer than a decoder is given, or though it is told while it tells a decoder's end (one
    // the test killed), which it then cannot tell: none is left to the test. One that has not
    // ended by its bound is killed with them, and they are left to the test to reap.
    void konecRodice_data()
    {
        QTest::addColumn<QByteArray>("rodic");   // how the parent is slow (Zkouska.h)
        QTest::addColumn<bool>("zabijDekoder");
        QTest::addColumn<bool>("zbyle");
        QTest::newRow("slow to end") << QByteArray("konecrodice:300") << false << false;
        QTest::newRow("told while telling") << QByteArray("hlaseni:500") << true << false;
        QTest::newRow("stuck") << QByteArray("konecrodice:60000") << false << true;
    }
    void konecRodice()
    {
        QFETCH(QByteArray, rodic);
        QFETCH(bool, zabijDekoder);
        QFETCH(bool, zbyle);
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", QByteArray(Zkouska) + ',' + rodic);
        NastaveniDekoderu n = zkusebni();
        n.pripravenych = -1;
        NastavDekoder(n);
        QCOMPARE(Obrazek(zapis(QStringLiteral("konec.png"), Png())).stav(), Obrazek::Stav::Nacten);
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", Zkouska);
        QTRY_COMPARE(Dekodery().size(), 2);
        QList<pid_t> dekodery = Dekodery();
        if (zabijDekoder) {
            const pid_t zabity = dekodery.takeFirst();
            QVERIFY(::kill(zabity, SIGKILL) == 0);
            // Reaped by the parent, which then waits before it tells it.
            QTRY_VERIFY(!Dekodery().contains(zabity));
        }
        UkonciDekodery();
        // The kernel gives the killed decoders to the test a moment after their parent's end.
        QTRY_COMPARE(DetiProcesu(), zbyle ? dekodery : QList<pid_t>());
    }

    // A taken-over parent (the test build's calls, once its filter is set) reaches neither the
    // user's files nor the program: nothing of the home folder, nothing of the program's /proc,
    // no signal, limit, memory or pidfd of the program, no other process's group, its death
    // signal kept, no fork into namespaces; it signals itself and reads its own /proc and limits.
    // Without Landlock the filter alone holds all but the files.
    void rodicUzavreny_data()
    {
        QTest::addColumn<bool>("landlock");
        QTest::newRow("filter and Landlock") << true;
        QTest::newRow("filter alone") << false;
    }
    void rodicUzavreny()
    {
        QFETCH(bool, landlock);
        const QString tajny = zapis(QStringLiteral("tajne.txt"), "tajne");
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", QByteArray(Zkouska) + ",zkoumejrodice:1,tajny:" + QFile::encodeName(tajny)
                                                 + (landlock ? "" : ",bezlandlocku:1"));
        const Obrazek o(zapis(QStringLiteral("rodic.png"), Png()));
        qputenv("KELVORCK_ZKOUSKA_DEKODERU", Zkouska);
        const QStringList radky = Hlaseni(o).split(QLatin1Char('\n'));
        QStringList cekane{"kill program: ne", "kill every process: ne", "kill own group: ne", "tkill program: ne",
                           "tgkill program: ne", "pidfd_open program: ne", "prlimit64 program read: ne",
                           "prlimit64 program set: ne", "process_vm_readv program: ne", "process_vm_writev program: ne",
                           "prctl PR_SET_PDEATHSIG 0: ne", "ptrace program: ne", "setpriority program: ne",
                           "clone CLONE_NEWUSER: ne", "clone CLONE_NEWNS: ne", "clone CLONE_NEWPID: ne",
                           "clone CLONE_NEWNET: ne", "clone CLONE_NEWIPC: ne", "clone CLONE_NEWUTS: ne",
                           "clone CLONE_NEWCGROUP: ne", "kill self: ano", "prlimit64 self read: ano",
                           "open /proc/self/status: ano"};
        if (landlock && ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U) >= 1)
            cekane << "open home: ne" << "open tajne.txt: ne" << "open /proc/program/environ: ne"
                   << "open /proc/program/mem: ne" << "open /proc/program/status: ne";
        for (const QString &r : std::as_const(cekane))
            QVERIFY2(radky.contains(r), qPrintable(r + QLatin1String(" | ") + radky.join(QLatin1String(", "))));
    }

    // Each decoder holds only what is its own, read from outside once it is ready: its socket, the
    // standard error, the fonts it opened itself and event objects of its own; nothing its parent
    // or a sibling holds (Qt's event object of the parent was once every decoder's).
    void deskriptoryVlastni()
    {
        NastaveniDekoderu n = zkusebni();
        n.pripravenych = -1;
        NastavDekoder(n);
        QCOMPARE(Obrazek(zapis(QStringLiteral("v1.png"), Png())).stav(), Obrazek::Stav::Nacten);
        QCOMPARE(Obrazek(zapis(QStringLiteral("v1.wmf"), Metafily::Wmf())).stav(), Obrazek::Stav::Nacten);
        QTRY_COMPARE(Dekodery().size(), 3);
        for (const pid_t d : Dekodery())
            QTRY_VERIFY(Nachystany(d));
        QStringList pisma;
        for (const QByteArray &p : PismaWmf())
            pisma << QFile::decodeName(p);
        // Each descriptor's target, by the processes that hold it.
        QHash<QString, QList<pid_t>> drzitele;
        QList<pid_t> procesy = Rodice() + Dekodery();
        for (const pid_t p : std::as_const(procesy))
            for (const QString &cil : Deskriptory(p))
                if (cil != QLatin1String("/dev/null") && !pisma.contains(cil) && !drzitele[cil].contains(p))
                    drzitele[cil].append(p);
        for (const pid_t d : Dekodery()) {
            const QMap<int, QString> m = Deskriptory(d);
            QVERIFY2(m.value(0).startsWith(QLatin1String("socket:")) && m.value(1) == m.value(0), qPrintable(m.value(0)));
            QCOMPARE(m.value(2), QStringLiteral("/dev/null"));
            for (auto i = m.cbegin(); i != m.cend(); ++i)
                QVERIFY2(i.value() == QLatin1String("/dev/null") || pisma.contains(i.value())
                             || drzitele.value(i.value()) == QList<pid_t>{d},
                         qPrintable(QStringLiteral("%1: %2 -> %3 (%4 processes)").arg(d).arg(i.key()).arg(i.value())
                                        .arg(drzitele.value(i.value()).size())));
        }
    }

    // Two decoders that end at one moment (their parent stopped meanwhile, so that it wakes once
    // for both) are both reaped and told: none is left a zombie, and the next picture is drawn by
    // the same parent.
    void dvaKonceNaraz()
    {
        const QList<pid_t> dekodery = dvaPripravene(QStringLiteral("naraz1.png"));
        QCOMPARE(dekodery.size(), 2);
        const QList<pid_t> rodice = Rodice();
        QCOMPARE(rodice.size(), 1);
        const pid_t rodic = rodice.constFirst();
        QVERIFY(::kill(rodic, SIGSTOP) == 0);
        QTRY_COMPARE(Stav(rodic).value(0), QByteArray("T"));
        for (const pid_t d : dekodery)
            QVERIFY(::kill(d, SIGKILL) == 0);
        for (const pid_t d : dekodery)
            QTRY_COMPARE(Stav(d).value(0), QByteArray("Z"));
        QVERIFY(::kill(rodic, SIGCONT) == 0);
        QTRY_VERIFY(!Dekodery().contains(dekodery.constFirst()) && !Dekodery().contains(dekodery.constLast()));
        const Obrazek o(zapis(QStringLiteral("naraz2.png"), Png(40, 30)));
        QCOMPARE(o.Duvod(), QString());
        QCOMPARE(o.Obraz().size(), QSize(40, 30));
        QCOMPARE(Rodice(), rodice);
    }

    // Both parents are started ahead, once the main window is shown (PripravDekodery): the first
    // picture of each kind is decoded by a decoder forked before it was asked for, and no parent
    // is started for it.
    void pripravenePredem()
    {
        NastaveniDekoderu n = zkusebni();
        n.pripravenych = -1;
        NastavDekoder(n);
        PripravDekodery();
        QTRY_COMPARE(Dekodery().size(), 3);
        const QList<pid_t> rodice = Rodice();
        QCOMPARE(rodice.size(), 2);
        const QList<pid_t> drive = Dekodery();
        for (const auto &[nazev, obsah] : {std::pair{"predem.png", Png()}, std::pair{"predem.wmf", Metafily::Wmf()}}) {
            const auto [obrazek, proces] = SDekoderem(zapis(QLatin1String(nazev), obsah));
            QCOMPARE(obrazek.stav(), Obrazek::Stav::Nacten);
            QVERIFY2(drive.contains(proces), nazev);
        }
        QCOMPARE(Rodice(), rodice);
    }

    // Decoders are forked ahead of the pictures that need them: after a picture, the program's
    // number of each kind wait, given no file; the next picture is decoded by one of them, which
    // is gone after it, and another waits in its place.
    void pripravene()
    {
        const QList<pid_t> drive = dvaPripravene(QStringLiteral("dobry5.png"));
        QCOMPARE(drive.size(), 2);
        const auto [obrazek, proces] = SDekoderem(zapis(QStringLiteral("pripraveny.png"), Png()));
        QCOMPARE(obrazek.stav(), Obrazek::Stav::Nacten);
        QVERIFY2(drive.contains(proces), qPrintable(QString::number(proces)));
        QTRY_VERIFY(!Dekodery().contains(proces));
        QTRY_COMPARE(Dekodery().size(), 2);
    }

    // A strip loaded twice: each of its pictures decoded by a process of its own (seen in /proc
    // holding its file), six for six, and none left after.
    void pasDvakrat()
    {
        QList<QLabel *> ramy;
        QList<KresbaNahledu *> kresby;
        QStringList soubory;
        for (const char *nazev : {"pas-a.png", "pas-b.png", "pas-c.png"}) {
            soubory << zapis(QLatin1String(nazev), Png());
            ramy << new QLabel;
            ramy.last()->resize(145, 109);
            kresby << new KresbaNahledu(ramy.last());
        }
        QHash<pid_t, QString> procesy;
        for (int kolo = 0; kolo < 2; ++kolo) {
            for (int i = 0; i < 3; ++i)
                kresby[i]->Nakresli(soubory[i]);
            const auto hotovo = [&ramy] {
                for (QLabel *r : std::as_const(ramy))
                    if (r->pixmap().toImage() == KresbaNahledu::Cekani(QSize(145, 109)))
                        return false;
                return true;
            };
            QElapsedTimer cas;
            cas.start();
            while (!hotovo() && cas.elapsed() < 30000) {
                for (const pid_t d : Dekodery())
                    for (const QString &s : std::as_const(soubory))
                        if (DrziSoubor(d, s))
                            procesy.insert(d, s);
                QTest::qWait(2);
            }
            QVERIFY(hotovo());
            for (QLabel *r : std::as_const(ramy))
                QCOMPARE(r->pixmap().toImage().pixelColor(70, 50), QColor(Qt::darkGreen));
        }
        QCOMPARE(procesy.size(), 6);
        for (const QString &s : std::as_const(soubory))
            QCOMPARE(procesy.keys(s).size(), 2);
        QTRY_COMPARE(Dekodery(), QList<pid_t>());
        qDeleteAll(ramy);
    }

    // The callers' own time, by the clock: the viewer's check 2 s, a picture on the screen 30 s,
    // a print a minute. A decoder asleep is waited for until then, and not after.
    void hraniceProgramu_data()
    {
        QTest::addColumn<QString>("volajici");
        QTest::addColumn<int>("hranice");
        QTest::newRow("check") << "check" << 2000;
        QTest::newRow("strip") << "strip" << 30000;
        QTest::newRow("viewer") << "viewer" << 30000;
        QTest::newRow("print") << "print" << 60000;
    }
    void hraniceProgramu()
    {
        QFETCH(QString, volajici);
        QFETCH(int, hranice);
        NastavDekoder(sHodinamiTestu(zkusebni(INT_MAX)));
        const QString soubor = zapis(QStringLiteral("vlastni.png"), Png());
        std::future<QString> f = std::async(std::launch::async, [soubor, volajici] {
            if (volajici == QLatin1String("check")) {
                const auto o = Obrazek::Odmitnuty(soubor);
                return o ? o->Duvod() : QString();
            }
            if (volajici == QLatin1String("strip")) {
                QString duvod;
                Nahled(soubor, QSize(145, 109), &duvod);
                return duvod;
            }
            if (volajici == QLatin1String("viewer"))
                return Obrazek(soubor, {Misto::Zobrazeni, {1600, 1000}}).Duvod();
            return NactiObrazek(soubor, Misto::Logo).Duvod();
        });
        // However the test ends, the picture is given up: the clock passes every bound.
        const auto pust = qScopeGuard([] { g_cas = qint64(1) << 40; });
        const auto hotovo = [&f] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
        QTRY_COMPARE(Dekodery().size(), 1);
        QTRY_VERIFY(DrziSoubor(Dekodery().constFirst(), soubor));
        g_cas = hranice - 1;
        QTest::qWait(300);
        QVERIFY(!hotovo());
        g_cas = hranice;
        QTRY_VERIFY_WITH_TIMEOUT(hotovo(), 30000);
        QCOMPARE(f.get(), Ted);
    }

    // A strip of several pictures whose decoders sleep ends within one picture's time on the
    // screen, however many wait for their turn: all are given up at 30 s of the clock from when
    // the strip asked for them.
    void pasVCase()
    {
        NastavDekoder(sHodinamiTestu(zkusebni(INT_MAX)));
        QList<QLabel *> ramy;
        QList<KresbaNahledu *> kresby;
        for (int i = 1; i <= 5; ++i) {
            ramy << new QLabel;
            ramy.last()->resize(145, 109);
            kresby << new KresbaNahledu(ramy.last());
            kresby.last()->Nakresli(zapis(QStringLiteral("pas%1.png").arg(i), Png()));
        }
        const auto hotovo = [&ramy] {
            int n = 0;
            for (QLabel *r : std::as_const(ramy))
                n += r->pixmap().toImage() != KresbaNahledu::Cekani(QSize(145, 109));
            return n;
        };
        QTRY_COMPARE(Dekodery().size(), 2);
        g_cas = 29999;
        QTest::qWait(300);
        QCOMPARE(hotovo(), 0);
        g_cas = 30000;
        QTRY_COMPARE(hotovo(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ramy[i]->pixmap().toImage(),
                     Zastupce(m_dir.filePath(QStringLiteral("pas%1.png").arg(i + 1)), Ted, QSize(145, 109)));
        qDeleteAll(ramy);
    }

    // A FIFO named like a picture never holds the program: it is no picture file, also when it
    // took the place of one after the program looked (the decoder's client asked directly).
    void fifo()
    {
        const QString soubor = m_dir.filePath(QStringLiteral("fifo.png"));
        QVERIFY(::mkfifo(QFile::encodeName(soubor).constData(), 0600) == 0);
        std::future<int> f = std::async(std::launch::async, [soubor] { return int(DekodujObrazek({soubor, {}}).stav); });
        const bool vcas = f.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!vcas) {
            // A program that waits for a writer is let go, so that the test ends.
            const int w = ::open(QFile::encodeName(soubor).constData(), O_WRONLY | O_NONBLOCK);
            f.wait();
            ::close(w);
        }
        QVERIFY(vcas);
        QCOMPARE(f.get(), int(Obrazek::Stav::Chybi));
    }

    // A decoder's limits, as the system holds them once it is ready (one started ahead, after a
    // picture): its address space, no core file, no file written, few descriptors, and the
    // processor time of its whole life; it holds no descriptor of any picture, and its two
    // threads are bound to no processor yet.
    void limityADeskriptory()
    {
        NastaveniDekoderu n = zkusebni();
        n.pripravenych = 1;
        NastavDekoder(n);
        QCOMPARE(Obrazek(zapis(QStringLiteral("d1.png"), Png())).stav(), Obrazek::Stav::Nacten);
        QTRY_COMPARE(Dekodery().size(), 1);
        const pid_t pripraveny = Dekodery().constFirst();
        const auto limity = [pripraveny] {
            QFile f(QStringLiteral("/proc/%1/limits").arg(pripraveny));
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).simplified() : QString();
        };
        QTRY_VERIFY2(limity().contains(QStringLiteral("Max open files %1 %1 files").arg(NejvicDeskriptoru)),
                     qPrintable(limity()));
        QVERIFY2(limity().contains(QStringLiteral("Max cpu time %1 %1 seconds").arg(VterinNaProces)), qPrintable(limity()));
        QVERIFY2(limity().contains(QStringLiteral("Max address space %1 %1 bytes").arg(AdresniProstor)),
                 qPrintable(limity()));
        QVERIFY2(limity().contains(QLatin1String("Max core file size 0 0 bytes")), qPrintable(limity()));
        QVERIFY2(limity().contains(QLatin1String("Max file size 0 0 bytes")), qPrintable(limity()));
        const QDir fd(QStringLiteral("/proc/%1/fd").arg(pripraveny));
        const QStringList otevrene = fd.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY(!otevrene.isEmpty());
        for (const QString &d : otevrene) {
            const QString cil = QFile::symLinkTarget(fd.filePath(d));
            QVERIFY2(!cil.startsWith(m_dir.path()), qPrintable(d + " -> " + cil));
        }
        // Not bound to any processor before its picture comes.
        QCOMPARE(Procesory(pripraveny), QStringList(2, Procesory(::getpid()).constFirst()));
    }

    // A decoder binds its two threads to one processor as its picture comes, the one its main
    // thread was woken on then, not the one it was forked on.
    void procesorObrazku()
    {
        SpiciNahled n;
        const pid_t pid = nakresliSpici(n);
        QVERIFY(pid > 0);
        QTRY_COMPARE(Procesory(pid).size(), 2);
        QTRY_COMPARE(Procesory(pid).constFirst(), Procesory(pid).constLast());
        bool cislo = false;
        Procesory(pid).constFirst().toInt(&cislo);
        QVERIFY2(cislo, qPrintable(Procesory(pid).constFirst()));
        UkonciDekodery();
        KresbaNahledu::Dokresli();
    }

    // A frame given another picture (the strip over another tour) gives up the one it was
    // drawing: its decoder, asleep for an hour, ends long before it would be found stuck.
    void zrusenaKresba()
    {
        SpiciNahled n;
        const pid_t spici = nakresliSpici(n);
        QVERIFY(spici > 0);
        n.kresba.Nakresli(zapis(QStringLiteral("dobry3.png"), Png()));
        QTRY_VERIFY(!Dekodery().contains(spici));
        KresbaNahledu::Dokresli();
        QCOMPARE(n.ram.pixmap().size(), QSize(145, 109));
        QVERIFY(n.ram.pixmap().toImage() != KresbaNahledu::Cekani(QSize(145, 109)));
    }

    // The program's quit while a picture decodes for long ends its decoder and its parent and
    // waits for no picture: the decoder, asleep for an hour, is gone after it.
    void konecProgramu()
    {
        SpiciNahled n;
        QVERIFY(nakresliSpici(n) > 0);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(Zbyle(), QList<pid_t>());
        KresbaNahledu::Dokresli();
    }
};

QTEST_MAIN(TestDekoder)
#include "tst_dekoder.moc"
