// Another station holds data past the bound of a wait for them (a station stopped in the middle
// of its save). Saves that take those data, and a statement run alone outside any transaction,
// are told so within one bound, also the second of two stations saving one after the other,
// which waits behind the first in the server's queue; they keep their connection and store
// nothing. The bounds are shortened through the seam.
#include <QtTest>
#include <functional>
#include <thread>
#include "TestDatabaze.h"
#include "catalogue/data/Zajezd.h"
#include "contracts/data/DataRezervaci.h"
#include "contracts/data/DataSmlouvy.h"
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/Kody.h"
#include "invoicing/data/CastkyFaktury.h"
#include "invoicing/data/UlozeniFaktury.h"
#include "mainwindow/Registr.h"
#include "mainwindow/frmNastav.h"
#include "participants/data/Autobusy.h"
#include "participants/data/Ubytovani.h"
#include "payments/data/Platby.h"
#include "webimport/data/ImportObjednavek.h"
#include "webimport/data/Internet.h"

namespace {

// Runs each kind of save from two threads while a third connection keeps a row that the save needs
// locked in an open transaction. vlozData fills a fresh database with enough for both stations,
// and druhy() gives for each kind the locking statement, the save and a query whose result would
// change if the save went through. The test reads that query before the lock, lets both stations
// run into their bound, checks message, time and connection, and reads the query again once the
// lock is released. The keys below are shared by the data, the saves and the locking statements.
constexpr int Zajezd = 500, Cena = 600, SmlouvaA = 700, SmlouvaB = 701, FakturaA = 800;
const QString Hotel = "Hotel Roma";
// First day of the tour. The stays and beds run from it to seven days later, and vlozData also
// uses it as the date of maintenance.
const QDate Od(2027, 7, 1);
// The bound of a wait for data, two thirds of the commit's as the seam sets them.
constexpr qint64 Mez = 2000;

// A new contract on the shared tour, with one passenger for each customer given. The customers,
// the tour and the price must already be stored when it is saved.
SmlouvaKUlozeni smlouva(int Inter, const QList<int> &Zakaznici)
{
    SmlouvaKUlozeni s;
    s.inter = Inter;
    s.nova = true;
    s.interZ = Zajezd;
    s.datum = Clock::today();
    for (int k : Zakaznici) {
        CestujiciSmlouvy c;
        // Counted before the passenger is added, so the rows are numbered from 1.
        c.radek = int(s.cestujici.size()) + 1;
        c.interZak = k;
        c.cena = Currency::fromUnits(12900);
        c.ceny << Cena;
        s.cestujici << c;
    }
    // Summed only after the last passenger is in; the amount left to pay is then the whole price.
    s.cena = SectiCenySmlouvy(s.cestujici).celkem();
    s.doplatekKc = s.cena;
    return s;
}

HlavickaFaktury faktura(int Inter)
{
    HlavickaFaktury h;
    h.Inter = Inter;
    h.Nazev = "Odběratel";
    h.DVystav = h.DDan = Clock::today();
    h.DSplat = Clock::today().addDays(14);
    h.TypFa = "S";
    h.DruhFa = "F";
    return h;
}

// One invoice line as a row of text cells. Cells not set here stay empty.
QStringList radekFaktury(int Inter)
{
    QStringList r(RadekFaktury::PocetSloupcu);
    r[RadekFaktury::Pozn] = "Zájezd";
    r[RadekFaktury::Mnozstvi] = "1";
    r[RadekFaktury::MJ] = "os.";
    r[RadekFaktury::KcMJ] = "1000";
    r[RadekFaktury::ProcDane] = "0";
    r[RadekFaktury::Inter] = QString::number(Inter);
    r[RadekFaktury::Radek] = "1";
    // Last, because it computes from the quantity, unit price and tax rate set above.
    PrepoctiRadek(r, 0);
    return r;
}

// What the stations save on: a tour with its price and beds, a bus, customers, two contracts on
// the tour, two receipts of the first, two invoices not issued.
void vlozData(Database &d)
{
    // UdrzbaDat gets a date so that the kind "maintenance asked for", which counts rows where it
    // is null, starts at 0 and would show 1 if its update were stored.
    d.Execute("update S_Param set Inter = 100000, UdrzbaDat = ?", {Od});
    d.Execute("insert into K_Staty (Inter, Stat, Popis) values (99, 'ITA', 'Itálie')");
    // Stat and Ident make up the ITA/1000 by which the web orders below name this tour.
    d.Execute("insert into K_Katalog (Inter, Stat, Ident, Nazev, Od, \"do\", Dny, Cena, PocetMist, Obsazeno, Rezervace, "
              "Volne, Typ, PocetMistA, VlDoprava, UbytOd, UbytDo) "
              "values (?, 'ITA', '1000', 'Řím', ?, ?, 8, 12900, 30, 0, 0, 30, 'Z', 49, 0, ?, ?)",
              {Zajezd, Od, Od.addDays(7), Od, Od.addDays(7)});
    // The price carries the key Cena, the one smlouva() gives to each passenger.
    d.Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) values (?, 1, ?, 'Základní cena', 12900, 1)",
              {Zajezd, Cena});
    // Four beds of one room, all with customer 0. The kind "rooming" puts its customers into the
    // first two, one for each station.
    for (int l = 1; l <= 4; ++l)
        d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak, Od, \"do\") "
                  "values (?, ?, 1, '01', ?, 0, ?, ?)", {Zajezd, Hotel, l, Od, Od.addDays(7)});
    // The number is padded to eight digits after 80, so customer 1 gets 8000000001 and customer 10
    // gets 8000000010, each a different one.
    for (int i = 1; i <= 10; ++i)
        d.Execute("insert into F_Zakaz (Inter, Jmeno, Prijmeni, RCislo, Pozn, Druh) values (?, 'Jan', ?, ?, '', 'V')",
                  {i, QString("Novák%1").arg(i), QString("80%1").arg(i, 8, 10, QChar('0'))});
    // Indexed by position in the bus, with index 0 left unused. Positions 1 to 49 get their own
    // number as the seat, the rest stay 0.
    QList<int> cisla(PoziceAutobusu + 1, 0);
    for (int n = 1; n <= 49; ++n)
        cisla[n] = n;
    UlozAutobus(d, 0, "Setra", cisla);
    // Stored through the program's own save, so it has to follow the tour, price and customers.
    // Customers 5 to 8 stay without a contract for the saves under test.
    ZapisSmlouvu(d, smlouva(SmlouvaA, {1, 2}));
    ZapisSmlouvu(d, smlouva(SmlouvaB, {3}));
    const UdajePlatby u = NactiUdajePlatby(d, SmlouvaA, 1);
    // Two receipts, so that in the kind "payment, deleted" each station has its own to delete.
    for (int i = 0; i < 2; ++i)
        UlozPlatbu(d, u, {"P", Clock::today(), Currency::fromUnits(1000), QString(), QString()});
    // Invoices 800 and 801, one for each station to issue.
    for (int i = 0; i < 2; ++i)
        UlozFakturu(d, faktura(FakturaA + i), {radekFaktury(FakturaA + i)}, true);
    // A web order of one person for each station, on the tour.
    for (int id = 1; id <= 2; ++id) {
        // Persons 11 and 12, each their own orderer, for orders 1 and 2. importuj works out the
        // same keys from the number of the station.
        d.Execute("insert into W_Osoba (Id, Id_Owner, Jmeno, Prijmeni, Ulice, Mesto, PSC) "
                  "values (?, ?, 'Jana', ?, 'Lidická', 'Brno', '60200')", {10 + id, 10 + id, QString("Webová%1").arg(id)});
        d.Execute("insert into W_Objednavka (Id, Vzkaz, Datum_Podani, Id_Objednavatel, Id_Zajezd, Nastupni_misto) "
                  "values (?, '', ?, ?, 'ITA/1000', 'Brno')", {id, Clock::today(), 10 + id});
    }
}

