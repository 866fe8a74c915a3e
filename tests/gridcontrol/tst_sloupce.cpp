#include <QtTest>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include "MenuMrizky.h"
#include "gridcontrol/ProstyText.h"
#include "helpers/CteniBunek.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"

namespace {

enum Sloupec { Klic, Nazev, Cena, Datum, Ok, Stav, Update };

const QStringList vzorek = {"chata\t10\t2.1.2009\tA", "Hrad\t9\t10.1.2008\tN", "cesta\t1,5\t\tA",
                            "Čáp\tabc\t1.1.2010\tN", "hrad\t-2\t 5.5.2008\tA"};

// A list in browse mode, shown in an active window.
struct Seznam
{
    QWidget form;
    KelvorEdit *g;
    QList<int> before, after;

    explicit Seznam(const QStringList &rows = vzorek)
    {
        form.setObjectName("frmSeznam");
        form.setWindowTitle("Seznam");
        form.resize(800, 400);
        g = new KelvorEdit(&form);
        g->setObjectName("PEdit");
        g->setGeometry(0, 0, 800, 400);
        g->setEdited(2);
        g->setRedraw(false);
        g->setFreezeRows(1);
        g->setRows(1);
        g->setCols(7);
        g->SetCol(Klic, "Klíč", 0, "S", "T.inter", "N", 0);
        g->SetCol(Nazev, "Název", 1500, "L", "T.nazev", "C", 30);
        g->SetCol(Cena, "Cena", 1000, "R", "T.cena", "N", 10);
        g->SetCol(Datum, "Datum", 1200, "L", "T.datum", "D", 10);
        g->SetCol(Ok, "Ok", 600, "L", "T.ok", "Z", 1);
        g->SetCol(Stav, "Stav", 600, "L", "T.stav", "L", 1);
        g->SetCol(Update, "Update", 0, "S", "Update", "C", 0);
        for (int i = 0; i < rows.size(); ++i)
            g->AddData(QString("%1\t%2\tA\tX").arg(i + 1).arg(rows[i]));
        g->setRedraw(true);
        QObject::connect(g, &KelvorEdit::BeforeSort, g, [this](int c) { before << c; });
        QObject::connect(g, &KelvorEdit::AfterSort, g, [this](int c) { after << c; });
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    QStringList sloupec(int c) const
    {
        QStringList l;
        for (int r = 1; r < g->Rows(); ++r)
            l << g->TMatrix(r, c);
        return l;
    }
    void klikniZahlavi(int col)
    {
        QPoint at;
        QWidget *w = mistoBunky(g, 0, col, at);
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }
};

} // namespace

class TestSloupce : public QObject
{
    Q_OBJECT
public slots:
    void otevri(const QUrl &url) { m_url = url; }

private slots:
    void razeniZahlavim_data();
    void razeniZahlavim();
    void razeniMenu();
    void razeniZakazane();
    void suma_data();
    void suma();
    void skryti();
    void exportObnoveniTisk();
    void menuZaznamu();
    void tooltip();
    void tipTextu_data();
    void tipTextu();
    void prostyText_data();
    void prostyText();

private:
    QUrl m_url;
};

void TestSloupce::razeniZahlavim_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    // Czech order without regard to case ("ch" after "h"); equal texts keep their order.
    QTest::newRow("text") << int(Nazev) << QStringList({"cesta", "Čáp", "Hrad", "hrad", "chata"})
                          << QStringList({"chata", "Hrad", "hrad", "Čáp", "cesta"});
    QTest::newRow("number") << int(Cena) << QStringList({"-2", "abc", "1,5", "9", "10"})
                            << QStringList({"10", "9", "1,5", "abc", "-2"});
    // Empty dates first ascending, last descending.
    QTest::newRow("date") << int(Datum) << QStringList({"", "10.1.2008", " 5.5.2008", "2.1.2009", "1.1.2010"})
                          << QStringList({"1.1.2010", "2.1.2009", " 5.5.2008", "10.1.2008", ""});
    // The first sort of column 0 ascends too, though no sort column was set.
    QTest::newRow("key column") << int(Klic) << QStringList({"1", "2", "3", "4", "5"})
                                << QStringList({"5", "4", "3", "2", "1"});
    QTest::newRow("check box") << int(Ok) << QStringList({"A", "A", "A", "N", "N"})
                               << QStringList({"N", "N", "A", "A", "A"});
}

