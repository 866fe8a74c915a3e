// How long a picture holds the window, and what the program's memory peaks at, for each file
// given: in the catalogue's picture strip, in the viewer, and as the contract's logo and stamp
// in the preview and on a PDF printer. A timer pings every 20 ms on the window's thread; the
// longest gap between two pings is the window's worst hold. The peak is the program's own
// resident memory (not the picture decoder's), its high-water mark reset before each step.
// Run under an X server: DISPLAY=:N build/bin/bench_drzeni file...
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include "TestDatabaze.h"
#include "VzorovaSmlouva.h"
#include "catalogue/PasObrazku.h"
#include "catalogue/frmImg.h"
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Prompt.h"
#include "printing/KresbaNahledu.h"
#include "printing/frmTisk.h"

namespace {

// Answers every message with OK (counting them) and the print dialog with a PDF file.
class Odpovedi : public Prompt::Provider
{
public:
    QString pdf;
    QStringList zpravy;
    int message(const Prompt::Request &r) override
    {
        zpravy << r.text.section(QLatin1Char('\n'), -1);
        return Prompt::Ok;
    }
    QString input(const Prompt::Request &, bool *ok) override { *ok = false; return {}; }
    QString file(const Prompt::Request &) override { return {}; }
    bool printer(const Prompt::Request &, QPrinter *p) override
    {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPrintRange(QPrinter::AllPages);
        return true;
    }
};

// The pings of the window's thread.
struct Sonda
{
    QTimer casovac;
    QElapsedTimer hodiny;
    qint64 posledni = 0;
    qint64 nejdelsi = 0;
    Sonda()
    {
        casovac.setInterval(20);
        QObject::connect(&casovac, &QTimer::timeout, [this] {
            const qint64 t = hodiny.elapsed();
            nejdelsi = qMax(nejdelsi, t - posledni);
            posledni = t;
        });
        hodiny.start();
        casovac.start();
    }
    void znovu()
    {
        posledni = hodiny.elapsed();
        nejdelsi = 0;
    }
};

long vrcholKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &r : f.readAll().split('\n'))
        if (r.startsWith("VmHWM:"))
            return r.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
void vynulujVrchol()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Lets the window's events run until hotovo says so (at most 60 s).
void cekej(const std::function<bool()> &hotovo)
{
    QElapsedTimer t;
    t.start();
    while (!hotovo() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    Database &d = t.d();
    QFile::copy(QDir(buildBinDir()).filePath("Popis.gif"), t.slozka().file("Popis.gif"));
    QDir(t.slozka().path()).mkpath("img");
    VzorovaSmlouva::Naplnit(d, 4);
    d.Execute("update s_param set inter=1000");
    Odpovedi odpovedi;
    odpovedi.pdf = t.slozka().file("smlouva.pdf");
    Prompt::setProvider(&odpovedi);
    Sonda sonda;

    QWidget okno;
    auto *g = new KelvorEdit(&okno);
    g->setFreezeRows(1);
    g->setRows(1);
    g->setCols(2);
    g->SetCol(0, "Inter", 0, "S", "K_Katalog.inter", "N", 0, "", false, false, false);
    g->SetCol(1, "Update", 0, "S", "Update", "C", 0, "", false, false, false);
    g->AddData("700\tX");
    PasObrazku pas(g, PasObrazku::Katalog, &okno);
    okno.resize(900, 300);
    okno.show();
    g->setRow(1);

    std::printf("%-34s %-16s %9s %9s %9s  %s\n", "file", "step", "hold ms", "time ms", "peak MiB", "result");
    for (int i = 1; i < argc; ++i) {
        const QString nazev = QFileInfo(argv[i]).fileName();
        // A file of its own name each turn: what was found of one is not known for the next.
        const QString jmeno = QString("%1_%2").arg(i).arg(nazev);
        const QString cesta = t.slozka().file("img/" + jmeno);
        QFile::remove(cesta);
        QFile::copy(argv[i], cesta);
        d.Execute("delete from k_images");
        d.Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (700, 1, 1, ?, '')",
                  {jmeno});
        d.Execute("update s_param set logo = ?, razitko = ?", {cesta, cesta});
        const auto krok = [&](const char *co, const std::function<QString()> &f) {
            QCoreApplication::processEvents();
            odpovedi.zpravy.clear();
            vynulujVrchol();
            const long pred = vrcholKiB();
            sonda.znovu();
            QElapsedTimer c;
            c.start();
            const QString vysledek = f();
            const qint64 ms = c.elapsed();
            QCoreApplication::processEvents();
            const qint64 drzeni = qMax<qint64>(sonda.nejdelsi, sonda.hodiny.elapsed() - sonda.posledni);
            std::printf("%-34s %-16s %9lld %9lld %9.1f  %s\n", qPrintable(nazev.left(34)), co, drzeni, ms,
                        qMax(pred, vrcholKiB()) / 1024.0, qPrintable(vysledek.left(90)));
            std::fflush(stdout);
        };
        krok("strip", [&] {
            int hotovo = 0;
            QString duvod;
            for (KresbaNahledu *k : pas.findChildren<KresbaNahledu *>())
                QObject::connect(k, &KresbaNahledu::Hotovo, &pas, [&](const QString &d) {
                    ++hotovo;
                    if (!d.isEmpty())
                        duvod = d;
                });
            pas.Nacti();
            cekej([&] { return hotovo >= 2; });
            for (KresbaNahledu *k : pas.findChildren<KresbaNahledu *>())
                QObject::disconnect(k, &KresbaNahledu::Hotovo, &pas, nullptr);
            return duvod.isEmpty() ? QString("drawn") : duvod;
        });
        krok("viewer", [&] {
            frmImg f;
            f.show();
            bool hotovo = false;
            QString duvod;
            KresbaNahledu *k = f.findChild<KresbaNahledu *>();
            QObject::connect(k, &KresbaNahledu::Nacteno, [&] { hotovo = true; });
            QObject::connect(k, &KresbaNahledu::Hotovo, [&](const QString &d) {
                hotovo = true;
                duvod = d;
            });
            if (!f.Nacti(jmeno))
                return "refused: " + odpovedi.zpravy.join(' ');
            cekej([&] { return hotovo; });
            return duvod.isEmpty() ? QString("drawn %1 x %2").arg(f.img->width()).arg(f.img->height()) : duvod;
        });
        krok("contract preview", [&] {
            frmTisk f;
            f.show();
            f.setInter(VzorovaSmlouva::Smlouva);
            f.Run(Dokument::Smlouva);
            return odpovedi.zpravy.isEmpty() ? QString("drawn") : odpovedi.zpravy.join(' ');
        });
        krok("contract print", [&] {
            QFile::remove(odpovedi.pdf);
            frmTisk f;
            f.setDokument(Dokument::Smlouva);
            f.setInter(VzorovaSmlouva::Smlouva);
            f.findChild<QPushButton *>(QStringLiteral("cmdTisk"))->click();
            return (odpovedi.zpravy.isEmpty() ? QString("printed") : odpovedi.zpravy.join(' '))
                   + QString(", PDF %1 KB").arg(QFileInfo(odpovedi.pdf).size() / 1024);
        });
    }
    Prompt::setProvider(nullptr);
    return 0;
}
