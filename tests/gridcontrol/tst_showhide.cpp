/*
 * The tests open the column set-up dialog from a small host grid, work it with key presses and
 * mouse clicks, and compare the list in the dialog, the rows stored in S_Grid and the host grid's
 * own header. A test puts stored rows in first, then builds the host, which has its layout loaded
 * by the end of its constructor, and then hands its steps to a helper that runs them while the
 * dialog is open. Prompts are answered from a script that has to be filled before the step that
 * raises them. The last test leaves the dialog out and reads the stored rows directly.
 */
#include <QtTest>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "gridcontrol/KelvorEdit.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "gridcontrol/frmShowHide.h"
#include "gridcontrol/SGrid.h"

namespace {

// Compared word for word with what the dialog asks when unsaved changes would be dropped.
const QString Otazka = "Provedené změny nebudou zapsány. Pokračovat?";
// Expected both as the dialog's window title and as the title of its messages.
const QString Titulek = "Nastavení položek přehledu";

// A register with a browse-mode grid; the host's caption of column 1 is longer than a
// stored caption may be.
class frmSeznam : public QWidget
{
public:
    // Owned by the form through Qt's parent link; public so that a test can resize columns and
    // read the header.
    KelvorEdit *PEdit;
    frmSeznam(Database &d, const QString &login)
    {
        // The object names matter: form and grid name joined by an underscore give
        // frmSeznam_PEdit, the GridName under which the helpers write and read the stored rows.
        setObjectName("frmSeznam");
        PEdit = new KelvorEdit(this);
        PEdit->setObjectName("PEdit");
        (new QVBoxLayout(this))->addWidget(PEdit);
        // Database and login are given before the columns are defined, so that the layout stored
        // for this login can be found.
        PEdit->SetData(d.connection());
        PEdit->setUserName(login);
        PEdit->setEdited(2);
        PEdit->setRedraw(false);
        PEdit->setFreezeRows(1);
        PEdit->setFreezeCols(0);
        PEdit->setRows(1);
        PEdit->setCols(5);
        // Columns 0 and 4 have width 0 and the letter S: the host keeps them hidden, and their
        // rows in the dialog's list are marked as deleted.
        PEdit->SetCol(0, "Klíč", 0, "S", "F_Zakaz.inter", "N", 0);
        PEdit->SetCol(1, "Název zákazníka dlouhý", 2000, "L", "F_Zakaz.nazev_zakaznika_dlouhy", "C", 30);
        PEdit->SetCol(2, "Cena", 1200, "R", "K_Katalog.cena", "N", 10);
        PEdit->SetCol(3, "Ok", 600, "L", "F_Zakaz.ok", "Z", 1);
        PEdit->SetCol(4, "Update", 0, "S", "Update", "C", 0);
        PEdit->setRedraw(true);
    }
};

// One row of S_Grid. The fields stand in the order of the select in ulozene, which fills them by
// position.
struct Ulozeny
{
    // The column's place in the grid, counted from 0.
    int tridit;
    // The caption, empty when the host's own applies, and the alignment letter: L, R, C, or S for
    // a column the host hides.
    QString nazev, zarovnani;
    // 0 means that the column is hidden.
    int sirka;
    // The host's data name, such as K_Katalog.cena. A stored row is matched to its column by this,
    // not by its place.
    QString sloupec;
};

using Akce = std::function<void(VexEdit::frmShowHide &, KelvorEdit *)>;

// Opens the dialog from the grid and runs the steps inside it; the dialog is closed
// afterwards if the steps left it open. Returns what the command returned.
bool spust(frmSeznam &f, Database &d, const Akce &akce)
{
    // The dialog lives on the stack, so it is gone when this function returns, together with a
    // timer call that has not run yet.
    VexEdit::frmShowHide dialog(&f);
    // Queued before Zobraz, because that call does not return until the dialog is closed; the
    // steps run from the dialog's own event loop. If the dialog never opens, they never run.
    QTimer::singleShot(0, &dialog, [&] {
        akce(dialog, dialog.findChild<KelvorEdit *>("PSHinUC"));
        // A failed check inside the steps returns from the steps alone and leaves the dialog open.
        // Without this the test would then hang in Zobraz.
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
    });
    return dialog.Zobraz(*f.PEdit, d.connection());
}

// The user changes a cell of the list with its editor: Enter opens it, a value is chosen
// from the list or typed, Enter stores it.
void uprav(KelvorEdit *seznam, int row, int col, const QString &text)
{
    // The current cell has to be set first, since Enter opens the editor on it. The key goes to
    // the inner table view, not to the grid widget around it.
    seznam->setRow(row);
    seznam->setCol(col);
    QTest::keyClick(seznam->findChild<QTableView *>("flg"), Qt::Key_Return);
    auto *cmbEdit = seznam->findChild<QComboBox *>("cmbEdit");
    auto *txtEdit = seznam->findChild<QLineEdit *>("txtEdit");
    // Both editors are children of the grid, so visibility tells which one was opened: the box for
    // columns with a list of values (2 and 4), the line edit for free text such as the caption in
    // column 3.
    QWidget *editor = cmbEdit->isVisible() ? static_cast<QWidget *>(cmbEdit) : txtEdit;
    // A failed check here leaves this helper but not the calling steps, which go on with their
    // next line.
    QVERIFY(editor->isVisible());
    if (editor == cmbEdit) {
        // findText gives -1 for a missing value, and setting that index would merely clear the
        // box.
        QVERIFY(cmbEdit->findText(text) >= 0);
        cmbEdit->setCurrentIndex(cmbEdit->findText(text));
    } else {
        txtEdit->setText(text);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    // Reads the cell back, to be sure that the second Enter stored the value in the grid and did
    // not leave it in the editor.
    QCOMPARE(seznam->TMatrix(row, col), text);
}

// The cells of one list row from left to right: data name, width, Ano or Ne for shown, caption,
// alignment, and a last cell that reads X in the rows compared here.
QStringList radek(KelvorEdit *seznam, int row)
{
    QStringList l;
    for (int c = 0; c < seznam->Cols(); ++c)
        l << seznam->TMatrix(row, c);
    return l;
}

// Finds the button by its object name and sends real mouse events, so the button's action has run
// when the caller checks the result on its next line.
void klikni(VexEdit::frmShowHide &d, const char *name)
{
    QTest::mouseClick(d.findChild<QPushButton *>(name), Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each. The helpers
// stand in the plain private section so that they are not taken for tests.
class TestShowHide : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noStoredLayoutStoresEveryColumn();
    void storedLayoutWithAddedColumn();
    void showingAgainTakesHostWidth();
    void allHiddenWarns();
    void konecAsksAboutChanges();
    void defaultsFromHost();
    void failedSaveKeepsOldLayout();
    void unreadableLayoutIsSaid();
    void rowsOfOnePlace();

private:
    void vloz(int tridit, const QString &nazev, const QString &zarovnani, int sirka, const QString &sloupec);
    QList<Ulozeny> ulozene();

    // Owns the database of the running test.
    std::unique_ptr<TestDatabaze> m_fixture;
    // Borrowed from the session; set between init and cleanup only.
    Database *m_db = nullptr;
};

void TestShowHide::init()
{
    // A new fixture for each test: they count on an empty S_Grid, even after a test that dropped
    // the table or left rows in it.
    m_fixture = std::make_unique<TestDatabaze>(TestDatabaze::Tabulky);
    // The grids work on the session's database.
    m_fixture->nastavJakoDb();
    // Has to follow nastavJakoDb, which makes the fixture's database the one that db() returns.
    m_db = &db();
}

void TestShowHide::cleanup()
{
    // The borrowed pointer is cleared before the fixture it depends on goes away.
    m_db = nullptr;
    m_fixture.reset();
}

// Stores one layout row for the grid and login that the tests use. Call it before building
// frmSeznam, which picks the layout up while it is constructed.
void TestShowHide::vloz(int tridit, const QString &nazev, const QString &zarovnani, int sirka, const QString &sloupec)
{
    m_db->Execute("insert into S_Grid (Tridit, Nazev, Zarovnani, ColWidth, ColName, GridName, Login) "
                  "values (?, ?, ?, ?, ?, 'frmSeznam_PEdit', 'anna')",
                  {tridit, nazev, zarovnani, sirka, sloupec});
}

// Reads the stored layout by place, so after a full save the index in the list equals the column
// number. A null caption comes out as an empty string, the same as an empty one.
QList<Ulozeny> TestShowHide::ulozene()
{
    QList<Ulozeny> l;
    QSqlQuery q = m_db->OpenRecordset("select Tridit, Nazev, Zarovnani, ColWidth, ColName from S_Grid "
                                      "where GridName='frmSeznam_PEdit' and Login='anna' order by Tridit");
    while (q.next())
        l.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                  q.value(4).toString()});
    return l;
}

void TestShowHide::noStoredLayoutStoresEveryColumn()
{
    ScriptedPrompt prompts;
    frmSeznam f(*m_db, "anna");
    // Made after the host is built, so signals sent during construction are not counted.
    QSignalSpy changeHeader(f.PEdit, &KelvorEdit::ChangeHeader);
    const bool zmena = spust(f, *m_db, [](VexEdit::frmShowHide &d, KelvorEdit *seznam) {
        QCOMPARE(d.windowTitle(), Titulek);
        QVERIFY(!seznam->EnableSort());
        QVERIFY(!seznam->EnableSelect());
        QCOMPARE(seznam->Edited(), 0);
        QCOMPARE(seznam->FreezeCols(), 2);
        QCOMPARE(seznam->CiselnikValues(2), QStringList({"Ano", "Ne"}));
        // S is not among the choices; the rows of hidden columns show the bare letter instead of a
        // word.
        QCOMPARE(seznam->CiselnikValues(4), QStringList({"Vlevo", "Vpravo", "Střed"}));
        QCOMPARE(seznam->Rows(), 6);
        QCOMPARE(radek(seznam, 1), QStringList({"F_Zakaz.inter", "0", "Ne", "Klíč", "S", "X"}));
        QCOMPARE(radek(seznam, 2), QStringList({"F_Zakaz.nazev_zakaznika_dlouhy", "2000", "Ano",
                                                "Název zákazníka dlouhý", "Vlevo", "X"}));
        QCOMPARE(radek(seznam, 3), QStringList({"K_Katalog.cena", "1200", "Ano", "Cena", "Vpravo", "X"}));
        QCOMPARE(radek(seznam, 4), QStringList({"F_Zakaz.ok", "600", "Ano", "Ok", "Vlevo", "X"}));
        QCOMPARE(radek(seznam, 5), QStringList({"Update", "0", "Ne", "Update", "S", "X"}));
        // The columns the host keeps hidden are not offered.
        QVERIFY(seznam->DeletedRow(1));
        QVERIFY(seznam->DeletedRow(5));
        QVERIFY(!seznam->DeletedRow(2));
        // The cursor starts on the first row that is offered, in the column that says whether the
        // column is shown.
        QCOMPARE(seznam->Row(), 2);
        QCOMPARE(seznam->Col(), 2);
        // A click on the header sorts nothing: row k + 1 stays column k.
        const int beeps = Prompt::beepCount();
        QHeaderView *header = seznam->findChild<QTableView *>("flg")->horizontalHeader();
        // Clicks the middle of the caption column's header. The single beep counted below shows
        // that the click arrived and was refused.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2));
        QCOMPARE(Prompt::beepCount(), beeps + 1);
        QCOMPARE(seznam->TMatrix(2, 3), "Název zákazníka dlouhý");
        klikni(d, "cmdOK");
        QVERIFY(!d.isVisible());
        QVERIFY(d.Zmena());
    });
    QVERIFY(zmena);
    QVERIFY(prompts.shown.isEmpty());
    QCOMPARE(changeHeader.count(), 1);

    // The hidden columns are stored too, five rows for five columns, with width 0 and the letter
    // S.
    const QList<Ulozeny> rows = ulozene();
    QCOMPARE(rows.size(), 5);
    const QStringList captions = {"Klíč", "", "Cena", "Ok", "Update"};   // too long: the host's stays
    const QStringList letters = {"S", "L", "R", "L", "S"};
    const QList<int> widths = {0, 2000, 1200, 600, 0};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(rows[i].tridit, i);
        QCOMPARE(rows[i].nazev, captions[i]);
        QCOMPARE(rows[i].zarovnani, letters[i]);
        QCOMPARE(rows[i].sirka, widths[i]);
        // The stored name is the host's data name for the column at the same place.
        QCOMPARE(rows[i].sloupec, f.PEdit->ColsDefault().at(i).Data);
    }
    // The caption stored as empty falls back to the host's full text.
    QCOMPARE(f.PEdit->TMatrix(0, 1), "Název zákazníka dlouhý");
    QCOMPARE(f.PEdit->ColWidth(1), 2000);
}

