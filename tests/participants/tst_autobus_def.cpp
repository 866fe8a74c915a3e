#include <QtTest>
#include "Ucastnici.h"
#include "TestDatabaze.h"
#include "ScriptedPrompt.h"
#include "participants/PlanAutobusu.h"
#include "participants/data/Autobusy.h"
#include "participants/frmAutobusDef.h"
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

// A plan with seats on the given positions, numbered by position.
static QList<int> plan(const QList<int> &Pozice)
{
    QList<int> p(PoziceAutobusu + 1, 0);
    for (int n : Pozice)
        p[n] = n;
    return p;
}

// Clicks a button; a "Změny byly uloženy" notice that it shows is closed.
static void klikni(QPushButton *b)
{
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "SaveBox")
            w->close();
    });
    QTest::mouseClick(b, Qt::LeftButton);
}

class TestAutobusDef : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataUcastniku> m_d;
    std::unique_ptr<frmAutobusDef> f;

    // The editor shown, with the layout at list position Index loaded.
    void otevri(int Index = 0)
    {
        f = std::make_unique<frmAutobusDef>();
        f->show();
        if (Index != 0)
            f->com->setCurrentIndex(Index);
        QVERIFY(f->tmr->isActive());
        f->tmr_Timer();
    }
    void zmenCislo(int n) { f->cmd_MouseUp(n, QPoint()); f->mnuCisla->close(); f->mnuCislaZ_Click(); }

