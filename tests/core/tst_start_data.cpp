// The start's data folder of a program that cannot write beside itself, and the start's refusal
// of a damaged data file.
#include <QtTest>
#include <QCryptographicHash>
#include <QLockFile>
#include <QProcess>
#include "core/data/Database.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Start.h"
#include "TestFolder.h"

class TestStartData : public QObject
{
    Q_OBJECT

    static QByteArray otisk(const QString &soubor)
    {
        QFile f(soubor);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

private slots:
    // Without KELVORCK_DIR the program keeps its data beside itself when it may write there (a
    // build), else in the user's own data folder, and then writes nothing beside itself: the
    // start-up run from a program folder of its own, with what an installation ships beside it.
    void dataFolderOfTheProgram_data()
    {
        QTest::addColumn<bool>("zapisovatelna");
        QTest::newRow("program folder read-only") << false;
        QTest::newRow("program folder writable") << true;
    }
    void dataFolderOfTheProgram()
    {
        QFETCH(bool, zapisovatelna);
        QTemporaryDir program, domov, runtime;
        const QDir p(program.path());
        QVERIFY(QFile::copy(QDir(buildBinDir()).filePath("start_proces"), p.filePath("start_proces")));
        QVERIFY(QFile::copy(QDir(buildBinDir()).filePath("VexData.upg"), p.filePath("VexData.upg")));
        const QFile::Permissions cteni = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(program.path(), zapisovatelna ? cteni | QFile::WriteOwner : cteni));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("KELVORCK_DIR");
        env.remove("XDG_DATA_HOME");
        env.remove("XDG_CONFIG_HOME");
        env.insert("HOME", domov.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess start;
        start.setProcessEnvironment(env);
        start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start.start(p.filePath("start_proces"));
        const auto radek = [&start] {
            while (!start.canReadLine())
                if (!start.waitForReadyRead(60000))
                    return QString();
            return QString::fromUtf8(start.readLine()).trimmed();
        };
        QCOMPARE(radek(), QString("DOTAZ Chcete provést pravidelnou údržbu dat?"));
        start.write(QByteArray::number(Prompt::No) + '\n');
        QCOMPARE(radek(), QString("PRIHLASENO"));
        start.closeWriteChannel();
        QVERIFY(start.waitForFinished(60000));
        QCOMPARE(start.exitCode(), 0);
        QFile::setPermissions(program.path(), cteni | QFile::WriteOwner);

        const QDir data(zapisovatelna ? program.path() : QDir(domov.path()).filePath(".local/share/KelvorCK"));
        QCOMPARE(otisk(data.filePath("VexData.mdb")).size(), 32);
        QVERIFY(QFileInfo(data.filePath("img")).isDir());
        QVERIFY(Database::openSqlite(data.filePath("VexData.mdb"))->ExistujeTabulka("S_Param"));
        QStringList vedleProgramu = p.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        vedleProgramu.sort();
        if (!zapisovatelna)
            QCOMPARE(vedleProgramu, QStringList({"VexData.upg", "start_proces"}));
        else
            QVERIFY(!QFileInfo::exists(QDir(domov.path()).filePath(".local/share/KelvorCK")));
    }

    // Data whose parameters lie on a damaged page: the start ends with the data as they were,
    // and says how to get them back; the repair, which the database's own sentence offers,
    // cannot run on data the start refuses.
    void damagedDataFileAdvisesTheBackup()
    {
        TestFolder f;
        f.seedDataFile();
        const QString mdb = f.file("VexData.mdb");
        int strana = 0, velikost = 0;
        {
            auto d = Database::openSqlite(mdb);
            strana = d->Scalar("select rootpage from sqlite_master where type='table' and lower(name)='s_param'").toInt();
            velikost = d->Scalar("pragma page_size").toInt();
        }
        QVERIFY(strana > 1);
        QFile soubor(mdb);
        QVERIFY(soubor.open(QIODevice::ReadWrite));
        QVERIFY(soubor.seek(qint64(strana - 1) * velikost));
        soubor.write(QByteArray(velikost, '\xa5'));
        soubor.close();
        const QByteArray pred = otisk(mdb);

        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QLockFile zamek(Start::SouborJedneKopie());
        QVERIFY_THROWS_EXCEPTION(Start::KonecProgramu, Start::Spust({}, zamek, true));
        odeberDb();
        QCOMPARE(p.shown.size(), 1);
        const QString text = p.shown[0].text;
        QVERIFY2(text.startsWith("Datový soubor VexData.mdb je poškozený nebo to není datový soubor programu Kelvor CK. "
                                 "Data zůstala beze změny.\n"
                                 "Obnovte data z poslední zálohy, jak popisuje příručka správce v kapitolách 8.1 a 6.\n"
                                 "Aplikace bude ukončena.\n\n"),
                 qPrintable(text));
        QVERIFY2(!text.contains("opravu"), qPrintable(text));
        QCOMPARE(p.shown[0].icon, Prompt::Critical);
        QCOMPARE(otisk(mdb), pred);
    }
};

QTEST_MAIN(TestStartData)
#include "tst_start_data.moc"
