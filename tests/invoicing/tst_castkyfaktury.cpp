/*
 * Checks the invoicing data functions without a form: line amounts, the reading of typed rates,
 * discounts, advances and dates, and then what is read from the database. Lines travel as lists of
 * texts indexed by column constants such as KcMJ and Kc, so expected values are the formatted
 * texts with a decimal comma. The database tests each build their own TestDatabaze and the date
 * test fixes its own clock, so no test depends on another having run.
 */
#include <QtTest>
#include "invoicing/data/CastkyFaktury.h"
#include "invoicing/data/DataFaktury.h"
#include "invoicing/data/UlozeniFaktury.h"
#include "core/data/Database.h"
#include "TestDatabaze.h"
#include "TestFolder.h"

using namespace RadekFaktury;

// The amounts of invoices and the header rules; the reads of the editor on both engines.
class TestCastkyFaktury : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs radek() once per row here; the column names and types must match its QFETCH
    // lines.
    void radek_data()
    {
        QTest::addColumn<QString>("cena");
        QTest::addColumn<QString>("pocet");
        QTest::addColumn<int>("sleva");
        QTest::addColumn<QString>("sazba");
        QTest::addColumn<QStringList>("castky");   // KcSleva, Kc, KcDan
        // 100,00 less 10 % is 90,00, times 3 is 270,00, and 22 % of that is 59,40.
        QTest::newRow("discount 10 %, rate 22") << "100,00" << "3,00" << 10 << "22" << QStringList{"90,00", "270,00", "59,40"};
        // 5 % of 0,99 is 0,0495, stored as 0,05.
        QTest::newRow("VAT rounded half up") << "0,33" << "3,00" << 0 << "5" << QStringList{"0,33", "0,99", "0,05"};
        QTest::newRow("unit price rounded first") << "9,99" << "1,00" << 5 << "0" << QStringList{"9,49", "9,49", "0,00"};
        // 9,99 less 5 % is 9,4905, rounded to 9,49 before multiplying: ten make 94,90, where the
        // unrounded price would make 94,905.
        QTest::newRow("amount from rounded unit") << "9,99" << "10,00" << 5 << "0" << QStringList{"9,49", "94,90", "0,00"};
        QTest::newRow("rate with a comma") << "100,00" << "1,00" << 0 << "12,5" << QStringList{"100,00", "100,00", "12,50"};
        QTest::newRow("credit line") << "-50,00" << "2,00" << 0 << "22" << QStringList{"-50,00", "-100,00", "-22,00"};
        QTest::newRow("text no number") << "x" << "" << 0 << "" << QStringList{"0,00", "0,00", "0,00"};
    }
    void radek()
    {
        QFETCH(QString, cena);
        QFETCH(QString, pocet);
        QFETCH(int, sleva);
        QFETCH(QString, sazba);
        QFETCH(QStringList, castky);
        // The amount cells start empty, so what is compared below was written by PrepoctiRadek.
        // The discount is passed separately because it belongs to the invoice, not to a line.
        QStringList r(PocetSloupcu);
        r[KcMJ] = cena;
        r[Mnozstvi] = pocet;
        r[ProcDane] = sazba;
        PrepoctiRadek(r, sleva);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{r[KcSleva], r[Kc], r[KcDan]}), castky);
        QCOMPARE(r[KcMJ], cena);   // the typed cells stay
    }

    void sazby()
    {
        // A typed rate is replaced by one of the two rates passed in: 1 to 14,9 gives the lower,
        // 15 and above the higher, and zero, a negative or no number gives 0.
        const QList<QPair<QString, QString>> pripady = {
            {"0", "0"}, {"-1", "0"}, {"x", "0"}, {"", "0"}, {"1", "5"}, {"14", "5"}, {"14,9", "5"}, {"15", "22"}, {"99", "22"}};
        for (const auto &[zadano, cekano] : pripady)
            QCOMPARE(ZadanaSazba(zadano, 5, 22), cekano);
        QCOMPARE(ZadanaSazba("3", 12.5, 22), QString("12,5"));
        // Unlike ZadanaSazba, SazbaBunky keeps the number it finds. It accepts a comma or a point
        // and stops at what cannot continue the number, so "1,2,3" reads as 1.2.
        const QList<QPair<QString, double>> bunky = {
            {"12,5", 12.5}, {" 12.5 ", 12.5}, {"+5", 5}, {"-3", -3}, {"21 %", 21}, {"5,", 5}, {"-", 0}, {",", 0}, {"1,2,3", 1.2}};
        for (const auto &[bunka, sazba] : bunky)
            QCOMPARE(SazbaBunky(bunka), sazba);
        QCOMPARE(TextSazby(22), QString("22"));
    }

    void sleva()
    {
        // With a comma the fraction is dropped (5,5 gives 5); with a point it is rounded, halves
        // to the even number (2.5 gives 2, 3.5 gives 4). Text without a number means 0, while
        // nullopt means refused: 100.6 rounds to 101, past the limit of 100.
        const QList<QPair<QString, std::optional<int>>> pripady = {
            {"5,5", 5}, {"5.5", 6}, {"2.5", 2}, {"3.5", 4}, {"", 0}, {"x", 0}, {"100", 100}, {"0", 0},
            {"101", std::nullopt}, {"-5", std::nullopt}, {"100.6", std::nullopt}};
        for (const auto &[text, cekano] : pripady)
            QVERIFY2(SlevaZTextu(text) == cekano, qPrintable(text));
    }

    void zaloha()
    {
        // An advance loses its sign, and text after the number is ignored.
        QCOMPARE(ZalohaZTextu("-150"), QString("150,00"));
        QCOMPARE(ZalohaZTextu("12,5 Kč"), QString("12,50"));
        QCOMPARE(ZalohaZTextu("nic"), QString("0,00"));
    }

    void datum()
    {
        {
            // A bare day number takes its month and year from the clock, so the clock is fixed.
            // The block ends this clock's life before the next one is made.
            FixedClock c(QDate(2026, 3, 15));
            QCOMPARE(DatumFaktury("7"), QString("07.03.2026"));
            QCOMPARE(DatumFaktury("0"), QString());
            QCOMPARE(DatumFaktury("45"), QString());
            QCOMPARE(DatumFaktury("2.5.24"), QString("02.05.2024"));
            QCOMPARE(DatumFaktury(""), QString());
            QCOMPARE(DatumFaktury("x"), QString());
        }
        FixedClock duben(QDate(2026, 4, 10));
        // April has 30 days, so 31 gives an empty text instead of running over into May.
        QCOMPARE(DatumFaktury("31"), QString());
        QCOMPARE(DatumFaktury("30"), QString("30.04.2026"));
    }

    // A new invoice's defaults come from the invoice made last and the code lists.
    void vychozi()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        QCOMPARE(TypPosledniFaktury(d), QString("S"));
        QCOMPARE(PrvniHodnotaCiselniku(d, "ks"), QString("0308"));
        QCOMPARE(PrvniHodnotaCiselniku(d, "formauhrady"), QString("Převodním příkazem"));
        QCOMPARE(HodnotyCiselniku(d, "formauhrady").size(), 2);
        const QList<QPair<QVariant, QString>> posledni = {{"Z", "Z"}, {"K", "K"}, {QVariant(), "S"}};
        // The rising key makes each inserted invoice the last one. The final Null type must give
        // "S", not fall back to the "K" before it.
        int inter = 1;
        for (const auto &[typ, cekano] : posledni) {
            d.Execute("insert into F_VyfA (Inter, TypFa) values (?, ?)", {inter++, typ});
            QCOMPARE(TypPosledniFaktury(d), cekano);
        }
        d.Execute("delete from S_CisB where Ciselnik in ('ks', 'formauhrady')");
        QCOMPARE(PrvniHodnotaCiselniku(d, "ks"), QString());
        QVERIFY(HodnotyCiselniku(d, "formauhrady").isEmpty());
    }

    void nacteni()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        // A missing invoice gives an empty optional; the dereference further down relies on the
        // insert.
        QVERIFY(!NactiHlavickuFaktury(d, 5));
        // TypFa and DVystav are left out to stay Null, while DruhFa is stored as an empty text, so
        // the two cases can be told apart below.
        d.Execute("insert into F_VyfA (Inter, Faktura, Sleva, KcDan, DSplat, DruhFa) "
                  "values (5, ' 2026001 ', NULL, 12.5, '2026-03-05', '')");
        d.Execute("insert into F_VyfB (Inter, Radek, Pozn, Mnozstvi, KcMJ, ProcDane) values (5, 7, 'Ubytování', 2, 1500.5, 12.5)");
        d.Execute("insert into F_VyfB (Inter, Radek) values (5, 3)");
        const HlavickaFaktury h = *NactiHlavickuFaktury(d, 5);
        QCOMPARE(h.Faktura->trimmed(), QString("2026001"));
        QCOMPARE(h.Sleva, 0);
        QCOMPARE(h.KcDan.toDisplay(), QString("12,50"));
        QCOMPARE(h.DSplat, QDate(2026, 3, 5));
        QVERIFY(!h.DVystav.isValid());
        // No type is told apart from an empty one.
        QVERIFY(h.TypFa.isNull());
        QVERIFY(!h.DruhFa.isNull() && h.DruhFa.trimmed().isEmpty());
        const QList<QStringList> r = NactiRadkyFaktury(d, 5);
        QCOMPARE(r.size(), 2);
        // Null amounts show as zero, Null texts empty.
        for (int c : {Mnozstvi, KcMJ, KcSleva, KcDan, Kc})
            QCOMPARE(r[0][c], QString("0,00"));
        // The rate is among the texts here: Null shows as empty, not as "0,00", and a stored 12.5
        // shows as "12,5" without padding to two places.
        for (int c : {Ident, Pozn, MJ, ProcDane})
            QCOMPARE(r[0][c], QString());
        QCOMPARE(r[0][Inter], QString("5"));
        QCOMPARE(r[1][Pozn], QString("Ubytování"));
        QCOMPARE(r[1][Mnozstvi], QString("2,00"));
        QCOMPARE(r[1][KcMJ], QString("1500,50"));
        QCOMPARE(r[1][ProcDane], QString("12,5"));
        QCOMPARE(r[1][Radek], QString("7"));
    }

    // The buyer is found by the number as typed, bound, so an apostrophe is only a character.
    void odberatel()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database &d = t.d();
        d.Execute("insert into F_Organ (Inter, ICO, Nazev, Sleva) values (1, '12345678', 'Alfa s.r.o.', 7)");
        const auto o = NajdiOdberatele(d, "12345678");
        QVERIFY(o);
        QCOMPARE(o->value("nazev").toString(), QString("Alfa s.r.o."));
        QCOMPARE(o->value("sleva").toInt(), 7);
        // DIC was not filled in, so its value is an invalid QVariant.
        QVERIFY(!o->value("dic").isValid());
        QVERIFY(!NajdiOdberatele(d, "1' or '1'='1"));
        QVERIFY(!NajdiOdberatele(d, " 12345678"));
        QVERIFY(NactiMajitele(d).contains("dic"));
        // With no owner row the result is an empty map.
        d.Execute("delete from F_Majitel");
        QVERIFY(NactiMajitele(d).isEmpty());
    }
};

// Runs without a GUI application, so no widget may be created in these tests.
QTEST_GUILESS_MAIN(TestCastkyFaktury)
#include "tst_castkyfaktury.moc"
