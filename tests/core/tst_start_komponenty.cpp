/*
 * Exercises start-up helpers, two widgets and path splitting without a user at the screen. A test
 * that may raise a question creates a ScriptedPrompt first, queues the answers in the order the
 * questions come, calls the Start routine and then reads what was shown. Widgets are inspected
 * through the object names of their children, so renaming a child breaks a test. App::AppDir and
 * the current folder are process-wide, so a test that changes them affects those after it.
 */
#include <QtTest>
#include <QLabel>
#include "core/data/Cesty.h"
#include "core/Hlaska.h"
#include "core/data/Instalace.h"
#include "gridcontrol/KelvorEdit.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Start.h"
#include "core/SystemTest.h"

// The component check, the wait window and the path routines.
class TestKomponenty : public QObject
{
    Q_OBJECT

private slots:
    void componentCheck()
    {
        // A value the check must overwrite: the 0 expected below can then only come from the call.
        App::VyskaTitulku = -1;
        QVERIFY(KomponentyVPoradku());
        QCOMPARE(App::VyskaTitulku, 0);
        SystemTest test;
        QCOMPARE(test.windowTitle(), QString("Test kompatibility komponent"));
        QVERIFY(test.findChild<KelvorEdit *>("KelvorEdit1"));
        QVERIFY(test.findChild<QLabel *>("VexLink1"));
        QVERIFY(!test.isVisible());
    }

    void failedCheckAfterRestartEnds()
    {
        ScriptedPrompt p;
        // A passed check stays silent whichever value the first argument has; the failure below
        // shows one message and then leaves by exception.
        Start::KontrolaKomponent(true, true);
        Start::KontrolaKomponent(false, true);
        QVERIFY(p.shown.isEmpty());
        p.answer(Prompt::Ok);
        QVERIFY_THROWS_EXCEPTION(Start::KonecProgramu, Start::KontrolaKomponent(true, false));
        QCOMPARE(p.texts(), QStringList{"Registrace komponent neproběhla úspěšně. Aplikaci nelze spustit."});
        QCOMPARE(p.shown[0].title, QString("Registrace komponent aplikace"));
        QCOMPARE(p.shown[0].icon, Prompt::Critical);
    }

    // With the Ctrl key the repair runs first, then the registration is offered; it succeeds silently.
    void serviceKeys()
    {
        ScriptedPrompt p;
        Start::SluzebniKlavesy(false, Instalace());
        QVERIFY(p.shown.isEmpty());
        // The program folder is not the current one, so a change of folder would show.
        QTemporaryDir program;
        QVERIFY(program.isValid());
        const QString predAppDir = App::AppDir;
        App::AppDir = program.path();
        const QString pred = QDir::currentPath();
        QVERIFY(QDir(pred) != QDir(App::AppDir));
        p.answer(Prompt::No);   // the repair's own question
        p.answer(Prompt::Yes);
        Start::SluzebniKlavesy(true, Instalace());
        // Put back before the comparisons, because a failing QCOMPARE returns from the function at
        // once.
        App::AppDir = predAppDir;
        // Only the last prompt is compared, as the repair's question comes before it.
        QCOMPARE(p.shown.last().text, QString("Registrovat systémové soubory?"));
        QCOMPARE(p.shown.last().title, QString("Registrace komponent aplikace"));
        QCOMPARE(p.shown.last().buttons, Prompt::YesNo);
        QCOMPARE(QDir::currentPath(), pred);
    }

    void waitWindow()
    {
        Hlaska h;
        QCOMPARE(h.findChild<QLabel *>("lbl")->text(), QString("Moment prosím..."));
        QVERIFY(h.findChild<QLabel *>("lbl")->font().bold());
        QVERIFY(!(h.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(h.windowTitle().isEmpty());
        QCOMPARE(h.palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
        h.setText("Konverze dat...");
        QCOMPARE(h.text(), QString("Konverze dat..."));
        h.show();
        QVERIFY(h.isVisible());
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(h.minimumSize(), h.maximumSize());
    }

    // The split is at the last separator of either kind, which goes to neither part: "a/b\c" gives
    // "a/b" and "c".
    void paths_data()
    {
        QTest::addColumn<QString>("cesta");
        QTest::addColumn<QString>("slozka");
        QTest::addColumn<QString>("jmeno");
        QTest::newRow("windows") << "C:\\Prog\\X.ocx" << "C:\\Prog" << "X.ocx";
        QTest::newRow("drive root") << "C:\\X.ocx" << "C:" << "X.ocx";
        QTest::newRow("linux") << "/opt/kelvor/VexEdit.ocx" << "/opt/kelvor" << "VexEdit.ocx";
        QTest::newRow("root") << "/X.ocx" << "" << "X.ocx";
        QTest::newRow("mixed, last wins") << "a/b\\c" << "a/b" << "c";
        QTest::newRow("folder only") << "/opt/kelvor/" << "/opt/kelvor" << "";
        // Without a separator the folder is the current one, unlike "/X.ocx", whose folder is
        // empty.
        QTest::newRow("no separator") << "X.ocx" << QDir::currentPath() << "X.ocx";
    }
    void paths()
    {
        QFETCH(QString, cesta);
        QFETCH(QString, slozka);
        QFETCH(QString, jmeno);
        QString s, j;
        RozdelCestu(cesta, s, j);
        QCOMPARE(s, slozka);
        QCOMPARE(j, jmeno);
        QCOMPARE(SlozkaSouboru(cesta), slozka);
        QVERIFY(JeOddelovac('/') && JeOddelovac('\\') && !JeOddelovac(':'));
    }
};

// The tests build widgets, which need the QApplication that this macro creates.
QTEST_MAIN(TestKomponenty)
#include "tst_start_komponenty.moc"
