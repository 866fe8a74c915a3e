// Opens the complete catalogue of 20 000 own tours (an argument sets another count) and reads
// it again as an activation does, each five times, and prints the fastest, median and slowest
// time. It ends with exit code 1 when the grid does not hold every tour. The database is a
// fresh one on the engine of KELVOR_TEST_ENGINE (SQLite, or PostgreSQL under scripts/pgtest).
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "core/data/Session.h"
#include "TestDatabaze.h"
#include "catalogue/frmKatalog.h"

static void vypis(const char *Co, std::vector<double> casy)
{
    std::sort(casy.begin(), casy.end());
    std::printf("%s: fastest %.0f ms, median %.0f ms, slowest %.0f ms\n", Co, casy.front(), casy[casy.size() / 2], casy.back());
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pocet = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    App::Stanice = "PC1";
    App::Login = "jan";
    {
        Transakce tr(db());
        for (int i = 0; i < pocet; ++i) {
            const QDate od = QDate(2020, 1, 1).addDays(i % 2500);
            db().Execute("insert into k_katalog (inter, stat, ident, nazev, od, \"do\", dny, cena, stav, pocetmist, "
                         "obsazeno, rezervace, volne, nahradnici, typ, pocetmista, vldoprava, pojisteni, dopravce, "
                         "pruvodce, pozn) values (?, ?, ?, ?, ?, ?, 8, 12500, 'A', 45, 30, 5, 10, 0, 'Z', 40, ?, 1, "
                         "'Autobusy Novák s.r.o.', 'Jana Dvořáková', 'odjezd z Brna v 6:00')",
                         {i + 1, QStringList{"HR", "IT", "CZ", "AT", "ES"}[i % 5], QString("Z%1").arg(i, 5, 10, QChar('0')),
                          QString("Pobytový zájezd číslo %1").arg(i), od, od.addDays(7), i % 3 == 0 ? 1 : 0});
        }
        tr.commit();
    }
    std::vector<double> otevreni, cteni;
    for (int i = 0; i < 5; ++i) {
        frmKatalog f;
        f.setRezim(Katalog::Rezim::Zajezdy);
        f.setKompletni(true);
        QElapsedTimer c;
        c.start();
        f.show();
        otevreni.push_back(c.nsecsElapsed() / 1e6);
        if (f.PEdit->Rows() - 1 != pocet) {
            std::printf("the catalogue shows %d tours, not %d\n", f.PEdit->Rows() - 1, pocet);
            return 1;
        }
        f.PEdit->setRow(pocet / 2);
        c.restart();
        f.cmdRef_Click();
        cteni.push_back(c.nsecsElapsed() / 1e6);
    }
    std::printf("%s, %d tours\n", TestDatabaze::postgres() ? "PostgreSQL" : "SQLite", pocet);
    vypis("complete catalogue opened", otevreni);
    vypis("read again", cteni);
    return 0;
}
