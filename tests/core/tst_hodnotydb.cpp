#include <QtTest>
#include "core/data/CteniPoli.h"
#include "core/data/HodnotyDb.h"
#include "TestDatabaze.h"

// Dates, amounts and texts at the database edge, the same on both engines.
class TestHodnotyDb : public QObject
{
    Q_OBJECT
private slots:
    // A date as a column of either engine or an older data file holds it.
    void datumZDb_data()
    {
        QTest::addColumn<QVariant>("hodnota");
        QTest::addColumn<QDate>("datum");
        QTest::newRow("date") << QVariant(QDate(2026, 3, 5)) << QDate(2026, 3, 5);
        QTest::newRow("timestamp") << QVariant(QDateTime(QDate(2026, 3, 5), QTime(10, 30))) << QDate(2026, 3, 5);
        QTest::newRow("ISO text") << QVariant("2026-03-05") << QDate(2026, 3, 5);
        QTest::newRow("ISO text with a time") << QVariant("2026-03-05 10:30:00") << QDate(2026, 3, 5);
        QTest::newRow("ISO timestamp text with a zone") << QVariant("2026-03-05T23:30:00+01:00") << QDate(2026, 3, 5);
        QTest::newRow("Czech text") << QVariant("5.3.2026") << QDate(2026, 3, 5);
        QTest::newRow("NULL") << QVariant(QMetaType::fromType<QDate>()) << QDate();
        QTest::newRow("no value") << QVariant() << QDate();
        QTest::newRow("no date") << QVariant("abc") << QDate();
    }
    void datumZDb()
    {
        QFETCH(QVariant, hodnota);
        QFETCH(QDate, datum);
        QCOMPARE(DatumZDb(hodnota), datum);
        QCOMPARE(DatumZDat(hodnota), datum.isValid() ? datum.toString("dd.MM.yyyy") : QString());
    }

    // What the binders write reads back as it was on both engines: a date, NULL for no date,
    // an amount exactly, an empty text as an empty text.
    void vazbyTamAZpet()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database &d = t.d();
        const Currency kc = Currency::fromRaw(12345678);
        d.Execute("insert into F_VyfA (Inter, DVystav, DDan, Kc, Pozn) values (1, ?, ?, ?, ?)",
                  {DatumDoDb(QDate(2026, 3, 5)), DatumDoDb(QDate()), CastkaDoDb(kc), TextDoDb(QString())});
        d.Execute("insert into F_VyfA (Inter, DVystav) values (2, '2026-03-06 10:30:00')");
        QCOMPARE(DatumZDb(d.Scalar("select DVystav from F_VyfA where Inter=1")), QDate(2026, 3, 5));
        QCOMPARE(DatumZDb(d.Scalar("select DVystav from F_VyfA where Inter=2")), QDate(2026, 3, 6));
        QCOMPARE(d.Scalar("select count(*) from F_VyfA where DDan is null").toInt(), 2);
        QCOMPARE(Currency::fromVariant(d.Scalar("select Kc from F_VyfA where Inter=1")), kc);
        QCOMPARE(d.Scalar("select count(*) from F_VyfA where Pozn = ''").toInt(), 1);
    }

    // Every amount the fields accept reads back as it was on both engines, the largest one
    // too; one that SQLite's binary real could not keep is refused as out of range.
    void nejvetsiCastka()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database &d = t.d();
        QCOMPARE(CastkaPole("99 999 999 999,99"), std::optional(NejvetsiCastka));
        int inter = 0;
        for (const QString text : {"99 999 999 999,99", "-99 999 999 999,99", "549 755 813 887,99",
                                   "70 368 744 177 663,99", "99 999 999 999 999,99"}) {
            const std::optional<Currency> c = CastkaPole(text);
            if (!c) {
                QVERIFY2(CastkaMimoRozsah(text), qPrintable(text));
                continue;
            }
            d.Execute("insert into F_VyfA (Inter, Kc) values (?, ?)", {++inter, CastkaDoDb(*c)});
            QCOMPARE(Currency::fromVariant(d.Scalar("select Kc from F_VyfA where Inter=?", {inter})), *c);
        }
        QCOMPARE(inter, 2);
    }
};

QTEST_GUILESS_MAIN(TestHodnotyDb)
#include "tst_hodnotydb.moc"

