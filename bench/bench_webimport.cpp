// The web import: 50 000 customers and sets of 1 000 staged orders of two persons each (one
// new, one on a card), on a fresh database of the engine of KELVOR_TEST_ENGINE (SQLite, or
// PostgreSQL under scripts/pgtest). This process makes the data and the first set; the import
// runs in a fresh process of this program, as a clerk's first click after starting the program:
// it opens the review form and imports the first set in one click; then, in the same process,
// for each further set (one by default; the argument gives the number of sets) it stages the
// set, opens the form again, records what importing the set sends, replays that prepared once
// in one transaction, and imports the set in one click.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <tuple>
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Kody.h"
#include "helpers/Prompt.h"
#include "webimport/data/ImportObjednavek.h"
#include "webimport/frmInternet.h"
#include "Prehrani.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"

namespace {

constexpr int Zakazniku = 50000, Objednavek = 1000;

double ms(const QElapsedTimer &c)
{
    return c.nsecsElapsed() / 1e6;
}

// Order o (set o / Objednavek): key 10000 + o, its orderer 2o + 1 (new) and 2o + 2 (on a card).
int idObjednavky(int o)
{
    return 10000 + o;
}

// The tours, their base prices, the customers and the one surcharge.
void vlozZaklad(Database &d)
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
    tr.commit();
}

// The staged orders of set Sada.
void vlozObjednavky(Database &d, int Sada)
{
    Transakce tr(d);
    for (int o = Sada * Objednavek; o < (Sada + 1) * Objednavek; ++o) {
        const int objednavatel = 2 * o + 1;
        d.Execute("insert into W_Osoba (Id, Id_Owner, Jmeno, Prijmeni, Ulice, Cislo_Obcanskeho_Prukazu) values "
                  "(?, ?, 'Jana', 'Dvořáková', 'Lidická', '123'), (?, ?, 'Petr', 'Dvořák', NULL, NULL)",
                  {objednavatel, objednavatel, objednavatel + 1, objednavatel});
        d.Execute("insert into W_Objednavka (Id, Vzkaz, Id_Objednavatel, Id_Zajezd, Nastupni_misto) values (?, 'Prosíme', ?, ?, 'Brno')",
                  {idObjednavky(o), objednavatel, QString("ITA/%1").arg(1000 + o % 20)});
        d.Execute("insert into W_ObjPriplatek (Id, Pocet, Id_Objednavka, Id_Priplatek) values (?, 1, ?, 1)",
                  {o + 1, idObjednavky(o)});
    }
    tr.commit();
}

// Marks the orders of set Sada alone and decides their persons: the orderer a new customer,
// the other a customer of the register (a different one for every order), the mobile taken.
void oznac(frmInternet &f, int Sada)
{
    for (int r = 1; r < f.PEditObj->Rows(); ++r) {
        const int o = f.PEditObj->TMatrix(r, Internet::Objednavka::Id).toInt() - idObjednavky(0);
        f.PEditObj->setTMatrix(r, Internet::Objednavka::Znacka, o / Objednavek == Sada ? Zaskrtnuti::Ano : Zaskrtnuti::Ne);
    }
    for (int o = Sada * Objednavek; o < (Sada + 1) * Objednavek; ++o) {
        Internet::Rozhodnuti novy{2 * o + 1, Internet::NovyZakaznik, {}};
        Internet::Rozhodnuti karta{2 * o + 2, QString::number(o * 37 % Zakazniku + 1), {}};
        karta.Prepsat[Internet::Zakaz::Mobil] = true;
        f.Prirazeni.Uloz(novy);
        f.Prirazeni.Uloz(karta);
    }
}

// The click of "Uložit označené" on the marked orders: its time on the clock and of the processor.
std::pair<double, double> klikni(frmInternet &f, ScriptedPrompt &Prompt)
{
    Prompt.answer(Prompt::Yes);
    QElapsedTimer c;
    c.start();
    const double cpu = cpuMs();
    f.cmdUlozit_Click();
    return {ms(c), cpuMs() - cpu};
}

