#include <QtTest>
#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include "gridcontrol/KelvorEdit.h"
#include "helpers/KelvorError.h"
#include "ScriptedPrompt.h"

namespace {

// A grid set up as a host sets it up: one fixed row, a hidden key column first and the
// hidden row-state column last.
struct Mrizka
{
    QWidget form;
    KelvorEdit *g;

    explicit Mrizka(int mode = 0)
    {
        form.setObjectName("frmTest");
        form.resize(600, 400);
        g = new KelvorEdit(&form);
        g->setObjectName("PEdit");
        g->setGeometry(0, 0, 600, 400);
        g->setEdited(mode);
        g->setRedraw(false);
        g->setFreezeRows(1);
        g->setFreezeCols(0);
        g->setRows(1);
        g->setCols(5);
        g->setRowHeight(300);
        g->SetCol(0, "Klíč", 0, "S", "T.inter", "N", 0);
        g->SetCol(1, "Název", 2000, "L", "T.nazev", "C", 30);
        g->SetCol(2, "Cena", 1200, "R", "T.cena", "N", 10, "0.00");
        g->SetCol(3, "Ok", 600, "L", "T.ok", "z", 1);
        g->SetCol(4, "Update", 0, "S", "Update", "C", 0);
        g->setRedraw(true);
    }
    QTableView *flg() const { return g->findChild<QTableView *>("flg"); }
    QModelIndex index(int r, int c) const { return flg()->model()->index(r, c); }
    bool tick(int r, int c) const { return index(r, c).data(Qt::UserRole + 1).toBool(); }
};

} // namespace

class TestKelvorEdit : public QObject
{
    Q_OBJECT
private slots:
    void setColGetCol();
    void setColAlignment_data();
    void setColAlignment();
    void dataReadTheAlignmentInForce();
    void redefiningColumnShortensDefinitions();
    void addData();
    void addDataErrors();
    void pictureRule();
    void rowsAndCols();
    void rowQueries();
    void deleteMarksRows();
    void addRow();
    void recordMenu();
    void currentCellEvents();
    void viewShowsGrid();
    void fixedColumnsStayInView();
    void fixedColumnsMerged();
    void fixedColumnsMergedAgain();
    void merging();
    void mergingLongList();
    void highlight();
    void sortByType_data();
    void sortByType();
    void sortToggleAndEvents();
    void modes_data();
    void modes();
    void browseSelectsWholeRowsWhenColumnsFit();
    void rowButtonsAndLabels();
    void defaultGridName();
    void defaultsAndFirstCol();
    void printByHost();
    void narrowColumnsFitTheirValues();
};

void TestKelvorEdit::setColGetCol()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    g->SetCol(2, "Cena", 1200, "r", "T.cena", "n", 10, "0.00", true, false, false);
    QCOMPARE(g->GetCol(0, 2).toString(), QString());
    QCOMPARE(g->GetCol(1, 2).toString(), "T.cena");
    QCOMPARE(g->GetCol(2, 2).toString(), "N");
    QCOMPARE(g->GetCol(3, 2).toInt(), 10);
    QCOMPARE(g->GetCol(4, 2).toBool(), true);
    QCOMPARE(g->GetCol(5, 2).toString(), "0.00");
    QCOMPARE(g->GetCol(6, 2).toBool(), false);
    QCOMPARE(g->GetCol(7, 2).toBool(), false);
    QCOMPARE(g->GetCol(8, 2).toString(), "R");
    QCOMPARE(g->ColEditable(2), false);
    g->setColEditable(2, true);
    QCOMPARE(g->GetCol(6, 2).toBool(), true);
    // Defaults of the optional arguments.
    QCOMPARE(g->GetCol(5, 1).toString(), QString());
    QCOMPARE(g->GetCol(4, 1).toBool(), false);
    QCOMPARE(g->GetCol(6, 1).toBool(), true);
    QCOMPARE(g->GetCol(7, 1).toBool(), true);
    // Caption and width live in the grid.
    QCOMPARE(g->TMatrix(0, 2), "Cena");
    QCOMPARE(g->ColWidth(2), 1200);
    QVERIFY_THROWS_EXCEPTION(KelvorError, g->GetCol(9, 2));
    QVERIFY_THROWS_EXCEPTION(KelvorError, g->SetCol(5, "X", 100, "L", "X", "C", 1));
}

// The lists' narrowest columns, a year in 500 twips and a date in 1100, show their values
// whole in the grid's font.
void TestKelvorEdit::narrowColumnsFitTheirValues()
{
    KelvorEdit g;
    g.setRows(1);
    g.setCols(2);
    g.SetCol(0, "Rok", 500, "L", "Rok", "N", 4);
    g.SetCol(1, "Datum", 1100, "L", "datum", "D", 10);
    auto *v = g.findChild<QTableView *>();
    QVERIFY(v);
    const int okraje = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    const QFontMetrics m(v->font());
    QVERIFY2(m.horizontalAdvance("2024") + okraje <= v->columnWidth(0), qPrintable(QFontInfo(v->font()).family()));
    QVERIFY(m.horizontalAdvance("06.03.2025") + okraje <= v->columnWidth(1));
}

void TestKelvorEdit::setColAlignment_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("widget");
    QTest::newRow("left") << "l" << "C" << "L" << 1;
    QTest::newRow("centre") << "C" << "C" << "C" << 4;
    QTest::newRow("right") << "R" << "N" << "R" << 7;
    QTest::newRow("host hidden") << "S" << "C" << "S" << 1;
    QTest::newRow("other letter sets nothing") << "x" << "C" << "" << 9;
    QTest::newRow("check box") << "R" << "z" << "L" << 2;
}

