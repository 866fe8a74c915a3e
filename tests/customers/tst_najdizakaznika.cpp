/*
 * Tests the customer search at two levels. One data-driven test runs the SQL condition from
 * PodminkaHledani directly against F_Zakaz; the others drive frmNajdiZakaznika by keystrokes,
 * clicks and the grid's Vybrano signal, then read the keys back from the grid. Customers are
 * inserted before the search that should find them, and replies are queued in ScriptedPrompt
 * before the action that asks, because the question comes up inside that action.
 */
#include <QtTest>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include "DruhaStanice.h"
#include "TestDatabaze.h"
#include "gridcontrol/KelvorEdit.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"
#include "ZakazniciTest.h"
#include "customers/frmNajdiZakaznika.h"
#include "customers/frmZakaznik.h"

static const char *const VsichniOtazka = "Budou zobrazeni všichni zákazníci - pokračovat?";

class TestNajdiZakaznika : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataZakazniku> m_d;

    // Prijmeni is a QVariant so that a test can store a NULL surname. The default Druh "V" is the
    // kind listed by a window opened with ukaz(f, 0); "C" is the one listed with 1.
    static int zakaznik(int Inter, const QVariant &Prijmeni, const QString &Jmeno, const QVariant &Narozen = QVariant(),
                        const QString &RCislo = QString(), const QString &Druh = "V")
    {
        db().Execute("insert into F_Zakaz (inter, prijmeni, jmeno, datnarozeni, rcislo, druh, rok0, rok1, rok2, rok3, "
                     "rok4, rok5, rok6, rok7, rok8, rok9, vedouci) values (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                     {Inter, Prijmeni, Jmeno, Narozen.isValid() ? Narozen : Null(), RCislo, Druh});
        return Inter;
    }
    // Reads the customer key from column 0, starting at row 1 because row 0 is the header. Sorting
    // makes the comparison independent of the grid's order, while a customer listed twice would
    // still show up as a repeated key.
    static QList<int> klice(KelvorEdit *g)
    {
        QList<int> k;
        for (int r = 1; r < g->Rows(); ++r)
            k << g->TMatrix(r, 0).toInt();
        std::sort(k.begin(), k.end());
        return k;
    }
    static void enter(QLineEdit *t) { QTest::keyClick(t, Qt::Key_Return); }

private slots:
    // Qt Test calls this before every test function and again for every data row, so podminka can
    // insert the keys 1 to 9 anew each time.
    void init() { m_d = std::make_unique<DataZakazniku>(); }
    void cleanup() { m_d.reset(); }

    // The condition, judged by the customers it finds.
    void podminka_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<int>>("found");
        // Fills the four fields in the order in which PodminkaHledani takes them; those left out
        // stay empty.
        auto p = [](const QString &prijmeni, const QString &jmeno = {}, const QString &datum = {}, const QString &rc = {}) {
            return QStringList{prijmeni, jmeno, datum, rc};
        };
        QTest::newRow("Nov*") << p("Nov*") << QList<int>{1, 2, 6};
        QTest::newRow("Novák") << p("Novák") << QList<int>{1};
        QTest::newRow("novák, case ignored") << p("novák") << QList<int>{1};
        QTest::newRow("*clavík") << p("*clavík") << QList<int>{3};
        // Nováková contains "ko" after the N, Novák does not, so only customer 2 fits.
        QTest::newRow("* inside") << p("N*ko*") << QList<int>{2};
        // Customer 9 is missing here because its surname is NULL: a lone * is still a condition on
        // the surname, unlike the blank fields in the last row.
        QTest::newRow("* alone: every surname") << p("*") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        // If ? stood for any one character, Novák would be found as well.
        QTest::newRow("? literal") << p("Nov?k") << QList<int>{6};
        QTest::newRow("? literal in a pattern") << p("*?*") << QList<int>{6};
        QTest::newRow("% literal") << p("Nov%") << QList<int>{};
        QTest::newRow("% literal in a pattern") << p("50%*") << QList<int>{7};
        // An unescaped _ would match any character in LIKE and bring customers 1, 2 and 6.
        QTest::newRow("_ literal in a pattern") << p("Nov_k*") << QList<int>{};
        QTest::newRow("apostrophe") << p("O'Neil") << QList<int>{5};
        QTest::newRow("leading blank kept") << p(" Novák") << QList<int>{8};
        QTest::newRow("čer* finds Čermák") << p("čer*") << QList<int>{4};
        QTest::newRow("ČERMÁK") << p("ČERMÁK") << QList<int>{4};
        QTest::newRow("first name pattern") << p({}, "Kar*") << QList<int>{1};
        QTest::newRow("first name") << p({}, "eva") << QList<int>{2};
        QTest::newRow("birth date") << p({}, {}, "15.02.1980") << QList<int>{1};
        // Customer 2 is stored with the time 10:30, so plain equality with midnight would miss it.
        // Customers 3 and 4, born a day before and a day after, check both ends of the day.
        QTest::newRow("birth date with a time") << p({}, {}, "15.05.1982") << QList<int>{2};
        QTest::newRow("birth number") << p({}, {}, {}, "800215/1234") << QList<int>{1};
        // The star is a wildcard in the names only; in a birth number it is an ordinary character
        // and finds nobody.
        QTest::newRow("birth number with *") << p({}, {}, {}, "800215*") << QList<int>{};
        QTest::newRow("all four") << p("Nov*", "Kar*", "15.02.1980", "800215/1234") << QList<int>{1};
        QTest::newRow("all four, one wrong") << p("Nov*", "Kar*", "15.02.1980", "800215/1235") << QList<int>{};
        QTest::newRow("blank fields do not count") << p(" ", "  ", "  ", " ") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    void podminka()
    {
        QFETCH(QStringList, fields);
        QFETCH(QList<int>, found);
        zakaznik(1, "Novák", "Karel", QDate(1980, 2, 15), "800215/1234");
        zakaznik(2, "Nováková", "Eva", QDateTime(QDate(1982, 5, 15), QTime(10, 30)));
        zakaznik(3, "Václavík", "Petr", QDate(1982, 5, 14));
        zakaznik(4, "Čermák", "Jan", QDate(1982, 5, 16));
        zakaznik(5, "O'Neil", "Sean");
        zakaznik(6, "Nov?k", "Otazník");
        zakaznik(7, "50% Sleva", "Procento");
        zakaznik(8, " Novák", "Mezera");
        zakaznik(9, Null(), "Bezejmenný");
        QString podminka = PodminkaHledani(fields[0], fields[1], fields[2], fields[3]);
        // Blank fields give an empty condition, which would leave the WHERE clause without an
        // expression.
        if (podminka.isEmpty())
            podminka = "1=1";
        QList<int> got;
        QSqlQuery q = db().OpenRecordset("select inter from F_Zakaz where " + podminka + " order by inter");
        while (q.next())
            got << q.value(0).toInt();
        QCOMPARE(got, found);
    }

    // No criteria asks first; No keeps the list; a day typed alone is completed by Enter;
    // a search that finds nobody says so; the kind filter holds throughout.
    void hledani()
    {
        // The typed day 15 takes its month and year from the clock, so the date is fixed to make
        // it 15.03.2026.
        FixedClock c(QDate(2026, 3, 1));
        zakaznik(1, "Adam", "Jan", QDate(2026, 3, 15));
        zakaznik(2, "Bílý", "Petr");
        // Shares the birth date with customer 1, so the date search below would list both if the
        // kind filter were dropped.
        zakaznik(3, "Cizí", "Eva", QDate(2026, 3, 15), {}, "C");
        ScriptedPrompt p;
        frmNajdiZakaznika f;
        ukaz(f, 0);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(g->Rows(), 1);
        QVERIFY(f.Nacteno());
        QCOMPARE(QApplication::focusWidget(), f.txtPrijmeni);

        p.answer(Prompt::No);
        enter(f.txtPrijmeni);
        QCOMPARE(p.texts(), QStringList{VsichniOtazka});
        QCOMPARE(p.shown[0].buttons, Prompt::YesNo);
        QCOMPARE(g->Rows(), 1);
        p.answer(Prompt::Yes);
        QTest::mouseClick(f.cmdVyber, Qt::LeftButton);
        QCOMPARE(klice(g), QList<int>({1, 2}));
        // The kind filter is not part of Podminka, which stays empty even though customer 3 was
        // left out.
        QCOMPARE(f.Podminka, QString());

        napis(f.txtNarozeni, "15");
        enter(f.txtNarozeni);
        QCOMPARE(f.txtNarozeni->text(), QString("15.03.2026"));
        QCOMPARE(klice(g), QList<int>{1});
        QCOMPARE(g->TMatrix(1, 5), QString("15.03.2026"));

        // The date has to be cleared first, or it would still count as a criterion beside the
        // surname.
        napis(f.txtNarozeni, "");
        napis(f.txtPrijmeni, "Nikdo");
        enter(f.txtPrijmeni);
        QCOMPARE(g->Rows(), 1);
        QCOMPARE(g->findChild<QLabel *>("lblRecord")->text(), QString("0 záznamů"));

        // The commission instance lists only commission-sale customers.
        frmNajdiZakaznika prov;
        ukaz(prov, 1);
        // A lone * counts as a criterion, so this search runs without the question about listing
        // everyone.
        napis(prov.txtJmeno, "*");
        enter(prov.txtJmeno);
        QCOMPARE(klice(prov.PEdit), QList<int>{3});

        // Esc in a field closes the form.
        QTest::keyClick(prov.txtJmeno, Qt::Key_Escape);
        QVERIFY(!prov.isVisible());
        // Only the two searches with empty fields asked, the one answered No and the one answered
        // Yes.
        QCOMPARE(p.texts().size(), 2);
    }

    // A surname pasted with the line break a copied cell or line brings finds what the surname
    // finds; a blank the clerk typed at the end stays in the box.
    void vlozenyZlom()
    {
        zakaznik(1, "Hrad", "Jan");
        zakaznik(2, "HRAD", "Petr");
        zakaznik(3, "Hradec", "Eva");
        ScriptedPrompt p;
        frmNajdiZakaznika f;
        ukaz(f, 0);
        napis(f.txtPrijmeni, "hrad");
        enter(f.txtPrijmeni);
        const QList<int> hrad = klice(f.PEdit);
        QCOMPARE(hrad, QList<int>({1, 2}));
        // The last item is the UTF-8 form of U+2028, the Unicode line separator.
        for (const char *zlom : {"\n", "\r\n", "\r", "\xe2\x80\xa8"}) {
            f.txtPrijmeni->setFocus();
            f.txtPrijmeni->selectAll();
            QApplication::clipboard()->setText(QString("hrad") + QString::fromUtf8(zlom));
            QTest::keyClick(f.txtPrijmeni, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(f.txtPrijmeni->text(), QString("hrad"));
            enter(f.txtPrijmeni);
            QCOMPARE(klice(f.PEdit), hrad);
        }
        f.txtPrijmeni->selectAll();
        QTest::keyClicks(f.txtPrijmeni, "hrad ");
        QCOMPARE(f.txtPrijmeni->text(), QString("hrad "));
        QVERIFY(p.unexpected.isEmpty());
    }

    // The grid's selection narrows the last search; cancelled, it lists that search again.
    void vyber()
    {
        zakaznik(1, "Novák", "Jan");
        zakaznik(2, "Novák", "Petr");
        zakaznik(3, "Bílý", "Jan");
        zakaznik(4, "Novák", "Jan", {}, {}, "C");
        ScriptedPrompt p;
        frmNajdiZakaznika f;
        ukaz(f, 0);
        napis(f.txtPrijmeni, "Novák");
        enter(f.txtPrijmeni);
        QCOMPARE(klice(f.PEdit), QList<int>({1, 2}));
        // A named variable is needed because the receiver can change the string: it comes back
        // empty when the selection matches nobody, and the grid then keeps its rows.
        QString podminka = "F_Zakaz.jmeno = 'Jan'";
        emit f.PEdit->Vybrano(podminka);
        QCOMPARE(klice(f.PEdit), QList<int>{1});
        podminka = "F_Zakaz.jmeno = 'Eva'";
        emit f.PEdit->Vybrano(podminka);
        QVERIFY(podminka.isEmpty());
        QCOMPARE(klice(f.PEdit), QList<int>{1});
        // An empty condition stands for a cancelled selection and brings back both Nováks of the
        // last search.
        podminka.clear();
        emit f.PEdit->Vybrano(podminka);
        QCOMPARE(klice(f.PEdit), QList<int>({1, 2}));
    }

    // The search stays with its kind after its window is gone: a selection in a new window of
    // the same kind still narrows it; the other kind keeps its own.
    void podminkaZustava()
    {
        zakaznik(1, "Novák", "Jan");
        zakaznik(2, "Novák", "Petr");
        zakaznik(3, "Bílý", "Jan");
        zakaznik(4, "Bílý", "Jan", {}, {}, "C");
        zakaznik(5, "Novák", "Jan", {}, {}, "C");
        ScriptedPrompt p;
        {
            // The inner block destroys both windows, so what the later ones narrow cannot come
            // from a living form.
            frmNajdiZakaznika f;
            ukaz(f, 0);
            napis(f.txtPrijmeni, "Novák");
            enter(f.txtPrijmeni);
            frmNajdiZakaznika prov;
            ukaz(prov, 1);
            napis(prov.txtPrijmeni, "Bílý");
            enter(prov.txtPrijmeni);
        }
        frmNajdiZakaznika f;
        ukaz(f, 0);
        QCOMPARE(f.PEdit->Rows(), 1);
        QString podminka = "F_Zakaz.jmeno = 'Jan'";
        emit f.PEdit->Vybrano(podminka);
        // Customer 3 is also a Jan, so he would appear here if the Novák search had been lost or
        // replaced by the other kind's Bílý.
        QCOMPARE(klice(f.PEdit), QList<int>{1});
        frmNajdiZakaznika prov;
        ukaz(prov, 1);
        podminka = "F_Zakaz.jmeno = 'Jan'";
        emit prov.PEdit->Vybrano(podminka);
        QCOMPARE(klice(prov.PEdit), QList<int>{4});
    }

    // With the update register held by another station the card opens view-only after the
    // message; the search runs again after the card, and with empty fields asks again.
    void karta()
    {
        zakaznik(1, "Adam", "Jan");
        DruhaStanice pc2(m_d->databaze, "PC2", "eva", "AZ", "Aktualizace zákazníků");
        QVERIFY(pc2.ok());
        ScriptedPrompt p;
        frmNajdiZakaznika f;
        ukaz(f, 0);
        p.answer(Prompt::Ok);
        f.cmdZakaznik_Click();
        QCOMPARE(p.texts(), QStringList{"Žádný záznam"});

        napis(f.txtPrijmeni, "Adam");
        enter(f.txtPrijmeni);
        QCOMPARE(f.PEdit->Rows(), 2);
        // Stays -1 if the card never opens, which makes the later comparison fail.
        int funkce = -1;
        // Queued before the click because cmdZakaznik_Click does not return while the modal card
        // is open; the timer fires in the card's event loop, notes its mode and closes it.
        QTimer::singleShot(0, [&] {
            if (auto *c = qobject_cast<frmZakaznik *>(QApplication::activeModalWidget())) {
                funkce = c->Funkce();
                // Stored elsewhere meanwhile: the list shows it after the card.
                db().Execute("update F_Zakaz set jmeno='Josef' where inter=1");
                c->close();
            }
        });
        p.clear();
        p.answer(Prompt::Ok);
        f.cmdZakaznik_Click();
        QCOMPARE(funkce, 2);
        QCOMPARE(p.texts(), QStringList{"Uživatel eva na stanici 'PC2' pracuje v aktualizaci zákazníků.\n Povoleno pouze "
                                        "prohlížení zákazníka."});
        QCOMPARE(f.PEdit->TMatrix(1, 3), QString("Josef"));

        napis(f.txtPrijmeni, "");
        QTimer::singleShot(0, [] {
            if (QWidget *c = QApplication::activeModalWidget())
                c->close();
        });
        p.clear();
        // The replies are used in order: Ok for the message about the held register, No for the
        // question raised by the repeated search with empty fields. No leaves the header and the
        // one customer in the grid.
        p.answer(Prompt::Ok).answer(Prompt::No);
        f.cmdZakaznik_Click();
        QCOMPARE(p.texts().last(), QString(VsichniOtazka));
        QCOMPARE(f.PEdit->Rows(), 2);
    }
};

// The .moc include that follows is required because a Q_OBJECT class is defined in a .cpp file.
KELVOR_TEST_MAIN(TestNajdiZakaznika)
#include "tst_najdizakaznika.moc"
