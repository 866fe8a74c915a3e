// The pictures and the tour series: a page of 20 thumbnails of 4000 x 3000 JPEG photos in the
// picture picker, a load of the picture strip (the description picture and four photos), a strip
// of 30 such photos to its last thumbnail, the viewer's first picture of one (its check and the
// photo for its place), and the save of a series of 52 tours with 40 beds each. Each is timed several times; it prints
// the fastest and the median and ends with exit code 1 when a result is wrong. The database is
// a fresh one on the engine of KELVOR_TEST_ENGINE (SQLite, or PostgreSQL under scripts/pgtest).
// Last, the first and the second metafile of a session, each session a fresh process of this
// program that starts the decoders ahead as the main window does once it is shown.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "catalogue/PasObrazku.h"
#include "printing/KresbaNahledu.h"
#include "printing/KlientDekoderu.h"
#include "printing/Obrazky.h"
#include "catalogue/data/SerieZajezdu.h"
#include "Metafily.h"
#include "TestDatabaze.h"
#include "Procesy.h"
#include "catalogue/frmNahledy.h"

static void vypis(const char *co, std::vector<double> casy)
{
    std::sort(casy.begin(), casy.end());
    std::printf("%s: fastest %.1f ms, median %.1f ms, slowest %.1f ms (%zu runs)\n", co, casy.front(),
                casy[casy.size() / 2], casy.back(), casy.size());
}

// The decoders alive: the children of the decoders' parents, which are this program's children.
static int dekoderu()
{
    int n = 0;
    for (const pid_t r : DetiProcesu())
        n += int(DetiProcesu(r).size());
    return n;
}

// The decoders forked for each load of the measure before, and those alive after it: each picture
// one, none kept after its picture but those forked ahead.
static void vypisDekodery(const char *co, quint64 Pred, int Nacteni, int Obrazku)
{
    QThread::msleep(200);   // those ended at their answer are reaped meanwhile
    std::printf("%s: %.1f decoders forked per load for %d pictures, %d alive after (forked ahead)\n", co,
                double(DekoderuVytvoreno() - Pred) / Nacteni, Obrazku, dekoderu());
}

static std::vector<double> mer(int opakovani, const std::function<void()> &akce)
{
    std::vector<double> casy;
    for (int i = 0; i < opakovani; ++i) {
        QElapsedTimer c;
        c.start();
        akce();
        casy.push_back(c.nsecsElapsed() / 1e6);
    }
    return casy;
}

// The processor time so far (ticks) of the decoders' parents and their decoders, and how many
// decoders there are.
static std::pair<qint64, int> praceDekoderu()
{
    const auto ticky = [](pid_t Pid) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(Pid));
        if (!f.open(QIODevice::ReadOnly))
            return qint64(0);
        // utime and stime, the 14th and 15th fields, after the name in parentheses.
        const QByteArray s = f.readAll();
        const QList<QByteArray> pole = s.mid(s.lastIndexOf(')') + 2).split(' ');
        return pole.value(11).toLongLong() + pole.value(12).toLongLong();
    };
    qint64 prace = 0;
    int n = 0;
    for (const pid_t r : DetiProcesu()) {
        prace += ticky(r);
        for (const pid_t d : DetiProcesu(r)) {
            prace += ticky(d);
            ++n;
        }
    }
    return {prace, n};
}

