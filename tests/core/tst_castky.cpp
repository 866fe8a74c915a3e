/*
 * Checks how amounts of money are rounded, written out in Czech words and turned into text and
 * back. Most tests come in pairs: a function ending in _data fills a table, and Qt Test runs its
 * partner once for each row. Amounts travel as text in the tables and become Currency only inside
 * a test, so no expected value passes through a binary fraction, except in the test of Zaokrouhli,
 * which works on doubles. One database is opened for the whole run, and the tests that round by
 * its settings write them into s_param first.
 */
#include <QtTest>
#include <limits>
#include <memory>
#include "core/data/Castky.h"
#include "core/data/Database.h"
#include "helpers/Lib.h"
#include "TestDatabaze.h"

// Stops the whole run on text that does not parse, so a typing error in a table cannot pass as
// some other amount.
static Currency castka(const QString &text)
{
    Currency c;
    if (!Currency::parse(text, &c))
        qFatal("bad amount %s", qPrintable(text));
    return c;
}

class TestCastky : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> data;

private slots:
    void initTestCase()
    {
        // Opened once for all tests and not per row; what a test writes outside a transaction
        // therefore stays for those after it.
        data = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        data->nastavJakoDb();
    }
    void cleanupTestCase()
    {
        data.reset();
    }

    // The words are joined without blanks, the currency follows, and hellers are added as digits
    // only when they are not zero. A final one or two depends on the currency and the place: 1 is
    // "jedna" with Kč but "jeden" with USD, while 21 USD still ends in "jedna".
    void slova_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("mena");
        QTest::addColumn<QString>("words");
        const QString kc = "Kč";
        QTest::newRow("0") << "0" << kc << "nula Kč";
        QTest::newRow("0.50") << "0.50" << kc << "nula Kč, 50hal";
        // The hellers keep their leading zero; "5hal" could be taken for fifty.
        QTest::newRow("0.05") << "0.05" << kc << "nula Kč, 05hal";
        QTest::newRow("1") << "1" << kc << "jedna Kč";
        QTest::newRow("2") << "2" << kc << "dva Kč";
        QTest::newRow("5") << "5" << kc << "pět Kč";
        QTest::newRow("12") << "12" << kc << "dvanáct Kč";
        QTest::newRow("20") << "20" << kc << "dvacet Kč";
        QTest::newRow("21") << "21" << kc << "dvacetjedna Kč";
        QTest::newRow("99") << "99" << kc << "devadesátdevět Kč";
        QTest::newRow("101") << "101" << kc << "stojedna Kč";
        QTest::newRow("200") << "200" << kc << "dvěstě Kč";
        QTest::newRow("300") << "300" << kc << "třista Kč";
        QTest::newRow("400") << "400" << kc << "čtyřista Kč";
        QTest::newRow("500") << "500" << kc << "pětset Kč";
        QTest::newRow("1000") << "1000" << kc << "jedentisíc Kč";
        QTest::newRow("1001") << "1001" << kc << "jedentisícjedna Kč";
        QTest::newRow("2000") << "2000" << kc << "dvatisíce Kč";
        QTest::newRow("2002") << "2002" << kc << "dvatisícedva Kč";
        QTest::newRow("5000") << "5000" << kc << "pěttisíc Kč";
        QTest::newRow("11000") << "11000" << kc << "jedenácttisíc Kč";
        QTest::newRow("21000") << "21000" << kc << "dvacetjednatisíc Kč";
        // The form of the word for thousand follows the end of its group: 102 ends in two and
        // takes "tisíce", as 2000 does, while 21000 takes "tisíc".
        QTest::newRow("102000") << "102000" << kc << "stodvatisíce Kč";
        QTest::newRow("1234.50") << "1234.50" << kc << "jedentisícdvěstětřicetčtyři Kč, 50hal";
        // An amount finer than a heller shows all four decimal places instead of two.
        QTest::newRow("1234.5678") << "1234.5678" << kc << "jedentisícdvěstětřicetčtyři Kč, 5678hal";
        QTest::newRow("1000000") << "1000000" << kc << "jedenmilion Kč";
        QTest::newRow("1000001") << "1000001" << kc << "jedenmilionjedna Kč";
        QTest::newRow("2000000") << "2000000" << kc << "dvamiliony Kč";
        QTest::newRow("3000000") << "3000000" << kc << "třimiliony Kč";
        QTest::newRow("5000000") << "5000000" << kc << "pětmilionů Kč";
        QTest::newRow("1000000000") << "1000000000" << kc << "jednamiliarda Kč";
        QTest::newRow("2000000000") << "2000000000" << kc << "dvěmiliardy Kč";
        QTest::newRow("5000000000") << "5000000000" << kc << "pětmiliard Kč";
        QTest::newRow("largest in words") << "999999999999.99" << kc
            << "devětsetdevadesátdevětmiliarddevětsetdevadesátdevětmilionů"
               "devětsetdevadesátdevěttisícdevětsetdevadesátdevět Kč, 99hal";
        // Words reach only to the milliards, four groups of three digits. From 10^12 the result is
        // a blank and question marks, without the currency.
        QTest::newRow("10^12") << "1000000000000" << kc << " ???";
        QTest::newRow("largest typed amount") << "99999999999999.9999" << kc << " ???";
        QTest::newRow("USD 1") << "1" << "USD" << "jeden USD";
        QTest::newRow("USD 1001") << "1001" << "USD" << "jedentisícjeden USD";
        QTest::newRow("USD 21") << "21" << "USD" << "dvacetjedna USD";
        QTest::newRow("negative") << "-12.5" << kc << "minus dvanáct Kč, 50hal";
    }
    // Without rounding no database is needed, and the amount stays as it was.
    void slova()
    {
        QFETCH(QString, amount);
        QFETCH(QString, mena);
        QFETCH(QString, words);
        // Not const, because CastkaSlovy takes the amount by reference and can rewrite it; the
        // copy below is what it is compared with.
        Currency c = castka(amount);
        const Currency before = c;
        QCOMPARE(CastkaSlovy(c, mena, false), words);
        QCOMPARE(c.raw(), before.raw());
    }

    void largestCurrency()
    {
        // Built from the raw integer to reach the very top of the type, where arithmetic on the
        // amount would overflow most easily.
        Currency c = Currency::fromRaw(std::numeric_limits<int64_t>::max());
        QCOMPARE(CastkaSlovy(c, "Kč", false), QString(" ???"));
    }

    // With okrCele 0 the amount goes to the nearest half crown, with 1 to a whole crown; okrDole 1
    // cuts down to that step instead. So 1234.74 gives 1234.5 and 1234.75 gives 1235, but 1234.60
    // with okrDole gives 1234.5.
    void zaokrouhleni_data()
    {
        QTest::addColumn<QVariant>("okrCele");
        QTest::addColumn<QVariant>("okrDole");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rounded");
        QTest::addColumn<QString>("words");
        // A null setting counts as 0: 1234.80 with both null goes up to 1235, as the nearest half
        // crown.
        const QVariant ne(0), ano(1), nic = Null();
        QTest::newRow("half: .24 down") << ne << ne << "1234.24" << "1234" << "jedentisícdvěstětřicetčtyři Kč";
        QTest::newRow("half: .25 to .5") << ne << ne << "1234.25" << "1234.5" << "jedentisícdvěstětřicetčtyři Kč, 50hal";
        QTest::newRow("half: .74 to .5") << ne << ne << "1234.74" << "1234.5" << "jedentisícdvěstětřicetčtyři Kč, 50hal";
        QTest::newRow("half: .75 up") << ne << ne << "1234.75" << "1235" << "jedentisícdvěstětřicetpět Kč";
        QTest::newRow("null settings") << nic << nic << "1234.80" << "1235" << "jedentisícdvěstětřicetpět Kč";
        QTest::newRow("half down: .60") << ne << ano << "1234.60" << "1234.5" << "jedentisícdvěstětřicetčtyři Kč, 50hal";
        QTest::newRow("half down: .49") << ne << ano << "1234.49" << "1234" << "jedentisícdvěstětřicetčtyři Kč";
        // A tie between whole crowns goes to the even one, so 1234.50 falls to 1234 while 1235.50
        // rises to 1236.
        QTest::newRow("whole: .50 to even below") << ano << ne << "1234.50" << "1234" << "jedentisícdvěstětřicetčtyři Kč";
        QTest::newRow("whole: .50 to even above") << ano << ne << "1235.50" << "1236" << "jedentisícdvěstětřicetšest Kč";
        QTest::newRow("whole: .51 up") << ano << nic << "1234.51" << "1235" << "jedentisícdvěstětřicetpět Kč";
        QTest::newRow("whole down: .99") << ano << ano << "1234.99" << "1234" << "jedentisícdvěstětřicetčtyři Kč";
        QTest::newRow("below a crown") << ano << ano << "0.99" << "0" << "nula Kč";
    }
    void zaokrouhleni()
    {
        QFETCH(QVariant, okrCele);
        QFETCH(QVariant, okrDole);
        QFETCH(QString, amount);
        QFETCH(QString, rounded);
        QFETCH(QString, words);
        // The settings must be stored before the call, which rounds by them. They are not rolled
        // back, so the last row's values remain in s_param.
        db().Execute("update s_param set okrcele=" + CSQL(okrCele) + ", okrdole=" + CSQL(okrDole));
        Currency c = castka(amount);
        QCOMPARE(CastkaSlovy(c, "Kč", true), words);
        // Checked after the call, since the caller's amount must be rounded too and agree with the
        // words.
        QCOMPARE(c.toSqlText(), rounded);
    }

    void zaokrouhleniBezRadku()
    {
        Transakce t(db());   // rolled back at the end: the row comes back
        db().Execute("delete from s_param");
        // Each way of rounding would change 1.3, to 1.5 by halves or to 1 otherwise, so finding
        // 1.3 afterwards proves that the failed call left the amount alone.
        Currency c = castka("1.3");
        QVERIFY_THROWS_EXCEPTION(KelvorError, CastkaSlovy(c, "Kč", true));
        QCOMPARE(c.toSqlText(), QString("1.3"));
    }

    // Mode 0 rounds halves away from zero, 1 always away from zero and 2 toward zero. Negative
    // digits count to the left of the decimal point: 1234.5 with -2 gives 1200.
    void zaokrouhli_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("result");
        // The double nearest to 2.675 lies slightly below it, so rounding its exact binary value
        // would give 2.67; the decimal reading is expected.
        QTest::newRow("2.675 half") << 2.675 << 2 << 0 << 2.68;
        QTest::newRow("-2.675 half") << -2.675 << 2 << 0 << -2.68;
        QTest::newRow("2.5 half") << 2.5 << 0 << 0 << 3.0;
        QTest::newRow("-1.5 half") << -1.5 << 0 << 0 << -2.0;
        QTest::newRow("1.001 away") << 1.001 << 2 << 1 << 1.01;
        QTest::newRow("-1.001 away") << -1.001 << 2 << 1 << -1.01;
        // The stored double is a trace above 1.1, and rounding away from zero must not turn that
        // trace into 1.2.
        QTest::newRow("1.1 away, exact") << 1.1 << 1 << 1 << 1.1;
        QTest::newRow("1.009 toward") << 1.009 << 2 << 2 << 1.0;
        QTest::newRow("-1.009 toward") << -1.009 << 2 << 2 << -1.0;
        QTest::newRow("tens") << 1234.5 << -2 << 0 << 1200.0;
        QTest::newRow("tenths") << 1234.45 << 1 << 0 << 1234.5;
        // An unknown mode yields zero and raises no error.
        QTest::newRow("other mode") << 1.5 << 0 << 7 << 0.0;
    }
    void zaokrouhli()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(int, mode);
        QFETCH(double, result);
        // QCOMPARE allows doubles a tiny relative difference, so the last binary digit does not
        // matter.
        QCOMPARE(Zaokrouhli(value, digits, mode), result);
    }

    // FormatCastky has two results: it returns the amount with two places and rewrites the text
    // passed in, keeping up to four. For "1,23456" these are "1,23" and "1,2346".
    void formatCastky_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("12,5") << "12,5" << "12,50" << "12,5";
        QTest::newRow("not a number") << "abc" << "0,00" << "0";
        QTest::newRow("empty") << "" << "0,00" << "0";
        QTest::newRow("blanks") << "1 234,5" << "1234,50" << "1234,5";
        QTest::newRow("point") << "0.5" << "0,50" << "0,5";
        QTest::newRow("no leading digit") << ",25" << "0,25" << "0,25";
        QTest::newRow("trailing text") << "12,5 Kč" << "12,50" << "12,5";
        // Reading stops at the second separator, leaving 1,2.
        QTest::newRow("second separator ends") << "1,2,3" << "1,20" << "1,2";
        QTest::newRow("negative") << "-3,456" << "-3,46" << "-3,456";
        QTest::newRow("five places") << "1,23456" << "1,23" << "1,2346";
    }
    void formatCastky()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, rewritten);
        // The call has to come before the next comparison, because it is what changes text.
        QCOMPARE(FormatCastky(text), shown);
        QCOMPARE(text, rewritten);
    }

    void textNaCastku_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::newRow("blanks") << "1 234,5" << "1234.5";
        // A no-break space between digits is skipped like an ordinary blank.
        QTest::newRow("no-break space") << "1\u00a0234,5" << "1234.5";
        QTest::newRow("not a number") << "abc" << "0";
        QTest::newRow("negative") << "-5" << "-5";
        QTest::newRow("four places") << "12,34567" << "12.3457";
        QTest::newRow("largest") << "99999999999999,9999" << "99999999999999.9999";
    }
    void textNaCastku()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QCOMPARE(TextNaCastku(text).toSqlText(), amount);
    }

    // An amount beyond the currency range is an error, never a wrong amount.
    void tooLarge()
    {
        // A named variable, as FormatCastky needs a text it can rewrite. Its 18 digits would fit a
        // 64-bit integer by themselves, but not with four decimal places added.
        QString text = "123456789012345678";
        QVERIFY_THROWS_EXCEPTION(KelvorError, TextNaCastku(text));
        QVERIFY_THROWS_EXCEPTION(KelvorError, FormatCastky(text));
    }

    void castkaNaText_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "0" << "0,00";
        QTest::newRow("half") << "0.5" << "0,50";
        QTest::newRow("negative") << "-1234.5" << "-1234,50";
        // The half heller goes away from zero, not to the even digit below.
        QTest::newRow("rounds") << "2.675" << "2,68";
    }
    void castkaNaText()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QCOMPARE(CastkaNaText(castka(amount)), text);
    }

    void castkaSMezerami_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("millions") << "1234567.89" << "1 234 567,89";
        QTest::newRow("three digits") << "999" << "999,00";
        QTest::newRow("four digits") << "1000" << "1 000,00";
        QTest::newRow("negative") << "-123456.5" << "-123 456,50";
        QTest::newRow("half a haléř up") << "0.005" << "0,01";
        QTest::newRow("half a haléř down") << "-1000.005" << "-1 000,01";
        // The sign is dropped once the amount rounds to zero.
        QTest::newRow("below half a haléř, no minus") << "-0.004" << "0,00";
        QTest::newRow("a payment") << "1234.5" << "1 234,50";
        QTest::newRow("whole millions") << "1234567" << "1 234 567,00";
        QTest::newRow("negative below a thousand") << "-50" << "-50,00";
        QTest::newRow("zero") << "0" << "0,00";
        QTest::newRow("below half a haléř") << "0.1005" << "0,10";
        QTest::newRow("half a haléř away from zero") << "1.235" << "1,24";
        QTest::newRow("half a haléř away from zero, negative") << "-1.235" << "-1,24";
        // Rounding has to come before grouping: 999.995 becomes 1000.00 and only then gains its
        // blank.
        QTest::newRow("rounds into the next group") << "999.995" << "1 000,00";
    }
    void castkaSMezerami()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QCOMPARE(CastkaSMezerami(castka(amount)), text);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestCastky)
#include "tst_castky.moc"
