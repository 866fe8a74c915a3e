/*
 * Tests the program's start-up, both in single steps (the one-copy lock, the data file, versions,
 * maintenance, station name, installation settings) and as a whole through Spust. Before a test,
 * init gives it a program folder and a runtime folder of its own; pripravData then swaps the
 * folder for one with a database. Answers to questions are queued in a ScriptedPrompt before the
 * step that asks them, and the texts it recorded are compared afterwards. A start that ends early
 * does so by throwing KonecProgramu. cleanup signs the station off and lets db() go before the
 * database and the folders are dropped, so a test may stop at a failed check at any point.
 */
#include <QtTest>
#include "core/Oprava.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QRandomGenerator>
#include <dlfcn.h>
#include <unistd.h>
#include "core/data/Database.h"
#include "core/data/Instalace.h"
#include "helpers/Lib.h"
#include "core/data/Nastaveni.h"
#include "BezChyby.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/Start.h"
#include "core/data/Schema.h"
#include "TestDatabaze.h"
#include "core/frmLogin.h"
#include "core/data/Cesty.h"
#include "core/data/Zaloha.h"
#include "core/data/DokonceniObnovy.h"
#include <linux/capability.h>
#include <sys/syscall.h>
#include <optional>

// While it lives, this thread keeps to the rights of files as any user does, the superuser too
// (the tests run as root in some places): the capabilities that pass over them are set aside.
class BezPrav
{
public:
    // Reads the thread's capability sets, keeps them in m_puvodni and sets a copy without the two
    // file capabilities. Construct and destroy the object on one thread, as the sets belong to the
    // thread and not to the process.
    BezPrav()
    {
        syscall(SYS_capget, &m_hlavicka, m_puvodni);
        __user_cap_data_struct bez[2];
        std::copy(std::begin(m_puvodni), std::end(m_puvodni), bez);
        // Just the effective bits go. The permitted set is left alone, because a capability
        // dropped from it could not be raised again by the destructor. CAP_DAC_OVERRIDE is 1 and
        // CAP_DAC_READ_SEARCH is 2, so the mask cleared is 1<<1 | 1<<2 = 6.
        for (auto &b : bez)
            b.effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        syscall(SYS_capset, &m_hlavicka, bez);
    }
    // Puts back the sets read by the constructor. Held in a std::optional, the object does this
    // also when a failed QVERIFY returns early, so later tests get their rights back.
    ~BezPrav() { syscall(SYS_capset, &m_hlavicka, m_puvodni); }

private:
    // Process id 0 in the header means the calling thread. Version 3 of the interface splits each
    // 64-bit set into two 32-bit halves, which is why m_puvodni and its copy have two elements.
    __user_cap_header_struct m_hlavicka{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_puvodni[2]{};
};

using namespace Start;

class TestStart : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> slozka;          // a program folder without data
    // Set by pripravData, which empties slozka at the same time; f() relies on at most one of the
    // two being in use.
    std::unique_ptr<TestDatabaze> data;          // or one with the data of the engine of the run
    // Holds the file of the one-copy lock. It must outlive the QLockFile objects, which it does:
    // they are locals of the tests, gone before cleanup resets it.
    std::unique_ptr<QTemporaryDir> runtime;

    // The program folder in use now. pripravData changes the answer, so a path or reference taken
    // before that call does not belong to the data made by it; ask again afterwards.
    const TestFolder &f() const { return data ? data->slozka() : *slozka; }

