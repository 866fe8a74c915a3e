// A failed statement goes into the log by its shape alone: the customer search, which writes
// what the clerk typed into its text as literals, leaves none of those values there.
#include <QtTest>
#include <QPushButton>
#include "ScriptedPrompt.h"
#include "TestDatabaze.h"
#include "ZakazniciTest.h"
#include "customers/frmNajdiZakaznika.h"

class tst_hledanivlogu : public QObject
{
    Q_OBJECT
    std::unique_ptr<DataZakazniku> m_d;

    static QStringList &zaznamy()
    {
        static QStringList z;
        return z;
    }

private slots:
    void init() { m_d = std::make_unique<DataZakazniku>(); }
    void cleanup() { m_d.reset(); }

    // The search's column renamed on another station: the search fails, the clerk is told, and
    // the log names the statement's columns but holds no name, date or birth number searched for.
    void selhaneHledani()
    {
        ScriptedPrompt p;
        frmNajdiZakaznika f;
        ukaz(f, 0);
        napis(f.txtPrijmeni, "Nováková");
        napis(f.txtJmeno, "Jarmila");
        napis(f.txtNarozeni, "17.03.1971");
        napis(f.txtRCislo, "715317/4242");
        m_d->databaze.otevri()->Execute("ALTER TABLE F_Zakaz RENAME COLUMN RCislo TO RodneCislo");
        p.answer(Prompt::Ok);
        zaznamy().clear();
        const QtMessageHandler puvodni =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { zaznamy() << m; });
        QTest::mouseClick(f.cmdVyber, Qt::LeftButton);
        qInstallMessageHandler(puvodni);
        QCOMPARE(p.shown.size(), 1);
        const QStringList selhani = zaznamy().filter("Příkaz databáze selhal");
        QCOMPARE(selhani.size(), 1);
        const QString &radek = selhani.first();
        QVERIFY2(radek.contains("rcislo", Qt::CaseInsensitive) && radek.contains("datnarozeni", Qt::CaseInsensitive),
                 qPrintable(radek));
        for (const char *hodnota : {"715317", "4242", "Nováková", "Jarmila", "1971", "-03-17", "-03-18"})
            QVERIFY2(!radek.contains(QString::fromUtf8(hodnota), Qt::CaseInsensitive), qPrintable(radek));
    }
};

QTEST_MAIN(tst_hledanivlogu)
#include "tst_hledanivlogu.moc"