// The import of Sad sets in a fresh process on the database of Nazev (the data file, or the
// database on the test server).
int importuj(const QString &Nazev, int Sad)
{
    App::AppDir = qEnvironmentVariable("KELVORCK_DIR");
    App::Login = "jan";
    App::TmpSuffix = "_jan";
    if (TestDatabaze::postgres())
        nastavDb(Database::openPostgres(qEnvironmentVariable("KELVOR_PG_HOST", "127.0.0.1"),
                                        qEnvironmentVariableIntValue("KELVOR_PG_PORT"), Nazev,
                                        qEnvironmentVariable("KELVOR_PG_USER", "kelvortest"),
                                        qEnvironmentVariable("KELVOR_PG_PASSWORD")));
    else
        nastavDb(Database::openSqlite(Nazev));
    Database &d = db();
    ScriptedPrompt prompt;
    prompt.allowUnscripted();

    QElapsedTimer c;
    c.start();
    double prvni = 0, cpuPrvni = 0;
    {
        frmInternet f;
        f.Form_Load();
        f.show();
        std::printf("review form opened on %d orders: %.0f ms\n", f.PEditObj->Rows() - 1, ms(c));
        oznac(f, 0);
        std::tie(prvni, cpuPrvni) = klikni(f, prompt);
        std::printf("first click in a fresh process, %d orders imported: %.0f ms, processor %.0f ms\n",
                    d.Scalar("select count(*) from K_Smlouva").toInt(), prvni, cpuPrvni);
    }

    QList<double> kliky, pomery, pomeryCpu;
    for (int sada = 1; sada < Sad; ++sada) {
        vlozObjednavky(d, sada);
        frmInternet f;
        f.Form_Load();
        f.show();
        oznac(f, sada);
        // The plain alternative: what the import of the set writes and reads, prepared once, in
        // one transaction.
        const QList<PrikazSql> prikazy = zaznamenej(d, [&] {
            Internet::NacteneObjednavky nactene(d, App::TmpSuffix);
            QList<int> ids;
            for (int o = sada * Objednavek; o < (sada + 1) * Objednavek; ++o)
                ids << idObjednavky(o);
            Internet::KontrolaObjednavek(d, App::TmpSuffix, ids, f.Prirazeni, &nactene);
            Transakce skupina(d);
            for (int id : ids)
                Internet::ImportujObjednavku(d, App::TmpSuffix, id, f.Prirazeni, &nactene);
            Internet::UzavriObjednavky(d, nactene, skupina);
        });
        const auto prehrani = prehraj(d, prikazy, 1);
        if (!prehrani)
            return 1;
        const double hodinyPrehrani = prehrani->hodiny.first(), cpuPrehrani = prehrani->procesor.first();
        const auto [klik, cpuKlik] = klikni(f, prompt);
        const int importovano = d.Scalar("select count(*) from K_Smlouva").toInt() - sada * Objednavek;
        std::printf("click %d, %d orders imported: %.0f ms, processor %.0f ms (%d left, %lld prompts)\n", sada + 1,
                    importovano, klik, cpuKlik, f.PEditObj->Rows() - 1, qlonglong(prompt.shown.size()));
        std::printf("  its %lld statements prepared once in one transaction: %.0f ms, processor %.0f ms; "
                    "ratio %.2f, processor %.2f\n",
                    qlonglong(prikazy.size()), hodinyPrehrani, cpuPrehrani, klik / hodinyPrehrani, cpuKlik / cpuPrehrani);
        if (sada == 1)
            std::printf("ratio of the first click to them %.2f, processor %.2f\n", prvni / hodinyPrehrani,
                        cpuPrvni / cpuPrehrani);
        if (importovano != Objednavek)
            return 1;
        kliky << klik;
        pomery << klik / hodinyPrehrani;
        pomeryCpu << cpuKlik / cpuPrehrani;
    }
    if (kliky.size() > 1) {
        const auto rozpeti = [](QList<double> v) {
            std::sort(v.begin(), v.end());
            return QString("%1 / %2 / %3").arg(v.first(), 0, 'f', 2).arg(v[v.size() / 2], 0, 'f', 2).arg(v.last(), 0, 'f', 2);
        };
        for (double &k : kliky)
            k /= 1000;
        std::printf("clicks 2 to %d, min / median / max: %s s; ratio to their statements %s, processor %s\n", Sad,
                    qPrintable(rozpeti(kliky)), qPrintable(rozpeti(pomery)), qPrintable(rozpeti(pomeryCpu)));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--import") == 0) {
        const int rc = importuj(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        // The connection goes before the application does.
        nastavDb(nullptr);
        return rc;
    }

    const int sad = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 2;
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    vlozZaklad(t.d());
    vlozObjednavky(t.d(), 0);
    QProcess import;
    import.setProcessChannelMode(QProcess::ForwardedChannels);
    import.start(QCoreApplication::applicationFilePath(), {"--import", t.nazev(), QString::number(sad)});
    if (!import.waitForFinished(-1) || import.exitStatus() != QProcess::NormalExit)
        return 1;
    return import.exitCode();
}