void TestKelvorEdit::setColAlignment()
{
    QFETCH(QString, align);
    QFETCH(QString, type);
    QFETCH(QString, letter);
    QFETCH(int, widget);
    KelvorEdit g;
    g.setRows(1);
    g.setCols(2);
    g.SetCol(0, "A", 100, "S", "a", "C", 0);
    g.SetCol(1, "B", 1000, align, "b", type, 5);
    QCOMPARE(g.GetCol(2, 1).toString(), type.toUpper());
    QCOMPARE(g.GetCol(8, 1).toString(), letter);
    QCOMPARE(g.ColAlign(1), widget);
}

// Print and export read the alignment the user set up, not the host's letter.
void TestKelvorEdit::dataReadTheAlignmentInForce()
{
    KelvorEdit g;
    g.setRows(1);
    g.setCols(3);
    g.SetCol(0, "A", 100, "S", "a", "C", 0);
    g.SetCol(1, "B", 1000, "L", "b", "C", 5);
    g.SetCol(2, "C", 1000, "L", "c", "C", 5);
    g.setColAlign(1, 7);
    g.setColAlign(0, 7);
    const GridData &data = g;
    QCOMPARE(data.ColAlign(1), QString("R"));
    QCOMPARE(data.ColAlign(2), QString("L"));
    QCOMPARE(data.ColAlign(0), QString("S"));
}

void TestKelvorEdit::redefiningColumnShortensDefinitions()
{
    Mrizka m;
    m.g->SetCol(2, "Cena", 1200, "R", "T.cena", "N", 10);
    QCOMPARE(m.g->GetCol(1, 2).toString(), "T.cena");
    QVERIFY_THROWS_EXCEPTION(KelvorError, m.g->GetCol(1, 3));
    // The columns beyond keep their widths and captions; only their definitions went.
    QCOMPARE(m.g->TMatrix(0, 3), "Ok");
}

void TestKelvorEdit::addData()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    g->AddData("1\tPraha\t100\tA\tX");
    QVERIFY(!g->AddError());
    g->AddData("2\tBrno\t50\tN\tX");
    g->AddData("3\tOlomouc\t7\ta\tX");
    g->AddData("4\tZlín\t1\tA\tX");
    // Too many cells: a tab within a text would move the cells after it, the row's state among
    // them, so the row is refused.
    g->AddData("6\tTab\tuvnitř\t1\tA\tX");
    QVERIFY(g->AddError());
    // Too few: the missing cells are empty.
    g->AddData("5\tKolín");
    QVERIFY(!g->AddError());
    QCOMPARE(g->Rows(), 6);
    QCOMPARE(g->TMatrix(1, 1), "Praha");
    QCOMPARE(g->TMatrix(4, 4), "X");
    QCOMPARE(g->TMatrix(5, 2), QString());
    QCOMPARE(g->TMatrix(5, 4), QString());
    QVERIFY_THROWS_EXCEPTION(KelvorError, g->TMatrix(4, 5));

    // The tick shows for exactly "A", and no check-box cell shows its text.
    QVERIFY(m.tick(1, 3));
    QVERIFY(!m.tick(2, 3));
    QVERIFY(!m.tick(3, 3));
    QVERIFY(m.tick(4, 3));
    QVERIFY(m.index(1, 3).data().toString().isEmpty());
    QCOMPARE(m.index(1, 1).data().toString(), "Praha");
    // The current cell is left on the last check-box cell of the new row.
    QCOMPARE(g->Row(), 5);
    QCOMPARE(g->Col(), 3);
}

void TestKelvorEdit::addDataErrors()
{
    // No column defined yet.
    KelvorEdit g;
    g.setRows(1);
    g.setCols(3);
    g.AddData("1\tA\tB");
    QVERIFY(g.AddError());
    QCOMPARE(g.Rows(), 1);
    g.SetCol(0, "A", 100, "L", "a", "C", 1);
    g.AddData("1\tA\tB");
    QVERIFY(!g.AddError());
    QCOMPARE(g.Rows(), 2);

    // No columns at all.
    KelvorEdit empty;
    empty.setRows(1);
    empty.AddData("x");
    QVERIFY(empty.AddError());
    QCOMPARE(empty.Rows(), 1);

    // A check-box column beyond the columns of the widget.
    Mrizka m;
    m.g->setCols(3);
    m.g->AddData("1\tA\t2");
    QVERIFY(m.g->AddError());
    QCOMPARE(m.g->Rows(), 1);
}

void TestKelvorEdit::pictureRule()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    g->AddData("1\tA\t1\tN\tX");
    g->AddData("2\tB\t1\tN\tX");
    g->setTMatrix(1, 3, "A");
    QVERIFY(m.tick(1, 3));
    g->setRow(2);
    g->setRData(3, "A");
    QCOMPARE(g->RData(3), "A");
    QVERIFY(!m.tick(2, 3));
    g->SetImg(2, 3);
    QVERIFY(m.tick(2, 3));
    g->setTMatrix(1, 3, "N");
    g->setRData(3, "N");
    QVERIFY(!m.tick(1, 3));
    QVERIFY(m.tick(2, 3));
    g->ResetImg(3);
    QVERIFY(!m.tick(2, 3));
    // A column of another type never shows a tick.
    g->setTMatrix(1, 1, "A");
    QVERIFY(!m.tick(1, 1));
}

