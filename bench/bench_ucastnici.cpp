// The participants of a big tour: 3 000 travellers in 1 000 contracts, the window opened and
// its list read again after an editor. With "linearita", two tours of 10 002 and 100 002
// travellers in one data file, opened in turns: the processor time of the big one against
// ten times the small one's.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "gridcontrol/KelvorEdit.h"
#include "participants/frmZakaznici.h"
#include "Prehrani.h"

// The step's time on the clock and of the processor (steadier on a shared machine).
static void report(const char *step, const QElapsedTimer &t, double cpu)
{
    std::printf("%-40s %8.3f s, processor %.3f s\n", step, t.nsecsElapsed() / 1e9, (cpuMs() - cpu) / 1e3);
}

// Tour Zajezd with Smluv contracts of three travellers each, keys from Od on.
static void zajezd(int Zajezd, int Smluv, int Od)
{
    Transakce tr(db());
    db().Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", PocetMist, Typ) "
                 "values (?, 'IT', ?, 'Řím', '2026-07-01', '2026-07-08', 3000, 'Z')",
                 {Zajezd, QString("IT-%1").arg(Zajezd)});
    for (int s = Od; s < Od + Smluv; ++s) {
        db().Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, ZalohaKc, Platba, DoplatekKc, VlDoprava) "
                     "values (?, ?, ?, ?, 30000, 9000, 9000, 21000, 0)", {s, s, Zajezd, s * 3});
        for (int c = 0; c < 3; ++c) {
            const int zak = s * 3 + c;
            db().Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, Ulice, Mesto, Psc) "
                         "values (?, ?, 'Jan', '800101/1234', 'Dlouhá 5', 'Praha', '11000')",
                         {zak, QString("Cestující %1").arg(zak, 6, 10, QChar('0'))});
            db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina) "
                         "values (?, ?, ?, 10000, 0, 'A')", {s, c, zak});
        }
    }
    tr.commit();
}

// The processor time of opening the tour's participants, in ms.
static double otevri(int Zajezd)
{
    frmZakaznici f;
    f.Aktualizace(Zajezd);
    const double cpu = cpuMs();
    f.show();
    return cpuMs() - cpu;
}

static void linearita(int Kol)
{
    zajezd(1, 3334, 1);
    zajezd(2, 33334, 10000);
    std::printf("tours of 10 002 and 100 002 travellers; %d turns\n", Kol);
    otevri(1);
    otevri(2);
    QList<double> male, velke, pomer;
    for (int k = 0; k < Kol; ++k) {
        male << otevri(1);
        velke << otevri(2);
        pomer << velke.last() / male.last();
        std::printf("turn %d: %7.1f ms, %7.1f ms, ratio %5.2f\n", k + 1, male.last(), velke.last(), pomer.last());
    }
    auto mmm = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return QString("%1 / %2 / %3").arg(v.first(), 0, 'f', 2).arg(medianMs(v), 0, 'f', 2).arg(v.last(), 0, 'f', 2);
    };
    std::printf("10 002 travellers, ms:  %s\n100 002 travellers, ms: %s\nratio: %s (min / median / max)\n",
                qPrintable(mmm(male)), qPrintable(mmm(velke)), qPrintable(mmm(pomer)));
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool linearni = argc > 1 && qstrcmp(argv[1], "linearita") == 0;
    const int smluv = argc > 1 && !linearni ? std::atoi(argv[1]) : 1000;
    QTemporaryDir dir;
    qputenv("KELVORCK_DIR", dir.path().toUtf8());
    App::AppDir = dir.path();
    nastavDb(Database::openSqlite(dir.filePath("VexData.mdb")));
    VytvorTabulky(db());
    VlozVychoziData(db());
    App::Stanice = "PC1";
    App::Login = "bench";
    PrihlasStanici();
    if (linearni) {
        linearita(argc > 2 ? std::atoi(argv[2]) : 5);
        OdhlasStanici();
        odeberDb();
        return 0;
    }
    zajezd(1, smluv, 1);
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
