#include <QtTest>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QLabel>
#include <QTimer>
#include "core/data/Database.h"
#include "helpers/Kody.h"
#include "helpers/Chyby.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Dialog.h"
#include "mainwindow/Registr.h"
#include "gridcontrol/Sloupce.h"
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "../contracts/VlaknoStanice.h"

namespace {

enum Sloupec { Klic, Nazev, PocetSloupcu };
const SloupecMrizky Sloupce[] = {
    {"Klic", 0, Zarovnani::Skryty, "Klic", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"Název", 2000, Zarovnani::Vlevo, "Nazev", TypSloupce::Text, 30},
};
static_assert(std::size(Sloupce) == PocetSloupcu);

// A list that counts its activations, the returns to it and the locks it gave back; one that
// cannot be read says so.
class Seznam : public Registr
{
public:
    bool lzeNacist = true;
    QString dotaz;   // what Načíst reads, when anything
    int aktivace = 0, navrat = 0, uvolneno = 0;
    void zmen() { bZmena = true; }
    void priAktivaci() { NactiPriAktivaci(); }

protected:
    void NactiData() override
    {
        if (!dotaz.isEmpty())
            db().OpenRecordset(dotaz);
    }
    bool Form_Load() override
    {
        if (!lzeNacist)
            Prompt::MsgBox("Seznam nelze načíst.", Prompt::OkOnly);
        return lzeNacist;
    }
    void Form_Activate() override { ++aktivace; }
    void Form_Navrat() override { ++navrat; }
    void UvolniZamek() override { ++uvolneno; }
};

// A modal window on its own that counts its activations and the returns to it.
class Karta : public Dialog
{
public:
    int aktivace = 0, navrat = 0;

protected:
    void Form_Activate() override { ++aktivace; }
    void Form_Navrat() override { ++navrat; }
};

} // namespace

class TestRegistr : public QObject
{
    Q_OBJECT

    // A modal dialog over Okno takes the activation and goes, as a message box does; the
    // window system gives the activation back.
    static void dialogNad(QWidget &Okno)
    {
        QDialog d(&Okno);
        QTimer::singleShot(0, &d, [&d] {
            QApplication::setActiveWindow(&d);
            d.reject();
        });
        d.exec();
        QApplication::setActiveWindow(&Okno);
        QCoreApplication::processEvents();
    }

    // A frame of child windows, shown and activated.
    static QMdiArea *ramec(QMainWindow &Okno)
    {
        auto *plocha = new QMdiArea;
        Okno.setCentralWidget(plocha);
        Okno.show();
        Okno.activateWindow();
        return plocha;
    }

private slots:
    // Activation is the list becoming the frame's active child, also as it opens; every one
    // but the first is a return. A dialog closing over the frame gives the frame back without
    // activating the list again.
    void aktivaceVRamu()
    {
        QMainWindow okno;
        QMdiArea *plocha = ramec(okno);
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        auto *a = new Seznam, *b = new Seznam;
        QMdiSubWindow *ramA = plocha->addSubWindow(a);
        ramA->show();
        QCOMPARE(a->aktivace, 1);
        QCOMPARE(a->navrat, 0);
        plocha->addSubWindow(b)->show();
        QCOMPARE(b->aktivace, 1);
        plocha->setActiveSubWindow(ramA);
        QCOMPARE(a->aktivace, 2);
        QCOMPARE(a->navrat, 1);

        dialogNad(okno);
        QCOMPARE(a->aktivace, 2);
        QCOMPARE(a->navrat, 1);
        QCOMPARE(b->aktivace, 1);
    }

    // A list that reads at its activations stays open in the frame while it cannot, and tries
    // again each time it becomes the active one; once read, it is activated as any other.
    void nacteniPriAktivaci()
    {
        QMainWindow okno;
        QMdiArea *plocha = ramec(okno);
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok).answer(Prompt::Ok);
        auto *a = new Seznam, *b = new Seznam;
        a->priAktivaci();
        a->lzeNacist = false;
        QMdiSubWindow *ramA = plocha->addSubWindow(a);
        ramA->show();
        QCoreApplication::processEvents();
        QMdiSubWindow *ramB = plocha->addSubWindow(b);
        ramB->show();
        plocha->setActiveSubWindow(ramA);
        QCoreApplication::processEvents();
        QCOMPARE(prompt.texts(), QStringList(2, "Seznam nelze načíst."));
        QVERIFY(a->isVisible());
        QVERIFY(!a->Nacteno());
        QCOMPARE(a->aktivace, 0);

