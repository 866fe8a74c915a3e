/*
 * Drives a KelvorEdit grid through real key presses, button clicks and direct calls, and checks
 * how rows are added and deleted. Each test builds a Radky fixture, places the cursor with stoj(),
 * acts, then compares the logged events, the cells, the cursor and the prompts shown. Deleted rows
 * stay in the grid marked "D", so Rows() keeps counting them. Where a question may come up, a
 * ScriptedPrompt holds the user's answer and records what was asked.
 */
#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"

namespace {

// An editing grid with `rows` data rows "R1", "R2", ... in an active window; with a
// check-box column or without. The host's events are logged, Smazano with the row.
struct Radky
{
    QWidget form;
    KelvorEdit *g;
    QStringList log;

    // Builds the grid in the order the tests rely on: columns, then data, then the event log, then
    // an active window with the focus in the table. The key of each loaded row equals its row
    // number, which smazane() uses to notice a row that moved.
    Radky(int rows, bool checkBox = true, int mode = 0)
    {
        form.setObjectName("frmTest");
        form.resize(600, 400);
        g = new KelvorEdit(&form);
        g->setObjectName("PEdit");
        g->setGeometry(0, 0, 600, 400);
        g->setEdited(mode);
        g->setFreezeRows(1);
        g->setRows(1);
        g->setCols(5);
        g->SetCol(0, "Klíč", 0, "S", "T.inter", "N", 0, "", false, false, false);
        g->SetCol(1, "Název", 2000, "L", "T.nazev", "C", 30);
        g->SetCol(2, "Cena", 1200, "R", "T.cena", "N", 10, "0.00");
        g->SetCol(3, "Ok", 600, "L", "T.ok", checkBox ? "Z" : "C", 1);
        g->SetCol(4, "Update", 0, "S", "Update", "C", 0, "", false, false, false);
        // Odd rows get "A" and even rows "N" in column 3, so with a check-box column rows 1, 3, 5
        // start ticked. The last cell is the row's state, "X" for a loaded row.
        for (int i = 1; i <= rows; ++i)
            g->AddData(QString("%1\tR%1\t1\t%2\tX").arg(i).arg(i % 2 ? "A" : "N"));
        g->SetRecords("Záznamů: " + QString::number(rows));
        // Connected only after the rows are loaded, so loading leaves nothing in the log. The row
        // logged is the grid's current one at the time of the event, so the entries also show
        // where the cursor stood during a deletion of several rows.
        QObject::connect(g, &KelvorEdit::Smazano, g, [this] { log << "Smazano " + QString::number(g->Row()); });
        QObject::connect(g, &KelvorEdit::Change, g, [this](const QVariant &o, const QVariant &n) {
            log << "Change(" + o.toString() + ">" + n.toString() + ")";
        });
        QObject::connect(g, &KelvorEdit::RowColChange, g, [this] { log << "RowColChange"; });
        QObject::connect(g, &KelvorEdit::RowChange, g, [this] { log << "RowChange"; });
        QObject::connect(g, &KelvorEdit::ColChange, g, [this] { log << "ColChange"; });
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        flg()->setFocus();
    }
    QTableView *flg() const { return g->findChild<QTableView *>("flg"); }
    QWidget *lblRecord() const { return g->findChild<QLabel *>("lblRecord"); }
    bool tick(int r, int c) const { return flg()->model()->index(r, c).data(Qt::UserRole + 1).toBool(); }
    // Moving the cursor can raise change events of its own; the log is emptied afterwards so that
    // a test sees just the events of its own action.
    void stoj(int r)
    {
        g->setRow(r);
        g->setCol(1);
        log.clear();
    }
    void klavesa(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(flg(), key, m);
    }
    // Lists the deleted rows in grid order. A row that breaks a rule of deletion adds its negative
    // number too: row 2 still ticked gives {2, -2}, which fails the caller's comparison with {2}.
    QList<int> smazane() const
    {
        QList<int> r;
        for (int i = 1; i < g->Rows(); ++i)
            if (g->DeletedRow(i)) {
                r << i;
                if (g->TMatrix(i, 4) != "D" || g->TMatrix(i, 0) != QString::number(i) || tick(i, 3))
                    r << -i;   // a deleted row is "D", stays where it was and shows no tick
            }
        return r;
    }
};

} // namespace

class TestRadky : public QObject
{
    Q_OBJECT
private slots:
    void pridani_data();
    void pridani();
    void prvniKlavesaPoPridani();
    void pridaniOdmitnute();
    void smazaniOznacenych_data();
    void smazaniOznacenych();
    void smazaniOdmitnute();
    void shiftBezOtazky();
    void kamPoSmazani_data();
    void kamPoSmazani();
    void prohlizeni();
};