void TestKelvorEdit::rowsAndCols()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    for (int i = 1; i <= 3; ++i)
        g->AddData(QString("%1\tN%1\t1\tN\tX").arg(i));
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(g->Cols(), 5);
    g->setRows(g->FreezeRows());
    QCOMPARE(g->Rows(), 1);
    QCOMPARE(g->TMatrix(0, 1), "Název");
    QCOMPARE(g->Row(), 0);
    g->AddData("9\tNový\t1\tA\tX");
    QCOMPARE(g->TMatrix(1, 1), "Nový");
    QCOMPARE(m.flg()->model()->rowCount(), 2);

    // Fixed value lists.
    g->CiselnikNapln(2, "Ano");
    g->CiselnikNapln(2, "Ne");
    QCOMPARE(g->CiselnikValues(2), QStringList({"Ano", "Ne"}));
    QCOMPARE(g->CiselnikDefs(1, 2).toString(), QString());
    QCOMPARE(g->CiselnikDefs(2, 2).toInt(), 3);
    g->Ciselnik(1, "Select nazev from S_CisA", 4);
    QCOMPARE(g->CiselnikDefs(1, 1).toString(), "Select nazev from S_CisA");
    QCOMPARE(g->CiselnikDefs(2, 1).toInt(), 4);
    // Setting Cols empties every fixed value list.
    g->setCols(5);
    QVERIFY(g->CiselnikValues(2).isEmpty());
    g->CiselnikNapln(2, "Jiné");
    QCOMPARE(g->CiselnikValues(2), QStringList({"Jiné"}));
}

void TestKelvorEdit::rowQueries()
{
    {
        Mrizka m;
        QCOMPARE(m.g->FirstRow(), 0);     // only the header row
        QCOMPARE(m.g->ActiveRows(), 0);
    }
    Mrizka m;
    KelvorEdit *g = m.g;
    g->AddData("1\tA\t1\tN\tD");
    g->AddData("2\tB\t1\tN\tX");
    g->AddData("3\tC\t1\tN\tN");
    QCOMPARE(g->FirstRow(), 2);
    QCOMPARE(g->ActiveRows(), 3);
    g->setRow(1);
    g->HideRow();
    QVERIFY(g->DeletedRow(1));
    QVERIFY(!g->DeletedRow(2));
    QCOMPARE(g->TMatrix(1, 4), "D");
    QCOMPARE(g->ActiveRows(), 2);
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(g->RowHeight(1), 0);
    QVERIFY(g->RowHeight(2) > 0);
    QVERIFY(m.flg()->isRowHidden(1));
    QVERIFY(m.flg()->isRowHidden(0));   // the header row shows as the header
    QVERIFY(!m.flg()->isRowHidden(2));
    g->setTMatrix(2, 4, "D");
    g->setTMatrix(3, 4, "D");
    QCOMPARE(g->FirstRow(), 0);
    QVERIFY_THROWS_EXCEPTION(KelvorError, g->DeletedRow(4));
}

void TestKelvorEdit::deleteMarksRows()
{
    ScriptedPrompt prompt;
    Mrizka m;
    KelvorEdit *g = m.g;
    for (int i = 1; i <= 4; ++i)
        g->AddData(QString("%1\tR%1\t1\t%2\t%3").arg(i).arg(i == 2 ? "A" : "N").arg(i == 3 ? "N" : "X"));
    QList<int> smazano;
    connect(g, &KelvorEdit::Smazano, g, [&] { smazano << g->Row(); });
    QSignalSpy changes(g, &KelvorEdit::Change);

    // The host refuses.
    auto refuse = connect(g, &KelvorEdit::Smazat, g, [](bool &cancel) { cancel = true; });
    g->setRow(2);
    g->Delete();
    QVERIFY(!g->DeletedRow(2));
    QVERIFY(prompt.shown.isEmpty());
    disconnect(refuse);

    // The user says no.
    prompt.answer(Prompt::No);
    g->Delete();
    QCOMPARE(prompt.texts(), QStringList({"Opravdu zrušit řádek?"}));
    QVERIFY(!g->DeletedRow(2));
    QVERIFY(!g->IsChanged());

    // Rows 3 down to 2 marked.
    prompt.answer(Prompt::Yes);
    g->setRow(3);
    g->setRowSel(2);
    g->Delete();
    QCOMPARE(prompt.texts().last(), "Zrušit všechny označené řádky?");
    QCOMPARE(prompt.shown.last().title, "Aktualizace");
    QCOMPARE(smazano, QList<int>({2, 3}));
    QVERIFY(g->DeletedRow(2) && g->DeletedRow(3));
    QCOMPARE(g->TMatrix(3, 4), "D");     // a new row too becomes "D"
    QVERIFY(!m.tick(2, 3));
    QCOMPARE(g->Rows(), 5);
    QCOMPARE(g->ActiveRows(), 2);
    QCOMPARE(g->Row(), 1);                // the nearest shown row above
    QVERIFY(g->IsChanged());
    QCOMPARE(changes.size(), 1);

    // A deleted row or the header row only beeps.
    const int beeps = Prompt::beepCount();
    g->setRow(2);
    g->Delete();
    g->setRow(0);
    g->Delete();
    QCOMPARE(Prompt::beepCount(), beeps + 2);
    QCOMPARE(changes.size(), 1);
}

