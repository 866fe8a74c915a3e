/*
 * Pins down how CSQL turns a QVariant into an SQL literal: which values come out quoted, bare or
 * as null, how numbers are written, and which inputs raise a KelvorError. Qt Test fills the table
 * in a _data function and then calls the function of the same name once per row, so renaming one
 * of a pair means renaming both. The locale test has no table; it changes settings of the whole
 * process and sets them again before it compares.
 */
#include <QtTest>
#include <clocale>
#include "helpers/Lib.h"

class TestCsql : public QObject
{
    Q_OBJECT
private slots:
    void literals_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("asNumber");
        QTest::addColumn<QString>("literal");
        QTest::newRow("empty") << QVariant() << false << "''";
        QTest::newRow("null") << Null() << false << "null";
        // A QVariant built from a type alone is valid but null, like an empty column; it gives
        // null, while the plain QVariant() of the first row gives an empty text.
        QTest::newRow("null field") << QVariant(QMetaType::fromType<int>()) << false << "null";
        QTest::newRow("empty string") << QVariant(QString("")) << false << "''";
        QTest::newRow("apostrophe") << QVariant(QString("O'Brien")) << false << "'O''Brien'";
        QTest::newRow("12,5") << QVariant(QString("  12,5")) << true << "12.5";
        // With asNumber a no-break space between digits is dropped and the comma becomes a point;
        // an ordinary blank in that place is refused, see errors_data().
        QTest::newRow("nbsp") << QVariant(QString("1\u00a0234,50")) << true << "1234.50";
        QTest::newRow("blank number") << QVariant(QString("   ")) << true << "0";
        QTest::newRow("negative text") << QVariant(QString("-3,25")) << true << "-3.25";
        QTest::newRow("double") << QVariant(12.5) << false << "12.5";
        QTest::newRow("int") << QVariant(-3) << true << "-3";
        QTest::newRow("quarter") << QVariant(0.25) << false << ".25";
        QTest::newRow("neg quarter") << QVariant(-0.25) << false << "-.25";
        QTest::newRow("exponent") << QVariant(1e20) << false << "1E+20";
        QTest::newRow("comma only") << QVariant(QString(",5")) << true << ".5";
        QTest::newRow("text flag ignored for number") << QVariant(0.5) << true << ".5";
        // fromValue keeps the type uchar; the plain constructor would promote it to int and this
        // row would test nothing new.
        QTest::newRow("byte") << QVariant::fromValue(uchar(5)) << false << "5";
        QTest::newRow("short") << QVariant::fromValue(short(-7)) << false << "-7";
        QTest::newRow("long long") << QVariant(qlonglong(9000000000LL)) << false << "9000000000";
        QTest::newRow("single") << QVariant(0.1f) << false << ".1";
        // Fifteen digits are still written out; one more, at 1e15, brings the exponent.
        QTest::newRow("fifteen digits") << QVariant(1e14) << false << "100000000000000";
        QTest::newRow("exponent from 1E+15") << QVariant(1e15) << false << "1E+15";
        QTest::newRow("small exponent") << QVariant(0.00001) << false << "1E-05";
        // The double is 0.30000000000000004; the noise in its last digit must not reach the
        // statement.
        QTest::newRow("float noise") << QVariant(0.1 + 0.2) << false << ".3";
        QTest::newRow("negative zero") << QVariant(-0.0) << false << "0";
        QTest::newRow("null double field") << QVariant(QMetaType::fromType<double>()) << false << "null";
        QTest::newRow("negative currency") << QVariant::fromValue(Currency::fromRaw(-5000)) << false << "-.5";
        QTest::newRow("currency") << QVariant::fromValue(Currency::fromRaw(12345)) << false << "1.2345";
        QTest::newRow("date") << QVariant(QDate(2004, 3, 5)) << false << "'2004-03-05'";
        QTest::newRow("datetime") << QVariant(QDateTime(QDate(2004, 3, 5), QTime(14, 30))) << false << "'2004-03-05 14:30:00'";
        // A time of exactly 00:00 is left out, so the literal equals that of the plain date.
        QTest::newRow("midnight") << QVariant(QDateTime(QDate(2004, 3, 5), QTime(0, 0))) << false << "'2004-03-05'";
        QTest::newRow("no date") << QVariant(QDate()) << false << "null";
        QTest::newRow("no date and time") << QVariant(QDateTime()) << false << "null";
        QTest::newRow("true") << QVariant(true) << false << "1";
        QTest::newRow("false") << QVariant(false) << false << "0";
    }
    void literals()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, asNumber);
        QFETCH(QString, literal);
        QCOMPARE(CSQL(value, asNumber), literal);
    }

    void errors_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("asNumber");
        QTest::addColumn<QString>("description");
        QTest::newRow("object") << QVariant::fromValue<QObject *>(this) << false << "Data nelze konvertovat do SQL ( VarType=9 )";
        QTest::newRow("array") << QVariant(QVariantList{1, 2}) << false << "Data nelze konvertovat do SQL ( VarType=8204 )";
        QTest::newRow("blank inside") << QVariant(QString("1 234,50")) << true << "1 234,50";
        QTest::newRow("injection") << QVariant(QString("1; drop table s_param")) << true << "drop table";
        QTest::newRow("word") << QVariant(QString("abc")) << true << "abc";
        // Blanks in front of a number are skipped, as "  12,5" shows in literals_data(), but one
        // behind it is an error.
        QTest::newRow("trailing blank") << QVariant(QString("12,5 ")) << true << "12,5 ";
        QTest::newRow("two points") << QVariant(QString("1.2.3")) << true << "1.2.3";
        QTest::newRow("infinity") << QVariant(qInf()) << false << "nelze konvertovat";
    }
    void errors()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, asNumber);
        QFETCH(QString, description);
        try {
            CSQL(value, asNumber);
            // Reached only when CSQL returns; QFAIL leaves the function, so a row cannot pass
            // without an exception.
            QFAIL("no error raised");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Number, 10000);
            QCOMPARE(e.Source, QString("Lib.CSQL"));
            QVERIFY2(e.Description.contains(description), qPrintable(e.Description));
        }
    }

    // Qt takes the C locale from the user's settings and the program sets a Czech QLocale;
    // a decimal comma must reach SQL through neither.
    void numbersIgnoreUserLocale()
    {
        // setlocale returns a pointer to storage that a later call may overwrite, hence the copy
        // in a QByteArray.
        const QByteArray saved = setlocale(LC_NUMERIC, nullptr);
        // A locale that is not installed gives null and changes nothing, so another one with a
        // decimal comma is tried.
        if (!setlocale(LC_NUMERIC, "cs_CZ.UTF-8"))
            setlocale(LC_NUMERIC, "de_DE.UTF-8");
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        const QString literal = CSQL(12.5);
        const QString text = CSQL(QVariant::fromValue(1.25f));
        // Both settings go back before the comparisons: a failing QCOMPARE returns at once and
        // would leave the comma to whatever runs next.
        QLocale::setDefault(QLocale::c());
        setlocale(LC_NUMERIC, saved.constData());
        QCOMPARE(literal, QString("12.5"));
        QCOMPARE(text, QString("1.25"));
    }
};

QTEST_GUILESS_MAIN(TestCsql)
#include "tst_csql.moc"
