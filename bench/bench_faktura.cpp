// The invoice editor: an invoice of 200 lines opened for update and saved 50 times, on a fresh
// database of the engine of KELVOR_TEST_ENGINE (SQLite, or PostgreSQL under scripts/pgtest).
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "core/data/Database.h"
#include "invoicing/data/DataFaktury.h"
#include "invoicing/data/UlozeniFaktury.h"
#include "invoicing/frmFaktura.h"
#include "Prehrani.h"
#include "TestDatabaze.h"

static double ms(const QElapsedTimer &c)
{
    // Counted from nanoseconds to keep the fractions that elapsed() would cut off.
    return c.nsecsElapsed() / 1e6;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    Database &d = db();
    d.Execute("insert into F_VyfA (Inter, Rok, TypFa, DruhFa, Sleva) values (500, 2026, 'Z', 'F', 5)");
    {
        Transakce tr(d);
        // The amounts agree with the header's 5 % discount: 1000.5 less 5 % is 950.475, rounded to
        // 950.48; two pieces make 1900.96, and 22 % of that is 418.21.
        for (int i = 1; i <= 200; ++i)
            d.Execute("insert into F_VyfB (Inter, Radek, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) "
                      "values (500, ?, ?, 2, 'ks', 1000.5, 950.48, 22, 418.21, 1900.96)",
                      {i, QString("Položka číslo %1 faktury").arg(i)});
        tr.commit();
    }

    QElapsedTimer c;
    c.start();
    {
        // The block destroys the form before the saves are timed.
        frmFaktura f;
        f.setRezim(Fakturace::Faktura::Uprava);
        f.Aktualizace(500);
        f.show();
        // Lets the pending show and paint events run, so that they count in the opening time.
        QApplication::processEvents();
        std::printf("invoice of %d lines opened: %.0f ms\n", f.PosledniRadek(), ms(c));
    }

    HlavickaFaktury h;
    h.Inter = 500;
    h.Nazev = "Odběratel";
    h.TypFa = "Z";
    h.DruhFa = "F";
    // Read once, outside the timing; each save then writes the same 200 lines over the same
    // invoice 500.
    const QList<QStringList> radky = NactiRadkyFaktury(d, 500);
    std::vector<double> ulozeni;
    for (int i = 0; i < 50; ++i) {
        c.restart();
        UlozFakturu(d, h, radky, false);
        ulozeni.push_back(ms(c));
    }
    std::sort(ulozeni.begin(), ulozeni.end());
    // With 50 sorted times, index 25 is the upper of the two middle ones, and the last is the
    // slowest.
    std::printf("invoice of 200 lines saved: median %.1f ms, slowest %.1f ms\n", ulozeni[25], ulozeni.back());
    // The result of the comparison decides the exit code: 0 when it returns true, otherwise 1.
    return porovnejSPrehranim(d, "invoice save", [&] { UlozFakturu(d, h, radky, false); }) ? 0 : 1;
}
