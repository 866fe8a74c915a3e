/*
 * Drives the invoice editor and overview by clicks and menu items and checks what they print and
 * say. Reports go to the recording ZaznamSestavy, whose list volani() is emptied before each test,
 * while envelopes open the real frmTisk preview. Each test builds its Prostredi before it opens a
 * window, and most store their invoices with vlozFakturu(). Questions are answered by a
 * ScriptedPrompt filled before the click that raises them; a modal window or a menu is read and
 * closed by a zero timer started before it opens.
 */
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include "invoicing/frmFaktura.h"
#include "invoicing/frmPrehFa.h"
#include "OknoPrehledu.h"
#include "invoicing/data/PozadavkyTisku.h"
#include "core/data/Castky.h"
#include "core/data/Database.h"
#include "gridcontrol/NahledStran.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/Prava.h"
#include "mainwindow/frmMain.h"
#include "printing/frmTisk.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "ZaznamSestavy.h"
#include "ProstrediFaktury.h"

using Rezim = frmFaktura::Rezim;

namespace {

// Said both for changes not yet saved and for an invoice never saved. The tests compare whole
// texts, so a new wording in the program has to be repeated here.
const QString Zmeneno = QStringLiteral("Údaje faktury byly změněny. Uložte změny a tisk opakujte.");
const QString Upozorneni =
    QStringLiteral("UPOZORNĚNÍ: Datum zdanitelného plnění předchází datum vystavení faktury o více jak 15 dní.");
const QString PozdeDuzp = QStringLiteral("Datum zdanitelného plnění nemůže být vyšší než datum vystavení.");
const QString BezVystaveni = QStringLiteral("Datum vystavení musí být vyplněno.");

// An invoice of 2026 for 1 234,56 Kč, nothing paid.
void vlozFakturu(int Inter, const QString &Cislo, const QString &Typ, const QVariant &Druh, const QVariant &Vystaveno,
                 const QVariant &Duzp, const QString &FUhrady = "Převodním příkazem",
                 const QString &Nazev = "Šťastná cesta s.r.o.")
{
    // The bound values follow the order of the question marks, where Nazev comes before the dates,
    // not the order of the function's parameters. An invalid QVariant is stored as Null.
    db().Execute("insert into F_VyfA (Inter, Rok, Faktura, TypFa, DruhFa, Nazev, Jmeno, DVystav, DDan, FUhrady, Kc, KcDan, "
                 "Zaplaceno) values (?, 2026, ?, ?, ?, ?, 'Řehoř Žlutý', ?, ?, ?, 1234.56, 0, 0)",
                 {Inter, Cislo, Typ, Druh, Nazev, Vystaveno, Duzp, FUhrady});
}

// Returns a reference, so volani().clear() empties the shared record and not a copy.
QStringList &volani()
{
    return ZaznamSestavy::volani();
}

// Runs the item Jmeno of the overview's menu of an invoice.
void polozka(frmPrehFa &f, const char *Jmeno)
{
    // Jmeno must be the exact object name of an item, since findChild() gives null for any other.
    f.Popup_VF->findChild<QAction *>(Jmeno)->trigger();
}

} // namespace

// Printing an invoice from its editor and the documents and list printed from the overview.
class TestTiskFakturyOkna : public QObject
{
    Q_OBJECT
private slots:
    // The report window is replaced by the recorder but the document window is the real one,
    // because prehledObalka() reads the page number and the page size from it.
    void initTestCase()
    {
        Formulare::Registruj("frmPrint", [] { return new ZaznamSestavy; });
        Formulare::Registruj("frmTisk", [] { return new frmTisk; });
    }
    void init() { volani().clear(); }

