// The data of the web orders: snapshots, lists, surcharge and tour, the customer searches of
// the matching, the decisions and the rejection of an order.
#include <QtTest>
#include <QSqlQuery>
#include "webimport/data/Internet.h"
#include "core/data/Database.h"
#include "TestDatabaze.h"
#include "WebObjednavky.h"

using namespace Internet;

// Drives the functions of the web orders against a database of its own for each test. Most tests
// stage the orders in the W_ tables, have VytvorSnimky copy them into tables named with Suffix,
// and read through that same suffix, so staging has to come before the snapshot. A second
// connection from otevri() plays another station where the live tables have to change behind the
// snapshot. Results come back mostly as rows of text, picked by column index and compared in
// order.
static const QString Suffix = "_jan";

// Qt Test runs init and cleanup around each test function and around each data row, so a row never
// sees what an earlier one deleted, dropped or inserted.
class tst_webobjednavky : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabaze> t;

    // The staged orders, snapshot taken.
    Database &pripravena()
    {
        // Staged first: the snapshot holds only what the W_ tables contain at the moment it is
        // taken.
        WebObjednavky::vloz(*t);
        VytvorSnimky(t->d(), Suffix);
        return t->d();
    }
    // One column of the rows, in their order, so a comparison checks which rows came and how they
    // are sorted. Every row has to be longer than Sloupec.
    static QStringList sloupec(const QList<QStringList> &Radky, int Sloupec)
    {
        QStringList out;
        for (const QStringList &r : Radky)
            out << r[Sloupec];
        return out;
    }

