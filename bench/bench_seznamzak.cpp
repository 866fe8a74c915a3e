// The customers-by-tour list over 50 000 traveller entries of 20 000 customers on 2 000 tours
// (every tenth a commission tour): the own-tour list opened, then narrowed by the surname as
// the grid's selection writes it.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/SqlText.h"
#include "participants/frmSeznamZak.h"
#include "Prehrani.h"

// Does not restart t: a caller that wants just the next step timed has to do that itself.
static void report(const char *step, const QElapsedTimer &t)
{
    std::printf("%-40s %8.3f s\n", step, t.nsecsElapsed() / 1e9);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cestujicich = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int zakazniku = 20000, zajezdu = 2000;
    QTemporaryDir dir;
    qputenv("KELVORCK_DIR", dir.path().toUtf8());
    App::AppDir = dir.path();
    nastavDb(Database::openSqlite(dir.filePath("VexData.mdb")));
    VytvorTabulky(db());
    VlozVychoziData(db());
    App::Stanice = "PC1";
    App::Login = "bench";
    PrihlasStanici();

    QElapsedTimer t;
    t.start();
    {
        Transakce tr(db());
        for (int z = 1; z <= zajezdu; ++z)
            db().Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", PocetMist, Typ, UbytOd, UbytDo) "
                         "values (?, 'IT', ?, 'Řím a Florencie', '2026-07-01', '2026-07-08', 50, ?, '2026-07-01', '2026-07-07')",
                         {z, QString("IT-%1").arg(z, 4, 10, QChar('0')), z % 10 == 0 ? "P" : "Z"});
        for (int i = 1; i <= zakazniku; ++i)
            db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, Ulice, Mesto, Psc, Telefon, Rok6) "
                         "values (?, ?, 'Jan', ?, 'Dlouhá 5', 'Praha', '11000', '603111222', 1)",
                         {zajezdu + i, QString("Zákazník %1").arg(i, 5, 10, QChar('0')), QString("800101/%1").arg(i)});
        // One contract per traveller entry, on the tours in turn.
        for (int c = 1; c <= cestujicich; ++c) {
            // The customers come round in turn: entries 1 and 20001 both go to customer 2001. By
            // default the first 10 000 customers have three entries and the others two. As 2 000
            // divides 20 000, all entries of one customer fall on the same tour.
            const int zakaznik = zajezdu + 1 + (c - 1) % zakazniku;
            db().Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, VlDoprava) values (?, ?, ?, ?, 12000, 0)",
                         {100000 + c, c, 1 + (c - 1) % zajezdu, zakaznik});
            db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina) "
                         "values (?, 0, ?, 12000, 0, 'A')", {100000 + c, zakaznik});
        }
        tr.commit();
    }
    std::printf("%d traveller entries, %d customers, %d tours\n", cestujicich, zakazniku, zajezdu);
    report("data written", t);

    std::unique_ptr<frmSeznamZak> f;
    if (!porovnejSModelem(db(), "own-tour list open",
                          [&] {
                              // The old window goes first; the assignment alone would build the
                              // new one while the old still stood.
                              f.reset();
                              f = std::make_unique<frmSeznamZak>();
                              f->setRezim(frmSeznamZak::Rezim::Vlastni);
                          },
                          [&] { f->show(); }))
        return 1;
    // Rows() counts one row more than the entries listed, hence the 1 taken off.
    std::printf("%-40s %d\n", "rows shown", f->PEdit->Rows() - 1);

    // Surnames are padded to five digits, so those that start like this run from 01200 to 01299:
    // 100 customers with 300 entries by default, 270 of them on tours of type Z.
    QString podminka = LikeCz("F_Zakaz.prijmeni", "Zákazník 012");
    t.restart();
    // Raises the grid's signal by hand, with no typing in the measured time. Directly connected
    // slots run before emit returns, so their work is in the figure.
    emit f->PEdit->Vybrano(podminka);
    report("filter on Příjmení", t);
    std::printf("%-40s %d\n", "rows shown", f->PEdit->Rows() - 1);

    // Undoes the setup in reverse: the station signs off while the database is still set, and only
    // then is that removed.
    OdhlasStanici();
    odeberDb();
    return 0;
}
