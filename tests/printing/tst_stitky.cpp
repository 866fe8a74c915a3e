/*
 * Prints address labels through frmTisk into a PDF, then reads the words back with their positions
 * in millimetres to check content, order, layout and page count. Most tests insert their records,
 * let Vytiskni run the preview and the printing, and examine the result with the Pdf helpers;
 * others stop at the preview or call the salutation, name and selection functions directly.
 * ScriptedPrompt supplies the answers to dialogs, so an answer has to be queued before the step
 * that asks for it. The tests share nothing but m_t, which is built anew for every test function
 * and data row.
 */
#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include "printing/data/Adresy.h"
#include "printing/data/ArchStitku.h"
#include "Pdf.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "printing/frmTisk.h"

namespace {

// Returns the page label of the preview, such as "1/2" for the first of two pages. The form must
// own a QLabel with the object name lbl, as the pointer found is used at once.
QString lbl(QWidget &w) { return w.findChild<QLabel *>(QStringLiteral("lbl"))->text(); }

// Three digits with leading zeros keep text order equal to number order up to 999. They also stop
// one name from being found inside another: "Zákazník2" would match "Zákazník24", while
// "Zákazník002" does not.
QString Prijmeni(int i) { return QStringLiteral("Zákazník%1").arg(i, 3, 10, QLatin1Char('0')); }

// Customers 1 to n: "Jiří Zákazník001", ..., with a man's birth number, street and town.
void Zakaznici(Database &d, int n, int od = 1)
{
    // od is the first key and n the number of records, so a call with n = 1 and od = 2 adds
    // customer 2 alone. The key also goes into the surname and the house number, which lets a
    // printed label be traced to its record.
    for (int i = od; i < od + n; ++i)
        d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, Ulice, Mesto, PSC) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {i, Prijmeni(i), "Jiří", "7001011234", QStringLiteral("Lipová %1").arg(i), "Jihlava", "58601"});
}

// Labels of the customer register in the preview, then printed to a PDF (od 0: all pages).
void Vytiskni(frmTisk &f, const QString &pdf, ScriptedPrompt &sp, int od = 0, int doStrany = 0,
              Dokument Druh = Dokument::StitkyZakazniku, const QString &Where = QString())
{
    // The filter and the document kind belong to the preview, so they come first. The printer
    // answer is queued next, because the click opens the printer choice at once and there is no
    // later chance to give it.
    f.setWhere(Where);
    f.Run(Druh);
    sp.printer(Pdf::doSouboru(pdf, od, doStrany));
    f.findChild<QPushButton *>(QStringLiteral("cmdTisk"))->click();
}

} // namespace

