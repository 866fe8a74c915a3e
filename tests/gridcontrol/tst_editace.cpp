#include <QtTest>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include "gridcontrol/EditaceBunek.h"
#include <QTableView>
#include "helpers/Hodnoty.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Lib.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "helpers/Chyby.h"

using namespace Qt::StringLiterals;

namespace {

enum Sloupec { Klic, Jmeno, Cena, Datum, Ok, Pevny, Kod, Stav };

// An editing grid as a host sets it up, shown in an active window so that the keys reach
// the focused control as a user's keys do. Every event the host hears is logged.
struct Editor
{
    QWidget form;
    KelvorEdit *g;
    QStringList log;

    explicit Editor(int mode = 0, bool updateFlg = true)
    {
        form.setObjectName("frmTest");
        form.resize(900, 300);
        g = new KelvorEdit(&form);
        g->setObjectName("PEdit");
        g->setGeometry(0, 0, 900, 300);
        g->setEdited(mode);
        g->setRedraw(false);
        g->setFreezeRows(1);
        g->setRows(1);
        g->setCols(8);
        g->setRowHeight(300);
        g->SetCol(Klic, "Klíč", 0, "S", "T.inter", "N", 0, "", false, false, false);
        g->SetCol(Jmeno, "Jméno", 2000, "L", "T.jmeno", "C", 10, "", false, true, updateFlg);
        g->SetCol(Cena, "Cena", 1200, "R", "T.cena", "N", 10, "0.00");
        g->SetCol(Datum, "Datum", 1200, "L", "T.datum", "D", 10, "dd.mm.yyyy");
        g->SetCol(Ok, "Ok", 600, "L", "T.ok", "Z", 1);
        g->SetCol(Pevny, "Pevný", 800, "L", "T.pevny", "C", 5, "", false, false);
        g->SetCol(Kod, "Kód", 1000, "L", "T.kod", "C", 3, "", true);
        g->SetCol(Stav, "Update", 0, "S", "Update", "C", 0, "", false, false, false);
        g->CiselnikNapln(Kod, "Ano");
        g->CiselnikNapln(Kod, "Ne");
        g->AddData("1\tNovák\t10,00\t\tN\tp\tAno\tX");
        g->AddData("2\tSvoboda\t5,00\t01.01.2031\tA\tp\tNe\tN");
        g->AddData("3\tČermák\t\t\tN\tp\t\tU");
        g->AddData("4\tDvořák\t\t\tN\tp\t\t");
        g->setFirstCol(Jmeno);
        g->setRedraw(true);

        QObject::connect(g, &KelvorEdit::BeforeEdit, g, [this](const QVariant &o, bool &) {
            log << "BeforeEdit(" + o.toString() + ")";
        });
        QObject::connect(g, &KelvorEdit::BeforeChange, g, [this](const QVariant &o, const QVariant &n, bool &) {
            log << "BeforeChange(" + o.toString() + ">" + n.toString() + ")";
        });
        QObject::connect(g, &KelvorEdit::Change, g, [this](const QVariant &o, const QVariant &n) {
            log << "Change(" + o.toString() + ">" + n.toString() + ")";
        });
        QObject::connect(g, &KelvorEdit::UpdateFlg, g, [this](const QString &t) { log << "UpdateFlg(" + t + ")"; });
        QObject::connect(g, &KelvorEdit::RowColChange, g, [this] { log << "RowColChange"; });
        QObject::connect(g, &KelvorEdit::RowChange, g, [this] { log << "RowChange"; });
        QObject::connect(g, &KelvorEdit::ColChange, g, [this] { log << "ColChange"; });
        QObject::connect(g, &KelvorEdit::Vyber, g, [this] { log << "Vyber"; });
        QObject::connect(g, &KelvorEdit::Konec, g, [this] { log << "Konec"; });
        QObject::connect(g, &KelvorEdit::DblClick, g, [this] { log << "DblClick"; });

        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        flg()->setFocus();
    }
    QTableView *flg() const { return g->findChild<QTableView *>("flg"); }
    QLineEdit *txtEdit() const { return g->findChild<QLineEdit *>("txtEdit"); }
    QComboBox *cmbEdit() const { return g->findChild<QComboBox *>("cmbEdit"); }
    bool tick(int r, int c) const { return flg()->model()->index(r, c).data(Qt::UserRole + 1).toBool(); }
    void stoj(int r, int c)
    {
        g->setRow(r);
        g->setCol(c);
        log.clear();
    }

