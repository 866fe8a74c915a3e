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
};

QTEST_GUILESS_MAIN(TestSkripty)
#include "tst_skripty.moc"