private slots:
    void init() { m_d = std::make_unique<DataUcastniku>(); }
    void cleanup()
    {
        f.reset();
        m_d.reset();
    }

    // A new window: "Nový autobus", 65 white positions and no seat; a new layout stores each seat
    // under its position's number.
    void novyAutobus()
    {
        otevri();
        QCOMPARE(f->windowTitle(), "Definice autobusu");
        QCOMPARE(f->com->count(), 1);
        QCOMPARE(f->com->currentText(), "Nový autobus");
        QVERIFY(!f->cmdRen->isEnabled());
        QVERIFY(!f->cmdDel->isEnabled());
        for (int n = 1; n <= PoziceAutobusu; ++n) {
            QVERIFY(f->plan->pic[n]->isVisible());
            QVERIFY(!f->plan->JeMisto(n));
        }
        QTest::mouseClick(f->plan->pic[7], Qt::LeftButton);
        QTest::mouseClick(f->plan->pic[8], Qt::LeftButton);
        QTest::mouseClick(f->plan->cmd[8], Qt::LeftButton);
        QVERIFY(f->plan->JeMisto(7));
        QVERIFY(!f->plan->JeMisto(8));
        QVERIFY(f->Zmeneno());

        ScriptedPrompt sp;
        sp.text("Setra");
        klikni(f->cmdOK);
        QCOMPARE(sp.shown.first().text, "Zadejte typ(název) autobusu.");
        QVERIFY(f->result() == QDialog::Accepted);
        const QList<DefiniceAutobusu> a = NactiAutobusy(db());
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].Typ, "Setra");
        QCOMPARE(NactiRozlozeni(db(), a[0].Inter).value(), plan({7}));
    }

    // A new layout named as a stored one is selected by its key after "Uložit"; the stored one
    // keeps its plan.
    void novyStejnehoJmena()
    {
        const int stary = UlozAutobus(db(), 0, "Setra", plan({1}));
        otevri();
        QTest::mouseClick(f->plan->pic[2], Qt::LeftButton);
        ScriptedPrompt sp;
        sp.text("Setra");
        klikni(f->cmdSave);
        const int novy = f->com->currentData().toInt();
        QVERIFY(novy != stary && novy != 0);
        QCOMPARE(f->com->count(), 3);
        QVERIFY(!f->Zmeneno());
        QVERIFY(f->cmdDel->isEnabled());
        QCOMPARE(NactiRozlozeni(db(), novy).value(), plan({2}));
        QTest::mouseClick(f->plan->pic[3], Qt::LeftButton);
        klikni(f->cmdSave);
        QCOMPARE(NactiRozlozeni(db(), novy).value(), plan({2, 3}));
        QCOMPARE(NactiRozlozeni(db(), stary).value(), plan({1}));
    }

    // Cancelling the name writes nothing and keeps the plan.
    void novyBezNazvu()
    {
        otevri();
        QTest::mouseClick(f->plan->pic[1], Qt::LeftButton);
        ScriptedPrompt sp;
        sp.cancelInput();
        QVERIFY(!f->UlozAutobus(false));
        QCOMPARE(NactiAutobusy(db()).size(), 0);
        QVERIFY(f->Zmeneno());
    }

    void zmenaCisla_data()
    {
        QTest::addColumn<QString>("odpoved");   // "" cancels
        QTest::addColumn<QString>("cislo");
        QTest::addColumn<bool>("odmitnuto");
        QTest::newRow("7") << "7" << "7" << false;
        QTest::newRow("0") << "0" << "3" << true;
        QTest::newRow("-1") << "-1" << "3" << true;
        QTest::newRow("40000") << "40000" << "3" << true;
        QTest::newRow("x") << "x" << "3" << true;
        QTest::newRow("Cancel") << "" << "3" << false;
    }
    // "Změnit číslo" takes whole numbers 1 to 32767 and marks the plan changed.
    void zmenaCisla()
    {
        QFETCH(QString, odpoved);
        QFETCH(QString, cislo);
        QFETCH(bool, odmitnuto);
        otevri();
        f->plan->UkazMisto(3, true);   // as a loaded layout: unchanged
        ScriptedPrompt sp;
        odpoved.isEmpty() ? sp.cancelInput() : sp.text(odpoved);
        if (odmitnuto)
            sp.answer(Prompt::Ok);
        zmenCislo(3);
        QCOMPARE(sp.shown.first().text, "Nové číslo místa");
        QCOMPARE(sp.shown.first().defaultText, "3");
        QCOMPARE(f->plan->txtCislo[3]->text(), cislo);
        if (odmitnuto)
            QCOMPARE(sp.shown.last().text, "Číslo místa musí být celé číslo od 1 do 32767.");
        QCOMPARE(f->Zmeneno(), cislo == "7");
    }

    // "05" is the number 5: two seats with it cannot be saved.
    void stejnaCisla()
    {
        otevri();
        QTest::mouseClick(f->plan->pic[1], Qt::LeftButton);
        QTest::mouseClick(f->plan->pic[2], Qt::LeftButton);
        ScriptedPrompt sp;
        sp.text("5").text("05").answer(Prompt::Ok);
        zmenCislo(1);
        zmenCislo(2);
        QVERIFY(!f->UlozAutobus(true));
        QCOMPARE(sp.shown.last().text, TextStejnaCisla);
        QCOMPARE(NactiAutobusy(db()).size(), 0);
    }

    // Renumbering marks the plan changed, so "Konec" asks; "Ne" keeps the window.
    void precislovaniAKonec()
    {
        const int k = UlozAutobus(db(), 0, "Setra", plan({1, 2, 3, 4, 5}));
        otevri(1);
        ScriptedPrompt sp;
        sp.answer(Prompt::Yes).answer(Prompt::No);
        f->cmd_MouseUp(1, QPoint());
        f->mnuCisla->close();
        f->mnuCislaP[int(Cislovani::RadyZprava)]->trigger();
        QCOMPARE(sp.shown.first().text, "Přečíslovat?");
        QCOMPARE(f->plan->Cisla().mid(1, 5), (QList<int>{5, 4, 3, 2, 1}));
        klikni(f->cmdEnd);
        QCOMPARE(sp.shown.last().text, "Provedené změny nebudou zapsány. Pokračovat?");
        QVERIFY(f->isVisible());
        QCOMPARE(NactiRozlozeni(db(), k).value(), plan({1, 2, 3, 4, 5}));
    }

    // Choosing another layout with changes asks; "Ne" goes back and keeps the plan.
    void vyberSeZmenami()
    {
        UlozAutobus(db(), 0, "Setra", plan({1}));
        UlozAutobus(db(), 0, "Karosa", plan({2}));
        otevri(1);
        QTest::mouseClick(f->plan->pic[10], Qt::LeftButton);
        ScriptedPrompt sp;
        sp.answer(Prompt::No);
        f->com->setCurrentIndex(2);
        QCOMPARE(sp.shown.first().text, "Provedené změny nebyly zapsány. Pokračovat?");
        QCOMPARE(f->com->currentText(), "Setra");
        QVERIFY(f->plan->JeMisto(10));
        sp.answer(Prompt::Yes);
        f->com->setCurrentIndex(2);
        f->tmr_Timer();
        QVERIFY(f->plan->JeMisto(2));
        QVERIFY(!f->plan->JeMisto(1));
        QVERIFY(!f->Zmeneno());
    }

    // A rename to a name another layout has keeps the renamed one selected, with its plan.
    void prejmenovani()
    {
        UlozAutobus(db(), 0, "Setra", plan({1}));
        const int karosa = UlozAutobus(db(), 0, "Karosa", plan({2}));
        otevri(2);
        QTest::mouseClick(f->plan->pic[3], Qt::LeftButton);
        ScriptedPrompt sp;
        sp.text("Setra");
        QTest::mouseClick(f->cmdRen, Qt::LeftButton);
        QCOMPARE(f->com->currentData().toInt(), karosa);
        QCOMPARE(f->com->currentText(), "Setra");
        QCOMPARE(TypAutobusu(db(), karosa).value(), "Setra");
        QVERIFY(f->plan->JeMisto(3));
        sp.answer(Prompt::Ok);   // no SaveBox: OK closes
        QVERIFY(f->UlozAutobus(true));
        QCOMPARE(NactiRozlozeni(db(), karosa).value(), plan({2, 3}));
    }

    // A layout in use is not deleted; an unused one with changes goes without writing them.
    void zruseni()
    {
        const int setra = UlozAutobus(db(), 0, "Setra", plan({1}));
        const int karosa = UlozAutobus(db(), 0, "Karosa", plan({2}));
        UlozObsazeni(db(), 100, {setra, {}}, {0, 10});
        otevri(1);
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        QTest::mouseClick(f->cmdDel, Qt::LeftButton);
        QCOMPARE(sp.shown.last().text, "Definici autobusu nelze zrušit. Je navedena v zájezdech.");
        QVERIFY(NactiRozlozeni(db(), setra));

        f->com->setCurrentIndex(2);
        f->tmr_Timer();
        QTest::mouseClick(f->plan->pic[20], Qt::LeftButton);
        sp.answer(Prompt::Yes);
        QTest::mouseClick(f->cmdDel, Qt::LeftButton);
        QCOMPARE(sp.shown.last().text, "Zrušit definici autobusu 'Karosa' ?");
        QVERIFY(!NactiRozlozeni(db(), karosa));
        QCOMPARE(NactiRozlozeni(db(), setra).value(), plan({1}));
        QCOMPARE(f->com->currentText(), "Nový autobus");
        QCOMPARE(f->com->count(), 2);
        QVERIFY(!f->Zmeneno());
        QVERIFY(!f->plan->JeMisto(20));
        QVERIFY(!f->cmdDel->isEnabled());
    }

    // A layout deleted at another station before its load falls back to "Nový autobus".
    void smazanJinde()
    {
        const int k = UlozAutobus(db(), 0, "Setra", plan({1}));
        f = std::make_unique<frmAutobusDef>();
        f->show();
        f->tmr_Timer();
        SmazAutobus(db(), k);
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        f->com->setCurrentIndex(1);
        f->tmr_Timer();
        QCOMPARE(sp.shown.first().text, TextAutobusNeexistuje);
        QCOMPARE(f->com->count(), 1);
        QCOMPARE(f->com->currentText(), "Nový autobus");
    }

    // A save that fails says so and keeps the plan and its changes.
    void chybaUlozeni()
    {
        const int k = UlozAutobus(db(), 0, "Setra", plan({1}));
        otevri(1);
        QTest::mouseClick(f->plan->pic[2], Qt::LeftButton);
        db().Execute("drop table S_Autobus");
        ScriptedPrompt sp;
        sp.answer(Prompt::Ok);
        QVERIFY(!f->UlozAutobus(false));
        QVERIFY(sp.shown.first().text.startsWith("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n"));
        QCOMPARE(sp.shown.first().icon, Prompt::Critical);
        QVERIFY(f->Zmeneno());
        QVERIFY(f->plan->JeMisto(2));
        Q_UNUSED(k);
    }
};

QTEST_MAIN(TestAutobusDef)
#include "tst_autobus_def.moc"