    // Plays keys as a user types them, on whatever has the focus: <Enter> <Esc> <Up> <Down>
    // <Bksp> <Space> <Del> <ShiftDel> are keys, <Dbl> a double click on the current cell.
    void hraj(const QString &script)
    {
        static const QRegularExpression tok("<[^>]+>|.");
        auto it = tok.globalMatch(script);
        while (it.hasNext()) {
            const QString t = it.next().captured();
            QWidget *cil = QApplication::focusWidget() ? QApplication::focusWidget() : flg();
            if (t == "<Esc>") QTest::keyClick(cil, Qt::Key_Escape);
            else if (t == "<Enter>") QTest::keyClick(cil, Qt::Key_Return);
            else if (t == "<Up>") QTest::keyClick(cil, Qt::Key_Up);
            else if (t == "<Down>") QTest::keyClick(cil, Qt::Key_Down);
            else if (t == "<Bksp>") QTest::keyClick(cil, Qt::Key_Backspace);
            else if (t == "<Space>") QTest::keyClick(cil, Qt::Key_Space);
            else if (t == "<Del>") QTest::keyClick(cil, Qt::Key_Delete);
            else if (t == "<ShiftDel>") QTest::keyClick(cil, Qt::Key_Delete, Qt::ShiftModifier);
            else if (t == "<Dbl>") {
                const QRect rc = flg()->visualRect(flg()->currentIndex());
                QTest::mouseDClick(flg()->viewport(), Qt::LeftButton, {}, rc.center());
            } else if (t.at(0).unicode() < 128) {
                QTest::keyClick(cil, t.at(0).toLatin1());
            } else {
                // A Czech letter: the key with its text, as a Czech keyboard gives it.
                const Qt::Key key = Qt::Key(t.at(0).toUpper().unicode());
                QTest::sendKeyEvent(QTest::Press, cil, key, t, Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, cil, key, t, Qt::NoModifier);
            }
        }
    }
};

} // namespace

class TestEditace : public QObject
{
    Q_OBJECT
private slots:
    void formaty_data();
    void formaty();
    void klavesy_data();
    void klavesy();
    void datumOdmitnuto_data();
    void datumOdmitnuto();
    void hostOdmitne();
    void updateFlg();
    void vlozenyTabulator_data();
    void vlozenyTabulator();
    void vlozenyZlomUprostred();
    void viceradkovyBezNul();
    void nahoruDolu();
    void skrytyRadek();
    void prohlizeni_data();
    void prohlizeni();
    void dvojklik();
    void ciselnikZDatabaze();
    void fokus();
};

void TestEditace::formaty_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0, half up") << "0" << 2.5 << "3";
    QTest::newRow("0, negative half") << "0" << -2.5 << "-3";
    QTest::newRow("0.00") << "0.00" << 1.5 << "1,50";
    QTest::newRow("0.00, decimal half") << "0.00" << 1.005 << "1,01";
    QTest::newRow("#0.00") << "#0.00" << 0.5 << "0,50";
    QTest::newRow("#0, no minus zero") << "#0" << -0.4 << "0";
    QTest::newRow("000") << "000" << 7.0 << "007";
    QTest::newRow("0.0") << "0.0" << -0.04 << "0,0";
    QTest::newRow("# of zero") << "#" << 0.0 << "";
    QTest::newRow("groups") << "### ### ##0.00" << 1234567.891 << "1 234 567,89";
    QTest::newRow("small in groups") << "### ### ##0.00" << 5.0 << "5,00";
    QTest::newRow("plain") << "" << 1.5 << "1,5";
    QTest::newRow("plain whole") << "" << -3.0 << "-3";
}

void TestEditace::formaty()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatCisla(value, format), text);
}

