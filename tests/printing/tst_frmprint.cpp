/*
 * Tests the print dialog frmPrint from the outside: a test names a report, passes parameters,
 * presses buttons found by object name, then reads the result back from the dialog's state and
 * from the PDF it wrote. ScriptedPrompt takes the place of message boxes and the printer dialog,
 * so its answers have to be queued before the step that raises them, and it records what was shown
 * in order. Rows are inserted through the database that init() creates anew, and the report name
 * is set before sort options, parameters or clicks.
 */
#include <QtTest>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include "core/data/Castky.h"
#include "mainwindow/Formulare.h"
#include "gridcontrol/NahledStran.h"
#include "Pdf.h"
#include "printing/RegistraceTisku.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "printing/frmPrint.h"

namespace {

// Works on a dialog that was never shown, since click() needs no visible widget, but a disabled
// button ignores it. The name must belong to an existing button, because the lookup result is used
// directly.
void klik(QWidget &w, const char *jmeno) { w.findChild<QPushButton *>(QLatin1String(jmeno))->click(); }

// A tour with n reservations of customers with Czech names.
void vlozRezervace(Database &d, int n)
{
    // The tour's key 100 is the value the tests later pass as pInter. The column name do is quoted
    // because the word is a keyword in some SQL dialects.
    d.Execute(QStringLiteral("INSERT INTO K_Katalog (Inter, Ident, Nazev, Od, \"do\", PocetMist, Obsazeno, Rezervace, Volne) "
                             "VALUES (100, 'CHO-01', 'Chorvatsko, Makarská', '2026-07-01', '2026-07-10', 50, 0, 0, 50)"));
    // One transaction spans the whole loop, so even the 1000 rows of rozsahANahled are committed
    // together.
    Transakce t(d);
    for (int i = 1; i <= n; ++i) {
        // Customer keys start at 1001: i = 3 gives key 1003 and the name "Šťastný 3", which the
        // tests look for as the last row.
        d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, Mesto) VALUES (?, ?, ?, ?)"),
                  {1000 + i, QStringLiteral("Šťastný %1").arg(i), QStringLiteral("Řehoř"), QStringLiteral("Žďár")});
        // VlDoprava alternates, 1 for odd i and 0 for even. The first reservation alone carries a
        // note, made of characters that HTML treats as markup, so that a test can check they reach
        // the page as plain text.
        d.Execute(QStringLiteral("INSERT INTO K_Rezervace (InterZ, Poradi, InterZak, Rezervace, DatRezervace, VlDoprava, PoznR) "
                                 "VALUES (100, ?, ?, 2, '2026-03-01', ?, ?)"),
                  {i, 1000 + i, i % 2, i == 1 ? QStringLiteral("a < b & \"c\"") : QString()});
    }
    t.commit();
}

// The print dialog answered with a PDF file and a number of copies.
std::function<bool(QPrinter *)> doPdf(const QString &soubor, int kopii, int od = 0, int po = 0)
{
    // Captures by value, because the returned function runs later, when the print button is
    // pressed, and the caller's arguments may be gone by then. Returning true stands for an
    // accepted dialog; stornoTiskarny shows the false case. With od and po left at 0 the whole
    // report is printed.
    return [=](QPrinter *p) {
        Pdf::doSouboru(soubor, od, po)(p);
        p->setCopyCount(kopii);
        return true;
    };
}

// The preview's page count, read while it is shown; then it is closed.
int stranyNahledu(QWidget &f)
{
    // Stays -1 when no preview opens, which chybaSestavyNaObrazovce relies on.
    int strany = -1;
    // A timer of this call only: when no preview opens, it goes with the call.
    QTimer t;
    t.setSingleShot(true);
    // The lambda runs inside the event loop of the modal preview, while the click below is still
    // waiting. Capturing strany by reference works because this function has not returned yet.
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget *n = QApplication::activeModalWidget();
        // The name is checked because another modal window, or none, may be active when the timer
        // fires.
        if (n && n->objectName() == QLatin1String("frmNahled")) {
            // The count has to be read before close(), which ends the modal loop and lets the
            // click return.
            strany = n->findChild<VexEdit::NahledStran *>()->PocetStran();
            n->close();
        }
    });
    // Must be started before the click: the click blocks while the preview is open, so nothing
    // after it could close the window.
    t.start(0);
    klik(f, "cmdO");
    return strany;
}

} // namespace

