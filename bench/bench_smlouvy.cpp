// The contract overview and the contract save on a fresh database of the engine of
// KELVOR_TEST_ENGINE (SQLite, or PostgreSQL under scripts/pgtest) with 100 000 contracts (an
// argument sets another count) whose tours all end this year: the time until the overview
// shows them all and each operation done first on it against the plain model
// (PrvniOperace.h), and the fastest, median and slowest of 100 saves of a new contract with
// 9 travellers and five price items and two discounts each, as the contract editor saves it;
// then the save against its own statements prepared once in one transaction.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include "helpers/Clock.h"
#include "contracts/data/DataSmlouvy.h"
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "core/data/Session.h"
#include "contracts/frmSmlouvy.h"
#include "PrvniOperace.h"
#include "TestDatabaze.h"

namespace {

const int Zajezdu = 1000;

void naplnit(Database &d, int Smluv)
{
    const int rok = Clock::today().year();
    Transakce t(d);
    d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", PocetMist, Obsazeno, Rezervace, Volne, Typ) "
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
              "select i, 'IT', 'IT-' || i, 'Zájezd číslo ' || i, ?, ?, 30000, 0, 0, 30000, 'Z' from n",
              {Zajezdu, QDate(rok, 6, 1), QDate(rok, 12, 31)});
    d.Execute("insert into F_Zakaz (Inter, Prijmeni, Jmeno, RCislo) "
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
              "select 100000 + i, 'Novák' || i, 'Jan', '800101/' || i from n");
    // The contracts' agency is one of the register, as a save checks.
    d.Execute("insert into F_ProvCK (Inter, Zkratka, Nazev, Mesto) values (50, 'ALFA', 'Alfa tour', 'Praha')");
    d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Cena, CK, VS, Internet) "
              "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
              "select 1000000 + i, i, 1 + i % ?, 100001 + i % 20000, 12345.5, 'ALFA', '' || i, 0 from n",
              {Smluv, Zajezdu});
    d.Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) "
              "with recursive n(i) as (select 0 union all select i + 1 from n where i < 4) "
              "select 1, i, 500 + i, 'Položka ' || i, 1000, 1 from n");
    d.Execute("update S_Param set Smlouva=?", {Smluv + 1});
    t.commit();
}

SmlouvaKUlozeni nova(int Inter)
{
    SmlouvaKUlozeni s;
    s.inter = Inter;
    s.nova = true;
    s.interZ = 1;
    s.datum = Clock::today();
    s.cena = Currency::fromUnits(45000);
    s.zalohaKc = Currency::fromUnits(9000);
    s.doplatekKc = Currency::fromUnits(36000);
    s.zalohaDo = Clock::today().addDays(14);
    s.ck = "ALFA";
    // Nine customers of its own: a customer travels on one contract of a tour.
    for (int i = 0; i < 9; ++i)
        s.cestujici << CestujiciSmlouvy{i + 1, 100001 + Inter % 1000 * 9 + i, Currency::fromUnits(5000), Currency::fromUnits(200), "A",
                                        i % 2 == 0, "Praha", {500, 501, 502, 503, 504}, {500, 501}};
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int smluv = argc > 1 ? QString(argv[1]).toInt() : 100000;
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    App::Login = "bench";
    naplnit(db(), smluv);

    std::unique_ptr<frmSmlouvy> f;
    if (!porovnejSModelem(
            db(), "overview shown",
            [&] {
                f.reset();
                f = std::make_unique<frmSmlouvy>();
                f->setRezim(Smlouvy::Prehled::Smlouvy);
            },
            [&] { f->show(); }))
        return 1;
    if (f->PEdit->Rows() - 1 != smluv) {
        std::printf("CHYBA: the overview shows %d rows\n", f->PEdit->Rows() - 1);
        return 1;
    }
    const auto otevri = [&] {
        f.reset();
        f = std::make_unique<frmSmlouvy>();
        f->setRezim(Smlouvy::Prehled::Smlouvy);
        f->show();
    };
    if (!porovnejPrvniOperace(db(), seznamVMrizce("overview", otevri, [&] { return f->PEdit; }, 10, 8)))
        return 1;
    f.reset();

    QList<double> casy;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer t;
        t.start();
        ZapisSmlouvu(db(), nova(5000000 + i));
        casy << t.nsecsElapsed() / 1e6;
    }
    std::sort(casy.begin(), casy.end());
    std::printf("save of 9 travellers with items: fastest %.1f ms, median %.1f ms, slowest %.1f ms\n", casy.first(),
                (casy[49] + casy[50]) / 2, casy.last());
    // Customers that none of the saves above took.
    if (!porovnejSPrehranim(db(), "save of 9 travellers with items", [] { ZapisSmlouvu(db(), nova(6000500)); }))
        return 1;
    const int obsazeno = db().Scalar("select Obsazeno from K_Katalog where Inter=1").toInt();
    const int cestujicich = db().Scalar("select count(*) from K_SmlouvaCestujici c join K_Smlouva s on s.Inter=c.Inter "
                                        "where s.InterZ=1").toInt();
    if (obsazeno != cestujicich || cestujicich != 900) {
        std::printf("CHYBA: Obsazeno %d, travellers %d\n", obsazeno, cestujicich);
        return 1;
    }
    return 0;
}
