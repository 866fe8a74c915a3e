/*
 * Exercises the core helper functions: date completion, simulated key presses, beeps, the account
 * number check, year and version parsing, token splitting and stored settings. Where many inputs
 * share one rule, a _data function fills rows and QTest runs the function of the same name once
 * for each row. The key tests build a real window of three fields and read from an event filter
 * what reached them. The clock, the beep counter and the settings outlive a single call, so the
 * tests pin or compare them around the code they call.
 */
#include <QtTest>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>
#include "core/data/Nastaveni.h"
#include "helpers/Clock.h"
#include "helpers/Prompt.h"
#include "core/Rutiny.h"
#include "TestFolder.h"

// Records the keys that reach a widget.
class Zaznam : public QObject
{
public:
    struct Stisk { int key; Qt::KeyboardModifiers mods; QString text; QObject *target; };
    QList<Stisk> stisky;
    int uvolneni = 0;
    // Runs before the field handles the event, so a press is logged with the receiver it had
    // before any focus change. Returning false lets the event go on; with true nothing would be
    // typed and no focus would move.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            stisky.append({k->key(), k->modifiers(), k->text(), o});
        } else if (e->type() == QEvent::KeyRelease) {
            ++uvolneni;
        }
        return false;
    }
};

// A form with three fields, the middle one focused.
struct Formular
{
    QWidget okno;
    QLineEdit *pole[3];
    Zaznam zaznam;
    // The fields are created in index order, which is also their tab order: from pole[1] a Tab
    // leads to pole[2] and a Shift+Tab to pole[0]. They belong to okno and go with it.
    Formular()
    {
        auto *l = new QVBoxLayout(&okno);
        for (int i = 0; i < 3; ++i) {
            pole[i] = new QLineEdit(&okno);
            pole[i]->setObjectName(QString("txt%1").arg(i));
            pole[i]->installEventFilter(&zaznam);
            l->addWidget(pole[i]);
        }
        okno.show();
        // QApplication::focusWidget() reports a widget only in the active window, so the window is
        // shown and activated before the middle field takes the focus.
        QApplication::setActiveWindow(&okno);
        pole[1]->setFocus();
    }
};