// The web order of station Kdo imported as the clerk imports it; what the import tells as a
// failure is raised.
void importuj(Database &d, int Kdo)
{
    using namespace Internet;
    // Each station has its own suffix, ST0 or ST1, so the snapshots of the two do not replace each
    // other while they run side by side.
    const QString suffix = QString("ST%1").arg(Kdo);
    VytvorSnimky(d, suffix);
    const int id = 1 + Kdo;
    Prirazeni prirazeni;
    // Station 0 takes order 1 with person 11, station 1 order 2 with person 12. The person is
    // decided as a new customer, so no matching is needed.
    prirazeni.Uloz({10 + id, NovyZakaznik, {}});
    NacteneObjednavky nactene(d, suffix);
    // The check and the import share the same nactene, which is built on the snapshot and
    // therefore comes after VytvorSnimky.
    KontrolaObjednavek(d, suffix, {id}, prirazeni, &nactene);
    QString chyba;
    // The import hands its messages to this function. Only those marked as failures are kept, and
    // a later one overwrites an earlier one.
    ImportujObjednavky(d, suffix, {id}, prirazeni, &nactene, {}, [&](const QString &Text, bool Chyba) {
        if (Chyba)
            chyba = Text;
    });
    // Thrown so that the station's thread catches it just as it catches a failure of any other
    // kind of save.
    if (!chyba.isEmpty())
        throw KelvorError(Chyba::Databaze, "Import", chyba);
}