void TestEditace::klavesy_data()
{
    QTest::addColumn<QDate>("dnes");
    QTest::addColumn<QPoint>("start");       // (row, column)
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");       // the cell afterwards
    QTest::addColumn<QString>("state");      // its row's state
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QStringList>("events");

    const QDate brezen(2031, 3, 10), duben(2031, 4, 10);
    const QPoint datum(1, Datum), cena(1, Cena), jmeno(1, Jmeno);
    auto ev = [](const QString &s) { return s.split('|', Qt::SkipEmptyParts); };

    // Dates: a day alone is a day of this month, an empty entry no date (refusals: datumOdmitnuto).
    QTest::newRow("day 7") << brezen << datum << "7<Enter>" << "07.03.2031" << "U" << QPoint(1, Ok)
                           << ev("BeforeEdit()|BeforeChange(>7)|Change(>07.03.2031)|ColChange");
    QTest::newRow("day 31 in March") << brezen << datum << "31<Enter>" << "31.03.2031" << "U" << QPoint(1, Ok)
                                     << ev("BeforeEdit()|BeforeChange(>31)|Change(>31.03.2031)|ColChange");
    QTest::newRow("empty") << brezen << datum << "<Enter><Enter>" << "" << "U" << QPoint(1, Ok)
                           << ev("BeforeEdit()|BeforeChange(>)|Change(>)|ColChange");
    QTest::newRow("whole date") << brezen << datum << "1.7.2009<Enter>" << "01.07.2009" << "U" << QPoint(1, Ok)
                                << ev("BeforeEdit()|BeforeChange(>1.7.2009)|Change(>01.07.2009)|ColChange");
    QTest::newRow("date without year") << brezen << datum << "5.4.<Enter>" << "05.04.2031" << "U"
                                       << QPoint(1, Ok)
                                       << ev("BeforeEdit()|BeforeChange(>5.4.)|Change(>05.04.2031)|ColChange");

    // Numbers in the column's format, with the decimal comma.
    QTest::newRow("1,5") << brezen << cena << "1,5<Enter>" << "1,50" << "U" << QPoint(1, Datum)
                         << ev("BeforeEdit(10,00)|BeforeChange(10,00>1,5)|Change(10,00>1,50)|ColChange");
    QTest::newRow("x") << brezen << cena << "x<Enter>" << "0,00" << "U" << QPoint(1, Datum)
                       << ev("BeforeEdit(10,00)|BeforeChange(10,00>x)|Change(10,00>0,00)|ColChange");
    QTest::newRow("12abc") << brezen << cena << "12abc<Enter>" << "12,00" << "U" << QPoint(1, Datum)
                           << ev("BeforeEdit(10,00)|BeforeChange(10,00>12abc)|Change(10,00>12,00)|ColChange");
    QTest::newRow("point and rounding") << brezen << cena << "-3.456<Enter>" << "-3,46" << "U" << QPoint(1, Datum)
                                        << ev("BeforeEdit(10,00)|BeforeChange(10,00>-3.456)|Change(10,00>-3,46)|ColChange");

    // Row states: a new row stays new, any other becomes changed.
    QTest::newRow("X becomes U") << brezen << jmeno << "K<Enter>" << "K" << "U" << QPoint(1, Cena)
                                 << ev("BeforeEdit(Novák)|BeforeChange(Novák>K)|Change(Novák>K)|ColChange");
    QTest::newRow("N stays N") << brezen << QPoint(2, Jmeno) << "K<Enter>" << "K" << "N" << QPoint(2, Cena)
                               << ev("BeforeEdit(Svoboda)|BeforeChange(Svoboda>K)|Change(Svoboda>K)|ColChange");
    QTest::newRow("U stays U") << brezen << QPoint(3, Jmeno) << "K<Enter>" << "K" << "U" << QPoint(3, Cena)
                               << ev("BeforeEdit(Čermák)|BeforeChange(Čermák>K)|Change(Čermák>K)|ColChange");
    QTest::newRow("empty becomes U") << brezen << QPoint(4, Jmeno) << "K<Enter>" << "K" << "U" << QPoint(4, Cena)
                                     << ev("BeforeEdit(Dvořák)|BeforeChange(Dvořák>K)|Change(Dvořák>K)|ColChange");

    // How the editor starts: a character replaces, Space, Backspace and Enter keep the text.
    QTest::newRow("space keeps the text") << brezen << jmeno << "<Space>x<Enter>" << "Novákx" << "U"
                                          << QPoint(1, Cena)
                                          << ev("BeforeEdit(Novák)|BeforeChange(Novák>Novákx)|Change(Novák>Novákx)|ColChange");
    QTest::newRow("backspace keeps the text") << brezen << jmeno << "<Bksp><Bksp><Enter>" << "Nová" << "U"
                                              << QPoint(1, Cena)
                                              << ev("BeforeEdit(Novák)|BeforeChange(Novák>Nová)|Change(Novák>Nová)|ColChange");
    QTest::newRow("unchanged still marks U") << brezen << jmeno << "<Enter><Enter>" << "Novák" << "U"
                                             << QPoint(1, Cena)
                                             << ev("BeforeEdit(Novák)|BeforeChange(Novák>Novák)|Change(Novák>Novák)|ColChange");
    QTest::newRow("maximum length") << brezen << jmeno << "Abcdefghijklmn<Enter>" << "Abcdefghij" << "U"
                                    << QPoint(1, Cena)
                                    << ev("BeforeEdit(Novák)|BeforeChange(Novák>Abcdefghij)|Change(Novák>Abcdefghij)|ColChange");
    QTest::newRow("double click keeps the text") << brezen << jmeno << "<Dbl>a<Enter>" << "Nováka" << "U"
                                                 << QPoint(1, Cena)
                                                 << ev("BeforeEdit(Novák)|BeforeChange(Novák>Nováka)|Change(Novák>Nováka)|ColChange");

    // Esc drops what was typed and says nothing.
    QTest::newRow("Esc") << brezen << jmeno << "Xyz<Esc>" << "Novák" << "X" << jmeno << ev("BeforeEdit(Novák)");
    QTest::newRow("Esc on the table") << brezen << jmeno << "<Esc>" << "Novák" << "X" << jmeno << QStringList();

    // Enter at the end of a row goes on to FirstCol of the next row; on the last row it stays.
    QTest::newRow("end of a row") << brezen << QPoint(1, Kod) << "<Enter><Enter>" << "Ano" << "U"
                                  << QPoint(2, Jmeno)
                                  << ev("BeforeEdit(Ano)|BeforeChange(Ano>Ano)|Change(Ano>Ano)|RowColChange|RowChange|ColChange");
    QTest::newRow("end of the last row") << brezen << QPoint(4, Kod) << "<Enter>N<Enter>" << "Ne" << "U"
                                         << QPoint(4, Kod)
                                         << ev("BeforeEdit()|BeforeChange(>Ne)|Change(>Ne)");
    // A column that cannot be edited passes the key on to the next cell.
    QTest::newRow("not editable") << brezen << QPoint(1, Pevny) << "x" << "p" << "X" << QPoint(1, Kod)
                                  << ev("ColChange");

    // Check boxes toggle with Space; another key only beeps.
    QTest::newRow("tick") << brezen << QPoint(1, Ok) << "<Space>" << "A" << "U" << QPoint(1, Ok)
                          << ev("BeforeChange(N>A)|Change(N>A)");
    QTest::newRow("untick") << brezen << QPoint(2, Ok) << "<Space>" << "N" << "N" << QPoint(2, Ok)
                            << ev("BeforeChange(A>N)|Change(A>N)");
    QTest::newRow("letter on a check box") << brezen << QPoint(1, Ok) << "x" << "N" << "X" << QPoint(1, Ok)
                                           << QStringList();
}

