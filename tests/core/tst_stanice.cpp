#include <QtTest>
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "core/data/Nastaveni.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/Start.h"
#include "TestDatabaze.h"

// Stations and locks within one process; several processes are in tst_stanice_procesy.
class TestStanice : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabaze> data;
    std::unique_ptr<FixedClock> hodiny;

    // The rows of a station as "code/text", in table order.
    static QStringList radky(const QString &stanice)
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset("select aplkod, aplikace from s_kont where stanice=?", {stanice});
        while (q.next())
            out << q.value(0).toString() + "/" + q.value(1).toString();
        return out;
    }

    static void prihlas(const QString &stanice, const QString &login = "novak")
    {
        App::Stanice = stanice;
        App::Login = login;
        PrihlasStanici();
    }

private slots:
    void init()
    {
        data = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        data->nastavJakoDb();
        hodiny = std::make_unique<FixedClock>(QDate(2025, 3, 14));
    }
    void cleanup()
    {
        OdhlasStanici();
        hodiny.reset();
        data.reset();
    }

    void signInWritesOneRowAndTheStationTable()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        QCOMPARE(radky("PC1"), QStringList{"/"});
        QCOMPARE(db().Scalar("select login from s_kont where stanice='PC1'").toString(), QString("novak"));
        QCOMPARE(db().Scalar("select dprihlas from s_kont where stanice='PC1'").toDate(), QDate(2025, 3, 14));
        QCOMPARE(db().Scalar("select stanice from tmp_PC1").toString(), QString("PC1"));
        QVERIFY(!MrtvaStanice("PC1"));
        QVERIFY(!MrtvaStanice("pc1"));   // table names ignore case
        QVERIFY(p.shown.isEmpty());
    }

    // A restore of a data file replaces db(): the station stays alive until it signs out. On the
    // server the station lives by its connection: once that closes, its name is free.
    void signOfLifeAndAReplacedDatabase()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        nastavDb(data->otevri());
        if (TestDatabaze::postgres()) {
            QTRY_VERIFY_WITH_TIMEOUT(MrtvaStanice("PC1"), 30000);
            OdhlasStanici();
            return;
        }
        QVERIFY(!MrtvaStanice("PC1"));
        OdhlasStanici();
        QVERIFY(MrtvaStanice("PC1"));
    }

    // A crashed run leaves its rows and its table; the next start of the station drops them.
    void signInAfterCrashAsksNothing()
    {
        db().Execute("create table tmp_PC1 (Stanice VARCHAR(30))");
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('PC1','old','2025-01-01','AS','Aktualizace států'),('PC1','old','2025-01-01','AZ','x')");
        ScriptedPrompt p;
        prihlas("PC1");
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(radky("PC1"), QStringList{"/"});
        QCOMPARE(db().Scalar("select count(*) from tmp_PC1").toInt(), 1);
    }

    // The name in another case is the same station: its leftover lock must not stay behind,
    // held for ever by a name that now always tests live.
    void signInAndOutRemoveRowsOfTheNameInAnyCase()
    {
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('pc1','old','2025-01-01','AS','Aktualizace států')");
        ScriptedPrompt p;
        prihlas("PC1");
        QCOMPARE(radky("pc1"), QStringList{});
        App::Stanice = "PC9";
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        App::Stanice = "PC1";
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('Pc1','x','2025-01-01','AZ','x')");
        OdhlasStanici();
        QCOMPARE(db().Scalar("select count(*) from s_kont where lower(stanice)='pc1'").toInt(), 0);
        QCOMPARE(radky("PC9"), QStringList{"AS/Aktualizace států"});
        QVERIFY(p.shown.isEmpty());
    }

    // A name that cannot stand in a table name counts as taken, so the user is asked for another.
    void invalidNameIsRenamed()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Yes).text("PC 2").answer(Prompt::Ok).text("PC2").answer(Prompt::Ok);
        prihlas("PC 1");
        QCOMPARE(App::Stanice, QString("PC2"));
        QCOMPARE(NactiNastaveni("Stanice"), QString("PC2"));
        QCOMPARE(p.shown.size(), 5);
        QCOMPARE(p.shown[0].title, QString("Chyba přihlášení stanice"));
        QCOMPARE(p.shown[0].text, QString("Došlo ke konfliktu názvu stanic!\n\nPravděpodobně některý uživatel má stejný "
                                          "název stanice jako vy. Přejete si změnit název vaší stanice?"));
        QCOMPARE(p.shown[0].icon, Prompt::Exclamation);
        QCOMPARE(p.shown[1].kind, Prompt::KindInput);
        QCOMPARE(p.shown[1].text, QString("Zadejte unikátní název stanice (max.30 znaků)\n\n"
                                          "Bez nastavení názvu stanice program nebude pracovat!"));
        QCOMPARE(p.shown[2].icon, Prompt::Exclamation);   // "PC 2" refused
        QCOMPARE(p.shown[4].text, QString("Stanice  PC2  byla nastavena."));
        QCOMPARE(p.shown[4].icon, Prompt::Information);
        QCOMPARE(radky("PC2"), QStringList{"/"});
        QCOMPARE(radky("PC 1"), QStringList{});
    }

    void renameCancelledEndsWithoutWriting()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Yes).cancelInput().answer(Prompt::Ok);
        App::Stanice = "a'b";
        QVERIFY_THROWS_EXCEPTION(Start::KonecProgramu, PrihlasStanici());
        QCOMPARE(p.shown.last().text, QString("Nebylo nastaveno systémové jméno stanice. Program nebude pracovat!"));
        QCOMPARE(db().Scalar("select count(*) from s_kont").toInt(), 0);
        QCOMPARE(NactiNastaveni("Stanice"), QString());
    }

    void stationNames_data()
    {
        QTest::addColumn<QString>("nazev");
        QTest::addColumn<bool>("platny");
        QTest::newRow("plain") << "PC1" << true;
        QTest::newRow("underscore") << "Recepce_2" << true;
        QTest::newRow("30 characters") << QString(30, 'x') << true;
        QTest::newRow("31 characters") << QString(31, 'x') << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "PC 1" << false;
        QTest::newRow("diacritics") << "Účtárna" << false;
        QTest::newRow("apostrophe") << "PC'1" << false;
        QTest::newRow("bracket") << "PC[1]" << false;
        QTest::newRow("path") << "../x" << false;
        QTest::newRow("line break at the end") << "PC1\n" << false;
    }
    void stationNames()
    {
        QFETCH(QString, nazev);
        QFETCH(bool, platny);
        QCOMPARE(PlatnyNazevStanice(nazev), platny);
    }

    // A failing statement of the sign-in leaves nothing written and the name free.
    void failedSignInWritesNothing()
    {
        db().Execute("drop table s_kont");
        ScriptedPrompt p;
        App::Stanice = "PC1";
        QVERIFY_THROWS_EXCEPTION(KelvorError, PrihlasStanici());
        QVERIFY(!db().ExistujeTabulka("tmp_PC1"));
        QVERIFY(MrtvaStanice("PC1"));
    }

    void signOutRemovesRowsAndTable()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        OdhlasStanici();
        QCOMPARE(radky("PC1"), QStringList{});
        QVERIFY(!db().ExistujeTabulka("tmp_PC1"));
        QVERIFY(MrtvaStanice("PC1"));
        // Once signed out, a second sign-out must not touch a station that took the name since.
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values ('PC1','jiny','2025-03-14','','')");
        OdhlasStanici();
        QCOMPARE(radky("PC1"), QStringList{"/"});
    }

    void lockRows()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        QCOMPARE(radky("PC1"), QStringList{"AS/Aktualizace států"});
        QVERIFY(ZamkniFunkci(" AS ", " Aktualizace států "));   // held already: granted, nothing written
        QCOMPARE(radky("PC1"), QStringList{"AS/Aktualizace států"});
        QVERIFY(ZamkniFunkci("AZ", "Aktualizace zákazníků"));
        QCOMPARE(radky("PC1"), (QStringList{"AS/Aktualizace států", "AZ/Aktualizace zákazníků"}));
        OdemkniFunkci("AS", "Aktualizace států");
        QCOMPARE(radky("PC1"), QStringList{"AZ/Aktualizace zákazníků"});
        OdemkniFunkci("AZ", "Aktualizace zákazníků");
        QCOMPARE(radky("PC1"), QStringList{"/"});
        // One code with two texts is two locks.
        QVERIFY(ZamkniFunkci("123", "Akt.zákazníka - Novák"));
        QVERIFY(ZamkniFunkci("123", "Akt.zájezdu - Alpy"));
        QCOMPARE(radky("PC1").size(), 2);
        QVERIFY(p.shown.isEmpty());
    }

    // A lock asked for again inside a save's own transaction leaves that save intact.
    void lockAgainInsideASave()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        {
            Transakce t(db());
            db().Execute("update s_param set smlouva=4711");
            QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
            t.commit();
        }
        QCOMPARE(db().Scalar("select smlouva from s_param").toInt(), 4711);
    }

    // Releasing another lock must not free the one the station still holds in its single row.
    void releasingALockNotHeldKeepsTheHeldOne()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        OdemkniFunkci("AZ", "Aktualizace zákazníků");
        QCOMPARE(radky("PC1"), QStringList{"AS/Aktualizace států"});
    }

    // A station releasing one of its locks leaves the same lock of another station alone.
    void releaseLeavesOtherStationsLock()
    {
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('PC9','jana','2025-03-14','NS','Nastavení systému')");
        ScriptedPrompt p;
        prihlas("PC1");
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('PC1','novak','2025-03-14','NS','Nastavení systému')");
        OdemkniFunkci("NS", "Nastavení systému");
        QCOMPARE(radky("PC1"), QStringList{"AS/Aktualizace států"});
        QCOMPARE(radky("PC9"), QStringList{"NS/Nastavení systému"});
    }

    void longCodesAndTextsAreCutAlikeBothWays()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        const QString kod = "Atb_1234567890";
        const QString text = "Autobus - Itálie, Lago di Garda, termín 12";
        QVERIFY(ZamkniFunkci(kod, text));
        QCOMPARE(radky("PC1"), QStringList{kod.left(10) + "/" + text.left(30)});
        // Another station asking with the same long texts finds that lock held by a live station.
        App::Stanice = "PC9";
        p.answer(Prompt::Ok);
        QVERIFY(!ZamkniFunkci(kod, text));
        QCOMPARE(p.shown.last().text, QString("S touto funkcí již pracuje uživatel 'novak' na stanici 'PC1'"));
        App::Stanice = "PC1";
        OdemkniFunkci(kod, text);
        QCOMPARE(radky("PC1"), QStringList{"/"});
    }

    void deadHolderIsTakenOver()
    {
        db().Execute("create table tmp_PC9 (Stanice VARCHAR(30))");
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('PC9','jana','2025-03-01','AS','Aktualizace států'),('PC9','jana','2025-03-01','7','Akt.faktury - 7')");
        ScriptedPrompt p;
        prihlas("PC1");
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        QCOMPARE(radky("PC9"), QStringList{});
        QVERIFY(!db().ExistujeTabulka("tmp_PC9"));
        QCOMPARE(radky("PC1"), QStringList{"AS/Aktualizace států"});
        QVERIFY(p.shown.isEmpty());
    }

    // A take waits for no station that writes its own rows of S_Kont meanwhile (a sign-in, a
    // give-back, another lock): here one whose transaction stays open. Had the take locked the
    // whole table, it would wait until that transaction ends, and fail after the bound set here.
    void takeWaitsForNoOtherStationsRows()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite's writers take turns on the whole data file");
        ScriptedPrompt p;
        prihlas("PC1");
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        const std::unique_ptr<Database> jina = data->otevri();
        Transakce t(*jina);
        jina->Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                      "('PC9','jana','2025-03-14','NS','Nastavení systému')");
        db().Execute("set lock_timeout = '5s'");
        QVERIFY(ZamkniFunkci("AZ", "Aktualizace zákazníků"));
        OdemkniFunkci("AS", "Aktualizace států");
        QCOMPARE(radky("PC1"), QStringList{"AZ/Aktualizace zákazníků"});
        QVERIFY(p.shown.isEmpty());
    }

    // The scoped lock gives back what it took on every way out of its scope, an exception
    // included; a lock handed on stays until the one who took it over goes, and one the station
    // held already stays with its taker.
    void scopedLockGivesBackWhatItTook()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        const QStringList drzen{"AS/Aktualizace států"}, volno{"/"};
        {
            ZamekFunkce z("AS", "Aktualizace států");
            QVERIFY(z.drzen() && z.vzat());
            QCOMPARE(z.kod(), QString("AS"));
            QCOMPARE(radky("PC1"), drzen);
        }
        QCOMPARE(radky("PC1"), volno);
        try {
            ZamekFunkce z("AS", "Aktualizace států");
            throw KelvorError(Chyba::Neplatne, "test", "selhalo");
        } catch (const KelvorError &) {
        }
        QCOMPARE(radky("PC1"), volno);
        {
            ZamekFunkce z("AS", "Aktualizace států");
            z.predej();
            QVERIFY(!z.vzat());
        }
        QCOMPARE(radky("PC1"), drzen);
        {
            ZamekFunkce vnorena("AS", "Aktualizace států");
            QVERIFY(vnorena.drzen() && !vnorena.vzat());
        }
        QCOMPARE(radky("PC1"), drzen);
        {
            ZamekFunkce okno = ZamekFunkce::Prevzaty("AS", "Aktualizace států");
            ZamekFunkce dalsi(std::move(okno));
            QVERIFY(!okno.vzat());
            QCOMPARE(radky("PC1"), drzen);
            dalsi = ZamekFunkce("AZ", "Aktualizace zákazníků");   // gives back the one it held
            QCOMPARE(radky("PC1"), QStringList{"AZ/Aktualizace zákazníků"});
        }
        QCOMPARE(radky("PC1"), volno);
        QVERIFY(p.shown.isEmpty());
    }

    // A lock a live station holds is refused with who holds it, and nothing of it is given back;
    // the window's variant says it to the user.
    void scopedLockRefused()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        ZamekFunkce pc1("AS", "Aktualizace států");
        App::Stanice = "PC9";
        const QString text = "S touto funkcí již pracuje uživatel 'novak' na stanici 'PC1'";
        {
            ZamekFunkce z;
            QVERIFY(!z.zaber("AS", "Aktualizace států"));
            QVERIFY(!z.drzen() && !z.vzat());
            QCOMPARE(z.odmitnuti(), text);
            p.answer(Prompt::Ok);
            QVERIFY(!ZamkniFunkci(z, "AS", "Aktualizace států"));
            QCOMPARE(p.texts(), QStringList{text});
        }
        App::Stanice = "PC1";
        QCOMPARE(radky("PC1"), QStringList{"AS/Aktualizace států"});
        QCOMPARE(radky("PC9"), QStringList{});
    }

    // The live stations of the table: a dead one and a name no station can have are left out,
    // each station is named once, and a lock's holders include this station untested.
    void liveStations()
    {
        ScriptedPrompt p;
        prihlas("PC1", "jana");
        QVERIFY(ZamkniFunkci("AS", "Aktualizace států"));
        QVERIFY(ZamkniFunkci("AZ", "Aktualizace zákazníků"));
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('PC9','petr','2025-03-01','AS','Aktualizace států'),('PC 2','eva','2025-03-01','','')");
        auto nazvy = [](const QList<ZivaStanice> &zive) {
            QStringList out;
            for (const ZivaStanice &s : zive)
                out << s.Stanice + "/" + s.Login;
            return out;
        };
        QCOMPARE(nazvy(ZiveStanice()), QStringList{"PC1/jana"});
        QCOMPARE(nazvy(ZiveStanice("AZ", "Aktualizace zákazníků")), QStringList{"PC1/jana"});
        QCOMPARE(nazvy(ZiveStanice("NS", "Nastavení systému")), QStringList{});
        OdhlasStanici();
        // Signed out, this program is that station no more: a leftover row of its name is tested
        // like any other, except as a lock's holder.
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('PC1','jana','2025-03-01','AZ','Aktualizace zákazníků')");
        QCOMPARE(nazvy(ZiveStanice()), QStringList{});
        QCOMPARE(nazvy(ZiveStanice("AZ", "Aktualizace zákazníků")), QStringList{"PC1/jana"});
    }

    // A station that no longer runs loses its rows; one that runs keeps them.
    void deadStationSignedOff()
    {
        ScriptedPrompt p;
        prihlas("PC1");
        db().Execute("create table tmp_PC9 (Stanice VARCHAR(30))");
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values "
                     "('PC9','petr','2025-03-01','AS','Aktualizace států'),('PC9','petr','2025-03-01','','')");
        QVERIFY(!OdhlasMrtvouStanici("PC1"));
        QCOMPARE(radky("PC1"), QStringList{"/"});
        QVERIFY(OdhlasMrtvouStanici("PC9"));
        QCOMPARE(radky("PC9"), QStringList{});
        QVERIFY(!db().ExistujeTabulka("tmp_PC9"));
    }

    // A station whose rows another station removed gets a new row with its login and the day.
    void stationWithoutRowsGetsANewRow()
    {
        ScriptedPrompt p;
        prihlas("PC1", "jana");
        db().Execute("delete from s_kont");
        QVERIFY(ZamkniFunkci("NS", "Nastavení systému"));
        QCOMPARE(radky("PC1"), QStringList{"NS/Nastavení systému"});
        QSqlQuery q = db().OpenRecordset("select login, dprihlas from s_kont");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("jana"));
        QCOMPARE(q.value(1).toDate(), QDate(2025, 3, 14));
    }
};

QTEST_MAIN(TestStanice)
#include "tst_stanice.moc"
