// A tour deleted between an order of a group and the group's end: the end, which checks every
// order again on what is stored then, refuses the group with that order's sentence and stores
// nothing of it; with the tour still there the group is stored.
#include <QtTest>
#include "webimport/data/ImportObjednavek.h"
#include "core/data/Database.h"
#include "BezChyby.h"
#include "TestDatabaze.h"
#include "WebObjednavky.h"

using namespace Internet;

static const QString Suffix = "_jan";

class tst_smazanyzajezd : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> t;

private slots:
    void init() { t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace); }
    void cleanup() { t.reset(); }

    void konecSkupiny_data()
    {
        QTest::addColumn<bool>("smazan");
        QTest::newRow("tour there") << false;
        QTest::newRow("tour deleted") << true;
    }
    void konecSkupiny()
    {
        QFETCH(bool, smazan);
        WebObjednavky::vlozImport(*t);
        Database &d = t->d();
        VytvorSnimky(d, Suffix);
        const Prirazeni p = WebObjednavky::rozhodnutiImportu();
        NacteneObjednavky nactene(d, Suffix);
        std::unique_ptr<Database> druha = t->otevri();
        QString konec;
        {
            Transakce skupina(d);
            QCOMPARE(ImportujObjednavku(d, Suffix, 9001, p, &nactene), QString());
            QCOMPARE(ImportujObjednavku(d, Suffix, 9003, p, &nactene), QString());
            // On SQLite the group's open transaction keeps every other station out: the tour goes
            // on the group's own connection there.
            if (smazan)
                (TestDatabaze::postgres() ? *druha : d).Execute("delete from K_Katalog where Inter=510");
            BEZ_CHYBY(konec = UzavriObjednavky(d, nactene, skupina));
        }
        if (!smazan) {
            QCOMPARE(konec, QString());
            QCOMPARE(d.Scalar("select count(*) from K_Smlouva").toInt(), 3);
            QCOMPARE(d.Scalar("select count(*) from W_Objednavka where Id in (9001, 9003)").toInt(), 0);
            return;
        }
        QCOMPARE(konec, QString("Zájezd CRO - 0621 nebyl nalezen v katalogu. Zájezd nebude importován."));
        QCOMPARE(d.Scalar("select count(*) from K_Smlouva").toInt(), 1);
        QCOMPARE(d.Scalar("select count(*) from K_SmlouvaCestujici where InterZak not in (303, 304)").toInt(), 0);
        QCOMPARE(d.Scalar("select count(*) from W_Objednavka where Id in (9001, 9003)").toInt(), 2);
        QCOMPARE(d.Scalar("select count(*) from W_Prenos").toInt(), 0);
        QCOMPARE(d.Scalar("select Smlouva from S_Param").toInt(), 250);
    }
};

QTEST_MAIN(tst_smazanyzajezd)
#include "tst_smazanyzajezd.moc"
