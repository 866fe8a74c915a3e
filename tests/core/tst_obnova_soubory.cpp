// The file steps of a restore on their own: what a restore leaves out is named in the log, a
// backup in WAL mode is taken with its last commits, a copy whose filling fails leaves nothing
// beside the data, the data that a cut-off restore kept never take the name of a file there, and
// a cut-off restore takes for its own only the data that bear its marker's sign.
#include "tst_obnova.h"
#include "TestDatabaze.h"
#include "core/data/DokonceniObnovy.h"
#include "core/data/Obnova.h"
#include "core/data/SouboryDat.h"
#include "helpers/Chyby.h"
#include <QScopeGuard>
#include <utime.h>

class TestObnovaSoubory : public QObject
{
    Q_OBJECT

    // A backup of the test's data in zaloha/VexData.mdb; its name.
    static QString zaloha(TestDatabaze &data)
    {
        const QString zaloha = data.slozka().file("zaloha/VexData.mdb");
        QDir().mkpath(data.slozka().file("zaloha"));
        auto d = data.otevri();
        d->Execute("insert into f_zakaz (inter, prijmeni) values (1, 'Novák'), (2, 'Dvořák')");
        ZalohujData(*d, zaloha, std::numeric_limits<qint64>::max());
        return zaloha;
    }

private slots:
    // A first start killed while it writes the data file from VexData.upg leaves no data file
    // under its name, only the copy beside it, which the next start removes before it makes
    // the data file whole.
    void zabityPrvniStart()
    {
        if (TestDatabaze::postgres())
            QSKIP("The data file of a single workstation; a server keeps its data itself.");
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const QString mdb = data.slozka().file("VexData.mdb");
        QVERIFY(QFile::remove(mdb));
        const auto kopie = [&] {
            return QDir(data.slozka().path()).entryList({"VexData.mdb.*.novy"}, QDir::Files | QDir::Hidden);
        };
        QTemporaryDir runtime, cache;
        {
            Program p({"kroky"}, runtime.path(), cache.path());
            QString r;
            while ((r = p.radek()) != "KROK blok VexData.mdb") {
                QVERIFY2(r.startsWith("KROK ") || r.startsWith("DOTAZ "), qPrintable(r));
                if (r.startsWith("DOTAZ "))
                    p.odpovez(Prompt::Ok);
                else
                    p.dal();
            }
            p.p.kill();
            QVERIFY(p.p.waitForFinished(60000));
        }
        QVERIFY(!QFile::exists(mdb));
        QCOMPARE(kopie().size(), 1);
        {
            Program p({}, runtime.path(), cache.path());
            p.azDo("PRIHLASENO");
        }
        QCOMPARE(kopie(), QStringList());
        QVERIFY(!Database::openSqlite(mdb)->Scalar("select verze from s_param").toString().isEmpty());
    }

