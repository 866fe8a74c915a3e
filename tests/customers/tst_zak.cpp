/*
 * Tests the customer list dialog frmZak: which people a surname prefix or the start of a birth
 * number finds, in what order, and how a row is picked, the list left or a new person added. Each
 * test stores its people with pridejZakaznika, gives the dialog its search before showing it, then
 * works the grid PEdit or the buttons. Results are read from the grid's texts and from a spy on
 * Selected, whose argument is the picked person's key. The fixture is rebuilt around each run,
 * data rows included, so the expected lists hold only people stored in that run.
 */
#include <QtTest>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include "gridcontrol/KelvorEdit.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "ZakazniciTest.h"
#include "customers/frmZak.h"
#include "customers/frmZakaznik.h"

class TestZak : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataZakazniku> m_d;

    // A failed QVERIFY returns from this helper alone: QtTest records the failure, but the calling
    // test runs on.
    static void ukaz(frmZak &f)
    {
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
    }
    // The surnames of the list, in its order.
    static QStringList prijmeni(const frmZak &f)
    {
        QStringList out;
        // Row 0 is the grid's header, so people start at row 1. Column 0 holds the key and column
        // 1 the surname.
        for (int r = 1; r < f.PEdit->Rows(); ++r)
            out << f.PEdit->TMatrix(r, 1);
        return out;
    }
    static void klikni(frmZak &f, int radek)
    {
        auto *flg = f.PEdit->findChild<QTableView *>("flg");
        // The click lands in the middle of the cell's rectangle on the viewport, so the dialog has
        // to be shown first.
        QTest::mouseClick(flg->viewport(), Qt::LeftButton, {}, flg->visualRect(flg->model()->index(radek, 2)).center());
    }