    // The editor's checks before it prints: saved changes, and an issued invoice's dates.
    void editorKontroly_data()
    {
        QTest::addColumn<QString>("cislo");
        QTest::addColumn<QVariant>("vystaveno");
        QTest::addColumn<QVariant>("duzp");
        QTest::addColumn<QString>("akce");
        QTest::addColumn<QString>("hlaska");
        // 0 in the rows without a message; it is compared only when there is one.
        QTest::addColumn<int>("ikona");
        QTest::addColumn<bool>("tisk");
        // zadne stays an invalid QVariant, so that date is stored as Null.
        const QVariant prvni(QDate(2026, 3, 1)), zadne;
        QTest::newRow("unsaved change") << "2026001" << prvni << prvni << "zmena" << Zmeneno << int(Prompt::Information) << false;
        // The editor is opened for a new invoice, so the print is refused as unsaved even though
        // nothing was typed.
        QTest::newRow("never saved") << "" << prvni << prvni << "nova" << Zmeneno << int(Prompt::Information) << false;
        // From 1 to 16 March is exactly 15 days and passes without a word. One day more brings the
        // warning, which still lets the invoice print.
        QTest::newRow("DUZP 15 days before") << "2026001" << QVariant(QDate(2026, 3, 16)) << prvni << "" << "" << 0 << true;
        QTest::newRow("DUZP 16 days before") << "2026001" << QVariant(QDate(2026, 3, 17)) << prvni << "" << Upozorneni
                                             << int(Prompt::Information) << true;
        QTest::newRow("DUZP equal") << "2026001" << prvni << prvni << "" << "" << 0 << true;
        // A refusal, unlike the warning above: the date of supply may equal the issue date but not
        // follow it.
        QTest::newRow("DUZP a day after") << "2026001" << prvni << QVariant(QDate(2026, 3, 2)) << "" << PozdeDuzp
                                          << int(Prompt::Exclamation) << false;
        QTest::newRow("no issue date") << "2026001" << zadne << prvni << "" << BezVystaveni << int(Prompt::Exclamation) << false;
        // Only the issue date is required; without a date of supply there is nothing to compare it
        // with.
        QTest::newRow("no DUZP") << "2026001" << prvni << zadne << "" << "" << 0 << true;
        // Without a number the invoice counts as not issued, so the missing issue date is
        // accepted.
        QTest::newRow("unissued, no dates checked") << "" << zadne << QVariant(QDate(2026, 3, 2)) << "" << "" << 0 << true;
    }
    void editorKontroly()
    {
        QFETCH(QString, cislo);
        QFETCH(QVariant, vystaveno);
        QFETCH(QVariant, duzp);
        QFETCH(QString, akce);
        QFETCH(QString, hlaska);
        QFETCH(int, ikona);
        QFETCH(bool, tisk);
        Prostredi p;
        vlozFakturu(7, cislo, "S", "F", vystaveno, duzp);
        auto f = otevri(akce == "nova" ? Rezim::Nova : Rezim::Uprava, 7);
        // The button is enabled even where the print will be refused, as the checks run only at
        // the click.
        QVERIFY(f->cmdTisk->isEnabled());
        if (akce == "zmena")
            f->txtPozn->setText("Jiná poznámka");
        ScriptedPrompt prompt;
        if (!hlaska.isEmpty())
            prompt.answer(Prompt::Ok);
        // The counter runs on from row to row, so only its growth during the click is compared.
        const int pipnuti = Prompt::beepCount();
        f->cmdTisk->click();
        QCOMPARE(prompt.texts(), hlaska.isEmpty() ? QStringList() : QStringList{hlaska});
        if (!hlaska.isEmpty()) {
            QCOMPARE(int(prompt.shown[0].icon), ikona);
            QCOMPARE(prompt.shown[0].title, f->windowTitle());
        }
        // The date checks beep with their messages; the unsaved refusal does not.
        QCOMPARE(Prompt::beepCount() - pipnuti, hlaska.isEmpty() || hlaska == Zmeneno ? 0 : 1);
        // Checked apart from the message, because the 16-day warning has a message and prints all
        // the same.
        QCOMPARE(volani().contains("Report fas"), tisk);
        // Printed or refused, the click must not store another invoice.
        QCOMPARE(db().Scalar("select count(*) from F_VyfA").toInt(), 1);
    }