// The host reordered and added columns since the layout was stored.
void TestShowHide::storedLayoutWithAddedColumn()
{
    // Place 1 belongs to a column the host no longer has, and there is no row for its columns 1
    // and 4. The list must take stored values for columns 0, 2 and 3 and the host's for the other
    // two.
    vloz(0, "", "S", 0, "F_Zakaz.inter");
    vloz(1, "Jméno", "C", 2500, "F_Zakaz.stare_pole");
    vloz(2, "Částka", "C", 1500, "K_Katalog.cena");
    vloz(3, "", "L", 600, "F_Zakaz.ok");
    ScriptedPrompt prompts;
    frmSeznam f(*m_db, "anna");
    // The stored layout is in the header before the dialog is opened.
    QCOMPARE(f.PEdit->TMatrix(0, 2), "Částka");
    QSignalSpy changeHeader(f.PEdit, &KelvorEdit::ChangeHeader);
    const bool zmena = spust(f, *m_db, [](VexEdit::frmShowHide &d, KelvorEdit *seznam) {
        QCOMPARE(seznam->Rows(), 6);
        QCOMPARE(radek(seznam, 2), QStringList({"F_Zakaz.nazev_zakaznika_dlouhy", "2000", "Ano",
                                                "Název zákazníka dlouhý", "Vlevo", "X"}));
        // The stored letter C is shown as Střed and the stored width 1500 replaces the host's
        // 1200.
        QCOMPARE(radek(seznam, 3), QStringList({"K_Katalog.cena", "1500", "Ano", "Částka", "Střed", "X"}));
        QCOMPARE(radek(seznam, 4), QStringList({"F_Zakaz.ok", "600", "Ano", "Ok", "Vlevo", "X"}));
        QCOMPARE(radek(seznam, 5), QStringList({"Update", "0", "Ne", "Update", "S", "X"}));
        uprav(seznam, 3, 3, "Cena Kč");
        uprav(seznam, 3, 4, "Vpravo");
        uprav(seznam, 4, 3, "");
        klikni(d, "cmdOK");
    });
    QVERIFY(zmena);
    QVERIFY(prompts.shown.isEmpty());
    QCOMPARE(changeHeader.count(), 1);

    const QList<Ulozeny> rows = ulozene();
    // A save replaces the whole layout: the four old rows become five, and place 1 passes from
    // F_Zakaz.stare_pole to the host's present column.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[1].sloupec, "F_Zakaz.nazev_zakaznika_dlouhy");
    QCOMPARE(rows[2].nazev, "Cena Kč");
    QCOMPARE(rows[2].zarovnani, "R");
    QCOMPARE(rows[2].sirka, 1500);
    QCOMPARE(rows[3].nazev, "");
    QCOMPARE(rows[4].sloupec, "Update");
    QCOMPARE(rows[4].zarovnani, "S");

    // The grid shows the new layout at once; an emptied caption leaves the header as it is.
    QCOMPARE(f.PEdit->TMatrix(0, 2), "Cena Kč");
    // 7 is the grid's alignment value for a column stored with R; it was stored with C before the
    // edit.
    QCOMPARE(f.PEdit->ColAlign(2), 7);
    QCOMPARE(f.PEdit->ColWidth(2), 1500);
    QCOMPARE(f.PEdit->TMatrix(0, 3), "Ok");
    QCOMPARE(f.PEdit->ColWidth(0), 0);
    QCOMPARE(f.PEdit->ColWidth(4), 0);
}

