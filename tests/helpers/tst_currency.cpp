/*
 * Checks Currency, a 64-bit count of ten-thousandths, on its way in from a QVariant, a double or a
 * text, through arithmetic, and out as SQL text into a database column and back. Expected amounts
 * are given as that raw count or as exact text, so 0.3 is 3000 and no rounding hides in the
 * comparison. Refusal takes two forms: parse returns false, while the conversions and operators
 * throw a KelvorError numbered Chyba::Preteceni. The column tests create their own table through
 * TestDatabaze and skip the rows that the engine in use cannot hold.
 */
#include <QtTest>
#include "TestDatabaze.h"
#include "helpers/Chyby.h"
#include "helpers/Currency.h"
#include <cmath>
#include <limits>
#include <optional>
#include "core/data/Database.h"

// Money read back from a currency column, exactly, on both engines.
class TestCurrency : public QObject
{
    Q_OBJECT
private slots:
    void fromVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qlonglong>("raw");
        // The raw count 999999999999990000 has no exact double, so the whole number has to be
        // scaled as an integer. The column type is qlonglong and Qt Test rejects a cell of another
        // type, which is why even small counts carry LL.
        QTest::newRow("whole number beyond a double's reach") << QVariant(qlonglong(99999999999999)) << 999999999999990000LL;
        QTest::newRow("int") << QVariant(-12) << -120000LL;
        QTest::newRow("text of a NUMERIC") << QVariant("12345678901234.5678") << 123456789012345678LL;
        QTest::newRow("negative text") << QVariant("-0.0001") << -1LL;
        // Sixteen digits, yet exact: near 1.2e11 neighbouring doubles lie 2^-16, about 0.000015,
        // apart, so rounding to four places finds the right amount.
        QTest::newRow("double, twelve whole places") << QVariant(123456789012.3456) << 1234567890123456LL;
        QTest::newRow("negative double") << QVariant(-123456789012.3456) << -1234567890123456LL;
        QTest::newRow("double 0.1 + 0.2") << QVariant(0.1 + 0.2) << 3000LL;
        // Beyond 2^39 the nearest double of an amount is nearer another of four places; the
        // amount of at most fifteen digits that it stands for is read.
        QTest::newRow("double, a sum in haléře beyond 2^39") << QVariant(599999999999.94) << 5999999999999400LL;
        // Doubles of this size lie about 0.002 apart, so four places taken from the binary value
        // would be noise; the fifteen digits 9999999999999.99 give the amount.
        QTest::newRow("double, negative beyond 2^39") << QVariant(-9999999999999.99) << -99999999999999900LL;
        // The nearest double is 2^39 + 2^-13, about .000122 over the whole number. Fifteen digits
        // would read .000, which is a different double, so here the rounding to four places has to
        // win and give .0001.
        QTest::newRow("double, four places just beyond 2^39") << QVariant(549755813888.0001) << 5497558138880001LL;
        QTest::newRow("null") << QVariant() << 0LL;
    }
    void fromVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(qlonglong, raw);
        QCOMPARE(qlonglong(Currency::fromVariant(value).raw()), raw);
    }

    // A text read as an amount and written back for a statement; "-" a refused text.
    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::newRow("whole") << "1200" << "1200";
        QTest::newRow("signs") << "+7" << "7";
        QTest::newRow("fraction alone") << "-.5" << "-.5";
        QTest::newRow("point at the end") << "3." << "3";
        QTest::newRow("fifth place rounds up") << "1.23455" << "1.2346";
        QTest::newRow("fifth place rounds down") << "-1.23454" << "-1.2345";
        // The rounded amount is zero and must lose its minus sign too.
        QTest::newRow("rounds to nothing") << "-0.00001" << "0";
        QTest::newRow("trailing zeros") << " 10.5000 " << "10.5";
        QTest::newRow("fourteen whole digits") << "99999999999999.9999" << "99999999999999.9999";
        // The raw count would be 10^18, which still fits 64 bits: parse refuses by the number of
        // whole digits, fourteen at most, and not by overflow.
        QTest::newRow("fifteen whole digits") << "100000000000000" << "-";
        QTest::newRow("point alone") << "." << "-";
        QTest::newRow("two points") << "1.2.3" << "-";
        QTest::newRow("an exponent") << "1e5" << "-";
        // U+0663 is a digit to QChar::isDigit, so a parser built on that test would let it
        // through; here it is refused.
        QTest::newRow("another script's digit") << QString::fromUtf8("1\u0663") << "-";
        // The expected "-" is the mark of a refusal, not the input echoed back.
        QTest::newRow("sign alone") << "-" << "-";
    }
    void text()
    {
        QFETCH(QString, text);
        QFETCH(QString, sql);
        Currency c;
        QCOMPARE(Currency::parse(text, &c) ? c.toSqlText() : QString("-"), sql);
    }

    // A result beyond the range is refused with a message, never wrapped round; the edges hold.
    void rozsah_data()
    {
        QTest::addColumn<QString>("operace");
        QTest::addColumn<qlonglong>("a");
        QTest::addColumn<QVariant>("b");          // the other raw amount, the factor, or the text read
        QTest::addColumn<QVariant>("vysledek");   // the raw result; none: refused
        const qlonglong max = std::numeric_limits<qint64>::max(), min = std::numeric_limits<qint64>::min();
        // An invalid QVariant stands for a refusal; rozsah() tells the two kinds of row apart by
        // isValid().
        const QVariant mimo;
        // The raw count 10^11 times nearly 10^12 is about 10^23, far over the limit of about 9.22
        // * 10^18.
        QTest::newRow("quantity times price") << "*" << qlonglong(Currency::fromUnits(10000000).raw()) << QVariant(999999999999.0) << mimo;
        QTest::newRow("times a large rate") << "*" << qlonglong(Currency::fromUnits(1).raw()) << QVariant(1e300) << mimo;
        // Raw 10^10 times 10^6 is 10^16, the raw count of 10^12 units.
        QTest::newRow("times a rate, within") << "*" << qlonglong(Currency::fromUnits(1000000).raw()) << QVariant(1000000.0)
                                              << QVariant(qlonglong(Currency::fromUnits(1000000000000).raw()));
        QTest::newRow("add beyond") << "+" << max << QVariant(qlonglong(1)) << mimo;
        QTest::newRow("add up to the largest") << "+" << max - 1 << QVariant(qlonglong(1)) << QVariant(max);
        QTest::newRow("subtract beyond") << "-" << min << QVariant(qlonglong(1)) << mimo;
        QTest::newRow("subtract a negative beyond") << "-" << max << QVariant(qlonglong(-1)) << mimo;
        // The range has one more negative count than positive ones, so -min has no 64-bit value,
        // and computing it unchecked would be undefined behaviour.
        QTest::newRow("negate the smallest") << "neg" << min << QVariant() << mimo;
        QTest::newRow("negate the largest") << "neg" << max << QVariant() << QVariant(-max);
        QTest::newRow("double beyond") << "double" << 0LL << QVariant(1e15) << mimo;
        QTest::newRow("double not a number") << "double" << 0LL << QVariant(std::nan("")) << mimo;
        // As an amount this would also be beyond the range, but a text is refused by a false
        // result and without an exception, which rozsah() insists on.
        QTest::newRow("parse fifteen digits") << "parse" << 0LL << QVariant("999999999999999") << mimo;
        QTest::newRow("parse fourteen digits") << "parse" << 0LL << QVariant("-99999999999999.9999")
                                               << QVariant(-999999999999999999LL);
        // 2^63 is the first whole double beyond the largest amount; the largest double within it stays.
        QTest::newRow("times two to exactly 2^63") << "*" << (qlonglong(1) << 62) << QVariant(2.0) << mimo;
        // The factor is 2 - 2^-52, so the product is 2^63 - 2^10, that is max - 1023. A limit set
        // any lower than the last double before 2^63 would refuse it.
        QTest::newRow("times just under two") << "*" << (qlonglong(1) << 62) << QVariant(std::nextafter(2.0, 0.0))
                                              << QVariant(qlonglong(max - 1023));
        // Doubles here lie 0.125 apart and the literal becomes ...477.625, whose raw count ends in
        // 6250 and passes the limit ending in 5807.
        QTest::newRow("double just beyond") << "double" << 0LL << QVariant(922337203685477.5807) << mimo;
        // A single product in double would round to 9223372036854774784; the expected count asks
        // for exact scaling.
        QTest::newRow("double the largest within") << "double" << 0LL << QVariant(922337203685477.5)
                                                   << QVariant(9223372036854775000LL);
        // Whole units read from an integer column: the largest whole amount and one beyond it.
        QTest::newRow("units the largest within") << "variant" << 0LL << QVariant(922337203685477LL)
                                                  << QVariant(9223372036854770000LL);
        // Times 10000 this gives 9223372036854780000, just over the largest count
        // 9223372036854775807.
        QTest::newRow("units just beyond") << "variant" << 0LL << QVariant(922337203685478LL) << mimo;
        QTest::newRow("units negative beyond") << "variant" << 0LL << QVariant(-922337203685478LL) << mimo;
        QTest::newRow("units 10^15") << "variant" << 0LL << QVariant(1000000000000000LL) << mimo;
        QTest::newRow("units the smallest") << "variant" << 0LL << QVariant(min) << mimo;
        // Taken as a signed number 2^63 would turn negative, so the unsigned type has to be
        // checked before any conversion.
        QTest::newRow("unsigned beyond 2^63") << "variant" << 0LL << QVariant(qulonglong(1) << 63) << mimo;
        QTest::newRow("unsigned within") << "variant" << 0LL << QVariant(qulonglong(5)) << QVariant(50000LL);
    }
    void rozsah()
    {
        QFETCH(QString, operace);
        QFETCH(qlonglong, a);
        QFETCH(QVariant, b);
        QFETCH(QVariant, vysledek);
        // y has a meaning only for "+" and "-"; the other operations read b in their own way and
        // leave y unused.
        const Currency x = Currency::fromRaw(a), y = Currency::fromRaw(b.toLongLong());
        // Stays empty when the operation throws or parse returns false, so both kinds of refusal
        // end in the one check below.
        std::optional<Currency> c;
        try {
            if (operace == "*")
                c = x * b.toDouble();
            else if (operace == "+")
                c = x + y;
            else if (operace == "-")
                c = x - y;
            else if (operace == "neg")
                c = -x;
            else if (operace == "double")
                c = Currency::fromDouble(b.toDouble());
            else if (operace == "variant")
                c = Currency::fromVariant(b);
            else if (Currency r; Currency::parse(b.toString(), &r))
                c = r;
        } catch (const KelvorError &e) {
            // A throwing parse is a failure even in a row that expects a refusal.
            QVERIFY(operace != "parse");
            QCOMPARE(e.Number, Chyba::Preteceni);
            QCOMPARE(e.Description, QString("Částka je mimo povolený rozsah."));
        }
        // Fails both ways: for a result where a refusal is due and for a refusal where a result is
        // due.
        QCOMPARE(c.has_value(), vysledek.isValid());
        if (c)
            QCOMPARE(qlonglong(c->raw()), vysledek.toLongLong());
    }

    // Written as its SQL text, read as the driver hands it over. SQLite keeps a fraction in an
    // 8-byte real: amounts of more than fifteen digits with a fraction stay exact only on the server.
    void sloupec_data()
    {
        QTest::addColumn<QString>("castka");
        QTest::addColumn<bool>("naSQLite");
        // The amount doubles as the row's name, so a failure names the value that did not survive.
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
        // The amount goes in once as a literal in the statement and once as a bound text; both
        // ways into the column must read back alike.
        d.Execute("insert into castky (id, kc) values (1, " + c.toSqlText() + ")");
        d.Execute("insert into castky (id, kc) values (2, ?)", {c.toSqlText()});
        QSqlQuery q = d.OpenRecordset("select kc from castky order by id");
        while (q.next())
            QCOMPARE(Currency::fromVariant(q.value(0)).toSqlText(), c.toSqlText());
        // The loop above would also pass over no rows at all; for an amount other than zero the
        // doubled sum shows that both are there.
        QCOMPARE(Currency::fromVariant(d.Scalar("select sum(kc) from castky")).raw(), 2 * c.raw());
    }

    // An amount stored beyond the range, by another tool or a conversion, is refused when read,
    // with the one message on both engines; the largest whole amount is read. The server's column
    // holds fifteen whole digits at most; SQLite holds what its affinity lets through.
    void sloupecMimoRozsah_data()
    {
        QTest::addColumn<QString>("ulozeno");   // the literal stored
        QTest::addColumn<bool>("naServeru");
        QTest::addColumn<QString>("precteno");  // the amount read; empty: refused
        // Fifteen whole digits, which parse would refuse: reading a column is bounded by the
        // 64-bit raw count and not by the number of digits.
        QTest::newRow("the largest whole amount") << "922337203685477" << true << "922337203685477";
        QTest::newRow("the smallest whole amount") << "-922337203685477" << true << "-922337203685477";
        QTest::newRow("one beyond") << "922337203685478" << true << "";
        QTest::newRow("negative beyond") << "-922337203685478" << true << "";
        QTest::newRow("the column's largest") << "999999999999999.9999" << true << "";
        QTest::newRow("10^15, whole") << "1000000000000000" << false << "";
        QTest::newRow("-10^15, whole") << "-1000000000000000" << false << "";
        QTest::newRow("a real beyond") << "1.5e15" << false << "";
        // It fits the integer that comes back from the column, but not once it is multiplied by
        // 10000 for the raw count.
        QTest::newRow("the largest 64-bit number") << "9223372036854775807" << false << "";
    }
    void sloupecMimoRozsah()
    {
        QFETCH(QString, ulozeno);
        QFETCH(bool, naServeru);
        QFETCH(QString, precteno);
        if (!naServeru && TestDatabaze::postgres())
            QSKIP("the server's column does not hold this amount");
        TestDatabaze t;
        Database &d = t.d();
        d.Execute("CREATE TABLE castky (kc " + d.nazevTypu(TypPole::Currency) + ")");
        // The literal is put into the statement directly, since a Currency could not carry the
        // amounts that are to be refused.
        d.Execute("insert into castky (kc) values (" + ulozeno + ")");
        QSqlQuery q = d.OpenRecordset("select kc from castky");
        QVERIFY(q.next());
        try {
            const Currency c = Currency::fromVariant(q.value(0));
            // Also catches a missing refusal: precteno is then empty, while toSqlText() writes at
            // least "0".
            QCOMPARE(c.toSqlText(), precteno);
        } catch (const KelvorError &e) {
            // An exception is right only in a row without an expected amount; otherwise its text
            // is shown as the reason of the failure.
            QVERIFY2(precteno.isEmpty(), qPrintable(e.Description));
            QCOMPARE(e.Number, Chyba::Preteceni);
            QCOMPARE(e.Description, QString("Částka je mimo povolený rozsah."));
        }
    }
};

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
