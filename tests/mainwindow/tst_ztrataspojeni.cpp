#include <QtTest>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include "HlavniOknoTest.h"
#include "TestDatabaze.h"
#include "ScriptedPrompt.h"
#include "core/data/Database.h"
#include "core/Stanice.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/Sloupce.h"
#include "helpers/Chyby.h"
#include "mainwindow/Registr.h"
#include "mainwindow/frmNastav.h"
#include "contracts/frmSmlouvy.h"
#include "mainwindow/Formulare.h"
#include "webimport/RegistraceInternetu.h"
#include "../contracts/Smlouvy.h"

// A connection to the server lost while the clerk works, in the windows: he is told once a
// window at most, whichever of his steps finds the loss first.
namespace {

const SloupecMrizky Sloupce[] = {
    {"Smlouva", 800, Zarovnani::Vpravo, "Ident", TypSloupce::Cislo},
    {"Název zájezdu", 2000, Zarovnani::Vlevo, "Nazev", TypSloupce::Text, 30},
};

// A list that reads itself again each time the clerk comes back to it, as the overviews do;
// its grid keeps its column layout on the connection, as the contracts' overview does.
class Prehled : public Registr
{
public:
    explicit Prehled(const QString &Titulek)
    {
        setWindowTitle(Titulek);
        PEdit->SetData(db().connection());
        PEdit->setUserName(App::Login);
        DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 1});
        PEdit->setEdited(2);
    }
    int cteni = 0;

protected:
    void NactiData() override
    {
        ++cteni;
        db().Scalar("select count(*) from s_kont");
    }
    void Form_Navrat() override { proved([this] { NactiData(); }); }
};

// The server ends the session of db(), as when the network goes, and the test waits for the
// session's end; the station's own watch has not run yet.
void ukonciSpojeni(const TestDatabaze &Data)
{
    const QVariant pid = db().Scalar("select pg_backend_pid()");
    QVERIFY(Data.otevri()->Scalar("select pg_terminate_backend(cast(? as integer), 10000)", {pid}).toBool());
}

} // namespace

class TestZtrataSpojeni : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!TestDatabaze::postgres())
            QSKIP("a data file has no connection to lose");
    }

    // Settings hold their function lock; the connection goes. Closing them gives the lock back:
    // when that is what finds the loss, the clerk learns of it there; when the watch told him
    // first, the close says nothing more. Either way the window closes.
    void vraceniZamku_data()
    {
        QTest::addColumn<bool>("hlidaniPrvni");
        QTest::newRow("the give-back finds the loss") << false;
        QTest::newRow("the watch finds the loss") << true;
    }
    void vraceniZamku()
    {
        QFETCH(bool, hlidaniPrvni);
        DataStanice data("admin");
        QVERIFY(ZamkniFunkci("NS", "Nastavení systému"));
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmNastav f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        ukonciSpojeni(data.databaze);
        if (hlidaniPrvni)
            QTRY_COMPARE(p.texts().size(), 1);
        QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(p.texts(), QStringList{Chyba::SpojeniPreruseno});
        QVERIFY(db().Ztraceno());
    }

    // An overview closed while the connection is gone, before anything found it: storing the
    // grid's layout finds it, and the clerk learns of the loss alone, not of a failed save.
    void zavreniPrehledu()
    {
        DataStanice data;
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        Prehled smlouvy("Přehled cestovních smluv");
        smlouvy.show();
        QVERIFY(QTest::qWaitForWindowExposed(&smlouvy));
        ukonciSpojeni(data.databaze);
        smlouvy.close();
        QCOMPARE(p.texts(), QStringList{Chyba::SpojeniPreruseno});
        QCOMPARE(p.shown[0].title, QString("Přehled cestovních smluv"));
    }

    // The web orders' window gives its transfer flag and its lock back as it closes: when that
    // is what finds the loss, the clerk learns of it, once.
    void zavreniWebovychObjednavek()
    {
        DataStanice data;
        RegistrujInternet();
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QWidget *f = Formulare::Jedina("frmInternet");
        QVERIFY(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        ukonciSpojeni(data.databaze);
        f->close();
        QCOMPARE(p.texts(), QStringList{Chyba::SpojeniPreruseno});
    }

    // The contracts' overview after the clerk's step on a contract that found the loss (the
    // editor giving its contract back, a cancellation): it reads itself no more, so the loss is
    // told once.
    void poKrokuVPrehleduSmluv_data()
    {
        QTest::addColumn<int>("krok");
        QTest::newRow("editor") << int(frmSmlouvy::UpravaSmlouvy);
        QTest::newRow("cancellation") << int(frmSmlouvy::ZruseniSmlouvy);
    }
    void poKrokuVPrehleduSmluv()
    {
        QFETCH(int, krok);
        DataSmluv data;
        frmSmlouvy f;
        f.setFunkce(1);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.PEdit->setRow(1);
        ScriptedPrompt p;
        if (krok == frmSmlouvy::UpravaSmlouvy) {
            QTimer::singleShot(0, &f, [&data] {
                auto *editor = qobject_cast<frmPrihlaska *>(QApplication::activeModalWidget());
                QVERIFY(editor);
                ukonciSpojeni(data.databaze);
                QTest::mouseClick(editor->cmdKonec, Qt::LeftButton);
            });
        } else {
            ukonciSpojeni(data.databaze);
            p.answer(Prompt::Yes);
        }
        p.answer(Prompt::Ok);
        f.PEdit_Record(krok);
        QCOMPARE(p.texts().last(), QString(Chyba::SpojeniPreruseno));
        QCOMPARE(p.texts().count(Chyba::SpojeniPreruseno), 1);
    }

    // Overviews in the frame read themselves again when the clerk comes back to them. Once the
    // loss has been told, going from one to another and closing them says nothing more.
    void navratDoPrehledu()
    {
        DataStanice data;
        QMainWindow okno;
        auto *plocha = new QMdiArea;
        okno.setCentralWidget(plocha);
        okno.show();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        auto *faktury = new Prehled("Přehled vydaných faktur");
        auto *smlouvy = new Prehled("Přehled cestovních smluv");
        QMdiSubWindow *ramFaktur = plocha->addSubWindow(faktury);
        ramFaktur->show();
        QMdiSubWindow *ramSmluv = plocha->addSubWindow(smlouvy);
        ramSmluv->show();
        plocha->setActiveSubWindow(ramFaktur);
        QCOMPARE(faktury->cteni, 1);

        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        ukonciSpojeni(data.databaze);
        QTRY_COMPARE(p.texts(), QStringList{Chyba::SpojeniPreruseno});
        plocha->setActiveSubWindow(ramSmluv);
        plocha->setActiveSubWindow(ramFaktur);
        ramFaktur->close();
        QCoreApplication::processEvents();
        QVERIFY(plocha->activeSubWindow() == ramSmluv);
        QCOMPARE(p.texts().size(), 1);
        QCOMPARE(smlouvy->cteni, 0);
    }
};

QTEST_MAIN(TestZtrataSpojeni)
#include "tst_ztrataspojeni.moc"
