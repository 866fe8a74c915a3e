#include "TestDatabaze.h"
#include "core/data/Schema.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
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

// The process's connection to the server's own database, where databases are made, renamed
// and dropped; closed when the application ends, after dropping them (zrusVse).
std::unique_ptr<Database> g_spravce;
void zrusVse();

Database &spravce()
{
    if (!g_spravce) {
        g_spravce = pripoj(server().database);
        qAddPostRoutine(zrusVse);
    }
    return *g_spravce;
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
    Database &s = spravce();
    // The first process of a parallel run makes it while the others wait; the server frees
    // the lock when a process ends halfway.
    s.Scalar("SELECT pg_advisory_lock(7298402361)");
    if (s.Scalar("SELECT count(*) FROM pg_database WHERE datname=?", {nazev}).toInt() == 0) {
        // Made under another name and renamed when complete, so a half-made one is never copied.
        const QString nova = nazev + "_n";
        s.Execute("DROP DATABASE IF EXISTS " + nova);
        s.Execute("CREATE DATABASE " + nova);
        {
            const std::unique_ptr<Database> d = pripoj(nova);
            Transakce t(*d);
            VytvorTabulky(*d);
            if (obsah == TestDatabaze::PrvniInstalace)
                VlozVychoziData(*d);
            t.commit();
        }
        s.Execute("ALTER DATABASE " + nova + " RENAME TO " + nazev);
        // A copy needs the template without connections.
        s.Execute("ALTER DATABASE " + nazev + " ALLOW_CONNECTIONS false");
    }
    s.Scalar("SELECT pg_advisory_unlock(7298402361)");
    jmeno = nazev;
    return jmeno;
}

// What the schema holds, read from the catalogue as it stands: schemas, relations, columns,
// constraints, indexes, triggers, functions and types, by name. Raw catalogue columns rather
// than the server's deparsing functions, which cost many times more on a new connection.
// The Czech collation, which a connection adds when missing, is not among them.
const char *OtiskSchematu = R"(
SELECT md5(coalesce(string_agg(x, E'\n' ORDER BY x), '')) FROM (
  SELECT concat_ws(' ', 'n', nspname) FROM pg_namespace WHERE nspname NOT LIKE 'pg\_%' AND nspname <> 'information_schema'
  UNION ALL
  SELECT concat_ws(' ', 'r', relname, relkind, relpersistence, relam, reloptions)
    FROM pg_class WHERE relnamespace = 'public'::regnamespace
  UNION ALL
  SELECT concat_ws(' ', 'a', c.relname, a.attnum, a.attname, a.atttypid, a.atttypmod, a.attnotnull, a.attcollation,
                   a.attidentity, a.attgenerated, CASE WHEN a.atthasdef THEN pg_get_expr(d.adbin, d.adrelid) END)
    FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
    LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
    WHERE c.relnamespace = 'public'::regnamespace AND a.attnum > 0 AND NOT a.attisdropped
  UNION ALL
  SELECT concat_ws(' ', 'c', c.relname, conname, contype, conkey, condeferrable,
                   CASE WHEN contype NOT IN ('p', 'u') THEN pg_get_constraintdef(k.oid) END)
    FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid WHERE connamespace = 'public'::regnamespace
  UNION ALL
  SELECT concat_ws(' ', 'i', i.relname, t.relname, x.indkey, x.indisunique, x.indclass, x.indoption,
                   pg_get_expr(x.indexprs, x.indrelid), pg_get_expr(x.indpred, x.indrelid))
    FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid
    WHERE t.relnamespace = 'public'::regnamespace
  UNION ALL
  SELECT concat_ws(' ', 't', tgname, c.relname, tgfoid, tgtype, tgenabled)
    FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid WHERE NOT tgisinternal
  UNION ALL
  SELECT concat_ws(' ', 'f', proname, proargtypes, md5(prosrc)) FROM pg_proc WHERE pronamespace = 'public'::regnamespace
  UNION ALL
  SELECT concat_ws(' ', 'y', typname, typtype) FROM pg_type WHERE typnamespace = 'public'::regnamespace
) s(x))";

