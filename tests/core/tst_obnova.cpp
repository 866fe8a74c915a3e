// A restore of the data killed at each of its steps: the next start opens the old data or the
// restored data, whole, and says what it found. The program in a process of its own
// (start_proces), held before a step and killed there.
#include <QtTest>
#include <QCryptographicHash>
#include <QProcess>
#include <QSqlRecord>
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/data/Zaloha.h"
#include "helpers/Prompt.h"
#include "TestDatabaze.h"
#include <limits>

using Obsah = QMap<QString, QStringList>;

// Every table's rows as sorted texts, but the stations signed in and their scratch tables.
static Obsah obsah(Database &d)
{
    Obsah out;
    for (const QString &t : d.Tabulky()) {
        if (t.startsWith("tmp", Qt::CaseInsensitive) || t.compare("S_Kont", Qt::CaseInsensitive) == 0)
            continue;
        QStringList radky;
        QSqlQuery q = d.OpenRecordset("select * from " + d.quoteId(t));
        while (q.next()) {
            QStringList bunky;
            for (int i = 0; i < q.record().count(); ++i)
                bunky << (q.value(i).isNull() ? QString("null") : q.value(i).toString());
            radky << bunky.join('\t');
        }
        radky.sort();
        out.insert(t.toLower(), radky);
    }
    return out;
}

// The first table whose rows differ, with its rows; empty when the two match.
static QString rozdil(const Obsah &ma, const Obsah &mela)
{
    if (ma.keys() != mela.keys())
        return "tables: " + ma.keys().join(", ") + "\nexpected: " + mela.keys().join(", ");
    for (auto i = mela.cbegin(); i != mela.cend(); ++i)
        if (ma.value(i.key()) != i.value())
            return i.key() + ": " + QString::number(ma.value(i.key()).size()) + " rows, expected "
                   + QString::number(i.value().size());
    return {};
}

static QByteArray bajty(const QString &soubor)
{
    QFile f(soubor);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestObnova : public QObject
{
    Q_OBJECT

    // The program started on the test's data; Argumenty for start_proces.
    struct Program
    {
        QProcess p;
        explicit Program(const QStringList &Argumenty, const QString &Runtime, const QString &Cache)
        {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_RUNTIME_DIR", Runtime);
            env.insert("XDG_CACHE_HOME", Cache);
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QDir(buildBinDir()).filePath("start_proces"), Argumenty);
        }
        ~Program()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
        }
        QString radek()
        {
            while (!p.canReadLine())
                if (!p.waitForReadyRead(60000))
                    return QString();
            return QString::fromUtf8(p.readLine()).trimmed();
        }
        void odpovez(int Odpoved) { p.write(QByteArray::number(Odpoved) + '\n'); }
    };

    // Reads the program's lines up to Konec, answering each question with OK and letting each
    // step of a restore go on; the questions.
    static QStringList azDo(Program &p, const QString &Konec)
    {
        QStringList reklo;
        for (QString r = p.radek(); r != Konec; r = p.radek()) {
            if (r.startsWith("DOTAZ ")) {
                reklo << r.mid(6);
                p.odpovez(Prompt::Ok);
            } else if (r.startsWith("KROK ")) {
                p.p.write("\n");
            } else {
                reklo << "unexpected: " + r;
                break;
            }
        }
        return reklo;
    }

    // The files of the data folder, each with its size and content's hash.
    static QStringList stavSlozky(const QString &Slozka)
    {
        QStringList out;
        const QDir d(Slozka);
        for (const QString &f : d.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            QFile soubor(d.filePath(f));
            soubor.open(QIODevice::ReadOnly);
            out << f + ' ' + QCryptographicHash::hash(soubor.readAll(), QCryptographicHash::Sha1).toHex();
        }
        return out;
    }

    // The table Tabulka of d made again as the schema makes it but without its key, each of its
    // rows twice.
    static void bezKlice(Database &d, const QString &Tabulka)
    {
        QStringList sloupce;
        for (const SloupecDef &s : najdiTabulku(Tabulka)->sloupce)
            sloupce << d.quoteId(s.nazev) + ' ' + d.nazevTypu(s.typ, s.delka);
        d.Execute("alter table " + Tabulka + " rename to puvodni");
        d.Execute("create table " + Tabulka + " (" + sloupce.join(", ") + ")");
        d.Execute("insert into " + Tabulka + " select * from puvodni union all select * from puvodni");
        d.Execute("drop table puvodni");
    }

    // The data of the tests: a backup of data that then change. Zalohovana and Puvodni: the
    // data in the backup and after it.
    static void pripravData(TestDatabaze &data, Obsah &zalohovana, Obsah &puvodni)
    {
        data.zapisInstalaci();
        const QString zaloha = data.slozka().file("zaloha/VexData.mdb");
        QVERIFY(QDir().mkpath(data.slozka().file("zaloha")));
        auto d = data.otevri();
        // No maintenance question at the starts; the key counter above the keys, as a restore
        // would raise it.
        d->Execute("update s_param set udrzbadat='2099-01-01', smlouva=100, inter=5");
        d->Execute("insert into f_zakaz (inter, prijmeni, jmeno) values (1, 'Novák', 'Jan'), (2, 'Dvořák', 'Petr'), "
                   "(3, 'Svobodová', 'Eva')");
        // More than one block of the copies, so that a restore can be killed within one.
        d->Execute("insert into k_popiskatalogu (inter, popis) values (1, ?)", {QString(3 << 20, 'x')});
        QVERIFY(ZalohujData(*d, zaloha, std::numeric_limits<qint64>::max()));
        zalohovana = obsah(*d);
        d->Execute("delete from f_zakaz where inter=2");
        d->Execute("insert into f_zakaz (inter, prijmeni, jmeno) values (4, 'Černá', 'Jana')");
        d->Execute("update s_param set smlouva=250");
        d->Execute("delete from k_popiskatalogu");
        puvodni = obsah(*d);
        QVERIFY(rozdil(puvodni, zalohovana) != QString());
    }