void TestEditace::klavesy()
{
    QFETCH(QDate, dnes);
    QFETCH(QPoint, start);
    QFETCH(QString, script);
    QFETCH(QString, text);
    QFETCH(QString, state);
    QFETCH(QPoint, current);
    QFETCH(QStringList, events);
    FixedClock clock(dnes);
    Editor e;
    e.stoj(start.x(), start.y());
    const int beeps = Prompt::beepCount();
    e.hraj(script);
    QCOMPARE(e.log, events);
    QCOMPARE(e.g->TMatrix(start.x(), start.y()), text);
    QCOMPARE(e.g->TMatrix(start.x(), Stav), state);
    QCOMPARE(QPoint(e.g->Row(), e.g->Col()), current);
    QCOMPARE(e.g->IsChanged(), !events.filter(QRegularExpression("^Change")).isEmpty());
    QVERIFY(e.txtEdit()->isHidden());
    QVERIFY(e.cmbEdit()->isHidden());
    // The edited cell has its own background again.
    QVERIFY(!e.flg()->model()->index(start.x(), start.y()).data(Qt::BackgroundRole).isValid());
    if (start.y() == Ok)
        QCOMPARE(e.tick(start.x(), Ok), text == "A");
    QCOMPARE(Prompt::beepCount() - beeps, script == "x" && start.y() == Ok ? 1 : 0);
}

// A date cell refuses what is no date by its column's name, however the editor is left: the
// editor stays open with the typed text, the cell and its row as they were; the host hears
// nothing until a date or nothing is typed.
void TestEditace::datumOdmitnuto_data()
{
    QTest::addColumn<QDate>("dnes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opusteni");   // a key, or "fokus" for another control of the form
    const QDate brezen(2031, 3, 10), duben(2031, 4, 10);
    QTest::newRow("no such date") << brezen << "31.2.2031" << "<Enter>";
    QTest::newRow("day 31 in April") << duben << "31" << "<Enter>";
    QTest::newRow("day 0") << brezen << "0" << "<Enter>";
    QTest::newRow("day 32") << brezen << "32" << "<Down>";
    QTest::newRow("letters") << brezen << "ab" << "<Up>";
    QTest::newRow("focus to another control") << brezen << "31.2.2031" << "fokus";
}

