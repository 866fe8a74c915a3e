#include <QtTest>
#include <QProcess>
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "core/data/Obnova.h"
#include "core/data/Zaloha.h"
#include "core/Konverze.h"
#include "helpers/Chyby.h"
#include "BezChyby.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/Start.h"
#include "TestDatabaze.h"

// A station running in a process of its own (stanice_proces), on the test's database.
class Proces
{
public:
    Proces(const TestDatabaze &data, const QString &stanice, const QString &login)
    {
        m_p.setProgram(QDir(buildBinDir()).filePath("stanice_proces"));
        m_p.setArguments({stanice, login, data.nazev()});
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start();
    }
    ~Proces()
    {
        m_p.kill();
        m_p.waitForFinished();
    }
    // The next line the station prints; empty when it printed nothing for Ms (-1: as long as the
    // station runs).
    QString radek(int Ms = 30000)
    {
        while (!m_p.canReadLine())
            if (!m_p.waitForReadyRead(Ms))
                return {};
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    // The next line that is no prompt and no start of a command; empty when no line came for Ms.
    QString vysledek(int Ms = 30000)
    {
        QString r;
        do
            r = radek(Ms);
        while (r.startsWith("DOTAZ ") || r == "ZAMYKAM");
        return r;
    }
    // Whether a whole line waits to be read.
    bool maRadek()
    {
        m_p.waitForReadyRead(0);
        return m_p.canReadLine();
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

    std::unique_ptr<TestDatabaze> data;
    QStringList vlastniSpojeni; // this process's connections to the test database

    static int radku(const QString &stanice)
    {
        return db().Scalar("select count(*) from s_kont where stanice=?", {stanice}).toInt();
    }

    // The server's connections to the test database that belong to other processes (none on SQLite).
    QStringList ciziSpojeni()
    {
        QStringList out;
        if (!TestDatabaze::postgres())
            return out;
        QSqlQuery q = db().OpenRecordset("select pid from pg_stat_activity where datname=current_database()");
        while (q.next())
            out << QString::number(q.value(0).toInt());
        q.finish();
        for (const QString &pid : vlastniSpojeni)
            out.removeAll(pid);
        return out;
    }

    // Kills the station; the server ends its connections a moment later, and its locks go with them.
    void zabij(Proces &stanice)
    {
        const QStringList spojeni = ciziSpojeni();
        stanice.zabij();
        if (!spojeni.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(db().Scalar("select count(*) from pg_stat_activity where pid in (" + spojeni.join(',')
                                                  + ")").toInt(), 0, 30000);
    }

private slots:
    void init()
    {
        data = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        data->nastavJakoDb();
        App::Login = "test";
        // This program holds the data as the program does; its connections are not the stations'.
        QVERIFY(DrzData());
        vlastniSpojeni.clear();
        vlastniSpojeni = ciziSpojeni();
    }
    void cleanup()
    {
        OdhlasStanici();
        data.reset();
    }

    void nameOfARunningStationBringsTheQuestionUntilKilled()
    {
        Proces pc2(*data, "PC2", "novak");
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

        zabij(pc2);
        ScriptedPrompt p;
        App::Stanice = "PC2";
        PrihlasStanici();
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(db().Scalar("select login from s_kont where stanice='PC2'").toString(), QString("test"));
        QCOMPARE(radku("PC2"), 1);
    }

    void renameToAnotherLiveNameAsksAgain()
    {
        Proces pc2(*data, "PC2", "a"), pc3(*data, "PC3", "b");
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
        Proces pc2(*data, "PC2", "novak");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        pc2.posli("zamkni AZ Aktualizace zákazníků");
        QCOMPARE(pc2.vysledek(), QString("ANO"));
        zabij(pc2);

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
        Proces pc2(*data, "PC2", "novak");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        pc2.posli("zamkni AZ Aktualizace zákazníků");
        QCOMPARE(pc2.vysledek(), QString("ANO"));

        ScriptedPrompt p;
        App::Stanice = "PC1";
        PrihlasStanici();
        p.answer(Prompt::Ok);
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
        Proces pc2(*data, "PC2", "a"), pc3(*data, "PC3", "b");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        QCOMPARE(pc3.radek(), QString("PRIHLASENO"));
        for (int kolo = 0; kolo < 5; ++kolo) {
            const QString zamek = QString("R%1 Závod").arg(kolo);
            db().BeginTrans();
            if (TestDatabaze::postgres())
                db().Execute("LOCK TABLE s_kont IN SHARE ROW EXCLUSIVE MODE");
            pc2.posli("zamkni " + zamek);
            pc3.posli("zamkni " + zamek);
            QCOMPARE(pc2.radek(), QString("ZAMYKAM"));
            QCOMPARE(pc3.radek(), QString("ZAMYKAM"));
            db().CommitTrans();
            const QString a = pc2.vysledek(), b = pc3.vysledek();
            // Each station answers (none fails), and exactly one gets the lock.
            QVERIFY2(QStringList({"ANO", "NE"}).contains(a) && QStringList({"ANO", "NE"}).contains(b),
                     qPrintable(QString("round %1: %2 %3").arg(kolo).arg(a, b)));
            QVERIFY2((a == "ANO") != (b == "ANO"), qPrintable(QString("round %1: %2 %3").arg(kolo).arg(a, b)));
            QCOMPARE(db().Scalar("select count(*) from s_kont where aplkod=?", {QString("R%1").arg(kolo)}).toInt(), 1);
        }
    }

    // On the server a station lives by the connection it works through. Its session ended (as the
    // server ends a vanished station's): the station tells the clerk while it waits for him and
    // works no more, so its function and its name may go to another station, never to two at once.
    void stationWhoseSessionEndsIsToldAndHoldsNothing()
    {
        if (!TestDatabaze::postgres())
            QSKIP("a station on a data file lives as long as its process");
        Proces pc2(*data, "PC2", "novak");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        pc2.posli("zamkni NS Nastavení systému");
        QCOMPARE(pc2.vysledek(), QString("ANO"));
        QVariantList jeho;
        for (const QString &pid : ciziSpojeni())
            jeho << pid.toInt();
        // The session that holds the station's name (the data are held shared).
        const QVariant pid = db().Scalar("select pid from pg_locks where locktype='advisory' and mode='ExclusiveLock' and "
                                         + db().vSeznamu("pid"), {QVariant(jeho)});
        QVERIFY(!pid.isNull());
        QVERIFY(db().Scalar("select pg_terminate_backend(cast(? as integer))", {pid}).toBool());

        // Within the bound of a vanished server (under 60 s), here at once.
        pc2.posli("cekej 60");
        QCOMPARE(pc2.radek(70000), "DOTAZ " + QString(Chyba::SpojeniPreruseno));
        QCOMPARE(pc2.radek(), QString("POCKANO"));
        pc2.posli("cti select 1");
        QCOMPARE(pc2.radek(), QString("CTU"));
        QCOMPARE(pc2.radek(), "CHYBA " + QString(Chyba::SpojeniPreruseno));

        ScriptedPrompt p;
        App::Stanice = "PC1";
        PrihlasStanici();
        QVERIFY(ZamkniFunkci("NS", "Nastavení systému"));
        Proces novy(*data, "PC2", "jana");
        QCOMPARE(novy.radek(), QString("PRIHLASENO"));
        QVERIFY(p.shown.isEmpty());
    }

    // A save holds its transaction open after drawing its keys: two stations drawing keys
    // meanwhile wait for none of its locks, and the counter stays the one truth.
    void keysWaitForNoOpenSave()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite's writers take turns on the whole data file");
        Proces pc2(*data, "PC2", "a"), pc3(*data, "PC3", "b");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        QCOMPARE(pc3.radek(), QString("PRIHLASENO"));
        Transakce t(db());
        const int klic = NoveInter(db());
        db().Execute("insert into k_staty (inter, stat) values (?, 'ZKO')", {klic});
        pc2.posli("klice 3");
        pc3.posli("klice 3");
        // Of the sessions on this test's database: other tests run beside it.
        const auto cekajici = [] {
            return db().Scalar("select count(*) from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                               "where not l.granted and a.datname = current_database()").toInt();
        };
        // Both answer, unless one comes to wait for a lock.
        QTRY_VERIFY_WITH_TIMEOUT((pc2.maRadek() && pc3.maRadek()) || cekajici() > 0, 30000);
        QCOMPARE(cekajici(), 0);
        QList<int> klice{klic};
        for (Proces *stanice : {&pc2, &pc3}) {
            QStringList r = stanice->vysledek().split(' ');
            QCOMPARE(r.takeFirst(), QString("KLICE"));
            for (const QString &k : r)
                klice << k.toInt();
        }
        t.commit();
        QCOMPARE(QSet<int>(klice.cbegin(), klice.cend()).size(), 7);
        QVERIFY(db().Scalar("select inter from s_param").toInt() > *std::max_element(klice.cbegin(), klice.cend()));
    }

    // A station that waited once for the counters' row, held by another station's save that drew
    // a document number, takes keys ahead: its next keys come while that row is held again,
    // without waiting.
    void keysAheadPassNoHeldRow()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite's writers take turns on the whole data file");
        Proces pc2(*data, "PC2", "a");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        std::unique_ptr<Database> jina = data->otevri();
        const auto cekajici = [] {
            return db().Scalar("select count(*) from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                               "where not l.granted and a.datname = current_database()").toInt();
        };
        QList<int> klice;
        const auto prevezmi = [&klice](Proces &stanice) {
            QStringList r = stanice.vysledek().split(' ');
            QCOMPARE(r.takeFirst(), QString("KLICE"));
            for (const QString &k : r)
                klice << k.toInt();
        };
        {
            Transakce t(*jina);
            DalsiCislo(*jina, "Smlouva");
            pc2.posli("klice 1");
            QTRY_COMPARE_WITH_TIMEOUT(cekajici(), 1, 30000);
        }
        prevezmi(pc2);
        {
            Transakce t(*jina);
            DalsiCislo(*jina, "Smlouva");
            pc2.posli("klice 3");
            QTRY_VERIFY_WITH_TIMEOUT(pc2.maRadek() || cekajici() > 0, 30000);
            QCOMPARE(cekajici(), 0);
            prevezmi(pc2);
        }
        QCOMPARE(klice.size(), 4);
        QCOMPARE(QSet<int>(klice.cbegin(), klice.cend()).size(), 4);
        QVERIFY(db().Scalar("select inter from s_param").toInt() > *std::max_element(klice.cbegin(), klice.cend()));
    }

    // After each path that moves or sets the key counter, the next key lies above every stored
    // key and the counter above it; on the server the station holds keys ahead before the path
    // (it waited once for the row, held by another station).
    void keysAfterEachPathAboveEveryStoredKey_data()
    {
        QTest::addColumn<QString>("cesta");
        QTest::newRow("save") << "ulozeni";
        QTest::newRow("web import's draw") << "import";
        QTest::newRow("conversion") << "konverze";
        QTest::newRow("backup restored") << "obnova";
        QTest::newRow("counter set by hand") << "rucne";
    }
    void keysAfterEachPathAboveEveryStoredKey()
    {
        QFETCH(QString, cesta);
        Database &d = db();
        const auto ulozStat = [&d](int klic) {
            d.Execute("insert into k_staty (inter, stat) values (?, ?)", {klic, QString::number(klic, 36).rightJustified(3, '0')});
        };
        ulozStat(NoveInter(d));
        QTemporaryDir slozka;
        QVERIFY(slozka.isValid());
        const QString zaloha = slozka.filePath("VexData.mdb");
        BEZ_CHYBY(ZalohujDoSouboru(d, zaloha));
        if (TestDatabaze::postgres()) {
            Proces pc2(*data, "PC2", "a");
            QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
            pc2.posli("drz");
            QCOMPARE(pc2.radek(), QString("DRZIM"));
            ulozStat(NoveInter(d));
            QCOMPARE(pc2.radek(), QString("PUSTENO"));
            QVERIFY(d.Napred().konec - d.Napred().dalsi > 3);
        }

        if (cesta == "ulozeni") {
            Transakce t(d);
            ulozStat(NoveInter(d));
            t.commit();
        } else if (cesta == "import") {
            Transakce t(d);
            const QList<int> cisla = DalsiCisla(d, {{"Inter", 3}, {"Smlouva", 1}});
            for (int i = 0; i < 3; ++i)
                ulozStat(cisla[0] + i);
            t.commit();
        } else if (cesta == "konverze") {
            PrevedData(d, App::VerzeProgramu);
        } else if (cesta == "obnova") {
            BEZ_CHYBY(ObnovZeSouboru(zaloha, d));
        } else {
            NastavParametry(d, {{"Inter", 5000}});
        }

        const int klic = NoveInter(d);
        // Keys held ahead were drawn from the counter as it stood.
        if (cesta == "rucne")
            QCOMPARE(klic, 5000);
        QVERIFY(klic > d.Scalar("select max(inter) from k_staty").toInt());
        QVERIFY(d.Scalar("select inter from s_param").toInt() > klic);
    }

    // A station hands out the keys it holds ahead to the block's end while another station holds
    // the counters' row: each one below the counter, and none that another station draws. Its
    // first block is drawn as it waits for the row; the next ones while the row is free, between
    // the keys of another station.
    void blockOfKeysIsAsDrawn()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite's writers take turns on the whole data file");
        Database &d = db();
        std::unique_ptr<Database> jina = data->otevri();
        QSet<int> klice;
        const auto vydej = [&klice](Database &stanice) {
            const int klic = NoveInter(stanice);
            QVERIFY2(!klice.contains(klic), qPrintable(QString::number(klic)));
            QVERIFY2(klic < db().Scalar("select inter from s_param").toInt(), qPrintable(QString::number(klic)));
            klice.insert(klic);
        };
        Proces pc2(*data, "PC2", "a");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        pc2.posli("drz");
        QCOMPARE(pc2.radek(), QString("DRZIM"));
        vydej(d);
        QCOMPARE(pc2.radek(), QString("PUSTENO"));
        for (int blok = 0; blok < 2; ++blok) {
            pc2.posli("drz");
            QCOMPARE(pc2.radek(), QString("DRZIM"));
            QVERIFY(d.Napred().konec > d.Napred().dalsi);
            while (d.Napred().konec > d.Napred().dalsi)
                vydej(d);
            vydej(d);
            QCOMPARE(pc2.radek(), QString("PUSTENO"));
            for (int i = 0; i < 20; ++i) {
                vydej(d);
                vydej(*jina);
            }
        }
    }

    // A program that could not take the data for itself alone holds them shared again: a
    // station that starts after the one that was in the way has ended cannot take them either.
    void refusedExclusiveTakeHoldsTheDataShared()
    {
        Proces pc2(*data, "PC2", "a");
        QCOMPARE(pc2.radek(), QString("PRIHLASENO"));
        {
            ScriptedPrompt p;
            p.answer(Prompt::Ok);
            QVERIFY(!DataProSebe("Pokus", "Pokus").ok());
            QCOMPARE(p.texts().size(), 1);
        }
        zabij(pc2);
        Proces pc3(*data, "PC3", "b");
        QCOMPARE(pc3.radek(), QString("PRIHLASENO"));
        pc3.posli("vyhradne");
        QCOMPARE(pc3.vysledek(), QString("NE"));
        OdhlasStanici();
        PustData();
        pc3.posli("vyhradne");
        QCOMPARE(pc3.vysledek(), QString("ANO"));
    }

    // Keys handed out to two stations at the same time never repeat. Both start at one signal,
    // a file they wait for, so that their requests really overlap.
    void newKeysOfTwoStationsDiffer()
    {
        const int pocet = 300;
        QTemporaryDir slozka;
        QVERIFY(slozka.isValid());
        const QString signal = slozka.filePath("start");
        // Each station's lines are read when they come, however long a busy machine takes to start
        // it and draw its keys: a key that cannot be drawn is answered with CHYBA within the lock's
        // wait, and a station that ends gives no line.
        Proces pc2(*data, "PC2", "a"), pc3(*data, "PC3", "b");
        QCOMPARE(pc2.radek(-1), QString("PRIHLASENO"));
        QCOMPARE(pc3.radek(-1), QString("PRIHLASENO"));
        pc2.posli(QString("klice %1 %2").arg(pocet).arg(signal));
        pc3.posli(QString("klice %1 %2").arg(pocet).arg(signal));
        QCOMPARE(pc2.radek(-1), QString("CEKAM"));
        QCOMPARE(pc3.radek(-1), QString("CEKAM"));
        QFile start(signal);
        QVERIFY(start.open(QIODevice::WriteOnly));
        start.close();
        QSet<int> vsechny;
        for (Proces *stanice : {&pc2, &pc3}) {
            QStringList klice = stanice->vysledek(-1).split(' ');
            QCOMPARE(klice.takeFirst(), QString("KLICE"));
            QCOMPARE(klice.size(), pocet);
            for (const QString &k : klice)
                vsechny.insert(k.toInt());
        }
        QCOMPARE(vsechny.size(), 2 * pocet);
        QVERIFY(!vsechny.contains(0));
        QVERIFY(db().Scalar("select inter from s_param").toInt() > *std::max_element(vsechny.begin(), vsechny.end()));
    }
};

QTEST_MAIN(TestStaniceProcesy)
#include "tst_stanice_procesy.moc"
