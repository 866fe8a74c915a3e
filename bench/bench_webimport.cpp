// The web import: 50 000 customers and 1 000 staged orders of two persons each (one new, one
// on a card), on a fresh database of the engine of KELVOR_TEST_ENGINE (SQLite, or PostgreSQL
// under scripts/pgtest). Opens the review form, marks every order and imports them all.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>
#include "core/Database.h"
#include "core/Session.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Kody.h"
#include "helpers/Prompt.h"
#include "webimport/data/ImportObjednavek.h"
#include "webimport/frmInternet.h"
#include "Prehrani.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

static double ms(const QElapsedTimer &c)
{
    return c.nsecsElapsed() / 1e6;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    App::Login = "jan";
    App::TmpSuffix = "_jan";
    Database &d = db();
    const int Zakazniku = 50000, Objednavek = 1000;
    {
        Transakce tr(d);
        d.Execute("update S_Param set Inter = 100000");
        for (int z = 0; z < 20; ++z)
            d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, PocetMist, Typ) values (?, 'ITA', ?, 'Řím', ?, 400, 'Z')",
                      {500 + z, QString::number(1000 + z), QDate(2027, 7, 1)});
        for (int z = 0; z < 20; ++z)
            d.Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) values (?, 1, ?, 'Základní cena', 12900, 1)",
                      {500 + z, 600 + z});
        for (int i = 1; i <= Zakazniku; ++i)
            d.Execute("insert into F_Zakaz (Inter, Jmeno, Prijmeni, RCislo, Pozn, Druh) values (?, ?, ?, ?, 'stálý klient', 'V')",
                      {i, QString("Jan%1").arg(i % 500), QString("Novák%1").arg(i % 997), QString("80%1").arg(i, 8, 10, QChar('0'))});
        d.Execute("insert into W_Priplatek (Id, Nazev, Cena) values (1, 'Výlet', 1250.5)");
        for (int o = 0; o < Objednavek; ++o) {
            const int objednavatel = 2 * o + 1;
            d.Execute("insert into W_Osoba (Id, Id_Owner, Jmeno, Prijmeni, Ulice, Cislo_Obcanskeho_Prukazu) values "
                      "(?, ?, 'Jana', 'Dvořáková', 'Lidická', '123'), (?, ?, 'Petr', 'Dvořák', NULL, NULL)",
                      {objednavatel, objednavatel, objednavatel + 1, objednavatel});
            d.Execute("insert into W_Objednavka (Id, Vzkaz, Id_Objednavatel, Id_Zajezd, Nastupni_misto) values (?, 'Prosíme', ?, ?, 'Brno')",
                      {10000 + o, objednavatel, QString("ITA/%1").arg(1000 + o % 20)});
            d.Execute("insert into W_ObjPriplatek (Id, Pocet, Id_Objednavka, Id_Priplatek) values (?, 1, ?, 1)", {o + 1, 10000 + o});
        }
        tr.commit();
    }
    ScriptedPrompt prompt;
    prompt.allowUnscripted();

    QElapsedTimer c;
    c.start();
    frmInternet f;
    f.Form_Load();
    f.show();
    std::printf("review form opened on %d orders: %.0f ms\n", f.PEditObj->Rows() - 1, ms(c));

    for (int r = 1; r < f.PEditObj->Rows(); ++r)
        f.PEditObj->setTMatrix(r, Internet::Objednavka::Znacka, Zaskrtnuti::Ano);
    for (int o = 0; o < Objednavek; ++o) {
        Internet::Rozhodnuti novy{2 * o + 1, Internet::NovyZakaznik, {}};
        Internet::Rozhodnuti karta{2 * o + 2, QString::number(o * 37 % Zakazniku + 1), {}};
        karta.Prepsat[Internet::Zakaz::Mobil] = true;
        f.Prirazeni.Uloz(novy);
        f.Prirazeni.Uloz(karta);
    }
    // The plain alternative: what the import writes and reads, prepared once, in one transaction.
    const QList<PrikazSql> prikazy = zaznamenej(d, [&] {
        Internet::NacteneObjednavky nactene(d, App::TmpSuffix);
        for (int o = 0; o < Objednavek; ++o)
            Internet::KontrolaObjednavky(d, App::TmpSuffix, 10000 + o, f.Prirazeni, &nactene);
        for (int o = 0; o < Objednavek; ++o)
            Internet::ImportujObjednavku(d, App::TmpSuffix, 10000 + o, f.Prirazeni, &nactene);
    });
    const auto prehrani = prehraj(d, prikazy, 1);
    if (!prehrani)
        return 1;
    const double hodinyPrehrani = prehrani->hodiny.first(), cpuPrehrani = prehrani->procesor.first();

    prompt.answer(Prompt::Yes);
    c.restart();
    const double cpu = cpuMs();
    f.cmdUlozit_Click();
    const double kliknuti = ms(c), cpuKliknuti = cpuMs() - cpu;
    std::printf("%d orders imported in one click: %.0f ms, processor %.0f ms (%d left, %lld prompts)\n",
                d.Scalar("select count(*) from K_Smlouva").toInt(), kliknuti, cpuKliknuti, f.PEditObj->Rows() - 1,
                qlonglong(prompt.shown.size()));
    std::printf("its %lld statements prepared once in one transaction: %.0f ms, processor %.0f ms; ratio %.2f\n",
                qlonglong(prikazy.size()), hodinyPrehrani, cpuPrehrani, kliknuti / hodinyPrehrani);
    return 0;
}
