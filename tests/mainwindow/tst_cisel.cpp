/*
 * Checks how the code lists of frmCisel are edited and stored, both by calling
 * UlozPolozkyCiselniku() directly on string rows and by working the form's grid and buttons.
 * init() writes the same four items of the list "test" before each test, and polozky() reads them
 * back from the database, so a save is judged by what was stored and not only by what the grid
 * shows. Answers to prompts are queued in a ScriptedPrompt before the step that asks, and the
 * prompts shown are then compared by position. The last tests open the hidden SQL console of the
 * same form.
 */
#include <QtTest>
#include "helpers/Chyby.h"
#include "HlavniOknoTest.h"
#include "TestDatabaze.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QToolButton>
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestFolder.h"
#include "mainwindow/frmCisel.h"

// The items of the list "test" as "order:value", in order.
static QStringList polozky()
{
    QStringList out;
    // The expected lists rely on tridit sorting as a number: "4:D" stands before "10:A2", while as
    // text 10 would come before 3.
    QSqlQuery q = db().OpenRecordset("select tridit, hodnota from s_cisb where ciselnik='test' order by tridit");
    while (q.next())
        out << q.value(0).toString() + ":" + q.value(1).toString();
    return out;
}

// A grid row from "read order|shown order|value|state".
static QStringList radek(const QString &r)
{
    // Empty parts are kept, so "|4|D|N" gives an empty read order, the mark of a row that is not
    // stored yet. All four parts have to be written, because p[3] is read without a check.
    const QStringList p = r.split('|');
    // The places match the grid's columns in the form tests: 1 is the order as read, 2 the order
    // shown, 3 the value and 7 the row state.
    return {"test", p[0], p[1], p[2], "", "", "", p[3]};
}

static const char *const Ulozeno = "Změny byly uloženy. Nové nastavení parametrů se projeví po restartu aplikace.";

class TestCisel : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataStanice> m_d;

    // The grid row that holds a value, or 0.
    static int najdi(KelvorEdit *g, const QString &hodnota)
    {
        // Row 0 is the header, which leaves 0 free to mean "not found". Callers use the result at
        // once as a row, so the value has to be in the grid; the first match wins.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TMatrix(r, 3) == hodnota)
                return r;
        return 0;
    }
    // A cell typed in the grid: the value committed, its cell and row marked changed, the change reported.
    static void zmen(KelvorEdit *g, int r, int c, const QString &text)
    {
        g->setTMatrix(r, c, text);
        // The effect on the state shows in chybaUlozeni(): the stored row "C" goes from X to U,
        // while the added row stays N.
        g->OznacUpravu(r, c);
        emit g->Change(QString(), text);
    }
    static void vyber(frmCisel &f, const QString &nazev)
    {
        // The index change is what makes the form switch lists. An unknown name would give -1 and
        // clear the selection, so the list has to exist.
        f.Com->setCurrentIndex(f.Com->findText(nazev));
    }