void TestSloupce::razeniZahlavim()
{
    QFETCH(int, col);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    Seznam s;
    if (s.g->ColWidth(col) == 0)
        s.g->setColWidth(col, 600);
    s.klikniZahlavi(col);
    QCOMPARE(s.sloupec(col), ascending);
    // The click on the header leaves the first data row current.
    QCOMPARE(s.g->Row(), 1);
    s.klikniZahlavi(col);
    QCOMPARE(s.sloupec(col), descending);
    s.klikniZahlavi(col);
    QCOMPARE(s.sloupec(col), ascending);
    QCOMPARE(s.before, QList<int>({0, col, col}));
    QCOMPARE(s.after, QList<int>({col, col, col}));
    QCOMPARE(s.g->SortCol(), col);
    // The rows move whole.
    for (int r = 1; r < s.g->Rows(); ++r)
        QCOMPARE(s.g->TMatrix(r, Nazev), vzorek.at(s.g->TMatrix(r, Klic).toInt() - 1).section('\t', 0, 0));
}

void TestSloupce::razeniMenu()
{
    Seznam s;
    QVERIFY(zvolZMenu(s.g, 0, Cena, "mnuSortDesc"));
    QCOMPARE(s.sloupec(Cena), QStringList({"10", "9", "1,5", "abc", "-2"}));
    QCOMPARE(s.g->SortCol(), int(Cena));
    QVERIFY(s.before.isEmpty() && s.after.isEmpty());
    // The stored direction is descending, so the header sorts ascending.
    s.klikniZahlavi(Cena);
    QCOMPARE(s.sloupec(Cena), QStringList({"-2", "abc", "1,5", "9", "10"}));
    QVERIFY(zvolZMenu(s.g, 0, Datum, "Třídit A-Z"));
    QCOMPARE(s.sloupec(Datum), QStringList({"", "10.1.2008", " 5.5.2008", "2.1.2009", "1.1.2010"}));
    // Re-applied after a reload, in the stored direction.
    QVERIFY(zvolZMenu(s.g, 0, Nazev, "Třídit Z-A"));
    s.g->setRows(1);
    for (int i = 0; i < vzorek.size(); ++i)
        s.g->AddData(QString("%1\t%2\tA\tX").arg(i + 1).arg(vzorek[i]));
    s.g->SortFlg();
    QCOMPARE(s.sloupec(Nazev), QStringList({"chata", "Hrad", "hrad", "Čáp", "cesta"}));
    // A flag column does not sort but still becomes the sort column.
    QVERIFY(zvolZMenu(s.g, 0, Stav, "Třídit A-Z"));
    QCOMPARE(s.sloupec(Nazev), QStringList({"chata", "Hrad", "hrad", "Čáp", "cesta"}));
    QCOMPARE(s.g->SortCol(), int(Stav));
}

void TestSloupce::razeniZakazane()
{
    Seznam s;
    s.g->setEnableSort(false);
    const int beeps = Prompt::beepCount();
    s.klikniZahlavi(Nazev);
    QCOMPARE(Prompt::beepCount(), beeps + 1);
    QCOMPARE(s.sloupec(Nazev), QStringList({"chata", "Hrad", "cesta", "Čáp", "hrad"}));
    QVERIFY(!zvolZMenu(s.g, 0, Nazev, "mnuSortAsce"));
    QVERIFY(s.before.isEmpty());

    // Update mode with unsaved changes: the header does nothing until the host saves.
    s.g->setEnableSort(true);
    s.g->setEdited(0);
    s.g->setIsChanged(true);
    QSignalSpy mouseUp(s.g, &KelvorEdit::MouseUp);
    s.klikniZahlavi(Nazev);
    QVERIFY(s.before.isEmpty());
    QCOMPARE(Prompt::beepCount(), beeps + 1);
    // The release is told all the same, in twips.
    QCOMPARE(mouseUp.size(), 1);
    QCOMPARE(mouseUp.at(0).at(0).toInt(), 1);
    QCOMPARE(mouseUp.at(0).at(1).toInt(), 0);
    QVERIFY(mouseUp.at(0).at(2).toFloat() > 600 && mouseUp.at(0).at(2).toFloat() < 1000);
    s.g->setIsChanged(false);
    s.klikniZahlavi(Nazev);
    QCOMPARE(s.sloupec(Nazev).first(), "cesta");
}

