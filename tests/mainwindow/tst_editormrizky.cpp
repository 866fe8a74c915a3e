/*
 * Plays keys and clicks on a small table run by an EditorMrizky, which edits a cell in a line edit
 * laid over it, and checks the cell, the row state, the number of reported changes and the cell
 * that is current afterwards. Hostitel builds the table and sets the editor's hooks; its hraj()
 * turns a script into events and sends each key to the box or the table, whichever is in use at
 * that moment. klavesy() runs most scripts from a data table, while the other tests swap hooks,
 * hide cells or move the focus. Questions are answered by a ScriptedPrompt that has to be filled
 * before the script runs.
 */
#include <QtTest>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include "mainwindow/EditorMrizky.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"

// A host like the users grid: login, password, name, hidden key, hidden row state.
struct Hostitel
{
    // Declared first because the table and the box below take its address as their parent; it also
    // deletes them.
    QWidget okno;
    QTableWidget *flg = new QTableWidget(0, 5, &okno);
    QLineEdit *txtedit = new QLineEdit(&okno);
    EditorMrizky *ed = nullptr;
    int zmeny = 0;

    Hostitel()
    {
        flg->setObjectName("flg");
        txtedit->setObjectName("txtedit");
        auto *lay = new QVBoxLayout(&okno);
        lay->addWidget(flg);
        flg->setHorizontalHeaderLabels({"Login", "Heslo", "Jméno", "", ""});
        // Rows 0 and 1 are stored users in state X; row 2 is a new one in state N, with an empty
        // key. Tests use the difference, as an edit turns X into U but leaves N.
        const QList<QStringList> rows = {{"novak", "pw", "Novák", "novak", "X"},
                                         {"svoboda", "x", "Svoboda", "svoboda", "X"},
                                         {"", "", "", "", "N"}};
        for (const QStringList &r : rows) {
            const int n = flg->rowCount();
            flg->insertRow(n);
            for (int c = 0; c < r.size(); ++c)
                flg->setItem(n, c, new QTableWidgetItem(r[c]));
        }
        flg->setColumnHidden(3, true);
        flg->setColumnHidden(4, true);
        // The 4 is the column where the editor keeps the row state, the same one the tests read.
        ed = new EditorMrizky(flg, txtedit, 4);
        // Asked before the box opens; false keeps it closed. Only the login of a row that is not
        // new brings the question, so other cells need no queued answer.
        ed->Pravidlo = [this](int r, int c) {
            if (c == 0 && flg->item(r, 4)->text() != "N")
                return Prompt::MsgBox("Pozor měníte LOGIN pokračovat?", Prompt::YesNo, 0, "Test") == Prompt::Yes;
            return true;
        };
        ed->MaxDelka = [](int c) { return c == 2 ? 30 : 20; };
        QObject::connect(ed, &EditorMrizky::Zmena, [this] { ++zmeny; });
        okno.resize(400, 300);
        okno.show();
    }
    QString text(int r, int c) const { return flg->item(r, c)->text(); }

    // Plays keys as a user types them: on the box while it is open, else on the grid.
    // <Esc> <Enter> <Up> <Down> <Bksp> <Space> are keys, <Dbl> a double click on the
    // current cell, <Cell:r,c> a click on another cell, <Scroll> the grid scrolled.
    void hraj(const QString &script)
    {
        // The bracketed form is tried first, so "abc<Cell:1,2>" splits into a, b, c and one click,
        // not into single signs.
        static const QRegularExpression tok("<[^>]+>|.");
        auto it = tok.globalMatch(script);
        while (it.hasNext()) {
            const QString t = it.next().captured();
            // Chosen anew for each token, since the one before may have opened or closed the box.
            // In "Karel<Enter>" the table gets "K" and the box gets the rest.
            QWidget *cil = ed->Otevreny() ? static_cast<QWidget *>(txtedit) : flg;
            if (t == "<Esc>") QTest::keyClick(cil, Qt::Key_Escape);
            else if (t == "<Enter>") QTest::keyClick(cil, Qt::Key_Return);
            else if (t == "<Up>") QTest::keyClick(cil, Qt::Key_Up);
            else if (t == "<Down>") QTest::keyClick(cil, Qt::Key_Down);
            else if (t == "<Bksp>") QTest::keyClick(cil, Qt::Key_Backspace);
            else if (t == "<Space>") QTest::keyClick(cil, Qt::Key_Space);
            else if (t == "<Dbl>") {
                const QRect rc = flg->visualRect(flg->currentIndex());
                // visualRect() counts from the viewport, so the click has to go there and not to
                // the table itself.
                QTest::mouseDClick(flg->viewport(), Qt::LeftButton, {}, rc.center());
            } else if (t.startsWith("<Cell:")) {
                // Cuts off the six signs of "<Cell:" and the closing bracket: "<Cell:1,2>" has 10
                // signs, so mid(6, 3) leaves "1,2".
                const QStringList rc = t.mid(6, t.size() - 7).split(',');
                flg->setCurrentCell(rc[0].toInt(), rc[1].toInt());
            } else if (t == "<Scroll>") {
                // Has an effect only when the table is longer than its view; klavesy() adds rows
                // for that.
                flg->verticalScrollBar()->setValue(flg->verticalScrollBar()->value() + 1);
            } else {
                QTest::keyClick(cil, t.at(0).toLatin1());
            }
        }
    }
};