// The keys of the receipts, in their order.
QList<int> prijmy(Database &d)
{
    // Sorted, so the same index means the same receipt on both connections.
    QList<int> out;
    QSqlQuery q = d.OpenRecordset("select Inter from F_PrijDokl order by Inter");
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// A kind of save: the row another station holds, the save of station Kdo (0 or 1) on its own
// connection, and what the data show of what it would store.
struct Druh
{
    // Run by the holder inside its transaction; being "for update", it keeps the row locked until
    // that transaction ends.
    QString drzeny;
    std::function<void(Database &, int Kdo)> uloz;
    // Gives one value, compared as text before and after. It has to be one that a stored save
    // would change, otherwise the comparison proves nothing.
    QString ulozeno;
};

// The 500 here and the 700 below are written out and must stay equal to Zajezd and SmlouvaA. With
// another key no row would be locked and the saves would simply go through.
const QString DrzZajezd = "select Inter from K_Katalog where Inter = 500 for update";
const QString DrzSmlouvu = "select Inter from K_Smlouva where Inter = 700 for update";
const QString DrzParametry = "select Inter from S_Param for update";

// The kinds by name; the name is also the tag of the data row. The saves capture nothing and get
// their connection as an argument, so each thread can run its own copy.
QHash<QString, Druh> druhy()
{
    return {
        {"contract, new", {DrzZajezd, [](Database &d, int Kdo) { ZapisSmlouvu(d, smlouva(900 + Kdo, {5 + Kdo})); },
                           "select count(*) from K_Smlouva"}},
        {"contract, changed", {DrzZajezd,
                               [](Database &d, int Kdo) {
                                   // Each station changes its own contract and adds one passenger:
                                   // 1, 2 becomes 1, 2, 7 and 3 becomes 3, 8. A stored save would
                                   // thus raise the count of passengers.
                                   SmlouvaKUlozeni s = smlouva(Kdo == 0 ? SmlouvaA : SmlouvaB, Kdo == 0 ? QList{1, 2, 7} : QList{3, 8});
                                   s.nova = false;
                                   s.zmeneno = {"Cena"};
                                   ZapisSmlouvu(d, s);
                               },
                               "select count(*) from K_SmlouvaCestujici"}},
        {"contract, cancelled", {DrzZajezd, [](Database &d, int Kdo) { ZrusSmlouvu(d, Kdo == 0 ? SmlouvaA : SmlouvaB); },
                                 "select count(*) from K_Smlouva"}},
        {"payment", {DrzSmlouvu,
                     [](Database &d, int) {
                         // Both stations pay on contract 700, the one held, so they meet on the
                         // same row.
                         UlozPlatbu(d, NactiUdajePlatby(d, SmlouvaA, 1), {"P", Clock::today(), Currency::fromUnits(500), QString(), QString()});
                     },
                     "select count(*) from F_PrijDokl"}},
        {"payment, its key", {DrzParametry,
                              [](Database &d, int) {
                                  // Contract 701 is not the one held, so this payment is stopped
                                  // later than the kind above, at the parameters.
                                  UlozPlatbu(d, NactiUdajePlatby(d, SmlouvaB, 3), {"P", Clock::today(), Currency::fromUnits(500), QString(), QString()});
                              },
                              "select count(*) from F_PrijDokl"}},
        {"payment, deleted", {DrzSmlouvu,
                              [](Database &d, int Kdo) {
                                  // The station's number is the index of its receipt. The result
                                  // is used without a test for empty, relying on the two receipts
                                  // of vlozData.
                                  ZrusPlatbu(d, DruhDokladu::Prijmovy, *NactiDoklad(d, DruhDokladu::Prijmovy, prijmy(d)[Kdo]), true);
                              },
                              "select count(*) from F_PrijDokl"}},
        {"tour editor", {DrzZajezd,
                         [](Database &d, int Kdo) {
                             ::Zajezd z = NactiZajezdKatalogu(d, Zajezd);
                             // The tour is first named Řím, so the query for names starting with
                             // Změněno gives 0 until a save is stored.
                             z.Nazev = QString("Změněno %1").arg(Kdo);
                             z.Zmeneno = {"Nazev"};
                             ZapisZajezd(d, z, {});
                         },
                         "select count(*) from K_Katalog where Nazev like 'Změněno%'"}},
        {"reservations", {DrzZajezd,
                          [](Database &d, int Kdo) {
                              using namespace ::Rezervace;
                              QStringList r(PocetSloupcu);
                              // The next free order number. Neither station stores anything, so
                              // both arrive at the same one.
                              r[Poradi] = QString::number(MaxPoradiRezervaci(d, Zajezd) + 1);
                              r[InterZak] = QString::number(5 + Kdo);
                              r[Mista] = "1";
                              r[VlDoprava] = Zaskrtnuti::Ne;
                              r[Stav] = StavRadku::Novy;
                              UlozRezervace(d, Zajezd, {r});
                          },
                          "select count(*) from K_Rezervace"}},
        {"rooming", {DrzZajezd,
                     [](Database &d, int Kdo) {
                         // Same dates as the beds in vlozData.
                         const PobytZajezdu pobyt{Zajezd, "ITA", Od, Od.addDays(7)};
                         QList<QStringList> radky = NactiLuzka(d, pobyt, Hotel).Radky;
                         radky[Kdo][LuzkaUbytovani::InterZak] = QString::number(1 + Kdo);
                         UlozLuzka(d, pobyt, Hotel, radky);
                     },
                     "select count(*) from K_Ubytovani where InterZak > 0"}},
        {"seating", {DrzZajezd,
                     [](Database &d, int Kdo) {
                         QList<int> zakaznici(PoziceAutobusu + 1, 0);
                         // The array has the shape used for the bus: station 0 seats customer 1 at
                         // position 1, station 1 customer 2 at position 2.
                         zakaznici[1 + Kdo] = 1 + Kdo;
                         UlozObsazeni(d, Zajezd, NactiAutobusy(d).value(0), zakaznici);
                     },
                     "select count(*) from K_Autobus"}},
        {"web import group", {DrzZajezd, importuj, "select count(*) from K_Smlouva"}},
        {"invoice, issued", {DrzParametry, [](Database &d, int Kdo) { VystavFakturu(d, FakturaA + Kdo); },
                             "select count(*) from F_VyfA where coalesce(trim(Faktura), '') <> ''"}},
        {"register, new row", {DrzParametry,
                               [](Database &d, int Kdo) {
                                   // The key cell of the new row is empty here; the statement
                                   // built below reads it as a number from the row it is handed.
                                   QList<QStringList> radky{{"", QString("QQ%1").arg(Kdo), "Nový", StavRadku::Novy}};
                                   UlozRadky(d, radky, {}, [](Database &, const QStringList &r, QLatin1StringView, const QList<int> &) {
                                       return PrikazSql{"insert into K_Staty (Inter, Stat, Popis) values (?, ?, ?)",
                                                        {r[0].toInt(), r[1], r[2]}};
                                   });
                               },
                               "select count(*) from K_Staty"}},
        // One update alone, outside any transaction: the main menu's request for maintenance.
        {"maintenance asked for", {DrzParametry, [](Database &d, int) { NastavParametry(d, {{"UdrzbaDat", QVariant()}}); },
                                   "select count(*) from S_Param where UdrzbaDat is null"}},
        {"settings", {DrzParametry, [](Database &d, int Kdo) { UlozParametry(d, {{"Smlouva", 5000 + Kdo}}); },
                      "select Smlouva from S_Param"}},
    };
}

} // namespace

