#include <QtTest>
#include "contracts/data/DataSmlouvy.h"
#include "BezChyby.h"
#include "Smlouvy.h"
#include "TestDatabaze.h"

// The contract's balance: one rule from the stored figures, whoever wrote last.
class TestDoplatek : public QObject
{
    Q_OBJECT

    static QString doplatek(int Inter)
    {
        return Currency::fromVariant(db().Scalar("select DoplatekKc from K_Smlouva where Inter=?", {Inter})).toSqlText();
    }

    // A contract of tour 100 with one traveller, as the editor hands it to the save.
    static SmlouvaKUlozeni smlouva(int Inter, bool Nova, int Zakaznik)
    {
        SmlouvaKUlozeni s;
        s.inter = Inter;
        s.nova = Nova;
        s.interZ = 100;
        s.datum = dnes();
        s.cena = Currency::fromUnits(18251);
        s.zalohaKc = Currency::fromUnits(500);
        // What the editor shows: price - deposit.
        s.doplatekKc = Currency::fromUnits(17751);
        s.cestujici << CestujiciSmlouvy{1, Zakaznik, Currency::fromUnits(18251), {}, "", false, "", {}, {}};
        return s;
    }

private slots:
    void pravidlo_data()
    {
        QTest::addColumn<QVariant>("cena");
        QTest::addColumn<QVariant>("zaloha");
        QTest::addColumn<QVariant>("platba");
        QTest::addColumn<QString>("doplatek");
        QTest::newRow("nothing paid") << QVariant(18251) << QVariant(500) << QVariant(0) << "17751";
        QTest::newRow("paid sum not stored") << QVariant(18251) << QVariant(500) << QVariant() << "17751";
        QTest::newRow("no deposit") << QVariant(12000) << QVariant() << QVariant(0) << "12000";
        QTest::newRow("paid") << QVariant(18251) << QVariant(500) << QVariant(10000) << "8251";
        QTest::newRow("paid with haléře") << QVariant("18251.5") << QVariant(500) << QVariant("1234.25") << "17017.25";
        QTest::newRow("more refunded than paid") << QVariant(18251) << QVariant(500) << QVariant(-200) << "18451";
    }
    void pravidlo()
    {
        QFETCH(QVariant, cena);
        QFETCH(QVariant, zaloha);
        QFETCH(QVariant, platba);
        QFETCH(QString, doplatek);
        DataSmluv data;
        db().Execute("update K_Smlouva set Cena=?, ZalohaKc=?, Platba=?, DoplatekKc=1 where Inter=502",
                     {cena, zaloha, platba});
        BEZ_CHYBY(PrepoctiDoplatek(db(), 502));
        QCOMPARE(TestDoplatek::doplatek(502), doplatek);
        // Another contract is left alone.
        QCOMPARE(TestDoplatek::doplatek(500), QString("18151"));
    }

    // The editor saves a note after another station's payment: the balance stays the one the
    // payment left, not the editor's price - deposit; a new price follows the stored paid sum.
    // A new contract, with nothing paid, stores price - deposit.
    void ulozeniEditoru()
    {
        DataSmluv data;
        {
            const std::unique_ptr<Database> jina = data.databaze.otevri();
            jina->Execute("update K_Smlouva set Cena=18251, ZalohaKc=500, Platba=10000 where Inter=502");
            PrepoctiDoplatek(*jina, 502);
        }
        SmlouvaKUlozeni s = smlouva(502, false, 12);
        s.pozn1 = "Pozdější vzkaz";
        s.zmeneno << "Pozn1";
        ZapisSmlouvu(db(), s);
        QCOMPARE(doplatek(502), QString("8251"));
        s.cena = Currency::fromUnits(19251);
        s.zmeneno << "Cena";
        ZapisSmlouvu(db(), s);
        QCOMPARE(doplatek(502), QString("9251"));

        s = smlouva(900, true, 13);
        s.doplatekKc = Currency();
        ZapisSmlouvu(db(), s);
        QCOMPARE(doplatek(900), QString("17751"));
    }
};

QTEST_MAIN(TestDoplatek)
#include "tst_doplatek.moc"
