#include <QtTest>
#include "Smlouvy.h"
#include "TestDatabaze.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include "ScriptedPrompt.h"

// What the record editors share (the Dialog base), through the contract editor, which edits
// under the lock of the contract's key.

static const char *const Zmeny = "Provedené změny nebudou zapsány. Pokračovat?";

static int zamky()
{
    return db().Scalar("select count(*) from S_Kont where AplKod='500' and Aplikace='Aktualizace smlouvy'").toInt();
}

static QString poznamka()
{
    return db().Scalar("select Pozn1 from K_Smlouva where Inter=500").toString();
}

class TestDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataSmluv> m_d;

private slots:
    void init() { m_d = std::make_unique<DataSmluv>(); }
    void cleanup() { m_d.reset(); }

    // Shown again, the editor keeps what the user typed and its lock: it read the contract once.
    void nacteniJednou()
    {
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        f->txtPoznamka->setPlainText("Jiná");
        db().Execute("update K_Smlouva set Pozn1='Dveře' where Inter=500");
        f->hide();
        f->show();
        QCOMPARE(f->txtPoznamka->toPlainText(), "Jiná");
        QVERIFY(f->Zmeneno());
        QCOMPARE(zamky(), 1);
        QVERIFY(p.shown.isEmpty());
    }

    // Every way out gives the lock back. The ways that cancel ask first over a change, and
    // "Ne" keeps the editor open with its lock and the text typed; without a change they ask
    // nothing. OK saves without the question.
    void odchody_data()
    {
        QTest::addColumn<QString>("cesta");
        QTest::addColumn<bool>("zmena");
        for (const char *cesta : {"OK", "Konec", "Esc", "zavreni"}) {
            QTest::addRow("%s beze zmeny", cesta) << cesta << false;
            QTest::addRow("%s se zmenou", cesta) << cesta << true;
        }
    }
    void odchody()
    {
        QFETCH(QString, cesta);
        QFETCH(bool, zmena);
        ScriptedPrompt p;
        auto f = otevri(1, 500);
        QCOMPARE(zamky(), 1);
        auto odejdi = [&] {
            if (cesta == "OK")
                f->cmdOK->click();
            else if (cesta == "Konec")
                f->cmdKonec->click();
            else if (cesta == "Esc")
                QTest::keyClick(f.get(), Qt::Key_Escape);
            else
                f->close();
        };
        const bool otazka = zmena && cesta != "OK";
        if (zmena)
            f->txtPoznamka->setPlainText("Jiná");
        if (otazka) {
            p.answer(Prompt::No);
            odejdi();
            QVERIFY(f->isVisible());
            QCOMPARE(f->txtPoznamka->toPlainText(), "Jiná");
            QCOMPARE(zamky(), 1);
            p.answer(Prompt::Yes);
        }
        odejdi();
        QVERIFY(!f->isVisible());
        QCOMPARE(p.texts(), otazka ? QStringList(2, Zmeny) : QStringList());
        QCOMPARE(zamky(), 0);
        QCOMPARE(poznamka(), zmena && cesta == "OK" ? "Jiná" : "Okno");
    }
};

QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
