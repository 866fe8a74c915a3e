#include "DruhaStanice.h"
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"

static const char *Prepinac = "--druha-stanice";

// Set for a second station on the database server of the test run, which it finds in the
// variables of the test server; the argument then names the database, else the data file.
static const char *NaServeru = "KELVOR_DRUHA_STANICE_SERVER";

DruhaStanice::DruhaStanice(const QString &dataFile, const QString &stanice, const QString &login,
                           const QString &kod, const QString &text)
{
    spust({dataFile, stanice, login, kod, text}, QSqlDatabase());
}

DruhaStanice::DruhaStanice(TestDatabaze &data, const QString &stanice, const QString &login,
                           const QString &kod, const QString &text)
{
    if (TestDatabaze::postgres())
        m_server = &data.d();
    spust({data.nazev(), stanice, login, kod, text}, m_server ? m_server->connection() : QSqlDatabase());
}

void DruhaStanice::spust(const QStringList &argumenty, const QSqlDatabase &server)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(NaServeru);
    if (server.isValid()) {
        env.insert(NaServeru, "1");
        env.insert("KELVOR_PG_HOST", server.hostName());
        env.insert("KELVOR_PG_PORT", QString::number(server.port()));
        env.insert("KELVOR_PG_USER", server.userName());
        env.insert("KELVOR_PG_PASSWORD", server.password());
    }
    m_p.setProcessEnvironment(env);
    m_p.start(QCoreApplication::applicationFilePath(), QStringList{Prepinac} + argumenty);
    if (m_p.waitForStarted() && m_p.waitForReadyRead(-1)) {
        // "prihlasen", on a server followed by the station's session.
        const QStringList radek = QString::fromUtf8(m_p.readLine()).split(' ');
        m_ok = radek.first().trimmed() == "prihlasen";
        m_spojeni = radek.value(1).toInt();
    }
}

DruhaStanice::~DruhaStanice()
{
    if (m_p.state() != QProcess::NotRunning && !skonci())
        m_p.kill();
}

bool DruhaStanice::skonci()
{
    m_p.closeWriteChannel();
    if (!m_p.waitForFinished(-1) || m_p.exitStatus() != QProcess::NormalExit || m_p.exitCode() != 0)
        return false;
    // The server frees the session's locks a moment after the program has ended (pg_locks is read
    // anew by each statement, also within a transaction).
    while (m_spojeni != 0 && m_server->Scalar("select count(*) from pg_locks where pid=?", {m_spojeni}).toInt() != 0)
        QThread::msleep(10);
    return true;
}

bool DruhaStanice::jeToDruhaStanice(int argc, char **argv, int *rc)
{
    if (argc != 7 || qstrcmp(argv[1], Prepinac) != 0)
        return false;
    QCoreApplication app(argc, argv);
    *rc = 2;
    try {
        const QString data = QString::fromLocal8Bit(argv[2]);
        if (qEnvironmentVariableIsSet(NaServeru))
            nastavDb(Database::openPostgres(qEnvironmentVariable("KELVOR_PG_HOST"), qEnvironmentVariableIntValue("KELVOR_PG_PORT"),
                                            data, qEnvironmentVariable("KELVOR_PG_USER"),
                                            qEnvironmentVariable("KELVOR_PG_PASSWORD")));
        else
            nastavDb(Database::openSqlite(data));
        App::Stanice = QString::fromUtf8(argv[3]);
        App::Login = QString::fromUtf8(argv[4]);
        PrihlasStanici();
        const QString kod = QString::fromUtf8(argv[5]);
        if (!kod.isEmpty() && !ZamkniFunkci(kod, QString::fromUtf8(argv[6])))
            return true;
        if (qEnvironmentVariableIsSet(NaServeru))
            std::printf("prihlasen %d\n", db().Scalar("select pg_backend_pid()").toInt());
        else
            std::printf("prihlasen\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        OdhlasStanici();
        *rc = 0;
    } catch (const KelvorError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
    }
    // The connection goes while the application still exists.
    odeberDb().reset();
    return true;
}