// The list carries the widths shown now: a column hidden or resized since its row was
// stored keeps that state, and one shown again gets its loaded width, else the host's.
void TestShowHide::showingAgainTakesHostWidth()
{
    // Column 1 is stored as shown and column 2 as hidden; the widths set on the grid after loading
    // then differ from the stored ones in columns 1 and 3.
    vloz(0, "", "S", 0, "F_Zakaz.inter");
    vloz(1, "", "L", 2500, "F_Zakaz.nazev_zakaznika_dlouhy");
    vloz(2, "", "R", 0, "K_Katalog.cena");
    vloz(3, "", "L", 600, "F_Zakaz.ok");
    vloz(4, "", "S", 0, "Update");
    ScriptedPrompt prompts;
    frmSeznam f(*m_db, "anna");
    f.PEdit->setColWidth(1, 0);     // hidden from the column menu
    f.PEdit->setColWidth(3, 900);   // widened
    const bool zmena = spust(f, *m_db, [](VexEdit::frmShowHide &d, KelvorEdit *seznam) {
        QCOMPARE(radek(seznam, 2).mid(1, 2), QStringList({"0", "Ne"}));
        QCOMPARE(radek(seznam, 3).mid(1, 2), QStringList({"0", "Ne"}));
        QCOMPARE(radek(seznam, 4).mid(1, 2), QStringList({"900", "Ano"}));
        uprav(seznam, 3, 2, "Ano");
        // This column was loaded with width 0, so there is no earlier width to return to and the
        // host's 1200 is used.
        QCOMPARE(seznam->TMatrix(3, 1), "1200");
        // Showing one column must leave the other hidden row as it was.
        QCOMPARE(seznam->TMatrix(2, 1), "0");
        uprav(seznam, 4, 2, "Ne");
        QCOMPARE(seznam->TMatrix(4, 1), "0");
        uprav(seznam, 4, 2, "Ano");
        // Ne wrote 0 into the width, yet Ano brings back 900, the width the list was loaded with,
        // not the stored 600 or the host's 600.
        QCOMPARE(seznam->TMatrix(4, 1), "900");
        uprav(seznam, 4, 2, "Ne");
        uprav(seznam, 3, 3, "Částka");   // another column leaves the widths alone
        QCOMPARE(seznam->TMatrix(3, 1), "1200");
        klikni(d, "cmdOK");
    });
    QVERIFY(zmena);
    const QList<Ulozeny> rows = ulozene();
    QCOMPARE(rows.size(), 5);
    // Column 1 was hidden on the grid and not touched in the dialog, so OK stores that state over
    // the old 2500.
    QCOMPARE(rows[1].sirka, 0);
    QCOMPARE(rows[2].sirka, 1200);
    QCOMPARE(rows[3].sirka, 0);
    QCOMPARE(f.PEdit->ColWidth(1), 0);
    QCOMPARE(f.PEdit->ColWidth(2), 1200);
    QCOMPARE(f.PEdit->ColWidth(3), 0);
}