void TestKelvorEdit::addRow()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    QSignalSpy changes(g, &KelvorEdit::Change);
    g->SetRecords("Záznamů: 0");
    auto answer = connect(g, &KelvorEdit::AddRow, g, [](QString &row) { row = ""; });
    g->Add();
    QCOMPARE(g->Rows(), 1);
    QCOMPARE(changes.size(), 0);
    QVERIFY(g->findChild<QWidget *>("lblRecord")->isHidden());
    disconnect(answer);

    g->setAddString("0\t\t0\tA\tN");
    g->Add();
    QCOMPARE(g->Rows(), 2);
    QCOMPARE(g->TMatrix(1, 4), "N");
    QVERIFY(m.tick(1, 3));
    // The hidden key column is passed: the first key typed edits the name.
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 1);
    QVERIFY(g->IsChanged());
    QCOMPARE(changes.size(), 1);
}

void TestKelvorEdit::recordMenu()
{
    KelvorEdit g;
    QMenu *menu = g.findChild<QMenu *>("Popup_Record");
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), "R");
    g.SetMenu(0, "Otevřít");
    g.SetMenu(2, "Smazat", false);
    g.SetMenu(1, "-");
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0)->text(), "Otevřít");
    // A separator is a line alone: a text of its own the style would draw at its left.
    QVERIFY(items.at(1)->isSeparator());
    QCOMPARE(items.at(1)->text(), QString());
    QCOMPARE(items.at(2)->text(), "Smazat");
    QVERIFY(!items.at(2)->isEnabled());
    g.SetMenu(2, "Smazat záznam");
    QCOMPARE(menu->actions().size(), 3);
    QVERIFY(items.at(2)->isEnabled());

    QSignalSpy record(&g, &KelvorEdit::Record);
    items.at(2)->trigger();
    items.at(0)->trigger();
    QCOMPARE(record.size(), 2);
    QCOMPARE(record.at(0).at(0).toInt(), 2);
    QCOMPARE(record.at(1).at(0).toInt(), 0);

    // The column menu and its captions.
    const QStringList names = {"mnuPolozka", "mnuVyber", "mnuZmenVyber", "mnuZrusVyber", "mnuSuma", "mnuSortAsce",
                               "mnuSortDesc", "mnuHideCol", "mnuSHcol", "mnuTisk", "mnuXLS", "mnuRefresh"};
    const QStringList captions = {"Položka", "Výběr", "Upravit výběr", "Zrušit výběr", "Suma", "Třídit A-Z",
                                  "Třídit Z-A", "Skrýt položku", "Nastavení přehledu", "Tisk přehledu",
                                  "Export do MS Excel", "Obnovení přehledu"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(g.findChild<QAction *>(names[i])->text(), captions[i]);
    g.setEnableSort(false);
    QVERIFY(!g.EnableSort());
    QVERIFY(!g.findChild<QAction *>("mnuSortDesc")->isEnabled());
    g.setEnableHideCol(false);
    QVERIFY(g.findChild<QAction *>("m2")->isVisible());
    g.setEnableSetupCols(false);
    QVERIFY(!g.findChild<QAction *>("m2")->isVisible());
}

void TestKelvorEdit::currentCellEvents()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    QSignalSpy row(g, &KelvorEdit::RowChange), col(g, &KelvorEdit::ColChange), both(g, &KelvorEdit::RowColChange);
    for (int i = 1; i <= 3; ++i)
        g->AddData(QString("%1\tN%1\t1\tN\tX").arg(i));
    // Loading rows reports nothing.
    QCOMPARE(row.size() + col.size() + both.size(), 0);
    g->setRow(1);
    QCOMPARE(row.size(), 1);
    QCOMPARE(col.size(), 0);
    g->setCol(1);
    QCOMPARE(col.size(), 1);
    g->setCol(1);
    QCOMPARE(col.size(), 1);
    // The user moves in the view.
    m.flg()->setCurrentIndex(m.index(2, 2));
    QCOMPARE(both.size(), 1);
    QCOMPARE(row.size(), 2);
    QCOMPARE(col.size(), 2);
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 2);
    QVERIFY_THROWS_EXCEPTION(KelvorError, g->setRow(4));
}

void TestKelvorEdit::viewShowsGrid()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    QTableView *flg = m.flg();
    const double perTwip = g->logicalDpiX() / 1440.0;
    QCOMPARE(flg->columnWidth(1), qRound(2000 * perTwip));
    QVERIFY(flg->isColumnHidden(0));
    QVERIFY(flg->isColumnHidden(4));
    QCOMPARE(flg->model()->headerData(1, Qt::Horizontal).toString(), "Název");
    QCOMPARE(flg->verticalHeader()->defaultSectionSize(), qRound(300 * perTwip));

    // Widths come back as given; a border the user drags is read back in twips.
    g->setColWidth(2, 1234);
    QCOMPARE(g->ColWidth(2), 1234);
    flg->horizontalHeader()->resizeSection(2, 100);
    QCOMPARE(g->ColWidth(2), qRound(100 / perTwip));
    g->setColWidth(2, 0);
    QVERIFY(flg->isColumnHidden(2));

    // Rows loaded while painting is off reach the view when it is on again.
    g->setRedraw(false);
    for (int i = 1; i <= 50; ++i)
        g->AddData(QString("%1\tN%1\t1\tN\tX").arg(i));
    QCOMPARE(flg->model()->rowCount(), 1);
    g->setRedraw(true);
    QCOMPARE(flg->model()->rowCount(), 51);
    QCOMPARE(flg->model()->index(50, 1).data().toString(), "N50");
    QCOMPARE(g->RowHeight(), 300);
}