private slots:
    void init() { t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace); }
    void cleanup() { t.reset(); }

    // The flag and a snapshot that a second opening replaces with what the W_ tables hold then.
    void snimky()
    {
        Database &d = pripravena();
        NastavPrenos(d, true);
        QCOMPARE(d.Scalar("select wprenos from s_param").toInt(), 1);
        NastavPrenos(d, false);
        QCOMPARE(d.Scalar("select wprenos from s_param").toInt(), 0);

        QCOMPARE(sloupec(NactiObjednavky(d, Suffix), Objednavka::Id), QStringList({"9001", "9002"}));
        // Deleted through another connection, in the live table only. The list still has two
        // orders, which shows that it is read from the snapshot.
        t->otevri()->Execute("delete from W_Objednavka where id = 9001");
        QCOMPARE(NactiObjednavky(d, Suffix).size(), 2);
        VytvorSnimky(d, Suffix);
        // The second snapshot replaces the first. Had it been added to the first, 9001 would still
        // be listed and 9002 would come twice.
        QCOMPARE(sloupec(NactiObjednavky(d, Suffix), Objednavka::Id), QStringList({"9002"}));
        for (const char *n : {"tmp_wob", "tmp_wos", "tmp_wop", "tmp_wpr", "tmp_wmi", "tmp_wte", "tmp_wza"})
            QVERIFY2(d.ExistujeTabulka(n + Suffix), n);
        // A missing source: nothing replaced.
        d.Execute("drop table W_Zajezd");
        // One missing source is enough to fail the whole call. The orders can still be read from
        // the snapshot taken before it.
        QVERIFY_THROWS_EXCEPTION(KelvorError, VytvorSnimky(d, Suffix));
        QCOMPARE(NactiObjednavky(d, Suffix).size(), 1);
    }

    void objednavky()
    {
        Database &d = pripravena();
        const QList<QStringList> r = NactiObjednavky(d, Suffix);
        QCOMPARE(r[0], QStringList({"9001", "N", "Prosíme o pokoj s výhledem", "01.03.2026", "", "", "", "1",
                                    "ITA-1234", "Brno", "X"}));
        // This tour is not in the catalogue, as priplatekAZajezd shows, yet the order is listed
        // with it: the list does not depend on the tour being found.
        QCOMPARE(r[1][Objednavka::Zajezd], QString("ESP-77"));
    }

    // The first three characters, a dash, then everything from the fifth on. The fourth is dropped
    // whether it is X or a slash, so ITAX1234 and ITA/1234 give the same text. Three characters
    // alone still get the dash, and an empty id stays empty.
    void textZajezdu_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("ITAX1234") << "ITAX1234" << "ITA-1234";
        QTest::newRow("ITA/1234") << "ITA/1234" << "ITA-1234";
        QTest::newRow("three") << "ITA" << "ITA-";
        QTest::newRow("none") << "" << "";
    }
    void textZajezdu()
    {
        QFETCH(QString, id);
        QFETCH(QString, text);
        QCOMPARE(TextZajezdu(id), text);
    }

    // The orderer and those ordered with them, in Czech order; others' persons and a missing orderer none.
    void osoby()
    {
        Database &d = pripravena();
        const QList<QStringList> r = NactiOsoby(d, Suffix, 1);
        // By plain character codes Č sorts after N, which would put Novák first, so this order
        // holds only with Czech sorting.
        QCOMPARE(sloupec(r, Osoba::Prijmeni), QStringList({"Černá", "Černý", "Novák"}));
        QCOMPARE(sloupec(r, Osoba::Znacka), QStringList({"N", "N", "N"}));
        QCOMPARE(r[1][Osoba::DatumNarozeni], QString("01.01.1980"));
        // Grouped for display. The same person's row in radkyPrirazeni carries the code as 1100,
        // without the space.
        QCOMPARE(r[1][Osoba::PSC], QString("1 100"));
        // The orderer 5 comes before 4, so the rows are not sorted by Id.
        QCOMPARE(sloupec(NactiOsoby(d, Suffix, 5), Osoba::Id), QStringList({"5", "4"}));
        QVERIFY(NactiOsoby(d, Suffix, std::nullopt).isEmpty());
        QVERIFY(NactiOsoby(d, Suffix, 2).size() == 1);
    }

    void priplatekAZajezd()
    {
        Database &d = pripravena();
        const auto p = PrvniPriplatek(d, Suffix, 9001);
        QVERIFY(p);
        QCOMPARE(p->Nazev, QString("Jednolůžkový pokoj"));
        QCOMPARE(p->Cena, Currency::fromRaw(25005000));
        QCOMPARE(p->Pocet, 2);
        // An order without a surcharge gives an empty result, not an error and not a surcharge of
        // zero.
        QVERIFY(!PrvniPriplatek(d, Suffix, 9002));
        // A surcharge row without its surcharge shows none.
        d.Execute("insert into " + Tabulka(Snimek::ObjPriplatky, Suffix) + " (id, pocet, id_objednavka) values (3, 1, 9002)");
        // The row went straight into the snapshot table, because that is where PrvniPriplatek
        // reads. It names no surcharge, and the answer is the same as with no row at all.
        QVERIFY(!PrvniPriplatek(d, Suffix, 9002));

        // Spaces around the text do not keep the tour from being found.
        const auto z = NajdiZajezd(d, " ITA-1234 ");
        // A failed QVERIFY leaves the test at once, so the lines below never read an empty result.
        QVERIFY(z);
        QCOMPARE(z->Nazev, QString("Řím a Florencie"));
        QCOMPARE(z->PocetMist, 45);
        QCOMPARE(z->Od, QDate(2026, 6, 1));
        QCOMPARE(z->Do, QDate(2026, 6, 8));
        QVERIFY(!NajdiZajezd(d, "ESP-77"));
        // This is what TextZajezdu makes of a bare ITA. The country alone must not pick some tour
        // of that country.
        QVERIFY(!NajdiZajezd(d, "ITA-"));
    }

    // Each search its lowest customer, each customer once, only searches 1 to 4 pick.
    void kandidati_data()
    {
        QTest::addColumn<int>("osoba");
        QTest::addColumn<QStringList>("kandidati");   // Inter, "*" when picked
        QTest::newRow("by birth number, then again by name and date") << 1 << QStringList{"101*"};
        QTest::newRow("date only, not picked") << 2 << QStringList{"103"};
        QTest::newRow("nobody") << 3 << QStringList{};
        QTest::newRow("blank numbers skip their searches") << 10 << QStringList{};
        QTest::newRow("identity card in the passport field") << 11 << QStringList{"104*"};
        QTest::newRow("empty names meet empty names") << 12 << QStringList{"105*"};
        QTest::newRow("no names meet nobody") << 13 << QStringList{};
        QTest::newRow("birth number with another slash") << 14 << QStringList{};
        QTest::newRow("birth number alone") << 15 << QStringList{"109*"};
        // The server keeps no staged text with a NUL.
        if (!TestDatabaze::postgres())
            QTest::newRow("a NUL in the passport and the surname meets nobody by them") << 16 << QStringList{"103"};
    }
    void kandidati()
    {
        QFETCH(int, osoba);
        QFETCH(QStringList, kandidati);
        // Not through pripravena(), which would take the snapshot before the persons added below
        // are staged.
        WebObjednavky::vloz(*t);
        {
            auto w = t->otevri();
            WebObjednavky::vlozOsobu(*w, 10, 10, "Jan", "Bez", " ", QVariant(), "  ", "");
            // Customer 106 has blank numbers just as person 10 has. If blanks were compared like
            // other values, this customer would turn up as a match.
            WebObjednavky::vlozZakaznika(*w, 106, "Ivo", "Mezera", " ", QVariant(), " ");
            // The surnames Pasová and Jiná differ and neither side has a birth number or date, so
            // 104 can be found only by AB123.
            WebObjednavky::vlozOsobu(*w, 11, 11, "Olga", "Pasová", QVariant(), QVariant(), QVariant(), "AB123");
            WebObjednavky::vlozZakaznika(*w, 104, "Olga", "Jiná", QVariant(), QVariant(), "AB123");
            WebObjednavky::vlozOsobu(*w, 12, 12, "", "");
            WebObjednavky::vlozZakaznika(*w, 105, "", "");
            // Null names, unlike the empty ones of person 12. In SQL a null equals nothing, not
            // even another null, so person 13 meets neither 107 nor 105.
            WebObjednavky::vlozOsobu(*w, 13, 13, QVariant(), QVariant());
            WebObjednavky::vlozZakaznika(*w, 107, QVariant(), QVariant());
            // Numbers are compared as they are written: 8001011234 does not meet 800101/1234 of
            // customer 108.
            WebObjednavky::vlozOsobu(*w, 14, 14, "Karel", "Lomený", "8001011234");
            // Person 1 has this birth number too, yet that person's data row expects 101 alone,
            // since a search gives only its lowest customer.
            WebObjednavky::vlozZakaznika(*w, 108, "Karel", "Jiný", "800101/1234");
            // First name and surname both differ from those of customer 109. The equal birth
            // number is enough by itself, and it picks the customer.
            WebObjednavky::vlozOsobu(*w, 15, 15, "Pavel", "Rodný", "850505/5555");
            WebObjednavky::vlozZakaznika(*w, 109, "Petr", "Jiný", "850505/5555");
            // Staged only for its own data row, which exists only on SQLite, so the statement with
            // char(0) never reaches the server.
            if (osoba == 16) {
                WebObjednavky::vlozOsobu(*w, 16, 16, "Olga", "Jiná", QVariant(), QDate(1982, 5, 5), "AB123");
                // Without the added NUL the surname and AB123 would both lead to customer 104.
                // With it only the birth date is left to match, which finds 103 and does not pick
                // it.
                w->Execute("update W_Osoba set Prijmeni = 'Jiná' || char(0), Cislo_Pasu = 'AB123' || char(0) where Id = 16");
            }
        }
        VytvorSnimky(t->d(), Suffix);
        const auto o = NajdiKandidaty(t->d(), Tabulka(Snimek::Osoby, Suffix), osoba);
        QVERIFY(o);
        QCOMPARE(o->Radek[Zakaz::Id], QString::number(osoba));
        QStringList nalezeni;
        // The text is the customer's key, with a star when the matching has picked it: 101* is
        // picked, 103 only offered.
        for (const Kandidat &k : o->Kandidati)
            nalezeni << k.Radek[Zakaz::Id] + (k.Predvybrat ? "*" : "");
        QCOMPARE(nalezeni, kandidati);
    }

    // The web person's row as the matching shows it, and a candidate's.
    void radkyPrirazeni()
    {
        Database &d = pripravena();
        // A person who is not in the snapshot gives an empty result, unlike a person without
        // candidates, who gives a row and an empty list.
        QVERIFY(!NajdiKandidaty(d, Tabulka(Snimek::Osoby, Suffix), 77));
        const auto o = NajdiKandidaty(d, Tabulka(Snimek::Osoby, Suffix), 1);
        // The web person is laid out in the columns of a customer, so the two rows can be compared
        // cell by cell. Missing values are empty text.
        QCOMPARE(o->Radek, QStringList({"1", "1", "", "Tomáš", "Černý", "800101/1234", "01.01.1980", "", "", "", "tomas@example.cz",
                                        "Brno", "Údolní 12", "1100", "", "", ""}));
        QCOMPARE(o->Kandidati[0].Radek[Zakaz::DatNarozeni], QString("01.01.1980"));
        QCOMPARE(o->Kandidati[0].Radek[Zakaz::Ulice], QString());
    }

    // Deciding again replaces the person's decision and moves it to the end.
    void prirazeni()
    {
        Prirazeni p;
        p.Uloz({1, "101", {}});
        p.Uloz({2, NovyZakaznik, {}});
        // The decisions go from 1 with 101, 2 with a new customer, to 2 with a new customer, 1
        // with 102. The size stays at two because a person has one decision.
        Rozhodnuti znovu{1, "102", {}};
        znovu.Prepsat[Zakaz::Email] = true;
        p.Uloz(znovu);
        QCOMPARE(p.Polozky().size(), 2);
        QCOMPARE(p.Polozky()[0].Osoba, 2);
        QCOMPARE(p.Polozky()[1].Zakaznik, QString("102"));
        QVERIFY(p.Najdi(1)->Prepsat[Zakaz::Email]);
        QVERIFY(!p.Najdi(3));
        p.Vyprazdni();
        QVERIFY(p.Polozky().isEmpty());
    }

    // Out of the snapshot and the staging: one another station has imported meanwhile keeps its
    // one answer and is said; one the transfer program has removed is acknowledged all the same.
    void zruseni()
    {
        Database &d = pripravena();
        // The answers as id:typ. Below, 1 stands beside an order imported elsewhere and 0 beside
        // one cancelled here.
        auto prenos = [&d] {
            QSqlQuery q = d.OpenRecordset("select id, typ from W_Prenos order by id");
            QStringList p;
            while (q.next())
                p << q.value(0).toString() + ":" + q.value(1).toString();
            return p;
        };
        std::unique_ptr<Database> jina = t->otevri();
        jina->Execute("delete from W_Objednavka where id = 9001");
        jina->Execute("insert into W_Prenos (Id, Typ) values (9001, 1)");
        // The answer 9001:1 is already there, so the call returns its sentence and adds no second
        // answer. The order still leaves this station's snapshot.
        QCOMPARE(ZrusObjednavku(d, Suffix, 9001),
                 QString("Objednávka 9001 již mezi objednávkami z internetu není, mezitím byla importována nebo "
                         "zrušena. Objednávka nebude zrušena."));
        QCOMPARE(prenos(), QStringList({"9001:1"}));
        QCOMPARE(sloupec(NactiObjednavky(d, Suffix), Objednavka::Id), QStringList({"9002"}));

        jina->Execute("delete from W_Objednavka where id = 9002");
        // This order is gone from the staging as well, but without an answer in W_Prenos. That
        // difference makes the call succeed and write 9002:0.
        QCOMPARE(ZrusObjednavku(d, Suffix, 9002), QString());
        QCOMPARE(prenos(), QStringList({"9001:1", "9002:0"}));
        QVERIFY(NactiObjednavky(d, Suffix).isEmpty());
        // Cancelling takes the orders only; the staged persons stay.
        QCOMPARE(d.Scalar("select count(*) from W_Osoba").toInt(), 5);
    }
};

QTEST_GUILESS_MAIN(tst_webobjednavky)
#include "tst_webobjednavky.moc"