    // SHA-256 of the whole content, to tell whether a file changed by a single byte. A file that
    // does not open hashes as an empty one, so on the server, where there is no data file, before
    // and after are equal and the comparison of the database itself has to carry the test.
    static QByteArray otisk(const QString &soubor)
    {
        QFile f(soubor);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // The data of a first installation in the program folder, or on the test server, named
    // by KelvorCK.ini; open as db() unless Otevrit is false.
    void pripravData(bool Sitova = false, TestDatabaze::Obsah obsah = TestDatabaze::PrvniInstalace, bool Otevrit = true)
    {
        slozka.reset();
        data = std::make_unique<TestDatabaze>(obsah);
        data->zapisInstalaci(Sitova);
        // Tests that call Spust pass false, since the start has to open the data itself. They
        // prepare the data through data->d() and look at the result through db() or a fresh
        // connection from data->otevri().
        if (Otevrit)
            data->nastavJakoDb();
    }
    // Settings of a KelvorCK.ini that is expected to be valid. QVERIFY cannot be used in a
    // function that returns a value, so an error stops the whole test program with qFatal; tests
    // that expect an error call NactiInstalaci themselves.
    static Instalace instalace()
    {
        QString chyba;
        const Instalace inst = NactiInstalaci(&chyba);
        if (!chyba.isEmpty())
            qFatal("%s", qPrintable(chyba));
        return inst;
    }
    // Writes the settings as UTF-8 with rights for the owner alone, the state that
    // readablePasswordWarns expects no warning for. A test about the rights must therefore set its
    // own after this call. The file is closed as the function returns, so it is complete when the
    // settings are read.
    void zapisIni(const QString &obsah)
    {
        QFile ini(f().file("KelvorCK.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(obsah.toUtf8());
        ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // Writes the bytes as they are, for content that no QString could carry unchanged, such as
    // broken UTF-8. It leaves the rights alone: an existing KelvorCK.ini is truncated and keeps
    // those it had.
    void zapisBajty(const QByteArray &obsah)
    {
        QFile ini(f().file("KelvorCK.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(obsah);
    }
    // What the start-up must not change in data newer than the program.
    static QString stavDat(Database &d)
    {
        // Joins the data version, the maintenance date, the number of rows in s_kont and the
        // number of tables with bars. Newer data without a maintenance date begin "8.0.0||", as a
        // null date reads as an empty text. A sign-in would change the third part and a new table
        // the fourth.
        return d.Scalar("select verze from s_param").toString() + "|" + d.Scalar("select udrzbadat from s_param").toString()
               + "|" + d.Scalar("select count(*) from s_kont").toString() + "|" + QString::number(d.Tabulky().size());
    }

private slots:
    // Qt Test runs this before each test function and, for a function with data, before each of
    // its rows, so no row sees what another one left in the folder.
    void init()
    {
        slozka = std::make_unique<TestFolder>();
        // The one-copy lock of this test, apart from any program running on the machine.
        runtime = std::make_unique<QTemporaryDir>();
        // Must be set before a test asks for SouborJedneKopie, whose path starts with this folder.
        // The station, login and suffix are emptied because the start fills in what is missing:
        // values kept from the last test would pass for ones already given.
        qputenv("XDG_RUNTIME_DIR", runtime->path().toUtf8());
        App::Stanice.clear();
        App::Login.clear();
        App::TmpSuffix.clear();
    }
    // Runs after a failed test too. The repair hook goes first, since the one set by
    // maintenanceDateStaysAfterFailedRepair throws and would make a later repair fail. The rest
    // goes from user to used: the station's sign-off, then db(), then the database and the
    // folders.
    void cleanup()
    {
        nastavKrokOpravy({});
        OdhlasStanici();
        odeberDb();
        data.reset();
        slozka.reset();
        runtime.reset();
    }

    // A restart is exactly one argument that is R in either case. "RR" shows that the whole word
    // is compared and not its first letter, "R and more" that a second argument spoils it.
    void restartFlag_data()
    {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<bool>("restart");
        QTest::newRow("R") << QStringList{"R"} << true;
        QTest::newRow("r") << QStringList{"r"} << true;
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("RR") << QStringList{"RR"} << false;
        QTest::newRow("R and more") << QStringList{"R", "x"} << false;
    }
    void restartFlag()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(bool, restart);
        QCOMPARE(JeRestart(argumenty), restart);
    }

    // QLockFile objects on one path exclude each other even within one process, so each of them
    // stands for a running copy of the program: the first holds the lock, the second is refused
    // with a beep and a message.
    void oneCopyPerUser()
    {
        QVERIFY(SouborJedneKopie().startsWith(runtime->path()));
        QLockFile prvni(SouborJedneKopie());
        JednaKopie(prvni, false, 0);
        QVERIFY(prvni.isLocked());

        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        // The beep counter runs on through the whole test program, so just the difference from
        // this value says something.
        const int pipnuti = Prompt::beepCount();
        QLockFile druhy(SouborJedneKopie());
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, JednaKopie(druhy, false, 0));
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown[0].text, QString("Program již je spuštěn."));
        QCOMPARE(p.shown[0].title, QString("Kelvor CK"));
        QCOMPARE(p.shown[0].icon, Prompt::Exclamation);

        // The same lock object that was refused passes without an exception and without a second
        // message once it counts as a restart, although the first copy still holds the lock. After
        // the first lets go, a third ordinary copy gets it.
        JednaKopie(druhy, true, 0);   // a restart is not refused
        QCOMPARE(p.shown.size(), 1);
        prvni.unlock();
        QLockFile treti(SouborJedneKopie());
        JednaKopie(treti, false, 0);
        QVERIFY(treti.isLocked());
    }

    // The restarted program holds the lock once the one that restarted it has ended.
    void restartHoldsTheLock()
    {
        ScriptedPrompt p;
        QLockFile restart(SouborJedneKopie());
        // Nobody holds the lock here, so the restarted program gets it at once. The ordinary start
        // below is then refused, which shows that a restart is exempt from the refusal but still
        // keeps other copies out.
        JednaKopie(restart, true, 0);
        QVERIFY(restart.isLocked());
        QLockFile dalsi(SouborJedneKopie());
        p.answer(Prompt::Ok);
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, JednaKopie(dalsi, false, 0));
        QCOMPARE(p.texts(), QStringList{"Program již je spuštěn."});
    }

    // File system names as the system reports them. Network kinds are not fixed disks, including
    // one that runs through FUSE under the name "fuse.sshfs", and an empty name counts as not
    // fixed either.
    void driveKinds_data()
    {
        QTest::addColumn<QByteArray>("typ");
        QTest::addColumn<bool>("pevny");
        QTest::newRow("ext4") << QByteArray("ext4") << true;
        QTest::newRow("btrfs") << QByteArray("btrfs") << true;
        QTest::newRow("nfs") << QByteArray("nfs") << false;
        QTest::newRow("nfs4") << QByteArray("nfs4") << false;
        QTest::newRow("cifs") << QByteArray("cifs") << false;
        QTest::newRow("smb3") << QByteArray("smb3") << false;
        QTest::newRow("sshfs") << QByteArray("fuse.sshfs") << false;
        QTest::newRow("unknown") << QByteArray() << false;
    }
    void driveKinds()
    {
        QFETCH(QByteArray, typ);
        QFETCH(bool, pevny);
        QCOMPARE(JePevnyDisk(typ), pevny);
    }

    // A fresh installation's data file is a copy of the data folder's own VexData.upg, else of
    // the one beside the program; readable by its owner only.
    void freshInstallationCopiesTheFirstDataFile_data()
    {
        QTest::addColumn<bool>("vlastni");
        QTest::newRow("the data folder's own") << true;
        QTest::newRow("beside the program") << false;
    }
    void freshInstallationCopiesTheFirstDataFile()
    {
        QFETCH(bool, vlastni);
        if (TestDatabaze::postgres())
            QSKIP("The data file of a single workstation; a server keeps its data itself.");
        QString upg = QDir(buildBinDir()).filePath("VexData.upg");
        // The folder's own file holds plain text, not a database. Its hash must still reach
        // VexData.mdb, so PripravDatovySoubor copies bytes and does not need to understand them,
        // and the folder's own file wins over the one beside the program.
        if (vlastni) {
            upg = f().file("VexData.upg");
            QFile z(upg);
            QVERIFY(z.open(QIODevice::WriteOnly));
            z.write("the agency's own first data");
        }
        ScriptedPrompt p;
        PripravDatovySoubor();
        QCOMPARE(otisk(f().file("VexData.mdb")), otisk(upg));
        // Takes the owner's read and write bits away and expects nothing to remain: no execute bit
        // and nothing for group or others. Qt reports the rights of the current user in bits of
        // their own besides those of the owner, so both pairs are masked.
        QCOMPARE(QFile::permissions(f().file("VexData.mdb")) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        QVERIFY(QFile::exists(upg));
        QVERIFY(p.shown.isEmpty());
    }

    // A start that finds the data lock held and no data file waits for the lock, looking at the
    // folder again each time: let go meanwhile, it makes the data file; held past the bound, it
    // ends saying what may hold it, and makes none.
    void startCekaNaZamekDat_data()
    {
        QTest::addColumn<bool>("pusti");
        QTest::newRow("let go") << true;
        QTest::newRow("held past the bound") << false;
    }
    void startCekaNaZamekDat()
    {
        QFETCH(bool, pusti);
        if (TestDatabaze::postgres())
            QSKIP("The data file of a single workstation; a server keeps its data itself.");
        const QString mdb = f().file("VexData.mdb");
        // Kept in a std::optional so that the hook below can let the lock go in the middle of
        // PripravaDat, by destroying it. It stands for another program that is busy with the data
        // file.
        std::optional<ZamekDatovehoSouboru> jiny(std::in_place, mdb, ZamekDatovehoSouboru::Vyhradni);
        QVERIFY(jiny->drzen());
        int pohledu = 0;
        ZasahyZalohy z;
        // Where the lock is let go the bound is long, so that a slow machine cannot run out of it.
        // Where it is held the test has to sit the whole bound out, so it is short.
        z.CekaniNaData = pusti ? 60000 : 300;
        // Counts the looks. On the third one the lock goes: looks one and two find it held, the
        // hook of the third frees it, and that same look succeeds, which is why the count stays at
        // 3 and not 4.
        z.Krok = [&](const QString &krok) {
            if (krok == "cekani na data" && ++pohledu == 3 && pusti)
                jiny.reset();
        };
        ScriptedPrompt p;
        if (pusti) {
            BEZ_CHYBY(PripravaDat(z));
            QCOMPARE(pohledu, 3);
            QVERIFY(Database::openSqlite(mdb)->ExistujeTabulka("S_Param"));
            QVERIFY(p.shown.isEmpty());
            return;
        }
        p.answer(Prompt::Ok);
        QElapsedTimer cekani;
        cekani.start();
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, PripravaDat(z));
        const qint64 doba = cekani.elapsed();
        QCOMPARE(p.texts(), QStringList{"Datový soubor VexData.mdb právě vytváří nebo nahrazuje jiný program (jiné spuštění "
                                        "aplikace, obnova dat ze zálohy, oprava nebo převod dat). Spusťte aplikaci znovu, "
                                        "až skončí.\nAplikace bude ukončena."});
        // It waited by the given bound, whatever the machine's load: the bound went by, and its
        // looks, each a step at least after the one before, all began within it (the program's
        // own bound would have taken some 500).
        QVERIFY2(doba >= z.CekaniNaData, qPrintable(QString("ended after %1 ms").arg(doba)));
        // The most looks that fit in the bound when each begins a step after the one before, plus
        // the one at time zero. Were the step 100 ms, a bound of 300 ms would allow 300 / 100 + 1
        // = 4 looks, at 0, 100, 200 and 300 ms. Load can make them fewer but not more.
        QVERIFY2(pohledu <= z.CekaniNaData / KrokCekaniNaZamekDat + 1, qPrintable(QString("%1 looks").arg(pohledu)));
        QVERIFY(!QFile::exists(mdb));
    }

    // Two programs started together on an empty data folder, many times: one data file, made by
    // one of them, and neither is told that another program replaces the data. Two stations of a
    // network installation both sign in; a single workstation's second start finds its station taken.
    void dveStartyNaPrazdneSlozce_data()
    {
        QTest::addColumn<bool>("sitova");
        QTest::newRow("single workstation") << false;
        QTest::newRow("two network stations") << true;
    }
    void dveStartyNaPrazdneSlozce()
    {
        if (TestDatabaze::postgres())
            QSKIP("The data file of a single workstation; a server keeps its data itself.");
        QFETCH(bool, sitova);
        for (int kolo = 0; kolo < 50; ++kolo) {
            // A new empty folder for each round, as the race is for who makes the data file; a
            // folder that has one already would test nothing. The name hides the member data
            // within the loop.
            QTemporaryDir data;
            if (sitova) {
                QFile ini(QDir(data.path()).filePath("KelvorCK.ini"));
                QVERIFY(ini.open(QIODevice::WriteOnly));
                ini.write("[Instalace]\nSitova=true\n");
            }
            // Declared before the processes on purpose: locals go in reverse order, so the
            // QProcess objects are destroyed before the folders their programs run on.
            std::vector<std::unique_ptr<QTemporaryDir>> slozky;
            std::vector<std::unique_ptr<QProcess>> starty;
            for (int i = 0; i < 2; ++i) {
                QTemporaryDir *runtime = slozky.emplace_back(std::make_unique<QTemporaryDir>()).get();
                // Both programs share the data folder, but each has its own runtime folder. With a
                // common one the second would be stopped by the one-copy lock before it came to
                // the data file.
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("KELVORCK_DIR", data.path());
                env.insert("XDG_RUNTIME_DIR", runtime->path());
                env.insert("XDG_CACHE_HOME", runtime->path());
                if (sitova) {
                    // Each station its own name, as each network station keeps it in its settings.
                    env.insert("XDG_CONFIG_HOME", runtime->path());
                    // Local to this block, so the file is closed and written out before the
                    // program that reads it is started below.
                    QFile nastaveni(QDir(runtime->path()).filePath("KelvorCK3.conf"));
                    QVERIFY(nastaveni.open(QIODevice::WriteOnly));
                    nastaveni.write(QByteArray("[INFO]\nStanice=PC") + QByteArray::number(i + 1) + '\n');
                }
                QProcess *p = starty.emplace_back(std::make_unique<QProcess>()).get();
                p->setProcessEnvironment(env);
                p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                p->start(QDir(buildBinDir()).filePath("start_proces"));
            }
            QStringList konce, reklo;
            for (const auto &p : starty) {
                for (;;) {
                    // Waits until a whole line has come. If the program ends or stays silent for
                    // 60 seconds the loop stops, readLine gives an incomplete or empty line, and
                    // that goes to konce, where the comparison of the two endings fails.
                    while (!p->canReadLine() && p->waitForReadyRead(60000)) {
                    }
                    const QString r = QString::fromUtf8(p->readLine()).trimmed();
                    if (!r.startsWith("DOTAZ ")) {
                        konce << r;
                        break;
                    }
                    // Collects what was said besides the maintenance question. "DOTAZ " is six
                    // characters long, and the text ends at the first bar: "DOTAZ Došlo ke
                    // konfliktu názvu stanic!|..." leaves "Došlo ke konfliktu názvu stanic!".
                    if (!r.contains("údržbu"))
                        reklo << r.mid(6).section('|', 0, 0);
                    // The program waits for a number on its input after each question. The
                    // maintenance is declined, and anything else can just be confirmed.
                    p->write(QByteArray::number(r.contains("údržbu") ? Prompt::No : Prompt::Ok) + '\n');
                }
            }
            // The one signed in keeps its station until both have ended their starts.
            for (const auto &p : starty) {
                // The end of input lets a signed-in program finish. Closing it in the reading loop
                // above would free the first station's name before the second start had come to
                // it, and the expected conflict might not happen.
                p->closeWriteChannel();
                QVERIFY(p->waitForFinished(60000));
            }
            // Which of the two wins is left to chance, so the endings are sorted before they are
            // compared: "KONEC" comes before "PRIHLASENO".
            konce.sort();
            const QString kolem = QString("round %1: %2").arg(kolo).arg(reklo.join(" / "));
            if (sitova) {
                // Stations of two names both come in, whichever of them prepared the data file.
                QCOMPARE(konce, (QStringList{"PRIHLASENO", "PRIHLASENO"}));
                QVERIFY2(reklo.isEmpty(), qPrintable(kolem));
            } else {
                // A single workstation is always "PC1": the second start meets the first's name.
                QCOMPARE(konce, (QStringList{"KONEC", "PRIHLASENO"}));
                QVERIFY2(reklo == QStringList{"Došlo ke konfliktu názvu stanic!"}, qPrintable(kolem));
            }
            QVERIFY(Database::openSqlite(QDir(data.path()).filePath("VexData.mdb"))->ExistujeTabulka("S_Param"));
            // No temporary copy may be left behind, whichever program lost the race. Hidden files
            // are listed as well, since a name that starts with a dot would otherwise go unseen.
            QCOMPARE(QDir(data.path()).entryList({"*.novy"}, QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // With no VexData.upg in the data folder nor beside the program the start says so and ends:
    // the start-up run from a folder of its own, which has nothing beside it.
    void missingDataFileEnds()
    {
        if (TestDatabaze::postgres())
            QSKIP("The data file of a single workstation; a server keeps its data itself.");
        QTemporaryDir program;
        // The program is copied because VexData.upg is also looked for beside the program, and in
        // the build folder there is one. The copy needs the right to execute set for it to start.
        const QString kopie = QDir(program.path()).filePath("start_proces");
        QVERIFY(QFile::copy(QDir(buildBinDir()).filePath("start_proces"), kopie));
        QVERIFY(QFile::setPermissions(kopie, QFile::ReadOwner | QFile::ExeOwner));
        QProcess start;
        start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start.start(kopie);
        // The answer is sent ahead and the input closed, so the program cannot hang on its
        // question. Its whole output must then be two lines, the message and KONEC; a further
        // question would show up as a third.
        start.write(QByteArray::number(Prompt::Ok) + '\n');
        start.closeWriteChannel();
        QVERIFY(start.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(start.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 QStringList({"DOTAZ Datový soubor VexData.mdb nebyl nalezen. Aplikace bude ukončena.", "KONEC"}));
        QVERIFY(!QFile::exists(f().file("VexData.mdb")));
    }

    // Just the owner's right to write comes back. Group and others keep what they had, so 0444
    // becomes 0644 and not 0666.
    void readOnlyMarkIsCleared()
    {
        if (TestDatabaze::postgres())
            QSKIP("The data file of a single workstation; a server keeps its data itself.");
        slozka->seedDataFile();
        QFile mdb(f().file("VexData.mdb"));
        QVERIFY(mdb.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        ZrusJenProCteni();
        QCOMPARE(mdb.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                      QFile::ReadOther | QFile::WriteOther),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    // The question comes when the stored date is empty or lies before today; today itself does not
    // ask yet. After a Yes the date becomes the first day of the next month: 14 March 2025 gives 1
    // April, so the question returns from 2 April on. The last two rows cover a day that February
    // does not have and the turn of the year.
    void maintenance_data()
    {
        QTest::addColumn<QDate>("dnes");
        QTest::addColumn<QDate>("ulozeno");     // invalid: empty
        QTest::addColumn<int>("odpoved");       // 0: no question expected
        QTest::addColumn<QDate>("potom");
        const QDate d(2025, 3, 14);
        QTest::newRow("empty, No") << d << QDate() << int(Prompt::No) << QDate();
        QTest::newRow("today") << d << d << 0 << d;
        QTest::newRow("tomorrow") << d << d.addDays(1) << 0 << d.addDays(1);
        QTest::newRow("yesterday, No") << d << d.addDays(-1) << int(Prompt::No) << d.addDays(-1);
        QTest::newRow("yesterday, Yes") << d << d.addDays(-1) << int(Prompt::Yes) << QDate(2025, 4, 1);
        QTest::newRow("31 January") << QDate(2025, 1, 31) << QDate(2025, 1, 1) << int(Prompt::Yes) << QDate(2025, 2, 1);
        QTest::newRow("December") << QDate(2025, 12, 15) << QDate() << int(Prompt::Yes) << QDate(2026, 1, 1);
    }
    void maintenance()
    {
        QFETCH(QDate, dnes);
        QFETCH(QDate, ulozeno);
        QFETCH(int, odpoved);
        QFETCH(QDate, potom);
        pripravData();
        FixedClock hodiny(dnes);
        // An invalid QDate in the row stands for an empty column and is stored as null.
        db().Execute("update s_param set udrzbadat=?", {ulozeno.isValid() ? QVariant(ulozeno) : Null()});
        ScriptedPrompt p;
        if (odpoved)
            p.answer(odpoved);
        // A Yes runs the repair, which reports its result in a second message that needs an answer
        // of its own. A No ends with the question.
        if (odpoved == Prompt::Yes)
            p.answer(Prompt::Ok);
        PravidelnaUdrzba(instalace());
        if (odpoved) {
            QStringList texty{"Chcete provést pravidelnou údržbu dat?"};
            if (odpoved == Prompt::Yes)
                texty << "Oprava systémové databáze proběhla v pořádku!";
            QCOMPARE(p.texts(), texty);
            QCOMPARE(p.shown[0].title, QString("Pravidelná údržba systému"));
            QCOMPARE(p.shown[0].buttons, Prompt::YesNo);
        } else {
            QVERIFY(p.shown.isEmpty());
        }
        QCOMPARE(db().Scalar("select udrzbadat from s_param").toDate(), potom);
    }

    // The hook makes the repair fail at its step "komprese". The stored date must stay at
    // yesterday, because a date moved to the next month would silence the question although no
    // maintenance was done.
    void maintenanceDateStaysAfterFailedRepair()
    {
        pripravData();
        const QDate vcera(2025, 3, 13);
        FixedClock hodiny(QDate(2025, 3, 14));
        db().Execute("update s_param set udrzbadat=?", {vcera});
        nastavKrokOpravy([](const QString &krok) {
            if (krok == "komprese")
                throw KelvorError(3000, "test", "komprese selhala");
        });
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        PravidelnaUdrzba(instalace());
        QVERIFY2(p.texts().last().startsWith("Oprava databáze neúšpěšná!"), qPrintable(p.texts().join(" | ")));
        QCOMPARE(db().Scalar("select udrzbadat from s_param").toDate(), vcera);
    }

    // Data whose s_param lacks the column udrzbadat must pass without a question and without an
    // error, although there is nowhere to read the date from or to store it.
    void maintenanceNeedsItsColumn()
    {
        pripravData();
        db().Execute("alter table s_param drop column udrzbadat");
        ScriptedPrompt p;
        PravidelnaUdrzba(instalace());
        QVERIFY(p.shown.isEmpty());
    }

    // The first two numbers decide and the third is ignored, so 3.14.7 is the same version as
    // 3.14.0. They are compared as numbers: "014" equals 14. The major number comes first, so
    // 4.2.0 is newer than 3.14.0 though its minor number is lower.
    void versions_data()
    {
        QTest::addColumn<QString>("dat");
        QTest::addColumn<bool>("jina");
        QTest::addColumn<bool>("novejsi");
        QTest::newRow("same, other revision") << "3.14.7" << false << false;
        QTest::newRow("leading zero") << "3.014.0" << false << false;
        QTest::newRow("older minor") << "3.13.9" << true << false;
        QTest::newRow("older major") << "2.20.0" << true << false;
        QTest::newRow("none") << "0.0.0" << true << false;
        QTest::newRow("newer minor") << "3.15.0" << true << true;
        QTest::newRow("newer major") << "4.0.0" << true << true;
        QTest::newRow("newer major, lower minor") << "4.2.0" << true << true;
    }
    void versions()
    {
        QFETCH(QString, dat);
        QFETCH(bool, jina);
        QFETCH(bool, novejsi);
        QCOMPARE(JinaVerze(dat, "3.14.0"), jina);
        QCOMPARE(NovejsiVerze(dat, "3.14.0"), novejsi);
        // Compared as texts, "9" and "09" would differ and the data would count as another
        // version.
        QCOMPARE(JinaVerze("3.9.0", "3.09.1"), false);
    }

    // An empty hlaseni means that the version is accepted. A null or empty column is read as
    // 0.0.0, which counts as older data and not as an error. Anything that is not three whole
    // numbers ends the start, and so does a version above the program's.
    void dataVersionRead_data()
    {
        QTest::addColumn<QVariant>("verze");
        QTest::addColumn<QString>("verzeDat");
        QTest::addColumn<QString>("hlaseni");
        QTest::newRow("stamped") << QVariant("7.0.3") << "7.0.3" << "";
        QTest::newRow("null") << QVariant(Null()) << "0.0.0" << "";
        QTest::newRow("empty") << QVariant("") << "0.0.0" << "";
        QTest::newRow("one dot") << QVariant("3.14") << "3.14"
            << "Verze dat 3.14 zapsaná v datovém souboru není platná.\nProgram bude ukončen.";
        // Not three whole numbers, though the major and minor number could be read.
        QTest::newRow("four numbers and a word") << QVariant("7.0.0.1 beta") << "7.0.0.1 beta"
            << "Verze dat 7.0.0.1 beta zapsaná v datovém souboru není platná.\nProgram bude ukončen.";
        QTest::newRow("longer than its column") << QVariant("7.0.12345678") << "7.0.12345678"
            << "Verze dat 7.0.12345678 zapsaná v datovém souboru není platná.\nProgram bude ukončen.";
        QTest::newRow("newer") << QVariant("7.1.0") << "7.1.0"
            << "Data jsou ve verzi 7.1.0, novější než verze programu 7.0.0. Tato verze programu s nimi pracovat "
               "nemůže, použijte novější verzi programu.\nProgram bude ukončen.";
    }
    void dataVersionRead()
    {
        QFETCH(QVariant, verze);
        QFETCH(QString, verzeDat);
        QFETCH(QString, hlaseni);
        if (TestDatabaze::postgres() && verze.toString().size() > 10)
            QSKIP("The server refuses a version longer than its column.");
        pripravData();
        db().Execute("update s_param set verze=?", {verze});
        ScriptedPrompt p;
        if (hlaseni.isEmpty()) {
            NactiVerze();
            QVERIFY(p.shown.isEmpty());
        } else {
            // The version is checked below in both branches, as App::VerzeDat holds the text that
            // was read even when the start is refused.
            p.answer(Prompt::Ok);
            QVERIFY_THROWS_EXCEPTION(KonecProgramu, NactiVerze());
            QCOMPARE(p.texts(), QStringList{hlaseni});
            QCOMPARE(p.shown[0].title, QString("Otevření dat"));
        }
        QCOMPARE(App::VerzeDat, verzeDat);
        QCOMPARE(App::VerzeProgramu, QString("7.0.0"));
    }

    // Newer data are refused before the maintenance or anything else writes to them.
    void newerDataStayUntouched()
    {
        pripravData(false, TestDatabaze::PrvniInstalace, false);
        // An empty maintenance date would bring the maintenance question in a normal start. With a
        // single answer queued and a single message expected, this shows that the version is
        // checked before the maintenance.
        data->d().Execute("update s_param set verze='8.0.0', udrzbadat=null");
        const QByteArray pred = otisk(f().file("VexData.mdb"));
        const QString predData = stavDat(data->d());
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QLockFile zamek(SouborJedneKopie());
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, Spust({}, zamek));
        QCOMPARE(p.shown.size(), 1);
        QVERIFY(p.shown[0].text.startsWith("Data jsou ve verzi 8.0.0"));
        // Lets db() go before the file is hashed, and the state is then read through a new
        // connection, so it is what is really stored that gets compared.
        odeberDb();
        QCOMPARE(otisk(f().file("VexData.mdb")), pred);
        QCOMPARE(stavDat(*data->otevri()), predData);
    }

    // Data that are not ours, or newer ones even with the repair asked for by the Ctrl key: the
    // program ends with the data as they were, byte for byte.
    void refusedDataStayUntouched_data()
    {
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QString>("hlaseni");
        QTest::newRow("0 bytes") << "prazdny" << "není datový soubor programu Kelvor CK. Data zůstala beze změny.\n"
                                                 "Obnovte data z poslední zálohy, jak popisuje příručka správce v "
                                                 "kapitolách 8.1 a 6.\nAplikace bude ukončena.\n\nSoubor je prázdný.";
        QTest::newRow("foreign SQLite file") << "cizi" << "Chybí tabulka S_Param s parametry programu.";
        QTest::newRow("S_Param without a row") << "bezRadku" << "je poškozen";
        QTest::newRow("random bytes") << "nahodny" << "\n\nSoubor není databáze.";
        QTest::newRow("newer, Ctrl key") << "novejsi" << "Data jsou ve verzi 8.0.0";
    }
    void refusedDataStayUntouched()
    {
        QFETCH(QString, druh);
        QFETCH(QString, hlaseni);
        // These two kinds are made by overwriting the file with bytes, which has no counterpart on
        // a server. The others are made by SQL and run on both engines.
        const bool jenSoubor = druh == "prazdny" || druh == "nahodny";
        if (jenSoubor && TestDatabaze::postgres())
            QSKIP("A data file of a single workstation.");
        pripravData(false, druh == "cizi" ? TestDatabaze::Prazdna : TestDatabaze::PrvniInstalace, false);
        if (druh == "cizi")
            data->d().Execute("create table zakaznici (jmeno varchar(20))");
        else if (druh == "bezRadku")
            data->d().Execute("delete from s_param");
        else if (druh == "novejsi")
            data->d().Execute("update s_param set verze='8.0.0', udrzbadat=null");
        const QString mdb = f().file("VexData.mdb");
        if (jenSoubor) {
            QFile soubor(mdb);
            QVERIFY(soubor.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Each number is written in base 36, at most 13 digits or small letters, about 13 kB
            // in all. Such content can never match the header of an SQLite file, which begins with
            // capitals, so the row does not depend on chance.
            if (druh == "nahodny")
                for (int i = 0; i < 1000; ++i)
                    soubor.write(QByteArray::number(QRandomGenerator::global()->generate64(), 36));
        }
        const QByteArray pred = otisk(mdb);
        // The list of tables can be read only where the content is still a database; for the
        // overwritten files the hash alone has to do.
        const QString predTabulky = jenSoubor ? QString() : data->otevri()->Tabulky().join(',');
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QLockFile zamek(SouborJedneKopie());
        // The third argument asks for the repair, as the Ctrl key does. Even then the data must be
        // refused before the repair touches them.
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, Spust({}, zamek, true));
        QCOMPARE(p.shown.size(), 1);
        QVERIFY2(p.shown[0].text.contains(hlaseni), qPrintable(p.shown[0].text));
        QCOMPARE(p.shown[0].icon, Prompt::Critical);
        odeberDb();
        if (!TestDatabaze::postgres())
            QCOMPARE(otisk(mdb), pred);
        if (!jenSoubor)
            QCOMPARE(data->otevri()->Tabulky().join(','), predTabulky);
        // An equal list of tables would not show a parameter row added by the start, so the rows
        // are counted too.
        if (druh == "bezRadku")
            QCOMPARE(data->otevri()->Scalar("select count(*) from s_param").toInt(), 0);
    }

    // No data are opened: Konverze decides from the two versions in App. 3.14.0 and 3.14.2 differ
    // in the third number alone and pass in silence, while data of 3.13.2 would need a conversion,
    // which the argument false does not allow here, and the start ends.
    void conversionNotAllowedHere()
    {
        App::VerzeProgramu = "3.14.0";
        App::VerzeDat = "3.14.2";
        ScriptedPrompt p;
        Konverze(false);
        QVERIFY(p.shown.isEmpty());
        App::VerzeDat = "3.13.2";
        const int pipnuti = Prompt::beepCount();
        p.answer(Prompt::Ok);
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, Konverze(false));
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);
        QCOMPARE(p.texts(), QStringList{"Verze programu ( 3.14.0 neodpovídá verzi dat na serveru (3.13.2 )\n"
                                        "Program bude ukončen."});
        QCOMPARE(p.shown[0].title, QString("Otevření dat"));
        QCOMPARE(p.shown[0].icon, Prompt::Critical);
    }

    // A single workstation is PC1 whatever its settings say, so the stored PC7 counts just for a
    // network station. A name of blanks is taken as not set: the user is asked, and the answer is
    // stored so that the next start need not ask.
    void stationName()
    {
        ScriptedPrompt p;
        UlozNastaveni("Stanice", "PC7");
        UrciStanici(false);
        QCOMPARE(App::Stanice, QString("PC1"));
        UrciStanici(true);
        QCOMPARE(App::Stanice, QString("PC7"));
        QVERIFY(p.shown.isEmpty());

        UlozNastaveni("Stanice", "   ");
        p.text("Sklad_2").answer(Prompt::Ok);
        UrciStanici(true);
        QCOMPARE(App::Stanice, QString("Sklad_2"));
        QCOMPARE(NactiNastaveni("Stanice"), QString("Sklad_2"));
        QCOMPARE(p.shown[0].kind, Prompt::KindInput);
        QCOMPARE(p.shown[0].title, QString("Nastavení prostředí"));
        QCOMPARE(p.shown[0].text, QString("První spušťení síťové stanice.\nZadejte unikátní název stanice (max.30 znaků)"
                                          "\n\nBez nastavení názvu stanice program nebude pracovat!"));
        QCOMPARE(p.shown[1].text, QString("Stanice  Sklad_2  byla nastavena."));
    }

    // Blanks are no name. The start ends instead of asking again, and nothing is stored: the
    // default passed to NactiNastaveni comes back, so the next start asks anew.
    void stationNameNotGiven()
    {
        ScriptedPrompt p;
        p.text("  ").answer(Prompt::Ok);
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, UrciStanici(true));
        QCOMPARE(p.shown[1].text, QString("Nebylo nastaveno systémové jméno stanice. Program nebude pracovat!"));
        QCOMPARE(p.shown[1].icon, Prompt::Exclamation);
        QCOMPARE(NactiNastaveni("Stanice", "nic"), QString("nic"));
    }

    // Names of 31 characters and names with Czech letters are both refused with a message and
    // asked for again. The third name has exactly 30 characters and is accepted, and its Ok
    // belongs to the confirmation. The empty queue proves that all three rounds took place.
    void stationNameTooLongIsAskedAgain()
    {
        ScriptedPrompt p;
        p.text(QString(31, 'x')).answer(Prompt::Ok).text("Účtárna").answer(Prompt::Ok).text(QString(30, 'x')).answer(Prompt::Ok);
        UrciStanici(true);
        QCOMPARE(App::Stanice, QString(30, 'x'));
        QCOMPARE(p.pending(), 0);
        QVERIFY(p.unexpected.isEmpty());
    }

    // The suffix becomes part of table names, so whatever is not a plain letter, a digit or an
    // underscore turns into an underscore, one for one, and the station is put in front:
    // "j.novak-2" at PC2 gives "PC2j_novak_2".
    void scratchSuffix_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("vysledek");
        QTest::newRow("diacritics") << "Jan_Novák" << "PC2Jan_Nov_k";
        // One login at two stations: each has scratch tables of its own.
        QTest::newRow("plain") << "novak" << "PC2novak";
        QTest::newRow("underscores and digits") << "a_1_B" << "PC2a_1_B";
        QTest::newRow("nobody by name") << "" << "PC2";
        QTest::newRow("brackets") << "a[b]" << "PC2a_b_";
        QTest::newRow("backslash and caret") << "a\\b^c" << "PC2a_b_c";
        QTest::newRow("apostrophe") << "o'neil" << "PC2o_neil";
        QTest::newRow("hyphen and dot") << "j.novak-2" << "PC2j_novak_2";
    }
    void scratchSuffix()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, vysledek);
        QCOMPARE(BezpecnySuffix(suffix, "PC2"), vysledek);
    }

    // Without a login dialog both values come from the station. Its 30 characters are kept whole
    // in the suffix, but the login is cut to 20, the width of its column in s_kont. The suffix is
    // built from its own earlier value: the first case gives 30 characters and not station plus
    // login. A login already given stays as typed.
    void suffixAndLoginCompleted()
    {
        App::Stanice = QString(30, 's');
        DoplnLogin();
        DoplnSuffix();
        QCOMPARE(App::TmpSuffix, QString(30, 's'));
        QCOMPARE(App::Login, QString(20, 's'));

        App::Stanice = "PC2";
        App::Login = "Jan Novák";
        App::TmpSuffix = "Jan_Novák";
        DoplnLogin();
        DoplnSuffix();
        QCOMPARE(App::TmpSuffix, QString("PC2Jan_Nov_k"));
        QCOMPARE(App::Login, QString("Jan Novák"));
    }

    // The first call makes the folder img and copies the pictures into it; the originals stay, and
    // c.txt is left out. Once img exists, a call adds nothing, so d.jpg stays where it is and the
    // user's own changes in img are not overwritten.
    void pictureFolder()
    {
        for (const char *nazev : {"a.jpg", "b.jpg", "c.txt"}) {
            QFile s(f().file(nazev));
            QVERIFY(s.open(QIODevice::WriteOnly));
            s.write(nazev);
        }
        SlozkaObrazku();
        QCOMPARE(QDir(f().file("img")).entryList(QDir::Files), (QStringList{"a.jpg", "b.jpg"}));
        QVERIFY(QFile::exists(f().file("a.jpg")));

        QFile novy(f().file("d.jpg"));
        QVERIFY(novy.open(QIODevice::WriteOnly));
        novy.close();
        SlozkaObrazku();
        QCOMPARE(QDir(f().file("img")).entryList(QDir::Files), (QStringList{"a.jpg", "b.jpg"}));
    }

    // A fresh single workstation: the first data (a copy of the first data file, or the schema
    // and its rows on an empty server), no station prompt, no login dialog.
    void singleWorkstationStart()
    {
        // A data file from the first data file beside the program.
        if (TestDatabaze::postgres())
            pripravData(false, TestDatabaze::Prazdna, false);
        FixedClock hodiny(QDate(2025, 3, 14));
        // What a backup killed mid-copy left of the data on the local disk goes at the start.
        const QString zbytek = QDir(SlozkaMistnichKopii()).filePath("kopie-zabita");
        {
            const MistniKopie kopie; // makes the private folder
        }
        QVERIFY(QDir().mkpath(zbytek));
        QVERIFY(QFile::copy(SouborProgramu("VexData.upg"), zbytek + "/VexData.mdb"));
        // And what they left beside the backups of these data, on the disk and the diskette.
        const QStringList zbytkyZaloh{f().file("zaloha/VexData.mdb.4711-zabita.novy"), f().file("A/VexData.mdb.novy")};
        for (const QString &z : zbytkyZaloh)
            QVERIFY(QDir().mkpath(QFileInfo(z).path()) && QFile::copy(SouborProgramu("VexData.upg"), z));
        ScriptedPrompt p;
        p.answer(Prompt::No);   // the maintenance of data that have never had one
        QLockFile zamek(SouborJedneKopie());
        Spust({}, zamek);
        QVERIFY(!QFileInfo::exists(zbytek));
        // Both spellings of an unfinished backup must go: the one with a number and a word before
        // ".novy" and the plain one.
        for (const QString &z : zbytkyZaloh)
            QVERIFY2(!QFileInfo::exists(z), qPrintable(z));
        // The exact list also shows that no station name was asked for and nothing was reported
        // about the removed leftovers.
        QCOMPARE(p.texts(), QStringList{"Chcete provést pravidelnou údržbu dat?"});
        QVERIFY(zamek.isLocked());
        QVERIFY(!App::SitovaInstalace);
        QCOMPARE(App::Stanice, QString("PC1"));
        // Nobody logged in, so the login and the suffix were both filled in from the station's
        // name.
        QCOMPARE(App::Login, QString("PC1"));
        QCOMPARE(App::TmpSuffix, QString("PC1"));
        QCOMPARE(App::VerzeDat, QString("7.0.0"));
        QVERIFY(QFileInfo(f().file("img")).isDir());
        QCOMPARE(QFile::exists(f().file("VexData.mdb")), !TestDatabaze::postgres());
        // Birth numbers and password hashes are their owner's only.
        if (!TestDatabaze::postgres())
            QCOMPARE(QFile::permissions(f().file("VexData.mdb")) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                                                                    | QFile::WriteOther), QFile::Permissions());
        QCOMPARE(db().Scalar("select login from s_kont where stanice='PC1' and aplkod=''").toString(), QString("PC1"));
        QCOMPARE(db().Scalar("select count(*) from s_param").toInt(), 1);
        QVERIFY(db().Scalar("select count(*) from s_funkce").toInt() > 0);
        for (const QString &t : SeznamTabulek())
            QVERIFY2(db().ExistujeTabulka(t), qPrintable(t));
        // The station counts as alive while this process holds it, though it asks about itself.
        QVERIFY(!MrtvaStanice("PC1"));
        // A single workstation starts without PostgreSQL's client library and all it brings;
        // every station without the libraries that only a few sessions use, loaded when first
        // called: the spreadsheet writer, the metafile converters, and no Qt Network at all.
        if (!TestDatabaze::postgres())
            QVERIFY(!dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD));
        // With RTLD_NOLOAD dlopen loads nothing: it gives a handle just for a library that is
        // already in the process, so null means not loaded. A new link dependency that pulls one
        // of these in would be caught here.
        for (const char *k : {"libxlsxwriter.so.4", "libwmf-0.2.so.7", "libemf2svg.so.1", "libQt6Network.so.6"})
            QVERIFY2(!dlopen(k, RTLD_NOW | RTLD_NOLOAD), k);
    }