// A grid 300 pixels square of eight columns, 100 pixels each, the hidden key and a name fixed.
static KelvorEdit *pevneSloupce(QWidget &form)
{
    KelvorEdit *g = new KelvorEdit(&form);
    g->setGeometry(0, 0, 300, 300);
    g->setFreezeRows(1);
    g->setFreezeCols(2);
    g->setRows(1);
    g->setCols(8);
    for (int c = 0; c < 8; ++c)
        g->SetCol(c, QString("S%1").arg(c), c == 0 ? 0 : 1500, c == 0 ? "S" : "L", QString("f%1").arg(c), "C", 10);
    return g;
}

void TestKelvorEdit::fixedColumnsStayInView()
{
    QWidget form;
    KelvorEdit *g = pevneSloupce(form);
    QCOMPARE(g->FreezeCols(), 2);
    QCOMPARE(g->FreezeRows(), 1);
    for (int r = 1; r <= 30; ++r)
        g->AddData(QString("%1\tJméno %1\tc\td\te\tf\tg\th").arg(r));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableView *flg = g->findChild<QTableView *>("flg");
    // Unscrolled, the view's own name column is in the overlay's place: no overlay yet.
    QVERIFY(!g->findChild<QTableView *>("flgFixed"));
    QCOMPARE(flg->columnViewportPosition(1), 0);

    // Rows scrolled first, then the last column: the name column is still where it was,
    // on the rows shown.
    g->setRow(30);
    flg->scrollTo(flg->model()->index(30, 2));
    QCOMPARE(flg->horizontalScrollBar()->value(), 0);
    QVERIFY(flg->verticalScrollBar()->value() > 0);
    g->setCol(7);
    flg->scrollTo(flg->model()->index(30, 7));
    QVERIFY(flg->horizontalScrollBar()->value() > 0);
    QTableView *fixed = g->findChild<QTableView *>("flgFixed");
    QVERIFY(fixed);
    QVERIFY(fixed->isVisible());
    QVERIFY(fixed->isColumnHidden(0));
    QVERIFY(!fixed->isColumnHidden(1));
    QVERIFY(fixed->isColumnHidden(2));
    QCOMPARE(fixed->width(), flg->columnWidth(1));
    QCOMPARE(fixed->geometry().left(), flg->frameWidth());
    QCOMPARE(fixed->verticalScrollBar()->value(), flg->verticalScrollBar()->value());
    QVERIFY(flg->visualRect(flg->model()->index(30, 7)).left() >= fixed->width());

    // A fixed cell is never current: a click on it chooses its row.
    g->setRow(1);
    g->setCol(3);
    const QRect pevna = fixed->visualRect(fixed->model()->index(g->TopRow() + 2, 1));
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, pevna.center());
    QCOMPARE(g->Row(), g->TopRow() + 2);
    QCOMPARE(g->Col(), g->FreezeCols());

    // Back at the first column, the view shows its own fixed columns again. Made lower and
    // scrolled to the last row meanwhile, it shows the overlay on those rows.
    flg->horizontalScrollBar()->setValue(0);
    QVERIFY(!fixed->isVisible());
    g->setGeometry(0, 0, 300, 150);
    QTest::qWait(20);
    flg->scrollToBottom();
    QCOMPARE(flg->verticalScrollBar()->value(), flg->verticalScrollBar()->maximum());
    flg->horizontalScrollBar()->setValue(flg->horizontalScrollBar()->maximum());
    QVERIFY(fixed->isVisible());
    QCOMPARE(fixed->verticalScrollBar()->value(), flg->verticalScrollBar()->value());
    QCOMPARE(fixed->rowAt(fixed->viewport()->height() - 1), flg->rowAt(flg->viewport()->height() - 1));
}

// Scrolls the view sideways: the overlay of the fixed columns comes then, not before. Null when
// it does not show.
static QTableView *posunDoStrany(KelvorEdit *g)
{
    if (g->findChild<QTableView *>("flgFixed"))
        return nullptr;
    QTableView *flg = g->findChild<QTableView *>("flg");
    flg->horizontalScrollBar()->setValue(flg->horizontalScrollBar()->maximum());
    QTableView *fixed = g->findChild<QTableView *>("flgFixed");
    return fixed && fixed->isVisible() ? fixed : nullptr;
}

// The heights of the merged cells of column 1, rows 1 to 30.
static QList<int> rozpeti(const QTableView *v)
{
    QList<int> r;
    for (int row = 1; row <= 30; ++row)
        r << v->rowSpan(row, 1);
    return r;
}