        a->lzeNacist = true;
        plocha->setActiveSubWindow(ramB);
        plocha->setActiveSubWindow(ramA);
        QCoreApplication::processEvents();
        QVERIFY(a->Nacteno());
        QCOMPARE(a->aktivace, 1);
        QCOMPARE(a->navrat, 0);
        plocha->setActiveSubWindow(ramB);
        plocha->setActiveSubWindow(ramA);
        QCOMPARE(a->aktivace, 2);
        QCOMPARE(a->navrat, 1);
        QCOMPARE(prompt.shown.size(), 2);
    }

    // A window on its own is activated with its window. The return from a message box or
    // dialog over it is no activation; the return from another program is one.
    void aktivaceSamostatne()
    {
        Karta k;
        k.setModal(true);
        k.show();
        QVERIFY(QTest::qWaitForWindowActive(&k));
        QCOMPARE(k.aktivace, 1);

        dialogNad(k);
        QCOMPARE(k.aktivace, 1);
        QCOMPARE(k.navrat, 0);

        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&k);
        QCOMPARE(k.aktivace, 2);
        QCOMPARE(k.navrat, 1);
    }

    // Closing a changed list asks first and stays open on "Ne"; every way out gives the lock
    // back. A list that cannot be read goes at once, asking nothing.
    void zavreni()
    {
        ScriptedPrompt prompt;
        Seznam s;
        s.show();
        s.zmen();
        prompt.answer(Prompt::No).answer(Prompt::Yes);
        QVERIFY(!s.close());
        QCOMPARE(s.uvolneno, 0);
        QVERIFY(s.close());
        QCOMPARE(s.uvolneno, 1);
        QCOMPARE(prompt.texts(), QStringList(2, "Provedené změny nebudou zapsány. Pokračovat?"));

        prompt.clear();
        Seznam n;
        n.lzeNacist = false;
        n.zmen();
        prompt.answer(Prompt::Ok);
        n.show();
        QCoreApplication::processEvents();
        QVERIFY(!n.isVisible());
        QCOMPARE(n.uvolneno, 1);
        QCOMPARE(prompt.texts(), QStringList{"Seznam nelze načíst."});
    }

    // A list that cannot be read again says why under its caption, with the warning icon.
    void chybaNacteni()
    {
        TestDatabaze t(TestDatabaze::Prazdna);
        t.nastavJakoDb();
        ScriptedPrompt prompt;
        Seznam s;
        s.setWindowTitle("Přehled států");
        s.dotaz = "SELECT klic FROM chybi";
        s.show();
        prompt.answer(Prompt::Ok);
        QTest::mouseClick(s.findChild<QPushButton *>("cmdRef"), Qt::LeftButton);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown[0].text.startsWith(Chyba::DatabazeOdmitla), qPrintable(prompt.shown[0].text));
        QCOMPARE(prompt.shown[0].title, QString("Přehled států"));
        QCOMPARE(prompt.shown[0].icon, Prompt::Exclamation);
    }

    // A window of the frame that closes in front gives the front back to the one that was in
    // front when it opened, not to the frame's next window.
    void poprediOtevrenemu()
    {
        QMainWindow okno;
        QMdiArea *plocha = ramec(okno);
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        auto dite = [&](const QString &Titulek) {
            auto *w = new Seznam;
            w->setWindowTitle(Titulek);
            QMdiSubWindow *ram = plocha->addSubWindow(w);
            ram->setAttribute(Qt::WA_DeleteOnClose);
            ram->show();
            return ram;
        };
        QMdiSubWindow *staty = dite("Prohlížení států");
        QMdiSubWindow *prehled = dite("Přehled faktur");
        QMdiSubWindow *jiny = dite("Prohlížení zájezdů");
        plocha->setActiveSubWindow(prehled);
        QMdiSubWindow *editor = dite("Faktura");
        QCOMPARE(plocha->activeSubWindow(), editor);
        editor->close();
        QTRY_COMPARE(plocha->activeSubWindow(), prehled);
        // One closed behind the front leaves the front where it is.
        QMdiSubWindow *druhy = dite("Faktura");
        plocha->setActiveSubWindow(jiny);
        druhy->close();
        QCoreApplication::processEvents();
        QCOMPARE(plocha->activeSubWindow(), jiny);
        QVERIFY(staty->isVisible());
    }

    // A long fill lets events through, with the hourglass shown; a timer that queries the same
    // connection meanwhile (as the picture strip's does) takes no row from it.
    void naplneniPresCasovac()
    {
        TestDatabaze t(TestDatabaze::Prazdna);
        t.nastavJakoDb();
        Database &d = db();
        d.Execute("CREATE TABLE polozky (klic INTEGER, nazev VARCHAR(30))");
        {
            Transakce tr(d);
            for (int i = 1; i <= 2600; ++i)
                d.Execute("INSERT INTO polozky VALUES (?, ?)", {i, QString("Položka %1").arg(i)});
            tr.commit();
        }
        KelvorEdit g;
        g.setFreezeRows(1);
        g.setFreezeCols(1);
        g.setRows(1);
        DefinujSloupce(g, Sloupce);
        int dotazu = 0;
        QTimer casovac;
        casovac.setInterval(0);
        QObject::connect(&casovac, &QTimer::timeout, [&] {
            ++dotazu;
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            QCOMPARE(db().Scalar("SELECT count(*) FROM polozky").toInt(), 2600);
        });
        casovac.start();
        QSqlQuery q = d.OpenRecordset("SELECT klic, nazev FROM polozky ORDER BY klic");
        NaplnMrizku(g, q, [](const QSqlQuery &r) { return r.value(0).toString() + '\t' + r.value(1).toString(); });
        casovac.stop();
        QVERIFY(dotazu > 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(g.Rows() - 1, 2600);
        QCOMPARE(g.TMatrix(2600, Nazev), QString("Položka 2600"));
    }

    // A slot that fills the same grid again while its fill lets events through (a refresh on
    // activation): the grid ends with the later fill's rows, each once.
    void naplneniZnovu()
    {
        TestDatabaze t(TestDatabaze::Prazdna);
        t.nastavJakoDb();
        Database &d = db();
        d.Execute("CREATE TABLE polozky (klic INTEGER, nazev VARCHAR(30))");
        {
            Transakce tr(d);
            for (int i = 1; i <= 1600; ++i)
                d.Execute("INSERT INTO polozky VALUES (?, ?)", {i, QString("Položka %1").arg(i)});
            tr.commit();
        }
        KelvorEdit g;
        g.setFreezeRows(1);
        g.setFreezeCols(1);
        g.setRows(1);
        DefinujSloupce(g, Sloupce);
        auto radek = [](const QSqlQuery &r) { return r.value(0).toString() + '\t' + r.value(1).toString(); };
        bool znovu = false;
        QTimer::singleShot(0, [&] {
            znovu = true;
            d.Execute("DELETE FROM polozky WHERE klic > 1000");
            QSqlQuery q = d.OpenRecordset("SELECT klic, nazev FROM polozky ORDER BY klic");
            NaplnMrizku(g, q, radek);
        });
        QSqlQuery q = d.OpenRecordset("SELECT klic, nazev FROM polozky ORDER BY klic");
        NaplnMrizku(g, q, radek);
        QVERIFY(znovu);
        QCOMPARE(g.Rows() - 1, 1000);
        QCOMPARE(g.TMatrix(1000, Nazev), QString("Položka 1000"));
    }

    // A row the grid refuses (a tab within a cell: one cell more than the columns) ends the
    // fill there, and the label says how many of the query's rows are shown.
    void naplneniOdmitnutyRadek()
    {
        TestDatabaze t(TestDatabaze::Prazdna);
        t.nastavJakoDb();
        Database &d = db();
        d.Execute("CREATE TABLE polozky (klic INTEGER, nazev VARCHAR(30))");
        for (const auto &[klic, nazev] : {std::pair{1, "Alfa"}, {2, "Be\tta"}, {3, "Gama"}, {4, "Delta"}})
            d.Execute("INSERT INTO polozky VALUES (?, ?)", {klic, QString(nazev)});
        KelvorEdit g;
        g.setFreezeRows(1);
        g.setFreezeCols(1);
        g.setRows(1);
        DefinujSloupce(g, Sloupce);
        QSqlQuery q = d.OpenRecordset("SELECT klic, nazev FROM polozky ORDER BY klic");
        NaplnMrizku(g, q, [](const QSqlQuery &r) { return r.value(0).toString() + '\t' + r.value(1).toString(); });
        QVERIFY(g.AddError());
        QCOMPARE(g.Rows() - 1, 1);
        QCOMPARE(g.findChild<QLabel *>("lblRecord")->text(), QString("1 záznamů z 4"));
    }

    // Rows already read fill as a query does: a new fill starts at the first row, a refill
    // keeps the row of the same key current wherever it moved.
    void naplneniZRadku()
    {
        KelvorEdit g;
        g.setFreezeRows(1);
        g.setFreezeCols(1);
        g.setRows(1);
        DefinujSloupce(g, Sloupce);
        NaplnMrizku(g, QList<QStringList>{{"1", "Alfa"}, {"2", "Beta"}, {"3", "Gama"}});
        QCOMPARE(g.Rows() - 1, 3);
        QCOMPARE(g.Row(), 1);
        g.setRow(2);
        NaplnMrizku(g, QList<QStringList>{{"3", "Gama"}, {"4", "Delta"}, {"2", "Beta"}});
        QCOMPARE(g.TMatrix(g.Row(), Nazev), QString("Beta"));
        QCOMPARE(g.Rows() - 1, 3);
    }

    // A save of the rows takes the new rows' keys first, in one update, before any row is
    // written: with a changed row written first, a station that held the counters and then
    // wanted that row waited for the save, and the save for the counters (on the server a
    // deadlock). On the server, a save that waits for the counters holds no row meanwhile.
    void kliceNovychPredZamky()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        t.nastavJakoDb();
        Database &d = db();
        d.Execute("insert into K_Staty (Inter, Stat, Popis) values (1, 'QQA', 'První')");
        const int inter = d.Scalar("select Inter from S_Param").toInt();
        const PrikazRadku prikaz = [](Database &, const QStringList &r, QLatin1StringView Stav, const QList<int> &) -> PrikazSql {
            if (Stav == StavRadku::Novy)
                return {"insert into K_Staty (Inter, Stat, Popis) values (?, ?, ?)", {r[0].toInt(), r[1], r[2]}};
            return {"update K_Staty set Popis=? where Inter=?", {r[2], r[0].toInt()}};
        };
        QList<QStringList> radky{{"1", "QQA", "Změněný", StavRadku::Zmeneny},
                                 {"", "QQB", "Nový", StavRadku::Novy},
                                 {"", "QQC", "Další", StavRadku::Novy}};
        QList<PrikazSql> zaznam;
        d.Zaznam = &zaznam;
        UlozRadky(d, radky, {}, prikaz);
        d.Zaznam = nullptr;
        QVERIFY2(prvniZamek(zaznam).startsWith("UPDATE S_Param"), qPrintable(prvniZamek(zaznam)));
        QCOMPARE(radky[1][0], QString::number(inter));
        QCOMPARE(radky[2][0], QString::number(inter + 1));
        QCOMPARE(d.Scalar("select Inter from S_Param").toInt(), inter + 2);
        QCOMPARE(d.Scalar("select Popis from K_Staty where Inter=1").toString(), QString("Změněný"));

        if (!t.postgres())
            return;
        auto druha = t.otevri(), dohled = t.otevri();
        std::optional<Transakce> drzi(std::in_place, *druha);
        druha->OpenRecordset("select Inter from S_Param for update").next();
        QList<QStringList> dalsi{{"1", "QQA", "Zase", StavRadku::Zmeneny}, {"", "QQD", "Čtvrtý", StavRadku::Novy}};
        VlaknoStanice ukladani([&] {
            auto s = t.otevri();
            UlozRadky(*s, dalsi, {}, prikaz);
        });
        QVERIFY(dockejNaZamek(*dohled, 1, 5000));
        QCOMPARE(zkusZamknout(*dohled, {"select Inter from K_Staty where Inter=1 for update nowait"}), QString());
        drzi.reset();
        QVERIFY(ukladani.skonci());
        QCOMPARE(ukladani.chyba(), QString());
        QCOMPARE(d.Scalar("select Popis from K_Staty where Inter=1").toString(), QString("Zase"));
    }
};

QTEST_MAIN(TestRegistr)
#include "tst_registr.moc"