private slots:
    void zabitaObnova_data()
    {
        QTest::addColumn<QString>("krok");     // the step before which the restore is killed
        QTest::addColumn<bool>("obnovena");    // the next start works on the restored data
        QTest::addColumn<QString>("hlaseni");  // what the next start says; empty: nothing
        if (TestDatabaze::postgres()) {
            // The data kept before the restore are named, whether the server committed or not.
            const QString uschovana = "Obnova dat ze zálohy byla přerušena: data z doby před přerušenou obnovou jsou "
                                      "v souboru ";
            QTest::newRow("before the commit") << "potvrzeni" << false << uschovana;
            QTest::newRow("after the commit") << "prejmenovani VexData.zdb" << true << uschovana;
            return;
        }
        const QString nezmenena = "Obnova dat ze zálohy byla přerušena dříve, než nahradila data. Data zůstala beze "
                                  "změny, jaká byla před obnovou; chcete-li je obnovit ze zálohy, proveďte obnovu znovu.";
        const QString dokoncena = "Obnova dat ze zálohy byla přerušena při nahrazování dat a program ji dokončil: "
                                  "pracujete s daty obnovenými ze zálohy. Data před obnovou jsou uložena v souboru ";
        const QString nahrazena = "Obnova dat ze zálohy byla přerušena po nahrazení dat: pracujete s daty obnovenými ze "
                                  "zálohy. Data před obnovou jsou uložena v souboru ";
        // Nothing is beside the data yet: nothing to tell.
        for (const char *krok : {"blok VexData.mdb", "vytvoreni VexData.obn"})
            QTest::newRow(krok) << krok << false << "";
        for (const char *krok : {"radky VexData.obn", "kopie VexData.zal.novy", "blok VexData.zal.novy",
                                 "fsync VexData.zal", "prejmenovani VexData.zal", "fsync VexData.obn", "znacka",
                                 "fsync slozky se znackou", "prejmenovani VexData.mdb"})
            QTest::newRow(krok) << krok << false << nezmenena;
        QTest::newRow("prejmenovani VexData.obn") << "prejmenovani VexData.obn" << true << dokoncena;
        for (const char *krok : {"fsync slozky po nahrazeni", "odstraneni znacky"})
            QTest::newRow(krok) << krok << true << nahrazena;
    }
    void zabitaObnova()
    {
        QFETCH(QString, krok);
        QFETCH(bool, obnovena);
        QFETCH(QString, hlaseni);
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Obsah zalohovana, puvodni;
        pripravData(data, zalohovana, puvodni);
        // The data before an earlier restore, which only a restore that succeeds replaces.
        const QString zdb = data.slozka().file("VexData.zdb");
        {
            QFile f(zdb);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("drivejsi");
        }
        QTemporaryDir runtime, cache;
        // A killed program's connection to the server ends a moment after it: the next start
        // finds the data free once it has.
        std::unique_ptr<Database> server;
        QString predtim;
        if (TestDatabaze::postgres()) {
            server = data.otevri();
            predtim = server->Scalar("select coalesce(string_agg(pid::text, ','), '0') from pg_stat_activity "
                                     "where datname=current_database() and backend_type='client backend'").toString();
        }

        {
            Program p({"obnova"}, runtime.path(), cache.path());
            QCOMPARE(p.radek(), QString("PRIHLASENO"));
            QCOMPARE(p.radek(), QString("DOTAZ Provést obnovu dat ze zálohy? Aktuální data budou přepsána."));
            p.odpovez(Prompt::Yes);
            for (QString r = p.radek(); r != "KROK " + krok; r = p.radek()) {
                QVERIFY2(r.startsWith("KROK "), qPrintable(r));
                p.p.write("\n");
            }
            p.p.kill();
            QVERIFY(p.p.waitForFinished(60000));
        }
        if (TestDatabaze::postgres())
            server->Execute(QString(R"(DO $$ BEGIN
FOR i IN 1..10000 LOOP
  PERFORM pg_stat_clear_snapshot();
  IF NOT EXISTS (SELECT FROM pg_stat_activity WHERE datname = current_database() AND backend_type = 'client backend'
                 AND pid NOT IN (%1)) THEN
    RETURN;
  END IF;
  PERFORM pg_sleep(0.001);
END LOOP;
RAISE 'the connections of the killed program do not end';
END $$)").arg(predtim));

        // The next start.
        QStringList reklo;
        {
            Program p({}, runtime.path(), cache.path());
            reklo = azDo(p, "PRIHLASENO");
            p.p.closeWriteChannel();
            QVERIFY(p.p.waitForFinished(60000));
            QCOMPARE(p.p.exitCode(), 0);
        }
        if (hlaseni.isEmpty()) {
            QCOMPARE(reklo, QStringList());
        } else {
            QCOMPARE(reklo.size(), 1);
            QVERIFY2(reklo[0].startsWith(hlaseni), qPrintable(reklo[0]));
        }
        {
            auto d = data.otevri();
            const QString r = rozdil(obsah(*d), obnovena ? zalohovana : puvodni);
            QVERIFY2(r.isEmpty(), qPrintable(r));
        }
        if (TestDatabaze::postgres() || !obnovena) {
            QCOMPARE(bajty(zdb), QByteArray("drivejsi"));
        } else {
            auto d = Database::openSqlite(zdb);
            const QString r = rozdil(obsah(*d), puvodni);
            QVERIFY2(r.isEmpty(), qPrintable(r));
        }
        // Nothing of the restore is left beside the data.
        for (const char *zbytek : {"VexData.obn", "VexData.obn-journal", "VexData.obnova", "VexData.zal.novy",
                                   "VexData.zdb.nova"})
            QVERIFY2(!QFileInfo::exists(data.slozka().file(zbytek)), zbytek);
        if (!TestDatabaze::postgres())
            return;

        // The server's data before the cut-off restore, in the file the start named, stay there
        // through the next restore.
        const QString uschovana = reklo[0].mid(hlaseni.size()).chopped(1);
        QVERIFY2(QFileInfo(uschovana).fileName().startsWith("VexData.zdb."), qPrintable(uschovana));
        const QByteArray obsahUschovane = bajty(uschovana);
        {
            auto d = Database::openSqlite(uschovana);
            QCOMPARE(d->Scalar("select smlouva from s_param").toInt(), 250);
            QCOMPARE(d->Scalar("select group_concat(inter, ',') from (select inter from f_zakaz order by inter)").toString(),
                     QString("1,3,4"));
        }
        {
            Program p({"obnova"}, runtime.path(), cache.path());
            QCOMPARE(p.radek(), QString("PRIHLASENO"));
            QCOMPARE(p.radek(), QString("DOTAZ Provést obnovu dat ze zálohy? Aktuální data budou přepsána."));
            p.odpovez(Prompt::Yes);
            const QStringList obnova = azDo(p, "OBNOVENO");
            QCOMPARE(obnova.size(), 1);
            QVERIFY2(obnova[0].startsWith("Obnova dat z disku proběhla úspěšně."), qPrintable(obnova[0]));
            p.p.closeWriteChannel();
            QVERIFY(p.p.waitForFinished(60000));
        }
        QVERIFY(bajty(uschovana) == obsahUschovane);
    }

    // A second station started at each step of a restore on the same data file finds the data
    // taken and ends saying so; it touches nothing of the restore, which ends as it would alone.
    void druhaStaniceBehemObnovy_data()
    {
        QTest::addColumn<QString>("krok");
        for (const char *krok : {"blok VexData.mdb", "vytvoreni VexData.obn", "radky VexData.obn", "kopie VexData.zal.novy",
                                 "blok VexData.zal.novy", "fsync VexData.zal", "prejmenovani VexData.zal",
                                 "fsync VexData.obn", "znacka", "fsync slozky se znackou", "prejmenovani VexData.mdb",
                                 "prejmenovani VexData.obn", "fsync slozky po nahrazeni", "odstraneni znacky"})
            QTest::newRow(krok) << krok;
    }
    void druhaStaniceBehemObnovy()
    {
        if (TestDatabaze::postgres())
            QSKIP("The files of a restore lie beside a data file.");
        QFETCH(QString, krok);
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Obsah zalohovana, puvodni;
        pripravData(data, zalohovana, puvodni);
        QTemporaryDir runtime, cache, runtime2, cache2;
        Program obnova({"obnova"}, runtime.path(), cache.path());
        QCOMPARE(obnova.radek(), QString("PRIHLASENO"));
        QCOMPARE(obnova.radek(), QString("DOTAZ Provést obnovu dat ze zálohy? Aktuální data budou přepsána."));
        obnova.odpovez(Prompt::Yes);
        for (QString r = obnova.radek(); r != "KROK " + krok; r = obnova.radek()) {
            QVERIFY2(r.startsWith("KROK "), qPrintable(r));
            obnova.p.write("\n");
        }
        const QStringList pred = stavSlozky(data.slozka().path());
        {
            Program druha({}, runtime2.path(), cache2.path());
            QCOMPARE(azDo(druha, "KONEC"),
                     QStringList{"S daty právě pracuje jiný program, který je potřebuje jen pro sebe (oprava, převod "
                                 "nebo obnova dat). Spusťte program znovu, až tato práce skončí.|Aplikace bude ukončena."});
            QVERIFY(druha.p.waitForFinished(60000));
        }
        QCOMPARE(stavSlozky(data.slozka().path()), pred);
        obnova.p.write("\n");
        const QStringList reklo = azDo(obnova, "OBNOVENO");
        QCOMPARE(reklo.size(), 1);
        QVERIFY2(reklo[0].startsWith("Obnova dat z disku proběhla úspěšně.|Data před obnovou jsou uložena v souboru "),
                 qPrintable(reklo[0]));
        obnova.p.closeWriteChannel();
        QVERIFY(obnova.p.waitForFinished(60000));
        auto d = data.otevri();
        const QString r = rozdil(obsah(*d), zalohovana);
        QVERIFY2(r.isEmpty(), qPrintable(r));
    }

    // A start over what a restore left that cannot be the data: the old data stay, and every
    // sentence is true of the folder.
    void startPoPreruseni_data()
    {
        QTest::addColumn<QString>("stav");
        QTest::addColumn<QString>("hlaseni");
        const QString vracena = "Obnova dat ze zálohy byla přerušena při nahrazování dat a její kopie zálohy neprošla "
                                "kontrolou, proto ji program nedokončil. Data zůstala beze změny, jaká byla před "
                                "obnovou; chcete-li je obnovit ze zálohy, proveďte obnovu znovu.||";
        // A marker whose restore was undone, beside a VexData.zdb of an earlier restore.
        QTest::newRow("stray marker") << "znacka"
                                      << "Obnova dat ze zálohy byla přerušena dříve, než nahradila data. Data zůstala "
                                         "beze změny, jaká byla před obnovou; chcete-li je obnovit ze zálohy, proveďte "
                                         "obnovu znovu.";
        QTest::newRow("cut copy") << "polovina" << vracena;
        QTest::newRow("copy of a newer version") << "novejsi"
                                                 << vracena + "Data jsou ve verzi 8.0.0, novější než verze programu";
        QTest::newRow("copy of an invalid version") << "7.0"
                                                    << vracena + "Verze dat 7.0 zapsaná v datovém souboru není platná.";
        QTest::newRow("copy of another version") << "7.0.0.1 beta"
                                                 << vracena + "Verze dat 7.0.0.1 beta zapsaná v datovém souboru není platná.";
        QTest::newRow("copy with a duplicate key") << "duplicita"
                                                   << vracena + "Tabulka F_Zakaz obsahuje více řádků s klíčem Inter = 1.";
    }
    void startPoPreruseni()
    {
        if (TestDatabaze::postgres())
            QSKIP("The files of a restore lie beside a data file.");
        QFETCH(QString, stav);
        QFETCH(QString, hlaseni);
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Obsah zalohovana, puvodni;
        pripravData(data, zalohovana, puvodni);
        const QString mdb = data.slozka().file("VexData.mdb"), zdb = data.slozka().file("VexData.zdb"),
                      obn = data.slozka().file("VexData.obn"), znacka = data.slozka().file("VexData.obnova");
        // The state that a restore cut off between its renames leaves, with a copy that is not sound.
        if (stav != "znacka") {
            QVERIFY(QFile::copy(data.slozka().file("zaloha/VexData.mdb"), obn));
            {
                auto d = Database::openSqlite(obn);
                if (stav == "novejsi")
                    d->Execute("update s_param set verze='8.0.0'");
                else if (stav == "duplicita")
                    bezKlice(*d, "F_Zakaz");
                else if (stav != "polovina")
                    d->Execute("update s_param set verze=?", {stav});
            }
            if (stav == "polovina") {
                QFile f(obn);
                QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(f.size() / 2));
            }
            QVERIFY(QFile::rename(mdb, zdb));
        } else {
            QFile f(zdb);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("drivejsi");
        }
        {
            QFile f(znacka);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("0:0");
        }
        QTemporaryDir runtime, cache;
        {
            Program p({}, runtime.path(), cache.path());
            const QStringList reklo = azDo(p, "PRIHLASENO");
            QCOMPARE(reklo.size(), 1);
            QVERIFY2(reklo[0].startsWith(hlaseni), qPrintable(reklo[0] + "\nexpected:\n" + hlaseni));
            p.p.closeWriteChannel();
            QVERIFY(p.p.waitForFinished(60000));
        }
        auto d = data.otevri();
        const QString r = rozdil(obsah(*d), puvodni);
        QVERIFY2(r.isEmpty(), qPrintable(r));
        for (const QString &zbytek : {obn, znacka, obn + "-journal"})
            QVERIFY2(!QFileInfo::exists(zbytek), qPrintable(zbytek));
        if (stav == "znacka")
            QCOMPARE(bajty(zdb), QByteArray("drivejsi"));
        else
            QVERIFY(!QFileInfo::exists(zdb));
    }
};

QTEST_MAIN(TestObnova)
#include "tst_obnova.moc"