// The merged cells of the fixed columns, given before the view first scrolls sideways, are in
// the overlay that comes then.
void TestKelvorEdit::fixedColumnsMerged()
{
    QWidget form;
    KelvorEdit *g = pevneSloupce(form);
    for (int r = 1; r <= 30; ++r)
        g->AddData(QString("%1\tSkupina %2\tc\td\te\tf\tg\th").arg(r).arg(r / 4));
    g->setMergeCol(1, true);
    g->setMergeCells(1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableView *flg = g->findChild<QTableView *>("flg");
    QCOMPARE(flg->rowSpan(4, 1), 4);
    QTableView *fixed = posunDoStrany(g);
    QVERIFY(fixed);
    QCOMPARE(rozpeti(fixed), rozpeti(flg));
    // Merged again while the overlay is there, both follow.
    g->setMergeCells(0);
    QCOMPARE(fixed->rowSpan(4, 1), 1);
    g->setMergeCells(1);
    QCOMPARE(fixed->rowSpan(4, 1), 4);
}

// Merged cells given, cleared and given again before the overlay of the fixed columns exists:
// the overlay that comes shows the second set only.
void TestKelvorEdit::fixedColumnsMergedAgain()
{
    QWidget form;
    KelvorEdit *g = pevneSloupce(form);
    const auto skupina = [](int r, bool Nahore) {
        return (r <= 10) == Nahore ? QString("Skupina") : QString("Jméno %1").arg(r);
    };
    g->setRedraw(false);
    for (int r = 1; r <= 30; ++r)
        g->AddData(QString("%1\t%2\tc\td\te\tf\tg\th").arg(r).arg(skupina(r, true)));
    g->setRedraw(true);
    g->setMergeCol(1, true);
    g->setMergeCells(1);
    QTableView *flg = g->findChild<QTableView *>("flg");
    QCOMPARE(flg->rowSpan(1, 1), 10);
    g->setMergeCells(0);
    for (int r = 1; r <= 30; ++r)
        g->setTMatrix(r, 1, skupina(r, false));
    g->setMergeCells(1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(flg->rowSpan(1, 1), 1);
    QCOMPARE(flg->rowSpan(11, 1), 20);
    QTableView *fixed = posunDoStrany(g);
    QVERIFY(fixed);
    QCOMPARE(rozpeti(fixed), rozpeti(flg));
}

void TestKelvorEdit::merging()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    g->AddData("1\tPraha\t100\tN\tX");
    g->AddData("1\tPraha\t100\tN\tX");
    g->AddData("2\tPraha\t100\tN\tX");
    g->AddData("3\tBrno\t100\tN\tX");
    g->setMergeCol(0, true);
    g->setMergeCol(1, true);
    g->setMergeCells(2);
    QVERIFY(g->MergeCol(1));
    QCOMPARE(g->MergeCells(), 2);
    QTableView *flg = m.flg();
    QCOMPARE(flg->rowSpan(1, 0), 2);
    QCOMPARE(flg->rowSpan(1, 1), 2);
    // Row 3 has the same name but another key on its left: it stands alone.
    QCOMPARE(flg->rowSpan(3, 1), 1);
    QCOMPARE(flg->rowSpan(1, 2), 1);   // the price column does not merge
    g->setMergeCells(1);
    QCOMPARE(flg->rowSpan(1, 1), 3);
    g->setMergeCells(0);
    QCOMPARE(flg->rowSpan(1, 1), 1);

    g->setMergeRow(4, true);
    QVERIFY(g->MergeRow(4));
    QVERIFY(!g->MergeRow(3));
    g->setMergeCells(1);
    QCOMPARE(flg->columnSpan(4, 2), 1);
    g->setTMatrix(4, 1, "100");
    QCOMPARE(flg->columnSpan(4, 1), 2);
}

// A long list shows the merged cells of the rows it shows wherever it is scrolled, and the
// spans worked out go when the rows go.
void TestKelvorEdit::mergingLongList()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    m.form.show();
    g->setRedraw(false);
    for (int k = 1; k <= 3000; ++k)
        for (int i = 0; i < 2; ++i)
            g->AddData(QString("%1\tSkupina %1\t%2\tN\tX").arg(k).arg(i));
    g->setMergeCol(0, true);
    g->setMergeCol(1, true);
    g->setMergeCells(2);
    g->setRedraw(true);
    QTableView *flg = m.flg();
    const auto spojene = [&](int r) { return flg->rowSpan(r, 1) == 2 && flg->rowSpan(r + 1, 1) == 2 && flg->rowSpan(r, 2) == 1; };
    for (int r : {1, 3001, 5999, 2001}) {
        g->setRow(r);
        flg->scrollTo(flg->model()->index(r, 1));
        QCoreApplication::processEvents();
        QVERIFY2(spojene(r % 2 ? r : r - 1), qPrintable(QString("row %1").arg(r)));
    }
    // Far from the rows shown the view holds no span.
    QCOMPARE(flg->rowSpan(5999, 1), 1);
    g->setRows(1);
    for (int i = 0; i < 3000; ++i)
        g->AddData(QString("%1\tJiná\t0\tN\tX").arg(i));
    flg->scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(flg->rowSpan(2999, 1), 1);
}

