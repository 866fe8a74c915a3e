// The payments: a tour overview of 5 000 payments opened, a payment saved and a payment
// reversed, and a book of 100 000 receipts opened, each operation done first on it against the
// plain model (PrvniOperace.h) and the book selected by name, on a fresh database of
// the engine of KELVOR_TEST_ENGINE (SQLite, or PostgreSQL under scripts/pgtest).
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "payments/data/Platby.h"
#include "helpers/SqlText.h"
#include "payments/StornoPlatby.h"
#include "PrvniOperace.h"
#include "TestDatabaze.h"
#include "payments/frmPlatby.h"
#include "payments/frmPrijDokl.h"

static double ms(const QElapsedTimer &c)
{
    return c.nsecsElapsed() / 1e6;
}

// Rows of F_PrijDokl with keys from Od, numbered within 2020 to 2025, 200 per contract.
static void doklady(Database &d, int Od, int Pocet, int InterZ)
{
    // One transaction holds the whole batch, so a failure before the commit should leave none of
    // its rows and the database is not made to commit row by row.
    Transakce t(d);
    // Six neighbouring rows share a document number, one in each year: i = 0 to 5 give number 1 on
    // 1 January of 2020 to 2025, and i = 6 starts number 2 on 2 January 2020. The remainder by 360
    // keeps the date inside its year.
    for (int i = 0; i < Pocet; ++i)
        d.Execute("insert into F_PrijDokl (Inter, Datum, Doklad, InterS, Kc, KcDan, Jmeno, Zajezd, Termin, InterZ, "
                  "Pozn, Storno, VS) values (?, ?, ?, ?, ?, 0, ?, 'IT-IT-01  Řím a Florencie', "
                  "'Termín 01.07.2025 - 08.07.2025', ?, 'záloha', 0, '')",
                  {Od + i, QDate(2020 + i % 6, 1, 1).addDays(i / 6 % 360), i / 6 + 1, 500 + i / 200 % 25,
                   QString::number(1000 + i % 900) + ".5", QString("Novák%1 Jan").arg(i % 997), InterZ});
    t.commit();
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    Database &d = db();
    // The number lies above the keys this program writes itself, the highest being 105000 in the
    // second batch of receipts.
    d.Execute("update S_Param set Inter=1000000");
    d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", PocetMist, Typ) values "
              "(100, 'IT', 'IT-01', 'Řím a Florencie', '2025-07-01', '2025-07-08', 40, 'Z')");
    d.Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo) values (10, 'Novák', 'Jan', '800101/1234')");
    // Contracts 500 to 524 are the ones doklady() spreads its rows over, so the 5000 payments of
    // the tour give each exactly 200.
    for (int s = 0; s < 25; ++s)
        d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Datum, Cena, ProvizeCK, ZalohaKc, Platba, "
                  "DoplatekKc) values (?, ?, 100, 10, '2025-02-01', 10000000, 0, 0, 0, 10000000)",
                  {500 + s, 57 + s});
    doklady(d, 1, 5000, 100);

    QElapsedTimer c;
    // The time covers the window's construction, its loading and its showing, but not its
    // destruction.
    c.start();
    {
        frmPlatby f;
        f.setRezim(Platby::Rezim::Zajezdu);
        f.NactiPlatby(100);
        f.show();
        std::printf("tour overview of %d payments opened: %.0f ms\n", f.PEdit->Rows() - 1, ms(c));
    }

    // Read once outside the timers, so a save is timed without this read.
    const UdajePlatby u = NactiUdajePlatby(d, 500, 10);
    std::vector<double> ulozeni, storna;
    for (int i = 0; i < 20; ++i) {
        c.restart();
        const UlozenaPlatba p = UlozPlatbu(d, u, {"P", QDate(2025, 4, 1), Currency::fromUnits(100), "", ""});
        ulozeni.push_back(ms(c));
        c.restart();
        // The document is read back within the timed call, so the reversal's time includes that
        // read.
        ZrusPlatbu(d, DruhDokladu::Prijmovy, *NactiDoklad(d, DruhDokladu::Prijmovy, p.Inter), false);
        storna.push_back(ms(c));
    }
    std::sort(ulozeni.begin(), ulozeni.end());
    std::sort(storna.begin(), storna.end());
    // With 20 sorted times, index 10 is the upper of the two middle ones.
    std::printf("payment saved: median %.1f ms, slowest %.1f ms\n", ulozeni[10], ulozeni.back());
    std::printf("payment reversed: median %.1f ms, slowest %.1f ms\n", storna[10], storna.back());

    // Keys start at 10001, clear of the first batch's 1 to 5000, and tour 0 keeps these rows apart
    // from tour 100.
    doklady(d, 10001, 95000, 0);
    std::unique_ptr<frmPrijDokl> kniha;
    if (!porovnejSModelem(
            d, "receipt book opened",
            [&] {
                // The old window goes first; assignment alone would build the new one while the
                // old still lived.
                kniha.reset();
                kniha = std::make_unique<frmPrijDokl>();
            },
            [&] { kniha->show(); }))
        return 1;
    std::printf("receipt book of %d documents\n", kniha->PEdit->Rows() - 1);
    const auto otevri = [&] {
        kniha.reset();
        kniha = std::make_unique<frmPrijDokl>();
        kniha->show();
    };
    // The grid is fetched through a function because otevri replaces the window, which would leave
    // a stored pointer dangling.
    if (!porovnejPrvniOperace(d, seznamVMrizce("receipt book", otevri, [&] { return kniha->PEdit; }, 12, 5)))
        return 1;
    // The names read like "Novák12 Jan", so the space after 12 tells them from Novák120 to
    // Novák129.
    QString w = LikeCz("F_PrijDokl.jmeno", "novák12 ");
    c.restart();
    // Directly connected slots run inside the emit, so their work is in the time printed next.
    emit kniha->PEdit->Vybrano(w);
    std::printf("selection on Jmeno, %d documents: %.0f ms\n", kniha->PEdit->Rows() - 1, ms(c));
    std::printf("%s\n", TestDatabaze::postgres() ? "PostgreSQL" : "SQLite");
    return 0;
}
