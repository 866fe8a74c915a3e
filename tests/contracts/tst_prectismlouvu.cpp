#include <QtTest>
#include "contracts/data/DataSmlouvy.h"
#include "Smlouvy.h"
#include "TestDatabaze.h"

// The one reader of a stored contract that the editor, the contract document and the
// invoices share.
class TestPrectiSmlouvu : public QObject
{
    Q_OBJECT

    static QList<int> klice(const QList<PolozkaSmlouvy> &polozky)
    {
        QList<int> l;
        for (const PolozkaSmlouvy &p : polozky)
            l << p.ident;
        return l;
    }

private slots:
    void smlouva()
    {
        DataSmluv data;
        // A third traveller whose customer is gone, keyed below the others, and an item the
        // tour no longer has.
        db().Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina, NastMisto, Pojisteni) "
                     "values (500, 2, 9, 100, 0, 'B', 'Brno', 0)");
        db().Execute("insert into K_SmlouvaCeny (Inter, InterZak, Poradi, Ident) values (500, 11, 3, 1999)");

        const PrectenaSmlouva s = PrectiSmlouvu(db(), 500);
        QCOMPARE(s.smlouva.value("Ident").toInt(), 57);
        QCOMPARE(s.smlouva.value("InterZ").toInt(), 100);
        QCOMPARE(s.cestujici.size(), 3);
        // The contract's order, not the customers' keys.
        QCOMPARE(s.cestujici[0].interZak, 10);
        QCOMPARE(s.cestujici[1].interZak, 11);
        QCOMPARE(s.cestujici[2].interZak, 9);

        const CestujiciNaSmlouve &novak = s.cestujici[0];
        QCOMPARE(novak.poradi, 0);
        QCOMPARE(novak.zakaznik.value("Prijmeni").toString(), QString("Novák"));
        QCOMPARE(novak.zakaznik.value("Pas").toString(), QString("P1"));
        QCOMPARE(novak.cena.toSqlText(), QString("12000"));
        QCOMPARE(novak.sleva.toSqlText(), QString("200"));
        QCOMPARE(novak.skupina, QString("A"));
        QCOMPARE(novak.nastMisto, QString("Praha"));
        QVERIFY(novak.pojisteni);
        QCOMPARE(klice(novak.ceny), QList<int>({1001}));
        QCOMPARE(klice(novak.slevy), QList<int>({1102}));
        QCOMPARE(novak.slevy[0].popis.toString(), QString("Věrnostní sleva"));

        const CestujiciNaSmlouve &novakova = s.cestujici[1];
        QCOMPARE(novakova.cena.toSqlText(), QString("13250.6"));
        QVERIFY(!novakova.pojisteni);
        QCOMPARE(klice(novakova.ceny), QList<int>({1001, 1002, 1999}));
        QCOMPARE(novakova.ceny[1].popis.toString(), QString("Jednolůžkový pokoj"));
        QCOMPARE(novakova.ceny[1].cena.toSqlText(), QString("1250.6"));
        QVERIFY(!novakova.ceny[1].zrusena);
        QVERIFY(novakova.ceny[2].zrusena);
        QCOMPARE(klice(novakova.slevy), QList<int>({1101, 1102}));

        // The gone customer's traveller keeps his own figures; his customer's fields are empty.
        const CestujiciNaSmlouve &zmizely = s.cestujici[2];
        QVERIFY(zmizely.zakaznik.isEmpty());
        QCOMPARE(zmizely.cena.toSqlText(), QString("100"));
        QCOMPARE(zmizely.nastMisto, QString("Brno"));
    }

    void chybi()
    {
        DataSmluv data;
        const PrectenaSmlouva s = PrectiSmlouvu(db(), 999);
        QVERIFY(s.smlouva.isEmpty());
        QVERIFY(s.cestujici.isEmpty());
    }
};

QTEST_MAIN(TestPrectiSmlouvu)
#include "tst_prectismlouvu.moc"
