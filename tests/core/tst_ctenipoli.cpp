/*
 * Checks how text typed into form fields becomes dates, amounts and whole numbers, and how edited
 * texts and yes/no boxes are turned back into values to store. Most checks run from tables: a data
 * function or a local array lists inputs with their expected results, and one loop or function
 * passes each through the code under test. The clock is set to 15 March 2025 before every test
 * function and data row, because a date typed without month or year is completed from today.
 * Expected values are compared as text where that tells a refused input from an empty one.
 */
#include <QtTest>
#include "helpers/Clock.h"
#include "core/data/CteniPoli.h"

using namespace Qt::StringLiterals;

// The shared readers of date, amount and whole-number fields.
class TestCteniPoli : public QObject
{
    Q_OBJECT

    // What a plain-text editor gives back of a text: one line feed for each CR LF, lone CR or
    // line separator, a space for a no-break space.
    static QString zobrazeno(QString Text)
    {
        // CR LF has to go first: replacing lone CRs before it would turn "a\r\nb" into two line
        // feeds instead of one.
        Text.replace("\r\n", "\n");
        for (const QChar z : {QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
            Text.replace(z, u'\n');
        return Text.replace(QChar(0x00A0), u' ');
    }

private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(9, 0))); }
    // Qt Test runs this after each data row too, also when a check in it failed, so the fixed day
    // does not outlive the row.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Each text through all three readers: "-" a refused text, "" an empty value.
    void readers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("castka");
        QTest::addColumn<QString>("cislo");
        QTest::newRow("letters") << "abc" << "-" << "-" << "-";
        QTest::newRow("letters after a number") << "12abc" << "-" << "-" << "-";
        QTest::newRow("no such day") << "31.02.2025" << "-" << "-" << "-";
        QTest::newRow("negative") << "-5" << "-" << "-5" << "-5";
        QTest::newRow("grouped with a decimal comma") << "1 234,50" << "-" << "1234.5" << "-";
        // One text, three readings: 12 May of the clock's year, the amount 12.5, and no whole
        // number.
        QTest::newRow("decimal point, a day and month") << "12.5" << "12.05.2025" << "12.5" << "-";
        QTest::newRow("dotted thousands") << "1.234,50" << "-" << "-" << "-";
        QTest::newRow("grouped whole number") << " 1 234 " << "-" << "1234" << "1234";
        // An empty field is accepted, not refused: the date reader gives a null date, the other
        // two give zero.
        QTest::newRow("empty") << "" << "" << "0" << "0";
        QTest::newRow("blanks") << "  " << "" << "0" << "0";
        QTest::newRow("a day of this month") << "5" << "05.03.2025" << "5" << "5";
        // March has 31 days, so 32 fails only as a date.
        QTest::newRow("a day past this month") << "32" << "-" << "32" << "32";
        QTest::newRow("full date") << "1.7.2025" << "01.07.2025" << "-" << "-";
        QTest::newRow("two-digit year") << "1.7.26" << "01.07.2026" << "-" << "-";
        // Above 2147483647, the top of a 32-bit int, but still within the range of an amount.
        QTest::newRow("beyond int") << "3000000000" << "-" << "3000000000" << "-";
        QTest::newRow("beyond an amount") << "123456789012345" << "-" << "-" << "-";
        // Amounts are reckoned to the haléř, half away from zero, as they are shown.
        QTest::newRow("half a haléř") << "0,005" << "-" << ".01" << "-";
        QTest::newRow("half a haléř back") << "-0,005" << "-" << "-.01" << "-";
        QTest::newRow("less than half a haléř") << "0,0049" << "-" << "0" << "-";
        // Rounded once from the full text: going through three places first would make 1234.565
        // and then 1234.57.
        QTest::newRow("four places") << "1 234,5649" << "-" << "1234.56" << "-";
        QTest::newRow("the largest amount") << "99 999 999 999,99" << "-" << "99999999999.99" << "-";
        // Half a haléř rounds up to 100 000 000 000.00, past the largest amount, and the text is
        // refused rather than cut down to the limit.
        QTest::newRow("rounded beyond it") << "99 999 999 999,995" << "-" << "-" << "-";
        QTest::newRow("beyond it") << "-100 000 000 000" << "-" << "-" << "-";
    }
    void readers()
    {
        QFETCH(QString, text);
        QFETCH(QString, datum);
        QFETCH(QString, castka);
        QFETCH(QString, cislo);

        const std::optional<QDate> d = DatumPole(text);
        // An empty optional becomes "-", while an accepted null date becomes "" through TextData,
        // so the two outcomes cannot be confused.
        QCOMPARE(d ? TextData(*d) : QString("-"), datum);
        const std::optional<Currency> c = CastkaPole(text);
        QCOMPARE(c ? c->toSqlText() : QString("-"), castka);
        const std::optional<int> n = CisloPole(text);
        QCOMPARE(n ? QString::number(*n) : QString("-"), cislo);
    }

    // A date as lists and prints write it: two-digit day and month, a four-digit year.
    void textData()
    {
        QCOMPARE(TextData(QDate(2025, 7, 1)), QString("01.07.2025"));
        QCOMPARE(TextData(QDate(1999, 12, 31)), QString("31.12.1999"));
        QCOMPARE(TextData(QDate(999, 1, 9)), QString("09.01.0999"));
        QCOMPARE(TextData(QDate(9999, 10, 20)), QString("20.10.9999"));
        // Past four-digit years Qt's own formatting is the measure.
        QCOMPARE(TextData(QDate(10000, 1, 1)), QDate(10000, 1, 1).toString("dd.MM.yyyy"));
        QCOMPARE(TextData(QDate()), QString());
    }

    // A reading for a save keeps the first refusal with its field's name; the values read
    // after it are still given.
    void cteniProUlozeni()
    {
        CteniPoli c;
        QCOMPARE(c.Datum("1.7.2025", "Od", true), QDate(2025, 7, 1));
        QCOMPARE(c.Castka("100", "Cena"), Currency::fromUnits(100));
        QVERIFY(c.Precteno());

        // The number is out of range, yet it is returned as read, so a caller has to ask
        // Precteno() before using any of the values.
        QCOMPARE(c.Cislo("-5", "Celkem", 0, 32767), -5);
        QCOMPARE(c.Castka("abc", "Cena"), Currency());
        QVERIFY(!c.Precteno());
        // The later refusal of "abc" in Cena has not replaced this message.
        QCOMPARE(c.Chyba(), QString("Pole „Celkem“ musí obsahovat celé číslo od 0 do 32767."));

        // An empty message means the reading was accepted. Twenty nines are reported as out of
        // range, whereas "1e12" is no amount at all, since exponents are not read.
        const struct { std::function<void(CteniPoli &)> cteni; QString chyba; } pripady[] = {
            {[](CteniPoli &c) { c.Datum("31.02.2025", "Od"); }, "Pole „Od“ neobsahuje platné datum (dd.mm.rrrr)."},
            {[](CteniPoli &c) { c.Datum("", "Od", true); }, "Pole „Od“ musí být vyplněno."},
            {[](CteniPoli &c) { c.Datum("", "Od"); }, ""},
            {[](CteniPoli &c) { c.Castka("x", "Cena"); }, "Pole „Cena“ neobsahuje platnou částku."},
            {[](CteniPoli &c) { c.Castka("-5", "Cena"); }, "Pole „Cena“ nesmí být záporné."},
            {[](CteniPoli &c) { c.Castka("-5", "Cena", true); }, ""},
            {[](CteniPoli &c) { c.Castka("100000000000", "Cena"); }, "Pole „Cena“ obsahuje částku mimo povolený rozsah."},
            {[](CteniPoli &c) { c.Castka("99999999999999999999", "Cena"); }, "Pole „Cena“ obsahuje částku mimo povolený rozsah."},
            {[](CteniPoli &c) { c.Castka("1e12", "Cena"); }, "Pole „Cena“ neobsahuje platnou částku."},
            {[](CteniPoli &c) { c.Cislo("40000", "Dny", 0, 32767); }, "Pole „Dny“ musí obsahovat celé číslo od 0 do 32767."},
        };
        for (const auto &p : pripady) {
            // A fresh reader for each case, as one that has refused a field keeps that first
            // message.
            CteniPoli c;
            p.cteni(c);
            QCOMPARE(c.Chyba(), p.chyba);
        }
    }

    // The text a plain-text editor saves: what the clerk did not touch keeps its stored form
    // (CR LF, lone CR, U+2028, no-break space), what was typed is saved as the editor gives it,
    // and the saved text shows again exactly as the clerk left it.
    void textEditoru_data()
    {
        QTest::addColumn<QString>("ulozeno");
        QTest::addColumn<QString>("ted");
        QTest::addColumn<QString>("ulozi");
        QTest::newRow("unchanged") << u"a\r\nb\u2028c\u00A0d\re"_s << "a\nb\nc d\ne" << u"a\r\nb\u2028c\u00A0d\re"_s;
        QTest::newRow("CR LF, typed at the start") << "a\r\nb" << "xa\nb" << "xa\r\nb";
        QTest::newRow("CR LF, typed at the end") << "a\r\nb" << "a\nbx" << "a\r\nbx";
        // Only the typed break is a bare line feed; both stored breaks stay CR LF, so a saved text
        // may mix the two.
        QTest::newRow("CR LF, a line in the middle") << "a\r\nb\r\nc" << "a\nb\nX\nc" << "a\r\nb\r\nX\nc";
        QTest::newRow("CR LF, a break repeated") << "x\r\n\r\ny" << "x\n\n\ny" << "x\r\n\r\n\ny";
        QTest::newRow("CR LF, a break taken out") << "x\r\n\r\n\r\ny" << "x\n\ny" << "x\r\n\r\ny";
        QTest::newRow("CR LF only, one added") << "\r\n\r\n" << "\n\n\n" << "\r\n\r\n\n";
        QTest::newRow("CR LF only, all but one taken out") << "\r\n\r\n\r\n" << "\n" << "\r\n";
        QTest::newRow("lone CR, typed at the end") << "a\rb" << "a\nbc" << "a\rbc";
        QTest::newRow("lone CR, typed at the start") << "\ra" << "x\na" << "x\ra";
        // A line feed after a kept lone CR would make one CR LF of two breaks.
        QTest::newRow("lone CR, a break repeated") << "a\r\rb" << "a\n\n\nb" << "a\r\r\r\nb";
        QTest::newRow("lone CR, a break after the last") << "a\r" << "a\n\n" << "a\r\r\n";
        // With X gone, the kept CR and the kept line feed would meet and show as one break; the
        // added CR keeps them two.
        QTest::newRow("lone CR, a line between taken out") << "a\rX\nb" << "a\n\nb" << "a\r\r\nb";
        QTest::newRow("lone CR, a break taken out") << "a\r\r\rb" << "a\n\nb" << "a\r\rb";
        QTest::newRow("line separator, typed in the middle") << u"a\u2028b"_s << "ax\nb" << u"ax\u2028b"_s;
        QTest::newRow("line separator, a break repeated") << u"a\u2028\u2028b"_s << "a\n\n\nb" << u"a\u2028\u2028\nb"_s;
        QTest::newRow("line separators, one taken out") << u"\u2028\u2028\u2028"_s << "\n\n" << u"\u2028\u2028"_s;
        // The escape takes exactly four hex digits, so this is "1", a no-break space and "000".
        QTest::newRow("no-break space, typed at the start") << u"1\u00A0000"_s << "x1 000" << u"x1\u00A0000"_s;
        QTest::newRow("no-break space, a space repeated") << u"a\u00A0\u00A0b"_s << "a   b" << u"a\u00A0\u00A0 b"_s;
        QTest::newRow("no-break space, one taken out") << u"a\u00A0\u00A0\u00A0b"_s << "a  b" << u"a\u00A0\u00A0b"_s;
        QTest::newRow("no-break space, a word between") << u"\u00A0\u00A0"_s << " x " << u"\u00A0x\u00A0"_s;
        // Old and new text share four letters counted from the start and also from the end; these
        // overlap, and the result must still have five.
        QTest::newRow("a run, one more") << "aaaa" << "aaaaa" << "aaaaa";
        QTest::newRow("a run, one fewer") << "aaaa" << "aaa" << "aaa";
        QTest::newRow("a pair repeated") << "ab\r\nab" << "ab\nabab" << "ab\r\nabab";
        QTest::newRow("a run emptied") << "\r\n\r\n" << "" << "";
        QTest::newRow("a word in the middle") << u"Hotel\u00A0Praha\r\nPokoj 2"_s << "Hotel Brno\nPokoj 2"
                                             << u"Hotel\u00A0Brno\r\nPokoj 2"_s;
        QTest::newRow("an empty one filled") << "" << "a\nb" << "a\nb";
    }
    void textEditoru()
    {
        QFETCH(QString, ulozeno);
        QFETCH(QString, ted);
        QFETCH(QString, ulozi);

        QCOMPARE(TextEditoru(ulozeno, zobrazeno(ulozeno), ted), ulozi);
        // Checks the table's own expectation: the text to be saved must show as exactly what the
        // editor held.
        QCOMPARE(zobrazeno(ulozi), ted);
    }

    // A yes/no box saves the stored value while it shows what it was loaded with, however the
    // engine gave it, and 1 or 0 once changed.
    void puvodniVolba()
    {
        const QVariant nic(QMetaType::fromType<QString>());
        // An untouched null comes back as a null of type int, although it was loaded as a null
        // text. A stored 5 shows as ticked and survives untouched, but clearing the box gives 0.
        const struct { QVariant ulozeno; bool zobrazeno; bool ted; QVariant ulozi; } pripady[] = {
            {nic, false, false, QVariant(QMetaType::fromType<int>())},
            {nic, false, true, 1},
            {0, false, false, 0},
            {QVariant(true), true, true, QVariant(true)},
            {QVariant(true), true, false, 0},
            {5, true, true, 5},
            {5, true, false, 0},
        };
        for (const auto &p : pripady) {
            const PuvodniVolba v(p.ulozeno);
            QCOMPARE(v.Zaskrtnuto(), p.zobrazeno);
            const QVariant u = v.Hodnota(p.ted);
            QCOMPARE(u.isNull(), p.ulozi.isNull());
            // Types are compared on their own because QVariant's equality converts between
            // numbers, so true and 1 would pass as the same.
            QCOMPARE(u.typeId(), p.ulozi.typeId());
            if (!u.isNull())
                QCOMPARE(u, p.ulozi);
        }
        // With no stored value there is nothing to preserve: even an unticked box gives 0, not
        // null.
        QCOMPARE(PuvodniVolba().Hodnota(true), QVariant(1));
        QCOMPARE(PuvodniVolba().Hodnota(false), QVariant(0));
    }
};

QTEST_GUILESS_MAIN(TestCteniPoli)
#include "tst_ctenipoli.moc"
