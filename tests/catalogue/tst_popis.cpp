/*
 * Tests the description window together with the functions that read and write its text, on a
 * database made afresh for each test. Where a window is involved, the test first hands its steps
 * to naModalnim and then calls Zobraz, which runs them while it waits for the window to close.
 * Answers to questions are queued in a ScriptedPrompt beforehand, and the same object records what
 * was asked. The outcome is then read from the table, past the window.
 */
#include <QtTest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>
#include "core/data/Database.h"
#include "DataKatalogu.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "SouboryObrazku.h"
#include "TestDatabaze.h"
#include "catalogue/frmPopisKatalogu.h"

constexpr int Zajezd = 700;

class TestPopis : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabaze> m_t;

    // Reads the column itself and not through NactiPopis, so that a stored null can be told from
    // an empty text.
    static QVariant ulozeny() { return db().Scalar("select popis from K_PopisKatalogu where inter=?", {Zajezd}); }
    // Counts the whole table, so a row written under some other key would show as well.
    static int radku() { return db().Scalar("select count(*) from K_PopisKatalogu").toInt(); }

private slots:
    void init()
    {
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
    }
    void cleanup() { m_t.reset(); }

    // The first save inserts, the next updates; apostrophes and an empty text are kept.
    void zapis()
    {
        // A key with no row yet reads as an empty text, not as an error.
        QCOMPARE(NactiPopis(db(), Zajezd), QString());
        const QStringList texty = {"Hotel u moře", "Penzion O'Neil, ''dvojité''\nřádek", ""};
        for (const QString &t : texty) {
            ZapisPopis(db(), Zajezd, t);
            QCOMPARE(radku(), 1);
            QCOMPARE(NactiPopis(db(), Zajezd), t);
        }
        // QString() and "" compare equal, so the loop cannot tell a null from an empty text. The
        // last text saved was the empty one, and this shows it was stored as a value.
        QVERIFY(!ulozeny().isNull());
    }

    // Save, then OK; OK with an unchanged text writes nothing and shows no notice.
    void ulozeni()
    {
        ScriptedPrompt p;
        frmPopisKatalogu f;
        f.setWindowTitle("Popis zájezdu: HR  01/26   Makarska");
        naModalnim("frmPopisKatalogu", [](QWidget *w) {
            auto *o = static_cast<frmPopisKatalogu *>(w);
            QVERIFY(o->cmdSave->isVisible());
            QVERIFY(!o->txt->isReadOnly());
            o->txt->setPlainText("Moře a O'Neil");
            // Set up ahead of the click, because the notice of the save comes up while click() is
            // still running.
            zavriOznameni();
            o->cmdSave->click();
            QVERIFY(o->isVisible());
            // Differs from the text saved by cmdSave, so finding "Hory" afterwards proves that OK
            // saved too.
            o->txt->setPlainText("Hory");
            o->cmdOK->click();
        });
        f.Zobraz(Zajezd, true);
        QCOMPARE(ulozeny().toString(), QString("Hory"));
        // Changed behind the form, which is then shown again: had it kept "Hory" from the first
        // showing and saved it, "jinde" would be gone.
        db().Execute("update K_PopisKatalogu set popis='jinde'");
        naModalnim("frmPopisKatalogu", [](QWidget *w) { static_cast<frmPopisKatalogu *>(w)->cmdOK->click(); });
        f.Zobraz(Zajezd, true);
        QCOMPARE(ulozeny().toString(), QString("jinde"));
        QVERIFY(p.shown.isEmpty());
    }

    // A stored text keeps its CR LF, U+2028 and no-break spaces, which the box shows otherwise:
    // typed into, only what was typed is new; typed and taken back, nothing is written.
    void ulozeneZalomeni()
    {
        // toPlainText() gives each of these breaks as \n and the no-break space as a plain space,
        // so saving the box's text as it comes would change all three.
        const QString t = QString::fromUtf8("Řádek\r\nřádek\u2028konec\u00a0.");
        ZapisPopis(db(), Zajezd, t);
        ScriptedPrompt p;
        frmPopisKatalogu f;
        naModalnim("frmPopisKatalogu", [](QWidget *w) {
            auto *o = static_cast<frmPopisKatalogu *>(w);
            // A failed check leaves the window: it goes without a question.
            auto zavri = qScopeGuard([o] {
                // After a passing run cmdOK has hidden the window already. A failed check returns
                // from the lambda early, and without this Zobraz would go on waiting.
                if (o->isVisible())
                    o->done(QDialog::Rejected);
            });
            o->txt->moveCursor(QTextCursor::End);
            QTest::keyClicks(o->txt, "x");
            QTest::keyClick(o->txt, Qt::Key_Backspace);
            zavriOznameni();
            o->cmdSave->click();
            QCOMPARE(ulozeny().toString(), QString::fromUtf8("Řádek\r\nřádek\u2028konec\u00a0."));
            o->txt->moveCursor(QTextCursor::Start);
            QTest::keyClicks(o->txt, "1. ");
            o->txt->moveCursor(QTextCursor::End);
            QTest::keyClick(o->txt, Qt::Key_Return);
            QTest::keyClicks(o->txt, "More");
            o->cmdOK->click();
        });
        f.Zobraz(Zajezd, true);
        // The old breaks survive between the two additions, and the break typed with Return is
        // stored as a plain \n.
        QCOMPARE(ulozeny().toString(), QString::fromUtf8("1. Řádek\r\nřádek\u2028konec\u00a0.\nMore"));
        QVERIFY(p.shown.isEmpty());
    }

    // Esc with changes asks; No keeps the window and the text, Yes closes without saving.
    void zavreni()
    {
        ScriptedPrompt p;
        // Used up in this order: the first Esc gets No, the second gets Yes.
        p.answer(Prompt::No).answer(Prompt::Yes);
        frmPopisKatalogu f;
        f.setWindowTitle("Popis státu: HR   Chorvatsko");
        QString poNe;
        naModalnim("frmPopisKatalogu", [&](QWidget *w) {
            auto *o = static_cast<frmPopisKatalogu *>(w);
            QTest::keyClicks(o->txt, "Novy");
            QTest::keyClick(o->txt, Qt::Key_Escape);
            // A window closed in spite of No would leave this empty, so one comparison with "Novy"
            // covers both the window and its text.
            poNe = o->isVisible() ? o->txt->toPlainText() : QString();
            QTest::keyClick(o->txt, Qt::Key_Escape);
        });
        f.Zobraz(Zajezd, true);
        QCOMPARE(poNe, QString("Novy"));
        QCOMPARE(p.texts(), (QStringList(2, "Provedené změny nebudou zapsány. Pokračovat?")));
        QCOMPARE(p.shown[0].title, QString("Popis státu: HR   Chorvatsko"));
        QCOMPARE(radku(), 0);
    }

    // Read-only: no OK and no Save, the text cannot change, and closing never asks.
    void jenCteni()
    {
        ZapisPopis(db(), Zajezd, "Text");
        ScriptedPrompt p;
        frmPopisKatalogu f;
        // Carried out of the lambda and checked after Zobraz, since a failed check inside it would
        // return before the Esc that closes the window.
        bool skryte = false, jenCteni = false;
        naModalnim("frmPopisKatalogu", [&](QWidget *w) {
            auto *o = static_cast<frmPopisKatalogu *>(w);
            skryte = !o->cmdSave->isVisible() && !o->cmdOK->isVisible();
            jenCteni = o->txt->isReadOnly();
            QTest::keyClicks(o->txt, "x");
            QTest::keyClick(o->txt, Qt::Key_Escape);
        });
        f.Zobraz(Zajezd, false);
        QVERIFY(skryte);
        QVERIFY(jenCteni);
        QVERIFY(!f.isVisible());
        QCOMPARE(NactiPopis(db(), Zajezd), QString("Text"));
        QVERIFY(p.shown.isEmpty());
    }

    // Printing waits for the report front end; a changed text is not printed.
    void tisk()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        frmPopisKatalogu f;
        QCOMPARE(f.cmdTisk->isEnabled(), false);
        naModalnim("frmPopisKatalogu", [](QWidget *w) {
            auto *o = static_cast<frmPopisKatalogu *>(w);
            o->txt->setPlainText("změna");
            // click() does nothing on a disabled button, so it is enabled by hand to reach its
            // handler.
            o->cmdTisk->setEnabled(true);
            o->cmdTisk->click();
            o->cmdKonec->click();
        });
        // For the question that cmdKonec brings up, as the text is still changed; the Ok queued
        // earlier goes to the refusal to print.
        p.answer(Prompt::Yes);
        f.Zobraz(Zajezd, true);
        QCOMPARE(p.texts().first(), QString("Údaje byly změněny. Uložte změny a tisk opakujte."));
        QCOMPARE(p.shown.first().icon, Prompt::Information);
    }
};

QTEST_MAIN(TestPopis)
#include "tst_popis.moc"