void TestShowHide::allHiddenWarns()
{
    ScriptedPrompt prompts;
    // Answers are used in order: Ok for the warning, Yes for the question about leaving.
    prompts.answer(Prompt::Ok).answer(Prompt::Yes);
    frmSeznam f(*m_db, "anna");
    const bool zmena = spust(f, *m_db, [&](VexEdit::frmShowHide &d, KelvorEdit *seznam) {
        // Rows 1 and 5 are columns the host hides, so with these three set to Ne nothing would be
        // left to show.
        for (int r : {2, 3, 4})
            uprav(seznam, r, 2, "Ne");
        klikni(d, "cmdOK");
        // The refused OK leaves the dialog open with the edits still pending, which is why Konec
        // asks afterwards.
        QVERIFY(d.isVisible());
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown[0].text, "Minimálně jedna položka přehledu musí být zobrazena.");
        QCOMPARE(prompts.shown[0].icon, Prompt::Exclamation);
        QCOMPARE(prompts.shown[0].title, Titulek);
        klikni(d, "cmdKonec");
        QVERIFY(!d.isVisible());
    });
    QVERIFY(!zmena);
    QCOMPARE(prompts.texts(), QStringList({"Minimálně jedna položka přehledu musí být zobrazena.", Otazka}));
    QVERIFY(ulozene().isEmpty());
    QCOMPARE(f.PEdit->ColWidth(1), 2000);
}

