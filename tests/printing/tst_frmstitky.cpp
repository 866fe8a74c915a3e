/*
 * Tests the label settings form frmStitky against a new test database for each test. The form
 * keeps its values in table S_Stitky, and the tests read that table directly to see what opening,
 * saving, cancelling or a failed save leaves there. Modal windows would stop a test, so their
 * handling is prepared before the click: ScriptedPrompt holds the answers to questions, and zero
 * timers act inside the notice or the form itself. The last test goes through the main window's
 * menu and also checks the lock in S_Kont.
 */
#include <QtTest>
#include <QMenu>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include "printing/data/ArchStitku.h"
#include "DruhaStanice.h"
#include "mainwindow/Formulare.h"
#include "printing/RegistraceTisku.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"
#include "mainwindow/frmMain.h"
#include "printing/frmStitky.h"

namespace {

// Puts all rows into one flat list, so an empty table gives an empty list and a second row would
// give 18 values instead of 9. A NULL reads as 0 here.
QList<int> Radek()
{
    QList<int> r;
    // The tests rely on this column order: the first value is SH and index 6 is Width.
    QSqlQuery q = db().OpenRecordset(
        QStringLiteral("SELECT SH, SL, SpaceT, SpaceL, SpaceH, SpaceV, Width, Height, Cary FROM S_Stitky"));
    while (q.next())
        for (int i = 0; i < 9; ++i)
            r << q.value(i).toInt();
    return r;
}

// Reads the locks of station PC1 only, so a lock held by PC2 does not appear in the list.
QStringList Zamky()
{
    QStringList z;
    QSqlQuery q = db().OpenRecordset(QStringLiteral("SELECT AplKod FROM S_Kont WHERE Stanice = 'PC1' AND AplKod <> ''"));
    while (q.next())
        z << q.value(0).toString();
    return z;
}

// Closes the notice that a save shows, and gives its text.
QString *ZavriOznameni()
{
    // Static because the timer writes to it after this function has returned and the caller still
    // holds the pointer. The next call empties it again.
    static QString text;
    text.clear();
    // Call this before the click that saves. The notice is modal, so the timer fires in its event
    // loop and closes it; otherwise the click would not return. If another window is active the
    // text stays empty.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == QLatin1String("SaveBox")) {
            text = w->findChild<QLabel *>(QStringLiteral("lbl"))->text();
            w->close();
        }
    });
    return &text;
}

} // namespace