void TestSloupce::suma_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("deleted");     // a row marked deleted, 0 for none
    QTest::addColumn<QString>("sum");
    QTest::newRow("comma, point and a word") << QStringList({"1,50", "2.25", "slovo"}) << 0 << "3,75";
    QTest::newRow("a deleted row counts") << QStringList({"1,50", "2.25", "slovo", "1"}) << 4 << "4,75";
    QTest::newRow("tenths add exactly") << QStringList({"0,1", "0,1", "0,1", "-0,3"}) << 0 << "0,00";
    QTest::newRow("large amounts") << QStringList({"12345678,91", "87654321,09", " 1e3"}) << 0 << "100001000,00";
}

void TestSloupce::suma()
{
    QFETCH(QStringList, values);
    QFETCH(int, deleted);
    QFETCH(QString, sum);
    QStringList rows;
    for (const QString &v : values)
        rows << "x\t" + v + "\t\tN";
    Seznam s(rows);
    if (deleted > 0) {
        s.g->setRow(deleted);
        s.g->HideRow();
    }
    QString shown, caption;
    QVERIFY(zvolZMenu(s.g, 0, Cena, "mnuSuma", [&](QWidget *w) {
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "Suma");
        caption = w->findChild<QLabel *>("lbl")->text();
        shown = w->findChild<QLineEdit *>("txt")->text();
        w->close();
    }));
    QCOMPARE(caption, "Cena");
    QCOMPARE(shown, sum);
    // Disabled until the menu opens again over a number column.
    QVERIFY(!s.g->findChild<QAction *>("mnuSuma")->isEnabled());
    QVERIFY(stavMenu(s.g, Cena).value("mnuSuma"));
    QVERIFY(!stavMenu(s.g, Nazev).value("mnuSuma"));
}

void TestSloupce::skryti()
{
    Seznam s;
    for (int c : {Datum, Ok, Stav})
        QVERIFY(zvolZMenu(s.g, 0, c, "mnuHideCol"));
    QCOMPARE(s.g->ColWidth(Datum), 0);
    QCOMPARE(s.g->ColsLoaded().at(Datum).Width, 0);
    QVERIFY(s.g->ColWidth(Nazev) > 0);
    // Two shown: one goes; the last one stays and the grid beeps.
    QVERIFY(zvolZMenu(s.g, 0, Nazev, "mnuHideCol"));
    QCOMPARE(s.g->ColWidth(Nazev), 0);
    const int beeps = Prompt::beepCount();
    QVERIFY(zvolZMenu(s.g, 0, Cena, "Skrýt položku"));
    QCOMPARE(Prompt::beepCount(), beeps + 1);
    QCOMPARE(s.g->ColWidth(Cena), 1000);
    QCOMPARE(s.g->ColsLoaded().at(Cena).Width, 1000);
}