    // Data made before an index was declared get it at the start, with no question, and are not
    // taken for damaged; data that have every index are left as they are.
    void missingIndexCreatedAtStart()
    {
        pripravData(false, TestDatabaze::PrvniInstalace, false);
        data->d().Execute("DROP INDEX " + data->d().quoteId("K_SmlouvaZ"));
        // The maintenance is due on 1 April and the clock below stands at 14 March, so no question
        // is asked; any prompt would then be about the index or about damage.
        data->d().Execute("UPDATE s_param SET udrzbadat=?", {QDate(2025, 4, 1)});
        FixedClock hodiny(QDate(2025, 3, 14));
        // The first start creates the index, the second finds it there. An index made twice or
        // under another name would show in the lists compared below.
        for (int start = 0; start < 2; ++start) {
            ScriptedPrompt p;
            QLockFile zamek(SouborJedneKopie());
            Spust({}, zamek);
            QVERIFY(p.shown.isEmpty());
            // Each index is written as name and columns, such as "name(a,b)", in small letters
            // because the engines may differ in case. The lists are sorted, as the order of
            // indexes means nothing, but the order of columns within one does and is kept.
            for (const TabulkaDef &t : schema()) {
                QStringList ma, deklarovano;
                for (const Database::Index &ix : db().Indexy(t.nazev))
                    ma << ix.name.toLower() + "(" + ix.columns.join(",").toLower() + ")";
                for (const IndexDef &ix : t.indexy)
                    deklarovano << ix.nazev.toLower() + "(" + ix.sloupce.join(",").toLower() + ")";
                ma.sort();
                deklarovano.sort();
                QCOMPARE(ma, deklarovano);
            }
            // Signs off and lets db() go, so that the second round is a start of its own and not
            // one that meets the station of the first.
            OdhlasStanici();
            odeberDb();
        }
    }

