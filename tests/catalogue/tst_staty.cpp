#include <QtTest>
#include <QPushButton>
#include <QSqlQuery>
#include "DataKatalogu.h"
#include "mainwindow/Formulare.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Kody.h"
#include "catalogue/RegistraceKatalogu.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"
#include "catalogue/frmKatalog.h"
#include "catalogue/frmStaty.h"

using namespace Staty;

static const char *const BezKodu = "Kód země musí být vyplněn. Údaje nebudou uloženy";

class TestStaty : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;

    static void ukaz(frmStaty &f, int Funkce)
    {
        f.setFunkce(Funkce);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(f.Nacteno());
    }
    // A cell typed in the grid: the value committed, its cell and row marked changed, the change reported.
    static void zmen(KelvorEdit *g, int r, int c, const QString &text)
    {
        g->setTMatrix(r, c, text);
        g->OznacUpravu(r, c);
        emit g->Change(QString(), text);
    }
    static int pridej(KelvorEdit *g, const QString &Kod, const QString &Popis)
    {
        g->Add();
        const int r = g->Rows() - 1;
        zmen(g, r, Stat, Kod);
        zmen(g, r, Staty::Popis, Popis);
        return r;
    }
    static int radek(KelvorEdit *g, const QString &Kod)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TMatrix(r, Stat) == Kod)
                return r;
        return -1;
    }
    static QStringList sloupec(KelvorEdit *g, int c)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TMatrix(r, c);
        return out;
    }
    static QStringList staty()
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset("select inter, stat, popis from k_staty order by inter");
        while (q.next())
            out << q.value(0).toString() + " " + q.value(1).toString().trimmed() + " " + q.value(2).toString();
        return out;
    }
    static int pocet(const QString &Sql) { return db().Scalar(Sql).toInt(); }

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "jan";
        PrihlasStanici();
        naplnKatalog(db());
        RegistrujKatalog();
    }
    void cleanup()
    {
        OdhlasStanici();
        Formulare::ZrusVse();
        m_t.reset();
    }

    // A row without a code stops the save before anything is written; two new rows and an
    // edited one are written in one save, the new ones under keys in row order.
    void ulozeni()
    {
        frmStaty f;
        ukaz(f, 0);
        QCOMPARE(f.windowTitle(), QString("Aktualizace států"));
        QCOMPARE(sloupec(f.PEdit, Stat), (QStringList{"CZ", "HR"}));
        const int a = pridej(f.PEdit, "SK", "Slovensko");
        const int b = pridej(f.PEdit, "", "Bez kódu");
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(p.texts(), QStringList{BezKodu});
        QCOMPARE(staty().size(), 2);
        QCOMPARE(f.PEdit->TMatrix(a, Stav), QString(StavRadku::Novy));

        zmen(f.PEdit, b, Stat, "AT");
        zmen(f.PEdit, radek(f.PEdit, "CZ"), Staty::Popis, "Česká republika");
        zavriOznameni();
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(staty(), (QStringList{"100 CZ Česká republika", "200 HR Chorvatsko", "1000 SK Slovensko", "1001 AT Bez kódu"}));
        QCOMPARE(f.PEdit->TMatrix(a, Inter), QString("1000"));
        QCOMPARE(f.PEdit->TMatrix(b, Inter), QString("1001"));
        QCOMPARE(sloupec(f.PEdit, Stav), QStringList(4, StavRadku::Beze));
        QVERIFY(!f.Zmeneno());
        // A row added and deleted again passes the check and writes nothing.
        const int c = pridej(f.PEdit, "", "");
        f.PEdit->setTMatrix(c, Stav, StavRadku::Smazany);
        zavriOznameni();
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(staty().size(), 4);
    }

    // A row edited in one cell writes its other cell as it was read: a tab stored in the
    // description, shown as a blank, stays.
    void tabulatorNedotceny()
    {
        db().Execute("update k_staty set popis=? where stat='HR'", {"Chor\tvatsko"});
        frmStaty f;
        ukaz(f, 0);
        const int hr = radek(f.PEdit, "HR");
        QCOMPARE(f.PEdit->TMatrix(hr, Staty::Popis), QString("Chor vatsko"));
        zmen(f.PEdit, hr, Stat, "HRV");
        ScriptedPrompt p;
        zavriOznameni();
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(db().Scalar("select popis from k_staty where inter=200").toString(), QString("Chor\tvatsko"));
        QCOMPARE(db().Scalar("select stat from k_staty where inter=200").toString().trimmed(), QString("HRV"));
    }

    // Another station renames a state (its tours follow) after this window read it: a change of
    // the description here writes only that, and the new code stays with the state and its
    // tours; the code committed here is carried to the tours as it is stored then.
    void prejmenovaniJinde()
    {
        frmStaty f;
        ukaz(f, 0);
        const int hr = radek(f.PEdit, "HR");
        const int tour = pocet("select count(*) from k_katalog where stat='HR'");
        QVERIFY(tour > 0);
        auto druha = m_t->otevri();
        druha->Execute("update k_katalog set stat='HRV' where stat='HR'");
        druha->Execute("update k_staty set stat='HRV', popis='Hrvatska' where inter=200");
        zmen(f.PEdit, hr, Staty::Popis, "Chorvatsko a ostrovy");
        ScriptedPrompt p;
        zavriOznameni();
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(staty(), (QStringList{"100 CZ Česko", "200 HRV Chorvatsko a ostrovy"}));
        QCOMPARE(pocet("select count(*) from k_katalog where stat='HRV'"), tour);
        zmen(f.PEdit, hr, Stat, "CRO");
        zavriOznameni();
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(pocet("select count(*) from k_katalog where stat='CRO'"), tour);
        QCOMPARE(pocet("select count(*) from k_katalog where stat in ('HR', 'HRV')"), 0);
    }

    // A duplicate code rolls everything back, the rows as they were; the retry sends them
    // all again (under a new key: the failed save's, taken before its transaction, stays unused).
    void duplicita()
    {
        frmStaty f;
        ukaz(f, 0);
        const int a = pridej(f.PEdit, "SK", "Slovensko");
        const int hr = radek(f.PEdit, "HR");
        zmen(f.PEdit, hr, Stat, "CZ");
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QCOMPARE(p.shown.size(), 1);
        QVERIFY(p.texts().first().startsWith("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n"));
        QCOMPARE(p.shown.first().title, QString("Aktualizace států"));
        QVERIFY(f.isVisible());
        QCOMPARE(staty(), (QStringList{"100 CZ Česko", "200 HR Chorvatsko"}));
        QCOMPARE(pocet("select count(*) from k_katalog where stat='HR'"), 1);
        QCOMPARE(f.PEdit->TMatrix(a, Inter), QString());
        QCOMPARE(f.PEdit->TMatrix(a, Stav), QString(StavRadku::Novy));
        QCOMPARE(f.PEdit->TMatrix(hr, Stav), QString(StavRadku::Zmeneny));
        QVERIFY(f.Zmeneno());

        // Renamed, the state's tours follow it.
        zmen(f.PEdit, hr, Stat, "HRV");
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(staty(), (QStringList{"100 CZ Česko", "200 HRV Chorvatsko", "1001 SK Slovensko"}));
        QCOMPARE(pocet("select count(*) from k_katalog where stat='HRV'"), 1);
    }

    // A state that tours use is not deleted, neither from the grid nor by the save; one
    // without tours goes with its accommodation templates.
    void smazani()
    {
        frmStaty f;
        ukaz(f, 0);
        ScriptedPrompt p;
        f.PEdit->setRow(radek(f.PEdit, "HR"));
        f.PEdit->setRowSel(f.PEdit->Row());
        p.answer(Prompt::Ok);
        f.PEdit->Delete();
        QCOMPARE(p.texts(), QStringList{"Stát je uveden u zájezdů. Nelze smazat."});
        QVERIFY(!f.PEdit->DeletedRow(radek(f.PEdit, "HR")));

        // Saved while a tour was written meanwhile: the save refuses it.
        f.PEdit->setRow(radek(f.PEdit, "CZ"));
        f.PEdit->setRowSel(f.PEdit->Row());
        p.answer(Prompt::Yes);
        f.PEdit->Delete();
        db().Execute("update k_katalog set stat='CZ' where inter=500");
        p.answer(Prompt::Ok);
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QVERIFY(p.texts().last().contains("Stát je uveden u zájezdů. Nelze smazat."));
        QCOMPARE(staty().size(), 2);

        db().Execute("update k_katalog set stat='HR' where inter=500");
        zavriOznameni();
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        QCOMPARE(staty(), QStringList{"200 HR Chorvatsko"});
        QCOMPARE(pocet("select count(*) from f_ubytovani where interstat=100"), 0);
        QCOMPARE(pocet("select count(*) from f_ubytovani where interstat=200"), 4);
    }

    // The view window gives back no lock, so the station keeps the update window's "AS";
    // the update window gives it back. Closing with unsaved changes asks first.
    void zavreni()
    {
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        auto zamek = [] { return pocet("select count(*) from s_kont where aplkod='AS'"); };
        {
            frmStaty v;
            ukaz(v, 1);
            QCOMPARE(v.windowTitle(), QString("Prohlížení států"));
            QVERIFY(v.cmdSave->isHidden());
            QVERIFY(v.cmdOK->isHidden());
            v.close();
            QCOMPARE(zamek(), 1);
        }
        frmStaty f;
        ukaz(f, 0);
        pridej(f.PEdit, "SK", "Slovensko");
        ScriptedPrompt p;
        p.answer(Prompt::No);
        f.close();
        QVERIFY(f.isVisible());
        QCOMPARE(zamek(), 1);
        p.answer(Prompt::Yes);
        f.close();
        QCOMPARE(zamek(), 0);
    }

    // The user comes back to a window: the view reads the states again, the update window
    // keeps what the user did.
    void navrat()
    {
        frmStaty prohlizeni, aktualizace;
        ukaz(prohlizeni, 1);
        ukaz(aktualizace, 0);
        db().Execute("insert into K_Staty (Inter, Stat, Popis) values (300, 'SK', 'Slovensko')");
        for (frmStaty *f : {&prohlizeni, &aktualizace}) {
            QEvent pryc(QEvent::WindowDeactivate), zpet(QEvent::WindowActivate);
            QApplication::sendEvent(f, &pryc);
            QApplication::sendEvent(f, &zpet);
        }
        QCOMPARE(sloupec(prohlizeni.PEdit, Stat), (QStringList{"CZ", "HR", "SK"}));
        QCOMPARE(sloupec(aktualizace.PEdit, Stat), (QStringList{"CZ", "HR"}));
    }

    // The tours of the current state open in a new catalogue window, own or commission.
    void zajezdy()
    {
        frmStaty f;
        ukaz(f, 1);
        f.PEdit->setRow(radek(f.PEdit, "HR"));
        f.cmdZajezdy_Click();
        f.cmdZajezdyPP_Click();
        QList<frmKatalog *> katalogy;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *k = qobject_cast<frmKatalog *>(w))
                katalogy << k;
        QCOMPARE(katalogy.size(), 2);
        QStringList titulky;
        for (frmKatalog *k : katalogy) {
            titulky << k->windowTitle();
            QCOMPARE(k->Stat(), QString("HR"));
            delete k;
        }
        titulky.sort();
        QCOMPARE(titulky, (QStringList{"HR - Katalog zájezdů - aktuální období", "HR - Provizní prodej - aktuální období"}));
    }
};

QTEST_MAIN(TestStaty)
#include "tst_staty.moc"
