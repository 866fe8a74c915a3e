/*
 * Drives Sestava from a template to its output and checks what comes out against rows the tests
 * insert themselves. A test fills a fresh database, builds a Sestava from a template path, sets
 * parameters, selection or sort key, then calls Sestav. The result is read back as HTML, or
 * printed to a PDF whose text and word positions are compared. Refusals are checked by the exact
 * text of the KelvorError thrown. The fixture in m_t owns the database and the program folder with
 * the templates, and is rebuilt for each test and data row.
 */
#include <QtTest>
#include <QPrinter>
#include <QTemporaryDir>
#include "helpers/Currency.h"
#include "helpers/KelvorError.h"
#include "Pdf.h"
#include "printing/Sestava.h"
#include "TestDatabaze.h"

namespace {

// The test templates of this folder, put beside the build's templates in the program folder.
void pridejZkusebniSablony(const TestFolder &slozka)
{
    // ZKUSEBNI_SABLONY has to be a plain string literal from the build settings, because
    // QStringLiteral works only on literals.
    const QDir zdroj(QStringLiteral(ZKUSEBNI_SABLONY));
    QDir().mkpath(slozka.file(QStringLiteral("sestavy")));
    for (const QString &f : zdroj.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        // QFile::copy refuses to overwrite, so a template of the same name that is already in the
        // folder must go first. The result of remove is ignored, since usually there may be
        // nothing to remove.
        QFile::remove(slozka.file(QStringLiteral("sestavy/") + f));
        // A failed QVERIFY records the failure and returns from this helper only, so the
        // statements after the call in init still run.
        QVERIFY(QFile::copy(zdroj.filePath(f), slozka.file(QStringLiteral("sestavy/") + f)));
    }
}

// One row for F_VyfA. The tests fill it by position in braces, so a change in the order of the
// fields silently shifts their values.
struct Faktura
{
    int inter;
    QString faktura;
    // A QVariant rather than a QString, so that a row can carry no group value at all as well as a
    // text.
    QVariant skupina;
    // Amounts are held as text with a decimal point, such as "200.25", so no binary fraction comes
    // into the test data.
    QString kc;
    QString zaplaceno;
    QString nazev;
    QString typ;
    QDate vystaveno;
};

// Inserts the invoices through bound parameters, so a name like O'Hara needs no quoting. Rok is
// taken from the year of vystaveno and can't disagree with it; KcDan is always 0. The nine bound
// values must stay in the order of the nine question marks, which skip KcDan.
void vlozFaktury(Database &d, const QList<Faktura> &faktury)
{
    for (const Faktura &f : faktury)
        d.Execute(QStringLiteral("INSERT INTO F_VyfA (Inter, Rok, Faktura, Kc, KcDan, Zaplaceno, Nazev, Skupina, TypFa, "
                                 "DVystav) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
                  {f.inter, f.vystaveno.year(), f.faktura, f.kc, f.zaplaceno, f.nazev, f.skupina, f.typ, f.vystaveno});
}

// Five invoices in three groups: "A", "B" and one of a NULL and an empty key.
const QList<Faktura> Skupiny = {
    {1, QStringLiteral("F001"), QStringLiteral("A"), QStringLiteral("100.5"), QStringLiteral("0"), QStringLiteral("Alfa"), QStringLiteral("K"), {2026, 1, 15}},
    {2, QStringLiteral("F002"), QStringLiteral("A"), QStringLiteral("200.25"), QStringLiteral("0"), QStringLiteral("Beta"), QStringLiteral("K"), {2026, 2, 1}},
    {3, QStringLiteral("F003"), QStringLiteral("B"), QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("Gama"), QStringLiteral("K"), {2026, 3, 31}},
    {4, QStringLiteral("F004"), QVariant(), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("Delta"), QStringLiteral("K"), {2026, 4, 2}},
    {5, QStringLiteral("F005"), QString(), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("Epsilon"), QStringLiteral("K"), {2026, 5, 3}},
    // outside the period
    {6, QStringLiteral("F006"), QStringLiteral("A"), QStringLiteral("5000"), QStringLiteral("0"), QStringLiteral("Mimo"), QStringLiteral("K"), {2025, 12, 31}},
};

// Sets the parameters that skupinyDoPdf later looks for in the PDF. A missing one would make
// Sestav throw, as chybejiciParametrSeJmenuje shows for another template.
void parametryZkousky(Sestava &s)
{
    // The apostrophes and angle brackets must reach the page unchanged, which shows that the value
    // is escaped when it goes into the HTML.
    s.Parametr(QStringLiteral("Nadpis"), QStringLiteral("Rozbor 'Léto' <2026>"));
    s.Parametr(QStringLiteral("pOd"), QDate(2026, 1, 1));
    s.Parametr(QStringLiteral("pDo"), QDate(2026, 12, 31));
    // The raw value counts ten-thousandths: 1234500 is expected on the page as 123,45. DZ below is
    // given as text instead, and "21" must print as 21,00, so both ways of passing an amount are
    // covered.
    s.Parametr(QStringLiteral("DS"), QVariant::fromValue(Currency::fromRaw(1234500)));
    s.Parametr(QStringLiteral("DZ"), QStringLiteral("21"));
    s.Parametr(QStringLiteral("Nazev8"), QStringLiteral("Odběratel s.r.o."));
    s.Parametr(QStringLiteral("Jmeno8"), QStringLiteral("Jan Novák"));
    // This pair is left empty on purpose: the test expects the "Příjemce" line to vanish, while
    // the filled pair above gives "Odběratel".
    s.Parametr(QStringLiteral("Nazev10"), QString());
    s.Parametr(QStringLiteral("Jmeno10"), QString());
}

// A template of the test's program folder written from its JSON block and its body.
QString zapisSablonu(const TestFolder &slozka, const QString &nazev, const QString &json, const QString &telo)
{
    const QString cesta = slozka.file(QStringLiteral("sestavy/%1.html").arg(nazev));
    QFile f(cesta);
    // qFatal ends the whole program, since a test that went on without its template would only
    // fail later with a misleading message.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(cesta));
    // Both texts go in with one arg call, which fills %1 and %2 in a single pass. Chained calls
    // would also replace a %2 that happened to stand inside the JSON. The text is written as UTF-8
    // because bodies and messages hold Czech letters.
    f.write(QStringLiteral("<html><head><script type=\"application/json\" id=\"sestava\">%1</script></head>"
                           "<body>%2</body></html>").arg(json, telo).toUtf8());
    // The file is closed, and so flushed, when f goes out of scope, before the caller can open the
    // path.
    return cesta;
}

// Prints a report to a PDF file and hands the path back, so the call can be nested in Pdf::text.
// The callers run Sestav on the report first.
QString doPdf(const Sestava &s, const QString &soubor)
{
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(soubor);
    s.Tiskni(p);
    return soubor;
}

// The page (1-based) on which a text stands, 0 when on none.
int stranaTextu(const QString &pdf, const QString &text)
{
    // Pages are searched one at a time from the first, so the answer is the earliest page, and a
    // text that breaks across two pages isn't found.
    for (int i = 1; i <= Pdf::strany(pdf); ++i)
        if (Pdf::text(pdf, i).contains(text))
            return i;
    return 0;
}

} // namespace

// Qt Test runs the private slots by name: init and cleanup surround each test and each of its data
// rows, and a slot ending in _data supplies the rows of the test it is named after. The pairs must
// keep matching names.
class tst_Sestava : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new database for each data row means that inserted invoices can't leak from one row to
        // the next.
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::Tabulky);
        // Sestava is never handed a database by the tests, so this one has to be put in place
        // before a report is made.
        m_t->nastavJakoDb();
        pridejZkusebniSablony(m_t->slozka());
    }
    void cleanup() { m_t.reset(); }

    void parametry_data()
    {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<QVariant>("hodnota");
        QTest::addColumn<QString>("chyba");
        // The four refusals have to come from Parametr itself, as the test never calls Sestav.
        // Types are strict: a date written as text and a number given for a text are refused
        // although both could be converted.
        QTest::newRow("neznámý") << "pInter" << QVariant(5) << "Sestava nemá parametr pInter.";
        QTest::newRow("datum jako text") << "pOd" << QVariant(QStringLiteral("1.1.2026")) << "Parametr pOd sestavy musí být datum.";
        QTest::newRow("částka jako slovo") << "DS" << QVariant(QStringLiteral("abc")) << "Parametr DS sestavy musí být částka.";
        QTest::newRow("text jako číslo") << "Nadpis" << QVariant(12) << "Parametr Nadpis sestavy musí být text.";
    }
    void parametry()
    {
        QFETCH(QString, nazev);
        QFETCH(QVariant, hodnota);
        QFETCH(QString, chyba);
        Sestava s(Sestava::Cesta(QStringLiteral("zkouska")));
        try {
            s.Parametr(nazev, hodnota);
            // QFAIL records the failure and returns; by default it throws nothing, so the catch
            // below sees only what Parametr threw.
            QFAIL("the parameter was taken");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, chyba);
        }
    }

    // Each slip of a template is refused with the template's path and the name at fault;
    // the invoices are none, so a query under another runs without rows above it.
    void prisneNacteni_data()
    {
        // Inserted right after the closing bracket of "dotazy" and before the object's last brace,
        // so a non-empty value has to begin with a comma to keep the JSON valid.
        QTest::addColumn<QString>("navic");   // more of the JSON block
        QTest::addColumn<QString>("telo");
        QTest::addColumn<QString>("chyba");   // empty: the report is made
        // A correct body, used where the slip is in the JSON block, so that the markers can't be
        // the cause of the error. It nests polozky in radky just as the queries are nested.
        const QString radky = QStringLiteral("{{#radky}}{{Faktura}} {{nazev}}{{#polozky}}{{Kc}}{{/polozky}}{{/radky}}");
        QTest::newRow("správná") << "" << radky + "{{Nadpis}}{{! poznámka }}" << "";
        QTest::newRow("překlep ve značce") << "" << "{{#radky}}{{Nazv}}{{/radky}}" << "neznámá značka {{Nazv}}";
        QTest::newRow("překlep pod řádkem bez řádků")
            << "" << "{{#radky}}{{#polozky}}{{Kcc}}{{/polozky}}{{/radky}}" << "neznámá značka {{Kcc}}";
        // An unknown name is refused even as a section; otherwise a misspelt list would simply
        // print nothing.
        QTest::newRow("oddíl nad chybějícím seznamem") << "" << "{{#faktury}}x{{/faktury}}" << "neznámá značka {{faktury}}";
        QTest::newRow("strana v těle") << "" << "{{strana}}" << "značka {{strana}} patří jen do hlavičky a patičky";
        // The misspelling is in the included file, so the message must name that part as well as
        // the marker.
        QTest::newRow("překlep v části") << "" << "{{> cast_zkouska}}" << "neznámá značka {{Nazv}} v části cast_zkouska";
        QTest::newRow("chybějící část") << "" << "{{> neni}}" << "chybí část neni";
        QTest::newRow("neznámý formát") << ", \"formaty\": {\"Nazev\": \"castky\"}" << radky
                                        << "neznámý formát castky sloupce Nazev";
        QTest::newRow("formát neznámého sloupce") << ", \"formaty\": {\"Nazv\": \"text\"}" << radky
                                                  << "formát Nazv patří neznámému sloupci";
        QTest::newRow("neznámý klíč") << ", \"format\": {}" << radky << "neznámý klíč format";
        QTest::newRow("neznámý klíč papíru") << ", \"papir\": {\"okraj\": [5, 5, 5, 5]}" << radky
                                             << "neznámý klíč papir.okraj";
        QTest::newRow("klíč jiného druhu") << ", \"formaty\": [\"Nazev\"]" << radky << "klíč formaty má hodnotu jiného druhu";
        QTest::newRow("neznámý papír") << ", \"papir\": {\"velikost\": \"A3\"}" << radky << "neznámá velikost papíru A3";
        QTest::newRow("výběr neznámého dotazu") << ", \"vyber\": {\"dotaz\": \"radek\"}" << radky
                                                << "výběr patří neznámému dotazu radek";
        // polozky needs :Inter from a row of radky and so can't run by itself, which the main
        // query must be able to do.
        QTest::newRow("hlavní dotaz pod jiným") << ", \"hlavni\": \"polozky\"" << radky
                                                << "hlavní dotaz polozky není dotaz sestavy, který běží sám";
        // Triple braces, like the ampersand in the next row, are Mustache's ways to insert a value
        // unescaped. Here both are refused, and a column with markup has to declare the format
        // html instead.
        QTest::newRow("trojité závorky") << "" << "{{#radky}}{{{Nazev}}}{{/radky}}"
                                         << "značka {{{Nazev}}} by vložila hodnotu bez escapování (sloupec s HTML má formát html)";
        QTest::newRow("ampersand") << "" << "{{#radky}}{{& Nazev}}{{/radky}}"
                                   << "značka {{& Nazev}} by vložila hodnotu bez escapování (sloupec s HTML má formát html)";
        QTest::newRow("neuzavřený oddíl") << "" << "{{#radky}}{{Nazev}}" << "oddíl {{#radky}} není uzavřen";
        QTest::newRow("konec bez oddílu") << "" << "{{Nadpis}}{{/radky}}" << "značka {{/radky}} neuzavírá žádný oddíl";
        QTest::newRow("křížené oddíly") << "" << "{{#radky}}{{^Nazev}}{{/radky}}{{/Nazev}}"
                                        << "značka {{/radky}} uzavírá oddíl {{^Nazev}}";
        QTest::newRow("neuzavřená značka") << "" << "{{Nadpis" << "neuzavřená značka {{Nadpis";
        QTest::newRow("tečka") << "" << "{{#radky}}{{radky.Nazev}}{{/radky}}" << "neplatná značka {{radky.Nazev}}";
        QTest::newRow("oddělovače") << "" << "{{=<% %>=}}" << "změna oddělovačů {{=<% %>=}} není dovolena";
    }
    void prisneNacteni()
    {
        QFETCH(QString, navic);
        QFETCH(QString, telo);
        QFETCH(QString, chyba);
        // The second query names "radky" under "pod" and takes :Inter from its current row. The %1
        // is the place for navic.
        const QString json = QStringLiteral(
            "{\"parametry\": {\"Nadpis\": \"text\"}, \"dotazy\": ["
            "{\"nazev\": \"radky\", \"sql\": \"SELECT Inter, Faktura, Nazev FROM F_VyfA\"},"
            "{\"nazev\": \"polozky\", \"pod\": \"radky\", \"sql\": \"SELECT Radek, Kc FROM F_VyfB WHERE Inter = :Inter\"}]%1}");
        // Written for each data row, though only the row that includes cast_zkouska uses it. Its
        // {{Nazv}} is misspelt on purpose.
        QFile cast(m_t->slozka().file(QStringLiteral("sestavy/cast_zkouska.html")));
        QVERIFY(cast.open(QIODevice::WriteOnly));
        cast.write("{{#radky}}{{Nazv}}{{/radky}}");
        cast.close();
        const QString cesta = zapisSablonu(m_t->slozka(), QStringLiteral("prisna"), json.arg(navic), telo);
        // Reading, setting the parameter and making the report share one try, so the test doesn't
        // fix which of these steps finds the slip, only the message.
        try {
            Sestava s(cesta);
            s.Parametr(QStringLiteral("Nadpis"), QStringLiteral("N"));
            s.Sestav();
            QVERIFY2(chyba.isEmpty(), "the template was taken");
        } catch (const KelvorError &e) {
            // A correct template that is refused fails here too: chyba is then empty, but the
            // expected text still begins with the fixed prefix and can't match an ordinary error.
            QCOMPARE(e.Description, QStringLiteral("Šablona sestavy '%1' je chybná: %2").arg(cesta, chyba));
        }
    }

    // Columns of no declared format print alike on SQLite and on the server: an amount, an
    // average, a sum, a date and a latest date as their content reads. A column declared
    // HTML prints its markup; any other value prints as typed.
    void hodnotyBezFormatu()
    {
        vlozFaktury(m_t->d(), {{1, QStringLiteral("F001"), QStringLiteral("A"), QStringLiteral("1234.5"), QStringLiteral("0"),
                                QStringLiteral("<b>Alfa</b>"), QStringLiteral("K"), {2025, 3, 14}},
                               {2, QStringLiteral("F002"), QStringLiteral("A"), QStringLiteral("100"), QStringLiteral("0"),
                                QStringLiteral("Beta"), QStringLiteral("K"), {2025, 1, 2}},
                               {3, QStringLiteral("F003"), QStringLiteral("A"), QStringLiteral("667.25"), QStringLiteral("0"),
                                QStringLiteral("Gama"), QStringLiteral("K"), {2024, 12, 31}}});
        // The same kind of markup as in F001's name, but in the column declared as HTML: the name
        // must print its tags, while the note prints just "pozor".
        m_t->d().Execute(QStringLiteral("UPDATE F_VyfA SET Pozn = ? WHERE Inter = 1"), {QStringLiteral("<i>pozor</i>")});
        Sestava s(Sestava::Cesta(QStringLiteral("hodnoty")));
        s.Sestav();
        QTemporaryDir dir;
        const QString text = Pdf::text(doPdf(s, dir.filePath(QStringLiteral("hodnoty.pdf"))));
        // Undeclared amounts keep their own decimals: 100 stays "100" and 1234.5 becomes "1234,5".
        // The sum is 1234.5 + 100 + 667.25 = 2001.75 and the average 2001.75 / 3 = 667.25.
        // "celkem" repeats the sum grouped by thousands. The form feed at the end closes the page.
        QCOMPARE(text, QStringLiteral("F001 | 1234,5 | 14.03.2025 | <b>Alfa</b> | pozor\n"
                                      "F002 | 100 | 02.01.2025 | Beta |\n"
                                      "F003 | 667,25 | 31.12.2024 | Gama |\n"
                                      "průměr 667,25 | součet 2001,75 | celkem 2 001,75 | poslední 14.03.2025 | počet 3\n\n\f"));
    }

    void chybejiciParametrSeJmenuje()
    {
        // Building the report without typ is allowed; the missing parameter is reported only by
        // Sestav.
        Sestava t(Sestava::Cesta(QStringLiteral("seznam")));
        try {
            t.Sestav();
            QFAIL("a report without its parameter was made");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QStringLiteral("Sestavě chybí parametr typ."));
        }
        try {
            // Here the constructor itself must throw, so an unreadable template is known before
            // any parameter is set.
            Sestava(QStringLiteral("/nikde/neni.html"));
            QFAIL("a missing template was read");
        } catch (const KelvorError &e) {
            QVERIFY(e.Description.contains(QStringLiteral("/nikde/neni.html")));
        }
    }

    // A parameter used twice in a query; the grid's condition in parentheses, so its OR and
    // its apostrophe stay inside; the fixed selection as a parameter; the sort key leads.
    void vyberARazeni_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("vyber");
        QTest::addColumn<QString>("klic");
        QTest::addColumn<QStringList>("faktury");
        // An empty selection leaves the template's own in force, and that one drops F007 of 1999.
        // The type "*" lets any type through.
        QTest::newRow("vše, vlastní výběr") << "*" << "" << "" << QStringList{"F001", "F002", "F003", "F004", "F005"};
        // F007 is the one invoice of type Z, so with the template's own selection nothing is left.
        QTest::newRow("typ, vlastní výběr bez roku 1999") << "Z" << "" << "" << QStringList{};
        // A given selection takes the place of the template's own, so F007 comes back.
        QTest::newRow("typ a výběr") << "Z" << "F_VyfA.Rok = 1999" << "" << QStringList{"F007"};
        // O'Hara is an invoice of type Z and Alfa one of type K, so type and selection together
        // leave F001.
        QTest::newRow("OR a apostrof v závorce")
            << "K" << "F_VyfA.Nazev = 'O''Hara' OR F_VyfA.Nazev = 'Alfa'" << "" << QStringList{"F001"};
        // Nothing is paid on these invoices, so the order follows the amounts: 10, 20, 100.5,
        // 200.25, 1000. The key is written in small letters to show that case doesn't matter.
        QTest::newRow("@Zbyva bez ohledu na velikost") << "*" << "" << "@zbyva"
                                                  << QStringList{"F004", "F005", "F001", "F002", "F003"};
        // Ordered by name: Alfa, Beta, Delta, Epsilon, Gama, which puts F003 last.
        QTest::newRow("jméno česky") << "*" << "F_VyfA.Rok = 2026" << "f_vyfa.NAZEV"
                                     << QStringList{"F001", "F002", "F004", "F005", "F003"};
    }
    void vyberARazeni()
    {
        QFETCH(QString, typ);
        QFETCH(QString, vyber);
        QFETCH(QString, klic);
        QFETCH(QStringList, faktury);
        // The first five only; this relies on F006 staying the last entry of Skupiny.
        vlozFaktury(m_t->d(), Skupiny.mid(0, 5));
        vlozFaktury(m_t->d(), {{7, QStringLiteral("F007"), QStringLiteral("Z"), QStringLiteral("1"), QStringLiteral("0"),
                                QStringLiteral("O'Hara"), QStringLiteral("Z"), {1999, 1, 1}}});
        Sestava s(Sestava::Cesta(QStringLiteral("seznam")));
        s.Parametr(QStringLiteral("typ"), typ);
        s.Vyber(vyber);
        s.Radit(klic);
        s.Sestav();
        // Matches cells that hold nothing but an invoice number, and the matches come in document
        // order, so the list checks both the selection and the sorting without printing.
        static const QRegularExpression f(QStringLiteral("<td>(F\\d{3})</td>"));
        QStringList nalezene;
        for (auto it = f.globalMatch(s.Html()); it.hasNext();)
            nalezene << it.next().captured(1);
        QCOMPARE(nalezene, faktury);
    }

    // A subtotal's caption spans the first two columns of a list, its sum stands under "Kč"
    // on one line, grouped by thousands.
    void mezisoucetPresSloupce()
    {
        vlozFaktury(m_t->d(), {{1, QStringLiteral("F001"), QStringLiteral("A"), QStringLiteral("1234567.89"), QStringLiteral("0"),
                                QStringLiteral("Alfa"), QStringLiteral("K"), {2026, 1, 1}},
                               {2, QStringLiteral("F002"), QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("0"),
                                QStringLiteral("Beta"), QStringLiteral("K"), {2026, 1, 2}},
                               {3, QStringLiteral("F003"), QStringLiteral("B"), QStringLiteral("5"), QStringLiteral("0"),
                                QStringLiteral("Gama"), QStringLiteral("K"), {2026, 1, 3}}});
        Sestava s(Sestava::Cesta(QStringLiteral("mezisoucty")));
        s.Sestav();
        QTemporaryDir dir;
        const QString pdf = doPdf(s, dir.filePath(QStringLiteral("mezisoucty.pdf")));
        QVERIFY2(Pdf::text(pdf).contains(QStringLiteral("Součet skupiny A")), qPrintable(Pdf::text(pdf)));
        // A5 less its margins of 10 mm: the columns' edges at 10, 35.6, 99.6 and 138 mm.
        const auto slova = Pdf::slova(pdf, 1);
        // najdi gives something that may be empty, so the QVERIFY below must come before the first
        // use of soucet and skupiny.
        const auto soucet = Pdf::najdi(slova, QStringLiteral("Součet"));
        const auto skupiny = Pdf::najdi(slova, QStringLiteral("skupiny"));
        QVERIFY(soucet && skupiny);
        // The caption starts in the first column, and its second word must share its height, so
        // the caption hasn't wrapped.
        QVERIFY(soucet->x < 35.6);
        QCOMPARE(skupiny->y, soucet->y);
        QStringList radek;
        // Gathers the words at the caption's height, with half a unit of tolerance. Each word that
        // begins with a digit must start inside the third column, however many words the grouped
        // amount is split into.
        for (const auto &w : slova)
            if (qAbs(w.y - soucet->y) < 0.5) {
                radek << w.text;
                if (w.text.front().isDigit())
                    QVERIFY2(w.x > 99.6 && w.x < 138, qPrintable(w.text));
            }
        // Group A sums to 1234567.89 + 10 = 1234577.89. Comparing the whole line also proves that
        // nothing else stands on it.
        QCOMPARE(radek.join(QLatin1Char(' ')), QStringLiteral("Součet skupiny A 1 234 577,89"));
        // 5,00 is the amount of F003 and, as it is alone in group B, that group's sum as well.
        const auto b = Pdf::najdi(slova, QStringLiteral("5,00"));
        QVERIFY(b && b->x > 99.6);
    }

    void vyberVZavorkach_data()
    {
        QTest::addColumn<QString>("vyber");
        QTest::addColumn<bool>("prijat");
        QTest::newRow("OR") << "F_VyfA.Rok = 1 OR F_VyfA.Rok = 2" << true;
        // Brackets inside quotes don't count, whether the quotes are single or double, and a
        // doubled apostrophe doesn't end its text.
        QTest::newRow("závorka a apostrof v textu") << "F_VyfA.Nazev = 'O''Hara (ml.' OR F_VyfA.Nazev = \")\"" << true;
        QTest::newRow("vnořené závorky") << "(F_VyfA.Rok = 1 OR (F_VyfA.Rok = 2))" << true;
        // The numbers of opening and closing brackets agree here, so counting them isn't enough:
        // the first one closes a bracket the selection never opened. Put in parentheses it would
        // read (Inter = 2) OR (1 = 1) and step out of them.
        QTest::newRow("vystupuje ze závorky") << "Inter = 2) OR (1 = 1" << false;
        QTest::newRow("neuzavřená závorka") << "(Inter = 2" << false;
        QTest::newRow("neuzavřený apostrof") << "Nazev = 'x" << false;
        QTest::newRow("neuzavřené uvozovky") << "\"Nazev = 1" << false;
        // A comment would swallow the closing parenthesis that is put after the selection.
        QTest::newRow("komentář") << "Inter = 2 --" << false;
        QTest::newRow("blokový komentář") << "Inter = 2 /*" << false;
    }
    void vyberVZavorkach()
    {
        QFETCH(QString, vyber);
        QFETCH(bool, prijat);
        Sestava s(Sestava::Cesta(QStringLiteral("seznam")));
        try {
            // The check belongs to Vyber alone. Sestav isn't called, so the accepted conditions
            // never run as SQL here.
            s.Vyber(vyber);
            QVERIFY(prijat);
        } catch (const KelvorError &e) {
            QVERIFY(!prijat);
            QCOMPARE(e.Description, QStringLiteral("Výběr sestavy nemá vyvážené závorky a uvozovky: ") + vyber);
        }
    }

    void nedeklarovanyKlicOdmitnut()
    {
        Sestava s(Sestava::Cesta(QStringLiteral("seznam")));
        try {
            s.Radit(QStringLiteral("F_VyfA.Heslo"));
            QFAIL("an undeclared sort key was taken");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, QStringLiteral("Sestavu nelze třídit podle F_VyfA.Heslo."));
        }
        // A refused key leaves the report usable, and MaKlic ignores case as Radit does.
        QVERIFY(s.MaKlic(QStringLiteral("@ZBYVA")));
    }

    // Groups with their counts and sums, the rows of each under it, the report's total, a VAT
    // recapitulation, the empty name pair left out, typed texts printed as typed.
    void skupinyDoPdf()
    {
        vlozFaktury(m_t->d(), Skupiny);
        // Three lines of invoice 1 at two rates, with Kc including the tax. At 21 % the base is
        // (121 - 21) + (242 - 42) = 300 and the tax 21 + 42 = 63; at 12 % they are 100 and 12.
        m_t->d().Execute(QStringLiteral("INSERT INTO F_VyfB (Inter, Radek, ProcDane, Kc, KcDan) VALUES "
                                        "(1, 1, 21, 121, 21), (1, 2, 21, 242, 42), (1, 3, 12, 112, 12)"));
        Sestava s(Sestava::Cesta(QStringLiteral("zkouska")));
        parametryZkousky(s);
        s.Sestav();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("zkouska.pdf"));
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        s.Tiskni(p);
        // The page count the report states must agree with the PDF, because the "Strana 1 z" line
        // checked at the end prints it.
        QCOMPARE(Pdf::strany(pdf), s.PocetStran());
        const QString vse = Pdf::text(pdf);
        QVERIFY2(vse.contains(QStringLiteral("Nadpis: Rozbor 'Léto' <2026>")), qPrintable(vse));
        QVERIFY(vse.contains(QStringLiteral("Odběratel: Odběratel s.r.o. Jan Novák")));
        QVERIFY(!vse.contains(QStringLiteral("Příjemce")));
        QVERIFY(vse.contains(QStringLiteral("Za období 01.01.2026 až 31.12.2026")));

        // Each group on a page of its own, its sum that of its rows; NULL and "" together.
        const QStringList skupiny{QStringLiteral("Skupina [] počet 2 součet 30,00"),
                                  QStringLiteral("Skupina [A] počet 2 součet 300,75"),
                                  QStringLiteral("Skupina [B] počet 1 součet 1000,00")};
        QList<int> strany;
        for (const QString &sk : skupiny) {
            strany << stranaTextu(pdf, sk);
            QVERIFY2(strany.last() > 0, qPrintable(sk + QLatin1Char('\n') + vse));
        }
        // Strictly rising page numbers prove both the order of the groups and that no two of them
        // share a page.
        QVERIFY(strany[0] < strany[1] && strany[1] < strany[2]);
        // The number beside an invoice is an index into strany, not a page: 0 is the empty group,
        // 1 is A and 2 is B. An invoice must stand on the page of its group's heading.
        for (const auto &[radek, strana] : {std::pair{QStringLiteral("F004"), 0}, {QStringLiteral("F005"), 0},
                                            {QStringLiteral("F001"), 1}, {QStringLiteral("F002"), 1},
                                            {QStringLiteral("F003"), 2}})
            QCOMPARE(stranaTextu(pdf, radek), strany[strana]);
        QVERIFY(vse.contains(QStringLiteral("2026-04 2026")));
        // F006 is dated 31.12.2025, one day before pOd, and its 5000 would also upset the total
        // below.
        QVERIFY(!vse.contains(QStringLiteral("F006")));
        // 30 + 300.75 + 1000 = 1330.75, over five invoices.
        QVERIFY(vse.contains(QStringLiteral("Celkem 5 faktur 1330,75")));
        QVERIFY(vse.contains(QStringLiteral("Sazba 12 % základ 100,00 daň 12,00")));
        QVERIFY(vse.contains(QStringLiteral("Sazba 21 % základ 300,00 daň 63,00")));
        QVERIFY(vse.contains(QStringLiteral("DS 123,45 DZ 21,00")));
        QVERIFY(vse.contains(QStringLiteral("Strana 1 z %1").arg(s.PocetStran())));
    }

    // A list of 22 columns on a landscape page: every word stays inside the paper, a long cell
    // wraps, a row never splits across pages, the headings repeat on every page, values print
    // as typed.
    void nasirkuZustavaNaStrane()
    {
        QList<Faktura> f;
        for (int i = 1; i <= 120; ++i)
            f.append({i, QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("A"),
                      QStringLiteral("1234.5"), QStringLiteral("0"),
                      QStringLiteral("Cestovní kancelář Dlouhý název %1 a synové").arg(i), QStringLiteral("K"),
                      {2026, 1, 1}});
        vlozFaktury(m_t->d(), f);
        // One long word without a space, which has to be broken inside to fit its column, and a
        // line break typed into the value.
        m_t->d().Execute(QStringLiteral("UPDATE F_VyfA SET Pozn = ? WHERE Inter = 1"),
                         {QStringLiteral("Nezlomitelnéslovobezmezer\ndruhý řádek")});
        m_t->d().Execute(QStringLiteral("UPDATE F_VyfA SET Jmeno = ? WHERE Inter = 2"), {QStringLiteral("A&B <s.r.o.>")});
        Sestava s(Sestava::Cesta(QStringLiteral("seznam")));
        s.Parametr(QStringLiteral("typ"), QStringLiteral("*"));
        s.Sestav();
        // With a single page the checks on repeated headings and unsplit rows would prove nothing.
        QVERIFY(s.PocetStran() > 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("seznam.pdf"));
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        s.Tiskni(p);
        QCOMPARE(Pdf::strany(pdf), s.PocetStran());
        for (int i = 1; i <= s.PocetStran(); ++i) {
            const auto slova = Pdf::slova(pdf, i);
            QVERIFY(!slova.isEmpty());
            for (const auto &w : slova)
                QVERIFY2(w.x >= 9.5 && w.x < 287, qPrintable(QStringLiteral("%1 at %2 on page %3").arg(w.text).arg(w.x).arg(i)));
            QVERIFY(Pdf::text(pdf, i).contains(QStringLiteral("Splatnost")));
            // Names begin with "Cestovní" and end with "synové". A row split across pages would
            // leave its beginning on one page and its end on the next, so the two counts would
            // differ.
            int zacatku = 0;
            int koncu = 0;
            for (const auto &w : slova) {
                zacatku += w.text == QStringLiteral("Cestovní");
                koncu += w.text == QStringLiteral("synové");
            }
            QVERIFY(zacatku > 0);
            QCOMPARE(koncu, zacatku);
        }
        const QString prvni = Pdf::text(pdf, 1);
        QVERIFY2(prvni.contains(QStringLiteral("A&B")) && prvni.contains(QStringLiteral("<s.r.o.>")), qPrintable(prvni));
        // Only the beginning of the long word is looked for, because the rest may stand on another
        // line.
        QVERIFY(prvni.contains(QStringLiteral("Nezlom")) && prvni.contains(QStringLiteral("druhý")));
        // The long name wraps in its cell: its words stand on more than one line.
        QSet<int> radky;
        for (const auto &w : Pdf::slova(pdf, 1))
            if (w.text == QStringLiteral("Cestovní") || w.text == QStringLiteral("synové"))
                radky.insert(qRound(w.y));
        QVERIFY(radky.size() > 1);
    }

private:
    // Set by init and emptied by cleanup, so it may be used only inside a test.
    std::unique_ptr<TestDatabaze> m_t;
};

// The macro also creates the application object that printing needs. The moc file included after
// it is required because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(tst_Sestava)
#include "tst_sestava.moc"