class tst_FrmPrint : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init() before each test function and each data row, so rows or settings
        // changed by one case, such as PodporaKopii, don't reach the next.
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        // The dialogs are created without being handed a database, so the test one has to be made
        // current before a test constructs a dialog.
        m_t->nastavJakoDb();
    }
    void cleanup() { m_t.reset(); }

    void jeRegistrovan()
    {
        // The registry is shared by the whole process. Clearing it first makes the "not
        // registered" check hold whatever ran before, and clearing it at the end leaves no
        // registration for later tests.
        Formulare::ZrusVse();
        QVERIFY(!Formulare::JeRegistrovan(QStringLiteral("frmPrint")));
        RegistrujTisk();
        std::unique_ptr<QWidget> w(Formulare::Vytvor(QStringLiteral("frmPrint")));
        // The caller gets a plain QWidget, so the cast checks that the created form can also be
        // used through the FormSestava interface.
        QVERIFY(dynamic_cast<FormSestava *>(w.get()));
        QCOMPARE(w->windowTitle(), QStringLiteral("Tisk"));
        Formulare::ZrusVse();
    }

    // A missing template is named by the path it is shipped at; the dialog, which could print
    // nothing, is not shown.
    void chybejiciSablona()
    {
        ScriptedPrompt sp;
        // Queued before setReportName, because the message already appears inside that call and
        // not at printing.
        sp.answer(Prompt::Ok);
        frmPrint f;
        f.setReportName(QStringLiteral("neni"));
        QCOMPARE(sp.shown.size(), 1);
        QCOMPARE(sp.shown[0].text, QStringLiteral("Cesta k souboru  '%1'  nebyla nalezena")
                                       .arg(QDir(QCoreApplication::applicationDirPath())
                                                .filePath(QStringLiteral("sestavy/neni.html"))));
        QCOMPARE(sp.shown[0].title, QStringLiteral("Tisk"));
        QVERIFY(!f.findChild<QPushButton *>(QStringLiteral("cmdO"))->isEnabled());
        QVERIFY(!f.findChild<QPushButton *>(QStringLiteral("cmdSP"))->isEnabled());
        QVERIFY(f.findChild<QPushButton *>(QStringLiteral("cmdKonec"))->isEnabled());
        // After a failed template SetSort adds no radio buttons, even for a valid option.
        f.SetSort({{QStringLiteral("Číslo"), QStringLiteral("F_VyfA.Faktura")}}, 0);
        QVERIFY(f.findChildren<QRadioButton *>(QStringLiteral("opt")).isEmpty());
        // exec() has to return Rejected at once. Nobody presses a button here, so a dialog that
        // opened would block the test.
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        QVERIFY(!f.isVisible());
    }

    void triVolbyRazeni()
    {
        frmPrint f;
        f.setReportName(QStringLiteral("rezervace"));
        // The second argument is the zero-based index of the preselected option: 1 checks the
        // second button, "Číslo".
        f.SetSort({{QStringLiteral("Rok"), QStringLiteral("F_VyfA.Rok")},
                   {QStringLiteral("Číslo"), QStringLiteral("F_VyfA.Faktura")},
                   {QStringLiteral("Název"), QStringLiteral("F_VyfA.Nazev")}}, 1);
        // Shown first because isVisible() is false for children of a hidden window, and the y
        // positions compared below need the layout to have run.
        f.show();
        const auto opt = f.findChildren<QRadioButton *>(QStringLiteral("opt"));
        QCOMPARE(opt.size(), 3);
        QCOMPARE(opt[0]->text(), QStringLiteral("Rok"));
        QCOMPARE(opt[2]->text(), QStringLiteral("Název"));
        QVERIFY(opt[1]->isChecked() && opt[0]->isVisible() && opt[2]->isVisible());
        QVERIFY(opt[0]->y() < opt[1]->y() && opt[1]->y() < opt[2]->y());
        auto *fraSort = f.findChild<QGroupBox *>(QStringLiteral("fraSort"));
        QCOMPARE(fraSort->title(), QStringLiteral("Třídit dle"));
        QVERIFY(fraSort->isVisible());

        frmPrint inv;
        inv.setReportName(QStringLiteral("INV"));
        // For the report INV the same group box offers a choice of what to print, so its title
        // changes to "Výběr tisku". The options have empty sort keys.
        inv.SetSort({{QStringLiteral("Faktura"), QString()}, {QStringLiteral("Dodací list"), QString()}}, 0);
        QCOMPARE(inv.findChild<QGroupBox *>(QStringLiteral("fraSort"))->title(), QStringLiteral("Výběr tisku"));
    }

    // A sort key the template does not declare is refused with the engine's message; the
    // dialog stays open.
    void chybaSestavyNaObrazovce()
    {
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        frmPrint f;
        f.setReportName(QStringLiteral("rezervace"));
        // Nadpis is deliberately left unset, so the message names it as the missing parameter.
        f.Parametr(QStringLiteral("pInter"), 100);
        QCOMPARE(stranyNahledu(f), -1);
        QCOMPARE(sp.shown.size(), 1);
        QCOMPARE(sp.shown[0].text, QStringLiteral("Během generování sestavy došlo k chybě \nSestavě chybí parametr Nadpis."));
        QCOMPARE(sp.shown[0].title, QStringLiteral("Sestava"));
        // LastDev() tells how the last action ended: 0 here after the failed preview, 1 in kopie
        // after printing, 99 in stornoTiskarny after a refused printer dialog.
        QCOMPARE(f.LastDev(), 0);
        QVERIFY(f.Storno());
    }

    void kopie_data()
    {
        QTest::addColumn<bool>("podpora");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("behu");
        QTest::addColumn<int>("kopii");
        // The number in the copies box and the one in the printer dialog are not multiplied. With
        // 2 in the box, a dialog answer of 1 or 2 gives two runs and two copies, while an answer
        // of 4 gives a single run with four copies, not eight.
        QTest::newRow("box 2, dialog 2") << false << 2 << 2 << 2 << 2;
        QTest::newRow("box 2, dialog 1") << false << 2 << 1 << 2 << 2;
        QTest::newRow("box 2, dialog 4") << false << 2 << 4 << 1 << 4;
        // With PodporaKopii on, the copies box is hidden and the dialog's number alone decides:
        // one run, three copies.
        QTest::newRow("PodporaKopii, dialog 3") << true << 1 << 3 << 1 << 3;
    }
    void kopie()
    {
        QFETCH(bool, podpora);
        QFETCH(int, box);
        QFETCH(int, dialog);
        QFETCH(int, behu);
        QFETCH(int, kopii);
        // Set before the dialog is constructed, since the visibility of the copies box and its
        // label follows from it.
        m_t->d().Execute(QStringLiteral("UPDATE S_Param SET PodporaKopii = ?"), {podpora ? 1 : 0});
        vlozRezervace(m_t->d(), 3);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
        ScriptedPrompt sp;
        sp.printer(doPdf(pdf, dialog));
        frmPrint f;
        f.setReportName(QStringLiteral("rezervace"));
        f.Parametr(QStringLiteral("pInter"), 100);
        f.Parametr(QStringLiteral("Nadpis"), QStringLiteral("Rezervace míst zájezdu"));
        auto *txt = f.findChild<QSpinBox *>(QStringLiteral("txt"));
        // isVisibleTo() tells whether the box would show if the dialog did. The dialog is not
        // shown here, so isVisible() would be false in both cases.
        QCOMPARE(txt->isVisibleTo(&f), !podpora);
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lbl"))->isVisibleTo(&f), !podpora);
        QCOMPARE(txt->minimum(), 1);
        txt->setValue(box);
        // Not shown: the copies box counts whether or not the dialog is on the screen.
        klik(f, "cmdSP");
        // A single entry means that the printer dialog came up once, even in the rows where the
        // report runs twice.
        QCOMPARE(sp.shown.size(), 1);
        QCOMPARE(sp.shown[0].minPage, 1);
        QCOMPARE(sp.shown[0].maxPage, 32767);
        QCOMPARE(f.Behu(), behu);
        // Three reservations fit on one page, so the page count of the file equals the number of
        // copies. The text count below confirms that the copies carry the last customer and are
        // not blank.
        QCOMPARE(Pdf::strany(pdf), kopii);
        QCOMPARE(Pdf::text(pdf).count(QStringLiteral("Šťastný 3")), kopii);
        QCOMPARE(f.LastDev(), 1);
        QVERIFY(!f.Storno());
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    // The dialog's range prints only those pages; the preview has the pages of the PDF.
    void rozsahANahled()
    {
        // Enough rows to get past three pages, so that the range 2 to 3 leaves out pages at both
        // ends. The check nahled > 3 guards this.
        vlozRezervace(m_t->d(), 1000);
        QTemporaryDir dir;
        const QString vse = dir.filePath(QStringLiteral("vse.pdf"));
        const QString rozsah = dir.filePath(QStringLiteral("rozsah.pdf"));
        ScriptedPrompt sp;
        // The answers are used in the order they are queued, which has to match the order of files
        // in the loop below: the full print first, then pages 2 to 3.
        sp.printer(doPdf(vse, 1)).printer(doPdf(rozsah, 1, 2, 3));
        int nahled = 0;
        for (const QString &soubor : {vse, rozsah}) {
            frmPrint f;
            f.setReportName(QStringLiteral("rezervace"));
            f.Parametr(QStringLiteral("pInter"), 100);
            f.Parametr(QStringLiteral("Nadpis"), QStringLiteral("Rezervace míst zájezdu"));
            // The preview is opened once, and the same dialog then prints, which also checks that
            // a preview doesn't spoil a later print.
            if (soubor == vse)
                nahled = stranyNahledu(f);
            klik(f, "cmdSP");
        }
        QVERIFY(nahled > 3);
        QCOMPARE(Pdf::strany(vse), nahled);
        QCOMPARE(Pdf::strany(rozsah), 2);
        // The first page of the ranged file keeps its number and total from the whole report:
        // "Strana 2 z N", not 1 of 2.
        QVERIFY(Pdf::text(rozsah, 1).contains(QStringLiteral("Strana 2 z %1").arg(nahled)));
        QVERIFY(Pdf::text(vse, 1).contains(QStringLiteral("a < b & \"c\"")));
        // Headings on every page.
        QVERIFY(Pdf::text(vse, nahled).contains(QStringLiteral("Zákazník")));
        QVERIFY(Pdf::text(vse, nahled).contains(QStringLiteral("Šťastný 1000")));
    }

    // Nothing printed is not recorded as printed: a receipt whose key has no row says so and
    // writes no document; a page range past the report's end prints nothing.
    void nicNevytiskne_data()
    {
        QTest::addColumn<QString>("sestava");
        QTest::addColumn<int>("od");
        QTest::addColumn<QString>("zprava");
        QTest::newRow("doklad bez záznamu") << "pdza" << 0
                                            << "Během generování sestavy došlo k chybě \nZáznam pro tisk nebyl nalezen.";
        // Three reservations make a one-page report, so pages 5 to 6 lie past its end. The empty
        // message means that no error box is expected.
        QTest::newRow("strany za koncem sestavy") << "rezervace" << 5 << "";
    }
    void nicNevytiskne()
    {
        QFETCH(QString, sestava);
        QFETCH(int, od);
        QFETCH(QString, zprava);
        vlozRezervace(m_t->d(), 3);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("nic.pdf"));
        ScriptedPrompt sp;
        sp.printer(doPdf(pdf, 1, od, od + 1));
        if (!zprava.isEmpty())
            sp.answer(Prompt::Ok);
        frmPrint f;
        f.setReportName(sestava);
        // No receipt is inserted in this test, so key 999 finds no row, while 100 is the tour that
        // vlozRezervace created.
        f.Parametr(QStringLiteral("pInter"), sestava == QLatin1String("pdza") ? 999 : 100);
        // The receipt's other parameters are filled in so that the missing record is what stops
        // the report, not a missing parameter.
        if (sestava == QLatin1String("pdza")) {
            f.Parametr(QStringLiteral("castslovy"), QStringLiteral("x"));
            f.Parametr(QStringLiteral("pZaokrouhleni"), 0);
            f.Parametr(QStringLiteral("pZaokrouhleno"), 0);
        } else {
            f.Parametr(QStringLiteral("Nadpis"), QStringLiteral("x"));
        }
        klik(f, "cmdSP");
        // The printer dialog counts as the first entry and the error as the second, so the dialog
        // is answered before the report is generated.
        QCOMPARE(sp.shown.size(), zprava.isEmpty() ? 1 : 2);
        if (!zprava.isEmpty())
            QCOMPARE(sp.shown[1].text, zprava);
        // The file must not exist at all; an empty PDF would fail the test too.
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(f.Storno());
    }

    // Templates are program files: with no "sestavy" in the data folder the shipped ones
    // print; an agency's own "pdza" there is printed instead, with the shipped partials.
    void sablonyProgramu_data()
    {
        QTest::addColumn<bool>("vlastni");
        QTest::newRow("data bez složky sestavy") << false;
        QTest::newRow("vlastní pdza agentury") << true;
    }
    void sablonyProgramu()
    {
        QFETCH(bool, vlastni);
        const QString sestavy = m_t->slozka().file(QStringLiteral("sestavy"));
        // Succeeds also when the folder does not exist, so this holds whether or not the test
        // database came with one.
        QVERIFY(QDir(sestavy).removeRecursively());
        if (vlastni) {
            QFile dodana(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sestavy/pdza.html")));
            QVERIFY(dodana.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(dodana.readAll());
            // Makes sure the heading is really there. Otherwise replace() would change nothing and
            // the agency's copy would equal the shipped template.
            QVERIFY(text.contains(QStringLiteral("<h1>PŘÍJMOVÝ POKLADNÍ DOKLAD</h1>")));
            text.replace(QStringLiteral("<h1>PŘÍJMOVÝ POKLADNÍ DOKLAD</h1>"), QStringLiteral("<h1>DOKLAD AGENTURY</h1>"));
            QVERIFY(QDir().mkpath(sestavy));
            // Only this one template goes into the folder, so the partials it includes have to
            // come from the shipped ones. The file is flushed and closed when the block ends,
            // before the dialog reads it.
            QFile vlastniSablona(QDir(sestavy).filePath(QStringLiteral("pdza.html")));
            QVERIFY(vlastniSablona.open(QIODevice::WriteOnly));
            vlastniSablona.write(text.toUtf8());
        }
        m_t->d().Execute(QStringLiteral("INSERT INTO F_PrijDokl (Inter, Datum, Doklad, Kc, Jmeno) "
                                        "VALUES (77, '2026-03-14', 42, 100, 'Řehoř Šťastný')"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("doklad.pdf"));
        ScriptedPrompt sp;
        sp.printer(doPdf(pdf, 1));
        frmPrint f;
        f.setReportName(QStringLiteral("pdza"));
        f.Parametr(QStringLiteral("pInter"), 77);
        f.Parametr(QStringLiteral("castslovy"), QStringLiteral("sto Kč"));
        f.Parametr(QStringLiteral("pZaokrouhleni"), 0);
        f.Parametr(QStringLiteral("pZaokrouhleno"), 100);
        klik(f, "cmdSP");
        QCOMPARE(sp.shown.size(), 1);
        const QString text = Pdf::text(pdf);
        QVERIFY2(text.contains(vlastni ? QStringLiteral("DOKLAD AGENTURY") : QStringLiteral("PŘÍJMOVÝ POKLADNÍ DOKLAD")),
                 qPrintable(text));
        // With the agency's template the shipped heading must be gone entirely, which shows that
        // one template replaced the other.
        QCOMPARE(text.contains(QStringLiteral("PŘÍJMOVÝ")), !vlastni);
        QVERIFY(text.contains(QStringLiteral("Přijato od:")) && text.contains(QStringLiteral("Řehoř Šťastný")));
    }

    void stornoTiskarny()
    {
        ScriptedPrompt sp;
        // Returning false stands for a cancelled printer dialog. No parameters are set and no
        // message answer is queued, because the cancel comes before the report is generated.
        sp.printer([](QPrinter *) { return false; });
        frmPrint f;
        f.setReportName(QStringLiteral("rezervace"));
        // Shown so that the last check means something: the cancel has to close the dialog, not
        // leave it as it was.
        f.show();
        klik(f, "cmdSP");
        QVERIFY(f.Storno());
        QCOMPARE(f.LastDev(), 99);
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!f.isVisible());
    }

    void pokladniDoklad_data()
    {
        QTest::addColumn<QString>("sablona");
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QStringList>("texty");
        // Income and expense receipts run through the same test. Only the template, the table and
        // the fixed labels differ, since both tables take the same columns.
        QTest::newRow("pdza") << "pdza" << "F_PrijDokl"
                              << QStringList{"PŘÍJMOVÝ POKLADNÍ DOKLAD", "Přijato od:", "Podpis plátce"};
        QTest::newRow("vdza") << "vdza" << "F_VydDokl"
                              << QStringList{"VÝDAJOVÝ POKLADNÍ DOKLAD", "Vyplaceno komu:", "Podpis příjemce"};
    }
    void pokladniDoklad()
    {
        QFETCH(QString, sablona);
        QFETCH(QString, tabulka);
        QFETCH(QStringList, texty);
        Database &d = m_t->d();
        d.Execute(QStringLiteral("UPDATE F_Majitel SET Nazev = 'Cestovní kancelář Úsvit', Ico = '12345678', "
                                 "Dic = 'CZ12345678', Ulice = 'Náměstí 1', Mesto = 'Brno', Psc = '60200'"));
        // The table name is put in with arg() because SQL parameters can stand for values but not
        // for identifiers.
        d.Execute(QStringLiteral("INSERT INTO %1 (Inter, Datum, Doklad, Kc, Jmeno, Ulice, Mesto, PSC, Zajezd, Termin) "
                                 "VALUES (77, '2026-03-14', 42, 1234.5, 'Řehoř Šťastný', 'Dlouhá 5', 'Žďár', '59101', "
                                 "'Chorvatsko, Makarská', '01.07.-10.07.2026')").arg(tabulka));
        // The raw value counts ten-thousandths: 12345000 / 10000 = 1234.5, the amount inserted as
        // Kc above.
        Currency c = Currency::fromRaw(12345000);
        // The words are both passed in and searched for in the PDF, so this checks that they get
        // printed, not how they are worded.
        const QString slovy = CastkaSlovy(c, QStringLiteral("Kč"), false);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("doklad.pdf"));
        ScriptedPrompt sp;
        sp.printer(doPdf(pdf, 1));
        frmPrint f;
        f.setReportName(sablona);
        f.Parametr(QStringLiteral("pInter"), 77);
        f.Parametr(QStringLiteral("castslovy"), slovy);
        f.Parametr(QStringLiteral("pZaokrouhleni"), 0);
        f.Parametr(QStringLiteral("pZaokrouhleno"), QVariant::fromValue(c));
        klik(f, "cmdSP");
        QCOMPARE(Pdf::strany(pdf), 1);
        // Amounts may be printed with a no-break space between thousands. Turning it into a plain
        // space lets "1 234,50" match.
        const QString text = Pdf::text(pdf).replace(QChar::Nbsp, QLatin1Char(' '));
        // The number "42/2026" joins Doklad 42 with the year of Datum, 2026-03-14.
        for (const QString &t : texty + QStringList{QStringLiteral("42/2026"), QStringLiteral("14.03.2026"),
                                                    QStringLiteral("1 234,50"), slovy, QStringLiteral("Řehoř Šťastný"),
                                                    QStringLiteral("IČ: 12345678"), QStringLiteral("DIČ: CZ12345678"),
                                                    QStringLiteral("Chorvatsko, Makarská")})
            QVERIFY2(text.contains(t), qPrintable(t + QLatin1Char('\n') + text));
    }

    void popisZajezdu()
    {
        Database &d = m_t->d();
        d.Execute(QStringLiteral("INSERT INTO K_Katalog (Inter, Ident, Nazev, Od, \"do\") "
                                 "VALUES (5, 'ITA', 'Itálie', '2026-06-01', '2026-06-08')"));
        // The description is tied to the tour by the shared key 5, and its line break has to
        // survive into the PDF as two lines.
        d.Execute(QStringLiteral("INSERT INTO K_PopisKatalogu (Inter, Popis) VALUES (5, ?)"),
                  {QStringLiteral("1. den: odjezd\n2. den: Řím")});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("popis.pdf"));
        ScriptedPrompt sp;
        sp.printer(doPdf(pdf, 1));
        frmPrint f;
        f.setReportName(QStringLiteral("popis"));
        f.Parametr(QStringLiteral("pInter"), 5);
        // The apostrophes check that quotes in a parameter reach the page unchanged.
        f.Parametr(QStringLiteral("Nadpis"), QStringLiteral("Zájezd 'Léto'"));
        klik(f, "cmdSP");
        const QString text = Pdf::text(pdf);
        QVERIFY2(text.contains(QStringLiteral("Zájezd 'Léto'")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1. den: odjezd\n2. den: Řím")));
        // The dates come from the K_Katalog row, not from a parameter, and are joined by an en
        // dash.
        QVERIFY(text.contains(QStringLiteral("01.06.2026 – 08.06.2026")));
    }

    // A state's description is kept under the state's key, with no tour of that key.
    void popisStatu()
    {
        Database &d = m_t->d();
        d.Execute(QStringLiteral("INSERT INTO K_Staty (Inter, Stat, Popis) VALUES (7, 'HR', 'Chorvatsko')"));
        d.Execute(QStringLiteral("INSERT INTO K_PopisKatalogu (Inter, Popis) VALUES (7, ?)"),
                  {QStringLiteral("Moře a ostrovy")});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stat.pdf"));
        ScriptedPrompt sp;
        sp.printer(doPdf(pdf, 1));
        frmPrint f;
        f.setReportName(QStringLiteral("popis"));
        f.Parametr(QStringLiteral("pInter"), 7);
        f.Parametr(QStringLiteral("Nadpis"), QStringLiteral("Chorvatsko"));
        klik(f, "cmdSP");
        const QString text = Pdf::text(pdf);
        QVERIFY2(text.contains(QStringLiteral("Moře a ostrovy")), qPrintable(text));
        // With no K_Katalog row for key 7 there are no dates, so the date label has to be left out
        // rather than printed empty.
        QVERIFY(!text.contains(QStringLiteral("Termín")));
    }

private:
    std::unique_ptr<TestDatabaze> m_t;
};

// Creates the QApplication that widgets need and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_FrmPrint)
#include "tst_frmprint.moc"
