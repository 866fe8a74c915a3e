// Saves new tours with three accommodations of 240 beds in all, as the tour editor's save
// does: the tour row and its beds in one transaction. It prints the time of each save and
// ends with exit code 1 when a tour did not get its 240 beds. The database is a fresh one on
// the engine of KELVOR_TEST_ENGINE (SQLite, or PostgreSQL under scripts/pgtest).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "core/data/Database.h"
#include "TestDatabaze.h"
#include "catalogue/data/Zajezd.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int opakovani = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    Database &d = t.d();
    d.Execute("insert into k_staty (inter, stat, popis) values (1, 'HR', 'Chorvatsko')");
    // Three hotels of 20 rooms, each room 3 beds and an extra bed: 240 beds.
    for (int h = 0; h < 3; ++h)
        for (int p = 1; p <= 20; ++p)
            d.Execute("insert into f_ubytovani (interstat, tridit, ubytovani, jednotka, luzka, pristylky) values "
                      "(1, ?, ?, ?, 3, 1)",
                      {h * 100 + p, QString("Hotel %1").arg(h + 1), QString("Pokoj %1").arg(p)});
    const QList<UbytovaniZajezdu> ubytovani = {{"Hotel 1", true}, {"Hotel 2", true}, {"Hotel 3", true}};

    std::vector<double> casy;
    for (int i = 0; i < opakovani; ++i) {
        Zajezd z;
        z.Stat = "HR";
        z.Ident = QString("HR%1").arg(i);
        z.Nazev = "Makarska";
        z.Od = QDate(2026, 7, 1);
        z.Do = QDate(2026, 7, 10);
        z.Dny = 10;
        z.PocetMist = z.PocetMistA = 240;
        z.Typ = "Z";
        QElapsedTimer c;
        c.start();
        ZapisZajezd(d, z, ubytovani);
        casy.push_back(c.nsecsElapsed() / 1e6);
        const int luzka = d.Scalar("select count(*) from k_ubytovani where interkat=?", {z.Inter}).toInt();
        if (luzka != 240) {
            std::printf("tour %d got %d beds, not 240\n", z.Inter, luzka);
            return 1;
        }
    }
    std::sort(casy.begin(), casy.end());
    std::printf("%s: a new tour with 240 beds saved %d times: fastest %.1f ms, median %.1f ms, slowest %.1f ms\n",
                TestDatabaze::postgres() ? "PostgreSQL" : "SQLite", opakovani, casy.front(), casy[casy.size() / 2],
                casy.back());
    return 0;
}