void TestRadky::pridani_data()
{
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<QString>("addString");     // "" : the host answers AddRow
    // Both values in "Change(>)" are empty: a row added or deleted as a whole reports no old or
    // new cell text.
    QTest::addColumn<QStringList>("events");
    // The check boxes of the new row are drawn first, so the row change is not reported.
    QTest::newRow("check-box column") << true << "0\tNový\t0\tA\tN" << QStringList({"ColChange", "Change(>)"});
    QTest::newRow("without check boxes") << false << "0\tNový\t0\tA\tN" << QStringList({"RowChange", "Change(>)"});
    QTest::newRow("row from the host") << true << "" << QStringList({"ColChange", "Change(>)"});
}

void TestRadky::pridani()
{
    QFETCH(bool, checkBox);
    QFETCH(QString, addString);
    QFETCH(QStringList, events);
    Radky r(2, checkBox);
    r.g->setAddString(addString);
    // Connected in all three cases, though its row is needed only where addString is empty; both
    // sources give the same text, so the checks below hold for either.
    QObject::connect(r.g, &KelvorEdit::AddRow, r.g, [](QString &row) { row = "0\tNový\t0\tA\tN"; });
    r.stoj(1);
    QTest::mouseClick(r.g->findChild<QPushButton *>("cmdAdd"), Qt::LeftButton);
    QCOMPARE(r.log, events);
    // The header, the two loaded rows and the new one, which lands at the end as row 3.
    QCOMPARE(r.g->Rows(), 4);
    QCOMPARE(r.g->TMatrix(3, 1), "Nový");
    QCOMPARE(r.g->TMatrix(3, 4), "N");
    QCOMPARE(r.tick(3, 3), checkBox);
    // The new row's first column that can be typed into, past the hidden key.
    QCOMPARE(QPoint(r.g->Row(), r.g->Col()), QPoint(3, 1));
    QVERIFY(r.g->IsChanged());
    QVERIFY(r.lblRecord()->isHidden());
}

// After a click on the add button the user can type at once: the focus is already in the table and
// the first key goes into the new row's name.
void TestRadky::prvniKlavesaPoPridani()
{
    Radky r(2);
    QObject::connect(r.g, &KelvorEdit::AddRow, r.g, [](QString &row) { row = "0\t\t0\tN\tN"; });
    r.stoj(1);
    QTest::mouseClick(r.g->findChild<QPushButton *>("cmdAdd"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), r.flg());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    // The focused widget is asked for again, since the first key may have opened an editor that
    // now holds the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(r.g->TMatrix(3, 1), "x");
    // Typing into a new row leaves its state at "N"; it does not turn into an edited row.
    QCOMPARE(r.g->TMatrix(3, 4), "N");
}

// An empty row from the host means no row is added: no event, no change flag and the cursor stays.
// The record label is hidden all the same, unlike after a refused deletion.
void TestRadky::pridaniOdmitnute()
{
    Radky r(2);
    QObject::connect(r.g, &KelvorEdit::AddRow, r.g, [](QString &row) { row = ""; });
    r.stoj(1);
    r.g->Add();
    QCOMPARE(r.g->Rows(), 3);
    QCOMPARE(r.log, QStringList());
    QVERIFY(!r.g->IsChanged());
    QVERIFY(r.lblRecord()->isHidden());
    QCOMPARE(r.g->Row(), 1);
}

void TestRadky::smazaniOznacenych_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");        // Qt::Key_Up or Qt::Key_Down with Shift
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("current");    // where the cursor stands afterwards
    // Marked upwards or downwards, the rows go top-down.
    QTest::newRow("6 up to 3") << 6 << int(Qt::Key_Up) << 3 << 2;
    QTest::newRow("3 down to 6") << 3 << int(Qt::Key_Down) << 3 << 2;
}

// Shift with an arrow marks a block: from row 6 three steps up, or from row 3 three steps down,
// both cover rows 3 to 6. One question serves the whole block. Smazano comes once per row, while
// RowChange and Change come once, after the last row.
void TestRadky::smazaniOznacenych()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, times);
    QFETCH(int, current);
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Yes);
    Radky r(7);
    r.stoj(start);
    r.klavesa(Qt::Key(key), Qt::ShiftModifier, times);
    // The marking moves the cursor and may log events, which are dropped before the deletion.
    r.log.clear();
    r.klavesa(Qt::Key_Delete);
    QCOMPARE(prompt.texts(), QStringList({"Zrušit všechny označené řádky?"}));
    QCOMPARE(prompt.shown.at(0).title, "Aktualizace");
    QCOMPARE(prompt.shown.at(0).buttons, Prompt::YesNo);
    QCOMPARE(r.log, QStringList({"Smazano 3", "Smazano 4", "Smazano 5", "Smazano 6", "RowChange", "Change(>)"}));
    QCOMPARE(r.smazane(), QList<int>({3, 4, 5, 6}));
    QCOMPARE(r.g->Row(), current);
    // The header and all seven rows are still there; only ActiveRows() leaves out the four deleted
    // ones.
    QCOMPARE(r.g->Rows(), 8);
    QCOMPARE(r.g->ActiveRows(), 3);
    QVERIFY(r.g->IsChanged());
    QVERIFY(r.lblRecord()->isHidden());
}