void TestShowHide::konecAsksAboutChanges()
{
    ScriptedPrompt prompts;
    // No keeps the dialog open after Konec; Yes lets the later close go through.
    prompts.answer(Prompt::No).answer(Prompt::Yes);
    frmSeznam f(*m_db, "anna");
    QSignalSpy changeHeader(f.PEdit, &KelvorEdit::ChangeHeader);
    const bool zmena = spust(f, *m_db, [&](VexEdit::frmShowHide &d, KelvorEdit *seznam) {
        // Esc in the editor leaves the editor, not the dialog.
        seznam->setRow(3);
        seznam->setCol(3);
        QTest::keyClick(seznam->findChild<QTableView *>("flg"), Qt::Key_Return);
        auto *txtEdit = seznam->findChild<QLineEdit *>("txtEdit");
        QVERIFY(txtEdit->isVisible());
        // Escape also rejects a Qt dialog by default, so the editor has to use up the key itself.
        QTest::keyClick(txtEdit, Qt::Key_Escape);
        QVERIFY(txtEdit->isHidden());
        QVERIFY(d.isVisible());

        uprav(seznam, 3, 3, "Částka");
        klikni(d, "cmdKonec");
        QVERIFY(d.isVisible());
        // Answering No keeps the edit in the list.
        QCOMPARE(seznam->TMatrix(3, 3), "Částka");
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown[0].buttons, Prompt::YesNo);
        QCOMPARE(prompts.shown[0].icon, Prompt::NoIcon);
        QCOMPARE(prompts.shown[0].title, Titulek);
        // The close box asks the same.
        d.close();
        QVERIFY(!d.isVisible());
    });
    QVERIFY(!zmena);
    QCOMPARE(prompts.texts(), QStringList({Otazka, Otazka}));
    // A dropped change must reach neither the grid's header nor the table.
    QCOMPARE(changeHeader.count(), 0);
    QCOMPARE(f.PEdit->TMatrix(0, 2), "Cena");
    QVERIFY(ulozene().isEmpty());
}