void TestEditace::datumOdmitnuto()
{
    QFETCH(QDate, dnes);
    QFETCH(QString, text);
    QFETCH(QString, opusteni);
    FixedClock clock(dnes);
    ScriptedPrompt prompt;
    Editor e;
    auto *jiny = new QLineEdit(&e.form);
    jiny->setGeometry(0, 280, 50, 20);
    jiny->show();
    e.stoj(2, Datum);
    e.hraj(text);
    prompt.answer(Prompt::Ok);
    if (opusteni == "fokus")
        jiny->setFocus();
    else
        e.hraj(opusteni);
    QCOMPARE(prompt.texts(), QStringList{"Pole „Datum“ neobsahuje platné datum (dd.mm.rrrr)."});
    QCOMPARE(prompt.shown[0].icon, Prompt::Exclamation);
    QVERIFY(e.txtEdit()->isVisible());
    QCOMPARE(e.txtEdit()->text(), text);
    QCOMPARE(QApplication::focusWidget(), e.txtEdit());
    QCOMPARE(QPoint(e.g->Row(), e.g->Col()), QPoint(2, Datum));
    QCOMPARE(e.g->TMatrix(2, Datum), "01.01.2031");
    QCOMPARE(e.g->TMatrix(2, Stav), "N");
    QVERIFY(!e.g->IsChanged());
    QCOMPARE(e.log, QStringList{"BeforeEdit(01.01.2031)"});
    // The clerk puts it right: the day completes as ever.
    e.txtEdit()->clear();
    e.hraj("5<Enter>");
    QCOMPARE(e.g->TMatrix(2, Datum), dnes.addDays(5 - dnes.day()).toString("dd.MM.yyyy"));
    QVERIFY(e.txtEdit()->isHidden());
    QCOMPARE(prompt.shown.size(), 1);
}

void TestEditace::hostOdmitne()
{
    Editor e;
    QObject::connect(e.g, &KelvorEdit::BeforeChange, e.g, [](const QVariant &, const QVariant &n, bool &cancel) {
        cancel = n.toString() == "Zle";
    });
    e.stoj(1, Jmeno);
    e.hraj("Zle<Enter>");
    QCOMPARE(e.g->TMatrix(1, Jmeno), "Novák");
    QCOMPARE(e.g->TMatrix(1, Stav), "X");
    QVERIFY(!e.g->IsChanged());
    QVERIFY(e.txtEdit()->isHidden());
    // The host keeps the editor closed.
    QObject::connect(e.g, &KelvorEdit::BeforeEdit, e.g, [](const QVariant &, bool &cancel) { cancel = true; });
    e.stoj(1, Jmeno);
    e.hraj("K");
    QVERIFY(e.txtEdit()->isHidden());
    QCOMPARE(e.g->TMatrix(1, Jmeno), "Novák");
    // IsChanged goes only when the host clears it.
    e.stoj(1, Ok);
    e.hraj("<Space>");
    QVERIFY(e.g->IsChanged());
    e.g->setIsChanged(false);
    QVERIFY(!e.g->IsChanged());
}

void TestEditace::updateFlg()
{
    Editor e(0, false);
    e.stoj(1, Jmeno);
    e.hraj("Karel<Enter>");
    QCOMPARE(e.log, QStringList({"BeforeEdit(Novák)", "BeforeChange(Novák>Karel)", "UpdateFlg(Karel)", "ColChange"}));
    QCOMPARE(e.g->TMatrix(1, Jmeno), "Novák");
    QCOMPARE(e.g->TMatrix(1, Stav), "X");
    QVERIFY(!e.g->IsChanged());
    QVERIFY(e.txtEdit()->isHidden());
}

// A tab or line break pasted into the cell editor is a blank at once: the row's other cells stay
// in their columns, the host hears the blank too; a line break that ends the paste is dropped.
void TestEditace::vlozenyTabulator_data()
{
    QTest::addColumn<bool>("updateFlg");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("cell");
    QTest::newRow("tab within") << true << "a\tb" << "Nováka b";
    QTest::newRow("tab first") << true << "\tvložený" << "Novák vlož";
    QTest::newRow("LF") << true << "a\nb" << "Nováka b";
    QTest::newRow("CR LF") << true << "a\r\nb" << "Nováka b";
    QTest::newRow("lone CR") << true << "a\rb" << "Nováka b";
    QTest::newRow("line and paragraph separator") << true << u"a\u2028b\u2029c"_s << "Nováka b c";
    QTest::newRow("NEL, VT and FF") << true << u"\u0085\vx\fy"_s << "Novák  x y";
    QTest::newRow("break at the end") << true << "a\nb\r\n" << "Nováka b";
    QTest::newRow("separator at the end") << true << u"a\u2028"_s << "Nováka";
    QTest::newRow("to the host") << false << "\tx\r\n" << "Novák x";
    // No field holds a NUL: it goes, and nothing else with it.
    QTest::newRow("NUL") << true << u"a\u0000b\u0000"_s << "Novákab";
    QTest::newRow("NUL and break") << true << u"\u0000a\nb"_s << "Nováka b";
}