    // A network station: the login dialog names the user, and the suffix is made safe.
    void networkStationLogsIn()
    {
        pripravData(true, TestDatabaze::PrvniInstalace, false);
        UlozNastaveni("Stanice", "PC2");
        FixedClock hodiny(QDate(2025, 3, 14));
        ScriptedPrompt p;
        p.answer(Prompt::No);
        // Queued before Spust, which does not return while the login dialog is open. The timer
        // fires in the dialog's own event loop, fills it in and confirms it. The blanks around the
        // name are there to be trimmed.
        QTimer::singleShot(0, [] {
            auto *f = qobject_cast<frmLogin *>(QApplication::activeModalWidget());
            QVERIFY(f);
            f->txtUserName->setText(" Jan Novák ");
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        });
        QLockFile zamek(SouborJedneKopie());
        Spust({}, zamek);
        QVERIFY(App::SitovaInstalace);
        QCOMPARE(App::Stanice, QString("PC2"));
        QCOMPARE(App::Login, QString("Jan Novák"));
        QCOMPARE(App::TmpSuffix, QString("PC2Jan_Nov_k"));
        QCOMPARE(db().Scalar("select login from s_kont where stanice='PC2'").toString(), QString("Jan Novák"));
        QVERIFY(!MrtvaStanice("PC2"));
    }