void TestShowHide::defaultsFromHost()
{
    // A single stored row, for column 2 and hidden, so that the defaults differ from it in width,
    // caption and alignment.
    vloz(2, "Částka", "C", 0, "K_Katalog.cena");
    ScriptedPrompt prompts;
    frmSeznam f(*m_db, "anna");
    // The list comes by reference, so what the handler writes is what the dialog uses as defaults.
    // Here it changes one caption and leaves the rest to the host.
    connect(f.PEdit, &KelvorEdit::DefaultHeader, this, [](QList<ColLayout> &aDefHeader) {
        aDefHeader[2].Caption = "Cena s DPH";
    });
    // The defaults replace the list, but only OK stores them: Konec leaves without asking.
    bool zmena = spust(f, *m_db, [&](VexEdit::frmShowHide &d, KelvorEdit *seznam) {
        QCOMPARE(radek(seznam, 3), QStringList({"K_Katalog.cena", "0", "Ne", "Částka", "Střed", "X"}));
        klikni(d, "cmdDefault");
        QCOMPARE(seznam->Rows(), 6);
        // Width 0, Částka and Střed give way to 1200, the handler's caption and Vpravo; the column
        // is shown again because its default width is not 0.
        QCOMPARE(radek(seznam, 3), QStringList({"K_Katalog.cena", "1200", "Ano", "Cena s DPH", "Vpravo", "X"}));
        QVERIFY(seznam->DeletedRow(1));
        QVERIFY(seznam->DeletedRow(5));
        QCOMPARE(seznam->Row(), 2);
        QCOMPARE(seznam->Col(), 2);
        klikni(d, "cmdKonec");
        QVERIFY(!d.isVisible());
    });
    QVERIFY(!zmena);
    QVERIFY(prompts.shown.isEmpty());
    // Still the one row put in above.
    QCOMPARE(ulozene().size(), 1);

    zmena = spust(f, *m_db, [&](VexEdit::frmShowHide &d, KelvorEdit *) {
        klikni(d, "cmdDefault");
        klikni(d, "cmdOK");
    });
    QVERIFY(zmena);
    // Index 2 exists now because OK stored all the columns, where before there was one row.
    QCOMPARE(ulozene().at(2).nazev, "Cena s DPH");
    QCOMPARE(f.PEdit->TMatrix(0, 2), "Cena s DPH");
    QCOMPARE(f.PEdit->ColAlign(2), 7);
    QCOMPARE(f.PEdit->ColWidth(2), 1200);
}