class tst_cekani : public QObject
{
    Q_OBJECT
private slots:
    void drzenaDataHlasiObeStanice_data()
    {
        QTest::addColumn<QString>("druh");
        const QHash<QString, Druh> d = druhy();
        QStringList nazvy = d.keys();
        // A QHash gives its keys in no fixed order; sorted, the data rows run in the same order
        // every time.
        nazvy.sort();
        for (const QString &n : nazvy)
            QTest::newRow(qPrintable(n)) << n;
    }
    void drzenaDataHlasiObeStanice()
    {
        if (!TestDatabaze::postgres())
            QSKIP("the rows another station holds are the server's");
        QFETCH(QString, druh);
        const Druh k = druhy().value(druh);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        vlozData(t.d());
        // Read before the lock is taken and before either station starts.
        const QString ulozeno = t.d().Scalar(k.ulozeno).toString();
        // 3000 ms for the commit, so a wait for data ends after two thirds of it, the 2000 ms of
        // Mez.
        Database::NastavCekaniNaPotvrzeni(Mez * 3 / 2);
        // The bound is set for the whole process. The guard puts it back also when a failed check
        // leaves the test early.
        const auto zpet = qScopeGuard([] { Database::NastavCekaniNaPotvrzeni(45000); });

        const std::unique_ptr<Database> drzitel = t.otevri();
        Transakce drzi(*drzitel);
        // finish() closes only the result; the row stays locked because the transaction drzi is
        // still open.
        drzitel->OpenRecordset(k.drzeny).finish();
        // The second station starts a quarter of the bound after the first.
        struct Vysledek
        {
            QString chyba;
            qint64 trvalo = 0;
            // Starts as true, so the check of the connection passes only after the thread has
            // really asked.
            bool ztraceno = true;
        };
        // Each thread writes only its own element, and the elements are read after the join, so no
        // lock is needed.
        Vysledek v[2];
        std::thread stanice[2];
        for (int i = 0; i < 2; ++i) {
            if (i == 1)
                QThread::msleep(Mez / 4);
            // The station's number is copied, because the loop changes i while the thread runs.
            // The rest is taken by reference and outlives the threads, which are joined below.
            stanice[i] = std::thread([&, i] {
                // Opened inside the thread, since a Qt database connection may be used only in the
                // thread that created it. The clock starts afterwards, so opening does not count.
                std::unique_ptr<Database> d = t.otevri();
                QElapsedTimer cas;
                cas.start();
                try {
                    k.uloz(*d, i);
                    // Not an empty text, so that a save that went through fails the check below
                    // with a readable reason.
                    v[i].chyba = "stored";
                } catch (const KelvorError &e) {
                    v[i].chyba = e.Description;
                }
                v[i].trvalo = cas.elapsed();
                v[i].ztraceno = d->Ztraceno();
            });
        }
        // Joined before the first check: a failed check returns from the test, and destroying a
        // thread still joinable ends the whole program.
        for (std::thread &s : stanice)
            s.join();
        // The time must be at least 1800 ms and under 3000 ms. A station that waited two bounds in
        // turn would need about 4000 and fail.
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(v[i].chyba.contains(Chyba::DrziJinaStanice), qPrintable(v[i].chyba));
            QVERIFY(!v[i].ztraceno);
            // One bound each, with a margin for a loaded machine; not two bounds in turn.
            QVERIFY2(v[i].trvalo >= Mez - 200 && v[i].trvalo < Mez * 3 / 2, qPrintable(QString::number(v[i].trvalo)));
        }
        // Releases the row; the holder itself has changed nothing, so any difference in the last
        // comparison would come from a station's save.
        drzi.commit();
        QCOMPARE(t.d().Scalar(k.ulozeno).toString(), ulozeno);
    }
};

QTEST_GUILESS_MAIN(tst_cekani)
#include "tst_cekani.moc"
