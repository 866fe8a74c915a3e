#include <QtTest>
#include "TestDatabaze.h"
#include "helpers/Chyby.h"
#include "Procesy.h"
#include <QProcess>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <unistd.h>

// The program's quit and the start that follows it at once, with the program in processes of its
// own (program_proces). The test adopts what its programs leave running or unreaped (a child
// subreaper), so a decoder left behind by a copy that has ended becomes its child.
namespace {

// Whether the file of that name is opened in the folder that Sledovani watches (inotify),
// within a minute.
bool otevren(int Sledovani, const QByteArray &Nazev)
{
    alignas(inotify_event) char b[4096];
    for (pollfd f{Sledovani, POLLIN, 0}; ::poll(&f, 1, 60000) > 0;) {
        const ssize_t n = ::read(Sledovani, b, sizeof b);
        for (ssize_t o = 0; o < n;) {
            const auto *u = reinterpret_cast<const inotify_event *>(b + o);
            if (u->len > 0 && Nazev == u->name)
                return true;
            o += ssize_t(sizeof(inotify_event) + u->len);
        }
    }
    return false;
}

// A copy of the program; its decoders sleep on the states strip's Popis.gif and never answer.
class Program : public QProcess
{
public:
    explicit Program(const QString &Runtime)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", Runtime);
        env.insert("KELVORCK_ZKOUSKA_DEKODERU", "spanek:Popis.gif");
        setProcessEnvironment(env);
        setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start(QDir(buildBinDir()).filePath("program_proces"));
    }
    ~Program() override
    {
        closeWriteChannel();
        waitForFinished(60000);
    }
    // The next line it prints; empty when it ended first.
    QString radek()
    {
        while (!canReadLine())
            if (!waitForReadyRead(60000))
                return {};
        return QString::fromUtf8(readLine()).trimmed();
    }
    // A line on its stdin, written at once.
    void dal()
    {
        write("\n");
        waitForBytesWritten(60000);
    }
    pid_t pid() const { return pid_t(processId()); }
};

} // namespace

class TestKonec : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0); }

    // The main window closed while the states strip's picture decodes: the copy ends without
    // waiting for the picture, its decoder killed and reaped, and a copy started as its window
    // closed, while it still signs out and closes its data, waits for it and comes up; it never
    // says that the program runs already.
    void startPoKonci()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        data.zapisInstalaci();
        data.d().Execute("update s_param set udrzbadat=?", {QDate::currentDate().addMonths(1)});
        data.d().Execute("insert into K_Staty (inter, stat, popis) values (1, 'CZ', 'Česko')");
        QTemporaryDir runtime;

        Program prvni(runtime.path());
        QCOMPARE(prvni.radek(), QString("OKNO"));
        QTRY_VERIFY_WITH_TIMEOUT(!DetiProcesu(prvni.pid()).isEmpty(), 60000);
        const int otevreni = inotify_init1(IN_CLOEXEC);
        QVERIFY(inotify_add_watch(otevreni, QFile::encodeName(runtime.path()).constData(), IN_OPEN) >= 0);
        prvni.dal();
        QCOMPARE(prvni.radek(), QString("ZAVRENO"));
        QCOMPARE(prvni.radek(), QString("KONCI"));

        // The second one finds the lock held by the first in its last steps; the first goes on.
        Program druhy(runtime.path());
        QVERIFY(otevren(otevreni, "KelvorCK7.lock"));
        ::close(otevreni);
        prvni.dal();
        QCOMPARE(druhy.radek(), QString("OKNO"));
        QVERIFY(prvni.waitForFinished(60000));
        QCOMPARE(prvni.exitStatus(), QProcess::NormalExit);
        QCOMPARE(prvni.exitCode(), 0);
        QCOMPARE(DetiProcesu(getpid()), QList<pid_t>{druhy.pid()});

        // The second one ends as promptly, with its own decoder.
        QTRY_VERIFY_WITH_TIMEOUT(!DetiProcesu(druhy.pid()).isEmpty(), 60000);
        druhy.dal();
        QCOMPARE(druhy.radek(), QString("ZAVRENO"));
        QCOMPARE(druhy.radek(), QString("KONCI"));
        druhy.dal();
        QVERIFY(druhy.waitForFinished(60000));
        QCOMPARE(druhy.exitCode(), 0);
        QCOMPARE(DetiProcesu(getpid()), QList<pid_t>());
        QCOMPARE(data.d().Scalar("select count(*) from s_kont").toInt(), 0);
    }

    // The server ends the program's session while it waits for the clerk: he is told once, and
    // the main window then closes with no further message.
    void konecPoZtrateSpojeni()
    {
        if (!TestDatabaze::postgres())
            QSKIP("a data file has no connection to lose");
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        data.zapisInstalaci();
        data.d().Execute("update s_param set udrzbadat=?", {QDate::currentDate().addMonths(1)});
        QTemporaryDir runtime;

        Program program(runtime.path());
        QCOMPARE(program.radek(), QString("OKNO"));
        // The session that holds the station's name, of this test's database: other tests run beside it.
        const QVariant pid = data.d().Scalar("select l.pid from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                                             "where l.locktype='advisory' and l.mode='ExclusiveLock' and "
                                             "a.datname = current_database() and l.pid <> pg_backend_pid()");
        QVERIFY(!pid.isNull());
        QVERIFY(data.d().Scalar("select pg_terminate_backend(cast(? as integer))", {pid}).toBool());
        QCOMPARE(program.radek(), "DOTAZ " + QString(Chyba::SpojeniPreruseno));
        program.dal();
        QCOMPARE(program.radek(), QString("ZAVRENO"));
        QCOMPARE(program.radek(), QString("KONCI"));
        program.dal();
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestKonec)
#include "tst_konec.moc"
