// The participants of a big tour: 3 000 travellers in 1 000 contracts, the window opened and
// its list read again after an editor.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include "core/Database.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "core/Stanice.h"
#include "gridcontrol/KelvorEdit.h"
#include "participants/frmZakaznici.h"
#include "Prehrani.h"

// The step's time on the clock and of the processor (steadier on a shared machine).
static void report(const char *step, const QElapsedTimer &t, double cpu)
{
    std::printf("%-40s %8.3f s, processor %.3f s\n", step, t.nsecsElapsed() / 1e9, (cpuMs() - cpu) / 1e3);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int smluv = argc > 1 ? std::atoi(argv[1]) : 1000;
    QTemporaryDir dir;
    qputenv("KELVORCK_DIR", dir.path().toUtf8());
    App::AppDir = dir.path();
    nastavDb(Database::openSqlite(dir.filePath("VexData.mdb")));
    VytvorTabulky(db());
    VlozVychoziData(db());
    App::Stanice = "PC1";
    App::Login = "bench";
    PrihlasStanici();
    {
        Transakce tr(db());
        db().Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", PocetMist, Typ) "
                     "values (1, 'IT', 'IT-01', 'Řím', '2026-07-01', '2026-07-08', 3000, 'Z')");
        for (int s = 1; s <= smluv; ++s) {
            db().Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, ZalohaKc, Platba, DoplatekKc, VlDoprava) "
                         "values (?, ?, 1, ?, 30000, 9000, 9000, 21000, 0)", {s, s, s * 3});
            for (int c = 0; c < 3; ++c) {
                const int zak = s * 3 + c;
                db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, Ulice, Mesto, Psc) "
                             "values (?, ?, 'Jan', '800101/1234', 'Dlouhá 5', 'Praha', '11000')",
                             {zak, QString("Cestující %1").arg(zak, 5, 10, QChar('0'))});
                db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina) "
                             "values (?, ?, ?, 10000, 0, 'A')", {s, c, zak});
            }
        }
        tr.commit();
    }
    std::printf("%d contracts, %d travellers\n", smluv, smluv * 3);

    {
    frmZakaznici f;
    f.Aktualizace(1);
    QElapsedTimer t;
    double cpu = cpuMs();
    t.start();
    f.show();
    report("participants opened", t, cpu);
    std::printf("%d rows\n", f.PEdit->Rows() - 1);
    f.PEdit->setRow(1500);
    cpu = cpuMs();
    t.restart();
    f.cmdSmlouva_Click();   // no contract editor registered: the list is read again
    report("list read again", t, cpu);
    }
    OdhlasStanici();
    odeberDb();
    return 0;
}
