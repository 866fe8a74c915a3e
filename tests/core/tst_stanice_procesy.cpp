#include <QtTest>
#include <QProcess>
#include "Database.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "Stanice.h"
#include "Start.h"
#include "TestFolder.h"

// A station running in a process of its own (stanice_proces), on the test's data folder.
class Proces
{
public:
    Proces(const QString &stanice, const QString &login)
    {
        m_p.setProgram(QDir(buildBinDir()).filePath("stanice_proces"));
        m_p.setArguments({stanice, login});
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start();
    }
    ~Proces()
    {
        m_p.kill();
        m_p.waitForFinished();
    }
    // The next line the station prints; empty when it printed nothing for a long time.
    QString radek()
    {
        while (!m_p.canReadLine())
            if (!m_p.waitForReadyRead(30000))
                return {};
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    // The next line that is no prompt and no start of a command.
    QString vysledek()
    {
        QString r;
        do
            r = radek();
        while (r.startsWith("DOTAZ ") || r == "ZAMYKAM");
        return r;
    }
    void posli(const QString &prikaz) { m_p.write((prikaz + '\n').toUtf8()); }
    // Ends the process the hard way, as a crash or a power cut would.
    void zabij()
    {
        m_p.kill();
        QVERIFY(m_p.waitForFinished());
    }

private:
    QProcess m_p;
};

class TestStaniceProcesy : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> slozka;

    static int radku(const QString &stanice)
    {
        return db().Scalar("select count(*) from s_kont where stanice=?", {stanice}).toInt();
    }

private slots:
    void init()
    {
        slozka = std::make_unique<TestFolder>();
        slozka->seedDataFile();
        nastavDb(Database::openSqlite(slozka->file("VexData.mdb")));
        App::Login = "test";
    }
    void cleanup()
    {
        OdhlasStanici();
        odeberDb();
        slozka.reset();
    }

    void nameOfARunningStationBringsTheQuestionUntilKilled()
    {
        Proces pc2("PC2", "novak");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));

        {
            ScriptedPrompt p;
            p.answer(Prompt::No);
            App::Stanice = "PC2";
            QVERIFY_THROWS_EXCEPTION(Start::KonecProgramu, PrihlasStanici());
            QCOMPARE(p.shown.size(), 1);
            QCOMPARE(p.shown[0].title, QString("Chyba přihlášení stanice"));
            QCOMPARE(db().Scalar("select login from s_kont where stanice='PC2'").toString(), QString("novak"));
            QCOMPARE(radku("PC2"), 1);
        }

        pc2.zabij();
        ScriptedPrompt p;
        App::Stanice = "PC2";
        PrihlasStanici();
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(db().Scalar("select login from s_kont where stanice='PC2'").toString(), QString("test"));
        QCOMPARE(radku("PC2"), 1);
    }

    void renameToAnotherLiveNameAsksAgain()
    {
        Proces pc2("PC2", "a"), pc3("PC3", "b");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        QCOMPARE(pc3.radek(), QString("PRIHLASENO"));
        ScriptedPrompt p;
        p.answer(Prompt::Yes).text("PC3").answer(Prompt::Ok).answer(Prompt::Yes).text("PC4").answer(Prompt::Ok);
        App::Stanice = "PC2";
        PrihlasStanici();
        QCOMPARE(App::Stanice, QString("PC4"));
        QCOMPARE(p.pending(), 0);
        QVERIFY(p.unexpected.isEmpty());
        QCOMPARE(radku("PC4"), 1);
    }

    void lockOfAKilledStationIsTakenOver()
    {
        Proces pc2("PC2", "novak");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        pc2.posli("zamkni AZ Aktualizace zákazníků");
        QCOMPARE(pc2.vysledek(), QString("ANO"));
        pc2.zabij();

        ScriptedPrompt p;
        App::Stanice = "PC1";
        PrihlasStanici();
        QVERIFY(ZamkniFunkci("AZ", "Aktualizace zákazníků"));
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(radku("PC2"), 0);
        QVERIFY(!db().ExistujeTabulka("tmp_PC2"));
        QCOMPARE(db().Scalar("select stanice from s_kont where aplkod='AZ'").toString(), QString("PC1"));
    }

    void lockOfALiveStationIsRefused()
    {
        Proces pc2("PC2", "novak");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        pc2.posli("zamkni AZ Aktualizace zákazníků");
        QCOMPARE(pc2.vysledek(), QString("ANO"));

        ScriptedPrompt p;
        App::Stanice = "PC1";
        PrihlasStanici();
        QVERIFY(!ZamkniFunkci("AZ", "Aktualizace zákazníků"));
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown[0].text, QString("S touto funkcí již pracuje uživatel 'novak' na stanici 'PC2'"));
        QCOMPARE(p.shown[0].title, QString("Kelvor CK"));
        QCOMPARE(p.shown[0].icon, Prompt::NoIcon);
        QCOMPARE(p.shown[0].buttons, Prompt::OkOnly);
        QCOMPARE(db().Scalar("select stanice from s_kont where aplkod='AZ'").toString(), QString("PC2"));
        QVERIFY(db().ExistujeTabulka("tmp_PC2"));
    }

    // Two stations ask for one free lock while the data file is busy with a write of this test,
    // so both are in the middle of their request when it ends: only one may get the lock.
    void raceForOneFreeLock()
    {
        Proces pc2("PC2", "a"), pc3("PC3", "b");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        QCOMPARE(pc3.radek(), QString("PRIHLASENO"));
        for (int kolo = 0; kolo < 5; ++kolo) {
            const QString zamek = QString("R%1 Závod").arg(kolo);
            db().BeginTrans();
            pc2.posli("zamkni " + zamek);
            pc3.posli("zamkni " + zamek);
            QCOMPARE(pc2.radek(), QString("ZAMYKAM"));
            QCOMPARE(pc3.radek(), QString("ZAMYKAM"));
            db().CommitTrans();
            const QString a = pc2.vysledek(), b = pc3.vysledek();
            QVERIFY2((a == "ANO") != (b == "ANO"), qPrintable(QString("round %1: %2 %3").arg(kolo).arg(a, b)));
            QCOMPARE(db().Scalar("select count(*) from s_kont where aplkod=?", {QString("R%1").arg(kolo)}).toInt(), 1);
        }
    }
};

QTEST_MAIN(TestStaniceProcesy)
#include "tst_stanice_procesy.moc"