// A multi-line box of a form drops a NUL that comes into it (pasted, set by the program) and
// keeps every other character with its line breaks and tabs; one undo takes the paste back whole.
void TestEditace::viceradkovyBezNul()
{
    EditaceBunek::ZkratkyJakoKlik();
    QPlainTextEdit t;
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    t.setPlainText(u"Po\u0000známka"_s);
    QCOMPARE(t.toPlainText(), QString("Poznámka"));
    t.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(u"\nna\u0000\u0000 dva\tř\u0000"_s);
    QVERIFY(QApplication::clipboard()->text().contains(QChar(0)));
    QTest::keyClick(&t, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(t.toPlainText(), QString("Poznámka\nna dva\tř"));
    t.undo();
    QCOMPARE(t.toPlainText(), QString("Poznámka"));
}

void TestEditace::vlozenyTabulator()
{
    QFETCH(bool, updateFlg);
    QFETCH(QString, pasted);
    QFETCH(QString, cell);
    Editor e(0, updateFlg);
    QString hostovi;
    QObject::connect(e.g, &KelvorEdit::UpdateFlg, e.g, [&](const QString &t) { hostovi = t; });
    e.stoj(1, Jmeno);
    e.hraj("<Enter>");
    QVERIFY(e.txtEdit()->isVisible());
    e.txtEdit()->end(false);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(e.txtEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.txtEdit()->text(), cell);
    QCOMPARE(e.txtEdit()->cursorPosition(), cell.size());
    e.hraj("<Enter>");
    if (!updateFlg) {
        QCOMPARE(hostovi, cell);
        return;
    }
    const QStringList radek = {"1", cell, "10,00", "", "N", "p", "Ano", "U"};
    for (int c = 0; c < e.g->Cols(); ++c)
        QCOMPARE(e.g->TMatrix(1, c), radek[c]);
}

// A line break pasted into the middle of the text: the cursor stays after what was pasted,
// where the clerk goes on typing.
void TestEditace::vlozenyZlomUprostred()
{
    Editor e;
    e.stoj(1, Jmeno);
    e.hraj("<Enter>");
    e.txtEdit()->setCursorPosition(2);
    QApplication::clipboard()->setText("a\nb");
    QTest::keyClick(e.txtEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.txtEdit()->text(), QString("Noa bvák"));
    QCOMPARE(e.txtEdit()->cursorPosition(), 5);
    e.hraj("x<Enter>");
    QCOMPARE(e.g->TMatrix(1, Jmeno), QString("Noa bxvák"));
}

void TestEditace::nahoruDolu()
{
    Editor e;
    e.stoj(2, Jmeno);
    e.hraj("Karel<Up>");
    QCOMPARE(e.g->TMatrix(2, Jmeno), "Karel");
    QCOMPARE(QPoint(e.g->Row(), e.g->Col()), QPoint(1, Jmeno));
    e.hraj("<Enter><Down>");
    QCOMPARE(QPoint(e.g->Row(), e.g->Col()), QPoint(2, Jmeno));
    // Up from the first row stays there.
    e.stoj(1, Jmeno);
    e.hraj("<Enter><Up>");
    QCOMPARE(QPoint(e.g->Row(), e.g->Col()), QPoint(1, Jmeno));
    QVERIFY(e.txtEdit()->isHidden());
}

void TestEditace::skrytyRadek()
{
    ScriptedPrompt prompt;
    Editor e;
    // Up or Down onto a deleted row goes one row further.
    e.stoj(2, Jmeno);
    e.hraj("<ShiftDel>");
    QVERIFY(e.g->DeletedRow(2));
    e.stoj(3, Jmeno);
    e.hraj("<Enter><Up>");
    QCOMPARE(e.g->Row(), 1);
    e.hraj("<Enter><Down>");
    QCOMPARE(e.g->Row(), 3);
    // Keys on a deleted row or on the header do nothing.
    e.stoj(2, Jmeno);
    e.hraj("K<Space><Enter>");
    QVERIFY(e.txtEdit()->isHidden());
    QCOMPARE(e.g->TMatrix(2, Jmeno), "Svoboda");
    QCOMPARE(e.log, QStringList());
    e.stoj(0, Jmeno);
    e.hraj("K");
    QVERIFY(e.txtEdit()->isHidden());
    QVERIFY(prompt.shown.isEmpty());
}

void TestEditace::prohlizeni_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("row");            // the current row afterwards
    QTest::addColumn<QString>("seek");       // the search text shown
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("beeps");
    QTest::newRow("Enter with nothing typed") << "<Enter>" << 1 << "" << QStringList({"Vyber"}) << 0;
    QTest::newRow("no finds Novák") << "no<Enter>" << 3 << "" << QStringList({"RowChange"}) << 1;
    QTest::newRow("capitals") << "NOV<Enter>" << 3 << "" << QStringList({"RowChange"}) << 1;
    QTest::newRow("Czech letters") << "čer<Enter>" << 2 << "" << QStringList({"RowChange"}) << 1;
    QTest::newRow("not found still beeps") << "xy<Enter>" << 1 << "" << QStringList() << 1;
    QTest::newRow("backspace") << "nx<Bksp>o<Enter>" << 3 << "" << QStringList({"RowChange"}) << 1;
    QTest::newRow("backspace on nothing") << "<Bksp>" << 1 << "" << QStringList() << 0;
    QTest::newRow("typing shows the text") << "sv" << 1 << "sv" << QStringList() << 0;
    QTest::newRow("Esc") << "<Esc>" << 1 << "" << QStringList({"Konec"}) << 0;
    QTest::newRow("Delete does nothing") << "<Del>" << 1 << "" << QStringList() << 0;
}

