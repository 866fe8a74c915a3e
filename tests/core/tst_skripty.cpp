#include <QtTest>
#include <QProcess>
#include <QTemporaryDir>

// The scripts of the source tree, run on a copy of it whose setup and build do nothing.
class TestSkripty : public QObject
{
    Q_OBJECT

    static void zapis(const QString &Soubor, const QByteArray &Obsah)
    {
        QVERIFY(QDir().mkpath(QFileInfo(Soubor).path()));
        QFile f(Soubor);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Obsah);
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
    }

private slots:
    // scripts/run starts the program it has just built: in KELVOR_BUILD when that names
    // another build folder, else in build/.
    void runSpustiSvujProgram_data()
    {
        QTest::addColumn<QString>("slozka");
        QTest::addColumn<QString>("spusten");
        QTest::newRow("KELVOR_BUILD") << "jinde" << "jinde -x";
        QTest::newRow("the default") << "" << "build -x";
    }
    void runSpustiSvujProgram()
    {
        QFETCH(QString, slozka);
        QFETCH(QString, spusten);
        const QString run = QFINDTESTDATA("../../scripts/run");
        QVERIFY(!run.isEmpty());
        QTemporaryDir d;
        QFile f(run);
        QVERIFY(f.open(QIODevice::ReadOnly));
        zapis(d.filePath("scripts/run"), f.readAll());
        zapis(d.filePath("scripts/setup"), "#!/bin/sh\nexit 0\n");
        zapis(d.filePath("scripts/build"), "#!/bin/sh\nexit 0\n");
        for (const char *b : {"build", "jinde"})
            zapis(d.filePath(QString(b) + "/bin/KelvorCK7"), QByteArray("#!/bin/sh\necho ") + b + " \"$@\"\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("KELVOR_BUILD");
        if (!slozka.isEmpty())
            env.insert("KELVOR_BUILD", slozka);
        p.setProcessEnvironment(env);
        p.start("bash", {d.filePath("scripts/run"), "-x"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput().trimmed(), spusten.toUtf8());
    }

    // The guide's daily dump of the server, as cron runs it, with the server unreachable: no
    // dump of the day, not even an empty one, the older dumps kept, the failure said on the
    // output that cron passes on.
    void denniZalohaServeruBezServeru()
    {
        if (!QFileInfo::exists("/usr/bin/pg_dump"))
            QSKIP("pg_dump is not installed");
        const QString prirucka = QFINDTESTDATA("../../docs/SPRAVA.md");
        QVERIFY(!prirucka.isEmpty());
        QFile f(prirucka);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString radek;
        for (const QString &r : QString::fromUtf8(f.readAll()).split('\n'))
            if (r.startsWith("    30 22 * * * root "))
                radek = r.mid(qstrlen("    30 22 * * * root "));
        QVERIFY(!radek.isEmpty());
        QTemporaryDir zalohy;
        // cron reads "\%" as "%"; the folder is the test's, the port one where nothing listens.
        radek.replace("\\%", "%").replace("/var/backups/kelvorck", zalohy.path()).replace("-h 127.0.0.1", "-h 127.0.0.1 -p 1");
        const QString stara = zalohy.filePath("kelvorck-2020-01-01.dump");
        QFile s(stara);
        QVERIFY(s.open(QIODevice::WriteOnly) && s.write("PGDMP") == 5);
        // Old enough for the clean-up that only a dump that succeeded runs.
        QVERIFY(s.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
        s.close();
        QProcess p;
        p.start("env", {"-i", "SHELL=/bin/sh", "PATH=/usr/bin:/bin", "sh", "-c", radek});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY(p.exitCode() != 0);
        const QString vystup = QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
        QVERIFY2(vystup.contains("Zaloha databaze kelvorck se nepovedla"), qPrintable(vystup));
        QCOMPARE(QDir(zalohy.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kelvorck-2020-01-01.dump"});
    }
};

QTEST_GUILESS_MAIN(TestSkripty)
#include "tst_skripty.moc"