void TestKelvorEdit::highlight()
{
    Mrizka m;
    KelvorEdit *g = m.g;
    for (int i = 1; i <= 3; ++i)
        g->AddData(QString("%1\tN%1\t1\tN\tX").arg(i));
    g->setRow(2);
    g->setCol(2);
    g->HighlightCols(0, 0, 0x0000FF);
    QCOMPARE(m.index(2, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    QVERIFY(!m.index(2, 1).data(Qt::BackgroundRole).isValid());
    QCOMPARE(g->Col(), 2);
    g->HighlightCols(1, 3, 0xFF0000);
    QCOMPARE(m.index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(m.index(2, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(g->Col(), 2);

    g->HighlightRow(3);
    QCOMPARE(g->Row(), 3);
    QCOMPARE(g->FocusRect(), 0);
    QVERIFY(m.flg()->selectionModel()->isSelected(m.index(3, 3)));
}

namespace {

// Columns: key, text, number, date, flag, state.
struct Razeni
{
    KelvorEdit g;
    Razeni(const QStringList &rows)
    {
        g.setFreezeRows(1);
        g.setRows(1);
        g.setCols(6);
        g.SetCol(0, "Klíč", 0, "S", "T.inter", "N", 0);
        g.SetCol(1, "Text", 1000, "L", "T.text", "C", 0);
        g.SetCol(2, "Číslo", 1000, "R", "T.cislo", "N", 0);
        g.SetCol(3, "Datum", 1000, "L", "T.datum", "D", 0);
        g.SetCol(4, "Stav", 1000, "L", "T.stav", "L", 0);
        g.SetCol(5, "Update", 0, "S", "Update", "C", 0);
        for (int i = 0; i < rows.size(); ++i)
            g.AddData(QString::number(i + 1) + "\t" + rows[i] + "\tX");
    }
    QStringList column(int c) const
    {
        QStringList l;
        for (int r = 1; r < g.Rows(); ++r)
            l << g.TMatrix(r, c);
        return l;
    }
};

const QStringList vzorek = {"chata\t10\t2.1.2009\tA", "Hrad\t9\t10.1.2008\tN", "cesta\t1,5\t\tA",
                            "Čáp\tabc\t1.1.2010\tN", "hrad\t-2\t 5.5.2008\tA"};

} // namespace

void TestKelvorEdit::sortByType_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    // Czech order without regard to case ("ch" after "h"); equal texts keep their order.
    QTest::newRow("text") << 1 << QStringList({"cesta", "Čáp", "Hrad", "hrad", "chata"})
                          << QStringList({"chata", "Hrad", "hrad", "Čáp", "cesta"});
    QTest::newRow("number") << 2 << QStringList({"-2", "abc", "1,5", "9", "10"})
                            << QStringList({"10", "9", "1,5", "abc", "-2"});
    QTest::newRow("date") << 3 << QStringList({"", "10.1.2008", " 5.5.2008", "2.1.2009", "1.1.2010"})
                          << QStringList({"1.1.2010", "2.1.2009", " 5.5.2008", "10.1.2008", ""});
    QTest::newRow("flag does not sort") << 4 << QStringList({"A", "N", "A", "N", "A"})
                                        << QStringList({"A", "N", "A", "N", "A"});
}

void TestKelvorEdit::sortByType()
{
    QFETCH(int, col);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    Razeni s(vzorek);
    s.g.setRow(2);
    s.g.HideRow();
    const QString hidden = s.g.TMatrix(2, 0);
    s.g.SortFlg(col);
    QCOMPARE(s.column(col), ascending);
    s.g.SortFlg(col);
    QCOMPARE(s.column(col), descending);
    // A hidden row stays hidden wherever it went.
    QTableView *flg = s.g.findChild<QTableView *>("flg");
    for (int r = 1; r < s.g.Rows(); ++r) {
        QCOMPARE(s.g.DeletedRow(r), s.g.TMatrix(r, 0) == hidden);
        QCOMPARE(flg->isRowHidden(r), s.g.DeletedRow(r));
    }
}

void TestKelvorEdit::sortToggleAndEvents()
{
    Razeni s(vzorek);
    QList<int> before, after;
    connect(&s.g, &KelvorEdit::BeforeSort, &s.g, [&](int c) { before << c; });
    connect(&s.g, &KelvorEdit::AfterSort, &s.g, [&](int c) { after << c; });
    s.g.setSortCol(true, 1);
    s.g.SortFlg(2);
    QCOMPARE(s.column(2).first(), "-2");
    s.g.SortFlg(2);
    QCOMPARE(s.column(2).first(), "10");
    s.g.SortFlg(2);
    QCOMPARE(s.column(2).first(), "-2");
    s.g.SortFlg(1);
    QCOMPARE(s.column(1).first(), "cesta");
    QCOMPARE(before, QList<int>({1, 2, 2, 2}));
    QCOMPARE(after, QList<int>({2, 2, 2, 1}));
    QCOMPARE(s.g.SortCol(), 1);

    // Re-applied after a reload: the stored column and direction, the current column kept.
    s.g.setSortCol(false, 1);
    s.g.setRows(1);
    for (const QString &r : vzorek)
        s.g.AddData("0\t" + r + "\tX");
    s.g.setCol(3);
    before.clear();
    after.clear();
    s.g.SortFlg();
    QCOMPARE(s.column(1), QStringList({"chata", "Hrad", "hrad", "Čáp", "cesta"}));
    QCOMPARE(s.g.Col(), 3);
    QCOMPARE(before, QList<int>({1}));
    QCOMPARE(after, QList<int>({1}));
    // A column of a type without a sort rule still becomes the sort column.
    s.g.SortFlg(4);
    QCOMPARE(s.g.SortCol(), 4);
}

void TestKelvorEdit::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
}

void TestKelvorEdit::modes()
{
    QFETCH(int, mode);
    Mrizka m(2);
    KelvorEdit *g = m.g;
    QCOMPARE(g->FocusRect(), 0);
    QCOMPARE(g->FillStyle(), 0);
    QVERIFY(g->findChild<QWidget *>("cmdAdd")->isHidden());
    QVERIFY(g->findChild<QWidget *>("cmdDel")->isHidden());

    g->setEdited(mode);
    QCOMPARE(g->Edited(), mode);
    QCOMPARE(g->FocusRect(), 2);
    QCOMPARE(g->FillStyle(), 1);
    QCOMPARE(m.flg()->selectionBehavior(), QAbstractItemView::SelectItems);
    QVERIFY(g->findChild<QWidget *>("lblSeek")->isHidden());
    QVERIFY(!g->findChild<QAction *>("mnuHideCol")->isVisible());
    QVERIFY(!g->findChild<QAction *>("mnuSHcol")->isVisible());
    QVERIFY(!g->findChild<QAction *>("m3")->isVisible());
    QVERIFY(g->findChild<QAction *>("m2")->isVisible());
    // Browse mode again does not bring the items back.
    g->setEdited(2);
    QVERIFY(!g->findChild<QAction *>("mnuHideCol")->isVisible());
}

void TestKelvorEdit::browseSelectsWholeRowsWhenColumnsFit()
{
    Mrizka m(2);
    KelvorEdit *g = m.g;
    const int flgWidth = qRound(600 * 1440.0 / g->logicalDpiX()) - 110;
    const int others = 1200 + 600;
    g->setColWidth(1, flgWidth - 270 - others);
    g->setEdited(2);
    QCOMPARE(m.flg()->selectionBehavior(), QAbstractItemView::SelectRows);
    g->setColWidth(1, flgWidth - 270 - others + 1);
    g->setEdited(2);
    QCOMPARE(m.flg()->selectionBehavior(), QAbstractItemView::SelectItems);
}

void TestKelvorEdit::rowButtonsAndLabels()
{
    Mrizka m(0);
    KelvorEdit *g = m.g;
    m.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m.form));
    auto px = [g](int tw) { return qRound(tw * g->logicalDpiX() / 1440.0); };
    QWidget *add = g->findChild<QWidget *>("cmdAdd");
    QWidget *del = g->findChild<QWidget *>("cmdDel");
    QWidget *record = g->findChild<QWidget *>("lblRecord");
    QCOMPARE(add->x(), px(60));
    QCOMPARE(del->x(), px(60 + 1215 + 150));
    QCOMPARE(record->x(), px(60 + 1215 + 150 + 1215 + 100));
    QCOMPARE(add->y(), px(60 + (qRound(400 * 1440.0 / g->logicalDpiX()) - 505) + 50));
    g->setCmdAddVisible(false);
    QCOMPARE(del->x(), px(60));
    g->setCmdAddVisible(true);
    QCOMPARE(del->x(), px(60 + 1215 + 150));
    // A resize keeps the labels right of the buttons in update mode.
    g->resize(500, 300);
    QCOMPARE(record->x(), px(60 + 1215 + 150 + 1215 + 100));
    g->setEdited(2);
    QCOMPARE(record->x(), px(60));

    // 505 twips or less leave no room for the table.
    g->resize(300, int(505 * g->logicalDpiY() / 1440.0));
    QCOMPARE(m.flg()->height(), 0);
    g->resize(300, 100);
    QVERIFY(m.flg()->height() > 0);
}

void TestKelvorEdit::defaultGridName()
{
    Mrizka m;
    QCOMPARE(m.g->GridName(), "frmTest_PEdit");
    m.g->setGridName("frmJine_PEdit");
    m.g->resize(320, 200);
    QCOMPARE(m.g->GridName(), "frmJine_PEdit");

    QDialog dialog;
    dialog.setObjectName("frmShowHide");
    QWidget *panel = new QWidget(&dialog);
    KelvorEdit *nested = new KelvorEdit(panel);
    nested->setObjectName("PSHinUC");
    QCOMPARE(nested->GridName(), QString());
    KelvorEdit *other = new KelvorEdit(panel);
    other->setObjectName("PEdit");
    QCOMPARE(other->GridName(), "frmShowHide_PEdit");
}

void TestKelvorEdit::defaultsAndFirstCol()
{
    KelvorEdit fresh;
    QVERIFY(fresh.EnableSelect());
    QVERIFY(fresh.EnableSort());
    QCOMPARE(fresh.MergeCells(), 0);
    QVERIFY(!fresh.WordWrap());
    QCOMPARE(fresh.FillStyle(), 1);
    QCOMPARE(fresh.FocusRect(), 1);
    QVERIFY(fresh.Font().bold());
    QCOMPARE(fresh.Font().pointSizeF(), 8.0);

    // A hidden first column hands the cursor to the next shown one.
    Mrizka m;
    m.g->AddData("1\tA\t1\tN\tX");
    QSignalSpy col(m.g, &KelvorEdit::ColChange);
    m.g->setFirstCol(0);
    QCOMPARE(m.g->Col(), 1);
    m.g->setFirstCol(2);
    QCOMPARE(m.g->Col(), 2);
    QVERIFY(col.size() >= 2);
}

void TestKelvorEdit::printByHost()
{
    Mrizka m;
    int asked = 0;
    connect(m.g, qOverload<bool &>(&KelvorEdit::Tisk), m.g, [&](bool &ext) {
        QVERIFY(!ext);
        ext = true;
        ++asked;
    });
    m.g->Tisk();
    m.g->findChild<QAction *>("mnuTisk")->trigger();
    QCOMPARE(asked, 2);
    QVERIFY(!m.g->findChild<QDialog *>());
}

QTEST_MAIN(TestKelvorEdit)
#include "tst_kelvoredit.moc"