void TestEditace::prohlizeni()
{
    QFETCH(QString, script);
    QFETCH(int, row);
    QFETCH(QString, seek);
    QFETCH(QStringList, events);
    QFETCH(int, beeps);
    ScriptedPrompt prompt;
    Editor e(2);
    e.g->setRows(1);
    for (const char *jmeno : {"Adámek", "Čermák", "Novák", "nováková"})
        e.g->AddData(QString("0\t%1\t1\t\tN\tp\t\tX").arg(QString::fromUtf8(jmeno)));
    e.g->setSortCol(true, Jmeno);
    e.stoj(1, Jmeno);
    const int before = Prompt::beepCount();
    e.hraj(script);
    QCOMPARE(e.log, events);
    QCOMPARE(e.g->Row(), row);
    QLabel *lblSeek = e.g->findChild<QLabel *>("lblSeek");
    QCOMPARE(lblSeek->text(), seek);
    QCOMPARE(lblSeek->isVisible(), !seek.isEmpty());
    QCOMPARE(Prompt::beepCount() - before, beeps);
    QVERIFY(e.txtEdit()->isHidden());
    QCOMPARE(e.g->ActiveRows(), 4);
    QVERIFY(prompt.shown.isEmpty());

    // The search text stands over the record count in its place and hides it.
    if (!seek.isEmpty()) {
        e.g->SetRecords("Počet záznamů: 4");
        const QImage sPoctem = e.g->grab(lblSeek->geometry()).toImage();
        e.g->SetRecords("");
        QCOMPARE(e.g->grab(lblSeek->geometry()).toImage(), sPoctem);
    }
}

void TestEditace::dvojklik()
{
    Editor e(2);
    QTableView *flg = e.flg();
    QStringList mys;
    connect(e.g, &KelvorEdit::Click, e.g, [&] { mys << "Click"; });
    connect(e.g, &KelvorEdit::DblClick, e.g, [&] { mys << "DblClick"; });
    connect(e.g, &KelvorEdit::MouseUp, e.g, [&](int b) { mys << QString("MouseUp(%1)").arg(b); });
    e.stoj(1, Jmeno);
    const QRect cell = flg->visualRect(flg->model()->index(2, Jmeno));
    // A click is told after its release; the release that ends a double click is no click.
    QTest::mouseClick(flg->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseClick(flg->viewport(), Qt::RightButton, {}, cell.center());
    QCOMPARE(mys, QStringList({"MouseUp(1)", "Click", "MouseUp(2)"}));
    mys.clear();
    QTest::mouseDClick(flg->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(flg->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(e.log.count("DblClick"), 1);
    QCOMPARE(mys.mid(mys.indexOf("DblClick")), QStringList({"DblClick", "MouseUp(1)"}));
    // Not on the header, nor below the last row.
    e.log.clear();
    QTest::mouseDClick(flg->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), 5));
    QTest::mouseDClick(flg->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), flg->viewport()->height() - 2));
    QCOMPARE(e.log.count("DblClick"), 0);
    // In update mode a double click toggles a check box and raises no DblClick.
    e.g->setEdited(0);
    e.stoj(1, Ok);
    e.hraj("<Dbl>");
    QCOMPARE(e.g->TMatrix(1, Ok), "A");
    QCOMPARE(e.log.count("DblClick"), 0);

    // A double click in the text editor hands the host the editor's text.
    QStringList texty;
    connect(e.g, &KelvorEdit::TxtDblClick, e.g, [&](const QString &t) { texty << t; });
    e.stoj(1, Jmeno);
    e.hraj("Kos");
    QTest::mouseDClick(e.txtEdit(), Qt::LeftButton);
    QCOMPARE(texty, QStringList({"Kos"}));
}