    // The backup's own columns and tables, which are not the program's data, stay out and are
    // told to the caller; the rows of the program's columns come.
    void vynechane()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const QString soubor = zaloha(data);
        {
            auto z = Database::openSqlite(soubor);
            z->Execute("alter table f_zakaz add column Navic text");
            z->Execute("create table Cizi (x integer)");
        }
        auto d = data.otevri();
        QStringList vynechane = ObnovZeSouboru(soubor, *d);
        vynechane.sort();
        QCOMPARE(vynechane, (QStringList{"sloupec F_Zakaz.Navic", "tabulka Cizi"}));
        QVERIFY(!d->ExistujeTabulka("Cizi"));
        QVERIFY(!d->ExistujePole("F_Zakaz", "Navic"));
        QCOMPARE(d->Scalar("select count(*) from f_zakaz").toInt(), 2);
    }

    // Two restores in one second write what they leave out into two files: the second beside the
    // first, never over it.
    void vynechaneVJedneSekunde()
    {
        const TestFolder slozka;
        const FixedClock hodiny(QDateTime(QDate(2026, 12, 18), QTime(9, 30, 5)));
        QStringList ulozene;
        for (int x : {1, 2}) {
            const QString kopie = slozka.file(QString("kopie%1.mdb").arg(x));
            {
                auto k = Database::openSqlite(kopie);
                k->Execute("create table Cizi (x integer)");
                k->Execute("insert into Cizi values (?)", {x});
            }
            ulozene << UlozVynechane(kopie);
        }
        QCOMPARE(QFileInfo(ulozene.value(0)).fileName(), QString("VexData-vynechano-2026-12-18-093005.mdb"));
        QCOMPARE(QFileInfo(ulozene.value(1)).fileName(), QString("VexData-vynechano-2026-12-18-093005-2.mdb"));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(Database::openSqlite(ulozene[i])->Scalar("select x from Cizi").toInt(), i + 1);
    }

    // A backup of data in WAL mode whose last commit lies in its "-wal" beside it is copied with
    // that commit, into one whole file.
    void zalohaSWal()
    {
        if (TestDatabaze::postgres())
            QSKIP("A backup is a data file whichever the engine; one engine suffices.");
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const QString soubor = zaloha(data);
        // The log stays while a connection is open: its copy is what a backup folder holds
        // after the writer was cut off.
        const QString wal = data.slozka().file("wal/VexData.mdb");
        QVERIFY(QDir().mkpath(data.slozka().file("wal")));
        {
            auto z = Database::openSqlite(soubor);
            QCOMPARE(z->Scalar("PRAGMA journal_mode=WAL").toString(), QString("wal"));
            z->Execute("PRAGMA wal_autocheckpoint=0");
            z->Execute("insert into f_zakaz (inter, prijmeni) values (3, 'Černá')");
            QVERIFY(QFile::copy(soubor, wal));
            QVERIFY(QFile::copy(soubor + "-wal", wal + "-wal"));
        }
        const QString kopie = data.slozka().file("kopie.mdb");
        KopirujZalohu(wal, kopie);
        QVERIFY(!QFileInfo::exists(kopie + "-wal"));
        auto k = Database::openSqlite(kopie);
        QCOMPARE(k->Scalar("select group_concat(inter) from f_zakaz").toString(), QString("1,2,3"));
        QCOMPARE(k->Scalar("PRAGMA journal_mode").toString(), QString("delete"));
    }

    // A backup that a cut-off write left with its journal beside it is copied with the journal,
    // and the copy holds the data as they were before that write. The write's changed pages lie
    // in the file already (more than the cache holds), so the journal holds the only good copy of
    // them: the file alone is damaged or half written.
    void zalohaSJournalem()
    {
        if (TestDatabaze::postgres())
            QSKIP("A backup is a data file whichever the engine; one engine suffices.");
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const QString soubor = zaloha(data);
        const QString prerusena = data.slozka().file("prerusena/VexData.mdb");
        QVERIFY(QDir().mkpath(data.slozka().file("prerusena")));
        {
            auto z = Database::openSqlite(soubor);
            {
                Transakce t(*z);
                for (int i = 100; i < 2100; ++i)
                    z->Execute("insert into f_zakaz (inter, prijmeni, pozn) values (?, 'Nový', ?)", {i, QString(40, u'x')});
                t.commit();
            }
            z->Execute("PRAGMA cache_size=10");
            Transakce t(*z);
            z->Execute("update f_zakaz set prijmeni='Změněno'");
            QVERIFY(QFile::exists(soubor + "-journal"));
            QVERIFY(QFile::copy(soubor, prerusena));
            QVERIFY(QFile::copy(soubor + "-journal", prerusena + "-journal"));
        }
        const QString samotny = data.slozka().file("samotny.mdb");
        QVERIFY(QFile::copy(prerusena, samotny));
        {
            auto s = Database::openSqlite(samotny);
            const bool poskozeny = s->Scalar("PRAGMA quick_check").toString() != "ok";
            QVERIFY(poskozeny || s->Scalar("select count(*) from f_zakaz where prijmeni='Změněno'").toInt() > 0);
        }
        const QString kopie = data.slozka().file("kopie.mdb");
        KopirujZalohu(prerusena, kopie);
        QVERIFY(!QFileInfo::exists(kopie + "-journal"));
        auto k = Database::openSqlite(kopie);
        QCOMPARE(k->Scalar("PRAGMA quick_check").toString(), QString("ok"));
        QCOMPARE(k->Scalar("select group_concat(prijmeni) from (select prijmeni from f_zakaz where inter<100 order by inter)")
                     .toString(),
                 QString("Novák,Dvořák"));
        QCOMPARE(k->Scalar("select count(*) from f_zakaz where prijmeni='Nový'").toInt(), 2000);
    }

    // A rename that was to replace nothing and fails says so, without a word of replacing, and
    // the system's cause in Czech.
    void prejmenovaniBezNahrazeni()
    {
        if (TestDatabaze::postgres())
            QSKIP("Files alone; one engine suffices.");
        QTemporaryDir d;
        try {
            PrejmenujNeprepise(d.filePath("neni"), d.filePath("novy"));
            QFAIL("renamed");
        } catch (const KelvorError &e) {
            QCOMPARE(e.Description, "Soubor " + d.filePath("neni") + " nelze přejmenovat na " + d.filePath("novy")
                                        + ".\nSoubor nebo složka neexistuje.");
            QVERIFY2(!e.Description.contains("nahradit"), qPrintable(e.Description));
        }
    }

    // A copy whose filling fails (the first statement that makes a table here) leaves nothing
    // beside the data, and the data as they were.
    void nepovedenaKopie()
    {
        if (TestDatabaze::postgres())
            QSKIP("The copy of a restore lies beside a data file.");
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const QString soubor = zaloha(data);
        const QStringList pred = stavSlozky(data.slozka().path());
        ZasahyZalohy z;
        z.Krok = [](const QString &krok) {
            if (krok == "radky VexData.obn")
                Database::openSqlite(SouborObnovy())->Execute("create view F_Zakaz as select 1 as x");
        };
        QVERIFY_THROWS_EXCEPTION(KelvorError, VytvorObnovu(soubor, z));
        QCOMPARE(stavSlozky(data.slozka().path()), pred);
    }

    // The server's data that a cut-off restore kept are moved to the name of their time, or
    // beside a file that has it: never over it.
    void uschovanaNeprepise()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const QString nova = data.slozka().file("VexData.zdb.nova");
        const auto soubor = [](const QString &Nazev, const QByteArray &Obsah) {
            QFile f(Nazev);
            return f.open(QIODevice::WriteOnly) && f.write(Obsah) == Obsah.size();
        };
        QVERIFY(soubor(nova, "pred obnovou"));
        const QDateTime cas(QDate(2026, 3, 4), QTime(5, 6, 7));
        const struct utimbuf t {cas.toSecsSinceEpoch(), cas.toSecsSinceEpoch()};
        QCOMPARE(::utime(QFile::encodeName(nova).constData(), &t), 0);
        const QString jmeno = data.slozka().file("VexData.zdb." + cas.toString("yyMMddHHmmss"));
        QVERIFY(soubor(jmeno, "drivejsi"));
        QVERIFY(soubor(jmeno + "-2", "jeste drivejsi"));
        auto d = data.otevri();
        const QString text = UschovejDataPredObnovou(*d);
        QVERIFY2(text.endsWith(" v souboru " + jmeno + "-3."), qPrintable(text));
        QCOMPARE(bajty(jmeno), QByteArray("drivejsi"));
        QCOMPARE(bajty(jmeno + "-2"), QByteArray("jeste drivejsi"));
        QCOMPARE(bajty(jmeno + "-3"), QByteArray("pred obnovou"));
        QVERIFY(!QFileInfo::exists(nova));
    }

    // A restore cut off after it wrote its marker, over data that an earlier restore made: the
    // data are this restore's only when they bear the sign its marker holds, not any restore's.
    // The data file's start finishes the restore or says the data stayed; the server's names
    // the data kept from before, or says nothing.
    void znakTetoObnovy_data()
    {
        QTest::addColumn<QByteArray>("znak"); // the data's sign; the marker holds "222"
        QTest::addColumn<bool>("obnovena");
        QTest::newRow("never restored") << QByteArray() << false;
        QTest::newRow("by an earlier restore") << QByteArray("111") << false;
        QTest::newRow("by this restore") << QByteArray("222") << true;
    }
    void znakTetoObnovy()
    {
        QFETCH(QByteArray, znak);
        QFETCH(bool, obnovena);
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const QString mdb = data.slozka().file("VexData.mdb"), zdb = data.slozka().file("VexData.zdb");
        {
            QFile f(zdb);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("pred obnovou");
        }
        ZapisZnacku(ZnackaObnovy(), "222");
        QString text;
        if (TestDatabaze::postgres()) {
            auto d = data.otevri();
            // The next test's data bear no sign.
            const auto bezZnaku = qScopeGuard([&] { d->Execute("COMMENT ON TABLE s_param IS NULL"); });
            if (!znak.isEmpty())
                OznacObnovu(*d, znak);
            text = UschovejDataPredObnovou(*d);
        } else {
            if (!znak.isEmpty())
                OznacObnovu(*Database::openSqlite(mdb), znak);
            const ZamekDatovehoSouboru zamek(mdb, ZamekDatovehoSouboru::Vyhradni);
            text = DokonciObnovu(zamek, [](const QString &) { return QString(); }).Text;
        }
        if (obnovena)
            QVERIFY2(text.startsWith("Obnova dat ze zálohy byla přerušena po nahrazení dat: pracujete s daty obnovenými "
                                     "ze zálohy. Data ")
                         && text.endsWith(" v souboru " + zdb + "."),
                     qPrintable(text));
        else
            QCOMPARE(text, TestDatabaze::postgres() ? QString() : TextNezmenena);
        QVERIFY(!QFileInfo::exists(ZnackaObnovy()));
        QCOMPARE(bajty(zdb), QByteArray("pred obnovou"));
        if (!TestDatabaze::postgres())
            QCOMPARE(ZnakObnovy(*Database::openSqlite(mdb)), znak);
    }
};

QTEST_MAIN(TestObnovaSoubory)
#include "tst_obnova_soubory.moc"