// Qt Test calls the private slots by itself and pairs a function with the rows of its _data
// namesake. init and cleanup run around every row, so vychoziArch can insert customers from key 1
// again for its second and third row.
class tst_Stitky : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The order matters: the database has to exist before it is made the current one, and the
        // label sheet is opened on it last. Tests such as nulovaSirka then change S_Stitky.
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        OtevriArchStitku(m_t->d());
    }
    // The forms are locals of the test functions, so they are gone before the database is
    // destroyed here.
    void cleanup() { m_t.reset(); }

    // The third character decides: "7055011234" has a 5 and " 7062011234 " a 6 once its blanks are
    // trimmed, which gives the form for a woman. Any other character in these rows, even a letter,
    // gives the form for a man. "70550" has a 5 in third place too, but with fewer than six
    // characters it yields no salutation at all.
    void osloveni_data()
    {
        QTest::addColumn<QString>("rc");
        QTest::addColumn<QString>("osloveni");
        QTest::newRow("woman 5") << "7055011234" << "Vážená paní";
        QTest::newRow("woman 6") << " 7062011234 " << "Vážená paní";
        QTest::newRow("man 0") << "7001011234" << "Vážený pan";
        QTest::newRow("man 1") << "701201" << "Vážený pan";
        QTest::newRow("letter") << "abcdef" << "Vážený pan";
        QTest::newRow("five") << "70550" << "";
        QTest::newRow("empty") << "" << "";
    }
    void osloveni()
    {
        QFETCH(QString, rc);
        QFETCH(QString, osloveni);
        QCOMPARE(Osloveni(rc), osloveni);
        // The parts are trimmed before they are joined by single spaces, so the blanks around the
        // title and after the surname vanish. This does not depend on the data row and is simply
        // repeated with each.
        QCOMPARE(JmenoOsoby(QStringLiteral(" Ing. "), QStringLiteral("Jan"), QStringLiteral("Novák ")),
                 QStringLiteral("Ing. Jan Novák"));
        // A null title must not leave a space in front of the first name.
        QCOMPARE(JmenoOsoby(QVariant(), QStringLiteral("Jan"), QStringLiteral("Novák")), QStringLiteral("Jan Novák"));
    }

    // The default sheet: three across at 5, 75 and 145 mm, eight rows, 24 labels a page; a
    // count that fills the last page exactly adds no empty page.
    void vychoziArch_data()
    {
        QTest::addColumn<int>("zakazniku");
        QTest::addColumn<int>("stran");
        // 25 customers leave one label alone on the second page, since 25 = 24 + 1. The rows with
        // 48 and 24 are exact multiples, where an extra page would show up.
        QTest::newRow("25") << 25 << 2;
        QTest::newRow("48") << 48 << 2;
        QTest::newRow("24") << 24 << 1;
    }
    void vychoziArch()
    {
        QFETCH(int, zakazniku);
        QFETCH(int, stran);
        Zakaznici(m_t->d(), zakazniku);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stitky.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        QVERIFY(sp.unexpected.isEmpty());
        QCOMPARE(f.windowTitle(), QStringLiteral("Náhled před tiskem"));
        QCOMPARE(lbl(f), QStringLiteral("1/%1").arg(stran));
        QCOMPARE(Pdf::strany(pdf), stran);
        const auto slova = Pdf::slova(pdf, 1);
        // The salutation stands once on each label and all these customers have a man's number, so
        // its count is the number of labels on page 1: 24 for each of the rows 24, 25 and 48.
        QCOMPARE(Pdf::text(pdf, 1).count(QStringLiteral("Vážený pan")), qMin(24, zakazniku));
        // The first column starts 2 mm in from the label's edge; the rows are 36 mm apart.
        QList<double> leve, horni;
        // The first word of the salutation marks its label's position. Rounding to whole
        // millimetres folds the 24 positions into three different x and eight different y values.
        // Both lists keep the order of first appearance, so the comparison of leve also expects
        // the columns from left to right.
        for (const Pdf::Slovo &s : slova)
            if (s.text == QStringLiteral("Vážený")) {
                if (!leve.contains(std::round(s.x)))
                    leve << std::round(s.x);
                if (!horni.contains(std::round(s.y)))
                    horni << std::round(s.y);
            }
        // The expected values are the label edges 5, 75 and 145 mm plus the 2 mm margin.
        QCOMPARE(leve, (QList<double>{7, 77, 147}).mid(0, qMin(3, zakazniku)));
        // Adding 2 before dividing by 3 rounds up to whole rows: (24 + 2) / 3 = 8. A failed
        // comparison leaves the function, so the next line can count on a second row.
        QCOMPARE(horni.size(), qMin(8, (qMin(24, zakazniku) + 2) / 3));
        // Both values were rounded to whole millimetres, so their difference may be off by one.
        QVERIFY(qAbs(horni.at(1) - horni.at(0) - 36) <= 1);
        // The last customer has to be on the last page, for example Zákazník025 on page 2 of 2,
        // which shows that no record was lost on the way.
        QVERIFY(Pdf::text(pdf, stran).contains(Prijmeni(zakazniku)));
        // A wait cursor set during the work must be taken off again, or the whole application
        // would keep it.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Without a street the town moves up; without both the postal code stands third.
    void bezUlice()
    {
        Database &d = m_t->d();
        // Customer 1 lacks the street as an empty text and customer 2 as NULL, so both kinds of
        // missing value are covered. Customer 3 is complete and serves as the measure for the
        // others.
        d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Titul, Prijmeni, Jmeno, RCislo, Ulice, Mesto, PSC) VALUES "
                                 "(1, 'MUDr.', 'Adámková', 'Věra', '7655011234', '', 'Třebíč', '67401'), "
                                 "(2, NULL, 'Bílý', 'Ota', '', NULL, NULL, '37001'), "
                                 "(3, NULL, 'Cihla', 'Petr', '7001011234', 'Husova 1', 'Brno', '60200')"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stitky.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        const auto slova = Pdf::slova(pdf, 1);
        // Looks for a single word, so the texts passed in must not contain spaces, and the word
        // must be on the page because the result is dereferenced at once.
        const auto y = [&](const char *text) { return Pdf::najdi(slova, QString::fromUtf8(text))->y; };
        // The line height is measured on the complete label, from the name to the street below it,
        // rather than written down as a number. The range only rules out lines that overlap or
        // skip a place.
        const double radek = y("Husova") - y("Petr");
        QVERIFY(radek > 3 && radek < 6);
        QVERIFY(Pdf::najdi(slova, QStringLiteral("MUDr.")));
        QVERIFY(Pdf::text(pdf).contains(QStringLiteral("Vážená paní")));
        // On the label without a street the town is one line below the name and the postal code
        // two. On the one without a town as well the postal code is one below, and on the complete
        // one three.
        QVERIFY(qAbs(y("Třebíč") - y("Věra") - radek) < 0.2);
        QVERIFY(qAbs(y("67401") - y("Věra") - 2 * radek) < 0.2);
        QVERIFY(qAbs(y("37001") - y("Ota") - radek) < 0.2);
        QVERIFY(qAbs(y("60200") - y("Petr") - 3 * radek) < 0.2);
        // Each block stands centred in its label's height, whatever it leaves out.
        QVERIFY(qAbs(y("Ota") - y("Věra")) < 0.2);
    }

    // A name of 25 + 22 characters and a long street stay whole on their label in a smaller
    // type; a name too long even for the smallest is cut. No line reaches the next label, and
    // the neighbours on either side read whole. (The default sheet's third label reaches past
    // the A4 page: the long lines stand on the first two.)
    void dlouheRadky()
    {
        Database &d = m_t->d();
        d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Titul, Prijmeni, Jmeno, RCislo, Ulice, Mesto, PSC) VALUES "
                                 "(1, NULL, 'Schwarzenberg-Lobkowic', 'Bartoloměj Maxmilián Petr', '7001011234', "
                                 "'Nábřeží Kapitána Jaroše 1000/17', 'Jihlava', '58601'), "
                                 "(3, 'prof. Ing. arch.', 'Šťastný-Schwarzenberg', 'Bartoloměj Maxmilián Petr', "
                                 "'7001011234', 'Lipová 3', 'Jihlava', '58601')"));
        // Key 2 lies between the two long records, yet its surname Zákazník002 sorts after both of
        // theirs. That puts the short label third, where it serves as the pattern for normal type.
        Zakaznici(d, 1, 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stitky.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp);
        // The labels of the first row start at 5, 75 and 145 mm and are 70 mm wide.
        QList<Pdf::Slovo> stitky[3];
        // A word goes to the label in which its left edge lies. A word pushed over the border
        // would land in the neighbour's list and spoil one of the line comparisons below.
        for (const Pdf::Slovo &s : Pdf::slova(pdf, 1))
            stitky[s.x < 75 ? 0 : s.x < 145 ? 1 : 2].append(s);
        // The right limits are 75, 145 and 215 mm. The check uses the end of the word, since a
        // line that is too long still begins inside its own label.
        for (int i = 0; i < 3; ++i)
            for (const Pdf::Slovo &s : stitky[i])
                QVERIFY2(s.xMax <= 75 + 70 * i, qPrintable(s.text + QStringLiteral(" končí na %1 mm").arg(s.xMax)));
        // Returns the whole line on which the given word stands. If the word is missing, the
        // fallback looks at y -9, above the page, so the comparison fails with a message instead
        // of reading an empty optional.
        const auto radek = [](const QList<Pdf::Slovo> &l, const char *slovo) {
            return Pdf::radek(l, Pdf::najdi(l, QString::fromUtf8(slovo)).value_or(Pdf::Slovo{{}, 0, -9}).y);
        };
        QCOMPARE(radek(stitky[0], "Bartoloměj"), QStringLiteral("Bartoloměj Maxmilián Petr Schwarzenberg-Lobkowic"));
        QCOMPARE(radek(stitky[0], "Nábřeží"), QStringLiteral("Nábřeží Kapitána Jaroše 1000/17"));
        // The full name here has 64 characters against 48 on the first label. Only its beginning
        // and the closing ".." are checked, because the exact place of the cut depends on the
        // widths of the letters.
        const QString zkracene = radek(stitky[1], "prof.");
        QVERIFY2(zkracene.startsWith(QStringLiteral("prof. Ing. arch. Bartoloměj Maxmilián")) && zkracene.endsWith(QStringLiteral("..")),
                 qPrintable(zkracene));
        QCOMPARE(radek(stitky[1], "Lipová"), QStringLiteral("Lipová 3"));
        QCOMPARE(radek(stitky[2], "Jiří"), QStringLiteral("Jiří Zákazník002"));
        QCOMPARE(radek(stitky[2], "Lipová"), QStringLiteral("Lipová 2"));
        // The lines keep their places: the town one line below the street on each label.
        const auto y = [](const QList<Pdf::Slovo> &l, const char *slovo) { return Pdf::najdi(l, QString::fromUtf8(slovo))->y; };
        // The step is taken from the short label in normal type. The other two must match it, so a
        // smaller type may change the size of the letters but not the distance between lines.
        const double krok = y(stitky[2], "Jihlava") - y(stitky[2], "Lipová");
        QVERIFY(qAbs(y(stitky[0], "Jihlava") - y(stitky[0], "Nábřeží") - krok) < 0.3);
        QVERIFY(qAbs(y(stitky[0], "Nábřeží") - y(stitky[2], "Lipová")) < 0.3);
        QVERIFY(qAbs(y(stitky[1], "Lipová") - y(stitky[2], "Lipová")) < 0.3);
    }

    // A sheet whose labels never fill a row still ends after the last record.
    void nulovaSirka()
    {
        Zakaznici(m_t->d(), 30);
        // With both values at zero the position never moves to the right, so no row can become
        // full. The end of the records has to stop the layout, and the check below is reached only
        // if Run returns.
        m_t->d().Execute(QStringLiteral("UPDATE S_Stitky SET SpaceH = 0, Width = 0"));
        frmTisk f;
        ScriptedPrompt sp;
        f.Run(Dokument::StitkyZakazniku);
        QCOMPARE(lbl(f), QStringLiteral("1/1"));
    }

    // Pages outside the range are laid out on the hidden page and never printed.
    void rozsahStran()
    {
        // 100 customers fill four pages of 24 and leave 4 labels on a fifth, hence "1/5" in the
        // preview whatever range is printed.
        Zakaznici(m_t->d(), 100);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stitky.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp, 2, 3);
        QCOMPARE(lbl(f), QStringLiteral("1/5"));
        QCOMPARE(Pdf::strany(pdf), 2);
        // Page 1 of the PDF is page 2 of the document. Pages 2 and 3 hold customers 25 to 72 (24 +
        // 1 to 3 × 24), so 24 and 73 are the nearest ones that must be missing.
        QVERIFY(Pdf::text(pdf, 1).contains(Prijmeni(25)));
        QVERIFY(Pdf::text(pdf, 2).contains(Prijmeni(72)));
        QVERIFY(!Pdf::text(pdf).contains(Prijmeni(24)));
        QVERIFY(!Pdf::text(pdf).contains(Prijmeni(73)));
    }

    // Landscape chosen: the question; No prints nothing.
    void naSirku()
    {
        Zakaznici(m_t->d(), 3);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stitky.pdf"));
        frmTisk f;
        f.Run(Dokument::StitkyZakazniku);
        ScriptedPrompt sp;
        // Turns the page to landscape before handing the printer on to the usual PDF answer. pdf
        // is captured by reference and must live until the click below has returned.
        sp.printer([&pdf](QPrinter *p) {
            p->setPageOrientation(QPageLayout::Landscape);
            return Pdf::doSouboru(pdf)(p);
        });
        sp.answer(Prompt::No);
        f.findChild<QPushButton *>(QStringLiteral("cmdTisk"))->click();
        QCOMPARE(sp.texts().last(), QStringLiteral("Štítky lze tisknout pouze na výšku. Pokračovat?"));
        // The file must not even have been created, so the question has to come before printing
        // starts.
        QVERIFY(!QFile::exists(pdf));
    }

    // Code 9: a traveller with a birth number brings every customer of that number; one
    // without brings only himself.
    void podleRodnehoCisla()
    {
        Database &d = m_t->d();
        // Customers 1 and 3 share a birth number, and so do 2 and 4, but theirs is empty. An empty
        // number must not join people, or customer 4 would come along with customer 2.
        d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, RCislo, Mesto, PSC) VALUES "
                                 "(1, 'Adam', 'Petr', '7001011234', 'Brno', '60200'), "
                                 "(2, 'Bez', 'Čísla', '', 'Brno', '60200'), "
                                 "(3, 'Cvok', 'Petr', '7001011234', 'Brno', '60200'), "
                                 "(4, 'Doma', 'Sedí', '', 'Brno', '60200'), "
                                 "(5, 'Ernst', 'Jiný', '8001011234', 'Brno', '60200'), "
                                 "(6, 'Fiala', 'Provize', '6001011234', 'Brno', '60200')"));
        d.Execute(QStringLiteral("INSERT INTO K_Katalog (Inter, Typ, Nazev) VALUES (100, 'Z', 'Vlastní'), (101, 'P', 'Cizí')"));
        d.Execute(QStringLiteral("INSERT INTO K_Smlouva (Inter, InterZ, InterZak) VALUES (200, 100, 1), (201, 101, 6)"));
        // Customers 1 and 2 travel on contract 200 of catalogue entry 100, which has type 'Z'.
        // Customer 6 travels on contract 201 of entry 101, whose type 'P' the filter leaves out.
        // Customer 5 travels nowhere.
        d.Execute(QStringLiteral("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak) VALUES (200, 1, 1), (200, 2, 2), "
                                 "(201, 1, 6)"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stitky.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        // The condition cannot undo the joins: its OR stays inside its parentheses.
        Vytiskni(f, pdf, sp, 0, 0, Dokument::StitkyPodleRC, QStringLiteral("k_katalog.typ='Z' OR f_zakaz.inter=5"));
        const QString text = Pdf::text(pdf);
        // Petr Cvok is on no contract and gets his label only through the number he shares with
        // Petr Adam.
        for (const char *jmeno : {"Petr Adam", "Čísla Bez", "Petr Cvok"})
            QVERIFY2(text.contains(QString::fromUtf8(jmeno)), jmeno);
        QVERIFY(!text.contains(QStringLiteral("Doma")));
        // Customer 5 satisfies the second half of the OR but is not a traveller. He would appear
        // if the condition were appended without parentheses.
        QVERIFY(!text.contains(QStringLiteral("Ernst")));
        QVERIFY(!text.contains(QStringLiteral("Fiala")));
    }

    void firmy()
    {
        // The keys run against the alphabet, so an order by key would put Žirafa first. The second
        // company has no contact person, which leaves its first line empty.
        m_t->d().Execute(QStringLiteral("INSERT INTO F_Organ (Inter, Nazev, Jmeno, Ulice, Mesto, PSC) VALUES "
                                        "(1, 'Žirafa s.r.o.', 'Ing. Alena Malá', 'Dlouhá 3', 'Praha', '11000'), "
                                        "(2, 'Auto Brož', '', 'Krátká 1', 'Kolín', '28002')"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stitky.pdf"));
        frmTisk f;
        ScriptedPrompt sp;
        Vytiskni(f, pdf, sp, 0, 0, Dokument::StitkyFirem, QStringLiteral("F_Organ.PSC <> '99999'"));
        const auto slova = Pdf::slova(pdf, 1);
        const auto y = [&](const char *text) { return Pdf::najdi(slova, QString::fromUtf8(text))->y; };
        // y grows down the page, so the company's name stands below the contact person.
        QVERIFY(y("Žirafa") > y("Alena"));
        QVERIFY(qAbs(y("Žirafa") - y("Auto")) < 0.2);   // the name on the second line either way
        QVERIFY(Pdf::najdi(slova, QStringLiteral("Auto"))->x < Pdf::najdi(slova, QStringLiteral("Žirafa"))->x);   // by name
    }

    // Equal names are listed by their key in every list of addressees, alike on both engines.
    void stejnaJmena_data()
    {
        QTest::addColumn<int>("vyber");
        QTest::newRow("travellers") << int(Adresati::Cestujici);
        QTest::newRow("holders") << int(Adresati::Drzitele);
        QTest::newRow("customers") << int(Adresati::Zakaznici);
        QTest::newRow("by birth number") << int(Adresati::PodleRC);
        QTest::newRow("companies") << int(Adresati::Firmy);
    }
    void stejnaJmena()
    {
        QFETCH(int, vyber);
        Database &d = m_t->d();
        // One tour, with a customer, a company, a contract and a traveller for each number, lets
        // all five selections run on the same data and give the same keys.
        d.Execute(QStringLiteral("INSERT INTO K_Katalog (Inter, Typ) VALUES (100, 'Z')"));
        for (int i : {4, 2, 3, 5, 1}) {   // against the order of the keys
            const QString jmeno = i == 5 ? QStringLiteral("Adam") : QStringLiteral("Novák");
            // The birth numbers differ, for example 7001011204 for customer 4, so the selection by
            // birth number brings every person once.
            d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, RCislo) VALUES (?, ?, 'Jan', ?)"),
                      {i, jmeno, QStringLiteral("70010112%1").arg(i, 2, 10, QLatin1Char('0'))});
            d.Execute(QStringLiteral("INSERT INTO F_Organ (Inter, Nazev) VALUES (?, ?)"), {i, jmeno});
            d.Execute(QStringLiteral("INSERT INTO K_Smlouva (Inter, InterZ, InterZak) VALUES (?, 100, ?)"), {200 + i, i});
            d.Execute(QStringLiteral("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak) VALUES (?, 1, ?)"),
                      {200 + i, i});
        }
        QSqlQuery q = VyberAdresatu(d, Adresati(vyber), 100, QString());
        QList<int> klice;
        // The key is read by column name, so every selection has to return a column called Inter.
        while (q.next())
            klice << q.value(QStringLiteral("Inter")).toInt();
        // Adam comes first despite the highest key, then the four Nováks by key, although they
        // were inserted as 4, 2, 3, 1.
        QCOMPARE(klice, (QList<int>{5, 1, 2, 3, 4}));
    }

    void bezDat()
    {
        struct Pripad { const char *priprava; QString text; Prompt::Icon ikona; };
        // The cases share one database and their deletions add up. When the second runs, S_Stitky
        // has been emptied as well, yet the message about missing data is expected, so the order
        // of the two matters.
        const Pripad pripady[] = {
            {"DELETE FROM S_Stitky", QStringLiteral("Nebyla nalezena definice rozměrů štítků. Nadefinujte ve funkci "
                                                    "'Systém-Štítky'"), Prompt::Exclamation},
            {"DELETE FROM F_Zakaz", QStringLiteral("Nebyla vybrána žádná data."), Prompt::Information},
        };
        Zakaznici(m_t->d(), 2);
        for (const Pripad &p : pripady) {
            m_t->d().Execute(QString::fromUtf8(p.priprava));
            frmTisk f;
            ScriptedPrompt sp;
            sp.answer(Prompt::Ok);
            f.Run(Dokument::StitkyZakazniku);
            // Comparing the whole list shows that exactly one message appeared, not just that the
            // right one was among them.
            QCOMPARE(sp.texts(), QStringList{p.text});
            QCOMPARE(sp.shown.first().icon, p.ikona);
            QCOMPARE(sp.shown.first().title, QStringLiteral("Tisk adres na štítky"));
            QCOMPARE(lbl(f), QStringLiteral("1/1"));
            // The early exits must restore the cursor too.
            QCOMPARE(QApplication::overrideCursor(), nullptr);
        }
    }

    // The travellers of a tour, and the holders of its contracts.
    void zajezd()
    {
        Zakaznici(m_t->d(), 4);
        Database &d = m_t->d();
        // Tour 100 has the holders 1 and 3 and the travellers 1, 2 and again 2. Contract 202
        // belongs to tour 999, so customer 4 may appear in neither run.
        d.Execute(QStringLiteral("INSERT INTO K_Smlouva (Inter, InterZ, InterZak) VALUES (200, 100, 1), (201, 100, 3), "
                                 "(202, 999, 4)"));
        d.Execute(QStringLiteral("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak) VALUES (200, 1, 1), (200, 2, 2), "
                                 "(201, 1, 2), (202, 1, 4)"));
        for (Dokument druh : {Dokument::StitkyCestujicich, Dokument::StitkyDrzitelu}) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("stitky.pdf"));
            frmTisk f;
            // The tour's key has to be set before Vytiskni, which does not pass it on itself.
            f.setInter(100);
            ScriptedPrompt sp;
            Vytiskni(f, pdf, sp, 0, 0, druh);
            const QString text = Pdf::text(pdf);
            // Customer 1 is both holder and traveller and gets one label in either run. Customer 3
            // holds a contract without travelling.
            QCOMPARE(text.count(Prijmeni(1)), 1);
            QCOMPARE(text.count(Prijmeni(2)), druh == Dokument::StitkyCestujicich ? 2 : 0);   // on two contracts: two labels
            QCOMPARE(text.count(Prijmeni(3)), druh == Dokument::StitkyCestujicich ? 0 : 1);
            QVERIFY(!text.contains(Prijmeni(4)));
        }
    }

private:
    std::unique_ptr<TestDatabaze> m_t;
};

// The forms are widgets and need the QApplication that this macro creates. The moc file is
// included because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_Stitky)
#include "tst_stitky.moc"
