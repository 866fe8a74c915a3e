/*
 * Checks a set of independent helpers: a text flattened to one line for a grid cell and the choice
 * of what to save from it, spreadsheet column names, the smallest and largest element of a list,
 * the order of two dates given as text, Currency as text and in arithmetic, and functions looked
 * up in a library at run time. Tables cover the single cases; the tests without one cover what a
 * table shows badly, such as a whole range, the type of a result or a sequence of calls. They
 * share no state, so each can run alone.
 */
#include <QtTest>
#include <QDate>
#include "helpers/Chyby.h"
#include "helpers/CteniBunek.h"
#include "helpers/Lib.h"
#include "helpers/PozdniKnihovna.h"
#include <dlfcn.h>

using namespace Qt::StringLiterals;

class TestLib : public QObject
{
    Q_OBJECT
private slots:
    // Every line break and tab is one blank on one line; the stored text is saved back while the
    // cell still reads as it on one line, whatever an editor made of its breaks, and only a
    // changed text is saved as the cell holds it.
    void jedenRadek_data()
    {
        QTest::addColumn<QString>("ulozeny");
        QTest::addColumn<QString>("radek");
        QTest::newRow("LF") << "LF\nřádek" << "LF řádek";
        QTest::newRow("CR LF") << "a\r\nb" << "a b";
        // The break at the end becomes a blank as well; nothing is trimmed, or the cell would no
        // longer match the stored text.
        QTest::newRow("lone CR") << "a\rb\r" << "a b ";
        QTest::newRow("tab") << "\ta\t\tb" << " a  b";
        QTest::newRow("line separator") << u"a\u2028b"_s << "a b";
        QTest::newRow("paragraph separator") << u"a\u2029b"_s << "a b";
        QTest::newRow("NEL") << u"a\u0085b"_s << "a b";
        QTest::newRow("VT and FF") << "a\vb\fc" << "a b c";
        // Only CR followed by LF counts as one break. In the reverse order they are two, hence two
        // blanks.
        QTest::newRow("CR before LF only") << "a\n\rb" << "a  b";
        QTest::newRow("none") << "Čeněk" << "Čeněk";
    }
    void jedenRadek()
    {
        QFETCH(QString, ulozeny);
        QFETCH(QString, radek);
        QCOMPARE(JednoradkovyText(ulozeny), radek);
        // An untouched cell gives back the stored text with its breaks: "a\r\nb" shown as "a b" is
        // saved as "a\r\nb".
        QCOMPARE(BunkaKUlozeni(ulozeny, radek), ulozeny);
        QCOMPARE(BunkaKUlozeni(ulozeny, BunkaMrizky(ulozeny)), ulozeny);
        // One added letter makes it a changed text, saved as the cell holds it, so the original
        // breaks are gone.
        QCOMPARE(BunkaKUlozeni(ulozeny, radek + "x"), radek + "x");
    }