    // A new invoice prints once it is saved: the print takes the invoice as stored.
    void editorPoUlozeni()
    {
        Prostredi p;
        auto f = otevri(Rezim::Nova);
        f->txtNazevOdb->setText("Beta");
        // Not a cash form, so no receipt offer comes up that would need an answer.
        f->txtFUhrady->setCurrentText("Převodním příkazem");
        ScriptedPrompt prompt;
        // The first Ok closes the refusal of the unsaved invoice, the second the message after
        // saving.
        prompt.answer(Prompt::Ok).answer(Prompt::Ok);
        f->cmdTisk->click();
        f->cmdUlozit->click();
        f->cmdTisk->click();
        QCOMPARE(prompt.texts(), (QStringList{Zmeneno, "Změny byly uloženy."}));
        // Item 0 is the report, 1 pInter, 2 the title and 3 the name. value() gives an empty text
        // past the end, so a missing print fails the comparison instead of reading outside the
        // list. Inter() is asked for only now, after the saving.
        QCOMPARE(volani().value(1), "pInter=" + QString::number(f->Inter()));
        QCOMPARE(volani().value(3), QString("Nazev10=Beta"));
        // One run for two clicks on the print button: the first was refused.
        QCOMPARE(volani().count("exec"), 1);
    }

    // An older invoice of type "K", which the type list does not show, viewed and printed with
    // its stored type; a long name takes the small pair; cash offers the receipt, stating the
    // total the editor shows.
    void editorDoklad()
    {
        Prostredi p;
        // 46 characters, one above the limit for the Nazev10 pair.
        const QString nazev(46, QChar(u'Ž'));
        vlozFakturu(7, "2026001", "K", "F", QDate(2026, 3, 1), QDate(2026, 3, 1), "Hotově", nazev);
        auto f = otevri(Rezim::Prohlizeni, 7);
        // The box shows no type, so the "Report fa" expected below has to come from the stored
        // one.
        QCOMPARE(f->txtTypFa->currentText(), QString());
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Yes).text("16.3.2026");
        f->cmdTisk->click();
        QCOMPARE(prompt.texts(), (QStringList{"Tisk příjmového dokladu?", "Datum vystavení příjmového dokladu"}));
        // The test sets no rates of its own: 5 and 22 are those in force once Prostredi is built.
        // The amount, 12345600 in ten-thousandths, is the stored 1 234,56.
        QCOMPARE(volani(), (QStringList{"Report fa", "pInter=7", "Nadpis=FAKTURA - DAŇOVÝ DOKLAD", "Nazev10=<null>",
                                        "Jmeno10=<null>", "Nazev8=" + nazev, "Jmeno8=Řehoř Žlutý", "DS=5", "DZ=22", "exec",
                                        "Report pd", "pInter=7"}
                            + ZaznamSestavy::texty(ParametryCastkyDokladu(Currency::fromRaw(12345600)))
                            + QStringList{"pDatTisku=2026-03-16", "DS=5", "DZ=22", "exec"}));
        // Neither showing a type the list lacks nor printing may mark the invoice as changed.
        QVERIFY(!f->Zmeneno());
    }

    // The overview's documents of the current invoice, read as stored at print time.
    void prehledDoklady()
    {
        Prostredi p;
        Prava::Nastav({});
        auto f = otevriPrehled();
        {
            // No invoice listed: nothing happens and nothing is said.
            ScriptedPrompt prompt;
            for (const char *j : {"PopVF_tisk", "PopVF_tdl", "PopVF_tobm", "PopVF_tobd", "PopVF_tobv", "PopVF_tobx"})
                polozka(*f, j);
            f->cmdTiskDL->click();
            QVERIFY(volani().isEmpty());
        }
        vlozFakturu(1, "2026001", "S", "F", QDate(2026, 3, 1), QDate(2026, 3, 1), "Hotově");
        vlozFakturu(2, "2026002", "Z", QVariant(), QDate(2026, 3, 2), QDate(2026, 3, 2));
        vlozFakturu(3, "2026003", "X", "F", QDate(2026, 3, 3), QDate(2026, 3, 3));
        // The overview was opened before the invoices were stored, so it has to be refreshed to
        // list them.
        f->cmdRef_Click();
        // Rows() counts one row besides the invoices: 4 for the three here, 2 for a single one in
        // seznam().
        QCOMPARE(f->Rows(), 4);

        ScriptedPrompt prompt;
        vyberFakturu(*f, 1);
        // Invoice 1 is paid in cash, so its print also asks about the receipt and its date.
        prompt.answer(Prompt::Yes).text("16.03.2026");
        polozka(*f, "PopVF_tisk");
        QCOMPARE(prompt.shown[0].title, f->windowTitle());
        QCOMPARE(volani().first(), QString("Report fas"));
        QVERIFY(volani().contains("Report pd"));
        volani().clear();
        polozka(*f, "PopVF_tdl");
        f->cmdTiskDL->click();
        const QStringList dodaci{"Report dls", "pInter=1", "Nadpis=DODACÍ LIST", "Nazev10=Šťastná cesta s.r.o.",
                                 "Jmeno10=Řehoř Žlutý", "Nazev8=<null>", "Jmeno8=<null>", "exec"};
        // Once from the menu item and once from the button, with the same result.
        QCOMPARE(volani(), dodaci + dodaci);

        // A Null kind: without VAT and title; not cash, so no receipt offer.
        prompt.clear();
        volani().clear();
        vyberFakturu(*f, 2);
        polozka(*f, "PopVF_tisk");
        QCOMPARE(volani().mid(0, 3), (QStringList{"Report fabdz", "pInter=2", "Nadpis=<null>"}));
        // The rates are left out for the Null kind, though the same agency prints invoice 1 as a
        // VAT payer.
        QVERIFY(!volani().contains("DS=5"));
        QVERIFY(prompt.texts().isEmpty());

        // A type none of K, Z, S is refused; an invoice deleted meanwhile is "Žádný záznam".
        volani().clear();
        vyberFakturu(*f, 3);
        // One Ok for the refused type, one for the invoice that is gone.
        prompt.answer(Prompt::Ok).answer(Prompt::Ok);
        polozka(*f, "PopVF_tisk");
        // The overview is not refreshed after this, so the message shows that the print reads the
        // invoice again and does not rely on the listed row.
        db().Execute("delete from F_VyfA where Inter = 3");
        polozka(*f, "PopVF_tdl");
        QCOMPARE(prompt.texts(), (QStringList{ChybaTypuFaktury, "Žádný záznam"}));
        QCOMPARE(prompt.shown[1].icon, Prompt::Exclamation);
        QVERIFY(volani().isEmpty());
    }

    // Envelopes of the current invoice's buyer through the document engine's preview; a
    // custom size answered with 0 shows none.
    void prehledObalka()
    {
        Prostredi p;
        Prava::Nastav({});
        vlozFakturu(1, "2026001", "S", "F", QDate(2026, 3, 1), QDate(2026, 3, 1));
        db().Execute("update F_VyfA set Ulice = 'Nová 5', Mesto = 'Ostrava', PSC = '70200' where Inter = 1");
        auto f = otevriPrehled();
        vyberFakturu(*f, 1);
        QString titulek, strana;
        QSize velikost;
        // The item opens the preview modally and returns only when it is closed. The timer is
        // therefore started first and fires inside the preview's event loop, where it reads the
        // window and rejects it. If no frmTisk is active then, the three variables keep their
        // initial values and the comparisons below fail.
        QTimer::singleShot(0, [&] {
            if (auto *t = qobject_cast<frmTisk *>(QApplication::activeModalWidget())) {
                titulek = t->windowTitle();
                strana = t->findChild<QLabel *>("lbl")->text();
                velikost = t->findChild<VexEdit::NahledStran *>()->Velikost();
                t->reject();
            }
        });
        polozka(*f, "PopVF_tobd");
        QCOMPARE(titulek, QString("Tisk adres na obálku"));
        QCOMPARE(strana, QString("1/1"));
        // The size is in twips, 1440 to an inch of 25,4 mm: 221 mm gives 12529 and 110 mm gives
        // 6236.
        QCOMPARE(velikost, QSize(qRound(221 * 1440 / 25.4), qRound(110 * 1440 / 25.4)));

        ScriptedPrompt prompt;
        prompt.text("0");
        bool nahled = false;
        QTimer::singleShot(0, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                nahled = true;
                w->close();
            }
        });
        polozka(*f, "PopVF_tobx");
        // The width is the only question asked, so 0 ends the item before any further one.
        QCOMPARE(prompt.texts(), QStringList{"Zadejte šířku obálky"});
        QVERIFY(!nahled);
    }

    // The list: the overview's selection as SQL, the 22 captions with their fields, "Faktura" first.
    void seznam()
    {
        Prostredi p;
        Prava::Nastav({});
        App::PlatceDPH = false;
        vlozFakturu(1, "2026001", "S", "F", QDate(2026, 3, 1), QDate(2026, 3, 1));
        vlozFakturu(2, "2026002", "S", "F", QDate(2026, 3, 2), QDate(2026, 3, 2), "Hotově", "Čedok");
        // Moves the second invoice out of the year 2026 that the overview selects.
        db().Execute("update F_VyfA set Rok = 2025 where Inter = 2");
        auto f = otevriPrehled();
        QVERIFY(f->cmdTiskP->isEnabled());
        f->cmdTiskP->click();
        QCOMPARE(volani(), (QStringList{"Report Faktury", "Vyber rok=2026", "Razeni 1 z 22", "exec"}));
        // Counted from 0: the preselected "Faktura" is v[1] and the last of the 22 pairs is v[21].
        const auto &v = ZaznamSestavy::volby();
        QCOMPARE(v[1], qMakePair(QString("Faktura"), QString("F_VyfA.Faktura")));
        // Hidden for an agency that is no VAT payer, still offered.
        QCOMPARE(v[3], qMakePair(QString("Daň"), QString("F_VyfA.KcDan")));
        // The remainder is not a stored column, so its key has a name with @ in place of a table
        // and field.
        QCOMPARE(v[5], qMakePair(QString("Zbývá uhradit"), QString("@Zbyva")));
        QCOMPARE(v[10], qMakePair(QString("DUZP"), QString("F_VyfA.DDan")));
        QCOMPARE(v[21], qMakePair(QString("PSČ"), QString("F_VyfA.PSC")));

        // All years: no selection.
        volani().clear();
        f->chkAllFa->click();
        f->cmdTiskP_Click();
        QCOMPARE(volani(), (QStringList{"Report Faktury", "Razeni 1 z 22", "exec"}));

        // A filter: the selection the report gets finds the invoices the overview lists.
        volani().clear();
        // The second click brings the limit to one year back.
        f->chkAllFa->click();
        // The filter is handed over in these globals, so they must be set before Vyber() is
        // called. "šťast" finds "Šťastná cesta s.r.o.": the start of the name is enough and its
        // case does not matter.
        App::VyberOperator = "=";
        App::VyberHodnota = "šťast";
        App::VyberPopis = "Název firmy";
        f->Vyber(PrehledFaktur::Nazev);
        QCOMPARE(f->Rows(), 2);
        f->cmdTiskP_Click();
        QVERIFY(volani().value(1).startsWith("Vyber rok=2026 and ("));
        // mid(6) cuts off "Vyber " and the rest is run as a condition on F_VyfA, so it has to be
        // valid SQL as well as find invoice 1.
        QCOMPARE(db().Scalar("select Inter from F_VyfA where " + volani().value(1).mid(6)).toInt(), 1);
    }

    // The invoice menu offers the prints of the current invoice.
    void menu()
    {
        Prostredi p;
        Prava::Nastav({});
        vlozFakturu(1, "2026001", "S", "F", QDate(2026, 3, 1), QDate(2026, 3, 1));
        frmMain hlavni;
        auto f = otevriPrehled();
        QHash<QString, bool> stavy;
        // The open menu holds up click() until it closes, so the states are read by a timer
        // started beforehand; close() then lets the click return.
        QTimer::singleShot(0, [&] {
            for (const char *jmeno : {"PopVF_tisk", "PopVF_tdl", "PopVF_tob"})
                stavy[jmeno] = f->Popup_VF->findChild<QAction *>(jmeno)->isEnabled();
            f->Popup_VF->close();
        });
        f->cmdTisk->click();
        // value() gives false for an item that was never read, so a menu that did not open fails
        // here.
        QCOMPARE(stavy.value("PopVF_tisk"), true);
        QCOMPARE(stavy.value("PopVF_tdl"), true);
        QCOMPARE(stavy.value("PopVF_tob"), true);
    }
};

QTEST_MAIN(TestTiskFakturyOkna)
#include "tst_tiskfaktury_okna.moc"
