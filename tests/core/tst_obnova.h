// What the tests of a restore share: the program in a process of its own (start_proces), the
// data of the tests, and their comparison.
#pragma once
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
inline Obsah obsah(Database &d)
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
inline QString rozdil(const Obsah &ma, const Obsah &mela)
{
    if (ma.keys() != mela.keys())
        return "tables: " + ma.keys().join(", ") + "\nexpected: " + mela.keys().join(", ");
    for (auto i = mela.cbegin(); i != mela.cend(); ++i)
        if (ma.value(i.key()) != i.value())
            return i.key() + ": " + QString::number(ma.value(i.key()).size()) + " rows, expected "
                   + QString::number(i.value().size());
    return {};
}

inline QByteArray bajty(const QString &soubor)
{
    QFile f(soubor);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    void dal() { p.write("\n"); }

    // Reads the program's lines up to Konec, answering each question with OK and letting each
    // step go on; the questions.
    QStringList azDo(const QString &Konec)
    {
        QStringList reklo;
        for (QString r = radek(); r != Konec; r = radek()) {
            if (r.startsWith("DOTAZ ")) {
                reklo << r.mid(6);
                odpovez(Prompt::Ok);
            } else if (r.startsWith("KROK ")) {
                dal();
            } else {
                reklo << "unexpected: " + r;
                break;
            }
        }
        return reklo;
    }

    // A restore started from the hard-disk backup, held before its step Krok; false when the
    // program said something else on the way.
    bool obnovaDoKroku(const QString &Krok)
    {
        if (radek() != "PRIHLASENO" || radek() != "DOTAZ Provést obnovu dat ze zálohy? Aktuální data budou přepsána.")
            return false;
        odpovez(Prompt::Yes);
        return dalDoKroku(Krok);
    }
    // Lets the restore go on to its step Krok.
    bool dalDoKroku(const QString &Krok)
    {
        for (QString r = radek(); r != "KROK " + Krok; r = radek()) {
            if (!r.startsWith("KROK "))
                return false;
            dal();
        }
        return true;
    }
};

// The steps of a restore of a data file, in their order.
inline const QStringList KrokyObnovy = {
    "blok VexData.mdb", "vytvoreni VexData.obn", "radky VexData.obn", "kopie VexData.zal.novy",
    "blok VexData.zal.novy", "fsync VexData.zal", "prejmenovani VexData.zal", "fsync VexData.obn", "znacka",
    "fsync slozky se znackou", "prejmenovani VexData.mdb", "prejmenovani VexData.obn", "fsync slozky po nahrazeni",
    "odstraneni znacky"};

// The rows of a test by the steps of a restore, from step Od up to Do (not included; empty: to
// the end), in the column "krok".
inline void radkyKroku(const QString &Od, const QString &Do = {})
{
    QTest::addColumn<QString>("krok");
    for (qsizetype i = KrokyObnovy.indexOf(Od); i < (Do.isEmpty() ? KrokyObnovy.size() : KrokyObnovy.indexOf(Do)); ++i)
        QTest::newRow(qPrintable(KrokyObnovy[i])) << KrokyObnovy[i];
}

// The files of the data folder, each with its content's hash.
inline QStringList stavSlozky(const QString &Slozka)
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