class tst_FrmStitky : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        // Must be the station name that Zamky looks for.
        App::Stanice = QStringLiteral("PC1");
        App::Login = QStringLiteral("jan");
        PrihlasStanici();
    }
    void cleanup()
    {
        // The station signs off while the database object still exists; that object goes last.
        OdhlasStanici();
        Formulare::ZrusVse();
        m_t.reset();
    }

    // The first opening inserts the default row, which stays after "&Konec".
    void prvniOtevreni()
    {
        // The table is empty until the form is constructed, so the row checked below comes from
        // the constructor.
        QCOMPARE(Radek(), QList<int>{});
        ScriptedPrompt sp;
        frmStitky f;
        const QList<int> vychozi{5, 5, 0, 0, 0, 0, 70, 36, 0};
        QCOMPARE(Radek(), vychozi);
        QCOMPARE(f.txtSL->value(), 5);
        QCOMPARE(f.txtWidth->value(), 70);
        QCOMPARE(f.txtHeight->value(), 36);
        QVERIFY(!f.chk->isChecked());
        QVERIFY(!f.Zmeneno());
        QCOMPARE(f.windowTitle(), QStringLiteral("Štítky"));
        QCOMPARE(f.txtSpaceH->toolTip(), QStringLiteral("Vzdálenost mezi jednotlivými štítky - vodorovně"));
        QCOMPARE(f.cmdKonec->toolTip(), QStringLiteral("Konec bez zápisu"));
        // The tab order runs over the sketch from the left margin.
        QList<QWidget *> poradi;
        // The focus chain is a ring, so the walk stops after twelve hits. Widgets that Tab does
        // not reach and Qt's inner children, named "qt_...", are passed over.
        for (QWidget *w = f.txtSL; poradi.size() < 12; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().startsWith(QLatin1String("qt_")))
                poradi << w;
        QCOMPARE(poradi, (QList<QWidget *>{f.txtSL, f.txtSH, f.txtSpaceL, f.txtSpaceT, f.txtHeight, f.txtWidth,
                                           f.txtSpaceV, f.txtSpaceH, f.cmdSave, f.cmdOK, f.cmdKonec, f.chk}));
        f.cmdKonec->click();
        QCOMPARE(f.result(), int(QDialog::Rejected));
        // No edit was made, so closing asked nothing.
        QVERIFY(sp.shown.isEmpty());
        QCOMPARE(Radek(), vychozi);
        // A second form finds the row and adds no other.
        frmStitky znovu;
        QCOMPARE(Radek(), vychozi);
    }

    // "&Uložit" without an edit writes nothing and still says so.
    void ulozitBezZmen()
    {
        frmStitky f;
        // Changes the row after the form has loaded 5. If the save wrote the loaded values back,
        // the 9 would be lost.
        db().Execute(QStringLiteral("UPDATE S_Stitky SET SH = 9"));
        const QString *oznameni = ZavriOznameni();
        f.cmdSave->click();
        QCOMPARE(*oznameni, QStringLiteral("Změny byly uloženy"));
        QCOMPARE(Radek().first(), 9);
    }

    // Saves three edited numbers and the ticked box, then reads them back through a new form.
    void ulozeni()
    {
        frmStitky f;
        // isVisible is true only when the parents are shown too, so the lines can be checked only
        // on a shown form.
        f.show();
        f.txtSH->setValue(12);
        f.txtSpaceV->setValue(-3);
        f.txtWidth->setValue(65);
        QVERIFY(f.Zmeneno());
        QTest::mouseClick(f.chk, Qt::LeftButton);
        for (QFrame *l : f.Lin)
            QVERIFY(l->isVisible());
        f.cmdOK->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(!f.isVisible());
        QCOMPARE(Radek(), (QList<int>{12, 5, 0, 0, 0, -3, 65, 36, 1}));
        frmStitky znovu;
        // Loading a stored tick must not count as a change.
        QVERIFY(znovu.chk->isChecked() && !znovu.Zmeneno());
    }

    // One change writes that field alone: a NULL shown as 0, a value beyond its box and a
    // stored Cary other than 1 stay as stored.
    void jedinaZmena()
    {
        db().Execute(QStringLiteral("INSERT INTO S_Stitky (SH, SL, SpaceT, SpaceL, SpaceH, SpaceV, Width, Height, Cary) "
                                    "VALUES (NULL, 5000, -7000, 0, NULL, 2, 70, NULL, 3)"));
        // Unlike Radek, this keeps NULL apart from 0.
        auto vypis = [] {
            QStringList r;
            QSqlQuery q = db().OpenRecordset(
                QStringLiteral("SELECT SH, SL, SpaceT, SpaceL, SpaceH, SpaceV, Width, Height, Cary FROM S_Stitky"));
            while (q.next())
                for (int i = 0; i < 9; ++i)
                    r << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            return r;
        };
        const QStringList pred = vypis();
        QCOMPARE(pred.size(), 9);
        frmStitky f;
        const QString *oznameni = ZavriOznameni();
        f.cmdSave->click();
        QCOMPARE(*oznameni, QStringLiteral("Změny byly uloženy"));
        QCOMPARE(vypis(), pred);
        f.txtWidth->setValue(65);
        f.cmdOK->click();
        QStringList po = pred;
        // Index 6 is Width, the one field edited, which goes from 70 to 65.
        po[6] = QStringLiteral("65");
        QCOMPARE(vypis(), po);
    }

    // Ticking the box is a change: No at the question keeps the form, Yes closes it unsaved.
    void zavreniSeZmenou()
    {
        frmStitky f;
        f.show();
        QTest::mouseClick(f.chk, Qt::LeftButton);
        // The second click brings the box back to unticked, yet the form still counts as changed
        // and asks on closing.
        QTest::mouseClick(f.chk, Qt::LeftButton);
        QVERIFY(!f.Lin[0]->isVisible());
        ScriptedPrompt sp;
        // The answers are used in order: No for the button, Yes for the later close().
        sp.answer(Prompt::No).answer(Prompt::Yes);
        f.cmdKonec->click();
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("Provedené změny nebudou zapsány. Pokračovat?")});
        QCOMPARE(sp.shown.first().title, QStringLiteral("Štítky"));
        QVERIFY(f.isVisible());
        f.close();
        QVERIFY(!f.isVisible());
        QCOMPARE(Radek(), (QList<int>{5, 5, 0, 0, 0, 0, 70, 36, 0}));
    }

    // A save that fails keeps the form open with its edits.
    void chybaUlozeni()
    {
        frmStitky f;
        f.show();
        f.txtHeight->setValue(40);
        // With the table gone the write fails. The edit above is needed, because a save without
        // changes writes nothing.
        db().Execute(QStringLiteral("DROP TABLE S_Stitky"));
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        f.cmdOK->click();
        QVERIFY(sp.texts().value(0).startsWith(QStringLiteral("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n")));
        QCOMPARE(sp.shown.first().icon, Prompt::Critical);
        QVERIFY(f.isVisible() && f.Zmeneno());
        QCOMPARE(f.txtHeight->value(), 40);
        // The edit is still pending, so closing asks once more.
        sp.answer(Prompt::Yes);
        f.close();
    }

    // "Systém" - "Štítky" opens the form under the lock "NT", which it gives back when it
    // closes; while another station holds the lock the form does not open.
    void polozkaMenu()
    {
        RegistrujTisk();
        ScriptedPrompt sp;
        frmMain okno;
        // QMenu sends this signal just before it opens. The menu is never opened here, so the test
        // sends it before looking at the item.
        emit okno.findChild<QMenu *>("mnuSys")->aboutToShow();
        QAction *stitky = okno.findChild<QAction *>(QStringLiteral("mnuStitky"));
        QVERIFY(stitky && stitky->isEnabled());
        QStringList zamkyBehem;
        bool otevreno = false;
        // Queued before trigger(), which does not return while the modal form is open. It reads
        // the locks with the form open and then closes it.
        QTimer::singleShot(0, [&] {
            auto *f = qobject_cast<frmStitky *>(QApplication::activeModalWidget());
            otevreno = f != nullptr;
            zamkyBehem = Zamky();
            if (f)
                f->cmdKonec->click();
        });
        stitky->trigger();
        QVERIFY(otevreno);
        QCOMPARE(zamkyBehem, QStringList{QStringLiteral("NT")});
        QVERIFY(Zamky().isEmpty());

        // PC2 now holds the lock "NT" for user eva, and the message below must name both.
        DruhaStanice pc2(*m_t, QStringLiteral("PC2"), QStringLiteral("eva"), QStringLiteral("NT"),
                         QStringLiteral("Nastavení tisku štítků"));
        QVERIFY(pc2.ok());
        sp.answer(Prompt::Ok);
        otevreno = false;
        QTimer::singleShot(0, [&] {
            otevreno = qobject_cast<frmStitky *>(QApplication::activeModalWidget()) != nullptr;
        });
        stitky->trigger();
        QCOMPARE(sp.texts(), QStringList{QStringLiteral("S touto funkcí již pracuje uživatel 'eva' na stanici 'PC2'")});
        // No form opened, so no event loop has run the timer yet. Without this call the check
        // below would pass without having looked.
        QCoreApplication::processEvents();
        QVERIFY(!otevreno);
        QVERIFY(Zamky().isEmpty());
    }

private:
    std::unique_ptr<TestDatabaze> m_t;
};

KELVOR_TEST_MAIN(tst_FrmStitky)
#include "tst_frmstitky.moc"