// A cheap stamp of the same catalogues: the count of their rows and the newest transaction
// that wrote one. Every change the fingerprint sees adds or removes a row, or writes a row
// version of a newer transaction (the server changes in place only sizes and flags that the
// fingerprint leaves out), so an unchanged stamp is an unchanged schema; a changed one is
// checked by the fingerprint.
const char *RazitkoSchematu = R"(
SELECT string_agg(x, ' ') FROM (
  SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_namespace UNION ALL
  SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_class UNION ALL
  SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_attribute UNION ALL
  SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_attrdef UNION ALL
  SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_constraint UNION ALL
  SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_index UNION ALL
  SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_trigger UNION ALL
  SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_proc UNION ALL
  SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_type
) s(x))";

// The databases of this process on the test server. A test function's fixture takes a free
// one and gives it back when it goes; the next fixture resets it in milliseconds, where a
// new copy of the template costs a large part of a second. Two fixtures alive at once
// never share one. All are dropped when the application ends.
struct Fond
{
    QStringList volne[2];   // free ones: [0] empty, [1] with the schema
    QStringList vsechny;
    QString otisk[2];       // the schema of a new one, as OtiskSchematu reads it
    QHash<QString, QString> razitka;   // each free one's RazitkoSchematu when it was made ready
    QStringList tabulky;    // the tables of the schema
};

Fond &fond()
{
    static Fond f;
    return f;
}

// Unique across the processes of a parallel run and runs that left a database behind.
QString novyNazev()
{
    return QString("kt_%1_%2").arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
}

void zrus(const QString &nazev)
{
    // Connections that a test left open go with the database. The server's own worker
    // (autovacuum) is not the test role's to end: it is waited for, a while, and a database it
    // still holds then goes with the test server.
    for (int pokus = 0;; ++pokus) {
        try {
            spravce().Execute("DROP DATABASE IF EXISTS " + nazev + " WITH (FORCE)");
            break;
        } catch (const KelvorError &) {
            if (pokus == 100)
                break;
            QThread::msleep(50);
        }
    }
    fond().vsechny.removeOne(nazev);
    fond().razitka.remove(nazev);
}

void zrusVse()
{
    try {
        for (const QString &nazev : QStringList(fond().vsechny))
            zrus(nazev);
    } catch (const KelvorError &e) {
        qWarning("TestDatabaze: %s", qPrintable(e.Description));
    }
    g_spravce.reset();
}

QString vytvor(TestDatabaze::Obsah obsah)
{
    Fond &f = fond();
    const QString nazev = novyNazev();
    spravce().Execute("CREATE DATABASE " + nazev +
                             (obsah == TestDatabaze::Prazdna ? QString() : " TEMPLATE " + sablona(obsah)));
    f.vsechny << nazev;
    return nazev;
}