void TestEditace::ciselnikZDatabaze()
{
    TestDatabaze t;
    t.nastavJakoDb();
    db().Execute("CREATE TABLE S_Kody (kod VARCHAR(20))");
    for (const char *kod : {"12 - dvanáct", "7 - sedm", "  ", "30 - třicet"})
        db().Execute("INSERT INTO S_Kody (kod) VALUES (" + CSQL(QString::fromUtf8(kod)) + ")");
    Editor e;
    e.g->SetData(db().connection());
    // A number column keeps the code of the picked entry in its format.
    e.g->SetCol(Cena, "Cena", 1200, "R", "T.cena", "N", 10, "0.00", true);
    e.g->Ciselnik(Cena, "select kod from S_Kody order by kod", 2);
    e.stoj(1, Cena);
    e.hraj("<Space>");
    QComboBox *cmb = e.cmbEdit();
    QVERIFY(cmb->isVisible());
    // The list opens in the editor's bold face, as the box shows its entry.
    QVERIFY(cmb->font().bold());
    QCOMPARE(cmb->view()->font(), cmb->font());
    QStringList items;
    for (int i = 0; i < cmb->count(); ++i)
        items << cmb->itemText(i);
    QCOMPARE(items, QStringList({"", "12 - dvanáct", "30 - třicet", "7 - sedm"}));
    // The cell's text is in no entry: nothing is picked.
    QCOMPARE(cmb->currentIndex(), -1);
    e.hraj("3<Enter>");
    QCOMPARE(e.g->TMatrix(1, Cena), "30,00");
    QCOMPARE(e.log.mid(0, 3), QStringList({"BeforeEdit(10,00)", "BeforeChange(10,00>30 - třicet)",
                                            "Change(10,00>30,00)"}));
    // Nothing picked (a stored value outside the list): the cell keeps its value.
    e.stoj(2, Cena);
    e.hraj("<Enter><Enter>");
    QCOMPARE(e.g->TMatrix(2, Cena), "5,00");

    // A list that cannot be read is said under the form's caption; no empty list opens and
    // the cell stays as it was.
    e.form.setWindowTitle("Ceník");
    e.g->Ciselnik(Cena, "select kod from S_Chybi order by kod", 2);
    e.log.clear();
    ScriptedPrompt p;
    p.answer(Prompt::Ok);
    e.stoj(1, Cena);
    e.hraj("<Space>");
    QCOMPARE(p.shown.size(), 1);
    QVERIFY2(p.shown[0].text.startsWith(Chyba::DatabazeOdmitla), qPrintable(p.shown[0].text));
    QCOMPARE(p.shown[0].title, QString("Ceník"));
    QCOMPARE(p.shown[0].icon, Prompt::Critical);
    QVERIFY(!cmb->isVisible());
    QCOMPARE(e.g->TMatrix(1, Cena), "30,00");
    QCOMPARE(e.log, QStringList({"BeforeEdit(30,00)"}));
}

// The host gives the grid the focus: the next key edits the current cell. GotFocus and
// LostFocus come once per entry and exit, not for the moves to the editor and back.
void TestEditace::fokus()
{
    Editor e;
    auto *jiny = new QLineEdit(&e.form);
    jiny->setGeometry(0, 0, 50, 20);
    jiny->show();
    int got = 0, lost = 0;
    QObject::connect(e.g, &KelvorEdit::GotFocus, e.g, [&] { ++got; });
    QObject::connect(e.g, &KelvorEdit::LostFocus, e.g, [&] { ++lost; });
    jiny->setFocus();
    QCOMPARE(lost, 1);
    e.stoj(2, Jmeno);
    e.g->SetFocus();
    QCOMPARE(QApplication::focusWidget(), e.flg());
    QCOMPARE(got, 1);
    e.hraj("K");
    QVERIFY(e.txtEdit()->isVisible());
    QCOMPARE(e.txtEdit()->text(), "K");
    e.hraj("ub<Enter>");
    QCOMPARE(e.g->TMatrix(2, Jmeno), "Kub");
    QCOMPARE(QPoint(got, lost), QPoint(1, 1));
    // Another entry, through the widget's own setFocus.
    jiny->setFocus();
    e.g->setFocus();
    QCOMPARE(QApplication::focusWidget(), e.flg());
    QCOMPARE(QPoint(got, lost), QPoint(2, 2));
}

QTEST_MAIN(TestEditace)
#include "tst_editace.moc"