void TestSloupce::exportObnoveniTisk()
{
    ScriptedPrompt prompt;
    Seznam s;
    QDesktopServices::setUrlHandler("file", this, "otevri");
    QVERIFY(zvolZMenu(s.g, 0, Nazev, "mnuXLS"));
    QDesktopServices::unsetUrlHandler("file");
    QVERIFY(m_url.isLocalFile());
    QVERIFY(m_url.toLocalFile().endsWith(".xlsx"));
    QVERIFY(QFile(m_url.toLocalFile()).size() > 0);
    QFile::remove(m_url.toLocalFile());
    QVERIFY(prompt.shown.isEmpty());

    QSignalSpy refresh(s.g, &KelvorEdit::Refresh);
    QVERIFY(zvolZMenu(s.g, 0, Nazev, "Obnovení přehledu"));
    QCOMPARE(refresh.size(), 1);

    // A host that prints by itself gets no preview.
    int asked = 0;
    QObject::connect(s.g, qOverload<bool &>(&KelvorEdit::Tisk), s.g, [&](bool &ext) {
        ext = true;
        ++asked;
    });
    QVERIFY(zvolZMenu(s.g, 0, Nazev, "mnuTisk"));
    QCOMPARE(asked, 1);

    // The column set-up dialog, with the grid's captions in its list.
    QString dialog;
    QVERIFY(zvolZMenu(s.g, 0, Nazev, "Nastavení přehledu", [&](QWidget *w) {
        QVERIFY(w);
        dialog = w->objectName();
        QTest::mouseClick(w->findChild<QPushButton *>("cmdKonec"), Qt::LeftButton);
    }));
    QCOMPARE(dialog, "frmShowHide");
}

void TestSloupce::menuZaznamu()
{
    Seznam s;
    // No items of the host: a right click on a row opens nothing.
    s.g->setRow(1);
    QVERIFY(!zvolZMenu(s.g, 3, Nazev, "R"));
    s.g->SetMenu(0, "Otevřít");
    s.g->SetMenu(1, "Smazat");
    QSignalSpy record(s.g, &KelvorEdit::Record);
    QVERIFY(zvolZMenu(s.g, 3, Cena, "Smazat"));
    QCOMPARE(record.size(), 1);
    QCOMPARE(record.at(0).at(0).toInt(), 1);
    QCOMPARE(QPoint(s.g->Row(), s.g->Col()), QPoint(3, int(Cena)));
    // Only in browse mode.
    s.g->setEdited(0);
    QVERIFY(!zvolZMenu(s.g, 2, Cena, "Smazat"));
    QCOMPARE(record.size(), 1);
}

void TestSloupce::tooltip()
{
    Seznam s;
    QTableView *flg = s.g->findChild<QTableView *>("flg");
    QTimer *tmr = s.g->findChild<QTimer *>("tmrToolTip");
    QFrame *fra = s.g->findChild<QFrame *>("fraToolTip");
    const QPoint cell = flg->visualRect(flg->model()->index(2, Cena)).center();
    // One column is not enough.
    s.g->setToolTip(QList<int>{Nazev});
    QTest::mouseMove(flg->viewport(), cell);
    QVERIFY(!tmr->isActive());

    s.g->setToolTip(QList<int>{Nazev, Cena});
    QTest::mouseMove(flg->viewport(), cell + QPoint(1, 0));
    QVERIFY(tmr->isActive());
    QCOMPARE(tmr->interval(), 1000);
    QVERIFY(fra->isHidden());
    QMetaObject::invokeMethod(tmr, "timeout");
    QVERIFY(fra->isVisible());
    QCOMPARE(s.g->findChild<QLabel *>("lblToolTip1")->text(), "Název\nCena");
    QCOMPARE(s.g->findChild<QLabel *>("lblToolTip2")->text(), "Hrad\n9");
    QVERIFY(s.g->findChild<QWidget *>("flg")->geometry().contains(fra->geometry().topLeft()));
    // Over the header the timer stops and the tooltip stays.
    QPoint at;
    QWidget *header = mistoBunky(s.g, 0, Cena, at);
    QTest::mouseMove(header, at);
    QVERIFY(fra->isVisible());
    // Over a row again it hides until the pointer rests.
    QTest::mouseMove(flg->viewport(), cell);
    QVERIFY(fra->isHidden());

    // A value's line breaks and tabs are blanks: every value stays beside its caption.
    s.g->setTMatrix(2, Nazev, "Hrad\r\nna\nskále\rA\tB");
    s.g->setToolTip(QList<int>{Nazev, Cena, Datum});
    QTest::mouseMove(flg->viewport(), cell + QPoint(2, 0));
    QMetaObject::invokeMethod(tmr, "timeout");
    auto *popisky = s.g->findChild<QLabel *>("lblToolTip1"), *hodnoty = s.g->findChild<QLabel *>("lblToolTip2");
    QCOMPARE(popisky->text(), "Název\nCena\nDatum");
    QCOMPARE(hodnoty->text().split('\n'), (QStringList{"Hrad na skále A B", "9", s.g->TMatrix(2, Datum)}));
    QCOMPARE(hodnoty->height(), popisky->height());

    // A value that looks like markup, as web orders and transfer files bring it, shows as
    // stored; a line separator is a blank too.
    s.g->setTMatrix(2, Nazev, QString("<b>x</b> &amp;") + QChar(0x2028) + "y");
    QTest::mouseMove(flg->viewport(), cell + QPoint(3, 0));
    QMetaObject::invokeMethod(tmr, "timeout");
    QCOMPARE(hodnoty->text().split('\n').first(), "<b>x</b> &amp; y");
    QCOMPARE(hodnoty->textFormat(), Qt::PlainText);
    QVERIFY(hodnoty->width() >= hodnoty->fontMetrics().horizontalAdvance("<b>x</b> &amp; y"));
    QCOMPARE(hodnoty->height(), popisky->height());
}

