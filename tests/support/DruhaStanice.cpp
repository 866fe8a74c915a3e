#include "DruhaStanice.h"
#include <QCoreApplication>
#include <cstdio>
#include "Database.h"
#include "Session.h"
#include "Stanice.h"

static const char *Prepinac = "--druha-stanice";

DruhaStanice::DruhaStanice(const QString &dataFile, const QString &stanice, const QString &login,
                           const QString &kod, const QString &text)
{
    m_p.start(QCoreApplication::applicationFilePath(), {Prepinac, dataFile, stanice, login, kod, text});
    if (m_p.waitForStarted() && m_p.waitForReadyRead(30000))
        m_ok = m_p.readLine().trimmed() == "prihlasen";
}

DruhaStanice::~DruhaStanice()
{
    if (m_p.state() != QProcess::NotRunning && !skonci())
        m_p.kill();
}

bool DruhaStanice::skonci()
{
    m_p.closeWriteChannel();
    return m_p.waitForFinished(30000) && m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0;
}

bool DruhaStanice::jeToDruhaStanice(int argc, char **argv, int *rc)
{
    if (argc != 7 || qstrcmp(argv[1], Prepinac) != 0)
        return false;
    QCoreApplication app(argc, argv);
    *rc = 2;
    try {
        nastavDb(Database::openSqlite(QString::fromLocal8Bit(argv[2])));
        App::Stanice = QString::fromUtf8(argv[3]);
        App::Login = QString::fromUtf8(argv[4]);
        PrihlasStanici();
        const QString kod = QString::fromUtf8(argv[5]);
        if (!kod.isEmpty() && !ZamkniFunkci(kod, QString::fromUtf8(argv[6])))
            return true;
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