    // The data are already open when the dialog is cancelled, so db() can still be asked. No row
    // may be left in s_kont and the name must count as free, or the next start at PC2 would meet a
    // station that nobody runs.
    void loginCancelledSignsNothingIn()
    {
        pripravData(true, TestDatabaze::PrvniInstalace, false);
        UlozNastaveni("Stanice", "PC2");
        ScriptedPrompt p;
        p.answer(Prompt::No);
        QTimer::singleShot(0, [] {
            auto *f = qobject_cast<frmLogin *>(QApplication::activeModalWidget());
            QVERIFY(f);
            QTest::mouseClick(f->cmdStorno, Qt::LeftButton);
        });
        QLockFile zamek(SouborJedneKopie());
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, Spust({}, zamek));
        QCOMPARE(db().Scalar("select count(*) from s_kont").toInt(), 0);
        QVERIFY(MrtvaStanice("PC2"));
    }

    // Every way the start ends tells the user why, unless the user chose to end it (Storno in
    // the login dialog). Ends that tests above show with their data are not repeated here.
    void startEndsSayWhy_data()
    {
        QTest::addColumn<QString>("pripad");
        QTest::addColumn<QString>("zprava"); // how the last message begins; empty: none after the questions
        QTest::newRow("data cannot be opened")
            << "neotevrena"
            << (TestDatabaze::postgres() ? "Databázi na serveru nelze otevřít. Aplikace bude ukončena.\n\n"
                                         : "Datový soubor VexData.mdb nelze otevřít. Aplikace bude ukončena.\n\n");
        QTest::newRow("sign-in fails")
            << "bezStanic" << "Přihlášení stanice se nezdařilo. Aplikace bude ukončena.\n\n";
        QTest::newRow("login cancelled") << "storno" << "";
        QTest::newRow("data folder cannot be entered") << "bezVstupu" << "Do složky s daty ";
    }
    void startEndsSayWhy()
    {
        QFETCH(QString, pripad);
        QFETCH(QString, zprava);
        FixedClock hodiny(QDate(2025, 3, 14));
        ScriptedPrompt p;
        // Filled for one case only. Being an optional, it gives the capabilities back on each way
        // out of the function, also after a failed check.
        std::optional<BezPrav> bezPrav;
        if (pripad == "bezVstupu") {
            // The folder's owner without the right to enter it, as any user but the superuser.
            QVERIFY(QFile::setPermissions(f().path(), QFile::ReadOwner | QFile::WriteOwner));
            bezPrav.emplace();
        } else if (pripad == "neotevrena") {
            if (TestDatabaze::postgres()) {
                pripravData(false, TestDatabaze::Prazdna, false);
                QFile ini(f().file("KelvorCK.ini"));
                QVERIFY(ini.open(QIODevice::ReadOnly));
                const QByteArray obsah = ini.readAll();
                ini.close();
                // Points the settings at a database name that does not exist, while server, user
                // and password stay right. The failure is then the opening of the database and not
                // the connection or the login.
                zapisBajty(QByteArray(obsah).replace("Databaze=" + data->nazev().toUtf8(),
                                                     "Databaze=" + data->nazev().toUtf8() + "_chybi"));
            } else {
                // A folder in the place of the data file exists and so is not replaced by a first
                // data file, yet it cannot be opened as a database.
                QVERIFY(QDir().mkpath(f().file("VexData.mdb")));
            }
        } else if (pripad != "bezVstupu") {
            // Only "storno" needs a network installation, as a single workstation shows no login
            // dialog that could be cancelled.
            pripravData(pripad == "storno", TestDatabaze::PrvniInstalace, false);
            p.answer(Prompt::No); // the maintenance of data that have never had one
        }
        if (pripad == "bezStanic") {
            // Every column the program reads, and one more that the sign-in does not fill.
            data->d().Execute("drop table s_kont");
            data->d().Execute("create table s_kont (stanice varchar(30), login varchar(20), dprihlas "
                              + data->d().nazevTypu(TypPole::Date) + ", aplkod varchar(10), aplikace varchar(30), "
                                                                     "navic integer not null)");
        }
        if (pripad == "storno") {
            UlozNastaveni("Stanice", "PC2");
            QTimer::singleShot(0, [] {
                auto *f = qobject_cast<frmLogin *>(QApplication::activeModalWidget());
                QVERIFY(f);
                QTest::mouseClick(f->cmdStorno, Qt::LeftButton);
            });
        }
        // A case that ends with a message needs one more Ok. The cancelled login queues none, so a
        // message there would land in p.unexpected.
        if (!zprava.isEmpty())
            p.answer(Prompt::Ok);
        QLockFile zamek(SouborJedneKopie());
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, Spust({}, zamek));
        QVERIFY(p.unexpected.isEmpty());
        if (bezPrav) {
            // The capabilities come back first, then the right to enter the folder. Without the
            // latter, cleanup could not delete what is inside when the tests run as an ordinary
            // user.
            bezPrav.reset();
            QVERIFY(QFile::setPermissions(f().path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QVERIFY2(p.shown.last().text.contains(QDir::toNativeSeparators(f().path()) + " nelze vstoupit"),
                     qPrintable(p.shown.last().text));
            QVERIFY(!dbOtevrena());
        }
        QStringList otazky;
        // The maintenance question is expected only where the data were opened. The other two
        // cases end before it, and their message must be the first and only one.
        if (pripad != "neotevrena" && pripad != "bezVstupu")
            otazky << "Chcete provést pravidelnou údržbu dat?";
        QCOMPARE(p.texts().mid(0, otazky.size()), otazky);
        QCOMPARE(p.shown.size(), otazky.size() + (zprava.isEmpty() ? 0 : 1));
        if (zprava.isEmpty())
            return;
        QVERIFY2(p.shown.last().text.startsWith(zprava), qPrintable(p.shown.last().text));
        QCOMPARE(p.shown.last().icon, Prompt::Critical);
    }

    // The server named by KelvorCK.ini cannot be reached: the user is told, and the password is not shown.
    void unreachableServerEnds()
    {
        // The address is this machine and nothing is expected to listen at port 1, so the
        // connection is refused at once instead of running into a timeout. The message has to name
        // the server, for whoever looks for the cause, but not the password.
        zapisIni("[Instalace]\nSitova=true\n[Databaze]\nStroj=postgresql\nServer=127.0.0.1\nPort=1\n"
                 "Databaze=ck\nUzivatel=ck\nHeslo=TajneHeslo1\n");
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QLockFile zamek(SouborJedneKopie());
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, Spust({}, zamek));
        QCOMPARE(p.shown.size(), 1);
        QVERIFY2(p.shown[0].text.startsWith("Databázi na serveru nelze otevřít. Aplikace bude ukončena."), qPrintable(p.shown[0].text));
        QVERIFY(p.shown[0].text.contains("127.0.0.1"));
        QVERIFY(!p.shown[0].text.contains("TajneHeslo1"));
        QCOMPARE(p.shown[0].title, QString("Otevření dat"));
        QVERIFY(!dbOtevrena());
        QVERIFY(!QFile::exists(f().file("VexData.mdb")));
    }

    // A KelvorCK.ini that does not say what it means ends the start with the file, the line and
    // the key named, before a data file is made from the first-install copy: a key the program
    // would skip would turn a network station into a single workstation of its own.
    void badInstallationSettingEnds_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QStringList>("uvedeno");
        const QByteArray server = "[Databaze]\nServer=db\nDatabaze=ck\nUzivatel=ck\nHeslo=x\n";
        QTest::newRow("garbage")
            << QByteArray("\x01\x02 nesmysl\n[Instalace]\nSitova=true\n") << QStringList{"Řádek 1"};
        QTest::newRow("keys without sections")
            << QByteArray("Sitova=true\nStroj=postgresql\nServer=db\n") << QStringList{"Sitova"};
        QTest::newRow("key in another section")
            << QByteArray("[Instalace]\nSitova=true\nServer=db\n") << QStringList{"Server", "řádek 3"};
        QTest::newRow("diskette under the database")
            << QByteArray("[Databaze]\nDisketa=B\n") << QStringList{"Disketa", "[Archivace]", "řádek 2"};
        QTest::newRow("console under the database")
            << QByteArray("[Databaze]\nKodKonzole=x\n") << QStringList{"KodKonzole", "[Ciselniky]", "řádek 2"};
        QTest::newRow("engine key in lower case")
            << server + "stroj=postgresql\n" << QStringList{"Klíč stroj", "řádek 6", "má být Stroj"};
        QTest::newRow("network key in lower case")
            << QByteArray("[Instalace]\nsitova=true\n") << QStringList{"Klíč sitova", "řádek 2", "má být Sitova"};
        QTest::newRow("unknown key")
            << QByteArray("[Instalace]\nSitova=true\nServr=db\n")
            << QStringList{"Klíč Servr", "řádek 3", "[Databaze] Stroj, Server"};
        QTest::newRow("key of an unknown section")
            << QByteArray("[Tisk]\nTiskarna=HP\n") << QStringList{"Tiskarna", "řádek 2"};
        QTest::newRow("key twice")
            << QByteArray("[Databaze]\nStroj=postgresql\nServer=db\nDatabaze=ck\nUzivatel=ck\nStroj=sqlite\n")
            << QStringList{"Klíč Stroj", "dvakrát", "řádky 2 a 6"};
        QTest::newRow("key twice in two sections of one name")
            << QByteArray("[Instalace]\nSitova=true\n[Archivace]\nDisketa=A\n[Instalace]\nSitova=false\n")
            << QStringList{"Klíč Sitova", "řádky 2 a 6"};
        QTest::newRow("quote left open")
            << QByteArray("[Databaze]\nServer=db\nDatabaze=ck\nUzivatel=ck\nHeslo=\"tajne\n")
            << QStringList{"Heslo", "řádek 5", "uvozovkami"};
        // The byte E9 announces a longer UTF-8 sequence, but the line ends right after it, so the
        // text cannot be decoded and the line is named instead of a garbled password being tried.
        QTest::newRow("not UTF-8") << QByteArray("[Databaze]\nHeslo=p\xE9\n") << QStringList{"Řádek 2", "UTF-8"};
        QTest::newRow("unknown engine") << QByteArray("[Databaze]\nStroj=oracle\n") << QStringList{"oracle"};
        QTest::newRow("network without server")
            << QByteArray("[Instalace]\nSitova=true\n[Databaze]\nStroj=postgresql\nDatabaze=ck\nUzivatel=ck\n")
            << QStringList{"Server"};
        QTest::newRow("port") << QByteArray("[Databaze]\nPort=x\n") << QStringList{"Port"};
        // A file that says nothing would make a network station a single workstation of its own.
        const QStringList zadneNastaveni{"neobsahuje žádné nastavení", "Jednotlivá pracovní stanice tento soubor nepotřebuje"};
        QTest::newRow("empty file") << QByteArray() << zadneNastaveni;
        QTest::newRow("comments only") << QByteArray("; kancelar\r\n# sit\n\n   \n") << zadneNastaveni;
        QTest::newRow("sections only") << QByteArray("[Instalace]\n[Databaze]\n") << zadneNastaveni;
        QTest::newRow("CR line ends") << QByteArray("[Instalace]\rSitova=true\rServr=db\r")
                                      << QStringList{"Klíč Servr", "řádek 3", "[Databaze] Stroj, Server"};
        const char nul[] = "[Databaze]\nHeslo=ab\0cd\n";
        // The length is given because a QByteArray made from the bare pointer would stop at the
        // NUL. One is taken off for the terminator that the compiler adds to the array.
        QTest::newRow("NUL in a value") << QByteArray(nul, sizeof nul - 1) << QStringList{"Řádek 2", "NUL"};
        // One quote cannot both open and close a value, so it is reported like a quote left open
        // and not read as an empty password.
        QTest::newRow("lone quote")
            << QByteArray("[Databaze]\nServer=db\nDatabaze=ck\nUzivatel=ck\nHeslo=\"\n")
            << QStringList{"Heslo", "řádek 5", "uvozovkami"};
    }
    void badInstallationSettingEnds()
    {
        QFETCH(QByteArray, obsah);
        QFETCH(QStringList, uvedeno);
        zapisBajty(obsah);
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QLockFile zamek(SouborJedneKopie());
        QVERIFY_THROWS_EXCEPTION(KonecProgramu, Spust({}, zamek));
        QCOMPARE(p.shown.size(), 1);
        // The path of the file is expected in each message besides the fragments of the row. All
        // must be in the same message, as just one is shown.
        for (const QString &u : uvedeno + QStringList{QDir::toNativeSeparators(f().file("KelvorCK.ini"))})
            QVERIFY2(p.shown[0].text.contains(u), qPrintable(p.shown[0].text));
        QVERIFY(p.shown[0].text.endsWith("Aplikace bude ukončena."));
        QCOMPARE(p.shown[0].title, QString("Spuštění aplikace Kelvor CK"));
        QVERIFY(!dbOtevrena());
        QVERIFY(!QFile::exists(f().file("VexData.mdb")));
    }

    // Every value is read whole, whatever characters it holds; quotes keep the blanks at its ends.
    void installationValuesExact_data()
    {
        QTest::addColumn<QString>("radek");
        QTest::addColumn<QString>("heslo");
        QTest::newRow("comma") << "Heslo=a,b" << "a,b";
        QTest::newRow("semicolon") << "Heslo=a;b" << "a;b";
        QTest::newRow("backslash") << "Heslo=a\\b\\" << "a\\b\\";
        QTest::newRow("quote inside") << "Heslo=a\"b" << "a\"b";
        QTest::newRow("equals") << "Heslo=a=b==" << "a=b==";
        // The blanks around the equals sign and at the end of the line go, and the rest stays, the
        // # included: it starts a comment only at the beginning of a line, not inside a value.
        QTest::newRow("all of them") << "Heslo = ,;\\\"=#x " << ",;\\\"=#x";
        QTest::newRow("quoted with blanks") << "Heslo=\" a,b \"" << " a,b ";
        // Just the outer pair of quotes is taken off; the one between them belongs to the value
        // and needs no escaping.
        QTest::newRow("quoted quote") << "Heslo=\"a\"b\"" << "a\"b";
        QTest::newRow("empty") << "Heslo=" << "";
        QTest::newRow("Czech, line ended by CR LF") << "Heslo=Žluťoučký kůň\r" << "Žluťoučký kůň";
    }
    void installationValuesExact()
    {
        QFETCH(QString, radek);
        QFETCH(QString, heslo);
        // The same line is written again under two other keys in their own sections, so that all
        // three values are shown to be read by the same rules and not just the password.
        const QString disketa = QString(radek).replace("Heslo", "Disketa");
        const QString kod = QString(radek).replace("Heslo", "KodKonzole");
        // With the byte order mark that some editors write first.
        zapisIni("\xEF\xBB\xBF[Instalace]\nSitova=true\n[Databaze]\nStroj=postgresql\nServer=db\nDatabaze=ck\n"
                 "Uzivatel=ck\n" + radek + "\n[Archivace]\n" + disketa + "\n[Ciselniky]\n" + kod + "\n");
        const Instalace i = instalace();
        QCOMPARE(i.Heslo, heslo);
        QCOMPARE(i.Disketa, heslo);
        QCOMPARE(i.KodKonzole, heslo);
        // True for the row "empty" as well: a key with nothing after it is still a password given
        // by the file.
        QVERIFY(i.HesloVSouboru);
    }

    // A file that exists but cannot be read must be an error and not pass for a missing one, which
    // would give the defaults of a single workstation. The superuser passes over the rights, so
    // the case cannot be set up for him.
    void unreadableInstallationSettingEnds()
    {
        if (geteuid() == 0)
            QSKIP("The superuser reads every file.");
        zapisIni("[Instalace]\nSitova=true\n");
        QVERIFY(QFile::setPermissions(f().file("KelvorCK.ini"), QFile::WriteOwner));
        QString chyba;
        NactiInstalaci(&chyba);
        QVERIFY2(chyba.contains("nelze přečíst"), qPrintable(chyba));
    }

    // A password that others can read is named once, with the way to keep it private.
    void readablePasswordWarns_data()
    {
        QTest::addColumn<QString>("obsah");
        QTest::addColumn<int>("prava");
        QTest::addColumn<bool>("varuje");
        const int soukrome = int(QFile::ReadOwner | QFile::WriteOwner);
        const QString heslo = "[Databaze]\nHeslo=tajne\n";
        // Two things must meet for a warning: a password in the file and a right to read it for
        // the group or others. Rights 0644 and 0640 with a password warn; 0600 with a password
        // does not, nor does 0604 without one.
        QTest::newRow("group and others read") << heslo << (soukrome | int(QFile::ReadGroup | QFile::ReadOther)) << true;
        QTest::newRow("group reads") << heslo << (soukrome | int(QFile::ReadGroup)) << true;
        QTest::newRow("owner only") << heslo << soukrome << false;
        QTest::newRow("no password") << "[Instalace]\nSitova=false\n" << (soukrome | int(QFile::ReadOther)) << false;
    }
    void readablePasswordWarns()
    {
        QFETCH(QString, obsah);
        QFETCH(int, prava);
        QFETCH(bool, varuje);
        zapisIni(obsah);
        // Replaces the private rights that zapisIni has just set, so it has to come after it.
        QVERIFY(QFile::setPermissions(f().file("KelvorCK.ini"), QFile::Permissions(prava)));
        ScriptedPrompt p;
        if (varuje)
            p.answer(Prompt::Ok);
        VarovaniHesla(instalace());
        QCOMPARE(p.shown.size(), varuje ? 1 : 0);
        if (!varuje)
            return;
        const QString ini = QDir::toNativeSeparators(f().file("KelvorCK.ini"));
        QCOMPARE(p.shown[0].text, "Soubor " + ini + " obsahuje heslo k databázi a mohou jej číst i další uživatelé "
                                  "počítače.\nNastavte mu práva jen pro vlastníka, například příkazem:\nchmod 600 " + ini);
        QCOMPARE(p.shown[0].icon, Prompt::Exclamation);
    }

    void installationSetting()
    {
        QString chyba;
        // No KelvorCK.ini exists yet. That is no error: the defaults are those of a single
        // workstation with a data file.
        Instalace vychozi = NactiInstalaci(&chyba);
        QVERIFY(chyba.isEmpty());
        QVERIFY(!vychozi.Sitova);
        QVERIFY(!vychozi.jePostgreSQL());
        QCOMPARE(vychozi.Heslo, QString("pelux"));
        zapisIni("[Instalace]\nSitova=true\n[Databaze]\nStroj=postgresql\nServer=db.kancelar\nPort=5433\n"
                 "Databaze=ck\nUzivatel=ck\nHeslo=tajne\n");
        Instalace sit = NactiInstalaci(&chyba);
        QVERIFY(chyba.isEmpty());
        QVERIFY(sit.Sitova);
        QVERIFY(sit.jePostgreSQL());
        QCOMPARE(sit.Server, QString("db.kancelar"));
        QCOMPARE(sit.Port, 5433);
        QCOMPARE(sit.Heslo, QString("tajne"));
        // Comments, blank lines and the sections of other parts of the program are fine.
        zapisIni("; kancelar\n\n[Instalace]\n# sit\nSitova=false\n[Archivace]\nDisketa=/mnt/a\n");
        // Only the error text matters here. Comments with either sign, an empty line and a section
        // that is not about the installation must not be mistaken for unknown keys.
        NactiInstalaci(&chyba);
        QVERIFY2(chyba.isEmpty(), qPrintable(chyba));
        // Lines ended by CR alone, as an older editor writes them.
        zapisIni("[Instalace]\rSitova=true\r[Archivace]\rDisketa=/mnt/b\r");
        const Instalace cr = NactiInstalaci(&chyba);
        QVERIFY2(chyba.isEmpty(), qPrintable(chyba));
        QVERIFY(cr.Sitova);
        QCOMPARE(cr.Disketa, QString("/mnt/b"));
    }
};

// Makes the application object that the login dialog and the simulated mouse clicks need, then
// runs the slots. The include after it is needed because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_MAIN(TestStart)
#include "tst_start.moc"