// The data of the tests: a backup of data that then change. Zalohovana and Puvodni: the data in
// the backup and after it.
inline void pripravData(TestDatabaze &data, Obsah &zalohovana, Obsah &puvodni)
{
    data.zapisInstalaci();
    const QString zaloha = data.slozka().file("zaloha/VexData.mdb");
    QVERIFY(QDir().mkpath(data.slozka().file("zaloha")));
    auto d = data.otevri();
    // No maintenance question at the starts.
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

// A restore killed before its step Krok; the next start opens the restored data (Obnovena) or
// those before, whole, and says Hlaseni (its beginning; empty: nothing). Premistena: the data
// folder's files are copied anew between the kill and the start, as a folder moved to another
// disk or mounted anew finds them (other devices and inodes).
inline void zabitaObnova(const QString &krok, bool obnovena, const QString &hlaseni, bool premistena = false)
{
    TestDatabaze data(TestDatabaze::PrvniInstalace);
    Obsah zalohovana, puvodni;
    pripravData(data, zalohovana, puvodni);
    if (QTest::currentTestFailed())
        return;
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
        QVERIFY(p.obnovaDoKroku(krok));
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
    if (premistena) {
        const QDir slozka(data.slozka().path());
        for (const QString &f : slozka.entryList(QDir::Files | QDir::Hidden)) {
            const QString soubor = slozka.filePath(f);
            QVERIFY(QFile::copy(soubor, soubor + ".kopie"));
            QVERIFY(QFile::remove(soubor));
            QVERIFY(QFile::rename(soubor + ".kopie", soubor));
        }
    }

    // The next start.
    QStringList reklo;
    {
        Program p({}, runtime.path(), cache.path());
        reklo = p.azDo("PRIHLASENO");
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
    const QString uschovana = reklo[0].mid(reklo[0].lastIndexOf(' ') + 1).chopped(1);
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
        const QStringList obnova = p.azDo("OBNOVENO");
        QCOMPARE(obnova.size(), 1);
        QVERIFY2(obnova[0].startsWith("Obnova dat z disku proběhla úspěšně."), qPrintable(obnova[0]));
        p.p.closeWriteChannel();
        QVERIFY(p.p.waitForFinished(60000));
    }
    QVERIFY(bajty(uschovana) == obsahUschovane);
}

// What the start says of a restore cut off before the data were replaced.
inline const QString TextNezmenena = "Obnova dat ze zálohy byla přerušena dříve, než nahradila data. Data zůstala beze "
                                     "změny, jaká byla před obnovou; chcete-li je obnovit ze zálohy, proveďte obnovu znovu.";

// Station B is started with station A's restore held before step Krok. B is held before each
// step of its own work on the data file (it must take none), and A let go meanwhile to where
// that work would do most harm: between A's renames before B prepares the data file, after
// them before B makes one.
inline void druhaStaniceBehemObnovy(const QString &krok)
{
    TestDatabaze data(TestDatabaze::PrvniInstalace);
    Obsah zalohovana, puvodni;
    pripravData(data, zalohovana, puvodni);
    QTemporaryDir runtime, cache, runtime2, cache2;
    Program a({"obnova"}, runtime.path(), cache.path());
    QVERIFY(a.obnovaDoKroku(krok));
    QString kde = krok;
    // A goes on to step Do, when it has not passed it yet.
    const auto aDo = [&](const QString &Do) {
        if (KrokyObnovy.indexOf(kde) < KrokyObnovy.indexOf(Do)) {
            a.dal();
            QVERIFY(a.dalDoKroku(Do));
            kde = Do;
        }
    };
    const QStringList pred = stavSlozky(data.slozka().path());
    QStringList reklo, kroky;
    {
        Program b({"kroky"}, runtime2.path(), cache2.path());
        for (QString r = b.radek(); r != "KONEC" && r != "PRIHLASENO"; r = b.radek()) {
            QVERIFY2(r.startsWith("DOTAZ ") || r.startsWith("KROK "), qPrintable(r));
            if (r.startsWith("DOTAZ ")) {
                reklo << r.mid(6);
                b.odpovez(Prompt::Ok);
                continue;
            }
            // Waiting for the data lock is no step on the data.
            if (r == "KROK cekani na data") {
                b.dal();
                continue;
            }
            kroky << r.mid(5);
            if (r == "KROK priprava datoveho souboru")
                aDo("prejmenovani VexData.obn");
            else if (r == "KROK vytvoreni VexData.mdb")
                aDo("fsync slozky po nahrazeni");
            b.dal();
        }
        b.p.closeWriteChannel();
        QVERIFY(b.p.waitForFinished(60000));
    }
    if (kroky.isEmpty())
        QCOMPARE(stavSlozky(data.slozka().path()), pred);
    // A's restore ends as it would alone.
    a.dal();
    const QStringList obnova = a.azDo("OBNOVENO");
    QCOMPARE(obnova.size(), 1);
    QVERIFY2(obnova[0].startsWith("Obnova dat z disku proběhla úspěšně.|Data před obnovou jsou uložena v souboru "),
             qPrintable(obnova[0]));
    a.p.closeWriteChannel();
    QVERIFY(a.p.waitForFinished(60000));
    {
        auto d = data.otevri();
        const QString r = rozdil(obsah(*d), zalohovana);
        QVERIFY2(r.isEmpty(), qPrintable(r + "\nB's steps: " + kroky.join(", ")));
    }
    // B took no step of its own on the data and said why it ends.
    QCOMPARE(kroky, QStringList());
    QCOMPARE(reklo, QStringList{krok == "prejmenovani VexData.obn"
                                    ? "Datový soubor VexData.mdb právě vytváří nebo nahrazuje jiný program (jiné spuštění "
                                      "aplikace, obnova dat ze zálohy, oprava nebo převod dat). Spusťte aplikaci znovu, až "
                                      "skončí.|Aplikace bude ukončena."
                                    : "S daty právě pracuje jiný program, který je potřebuje jen pro sebe (oprava, "
                                      "převod nebo obnova dat). Spusťte program znovu, až tato práce skončí.|"
                                      "Aplikace bude ukončena."});
}