class TestEditorMrizky : public QObject
{
    Q_OBJECT
private slots:
    void klavesy_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("text");      // the edited cell afterwards
        QTest::addColumn<QString>("state");     // its row's state
        QTest::addColumn<int>("marks");         // commits seen by the host
        QTest::addColumn<bool>("open");
        QTest::addColumn<QPoint>("current");    // (row, column) afterwards

        QTest::newRow("letter replaces, Enter past hidden column goes to next row")
            << 0 << 2 << QList<int>{} << "Karel<Enter>" << "Karel" << "U" << 1 << false << QPoint(1, 0);
        // The space only opens the box and is not typed itself, hence "Novákx" without a gap.
        QTest::newRow("space keeps the text, caret at end")
            << 0 << 2 << QList<int>{} << "<Space>x<Enter>" << "Novákx" << "U" << 1 << false << QPoint(1, 0);
        // The first Backspace opens the box and removes nothing; the second takes the last letter,
        // so "Novák" becomes "Nová".
        QTest::newRow("backspace opens with the text")
            << 0 << 2 << QList<int>{} << "<Bksp><Bksp><Enter>" << "Nová" << "U" << 1 << false << QPoint(1, 0);
        QTest::newRow("Esc drops the typing")
            << 0 << 2 << QList<int>{} << "Xyz<Esc>" << "Novák" << "X" << 0 << false << QPoint(0, 2);
        QTest::newRow("Esc on the grid opens with the text")
            << 0 << 2 << QList<int>{} << "<Esc>" << "Novák" << "X" << 0 << true << QPoint(0, 2);
        // The first Enter opens and the second commits. The text is not compared with the old one:
        // the row turns U and one change is reported.
        QTest::newRow("open and leave unchanged marks U")
            << 0 << 2 << QList<int>{} << "<Enter><Enter>" << "Novák" << "U" << 1 << false << QPoint(1, 0);
        QTest::newRow("Enter moves right to a visible column")
            << 0 << 1 << QList<int>{} << "q<Enter>" << "q" << "U" << 1 << false << QPoint(0, 2);
        QTest::newRow("new row stays N")
            << 2 << 1 << QList<int>{} << "abc<Enter>" << "abc" << "N" << 1 << false << QPoint(2, 2);
        QTest::newRow("Enter on last row, last column stays")
            << 2 << 2 << QList<int>{} << "Jan<Enter>" << "Jan" << "N" << 1 << false << QPoint(2, 2);
        QTest::newRow("Up on the first row stays")
            << 0 << 1 << QList<int>{} << "q<Up>" << "q" << "U" << 1 << false << QPoint(0, 1);
        QTest::newRow("Down moves one row")
            << 0 << 1 << QList<int>{} << "q<Down>" << "q" << "U" << 1 << false << QPoint(1, 1);
        QTest::newRow("Down on the last row stays")
            << 2 << 1 << QList<int>{} << "q<Down>" << "q" << "N" << 1 << false << QPoint(2, 1);
        QTest::newRow("Up moves one row")
            << 2 << 1 << QList<int>{} << "q<Up>" << "q" << "N" << 1 << false << QPoint(1, 1);
        QTest::newRow("double click keeps the text")
            << 0 << 2 << QList<int>{} << "<Dbl>!<Enter>" << "Novák!" << "U" << 1 << false << QPoint(1, 0);
        QTest::newRow("login of a stored user: No opens nothing")
            << 0 << 0 << QList<int>{Prompt::No} << "x" << "novak" << "X" << 0 << false << QPoint(0, 0);
        // The key that raised the question is not lost: after the Yes the box holds "x".
        QTest::newRow("login of a stored user: Yes edits")
            << 0 << 0 << QList<int>{Prompt::Yes} << "x<Enter>" << "x" << "U" << 1 << false << QPoint(0, 1);
        // Of the 26 letters the first 20, a to t, are kept, the limit MaxDelka gives for column 0.
        QTest::newRow("login longer than 20 is cut")
            << 0 << 0 << QList<int>{Prompt::Yes} << "abcdefghijklmnopqrstuvwxyz<Enter>" << "abcdefghijklmnopqrst" << "U" << 1 << false << QPoint(0, 1);
        QTest::newRow("login of a new row asks nothing")
            << 2 << 0 << QList<int>{} << "j<Enter>" << "j" << "N" << 1 << false << QPoint(2, 1);
        // The text belongs to the cell where the edit began, although the current cell has already
        // moved to (1, 2).
        QTest::newRow("a click on another cell writes the edited one")
            << 0 << 2 << QList<int>{} << "abc<Cell:1,2>" << "abc" << "U" << 1 << false << QPoint(1, 2);
        // The box lies over one place of the view, so after a scroll it would cover another cell.
        // The current cell does not change.
        QTest::newRow("scrolling writes and closes")
            << 0 << 2 << QList<int>{} << "abc<Scroll>" << "abc" << "U" << 1 << false << QPoint(0, 2);
    }
    void klavesy()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QList<int>, answers);
        QFETCH(QString, script);
        QFETCH(QString, text);
        QFETCH(QString, state);
        QFETCH(int, marks);
        QFETCH(bool, open);
        QFETCH(QPoint, current);

        ScriptedPrompt prompt;
        for (int a : answers)
            prompt.answer(a);
        Hostitel h;
        // Chosen by the start of the row's name, so that name must keep the word. Forty more rows
        // in a window 120 high give the scroll bar a range, and the events are processed so that
        // the layout takes effect before the script.
        if (QString(QTest::currentDataTag()).startsWith("scrolling")) {
            for (int i = 0; i < 40; ++i)
                h.flg->insertRow(h.flg->rowCount());
            h.okno.resize(400, 120);
            QCoreApplication::processEvents();
        }
        h.flg->setCurrentCell(row, col);
        h.hraj(script);
        // Reads the cell where the script began, not the one current at its end.
        QCOMPARE(h.text(row, col), text);
        QCOMPARE(h.text(row, 4), state);
        QCOMPARE(h.zmeny, marks);
        QCOMPARE(h.ed->Otevreny(), open);
        QCOMPARE(QPoint(h.flg->currentRow(), h.flg->currentColumn()), current);
        // Together these two checks show that each queued answer was used and no further question
        // was asked.
        QCOMPARE(prompt.pending(), 0);
        QVERIFY(prompt.unexpected.isEmpty());
        if (!answers.isEmpty())
            QCOMPARE(prompt.shown.first().text, QString("Pozor měníte LOGIN pokračovat?"));
    }

    // Deleted rows and hidden columns never open the box.
    void skryteNeotevira()
    {
        Hostitel h;
        // A hidden row or column can still be made current from code, so the editor itself has to
        // refuse it, for a key as well as a double click.
        h.flg->setRowHidden(1, true);
        h.flg->setCurrentCell(1, 2);
        h.hraj("x<Dbl>");
        QVERIFY(!h.ed->Otevreny());
        QCOMPARE(h.text(1, 2), QString("Svoboda"));
        h.flg->setCurrentCell(0, 3);
        h.hraj("x");
        QVERIFY(!h.ed->Otevreny());
        QCOMPARE(h.text(0, 3), QString("novak"));
    }

    // The grid taking the focus back commits what was typed.
    void fokusMrizkyZapisuje()
    {
        Hostitel h;
        h.okno.activateWindow();
        // The focus changes this test depends on reach the widgets only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&h.okno));
        h.flg->setCurrentCell(1, 2);
        h.hraj("Dvorak");
        QVERIFY(h.ed->Otevreny());
        QCOMPARE(QApplication::focusWidget(), h.txtedit);
        // No Enter is sent: the focus leaving the box is all that commits the text and marks the
        // row.
        h.flg->setFocus();
        QVERIFY(!h.ed->Otevreny());
        QCOMPARE(h.text(1, 2), QString("Dvorak"));
        QCOMPARE(h.text(1, 4), QString("U"));
    }

    // A host's commit rule writes the cell; Enter set to skip hidden columns goes on past
    // them, and from the last visible one to the set column of the next row.
    void pravidloZapisuAEnter()
    {
        Hostitel h;
        h.flg->setColumnHidden(1, true);
        // From (0, 0) Enter passes hidden column 1 and lands on (0, 2). From there it goes to (1,
        // 2), where the tests without this setting expect column 0.
        h.ed->SloupecDalsihoRadku = 2;
        QList<QPoint> zapsane;
        // The capitals prove that the hook did the writing. The row state and the change signal
        // still come from the editor, as the checks at the end show.
        h.ed->Zapis = [&](int r, int c, const QString &t) {
            zapsane << QPoint(r, c);
            h.flg->item(r, c)->setText(t.toUpper());
        };
        h.flg->setCurrentCell(0, 0);
        // An empty rule lets the login open without a question, for which no answer is prepared
        // here.
        h.ed->Pravidlo = {};
        h.hraj("ab<Enter>");
        QCOMPARE(h.text(0, 0), QString("AB"));
        QCOMPARE(QPoint(h.flg->currentRow(), h.flg->currentColumn()), QPoint(0, 2));
        h.hraj("c<Enter>");
        QCOMPARE(h.text(0, 2), QString("C"));
        QCOMPARE(QPoint(h.flg->currentRow(), h.flg->currentColumn()), QPoint(1, 2));
        QCOMPARE(zapsane, (QList<QPoint>{{0, 0}, {0, 2}}));
        QCOMPARE(h.zmeny, 2);
        QCOMPARE(h.text(0, 4), QString("U"));
    }

    // A host's check that refuses a commit leaves the cell, its row state and the change
    // mark alone and puts the focus on the grid; an accepted one writes as usual.
    void kontrolaOdmita()
    {
        Hostitel h;
        h.okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.okno));
        QStringList videne;
        // Receives the text before anything is written, and the list shows that it is asked once
        // for each commit.
        h.ed->Prijmi = [&](int r, int c, const QString &t) {
            videne << QString("%1,%2:%3").arg(r).arg(c).arg(t);
            return t != "Svoboda";
        };
        h.flg->setCurrentCell(0, 2);
        h.hraj("Svoboda<Enter>");
        QCOMPARE(h.text(0, 2), QString("Novák"));
        QCOMPARE(h.text(0, 4), QString("X"));
        QCOMPARE(h.zmeny, 0);
        QVERIFY(!h.ed->Otevreny());
        QCOMPARE(QApplication::focusWidget(), h.flg);
        // Set again, because the test does not fix where a refused Enter leaves the current cell.
        h.flg->setCurrentCell(0, 2);
        h.hraj("Novy<Enter>");
        QCOMPARE(h.text(0, 2), QString("Novy"));
        QCOMPARE(h.zmeny, 1);
        QCOMPARE(videne, (QStringList{"0,2:Svoboda", "0,2:Novy"}));
    }

    // The limit (30 here) is for typing and counts characters: a longer text opens whole and
    // leaving it keeps it, nothing is typed past the limit, and an emoji is one character.
    void mez_data()
    {
        QTest::addColumn<QString>("ulozeno");
        QTest::addColumn<QString>("psano");
        QTest::addColumn<QString>("vysledek");
        // One character but two UTF-16 units, so after 29 letters the QString has length 31 and
        // still counts as 30 characters. A limit on units would cut the emoji off.
        const QString e = QString::fromUtf16(u"\U0001F600");
        QTest::newRow("longer stored text stays whole") << QString(40, 'x') << QString() << QString(40, 'x');
        QTest::newRow("nothing typed past it") << QString(29, 'x') << "ab" << QString(29, 'x') + "a";
        QTest::newRow("emoji fills the last place") << QString(29, 'x') << e << QString(29, 'x') + e;
        QTest::newRow("emoji stored at the limit") << QString(29, 'x') + e << "a" << QString(29, 'x') + e;
    }
    void mez()
    {
        QFETCH(QString, ulozeno);
        QFETCH(QString, psano);
        QFETCH(QString, vysledek);
        Hostitel h;
        h.flg->item(1, 2)->setText(ulozeno);
        h.flg->setCurrentCell(1, 2);
        h.hraj("<Space>");
        QVERIFY(h.txtedit->isVisible());
        // Leaves the caret at the end with nothing selected, so the insert adds to the text and
        // does not replace it.
        h.txtedit->end(false);
        // Inserted directly because hraj() sends Latin-1 characters only and could not type the
        // emoji.
        h.txtedit->insert(psano);   // as typed or pasted
        h.hraj("<Enter>");
        QCOMPARE(h.text(1, 2), vysledek);
    }
};

QTEST_MAIN(TestEditorMrizky)
#include "tst_editormrizky.moc"