// Brings a database that an earlier fixture used back to the state of a new one, under a new
// name (nazev), and returns a connection to it; none when it cannot (its schema was changed,
// a statement failed): then a new one takes its place.
std::unique_ptr<Database> vycisti(QString &nazev, TestDatabaze::Obsah obsah)
{
    Fond &f = fond();
    const bool schema = obsah != TestDatabaze::Prazdna;
    try {
        // Connections that the test left open (another station, a thread) end first, and with
        // them their locks and transactions; one still starting is ended when it has started.
        // The server needs a moment to end one: waited for in short steps
        // (pg_terminate_backend's own wait polls in tenths of a second). The server's own
        // workers (autovacuum) are no client's. The name is this fixture's own.
        spravce().Execute(QString(R"(DO $$ DECLARE p int; BEGIN
FOR i IN 1..10000 LOOP
  PERFORM pg_stat_clear_snapshot();
  IF NOT EXISTS (SELECT FROM pg_stat_activity WHERE datname = '%1' AND backend_type = 'client backend') THEN
    RETURN;
  END IF;
  FOR p IN SELECT pid FROM pg_stat_activity WHERE datname = '%1' AND backend_type = 'client backend' LOOP
    BEGIN
      PERFORM pg_terminate_backend(p);
    EXCEPTION WHEN insufficient_privilege THEN
    END;
  END LOOP;
  PERFORM pg_sleep(0.001);
END LOOP;
RAISE 'connections of an earlier test do not end';
END $$)").arg(nazev));
        // A new name, as a new database has: the program keeps things by the name of its data
        // (its own lock on them), which must not outlive the test.
        const QString predtim = f.razitka.take(nazev);
        const QString novy = novyNazev();
        spravce().Execute("ALTER DATABASE " + nazev + " RENAME TO " + novy);
        f.vsechny.removeOne(nazev);
        f.vsechny << novy;
        nazev = novy;

        std::unique_ptr<Database> d = pripoj(nazev);
        Transakce t(*d);
        if (schema) {
            // Tables the program or a test made beside the schema.
            QSqlQuery q = d->OpenRecordset("SELECT quote_ident(tablename) FROM pg_tables WHERE schemaname = 'public' "
                                           "AND NOT tablename = ANY(string_to_array(?, ','))", {f.tabulky.join(',')});
            QStringList navic;
            while (q.next())
                navic << q.value(0).toString();
            for (const QString &tabulka : navic)
                d->Execute("DROP TABLE " + tabulka + " CASCADE");
        } else {
            d->Execute("DROP SCHEMA public CASCADE");
            d->Execute("CREATE SCHEMA public");
        }
        const QString razitko = d->Scalar(RazitkoSchematu).toString();
        if (razitko != predtim && d->Scalar(OtiskSchematu).toString() != f.otisk[schema])
            return nullptr;
        f.razitka[nazev] = razitko;
        if (schema) {
            // Every row, the counters of S_Param and the locks of S_Kont with them, in one statement.
            d->Execute("DO $$ DECLARE t text; BEGIN FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = 'public' "
                       "LOOP EXECUTE 'DELETE FROM ' || quote_ident(t); END LOOP; END $$");
            if (obsah == TestDatabaze::PrvniInstalace)
                VlozVychoziData(*d);
        }
        t.commit();
        return d;
    } catch (const KelvorError &) {
        return nullptr;
    }
}

} // namespace

// A database of the content asked for, of this process and held by no other fixture.
void TestDatabaze::pripravNaServeru()
{
    QStringList &volne = fond().volne[m_obsah != Prazdna];
    while (!volne.isEmpty()) {
        m_nazev = volne.takeLast();
        m_db = vycisti(m_nazev, m_obsah);
        if (m_db)
            return;
        zrus(m_nazev);
    }
    m_nazev = vytvor(m_obsah);
    m_db = otevri();
    // What the next ones are reset to.
    Fond &f = fond();
    const bool schema = m_obsah != Prazdna;
    if (f.otisk[schema].isEmpty()) {
        f.otisk[schema] = m_db->Scalar(OtiskSchematu).toString();
        if (schema)
            f.tabulky = m_db->Tabulky();
    }
}

Database::Engine TestDatabaze::stroj()
{
    const QString e = qEnvironmentVariable("KELVOR_TEST_ENGINE", "sqlite");
    if (e == "sqlite")
        return Database::SQLite;
    if (e == "postgres")
        return Database::PostgreSQL;
    qFatal("KELVOR_TEST_ENGINE must be sqlite or postgres, not %s", qPrintable(e));
}

TestDatabaze::TestDatabaze(Obsah obsah) : m_obsah(obsah)
{
    try {
        if (postgres()) {
            pripravNaServeru();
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
    if (postgres() && !m_nazev.isEmpty())
        fond().volne[m_obsah != Prazdna] << m_nazev;
}

std::unique_ptr<Database> TestDatabaze::otevri() const
{
    try {
        return postgres() ? pripoj(m_nazev) : Database::openSqlite(m_nazev);
    } catch (const KelvorError &e) {
        qFatal("TestDatabaze: %s", qPrintable(e.Description));
    }
}

Database &TestDatabaze::d()
{
    if (!m_db)
        m_db = otevri();
    m_dPouzito = true;
    return *m_db;
}

void TestDatabaze::nastavJakoDb()
{
    nastavDb(!m_dPouzito && m_db ? std::move(m_db) : otevri());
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
