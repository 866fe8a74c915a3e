#include <QtTest>
#include "Ucastnici.h"
#include "TestDatabaze.h"
#include "helpers/Chyby.h"
#include "participants/data/Autobusy.h"
#include "../contracts/VlaknoStanice.h"
#include <latch>

// A plan with seats on the given positions, numbered by position.
static QList<int> plan(const QList<int> &Pozice)
{
    QList<int> p(PoziceAutobusu + 1, 0);
    for (int n : Pozice)
        p[n] = n;
    return p;
}

static QList<int> plny()
{
    QList<int> p(PoziceAutobusu + 1, 0);
    for (int n = 1; n <= PoziceAutobusu; ++n)
        p[n] = n;
    return p;
}

class TestAutobusData : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataUcastniku> m_d;

private slots:
    void init() { m_d = std::make_unique<DataUcastniku>(); }
    void cleanup() { m_d.reset(); }

    void precislovani_data()
    {
        QTest::addColumn<int>("poradi");
        QTest::addColumn<QList<int>>("prvni");    // the positions given 1, 2, 3 ... on a full plan
        QTest::addColumn<QList<int>>("ridky");    // on a plan with seats on 1, 3, 7, 12, 65
        QTest::newRow("rady zleva") << int(Cislovani::RadyZleva) << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{1, 3, 7, 12, 65};
        QTest::newRow("rady zprava") << int(Cislovani::RadyZprava) << QList<int>{5, 4, 3, 2, 1, 10}
                                     << QList<int>{3, 1, 7, 12, 65};
        QTest::newRow("2+1+2 zleva") << int(Cislovani::DvaJednaDvaZleva) << QList<int>{1, 2, 6, 7, 11, 12}
                                      << QList<int>{1, 7, 12, 3, 65};
        QTest::newRow("2+1+2 zprava") << int(Cislovani::DvaJednaDvaZprava) << QList<int>{5, 4, 10, 9, 15, 14}
                                       << QList<int>{65, 3, 1, 7, 12};
        QTest::newRow("sloupce zleva") << int(Cislovani::SloupceZleva) << QList<int>{1, 6, 11, 16, 21, 26}
                                        << QList<int>{1, 7, 12, 3, 65};
        QTest::newRow("sloupce zprava") << int(Cislovani::SloupceZprava) << QList<int>{5, 10, 15, 20, 25, 30}
                                         << QList<int>{65, 3, 7, 12, 1};
    }
    // Each order visits all 65 positions once; seats are numbered in it, gaps skipped.
    void precislovani()
    {
        QFETCH(int, poradi);
        QFETCH(QList<int>, prvni);
        QFETCH(QList<int>, ridky);
        const auto p = Cislovani(poradi);
        QList<int> vse = PoradiPozic(p);
        QCOMPARE(vse.mid(0, prvni.size()), prvni);
        std::sort(vse.begin(), vse.end());
        QCOMPARE(vse, plny().mid(1));
        const QList<int> plna = Precisluj(plny(), p);
        for (int i = 0; i < prvni.size(); ++i)
            QCOMPARE(plna[prvni[i]], i + 1);
        const QList<int> r = Precisluj(plan({1, 3, 7, 12, 65}), p);
        for (int i = 0; i < ridky.size(); ++i)
            QCOMPARE(r[ridky[i]], i + 1);
        QCOMPARE(std::count_if(r.begin(), r.end(), [](int c) { return c > 0; }), 5);
    }

    // 2+1+2 from the left: the left pairs 1..26, the middle 27..39, the right pairs 40..65.
    void dvaJednaDvaPlny()
    {
        const QList<int> c = Precisluj(plny(), Cislovani::DvaJednaDvaZleva);
        QCOMPARE(c[1], 1);
        QCOMPARE(c[2], 2);
        QCOMPARE(c[6], 3);
        QCOMPARE(c[62], 26);
        QCOMPARE(c[3], 27);
        QCOMPARE(c[63], 39);
        QCOMPARE(c[4], 40);
        QCOMPARE(c[65], 65);
    }

    // A new layout keeps its numbers; a stored 0, negative or null is no seat; equal numbers
    // and numbers past 32767 are refused with nothing written.
    void rozlozeni()
    {
        Database &d = db();
        const int k = UlozAutobus(d, 0, "Setra", plan({7, 8}));
        QVERIFY(k > 0);
        QCOMPARE(TypAutobusu(d, k).value(), "Setra");
        QList<int> r = NactiRozlozeni(d, k).value();
        QCOMPARE(r[7], 7);
        QCOMPARE(r[8], 8);
        QCOMPARE(r[1], 0);
        d.Execute("update S_Autobus set I1=-3, I2=null, I7=5 where Inter=?", {k});
        r = NactiRozlozeni(d, k).value();
        QCOMPARE(r[1], 0);
        QCOMPARE(r[2], 0);
        QCOMPARE(r[7], 5);

        QList<int> stejna = plan({7, 8});
        stejna[8] = 7;
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozAutobus(d, k, "Setra", stejna));
        QList<int> velke = plan({7});
        velke[7] = 40000;
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozAutobus(d, 0, "Velký", velke));
        QCOMPARE(NactiAutobusy(d).size(), 1);
        QCOMPARE(NactiRozlozeni(d, k).value()[8], 8);

        UlozAutobus(d, k, "Setra", plan({1}));
        QCOMPARE(NactiRozlozeni(d, k).value(), plan({1}));
        PrejmenujAutobus(d, k, "Karosa");
        QCOMPARE(NactiAutobusy(d).first().Typ, "Karosa");
    }

    // A layout deleted at another station: its update and rename say so and write nothing.
    void smazanyJinde()
    {
        Database &d = db();
        const int k = UlozAutobus(d, 0, "Setra", plan({1}));
        QVERIFY(SmazAutobus(d, k));
        QVERIFY(!NactiRozlozeni(d, k));
        try {
            UlozAutobus(d, k, "Setra", plan({1}));
            QFAIL("saved a deleted layout");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, TextAutobusNeexistuje);
        }
        QVERIFY_THROWS_EXCEPTION(KelvorError, PrejmenujAutobus(d, k, "Jiný"));
        QCOMPARE(d.Scalar("select count(*) from S_Autobus").toInt(), 0);
    }

    // A layout that a tour's seating uses cannot be deleted.
    void smazaniPouziteho()
    {
        Database &d = db();
        const int k = UlozAutobus(d, 0, "Setra", plan({1, 2}));
        UlozObsazeni(d, 100, {k, {}}, {0, 10});
        QVERIFY(!SmazAutobus(d, k));
        QVERIFY(NactiRozlozeni(d, k));
    }

    // The layout deleted at another station after the seating window read it, for a new
    // seating or one moved to it from the tour's stored layout: the seating is refused, naming
    // it, and the stored seating stays; nobody seated needs no layout.
    void obsazeniSmazaneho_data()
    {
        QTest::addColumn<bool>("ulozene"); // the tour's seating stored on another layout
        QTest::newRow("new seating") << false;
        QTest::newRow("moved from another layout") << true;
    }
    void obsazeniSmazaneho()
    {
        QFETCH(bool, ulozene);
        Database &d = db();
        if (ulozene)
            UlozObsazeni(d, 100, {UlozAutobus(d, 0, "Karosa", plan({1, 2})), "Karosa"}, {0, 0, 10});
        const auto obsazeni = [&] {
            const std::optional<ObsazeniAutobusu> o = NactiObsazeniAutobusu(d, 100);
            return o ? QVariantList{o->InterAut, QVariant::fromValue(o->Zakaznici)} : QVariantList();
        };
        const QVariantList pred = obsazeni();
        const int k = UlozAutobus(d, 0, "Setra", plan({1, 2}));
        QVERIFY(SmazAutobus(*m_d->databaze.otevri(), k));
        try {
            UlozObsazeni(d, 100, {k, "Setra "}, {0, 10});
            QFAIL("saved on a deleted layout");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QString("Definice autobusu „Setra“ již neexistuje."));
        }
        QVERIFY(!d.inTransaction());
        QCOMPARE(obsazeni(), pred);
        UlozObsazeni(d, 100, {k, "Setra"}, QList<int>(PoziceAutobusu + 1, 0));
    }

    // A layout's deletion and a seating on it saved at one moment, 20 times: either the
    // deletion is refused (the layout in use) or the seating (the layout gone); never a seating
    // on a layout that is not there.
    void smazaniPriObsazeni()
    {
        for (int i = 0; i < 20; ++i) {
            const int k = UlozAutobus(db(), 0, "Setra", plan({1, 2}));
            std::latch start(2);
            bool smazano = false;
            {
                VlaknoStanice mazani([&] {
                    auto d = m_d->databaze.otevri();
                    start.arrive_and_wait();
                    smazano = SmazAutobus(*d, k);
                });
                VlaknoStanice obsazeni([&] {
                    auto d = m_d->databaze.otevri();
                    start.arrive_and_wait();
                    UlozObsazeni(*d, 100, {k, "Setra"}, {0, 10});
                });
                QVERIFY(mazani.skonci());
                QVERIFY(obsazeni.skonci());
                QCOMPARE(mazani.chyba(), QString());
                QCOMPARE(obsazeni.chyba(), smazano ? QString("Definice autobusu „Setra“ již neexistuje.") : QString());
            }
            QCOMPARE(NactiObsazeniAutobusu(db(), 100).has_value(), !smazano);
            QCOMPARE(db().Scalar("select count(*) from K_Autobus a where not exists "
                                 "(select 1 from S_Autobus s where s.Inter=a.InterAut)").toInt(), 0);
            SmazObsazeni(db(), 100);
            QVERIFY(smazano || SmazAutobus(db(), k));
        }
    }

    // A failing insert leaves no row behind, and on SQLite no used key (on the server its key,
    // drawn apart, is a gap).
    void chybaUlozeni()
    {
        Database &d = db();
        const int citac = d.Scalar("select Inter from S_Param").toInt();
        d.Execute("drop table S_Autobus");
        QVERIFY_THROWS_EXCEPTION(KelvorError, UlozAutobus(d, 0, "Setra", plan({1})));
        QCOMPARE(d.Scalar("select Inter from S_Param").toInt(), citac + (TestDatabaze::postgres() ? 1 : 0));
    }

    // Only travellers without own transport, contract by contract, in their order.
    void cestujici()
    {
        const QList<CestujiciAutobusu> c = NactiCestujiciAutobusu(db(), 100);
        QCOMPARE(c.size(), 2);
        QCOMPARE(c[0].Jmeno, "Novák Jan");
        QCOMPARE(c[0].InterZak, 10);
        QCOMPARE(c[1].Jmeno, "Nováková Eva");
        QCOMPARE(c[1].Smlouva, 500);
        db().Execute("update K_Smlouva set VlDoprava=1 where Inter=500");
        QVERIFY(NactiCestujiciAutobusu(db(), 100).isEmpty());
    }

    // A re-save keeps the photo; a seating with nobody seated deletes the row and the photo.
    void obsazeni()
    {
        Database &d = db();
        const int k = UlozAutobus(d, 0, "Setra", plan({7}));
        QVERIFY(!NactiObsazeniAutobusu(d, 100));
        QVERIFY(!FotoAutobusu(d, 100));
        QList<int> z(PoziceAutobusu + 1, 0);
        z[7] = 10;
        UlozObsazeni(d, 100, {k, {}}, z);
        QCOMPARE(FotoAutobusu(d, 100).value(), "");
        PriradFoto(d, 100, "bus.jpg");
        z[7] = 11;
        UlozObsazeni(d, 100, {k, {}}, z);
        const ObsazeniAutobusu o = NactiObsazeniAutobusu(d, 100).value();
        QCOMPARE(o.InterAut, k);
        QCOMPARE(o.Zakaznici[7], 11);
        QCOMPARE(o.PictureName, "bus.jpg");
        UlozObsazeni(d, 100, {k, {}}, QList<int>(PoziceAutobusu + 1, 0));
        QVERIFY(!NactiObsazeniAutobusu(d, 100));
        QVERIFY(!FotoAutobusu(d, 100));
    }

    void posadka()
    {
        db().Execute("update K_Katalog set Ridic='  Karel Řidič ', Dopravce='Bus a.s.' where Inter=100");
        const PosadkaZajezdu p = NactiPosadku(db(), 100);
        QCOMPARE(p.Ridic, "Karel Řidič");
        QCOMPARE(p.Dopravce, "Bus a.s.");
        QCOMPARE(NactiPosadku(db(), 999).Ridic, "");
    }

    void oblasti_data()
    {
        QTest::addColumn<int>("pozice");
        QTest::addColumn<QString>("oblast");
        QTest::newRow("1") << 1 << "A12:A14";
        QTest::newRow("5") << 5 << "I12:I14";
        QTest::newRow("6") << 6 << "A15:A17";
        QTest::newRow("13") << 13 << "E18:E20";
        QTest::newRow("65") << 65 << "I48:I50";
    }
    void oblasti()
    {
        QFETCH(int, pozice);
        QFETCH(QString, oblast);
        QCOMPARE(OblastMista(pozice), oblast);
    }
};

QTEST_MAIN(TestAutobusData)
#include "tst_autobus_data.moc"