    void excelSloupec_data()
    {
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<QString>("pismena");
        QTest::newRow("1") << 1 << "A";
        // The letters count from 1 to 26 and there is no zero, so 26 is Z and not A with something
        // behind it.
        QTest::newRow("26") << 26 << "Z";
        QTest::newRow("27") << 27 << "AA";
        QTest::newRow("52") << 52 << "AZ";
        // 53 is 2 * 26 + 1, hence B and A, while 52 is 1 * 26 + 26, hence A and Z.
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
            // Length comes first, because as plain texts "AA" would sort before "Z". A strict rise
            // at each step also rules out a name given twice.
            if (i > 1)
                QVERIFY2(prev.size() < s.size() || prev < s, qPrintable(prev + " " + s));
            prev = s;
        }
    }
    void pole_data()
    {
        QTest::addColumn<QVariantList>("pole");
        QTest::addColumn<QVariant>("min");
        QTest::addColumn<QVariant>("max");
        QTest::newRow("1, 5") << QVariantList{1, 5} << QVariant(1) << QVariant(5);
        QTest::newRow("3, 3") << QVariantList{3, 3} << QVariant(3) << QVariant(3);
        QTest::newRow("one") << QVariantList{7.5} << QVariant(7.5) << QVariant(7.5);
        // An int and a double are compared by value, and the element comes back as it is: the int
        // 3 wins over 2, 1.5 and -4.25.
        QTest::newRow("mixed numbers") << QVariantList{2, 1.5, 3, -4.25} << QVariant(-4.25) << QVariant(3);
        QTest::newRow("currency") << QVariantList{QVariant::fromValue(Currency::fromRaw(5)), QVariant::fromValue(Currency::fromRaw(-5))}
                                  << QVariant::fromValue(Currency::fromRaw(-5)) << QVariant::fromValue(Currency::fromRaw(5));
        // Texts that look like numbers are not converted: "10" is the smallest because "1" sorts
        // before "9".
        QTest::newRow("texts as texts") << QVariantList{QString("9"), QString("10"), QString("b")}
                                        << QVariant(QString("10")) << QVariant(QString("b"));
        QTest::newRow("dates") << QVariantList{QDate(2024, 1, 2), QDate(2023, 12, 31), QDate(2024, 1, 1)}
                               << QVariant(QDate(2023, 12, 31)) << QVariant(QDate(2024, 1, 2));
    }
    void pole()
    {
        QFETCH(QVariantList, pole);
        QFETCH(QVariant, min);
        QFETCH(QVariant, max);
        QCOMPARE(MinPole(pole), min);
        QCOMPARE(MaxPole(pole), max);
    }

    // Only a strictly smaller or larger element replaces the one held: the first of equals stays.
    void poleFirstOfEquals()
    {
        // QVariant finds 1 and 1.0 equal, so comparing values could not tell which was returned;
        // the type can.
        QCOMPARE(MinPole({1, 1.0}).metaType(), QMetaType::fromType<int>());
        QCOMPARE(MaxPole({2.0, 2}).metaType(), QMetaType::fromType<double>());
    }

    void porovnejDatum_data()
    {
        QTest::addColumn<bool>("vzestupne");
        QTest::addColumn<QString>("datum1");
        QTest::addColumn<QString>("datum2");
        QTest::addColumn<int>("result");
        // The result says whether the pair already stands in the wanted order: -1 if so, 1 if not.
        // Equal dates give -1 in both directions, and the leading zeros do not matter.
        QTest::newRow("equal, ascending") << true << "05.03.2004" << "5.3.2004" << -1;
        QTest::newRow("equal, descending") << false << "05.03.2004" << "5.3.2004" << -1;
        QTest::newRow("earlier, ascending") << true << "31.12.2003" << "1.1.2004" << -1;
        QTest::newRow("later, ascending") << true << "2.1.2004" << "1.1.2004" << 1;
        QTest::newRow("earlier, descending") << false << "31.12.2003" << "1.1.2004" << 1;
        QTest::newRow("later, descending") << false << "2.1.2004" << "1.1.2004" << -1;
        // 2 January comes before 1 February; read month first, the pair would be 1 February and 2
        // January and give 1.
        QTest::newRow("day first") << true << "2.1.2004" << "1.2.2004" << -1;
        QTest::newRow("no date is earliest") << true << "" << "1.1.1900" << -1;
        // "abc" is no date and counts as the earliest, so in descending order it rightly stands
        // behind 1900.
        QTest::newRow("no date is earliest, descending") << false << "1.1.1900" << "abc" << -1;
    }
    void porovnejDatum()
    {
        QFETCH(bool, vzestupne);
        QFETCH(QString, datum1);
        QFETCH(QString, datum2);
        QFETCH(int, result);
        QCOMPARE(PorovnejDatum(vzestupne, datum1, datum2), result);
    }

    void currencyParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("12.5") << "12.5" << true << 125000LL;
        QTest::newRow("-3") << "-3" << true << -30000LL;
        QTest::newRow("+7") << " +7 " << true << 70000LL;
        QTest::newRow(".5") << ".5" << true << 5000LL;
        QTest::newRow("four places") << "1234.5678" << true << 12345678LL;
        QTest::newRow("fifth place up") << "1.23455" << true << 12346LL;
        QTest::newRow("fifth place down") << "1.23454" << true << 12345LL;
        // A half is rounded away from zero, so the negative amount mirrors the positive one: 12346
        // and -12346.
        QTest::newRow("negative fifth place") << "-1.23455" << true << -12346LL;
        QTest::newRow("fourteen digits") << "99999999999999" << true << 999999999999990000LL;
        QTest::newRow("fifteen digits") << "100000000000000" << false << 0LL;
        // parse knows only the decimal point; a text with a comma has to be converted by the
        // caller.
        QTest::newRow("comma") << "1,5" << false << 0LL;
        QTest::newRow("word") << "abc" << false << 0LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("point only") << "." << false << 0LL;
    }
    void currencyParse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qlonglong, raw);
        Currency c;
        QCOMPARE(Currency::parse(text, &c), ok);
        // The raw count is checked only after a success; nothing is asserted about c when the text
        // is refused.
        if (ok)
            QCOMPARE(qlonglong(c.raw()), raw);
    }

    void currencyFormat_data()
    {
        QTest::addColumn<qlonglong>("raw");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display");
        QTest::newRow("zero") << 0LL << "0" << "0" << "0,00";
        QTest::newRow("half") << 5000LL << ".5" << "0,5" << "0,50";
        QTest::newRow("negative quarter") << -2500LL << "-.25" << "-0,25" << "-0,25";
        // As a double 2.675 lies slightly below the half and would show as 2,67; rounding the
        // integer 26750 gives 2,68.
        QTest::newRow("2.675") << 26750LL << "2.675" << "2,675" << "2,68";
        QTest::newRow("-2.675") << -26750LL << "-2.675" << "-2,675" << "-2,68";
        // Rounding to two places leaves zero, and the display must not show "-0,00".
        QTest::newRow("tiny negative") << -40LL << "-.004" << "-0,004" << "0,00";
        QTest::newRow("thousands") << 12345000LL << "1234.5" << "1234,5" << "1234,50";
    }
    void currencyFormat()
    {
        QFETCH(qlonglong, raw);
        QFETCH(QString, sql);
        QFETCH(QString, text);
        QFETCH(QString, display);
        const Currency c = Currency::fromRaw(raw);
        QCOMPARE(c.toSqlText(), sql);
        QCOMPARE(c.toText(), text);
        QCOMPARE(c.toDisplay(), display);
        // The same texts written after a cell of a list's row.
        QByteArray radek("Kč\t");
        // The buffer already holds a cell with a letter outside ASCII, so a function that replaced
        // the content, or wrote something other than UTF-8, would be caught.
        c.appendText(radek);
        radek += '\t';
        c.appendDisplay(radek);
        QCOMPARE(QString::fromUtf8(radek), "Kč\t" + text + "\t" + display);
        // What the display shows, as an amount.
        Currency shown;
        // The copy is needed because replace() changes the string in place and display is a column
        // of the row; the comma becomes the point that parse expects.
        QVERIFY(Currency::parse(QString(display).replace(u',', u'.'), &shown));
        // naSetiny() must round exactly as toDisplay() does, or sums of rounded amounts would
        // differ from what is shown: 26750 gives 26800 for "2,68".
        QCOMPARE(c.naSetiny().raw(), shown.raw());
        Currency back;
        // The SQL text loses nothing: ".5" reads back as 5000.
        QVERIFY(Currency::parse(sql, &back));
        QCOMPARE(back.raw(), c.raw());
    }

    void currencyArithmetic()
    {
        QCOMPARE(Currency::fromDouble(0.1 + 0.2).raw(), 3000);
        QCOMPARE((Currency::fromUnits(10) * 0.15).raw(), 15000);
        // Raw 5 times 0.5 is 2.5 and becomes 3; rounding halves to even would give 2. The next
        // line asks the same of the negative side.
        QCOMPARE((Currency::fromRaw(5) * 0.5).raw(), 3);
        QCOMPARE((Currency::fromRaw(-5) * 0.5).raw(), -3);
        Currency sum;
        for (int i = 0; i < 10; ++i)
            sum += Currency::fromDouble(0.1);
        // Ten doubles of 0.1 add up to slightly less than 1; ten raw counts of 1000 make exactly
        // 10000.
        QCOMPARE(sum, Currency::fromUnits(1));
    }

    // A library loaded when first called gives its functions; one that is missing, or lacks a
    // function, is a KelvorError that says which, and a missing library is tried again.
    void pozdniKnihovna()
    {
        PozdniKnihovna m("libm.so.6", Chyba::Soubor, "Test", "Knihovnu nelze načíst.", "Knihovna nemá funkci %1.");
        // funkce() hands back an untyped address, so the cast must match the real signature of
        // sqrt; nothing checks it.
        QCOMPARE(reinterpret_cast<double (*)(double)>(m.funkce("sqrt"))(2.25), 1.5);
        try {
            m.funkce("neni_takova_funkce");
            QFAIL("a missing function was found");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Number, Chyba::Soubor);
            QCOMPARE(e.Description, QString("Knihovna nemá funkci neni_takova_funkce."));
        }
        PozdniKnihovna chybi("libneni-takova.so.1", Chyba::Soubor, "Test", "Knihovnu nelze načíst.", "");
        // The second round shows that a failed load raises the same error again, and not a null
        // function or silence.
        for (int pokus = 0; pokus < 2; ++pokus) {
            try {
                chybi.funkce("f");
                QFAIL("a missing library was loaded");
            } catch (const KelvorError &e) {
                // The given message stands on the first line, and the text after it must name the
                // library that was not found.
                QVERIFY2(e.Description.startsWith("Knihovnu nelze načíst.\n") && e.Description.contains("libneni-takova"),
                         qPrintable(e.Description));
            }
        }
        // A library that comes after a failed load is loaded at the next call.
        Dl_info info{};
        // dladdr finds the file from which sqrt was loaded, so the test needs no fixed path to the
        // system's library.
        QVERIFY(dladdr(m.funkce("sqrt"), &info) && info.dli_fname);
        QTemporaryDir slozka;
        const QByteArray pozdeji = QFile::encodeName(slozka.filePath("libpozdeji.so.6"));
        // constData() points into pozdeji, which is declared earlier and therefore outlives
        // prijde.
        PozdniKnihovna prijde(pozdeji.constData(), Chyba::Soubor, "Test", "Knihovnu nelze načíst.", "");
        // This call has to fail before the file exists; without it the later success would not
        // show a second try.
        QVERIFY_THROWS_EXCEPTION(KelvorError, prijde.funkce("sqrt"));
        QVERIFY(QFile::copy(QFile::decodeName(info.dli_fname), QFile::decodeName(pozdeji)));
        try {
            // The same object must now find the copied file; the square root of 6.25 shows that
            // the function really works.
            QCOMPARE(reinterpret_cast<double (*)(double)>(prijde.funkce("sqrt"))(6.25), 2.5);
        } catch (const KelvorError &e) {
            QFAIL(qPrintable("not tried again: " + e.Description));
        }
    }
};

QTEST_GUILESS_MAIN(TestLib)
#include "tst_lib.moc"