private slots:
    void init() { m_d = std::make_unique<DataZakazniku>(); }
    void cleanup() { m_d.reset(); }

    // The prefix matches from the start, case ignored, Czech order; its pattern characters
    // and an apostrophe are only letters.
    void seznam_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Nov") << "Nov" << QStringList{"nováček", "Novák", "Nováková", "Novotný"};
        QTest::newRow("apostrophe") << "O'" << QStringList{"O'Neil"};
        // "Abxc" is stored too and would join the result if % stood for any run of characters.
        QTest::newRow("percent") << "Ab%" << QStringList{"Ab%c"};
        // As a wildcard the underscore would also let in "Axb", "Abxc" and "Ab%c".
        QTest::newRow("underscore") << "A_" << QStringList{"A_b"};
    }
    void seznam()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, names);
        for (const char *n : {"Novák", "Němec", "Novotný", "Nováková", "nováček", "O'Neil", "Ab%c", "Abxc", "A_b", "Axb",
                              "Cíl", "Chalupa"})
            pridejZakaznika(QString::fromUtf8(n), "Jan");
        ScriptedPrompt p;
        frmZak f;
        f.Najdi(prefix);
        ukaz(f);
        QCOMPARE(prijmeni(f), names);
        QCOMPARE(f.PEdit->Row(), 1);
        QCOMPARE(f.PEdit->Col(), 1);
        QCOMPARE(f.windowTitle(), QString("Vyhledání zákazníka"));
        QVERIFY(p.shown.isEmpty());
    }

    void rodneCislo()
    {
        const int a = pridejZakaznika("Bílá");
        const int b = pridejZakaznika("Adam");
        pridejZakaznika("Cejn");
        db().Execute("update F_Zakaz set rcislo='805515/1234', datnarozeni='1980-05-15' where inter=?", {a});
        db().Execute("update F_Zakaz set rcislo='801231/0001' where inter=?", {b});
        ScriptedPrompt p;
        frmZak f;
        f.Najdi(" ");
        f.NajdiRC("80");
        ukaz(f);
        // Both numbers start with 80 and Cejn has none. Adam was stored second but comes first, so
        // the order follows the surname and not the key.
        QCOMPARE(prijmeni(f), QStringList({"Adam", "Bílá"}));
        QCOMPARE(f.PEdit->TMatrix(2, 4), QString("15.05.1980"));
    }

    // A click picks its row once, after the grid's event; the list then closes.
    void vyberKliknutim()
    {
        pridejZakaznika("Novák");
        const int k = pridejZakaznika("Novotný");
        ScriptedPrompt p;
        frmZak f;
        f.Najdi("Nov");
        QSignalSpy spy(&f, &frmZak::Selected);
        ukaz(f);
        klikni(f, 2);
        // The second click arrives while the list is still open, because the pick waits for the
        // event loop. It must not raise a second Selected.
        klikni(f, 2);
        QVERIFY(f.isVisible());
        QTRY_VERIFY(!f.isVisible());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), k);
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    void vyberEnterem()
    {
        const int k = pridejZakaznika("Novák");
        ScriptedPrompt p;
        frmZak f;
        f.Najdi("Nov");
        QSignalSpy spy(&f, &frmZak::Selected);
        ukaz(f);
        // Qt signals are public, so the test raises the grid's own event in place of a key press.
        emit f.PEdit->Vyber();
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), k);
    }

    void bezVyberu()
    {
        pridejZakaznika("Novák");
        ScriptedPrompt p;
        frmZak f;
        f.Najdi("Nov");
        QSignalSpy spy(&f, &frmZak::Selected);
        ukaz(f);
        QTest::mouseClick(f.cmdKonec, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        frmZak g;
        g.Najdi("Nov");
        QSignalSpy spyG(&g, &frmZak::Selected);
        ukaz(g);
        emit g.PEdit->Konec();
        QVERIFY(!g.isVisible());
        // Everybody deleted meanwhile: a pick from the empty list does nothing.
        frmZak h;
        // No stored surname starts with "Xyz", so the grid has no person to pick.
        h.Najdi("Xyz");
        QSignalSpy spyH(&h, &frmZak::Selected);
        ukaz(h);
        QTest::mouseClick(h.cmdOK, Qt::LeftButton);
        QVERIFY(h.isVisible());
        QCOMPARE(spy.count() + spyG.count() + spyH.count(), 0);
    }

    // A person entered through "&Navedení" comes back only by being picked from the list
    // read again; the row current before stays current.
    void navedeni()
    {
        pridejZakaznika("Novák");
        const int k = pridejZakaznika("Novotný");
        ScriptedPrompt p;
        frmZak f;
        f.Najdi("Nov");
        f.Smlouva(1, k);
        QSignalSpy spy(&f, &frmZak::Selected);
        ukaz(f);
        f.PEdit->setRow(2);
        bool karta = false;
        // Queued before the click, because cmdNew does not return until the modal card closes; the
        // step runs inside the card's event loop.
        QTimer::singleShot(0, [&] {
            auto *c = qobject_cast<frmZakaznik *>(QApplication::activeModalWidget());
            QVERIFY(c);
            karta = true;
            QCOMPARE(c->windowTitle(), QString("Navedení nového zákazníka"));
            QVERIFY(c->txtPrijmeni->text().isEmpty());
            QVERIFY(c->chkSmlouva->isVisibleTo(c));
            c->txtPrijmeni->setText("Nováček");
            QTest::mouseClick(c->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(f.cmdNew, Qt::LeftButton);
        // A failed check in the queued step ends only that step. This flag shows that the step ran
        // and found the card.
        QVERIFY(karta);
        QCOMPARE(prijmeni(f), QStringList({"Nováček", "Novák", "Novotný"}));
        // Novotný moves from row 2 to row 3 once Nováček is listed first, so the current row is
        // checked by its key and not by its number.
        QCOMPARE(f.PEdit->TMatrix(f.PEdit->Row(), 0), QString::number(k));
        QVERIFY(f.isVisible());
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_MAIN(TestZak)
#include "tst_zak.moc"
