// The memory of the three long lists open at once, as a clerk keeps them: the complete catalogue
// with its picture strip stepped through a tour's 30 photos, the contract overview and the invoice
// overview of all years, each of 100 000 rows (an argument sets another count), on a fresh
// database of the engine of KELVOR_TEST_ENGINE. Prints the process's peak resident memory (VmHWM)
// before the lists and with all three shown, each list's resident memory and time as it opened,
// and then, once the peak is printed, each list's statement run again alone: when its first row
// is in the program's hands, and its last.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include "catalogue/PasObrazku.h"
#include "catalogue/frmKatalog.h"
#include "contracts/frmSmlouvy.h"
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Clock.h"
#include "invoicing/frmPrehFa.h"
#include "mainwindow/Relace.h"
#include "mainwindow/Smlouvy.h"
#include "printing/KresbaNahledu.h"
#include "TestDatabaze.h"

constexpr int Fotografii = 30;

// A line of /proc/self/status in MiB: "VmHWM" the peak, "VmRSS" now.
static double statusMiB(const QByteArray &Pole)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &r : f.readAll().split('\n'))
        if (r.startsWith(Pole + ':'))
            return r.mid(Pole.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Writes the tour's photos of 4000 x 3000, as a camera does, into the folder Img: run in a process
// of its own, so that the photo drawn here never counts in the program's peak.
static int napisFotky(const QString &Img)
{
    QImage foto(4000, 3000, QImage::Format_RGB32);
    {
        QPainter p(&foto);
        for (int y = 0; y < 3000; y += 100)
            for (int x = 0; x < 4000; x += 100)
                p.fillRect(x, y, 100, 100, QColor::fromHsv((x / 7 + y / 11) % 360, 160, 90 + (x * y) % 160));
    }
    const QDir d(Img);
    if (!d.mkpath(".") || !foto.save(d.filePath("foto01.jpg"), "JPG", 90))
        return 1;
    for (int i = 2; i <= Fotografii; ++i)
        if (!QFile::copy(d.filePath("foto01.jpg"), d.filePath(QString("foto%1.jpg").arg(i, 2, 10, QChar('0')))))
            return 1;
    return 0;
}

static void naplnit(Database &d, int n)
{
    const int rok = Clock::today().year();
    Transakce t(d);
    d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Dny, Cena, Stav, PocetMist, Obsazeno, "
              "Rezervace, Volne, Nahradnici, Typ, PocetMistA, VlDoprava, Pojisteni, Dopravce, Pruvodce, Pozn) "
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
              "select i, 'IT', 'Z' || i, 'Pobytový zájezd číslo ' || i, ?, ?, 8, 12500, 'A', 45, 30, 5, 10, 0, 'Z', 40, "
              "i % 2, 1, 'Autobusy Novák s.r.o.', 'Jana Dvořáková', 'odjezd z Brna v 6:00' from n",
              {n, QDate(rok, 6, 1), QDate(rok, 12, 31)});
    d.Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo) "
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
              "select 200000 + i, 'Novák' || i, 'Jan', '800101/' || i from n");
    d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, CK, VS, Internet) "
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
              "select 1000000 + i, i, 1 + i % 1000, 200001 + i % 20000, 12345.5, 'ALFA', '' || i, 0 from n",
              {n});
    d.Execute("insert into F_VyfA (Inter, Rok, Faktura, Kc, KcDan, Zaplaceno, Nazev, ICO, Ulice, Mesto, PSC, DVystav, "
              "DDan, DSplat, Pozn, FUhrady, Smlouva, KS, Skupina, TypFa) "
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
              "select 3000000 + i, ?, '' || (? * 100000 + i), 1000 + i % 9000 + 0.5, 100 + i % 900 + 0.25, "
              "(i % 3) * 500, 'Cestovní kancelář ' || (i % 997), '12345678', 'Dlouhá 12', 'Praha', '11000', ?, ?, ?, "
              "'zájezd', 'Převodním příkazem', '' || i, '0308', 'A', 'S' from n",
              {n, rok, rok, QDate(rok, 1, 1), QDate(rok, 1, 1), QDate(rok, 1, 15)});
    t.commit();
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--fotky") == 0)
        return napisFotky(QString::fromLocal8Bit(argv[2]));
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    App::Stanice = "PC1";
    App::Login = "bench";
    App::PlatceDPH = true;
    naplnit(db(), n);
    QFile::copy(QDir(buildBinDir()).filePath("Popis.gif"), t.slozka().file("Popis.gif"));
    if (QProcess::execute(QCoreApplication::applicationFilePath(), {"--fotky", t.slozka().file("img")}) != 0) {
        std::printf("CHYBA: the photos could not be written\n");
        return 1;
    }
    QApplication::processEvents();
    const double pred = statusMiB("VmHWM");
    std::printf("%s, %d rows a list; before the lists: VmHWM %.1f MiB, VmRSS %.1f MiB\n",
                TestDatabaze::postgres() ? "PostgreSQL" : "SQLite", n, pred, statusMiB("VmRSS"));

    // Each list's statements as it opens, the longest of them its list's.
    QList<PrikazSql> zaznam;
    QList<PrikazSql> seznamy;
    const auto otevri = [&](QWidget &Okno, const char *Popis, const std::function<int()> &Radku) {
        zaznam.clear();
        db().Zaznam = &zaznam;
        const double rss = statusMiB("VmRSS");
        QElapsedTimer t;
        t.start();
        Okno.show();
        QApplication::processEvents();
        const qint64 ms = t.elapsed();
        db().Zaznam = nullptr;
        std::printf("%s, %d rows: VmRSS %+.1f MiB, shown in %lld ms\n", Popis, Radku(), statusMiB("VmRSS") - rss, ms);
        const auto nejdelsi = std::max_element(zaznam.cbegin(), zaznam.cend(), [](const PrikazSql &a, const PrikazSql &b) {
            return a.Sql.startsWith("select", Qt::CaseInsensitive) < b.Sql.startsWith("select", Qt::CaseInsensitive)
                || (a.Sql.startsWith("select", Qt::CaseInsensitive) == b.Sql.startsWith("select", Qt::CaseInsensitive)
                    && a.Sql.size() < b.Sql.size());
        });
        if (nejdelsi != zaznam.cend())
            seznamy << *nejdelsi;
    };

    auto katalog = std::make_unique<frmKatalog>();
    katalog->setRezim(Katalog::Rezim::Zajezdy);
    katalog->setKompletni(true);
    otevri(*katalog, "complete catalogue", [&] { return katalog->PEdit->Rows() - 1; });

    // The strip of the current tour, stepped through its photos to the last, each in its frame.
    {
        const int zajezd = katalog->PEdit->TMatrix(katalog->PEdit->Row(), 0).toInt();
        for (int i = 1; i <= Fotografii; ++i)
            db().Execute("insert into K_Images (inter, poradi, poradix, picturename, popis) values (?, ?, ?, ?, '')",
                         {zajezd, i, i, QString("foto%1.jpg").arg(i, 2, 10, QChar('0'))});
        PasObrazku &pas = *katalog->pas;
        const double rss = statusMiB("VmRSS");
        QElapsedTimer c;
        c.start();
        pas.Nacti();
        KresbaNahledu::Dokresli();
        int kroku = 0;
        while (!pas.cmdVpred->isHidden()) {
            pas.cmdVpred->click();
            KresbaNahledu::Dokresli();
            ++kroku;
        }
        std::printf("the catalogue's strip through %d photos (%d steps): VmRSS %+.1f MiB, in %lld ms\n", pas.PocetObrazku(),
                    kroku, statusMiB("VmRSS") - rss, c.elapsed());
        if (pas.PocetObrazku() != Fotografii || pas.img.last()->pixmap().isNull()) {
            std::printf("CHYBA: the strip did not show its %d photos\n", Fotografii);
            return 1;
        }
    }

    auto smlouvy = std::make_unique<frmSmlouvy>();
    smlouvy->setRezim(Smlouvy::Prehled::Smlouvy);
    otevri(*smlouvy, "contract overview", [&] { return smlouvy->PEdit->Rows() - 1; });

    auto faktury = std::make_unique<frmPrehFa>();
    faktury->chkAllFa->setChecked(true);
    otevri(*faktury, "invoice overview of all years", [&] { return faktury->Rows() - 1; });

    const double po = statusMiB("VmHWM");
    std::printf("three lists shown: VmHWM %.1f MiB (%+.1f MiB over before the lists)\n", po, po - pred);
    const int radku[] = {katalog->PEdit->Rows() - 1, smlouvy->PEdit->Rows() - 1, faktury->Rows() - 1};
    for (int r : radku)
        if (r != n) {
            std::printf("CHYBA: a list shows %d rows, not %d\n", r, n);
            return 1;
        }
    // The first row's time: the statement alone, as a list reads it.
    for (const PrikazSql &p : std::as_const(seznamy)) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q = db().OpenSeznam(p.Sql, p.Hodnoty);
        int precteno = q.next() ? 1 : 0;
        const double prvni = t.nsecsElapsed() / 1e6;
        while (q.next())
            ++precteno;
        std::printf("statement of %d rows: first row %.0f ms, last %.0f ms: %s\n", precteno, prvni, t.nsecsElapsed() / 1e6,
                    qPrintable(p.Sql.left(60)));
    }
    return 0;
}
