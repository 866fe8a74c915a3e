#include <QtTest>
#include "TestDatabaze.h"
#include "helpers/Currency.h"
#include "core/Database.h"

// Money read back from a currency column, exactly, on both engines.
class TestCurrency : public QObject
{
    Q_OBJECT
private slots:
    void fromVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("whole number beyond a double's reach") << QVariant(qlonglong(99999999999999)) << 999999999999990000LL;
        QTest::newRow("int") << QVariant(-12) << -120000LL;
        QTest::newRow("text of a NUMERIC") << QVariant("12345678901234.5678") << 123456789012345678LL;
        QTest::newRow("negative text") << QVariant("-0.0001") << -1LL;
        QTest::newRow("double, twelve whole places") << QVariant(123456789012.3456) << 1234567890123456LL;
        QTest::newRow("negative double") << QVariant(-123456789012.3456) << -1234567890123456LL;
        QTest::newRow("double 0.1 + 0.2") << QVariant(0.1 + 0.2) << 3000LL;
        QTest::newRow("null") << QVariant() << 0LL;
    }
    void fromVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(qlonglong, raw);
        QCOMPARE(qlonglong(Currency::fromVariant(value).raw()), raw);
    }

    // Written as its SQL text, read as the driver hands it over. SQLite keeps a fraction in an
    // 8-byte real: amounts of more than fifteen digits with a fraction stay exact only on the server.
    void sloupec_data()
    {
        QTest::addColumn<QString>("castka");
        QTest::addColumn<bool>("naSQLite");
        for (const char *c : {"123456789012.3456", "-123456789012.3456", "99999999999999", "-99999999999999",
                              "99999999999.9999", "0.0001", "-0.0001", "0.3", "2.675", "0"})
            QTest::newRow(c) << QString(c) << true;
        QTest::newRow("eighteen digits") << "12345678901234.5678" << false;
        QTest::newRow("largest") << "99999999999999.9999" << false;
    }
    void sloupec()
    {
        QFETCH(QString, castka);
        QFETCH(bool, naSQLite);
        if (!naSQLite && !TestDatabaze::postgres())
            QSKIP("SQLite keeps this amount as a real");
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE castky (id INTEGER, kc " + d.nazevTypu(TypPole::Currency) + ")");
        Currency c;
        QVERIFY(Currency::parse(castka, &c));
        d.Execute("insert into castky (id, kc) values (1, " + c.toSqlText() + ")");
        d.Execute("insert into castky (id, kc) values (2, ?)", {c.toSqlText()});
        QSqlQuery q = d.OpenRecordset("select kc from castky order by id");
        while (q.next())
            QCOMPARE(Currency::fromVariant(q.value(0)).toSqlText(), c.toSqlText());
        QCOMPARE(Currency::fromVariant(d.Scalar("select sum(kc) from castky")).raw(), 2 * c.raw());
    }
};

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