void TestShowHide::failedSaveKeepsOldLayout()
{
    vloz(0, "", "S", 0, "F_Zakaz.inter");
    vloz(1, "", "L", 2000, "F_Zakaz.nazev_zakaznika_dlouhy");
    vloz(2, "Částka", "C", 1500, "K_Katalog.cena");
    vloz(3, "", "L", 600, "F_Zakaz.ok");
    vloz(4, "", "S", 0, "Update");
    // Taken before the trigger is made. The trigger too has to come after the inserts above, as it
    // would refuse the one for place 2.
    const QList<Ulozeny> before = ulozene();
    // The third insert of a save fails.
    if (TestDatabaze::postgres()) {
        // PostgreSQL needs a function for the trigger to call. Places 0 and 1 go in before the
        // refusal, so a save that did not roll back would show.
        m_db->Execute("CREATE FUNCTION s_grid_treti() RETURNS trigger AS $$ BEGIN "
                      "IF NEW.tridit = 2 THEN RAISE EXCEPTION 'zápis odmítnut'; END IF; RETURN NEW; END $$ "
                      "LANGUAGE plpgsql");
        m_db->Execute("CREATE TRIGGER s_grid_treti BEFORE INSERT ON S_Grid FOR EACH ROW "
                      "EXECUTE FUNCTION s_grid_treti()");
    } else {
        // ABORT undoes just the failing insert in SQLite; the earlier statements of the
        // transaction stay until it is rolled back.
        m_db->Execute("CREATE TRIGGER s_grid_treti BEFORE INSERT ON S_Grid WHEN NEW.Tridit = 2 "
                      "BEGIN SELECT RAISE(ABORT, 'zápis odmítnut'); END");
    }
    ScriptedPrompt prompts;
    prompts.answer(Prompt::Ok);
    frmSeznam f(*m_db, "anna");
    const bool zmena = spust(f, *m_db, [&](VexEdit::frmShowHide &d, KelvorEdit *seznam) {
        uprav(seznam, 3, 3, "Cena Kč");
        klikni(d, "cmdOK");
        QVERIFY(d.isVisible());
        // A save that failed does not count as a change, so the caller would not be told of one.
        QVERIFY(!d.Zmena());
        QCOMPARE(prompts.shown.size(), 1);
        // What happened, as every failed statement says it; the engine's words go to the log only.
        QCOMPARE(prompts.shown[0].text,
                 QString("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n") + Chyba::DatabazeOdmitla);
        // The rollback has to be over by the time the message has been answered.
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(prompts.shown[0].icon, Prompt::Critical);
        QCOMPARE(prompts.shown[0].title, Titulek);
        const QList<Ulozeny> after = ulozene();
        // The old rows are back, including any that the save removed before it began to insert.
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].nazev, before[i].nazev);
            QCOMPARE(after[i].sirka, before[i].sirka);
            QCOMPARE(after[i].sloupec, before[i].sloupec);
        }
        // The user's edit survives the failure, so OK can be pressed again without typing it anew.
        QCOMPARE(seznam->TMatrix(3, 3), "Cena Kč");

        // Nothing is left half done: once the database takes it, the same list saves.
        m_db->Execute(TestDatabaze::postgres() ? "DROP TRIGGER s_grid_treti ON S_Grid" : "DROP TRIGGER s_grid_treti");
        klikni(d, "cmdOK");
        QVERIFY(!d.isVisible());
    });
    QVERIFY(zmena);
    QCOMPARE(ulozene().size(), 5);
    QCOMPARE(ulozene().at(2).nazev, "Cena Kč");
    QCOMPARE(f.PEdit->TMatrix(0, 2), "Cena Kč");
}

