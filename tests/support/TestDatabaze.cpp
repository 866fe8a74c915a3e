#include "TestDatabaze.h"
#include <QFile>
#include "Schema.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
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

// The database that each test's database of a content is copied from (CREATE DATABASE ...
// TEMPLATE), made once per server and schema: a copy costs a fraction of building the schema
// again. Named by the schema and starting rows (VexData.upg), so a changed schema makes a new one.
QString sablona(TestDatabaze::Obsah obsah)
{
    static QString jmena[3];
    QString &jmeno = jmena[obsah];
    if (!jmeno.isEmpty())
        return jmeno;
    QFile upg(QDir(buildBinDir()).filePath("VexData.upg"));
    if (!upg.open(QIODevice::ReadOnly))
        qFatal("TestDatabaze: cannot read %s", qPrintable(upg.fileName()));
    const QString otisk = QCryptographicHash::hash(upg.readAll(), QCryptographicHash::Sha256).toHex().left(16);
    const QString nazev = QString("kt_sablona_%1_%2").arg(obsah == TestDatabaze::Tabulky ? "tabulky" : "data", otisk);
    const std::unique_ptr<Database> spravce = pripoj(server().database);
    // The first process of a parallel run makes it while the others wait; the server frees
    // the lock when a process ends halfway.
    spravce->Scalar("SELECT pg_advisory_lock(7298402361)");
    if (spravce->Scalar("SELECT count(*) FROM pg_database WHERE datname=?", {nazev}).toInt() == 0) {
        // Made under another name and renamed when complete, so a half-made one is never copied.
        const QString nova = nazev + "_n";
        spravce->Execute("DROP DATABASE IF EXISTS " + nova);
        spravce->Execute("CREATE DATABASE " + nova);
        {
            const std::unique_ptr<Database> d = pripoj(nova);
            Transakce t(*d);
            VytvorTabulky(*d);
            if (obsah == TestDatabaze::PrvniInstalace)
                VlozVychoziData(*d);
            t.commit();
        }
        spravce->Execute("ALTER DATABASE " + nova + " RENAME TO " + nazev);
        // A copy needs the template without connections.
        spravce->Execute("ALTER DATABASE " + nazev + " ALLOW_CONNECTIONS false");
    }
    spravce->Scalar("SELECT pg_advisory_unlock(7298402361)");
    jmeno = nazev;
    return jmeno;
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
            pripoj(server().database)
                ->Execute("CREATE DATABASE " + m_nazev + (obsah == Prazdna ? QString() : " TEMPLATE " + sablona(obsah)));
            m_db = otevri();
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