// A stored text as a widget's tooltip reads as stored: Qt takes a tooltip that looks like
// markup for rich text, and shows it as a text document would.
void TestSloupce::tipTextu_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Novák Jan";
    QTest::newRow("tag") << "<b>Nový</b> zájezd";
    QTest::newRow("entity") << "a &lt; b";
    QTest::newRow("ampersand") << "Alfa & Beta, Praha";
    QTest::newRow("two lines") << "<i>Řím</i>.jpg\nSoubor nelze přečíst: Permission denied";
    QTest::newRow("blanks") << "<x>  dvě  mezery ";
}

void TestSloupce::tipTextu()
{
    QFETCH(QString, text);
    const QString tip = TipTextu(text);
    QString zobrazeny = tip;
    if (Qt::mightBeRichText(tip)) {
        QTextDocument d;
        d.setHtml(tip);
        zobrazeny = d.toPlainText().replace(QChar::LineSeparator, u'\n');
    }
    QCOMPARE(zobrazeny, text);
    if (!text.contains(u'<') && !text.contains(u'&'))
        QCOMPARE(tip, text);
}

void TestSloupce::prostyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("jednoradkovy");
    QTest::newRow("markup and ampersand") << "<b>x</b> & y" << "<b>x</b> & y";
    QTest::newRow("doubled ampersand") << "Alfa && Beta" << "Alfa && Beta";
    QTest::newRow("ampersand last") << "Novák &" << "Novák &";
    QTest::newRow("entity") << "a &lt; b" << "a &lt; b";
    // A tab in a menu item would begin the column of its shortcut.
    QTest::newRow("breaks and tab") << QString("a\tb\r\nc") + QChar(0x2028) + "d" << "a b c d";
}

// A stored text as a menu item reads as stored, on one line, and makes no access key; a label
// shows it as plain text.
void TestSloupce::prostyText()
{
    QFETCH(QString, text);
    QFETCH(QString, jednoradkovy);
    QMenu m;
    QAction *a = m.addAction(TextNabidky(text));
    QVERIFY(QKeySequence::mnemonic(a->text()).isEmpty());
    QCOMPARE(a->iconText(), jednoradkovy);   // the caption without its access key marks
    QWidget w;
    QLabel *l = ProstyPopisek(&w, "lblNazev", text);
    QCOMPARE(l->objectName(), "lblNazev");
    QCOMPARE(l->textFormat(), Qt::PlainText);
    QCOMPARE(l->text(), text);
}

QTEST_MAIN(TestSloupce)
#include "tst_sloupce.moc"