class TestRutiny : public QObject
{
    Q_OBJECT
private slots:
    // The rows are written for a clock at 15 March 2011. A bare day takes its month and year from
    // there, so 5 gives 05.03.2011. Input that makes no real date, such as 32 or 31.2.2011, comes
    // back unchanged and is not moved to a nearby day.
    void doplnDatum_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("day of this month") << "5" << "05.03.2011";
        QTest::newRow("two digits") << " 15 " << "15.03.2011";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("past the month") << "32" << "32";
        QTest::newRow("letter") << "x" << "x";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("full date") << "1.7.2011" << "01.07.2011";
        QTest::newRow("no such day") << "31.2.2011" << "31.2.2011";
        QTest::newRow("two-digit year") << "1.7.25" << "01.07.2025";
        QTest::newRow("no date") << "abc" << "abc";
    }
    void doplnDatum()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        Clock::setFixed(QDateTime(QDate(2011, 3, 15), QTime(10, 0)));
        QCOMPARE(DoplnDatum(text), result);
        // April has 30 days, so 31 must come back as typed: the limit is the length of the current
        // month, not a fixed 31.
        Clock::setFixed(QDateTime(QDate(2011, 4, 10), QTime(10, 0)));
        QCOMPARE(DoplnDatum("31"), QString("31"));
        Clock::setFixed(QDateTime());
    }
    void posliKlavesuFocus_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("shiftState");
        QTest::addColumn<int>("focused");
        QTest::newRow("Tab moves on") << 9 << 0 << 2;
        QTest::newRow("Shift+Tab moves back") << 9 << 256 << 0;
        // Qt widgets do not move the focus on Tab while Ctrl is down, so index 1, the starting
        // field, is expected.
        QTest::newRow("Ctrl+Tab stays") << 9 << 512 << 1;
        QTest::newRow("unknown key") << 255 << 0 << 1;
    }
    void posliKlavesuFocus()
    {
        QFETCH(int, keyCode);
        QFETCH(int, shiftState);
        QFETCH(int, focused);
        Formular f;
        QCOMPARE(QApplication::focusWidget(), f.pole[1]);
        PosliKlavesu(keyCode, shiftState);
        QCOMPARE(QApplication::focusWidget(), f.pole[focused]);
    }

    // The key carries exactly the wanted modifiers, never the ones the user holds.
    void posliKlavesuModifiers_data()
    {
        QTest::addColumn<int>("shiftState");
        QTest::addColumn<int>("mods");
        QTest::newRow("none") << 0 << int(Qt::NoModifier);
        QTest::newRow("Shift") << 256 << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl") << 512 << int(Qt::ControlModifier);
        // The states are bits that add up: 256 for Shift and 512 for Ctrl give 768, and 1024 for
        // Alt on top makes 1792.
        QTest::newRow("Ctrl+Shift") << 768 << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Alt") << 1024 << int(Qt::AltModifier);
        QTest::newRow("all") << 1792 << int(Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    }
    void posliKlavesuModifiers()
    {
        QFETCH(int, shiftState);
        QFETCH(int, mods);
        Formular f;
        PosliKlavesu(40, shiftState);
        // A single entry also shows that no separate press of Shift, Ctrl or Alt is sent: the
        // modifiers travel on the key itself.
        QCOMPARE(f.zaznam.stisky.size(), 1);
        QCOMPARE(f.zaznam.stisky.at(0).key, int(Qt::Key_Down));
        QCOMPARE(int(f.zaznam.stisky.at(0).mods), mods);
        QCOMPARE(f.zaznam.uvolneni, 1);
    }

    // While the user holds Ctrl, Shift+Tab still arrives as Shift+Tab alone (Ctrl+Shift+Tab
    // would not move the focus), as Qt's Backtab, the key the widgets know.
    void posliKlavesuShiftTabWhileCtrlHeld()
    {
        Formular f;
        // Pressed and not released, which stands for the user holding Ctrl. The filter logs this
        // press too, hence the clear() before the key under test.
        QTest::keyPress(f.pole[1], Qt::Key_Control, Qt::ControlModifier);
        f.zaznam.stisky.clear();
        PosliKlavesu(9, 256);
        QCOMPARE(QApplication::focusWidget(), f.pole[0]);
        QCOMPARE(f.zaznam.stisky.size(), 1);
        QCOMPARE(f.zaznam.stisky.at(0).target, f.pole[1]);
        QCOMPARE(f.zaznam.stisky.at(0).key, int(Qt::Key_Backtab));
        QCOMPARE(f.zaznam.stisky.at(0).mods, Qt::KeyboardModifiers(Qt::ShiftModifier));
    }

    // The case of a letter follows shiftState, not the character passed: 'A' with 256 types A, 'B'
    // without it types b. Code 8 then acts as Backspace and removes the 7, which leaves Ab.
    void posliKlavesuTypes()
    {
        Formular f;
        PosliKlavesu('A', 256);
        PosliKlavesu('B');
        PosliKlavesu('7');
        PosliKlavesu(8);
        QCOMPARE(f.pole[1]->text(), QString("Ab"));
        QSignalSpy enter(f.pole[1], &QLineEdit::returnPressed);
        PosliKlavesu(13);
        QCOMPARE(enter.count(), 1);
    }

    // With no field focused a key goes nowhere: no field gets it and none takes the focus.
    void posliKlavesuWithoutFocus()
    {
        Formular f;
        f.pole[1]->clearFocus();
        QVERIFY(!QApplication::focusWidget());
        PosliKlavesu(9, 0);
        PosliKlavesu('A');
        QVERIFY(!QApplication::focusWidget());
        QVERIFY(f.zaznam.stisky.isEmpty());
        QCOMPARE(f.zaznam.uvolneni, 0);
        for (QLineEdit *pole : f.pole)
            QVERIFY(pole->text().isEmpty());
    }

    void pipni()
    {
        const int before = Prompt::beepCount();
        Pipni();
        Pipni(1000, 20);
        QCOMPARE(Prompt::beepCount(), before + 2);
    }

    // Expected codes: 0 for accepted, 8 for a wrong check sum, 1 for too many digits, 4 for a
    // character that does not belong, 2 for nothing but blanks. Outer blanks are ignored, one
    // inside gives 4.
    void kontrolaUctu_data()
    {
        QTest::addColumn<QString>("ucet");
        QTest::addColumn<int>("result");
        QTest::newRow("valid") << "1000000005" << 0;
        QTest::newRow("check sum") << "1000000004" << 8;
        QTest::newRow("dash, weights run on") << "1000-000005" << 0;
        QTest::newRow("dash breaks the sum") << "1000-000004" << 8;
        QTest::newRow("blanks around") << "  1000000005 " << 0;
        QTest::newRow("twelve digits") << "19-1000000005" << 1;
        QTest::newRow("letter") << "12a" << 4;
        QTest::newRow("slash and bank code") << "1000000005/0800" << 4;
        QTest::newRow("blank inside") << "1000 000005" << 4;
        // Fits a check that reads from the right end: twelve digits have gone by before the a is
        // reached, so the answer is 1. In 1000000005/0800 the slash comes after four digits and
        // gives 4.
        QTest::newRow("too long before the letter") << "a19-1000000005" << 1;
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("blanks") << "   " << 2;
        QTest::newRow("dash only") << "-" << 0;
    }
    void kontrolaUctu()
    {
        QFETCH(QString, ucet);
        QFETCH(int, result);
        QCOMPARE(KontrolaUctu(ucet), result);
    }

    // The expected years follow one rule: take the decade of the current year, add the digit, and
    // go back ten years if that lies more than one year ahead. In 2024 digit 5 gives 2025, which
    // stands, but 6 gives 2026 and so 2016. In 2029 digit 0 gives 2020, not 2030.
    void rokZCislice_data()
    {
        QTest::addColumn<int>("rok");
        QTest::addColumn<int>("cislice");
        QTest::addColumn<int>("result");
        QTest::newRow("2024: 0") << 2024 << 0 << 2020;
        QTest::newRow("2024: 5") << 2024 << 5 << 2025;
        QTest::newRow("2024: 6") << 2024 << 6 << 2016;
        QTest::newRow("2024: 9") << 2024 << 9 << 2019;
        QTest::newRow("2029: 0") << 2029 << 0 << 2020;
        QTest::newRow("2029: 9") << 2029 << 9 << 2029;
        QTest::newRow("2020: 1") << 2020 << 1 << 2021;
        QTest::newRow("2020: 2") << 2020 << 2 << 2012;
        QTest::newRow("2000: 5") << 2000 << 5 << 1995;
    }
    void rokZCislice()
    {
        QFETCH(int, rok);
        QFETCH(int, cislice);
        QFETCH(int, result);
        FixedClock clock(QDate(rok, 6, 15));
        QCOMPARE(RokZCislice(cislice), result);
    }

    void pocetZnaku_data()
    {
        QTest::addColumn<int>("pocet");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "1 znak";
        QTest::newRow("2") << 2 << "2 znaky";
        QTest::newRow("4") << 4 << "4 znaky";
        QTest::newRow("5") << 5 << "5 znaků";
        QTest::newRow("6") << 6 << "6 znaků";
        QTest::newRow("0") << 0 << "0 znaků";
    }
    void pocetZnaku()
    {
        QFETCH(int, pocet);
        QFETCH(QString, text);
        QCOMPARE(PocetZnaku(pocet), text);
    }

    // -1 stands for a part that cannot be read. The minor number needs a dot on both sides, so
    // 3.14 gives 3 and -1. Text that is there but is no number gives 0, as v7 does.
    void verze_data()
    {
        QTest::addColumn<QString>("verze");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::newRow("3.14.0") << "3.14.0" << 3 << 14;
        QTest::newRow("3.14") << "3.14" << 3 << -1;
        QTest::newRow(".1.2") << ".1.2" << -1 << -1;
        QTest::newRow("3..0") << "3..0" << 3 << -1;
        QTest::newRow("no dot") << "3" << -1 << -1;
        QTest::newRow("empty") << "" << -1 << -1;
        QTest::newRow("7.0.12") << "7.0.12" << 7 << 0;
        QTest::newRow("text before dot") << "v7.1.0" << 0 << 1;
    }
    void verze()
    {
        QFETCH(QString, verze);
        QFETCH(int, major);
        QFETCH(int, minor);
        QCOMPARE(VerzeMajor(verze), major);
        QCOMPARE(VerzeMinor(verze), minor);
    }

    // DalsiSlovo keeps the text, the delimiter and its position between calls. A call with a text
    // loads it and returns nothing; a call with a null text reads from it. pocet 0 asks for the
    // next token, a higher number for that token counted from the start.
    void dalsiSlovo()
    {
        int pocet = 0;
        QCOMPARE(DalsiSlovo("a,b,,c", ",", pocet), QString());
        QStringList slova;
        for (int i = 0; i < 5; ++i) {
            // Set anew for each read, since the call can change pocet. The ";" passed below has no
            // effect: the text is still split at the comma it was loaded with, and the gap between
            // two commas comes back as one blank.
            pocet = 0;
            slova << DalsiSlovo(QString(), ";", pocet);
        }
        QCOMPARE(slova, (QStringList{"a", "b", " ", "c", ""}));

        pocet = 2;
        QCOMPARE(DalsiSlovo(QString(), QString(), pocet), QString("b"));
        QCOMPARE(pocet, 0);
        pocet = 4;
        QCOMPARE(DalsiSlovo(QString(), QString(), pocet), QString("c"));
        pocet = 5;
        QCOMPARE(DalsiSlovo(QString(), QString(), pocet), QString());
        // Counting from the start leaves the position after that token.
        pocet = 1;
        QCOMPARE(DalsiSlovo(QString(), QString(), pocet), QString("a"));
        pocet = 0;
        QCOMPARE(DalsiSlovo(QString(), QString(), pocet), QString("b"));
    }

    // A delimiter of two characters counts as one break. The ;; at the end opens no further token,
    // so the third read reports the end.
    void dalsiSlovoLongDelimiter()
    {
        int pocet = 0;
        DalsiSlovo("create table x;;drop table y;;", ";;", pocet);
        QCOMPARE(DalsiSlovo(QString(), QString(), pocet), QString("create table x"));
        pocet = 0;
        QCOMPARE(DalsiSlovo(QString(), QString(), pocet), QString("drop table y"));
        pocet = 0;
        QCOMPARE(DalsiSlovo(QString(), QString(), pocet), QString());
    }

    void nastaveni()
    {
        TestFolder folder;
        QCOMPARE(NactiNastaveni("Rezervace", "0"), QString("0"));
        QCOMPARE(NactiNastaveni("Stanice"), QString());
        UlozNastaveni("Stanice", "Pokladna č. 1, přízemí");
        UlozNastaveni("Rezervace", "2");
        UlozNastaveni("SmlouvuVystavil", "");
        QCOMPARE(NactiNastaveni("Stanice"), QString("Pokladna č. 1, přízemí"));
        QCOMPARE(NactiNastaveni("Rezervace", "0"), QString("2"));
        QCOMPARE(NactiNastaveni("SmlouvuVystavil", "nikdo"), QString());
        // Kept in the test's own folder, under the section INFO.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "KelvorCK3");
        // Makes sure that the values written above went into the test's folder and not into the
        // user's own settings.
        QVERIFY2(s.fileName().startsWith(folder.path()), qPrintable(s.fileName()));
        QCOMPARE(s.value("INFO/Rezervace").toString(), QString("2"));
    }
};

QTEST_MAIN(TestRutiny)
#include "tst_rutiny.moc"
