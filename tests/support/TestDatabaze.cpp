#include "TestDatabaze.h"
#include <QFile>
#include "Schema.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSettings>
#include <cstdio>
#include <cstdlib>

namespace {

// The test server of scripts/pgtest.
struct Server
{
    QString host, database, user, password;
    int port = 0;
};

Server server()
{
    Server s;
    s.port = qEnvironmentVariableIntValue("KELVOR_PG_PORT");
    if (s.port == 0) {
        // CTest counts this exit code as a skipped test.
        std::fprintf(stderr, "SKIP: no PostgreSQL test server (KELVOR_PG_PORT is not set); "
                             "run the tests under scripts/pgtest\n");
        std::exit(77);
    }
    s.host = qEnvironmentVariable("KELVOR_PG_HOST", "127.0.0.1");
    s.database = qEnvironmentVariable("KELVOR_PG_DATABASE", "kelvortest");
    s.user = qEnvironmentVariable("KELVOR_PG_USER", "kelvortest");
    s.password = qEnvironmentVariable("KELVOR_PG_PASSWORD");
    return s;
}

std::unique_ptr<Database> pripoj(const QString &database)
{
    const Server s = server();
    return Database::openPostgres(s.host, s.port, database, s.user, s.password);
}

} // namespace

Database::Engine TestDatabaze::stroj()
{
    const QString e = qEnvironmentVariable("KELVOR_TEST_ENGINE", "sqlite");
    if (e == "sqlite")
        return Database::SQLite;
    if (e == "postgres")
        return Database::PostgreSQL;
    qFatal("KELVOR_TEST_ENGINE must be sqlite or postgres, not %s", qPrintable(e));
}

TestDatabaze::TestDatabaze(Obsah obsah)
{
    try {
        if (postgres()) {
            // Unique across the processes of a parallel run and runs that left a database behind.
            static QAtomicInt pocet;
            m_nazev = QString("kt_%1_%2_%3")
                          .arg(QCoreApplication::applicationPid())
                          .arg(pocet.fetchAndAddRelaxed(1))
                          .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
            pripoj(server().database)->Execute("CREATE DATABASE " + m_nazev);
            m_db = otevri();
            if (obsah != Prazdna) {
                Transakce t(*m_db);
                VytvorTabulky(*m_db);
                if (obsah == PrvniInstalace)
                    VlozVychoziData(*m_db);
                t.commit();
            }
        } else {
            m_nazev = m_slozka.file("VexData.mdb");
            if (obsah == PrvniInstalace)
                m_slozka.seedDataFile();
            m_db = otevri();
            if (obsah == Tabulky)
                VytvorTabulky(*m_db);
        }
    } catch (const KelvorError &e) {
        qFatal("TestDatabaze: %s", qPrintable(e.Description));
    }
}

TestDatabaze::~TestDatabaze()
{
    if (m_jeDb && dbOtevrena())
        odeberDb();
    m_db.reset();
    if (!postgres() || m_nazev.isEmpty())
        return;
    try {
        // Connections that a test left open go with the database.
        pripoj(server().database)->Execute("DROP DATABASE IF EXISTS " + m_nazev + " WITH (FORCE)");
    } catch (const KelvorError &e) {
        qWarning("TestDatabaze: %s", qPrintable(e.Description));
    }
}

std::unique_ptr<Database> TestDatabaze::otevri() const
{
    try {
        return postgres() ? pripoj(m_nazev) : Database::openSqlite(m_nazev);
    } catch (const KelvorError &e) {
        qFatal("TestDatabaze: %s", qPrintable(e.Description));
    }
}

void TestDatabaze::nastavJakoDb()
{
    nastavDb(otevri());
    m_jeDb = true;
}

void TestDatabaze::zapisInstalaci(bool Sitova) const
{
    QSettings ini(m_slozka.file("KelvorCK.ini"), QSettings::IniFormat);
    ini.setValue("Instalace/Sitova", Sitova ? "true" : "false");
    if (postgres()) {
        const Server s = server();
        ini.setValue("Databaze/Stroj", "postgresql");
        ini.setValue("Databaze/Server", s.host);
        ini.setValue("Databaze/Port", s.port);
        ini.setValue("Databaze/Databaze", m_nazev);
        ini.setValue("Databaze/Uzivatel", s.user);
        ini.setValue("Databaze/Heslo", s.password);
    }
    ini.sync();
    // As an installation keeps a file with a password: its owner's only.
    QFile::setPermissions(m_slozka.file("KelvorCK.ini"), QFile::ReadOwner | QFile::WriteOwner);
}
