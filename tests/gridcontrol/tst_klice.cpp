/*
 * Holds the fast readers behind the sort keys to the general conversions over tables of awkward
 * texts. A number's key is compared with the general reader's result for the same text; a date's
 * key is compared with the key of its ISO form, or with one reserved value where the text is no
 * date. The last test checks that date keys rise with the calendar across mixed notations.
 */
#include <QtTest>
#include <limits>
#include "helpers/CteniBunek.h"
#include "helpers/Lib.h"

// The sort keys read each cell once with fast readers; they must give what the general
// routines give, on whatever a list holds.
class TestKlice : public QObject
{
    Q_OBJECT
private slots:
    void cisla_data();
    void cisla();
    void data_data();
    void data();
    void poradiDat();
};

void TestKlice::cisla_data()
{
    QTest::addColumn<QString>("text");
    for (const char *t : {"", "   ", "abc", "0", "-0", "12", "007", "-1 234,50", "1\u00A0234,5", "12,5 Kč",
                          "1.5", "1,2,3", "+5", "-", ".", "-.", ",5", "-,5", "5.", "-5,", "--5", "5-3", " - 5 ",
                          "Kč 5", "1e3", "2,5E-2", "1e", "1e+", "e5", "0,1", "0,3", "1234567,89",
                          "9007199254740993", "12345678901234567890", "0,00000000000000000000001",
                          "1 000 000,001", "99999999999999,99"})
        QTest::newRow(t) << QString::fromUtf8(t);
}

void TestKlice::cisla()
{
    QFETCH(QString, text);
    const double fast = KlicCisla(text), general = CisloZTextu(text);
    // The match is exact, without a tolerance. A NaN from either reader would fail, as it equals
    // nothing, while 0 and -0 pass as equal. Seventeen digits tell any two neighbouring doubles
    // apart in the message.
    QVERIFY2(fast == general, qPrintable(QString("%1 against %2").arg(fast, 0, 'g', 17).arg(general, 0, 'g', 17)));
}

void TestKlice::data_data()
{
    QTest::addColumn<QString>("text");
    for (const char *t : {"", " ", "xx", "31.02.2025", "1.1.25", "01.01.2025", "1.1.2025", " 5.5.2008", "29.02.2024",
                          "29.02.2023", "00.01.2025", "01.13.2025", "01.01.0000", "01.01.0999", "31.12.9999",
                          "2025-03-01", "2025-03-01 10:30:00", "1.1.2025x", "1..2025", "123.1.2025", "1.1.20255",
                          "\u00A001.02.2003\u00A0", "1. 2. 2003", "+1.1.2025", "1.1.-202"})
        QTest::newRow(t) << QString::fromUtf8(t);
}

void TestKlice::data()
{
    QFETCH(QString, text);
    const QDate d = TextNaDatum(text.trimmed());
    // Text that is no date must give the smallest qint64. KlicData gets the text untrimmed, so it
    // has to cope with the outer blanks itself.
    if (!d.isValid())
        QCOMPARE(KlicData(text), std::numeric_limits<qint64>::min());
    else
        QCOMPARE(KlicData(text), KlicData(d.toString("yyyy-MM-dd")));
}

void TestKlice::poradiDat()
{
    // The impossible 31.02.2025 comes first because its key lies below that of every real date
    // here.
    const QStringList vzestupne = {"31.02.2025", "01.01.0999", "31.12.1999", "2000-01-01", "2.1.2000", "01.02.2000",
                                   "29.02.2024", "31.12.9999"};
    for (int i = 1; i < vzestupne.size(); ++i)
        QVERIFY2(KlicData(vzestupne[i - 1]) < KlicData(vzestupne[i]), qPrintable(vzestupne[i]));
}

QTEST_GUILESS_MAIN(TestKlice)
#include "tst_klice.moc"