private slots:
    void init()
    {
        m_d = std::make_unique<DataStanice>("admin");
        db().Execute("insert into s_cisa (ciselnik, nazev, typ, aktual) values ('test', 'AAA Test', 'C', 1)");
        // The orders run from 0 without a gap, so in the grid the item of order n stands in row n
        // + 1: "A", order 1, is in row 2.
        db().Execute("insert into s_cisb (ciselnik, tridit, hodnota, ext1, ext2, popis) values "
                     "('test', 0, 'Nula', '', '', ''), ('test', 1, 'A', '', '', ''), ('test', 2, 'B', '', '', ''), "
                     "('test', 3, 'C', '', '', '')");
    }
    void cleanup()
    {
        // Without this the assignment in init() would build the new DataStanice before destroying
        // the old one, and two would be alive at once.
        m_d.reset();
    }

    // The save of the rows, in one transaction: all or nothing.
    void ulozeni_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("keys");   // column 1 of the rows afterwards
        const QStringList puvodni = {"0:Nula", "1:A", "2:B", "3:C"};
        // The item read as 1 moves to order 10, item 2 goes, item 3 is untouched and the row with
        // no read order is inserted as 4. Column 1 then holds the stored order, but the deleted
        // row keeps its "2".
        QTest::newRow("update, delete, insert")
            << QStringList{"1|10|A2|U", "2|2|B|D", "3|3|C|X", "|4|D|N"} << true
            << QStringList{"0:Nula", "3:C", "4:D", "10:A2"} << QStringList{"10", "2", "3", "4"};
        QTest::newRow("added then deleted deletes nothing")
            << QStringList{"|5|Nové|D"} << true << puvodni << QStringList{""};
        // Deleting "Nula" frees order 0 in the same save, so the empty order can be stored as 0;
        // column 1 of the new row changes from empty to "0".
        QTest::newRow("empty order inserts 0")
            << QStringList{"0|0|Nula|D", "||Prázdné|N"} << true << QStringList{"0:Prázdné", "1:A", "2:B", "3:C"}
            << QStringList{"0", "0"};
        // The insert stands before the delete in the list, yet it needs the order the delete
        // frees. Working strictly in list order would insert 2 while "B" still holds it.
        QTest::newRow("an order freed by a delete is taken")
            << QStringList{"|2|Nová B|N", "2|2|B|D"} << true << QStringList{"0:Nula", "1:A", "2:Nová B", "3:C"}
            << QStringList{"2", "2"};
        // The delete and the insert are valid; only the last row collides, moving "A" to order 3
        // held by "C". Both earlier steps have to be undone, and the new row's column 1 stays
        // empty.
        QTest::newRow("duplicate order fails, nothing stored")
            << QStringList{"2|2|B|D", "|7|E|N", "1|3|A|U"} << false << puvodni << QStringList{"2", "", "1"};
        QTest::newRow("order that is no number")
            << QStringList{"|7|E|N", "1|x1|A|U"} << false << puvodni << QStringList{"", "1"};
        // An update that finds no item of order 9 counts as a failure instead of being passed
        // over.
        QTest::newRow("item gone meanwhile")
            << QStringList{"9|9|Z|U"} << false << puvodni << QStringList{"9"};
    }
    void ulozeni()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, ok);
        QFETCH(QStringList, items);
        QFETCH(QStringList, keys);
        QList<QStringList> radky;
        for (const QString &r : rows)
            radky << radek(r);
        // The copy lets the failing cases prove that no cell of the rows was touched, neither a
        // read order nor a state.
        const QList<QStringList> pred = radky;
        bool uspech = true;
        try {
            UlozPolozkyCiselniku(db(), radky);
        } catch (const KelvorError &e) {
            // Only KelvorError is caught, so a duplicate order, a bad number and a missing item
            // all have to arrive as that type, with a text that begins by naming the item.
            uspech = false;
            QVERIFY2(e.Description.startsWith("Položku „"), qPrintable(e.Description));
        }
        QCOMPARE(uspech, ok);
        QCOMPARE(polozky(), items);
        QStringList klice, stavy;
        for (const QStringList &r : radky) {
            klice << r[1];
            stavy << r[7];
        }
        QCOMPARE(klice, keys);
        if (ok)
            QCOMPARE(stavy, QStringList(rows.size(), "X"));
        else
            QCOMPARE(radky, pred);
        // Checked after failures too: a transaction left open would take in the writes that
        // follow.
        QVERIFY(!db().inTransaction());
    }

    // The list of lists, a list's items in the grid and the label of the count.
    void nacteni()
    {
        ScriptedPrompt p;
        frmCisel f;
        QCOMPARE(f.windowTitle(), QString("Nastavení parametrů systému"));
        // The list comes first in the combo box and the form opens on it. Other tests count on
        // this when they edit "A" or "C" without choosing a list.
        QCOMPARE(f.Com->itemText(0), QString("AAA Test"));
        QVERIFY(f.Com->findText("Města") >= 0);
        KelvorEdit *g = f.PEdit;
        QCOMPARE(g->Rows(), 5);
        QCOMPARE(g->TMatrix(2, 3), QString("A"));
        QCOMPARE(g->TMatrix(2, 1), QString("1"));
        QCOMPARE(g->TMatrix(2, 7), QString("X"));
        QCOMPARE(g->ColWidth(1), 0);
        QCOMPARE(g->TMatrix(0, 2), QString("Poř."));
        QCOMPARE(f.PEdit->findChild<QLabel *>("lblRecord")->text(), QString("4 záznamů"));
        // Eight cells parted by seven tabs: the list's name first, the state N last, and an empty
        // column 1 because the row has no stored order.
        QCOMPARE(g->AddString(), QString("test\t\t\t\t\t\t\tN"));
        vyber(f, "Města");
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->TMatrix(2, 3), QString("Praha"));
        QCOMPARE(g->TMatrix(2, 4), QString("11000"));
        QVERIFY(!f.Zmeneno());
        QVERIFY(p.shown.isEmpty());
        // The form is not shown here, so isVisible() would be false for any of its boxes;
        // isVisibleTo() tells whether this one would appear with the form.
        QVERIFY(!f.txtSQL->isVisibleTo(&f));
    }

    // Rows added, changed and deleted in the grid are saved by "Uložit" and marked unchanged.
    void ulozeniFormulare()
    {
        ScriptedPrompt p;
        // The Yes goes to the question that comes before the first save, so that save's notice is
        // prompt 1, not 0. Each of the two saves takes one Ok.
        p.answer(Prompt::Yes).answer(Prompt::Ok).answer(Prompt::Ok);
        frmCisel f;
        KelvorEdit *g = f.PEdit;
        g->setRow(najdi(g, "B"));
        g->Delete();
        QCOMPARE(g->TMatrix(najdi(g, "B"), 7), QString("D"));
        // The apostrophe checks that a value reaches the database whole and does not end an SQL
        // text early.
        zmen(g, najdi(g, "A"), 3, "A'nová");
        g->Add();
        // The number stays good after the save, because the deleted row keeps its place in the
        // grid.
        const int n = g->Rows() - 1;
        QCOMPARE(g->TMatrix(n, 0), QString("test"));
        QCOMPARE(g->TMatrix(n, 7), QString("N"));
        zmen(g, n, 2, "8");
        zmen(g, n, 3, "Osm");
        QVERIFY(f.Zmeneno());
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(p.texts().value(1), QString(Ulozeno));
        QCOMPARE(p.shown.value(1).icon, Prompt::Information);
        QCOMPARE(polozky(), (QStringList{"0:Nula", "1:A'nová", "3:C", "8:Osm"}));
        QVERIFY(!f.Zmeneno());
        QVERIFY(!g->IsChanged());
        // The save fills in the read order of the inserted row. The next change can then update
        // item 8 instead of inserting it a second time.
        QCOMPARE(g->TMatrix(n, 1), QString("8"));
        for (int r = 1; r < g->Rows(); ++r)
            QCOMPARE(g->TMatrix(r, 7), QString("X"));
        // Changed again after the save: found under its order.
        zmen(g, n, 3, "Osmička");
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(polozky().last(), QString("8:Osmička"));
    }

    // A failing row reports the failure, changes nothing and keeps the user's rows.
    void chybaUlozeni()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmCisel f;
        KelvorEdit *g = f.PEdit;
        g->Add();
        const int n = g->Rows() - 1;
        zmen(g, n, 2, "9");
        zmen(g, n, 3, "Devět");
        // Order 1 belongs to "A", so this row fails, and the valid new row 9 must not be stored
        // either.
        zmen(g, najdi(g, "C"), 2, "1");
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY2(p.texts().value(0).startsWith("Změny číselníku nebyly uloženy.\nPoložku „C“ (pořadí 1) nelze uložit."),
                 qPrintable(p.texts().value(0)));
        QCOMPARE(polozky(), (QStringList{"0:Nula", "1:A", "2:B", "3:C"}));
        QVERIFY(f.Zmeneno());
        QCOMPARE(g->TMatrix(n, 7), QString("N"));
        QCOMPARE(g->TMatrix(najdi(g, "C"), 7), QString("U"));
        // OK must not finish the form when the save has failed.
        QCOMPARE(f.result(), 0);
    }

    // Another list with unsaved changes: they are written without a message.
    void jinySeznam()
    {
        ScriptedPrompt p;
        frmCisel f;
        zmen(f.PEdit, najdi(f.PEdit, "A"), 3, "Á");
        // The old list has to be written before the grid is filled with the new one. No answer is
        // queued, as no prompt may appear.
        vyber(f, "Města");
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(polozky().value(1), QString("1:Á"));
        QVERIFY(!f.Zmeneno());
        QCOMPARE(f.PEdit->TMatrix(2, 3), QString("Praha"));
    }

    // "Uložit" with nothing changed still shows the saved notice, once.
    void ulozitBezZmen()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmCisel f;
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{Ulozeno});
    }

    // "Načíst" with unsaved changes asks; Yes shows the first list read afresh.
    void nacist()
    {
        ScriptedPrompt p;
        p.answer(Prompt::No).answer(Prompt::Yes);
        frmCisel f;
        vyber(f, "Města");
        zmen(f.PEdit, 2, 3, "Brno");
        f.cmdRef_Click();
        QCOMPARE(f.PEdit->TMatrix(2, 3), QString("Brno"));
        QVERIFY(f.Zmeneno());
        QTest::mouseClick(f.cmdRef, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList(2, "Provedené změny nebudou zapsány. Pokračovat?"));
        QCOMPARE(f.Com->currentIndex(), 0);
        QCOMPARE(f.PEdit->TMatrix(2, 3), QString("A"));
        QVERIFY(!f.Zmeneno());
        // Going back to the first list changes the combo box, and in jinySeznam() such a change
        // writes the unsaved rows. After the Yes here they have to be dropped instead.
        QCOMPARE(db().Scalar("select count(*) from s_cisb where hodnota='Brno'").toInt(), 0);
    }

    // "Načíst" reports a list that cannot be read; the grid draws again.
    void nacistChyba()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmCisel f;
        // Dropped only after the form has loaded, so that the reading by "Načíst" is what fails.
        db().Execute("drop table s_cisb");
        // The engine's words, which name the table, go to the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal: .*s_cisb",
                                                              QRegularExpression::DotMatchesEverythingOption
                                                                  | QRegularExpression::CaseInsensitiveOption));
        // The warning announced above has to come: Qt Test fails a test whose ignored message
        // never appears.
        f.cmdRef_Click();
        QCOMPARE(p.shown.size(), 1);
        QVERIFY2(p.shown[0].text.contains(Chyba::DatabazeOdmitla), qPrintable(p.shown[0].text));
        QCOMPARE(p.shown[0].title, QString("Nastavení parametrů systému"));
        // Only the header is left, so the items read earlier do not stay on view as if they were
        // current.
        QCOMPARE(f.PEdit->Rows(), 1);
        QVERIFY(f.PEdit->Redraw());
    }

    // Closing with unsaved changes asks; No keeps the form and the lock.
    void zavreni()
    {
        // The test takes the lock itself, since it opens the form directly; closing the form is
        // what removes the row from s_kont.
        QVERIFY(ZamkniFunkci("AC", "Aktualizace číselníku"));
        ScriptedPrompt p;
        p.answer(Prompt::No).answer(Prompt::Yes);
        frmCisel f;
        f.show();
        zmen(f.PEdit, 1, 3, "x");
        QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
        QVERIFY(f.isVisible());
        QCOMPARE(db().Scalar("select count(*) from s_kont where aplkod='AC'").toInt(), 1);
        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(db().Scalar("select count(*) from s_kont where aplkod='AC'").toInt(), 0);
        QCOMPARE(polozky().value(0), QString("0:Nula"));
    }

    // The console opens only with the code of the setting, letter case included.
    void konzole_data()
    {
        QTest::addColumn<QString>("nastaveni");   // empty: no KelvorCK.ini
        QTest::addColumn<QString>("kod");
        QTest::addColumn<bool>("otevre");
        QTest::newRow("default code") << "" << "qor" << true;
        QTest::newRow("default, other case") << "" << "QOR" << false;
        QTest::newRow("own code") << "Tajne-7" << "Tajne-7" << true;
        QTest::newRow("default no longer opens") << "Tajne-7" << "qor" << false;
        QTest::newRow("empty answer") << "" << "" << false;
    }
    void konzole()
    {
        QFETCH(QString, nastaveni);
        QFETCH(QString, kod);
        QFETCH(bool, otevre);
        if (!nastaveni.isEmpty())
            QSettings(m_d->folder.file("KelvorCK.ini"), QSettings::IniFormat).setValue("Ciselniky/KodKonzole", nastaveni);
        ScriptedPrompt p;
        p.text(kod);
        frmCisel f;
        QTest::mouseClick(f.picVex, Qt::LeftButton);
        // A wrong code brings no second prompt; the boxes simply stay hidden.
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown[0].text, QString("Heslo"));
        QCOMPARE(p.shown[0].title, QString("Heslo"));
        QCOMPARE(f.txtSQL->isVisibleTo(&f), otevre);
        QCOMPARE(f.cmdGo->isVisibleTo(&f), otevre);
    }

    // A console command reports how many rows it changed, here the four items of "test", or that
    // the database refused it. Prompt 0 is the question for the code, so the results are prompts 1
    // and 2.
    void konzolePrikaz()
    {
        ScriptedPrompt p;
        p.text("qor").answer(Prompt::Ok).answer(Prompt::Ok);
        frmCisel f;
        QTest::mouseClick(f.picVex, Qt::LeftButton);
        QCOMPARE(f.txtSQL->text(), QString("select * from "));
        f.txtSQL->setText("update s_cisb set ext2='z' where ciselnik='test'");
        QTest::mouseClick(f.cmdGo, Qt::LeftButton);
        QCOMPARE(p.shown[1].text, QString("Provedeno na 4 záznamech."));
        QCOMPARE(p.shown[1].title, QString("Execute sql"));
        // The user gets only the general refusal; the name of the unknown table appears in the
        // logged warning.
        f.txtSQL->setText("update tabulka_neni set x=1");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Příkaz databáze selhal: .*tabulka_neni",
                                                              QRegularExpression::DotMatchesEverythingOption));
        QTest::mouseClick(f.cmdGo, Qt::LeftButton);
        QCOMPARE(p.shown[2].text, QString(Chyba::DatabazeOdmitla));
        QCOMPARE(p.shown[2].buttons, Prompt::OkOnly);
    }
};

QTEST_MAIN(TestCisel)
#include "tst_cisel.moc"