// A session's first and second metafile, a line of text on a page each, drawn for the viewer: the
// decoders started ahead, as the main window starts them once shown, and the first metafile asked
// for once those forked ahead stand ready, using no processor for 100 ms. Prints
// "metafily <wait> <first> <second>" in ms.
static int metafilySezeni()
{
    QTemporaryDir slozka;
    const QByteArray wmf = Metafily::Text(Metafily::TextovyZaznam::WmfExtTextOut, "Cestovní kancelář Kelvor");
    const QStringList soubory{slozka.filePath("prvni.wmf"), slozka.filePath("druhy.wmf")};
    for (const QString &s : soubory)
        if (!Metafily::Zapis(s, wmf))
            return 1;
    QElapsedTimer c;
    c.start();
    PripravDekodery();
    // Two bitmap decoders and one of metafiles, each parent started first.
    QElapsedTimer klid;
    klid.start();
    for (auto pred = praceDekoderu(); c.elapsed() < 30000; QThread::msleep(5)) {
        const auto ted = praceDekoderu();
        if (ted != pred || ted.second < 3)
            klid.start();
        else if (klid.elapsed() >= 100)
            break;
        pred = ted;
    }
    const double cekani = c.nsecsElapsed() / 1e6 - 100;
    double casy[2];
    for (int i = 0; i < 2; ++i) {
        c.start();
        if (Obrazek(soubory[i], {Misto::Zobrazeni, {1600, 1000}}).isNull())
            return 1;
        casy[i] = c.nsecsElapsed() / 1e6;
    }
    std::printf("metafily %.1f %.1f %.1f\n", cekani, casy[0], casy[1]);
    std::fflush(stdout);
    return 0;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--metafily") == 0)
        return metafilySezeni();
    const int opakovani = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    Database &d = t.d();
    QFile::copy(QDir(buildBinDir()).filePath("Popis.gif"), t.slozka().file("Popis.gif"));

    // Twenty photos of 4000 x 3000 with detail, as a camera writes them.
    QDir(t.slozka().path()).mkpath("img");
    QImage foto(4000, 3000, QImage::Format_RGB32);
    {
        QPainter p(&foto);
        for (int y = 0; y < 3000; y += 100)
            for (int x = 0; x < 4000; x += 100)
                p.fillRect(x, y, 100, 100, QColor::fromHsv((x / 7 + y / 11) % 360, 160, 90 + (x * y) % 160));
    }
    for (int i = 1; i <= 20; ++i)
        foto.save(t.slozka().file(QString("img/foto%1.jpg").arg(i, 2, 10, QChar('0'))), "JPG", 90);

    // The thumbnails are drawn off the window's thread: each measure lasts until they are in.
    const auto dokresli = &KresbaNahledu::Dokresli;
    bool chyba = false;
    vypis("a page of 20 thumbnails of 4000 x 3000 photos", mer(opakovani, [&] {
              frmNahledy f;
              dokresli();
              if (f.img.size() != 20 || f.img[19]->pixmap().isNull())
                  chyba = true;
          }));

    d.Execute("update s_param set inter=1000");
    for (int i = 1; i <= 12; ++i)
        d.Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (700, ?, ?, ?, '')",
                  {i, i, QString("foto%1.jpg").arg(i, 2, 10, QChar('0'))});
    QWidget okno;
    auto *g = new KelvorEdit(&okno);
    g->setFreezeRows(1);
    g->setRows(1);
    g->setCols(2);
    g->SetCol(0, "Inter", 0, "S", "K_Katalog.inter", "N", 0, "", false, false, false);
    g->SetCol(1, "Update", 0, "S", "Update", "C", 0, "", false, false, false);
    g->AddData("700\tX");
    PasObrazku pas(g, PasObrazku::Katalog, &okno);
    okno.show();
    g->setRow(1);
    // The decoders' parents started before, as at the program's first picture.
    pas.Nacti();
    dokresli();
    quint64 pred = DekoderuVytvoreno();
    vypis("a load of the picture strip", mer(opakovani * 4, [&] {
              pas.Nacti();
              dokresli();
              if (pas.img[4]->pixmap().isNull() || pas.PocetObrazku() != 12)
                  chyba = true;
          }));
    vypisDekodery("the picture strip", pred, opakovani * 4, int(pas.img.size()));

    // A strip of 30 photos, each frame drawn by the strip's threads, to its last thumbnail.
    for (int i = 21; i <= 30; ++i)
        foto.save(t.slozka().file(QString("img/foto%1.jpg").arg(i, 2, 10, QChar('0'))), "JPG", 90);
    std::vector<std::unique_ptr<QLabel>> ramy;
    std::vector<std::unique_ptr<KresbaNahledu>> kresby;
    for (int i = 0; i < 30; ++i) {
        ramy.push_back(std::make_unique<QLabel>());
        ramy.back()->resize(145, 109);
        kresby.push_back(std::make_unique<KresbaNahledu>(ramy.back().get()));
    }
    // Each load its own files, so that no answer is known before.
    for (int kolo = 0; kolo < opakovani; ++kolo)
        for (int i = 0; i < 30; ++i)
            QFile::copy(t.slozka().file(QString("img/foto%1.jpg").arg(i + 1, 2, 10, QChar('0'))),
                        t.slozka().file(QString("img/pas%1-%2.jpg").arg(kolo).arg(i)));
    int kolo = 0;
    pred = DekoderuVytvoreno();
    vypis("a strip of 30 photos to its last thumbnail", mer(opakovani, [&] {
              for (int i = 0; i < 30; ++i)
                  kresby[i]->Nakresli(t.slozka().file(QString("img/pas%1-%2.jpg").arg(kolo).arg(i)));
              dokresli();
              ++kolo;
              if (ramy[29]->pixmap().isNull())
                  chyba = true;
          }));
    vypisDekodery("the strip of 30 photos", pred, opakovani, 30);

    // The viewer's first picture: its check, then the photo at its own size in the viewer's place.
    for (int i = 0; i < opakovani; ++i)
        QFile::copy(t.slozka().file("img/foto01.jpg"), t.slozka().file(QString("img/prohlizec%1.jpg").arg(i)));
    kolo = 0;
    pred = DekoderuVytvoreno();
    vypis("the viewer's first picture of a photo", mer(opakovani, [&] {
              const QString soubor = t.slozka().file(QString("img/prohlizec%1.jpg").arg(kolo++));
              if (Obrazek::Odmitnuty(soubor) || Obrazek(soubor, {Misto::Zobrazeni, {1600, 1000}}).isNull())
                  chyba = true;
          }));
    vypisDekodery("the viewer's first picture", pred, opakovani, 2);

    d.Execute("insert into k_staty (inter, stat, popis) values (1, 'HR', 'Chorvatsko')");
    for (int p = 1; p <= 10; ++p)
        d.Execute("insert into f_ubytovani (interstat, tridit, ubytovani, jednotka, luzka, pristylky) values "
                  "(1, ?, 'Hotel', ?, 3, 1)",
                  {p, QString("Pokoj %1").arg(p)});
    ParametrySerie s;
    s.Stat = "HR";
    s.Kod = "1";
    s.Rok = "2026";
    s.Nazev = "Makarska";
    s.Od = "01.01.2026";
    s.Do = "01.01.2027";
    s.Dny = "8";
    s.Offset = "0";
    s.PocetMist = s.PocetMistA = "40";
    const QList<QStringList> radky = GenerujZajezdy(s);
    if (radky.size() != 52) {
        std::printf("CHYBA: %lld tours generated, not 52\n", qlonglong(radky.size()));
        return 1;
    }
    int serie = 0;
    vypis("a series of 52 tours with 40 beds each saved", mer(opakovani, [&] {
              UlozSerii(d, radky, "Z", {"Hotel"});
              ++serie;
          }));
    if (d.Scalar("select count(*) from k_ubytovani").toInt() != serie * 52 * 40)
        chyba = true;

    std::vector<double> prvni, druhy, rozdil;
    for (int i = 0; i < opakovani; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {"--metafily"});
        const QList<QByteArray> v = p.waitForFinished(-1) && p.exitCode() == 0
            ? p.readAllStandardOutput().trimmed().split(' ') : QList<QByteArray>();
        if (v.size() != 4) {
            chyba = true;
            break;
        }
        std::printf("a session: decoders ready after %s ms, first metafile %s ms, second %s ms\n", v[1].constData(),
                    v[2].constData(), v[3].constData());
        prvni.push_back(v[2].toDouble());
        druhy.push_back(v[3].toDouble());
        rozdil.push_back(prvni.back() - druhy.back());
    }
    if (!rozdil.empty()) {
        vypis("a session's first metafile", prvni);
        vypis("a session's second metafile", druhy);
        vypis("the first less the second", rozdil);
    }
    std::printf("%s\n", TestDatabaze::postgres() ? "PostgreSQL" : "SQLite");
    if (chyba)
        std::printf("CHYBA: a result was wrong\n");
    return chyba ? 1 : 0;
}