// Two ways to stop a deletion: the user's No to the question, and the host setting cancel in
// Smazat, which is raised before the question. Neither may leave a trace in the rows, the log, the
// change flag or the record label.
void TestRadky::smazaniOdmitnute()
{
    ScriptedPrompt prompt;
    Radky r(3);
    // The user says no.
    prompt.answer(Prompt::No);
    r.stoj(2);
    QTest::mouseClick(r.g->findChild<QPushButton *>("cmdDel"), Qt::LeftButton);
    QCOMPARE(prompt.texts(), QStringList({"Opravdu zrušit řádek?"}));
    // The host refuses: no question at all.
    bool asked = false;
    QObject::connect(r.g, &KelvorEdit::Smazat, r.g, [&](bool &cancel) { asked = cancel = true; });
    r.stoj(2);
    r.klavesa(Qt::Key_Delete);
    QVERIFY(asked);
    // Still the one question from the button click; the host's refusal came before a second could
    // be shown.
    QCOMPARE(prompt.shown.size(), 1);
    QCOMPARE(r.smazane(), QList<int>());
    QCOMPARE(r.log, QStringList());
    QVERIFY(!r.g->IsChanged());
    QVERIFY(!r.lblRecord()->isHidden());
}

void TestRadky::shiftBezOtazky()
{
    ScriptedPrompt prompt;
    Radky r(4);
    r.stoj(2);
    r.klavesa(Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(prompt.shown.isEmpty());
    QCOMPARE(r.smazane(), QList<int>({2}));
    QCOMPARE(r.log, QStringList({"Smazano 2", "RowChange", "Change(>)"}));
    // Several marked rows are asked about even with Shift.
    prompt.answer(Prompt::No);
    r.stoj(3);
    r.klavesa(Qt::Key_Down, Qt::ShiftModifier);
    r.klavesa(Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(prompt.texts(), QStringList({"Zrušit všechny označené řádky?"}));
    // Rows 3 and 4 were marked and the answer was No, so only the row deleted earlier is listed.
    QCOMPARE(r.smazane(), QList<int>({2}));
}

// The cursor goes to the nearest row above that is not deleted, else to one below, else to header
// row 0. With rows 1 and 2 of 4 already deleted, deleting row 3 finds nothing above and lands on
// 4.
void TestRadky::kamPoSmazani_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("deletedBefore");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("current");
    QTest::newRow("the row above") << 3 << QList<int>() << 2 << 1;
    QTest::newRow("every row above deleted: the row below") << 4 << QList<int>({1, 2}) << 3 << 4;
    QTest::newRow("the only row: the header") << 1 << QList<int>() << 1 << 0;
    QTest::newRow("nothing left: the header") << 3 << QList<int>({1, 3}) << 2 << 0;
}

void TestRadky::kamPoSmazani()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, deletedBefore);
    QFETCH(int, row);
    QFETCH(int, current);
    ScriptedPrompt prompt;
    Radky r(rows);
    // The earlier deletions go through the grid as a user's would; Shift skips the question, so
    // the prompt needs no scripted answer.
    for (int d : deletedBefore) {
        r.stoj(d);
        r.klavesa(Qt::Key_Delete, Qt::ShiftModifier);
    }
    r.stoj(row);
    r.klavesa(Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(r.g->Row(), current);
    QCOMPARE(r.g->Rows(), rows + 1);
    QCOMPARE(r.log.last(), "Change(>)");
    // The header or a deleted row only beeps.
    const int beeps = Prompt::beepCount();
    r.log.clear();
    r.g->setRow(row);
    r.g->Delete();
    // The cursor was put back on the deleted row. The count is compared with its earlier value
    // because the deletions before may have added to it.
    QCOMPARE(Prompt::beepCount(), beeps + 1);
    QVERIFY(prompt.shown.isEmpty());
}

// With setEdited(2) the Delete key does nothing, not even ask, while a call of Delete() still asks
// and deletes. A host can therefore delete rows from its own code in a grid the user cannot delete
// from by key.
void TestRadky::prohlizeni()
{
    ScriptedPrompt prompt;
    Radky r(3, true, 2);
    r.stoj(2);
    r.klavesa(Qt::Key_Delete);
    QCOMPARE(r.smazane(), QList<int>());
    QVERIFY(prompt.shown.isEmpty());
    // The method deletes in either mode.
    prompt.answer(Prompt::Yes);
    r.g->Delete();
    QCOMPARE(prompt.texts(), QStringList({"Opravdu zrušit řádek?"}));
    QCOMPARE(r.smazane(), QList<int>({2}));
}

QTEST_MAIN(TestRadky)
#include "tst_radky.moc"
