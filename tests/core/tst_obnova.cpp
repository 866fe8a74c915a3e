// A restore of the data killed at each of its steps: the next start opens the old data or the
// restored data, whole, and says what it found. The program in a process of its own
// (start_proces), held before a step and killed there.
#include <QtTest>
#include <QProcess>
#include <QSqlRecord>
#include "core/data/Database.h"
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

private slots:
    void zabitaObnova_data()
    {
        QTest::addColumn<QString>("krok");     // the step before which the restore is killed
        QTest::addColumn<bool>("obnovena");    // the next start works on the restored data
        QTest::addColumn<QString>("hlaseni");  // what the next start says; empty: nothing
        if (TestDatabaze::postgres()) {
            QTest::newRow("before the commit") << "potvrzeni" << false << "";
            QTest::newRow("after the commit") << "prejmenovani VexData.zdb" << true << "";
            return;
        }
        const QString nezmenena = "Obnova dat ze zálohy byla přerušena dříve, než nahradila data. Data zůstala beze "
                                  "změny, jaká byla před obnovou; chcete-li je obnovit ze zálohy, proveďte obnovu znovu.";
        const QString dokoncena = "Obnova dat ze zálohy byla přerušena při nahrazování dat a program ji dokončil: "
                                  "pracujete s daty obnovenými ze zálohy. Data před obnovou jsou uložena v souboru ";
        const QString nahrazena = "Obnova dat ze zálohy byla přerušena po nahrazení dat: pracujete s daty obnovenými ze "
                                  "zálohy. Data před obnovou jsou uložena v souboru ";
        for (const char *krok : {"kopie VexData.obn", "blok VexData.obn", "kopie VexData.zal.novy", "blok VexData.zal.novy",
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
        data.zapisInstalaci();
        const QString zaloha = data.slozka().file("zaloha/VexData.mdb");
        QVERIFY(QDir().mkpath(data.slozka().file("zaloha")));
        Obsah zalohovana, puvodni;
        {
            auto d = data.otevri();
            // No maintenance question at the starts.
            d->Execute("update s_param set udrzbadat='2099-01-01', smlouva=100");
            d->Execute("insert into f_zakaz (inter, prijmeni, jmeno) values (1, 'Novák', 'Jan'), (2, 'Dvořák', 'Petr'), "
                       "(3, 'Svobodová', 'Eva')");
            // More than one block of the copies, so that a restore can be killed within one.
            d->Execute("create table prilohy (obsah " + d->nazevTypu(TypPole::LongChar) + ")");
            d->Execute("insert into prilohy values (?)", {QString(3 << 20, 'x')});
            QVERIFY(ZalohujData(*d, zaloha, std::numeric_limits<qint64>::max()));
            zalohovana = obsah(*d);
            d->Execute("delete from f_zakaz where inter=2");
            d->Execute("insert into f_zakaz (inter, prijmeni, jmeno) values (4, 'Černá', 'Jana')");
            d->Execute("update s_param set smlouva=250");
            d->Execute("delete from prilohy");
            puvodni = obsah(*d);
        }
        QVERIFY(rozdil(puvodni, zalohovana) != QString());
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
            QString r;
            while ((r = p.radek()).startsWith("DOTAZ ")) {
                reklo << r.mid(6);
                p.odpovez(Prompt::Ok);
            }
            QCOMPARE(r, QString("PRIHLASENO"));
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
        for (const char *zbytek : {"VexData.obn", "VexData.obn-journal", "VexData.obnova", "VexData.zal.novy"})
            QVERIFY2(!QFileInfo::exists(data.slozka().file(zbytek)), zbytek);
    }
};

QTEST_MAIN(TestObnova)
#include "tst_obnova.moc"
