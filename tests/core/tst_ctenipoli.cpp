#include <QtTest>
#include "helpers/Clock.h"
#include "core/data/CteniPoli.h"

// The shared readers of date, amount and whole-number fields.
class TestCteniPoli : public QObject
{
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(9, 0))); }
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
        QTest::newRow("decimal point, a day and month") << "12.5" << "12.05.2025" << "12.5" << "-";
        QTest::newRow("dotted thousands") << "1.234,50" << "-" << "-" << "-";
        QTest::newRow("grouped whole number") << " 1 234 " << "-" << "1234" << "1234";
        QTest::newRow("empty") << "" << "" << "0" << "0";
        QTest::newRow("blanks") << "  " << "" << "0" << "0";
        QTest::newRow("a day of this month") << "5" << "05.03.2025" << "5" << "5";
        QTest::newRow("a day past this month") << "32" << "-" << "32" << "32";
        QTest::newRow("full date") << "1.7.2025" << "01.07.2025" << "-" << "-";
        QTest::newRow("two-digit year") << "1.7.26" << "01.07.2026" << "-" << "-";
        QTest::newRow("beyond int") << "3000000000" << "-" << "3000000000" << "-";
        QTest::newRow("beyond an amount") << "123456789012345" << "-" << "-" << "-";
        // Amounts are reckoned to the haléř, half away from zero, as they are shown.
        QTest::newRow("half a haléř") << "0,005" << "-" << ".01" << "-";
        QTest::newRow("half a haléř back") << "-0,005" << "-" << "-.01" << "-";
        QTest::newRow("less than half a haléř") << "0,0049" << "-" << "0" << "-";
        QTest::newRow("four places") << "1 234,5649" << "-" << "1234.56" << "-";
        QTest::newRow("the largest amount") << "99 999 999 999,99" << "-" << "99999999999.99" << "-";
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

        QCOMPARE(c.Cislo("-5", "Celkem", 0, 32767), -5);
        QCOMPARE(c.Castka("abc", "Cena"), Currency());
        QVERIFY(!c.Precteno());
        QCOMPARE(c.Chyba(), QString("Pole „Celkem“ musí obsahovat celé číslo od 0 do 32767."));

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
            CteniPoli c;
            p.cteni(c);
            QCOMPARE(c.Chyba(), p.chyba);
        }
    }

    // A yes/no box saves the stored value while it shows what it was loaded with, however the
    // engine gave it, and 1 or 0 once changed.
    void puvodniVolba()
    {
        const QVariant nic(QMetaType::fromType<QString>());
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
            QCOMPARE(u.typeId(), p.ulozi.typeId());
            if (!u.isNull())
                QCOMPARE(u, p.ulozi);
        }
        QCOMPARE(PuvodniVolba().Hodnota(true), QVariant(1));
        QCOMPARE(PuvodniVolba().Hodnota(false), QVariant(0));
    }
};

QTEST_GUILESS_MAIN(TestCteniPoli)
#include "tst_ctenipoli.moc"
