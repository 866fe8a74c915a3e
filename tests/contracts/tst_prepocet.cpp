#include <QtTest>
#include "core/data/Database.h"
#include "catalogue/data/PrepoctiZajezd.h"
#include "BezChyby.h"
#include "TestDatabaze.h"
#include "VlaknoStanice.h"

// The place counters of a tour, recounted from its contracts' travellers.
class TestPrepocet : public QObject
{
    Q_OBJECT

    // Contract Smlouva of tour Zajezd with Cestujicich travellers.
    static void smlouva(Database &d, int Smlouva, int Zajezd, int Cestujicich)
    {
        d.Execute("INSERT INTO K_Smlouva (Inter, Ident, InterZ) VALUES (?, ?, ?)", {Smlouva, Smlouva, Zajezd});
        for (int i = 0; i < Cestujicich; ++i)
            d.Execute("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak) VALUES (?, ?, ?)",
                      {Smlouva, i, 10 + i});
    }

    static QList<QVariant> citace(Database &d, int Zajezd)
    {
        QSqlQuery q = d.OpenRecordset("SELECT Obsazeno, Volne FROM K_Katalog WHERE Inter = ?", {Zajezd});
        if (!q.next())
            return {};
        return {q.value(0), q.value(1)};
    }

private slots:
    void prepocet_data()
    {
        QTest::addColumn<QVariant>("pocetMist");
        QTest::addColumn<QVariant>("rezervace");
        QTest::addColumn<int>("obsazeno");
        QTest::addColumn<int>("volne");
        // Travellers of tour 100: 3 + 2 + 0 (an empty contract), own transport included.
        QTest::newRow("volno") << QVariant(40) << QVariant(5) << 5 << 30;
        // Overbooked: the recount refuses nothing and shows the shortage.
        QTest::newRow("přeplněno") << QVariant(5) << QVariant(2) << 5 << -2;
        QTest::newRow("bez počtu míst a rezervací") << QVariant() << QVariant() << 5 << -5;
        // A real another tool left in the 16-bit column counts as the whole number the program
        // reads (and the editor shows): the free places stay whole.
        QTest::newRow("reálné číslo") << QVariant(40.5) << QVariant(0) << 5 << 36;
    }

    void prepocet()
    {
        QFETCH(QVariant, pocetMist);
        QFETCH(QVariant, rezervace);
        QFETCH(int, obsazeno);
        QFETCH(int, volne);
        TestDatabaze t(TestDatabaze::Tabulky);
        Database &d = t.d();
        if (pocetMist.typeId() == QMetaType::Double && d.engine() == Database::PostgreSQL)
            QSKIP("The server's SMALLINT holds no real");
        d.Execute("INSERT INTO K_Katalog (Inter, PocetMist, Obsazeno, Rezervace, Volne) VALUES "
                  "(100, ?, 99, ?, 99), (200, 45, 7, 0, 38)",
                  {pocetMist, rezervace});
        smlouva(d, 1, 100, 3);
        smlouva(d, 2, 100, 2);
        smlouva(d, 3, 100, 0);
        smlouva(d, 4, 200, 4);
        BEZ_CHYBY(PrepoctiZajezd(d, 100));
        QCOMPARE(citace(d, 100), (QList<QVariant>{obsazeno, volne}));
        QCOMPARE(citace(d, 100).value(1).toString(), QString::number(volne));
        // Another tour is not touched; a tour that is gone is no error.
        QCOMPARE(citace(d, 200), (QList<QVariant>{7, 38}));
        PrepoctiZajezd(d, 999);
        QCOMPARE(d.Scalar("SELECT COUNT(*) FROM K_Katalog").toInt(), 2);
    }

    // Within the caller's transaction the recount belongs to it: a rollback undoes it.
    void vTransakciVolajiciho()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database &d = t.d();
        d.Execute("INSERT INTO K_Katalog (Inter, PocetMist, Obsazeno, Rezervace, Volne) VALUES (100, 10, 0, 0, 10)");
        {
            Transakce tr(d);
            smlouva(d, 1, 100, 3);
            PrepoctiZajezd(d, 100);
            QCOMPARE(citace(d, 100), (QList<QVariant>{3, 7}));
        }
        QCOMPARE(citace(d, 100), (QList<QVariant>{0, 10}));
    }

    // Station B saves while station A's transaction is open: B waits for A and then counts
    // A's travellers as well as its own.
    void dveStanice()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database &a = t.d();
        a.Execute("INSERT INTO K_Katalog (Inter, PocetMist, Obsazeno, Rezervace, Volne) VALUES (100, 40, 0, 0, 40)");
        Transakce ta(a);
        smlouva(a, 1, 100, 3);
        PrepoctiZajezd(a, 100);
        VlaknoStanice b([&] {
            auto d = t.otevri();
            Transakce tb(*d);
            smlouva(*d, 2, 100, 2);
            PrepoctiZajezd(*d, 100);
            tb.commit();
        });
        // B cannot finish while A holds the tour.
        const bool cekala = !b.skonci(500);
        ta.commit();
        QVERIFY(cekala);
        QVERIFY(b.skonci());
        QCOMPARE(b.chyba(), QString());
        QCOMPARE(citace(a, 100), (QList<QVariant>{5, 35}));
    }

    // Twenty saves from two stations at once: no count is lost.
    void soubezneUlozeni()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        t.d().Execute("INSERT INTO K_Katalog (Inter, PocetMist, Obsazeno, Rezervace, Volne) VALUES (100, 90, 0, 0, 90)");
        auto stanice = [&](int s) {
            auto d = t.otevri();
            for (int i = 0; i < 10; ++i) {
                Transakce tr(*d);
                smlouva(*d, 100 * s + i, 100, 1 + i % 3);
                PrepoctiZajezd(*d, 100);
                tr.commit();
            }
        };
        VlaknoStanice a([&] { stanice(0); }), b([&] { stanice(1); });
        QVERIFY(a.skonci() && b.skonci());
        QCOMPARE(a.chyba(), QString());
        QCOMPARE(b.chyba(), QString());
        const int cestujicich = t.d().Scalar("SELECT COUNT(*) FROM K_SmlouvaCestujici").toInt();
        QCOMPARE(cestujicich, 2 * (4 * 1 + 3 * 2 + 3 * 3));
        QCOMPARE(citace(t.d(), 100), (QList<QVariant>{cestujicich, 90 - cestujicich}));
    }
};

QTEST_GUILESS_MAIN(TestPrepocet)
#include "tst_prepocet.moc"