// Layouts that cannot be read: the dialog says why under its caption and does not open.
void TestShowHide::unreadableLayoutIsSaid()
{
    // Dropped before the host is built, so the grid meets the missing table as well; the single
    // message counted below shows that building it raises none.
    m_db->Execute("DROP TABLE S_Grid");
    ScriptedPrompt prompts;
    prompts.answer(Prompt::Ok);
    frmSeznam f(*m_db, "anna");
    // Set by the steps, so it stays false if the dialog never ran its event loop.
    bool otevren = false;
    QVERIFY(!spust(f, *m_db, [&](VexEdit::frmShowHide &, KelvorEdit *) { otevren = true; }));
    QVERIFY(!otevren);
    QCOMPARE(prompts.shown.size(), 1);
    // Just the beginning is compared, as more text may follow; the whole message is printed when
    // the check fails.
    QVERIFY2(prompts.shown[0].text.startsWith(Chyba::DatabazeOdmitla), qPrintable(prompts.shown[0].text));
    QCOMPARE(prompts.shown[0].title, Titulek);
    QCOMPARE(prompts.shown[0].icon, Prompt::Critical);
    // The message stands over the reading's hourglass, under the arrow; none is left after it.
    QCOMPARE(prompts.pointers, QList<Qt::CursorShape>{Qt::ArrowCursor});
    // Null means that no override cursor is left on the application's stack.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// The table has no key: rows of one place come by what they hold on both engines, neither in
// the order written nor in its reverse, and the row of a column read alone is the first of them.
void TestShowHide::rowsOfOnePlace()
{
    // Written as Druhý, Z, Y, X. Place decides first, then the data name: Y comes before X because
    // its column F_Zakaz.a precedes F_Zakaz.b, and Druhý is last with place 2.
    vloz(2, "Druhý", "L", 300, "F_Zakaz.b");
    vloz(1, "Z", "L", 200, "F_Zakaz.b");
    vloz(1, "Y", "R", 100, "F_Zakaz.a");
    vloz(1, "X", "L", 100, "F_Zakaz.b");
    QStringList radky;
    for (const SGrid::Radek &r : SGrid::NactiVse(*m_db, "frmSeznam_PEdit", "anna"))
        radky << r.ColName + " " + r.Nazev.toString();
    QCOMPARE(radky, (QStringList{"F_Zakaz.a Y", "F_Zakaz.b X", "F_Zakaz.b Z", "F_Zakaz.b Druhý"}));
    SGrid::Radek r;
    // F_Zakaz.b has three rows; the single read must pick X, the one that also comes first for
    // this column in the full list.
    QVERIFY(SGrid::Nacti(*m_db, "frmSeznam_PEdit", "anna", "F_Zakaz.b", r));
    QCOMPARE(r.Nazev.toString(), "X");
}

// Supplies main with a QApplication, which the widgets need before any of them is created.
QTEST_MAIN(TestShowHide)
#include "tst_showhide.moc"
