#include <QtTest>
#include "Lib.h"

class TestLib : public QObject
{
    Q_OBJECT
private slots:
    void excelSloupec_data()
    {
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<QString>("pismena");
        QTest::newRow("1") << 1 << "A";
        QTest::newRow("26") << 26 << "Z";
        QTest::newRow("27") << 27 << "AA";
        QTest::newRow("52") << 52 << "AZ";
        QTest::newRow("53") << 53 << "BA";
        QTest::newRow("702") << 702 << "ZZ";
    }
    void excelSloupec()
    {
        QFETCH(int, sloupec);
        QFETCH(QString, pismena);
        QCOMPARE(ExcelSloupec(sloupec), pismena);
    }

    // Every column from 1 to 702 has its own name, and the names run in spreadsheet order.
    void excelSloupecAll()
    {
        QString prev;
        for (int i = 1; i <= 702; ++i) {
            const QString s = ExcelSloupec(i);
            QVERIFY2(s.size() == (i <= 26 ? 1 : 2), qPrintable(s));
            if (i > 1)
                QVERIFY2(prev.size() < s.size() || prev < s, qPrintable(prev + " " + s));
            prev = s;
        }
    }
};

QTEST_GUILESS_MAIN(TestLib)
#include "tst_lib.moc"
