#include <QtTest>
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"

// The database fixture: what one test function leaves in its database is gone in the next,
// whether the fixture makes a new database or resets one of an earlier test. The functions
// run in order, each pair writing and then looking.
class TestTestDatabaze : public QObject
{
    Q_OBJECT

    // A connection that a test function leaves open, as another station or a thread would.
    std::unique_ptr<Database> m_otevrene;
    // The rows of each table of a new first-install database.
    QMap<QString, int> m_pocty;

    static QMap<QString, int> pocty(Database &d)
    {
        QMap<QString, int> out;
        for (const QString &t : d.Tabulky())
            out[t.toLower()] = d.Scalar("select count(*) from " + d.quoteId(t)).toInt();
        return out;
    }

    // The type of S_Users.Jmeno as the engine reports it.
    QString m_typ;
    static QString typ(Database &d)
    {
        for (const Database::Sloupec &s : d.Sloupce("S_Users"))
            if (s.name.compare("Jmeno", Qt::CaseInsensitive) == 0)
                return s.type;
        return QString();
    }

    // What the connection left open reads of the current test's data: nothing, or it has ended.
    int vidiOtevrene(const QString &sql)
    {
        try {
            return m_otevrene->Scalar(sql).toInt();
        } catch (const KelvorError &) {
            return 0;
        }
    }

private slots:
    void cleanupTestCase()
    {
        m_otevrene.reset();
        // The sign of life of the station that the first test left signed in.
        OdhlasStanici();
    }

    void zapisDat()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        m_pocty = pocty(t.d());
        t.nastavJakoDb();
        App::Stanice = "PC1";
        App::Login = "jan";
        PrihlasStanici();   // a sign-in row of S_Kont and the station table tmp_PC1
        QVERIFY(ZamkniFunkci("KOD", "Pokus"));
        QCOMPARE(NoveInter(), 1);
        QCOMPARE(DalsiCislo("Smlouva"), 1);
        db().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values ('pokus', 'Pokus', '', '')");
        db().Execute("create table pokus (a integer)");
        db().Execute("insert into pokus values (1)");
        QCOMPARE(db().Scalar("select count(*) from s_kont where aplkod = 'KOD'").toInt(), 1);

        // Left open past the test: holding a lock of its own and a row lock of a transaction
        // that never ends.
        m_otevrene = t.otevri();
        if (TestDatabaze::postgres())
            QVERIFY(m_otevrene->zkusZamek("pokus"));
        m_otevrene->BeginTrans();
        m_otevrene->Execute("update s_param set smlouva = smlouva + 10");
    }

    void nicNezustalo()
    {
        QVERIFY(m_otevrene);
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        QCOMPARE(pocty(t.d()), m_pocty);
        QVERIFY(!t.d().ExistujeTabulka("pokus"));
        QVERIFY(!t.d().ExistujeTabulka("tmp_PC1"));
        QCOMPARE(t.d().Scalar("select count(*) from s_kont").toInt(), 0);
        QCOMPARE(t.d().Scalar("select count(*) from s_users where login = 'pokus'").toInt(), 0);
        QCOMPARE(NoveInter(t.d()), 1);
        QCOMPARE(DalsiCislo(t.d(), "Smlouva"), 1);
        if (TestDatabaze::postgres())
            QVERIFY(t.d().zkusZamek("pokus"));

        t.d().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values ('druhy', 'Druhý', '', '')");
        QCOMPARE(vidiOtevrene("select count(*) from s_users where login = 'druhy'"), 0);
        m_otevrene.reset();

        // The program keeps its lock on the data by their name: the one of the earlier test
        // must not stand in for this test's.
        t.nastavJakoDb();
        ScriptedPrompt p;
        QVERIFY(DataProSebe("Pokus", "Pokus").ok());
        QVERIFY(DrzData());
    }

    // A test that changes the schema itself leaves the next one the schema as new.
    void zmenaSchematu()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        t.d().Execute("alter table s_users add column navic integer");
        t.d().Execute("create index pokus_ix on s_kont (aplkod)");
        t.d().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values ('pokus', 'Pokus', '', '')");
    }

    void schemaJakoNove()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        QVERIFY(!t.d().ExistujePole("S_Users", "navic"));
        QVERIFY(t.d().ExistujePole("S_Users", "Login"));
        for (const Database::Index &ix : t.d().Indexy("S_Kont"))
            QVERIFY2(ix.name.compare("pokus_ix", Qt::CaseInsensitive) != 0, qPrintable(ix.name));
        for (auto p = m_pocty.cbegin(); p != m_pocty.cend(); ++p)
            QCOMPARE(t.d().Scalar("select count(*) from " + t.d().quoteId(p.key())).toInt(), 0);
        QCOMPARE(pocty(t.d()).keys(), m_pocty.keys());
    }

    // A change that keeps the number of catalogue rows: a column's type.
    void zmenaTypu()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite changes no column's type; each test has a data file of its own there");
        TestDatabaze t(TestDatabaze::Tabulky);
        m_typ = typ(t.d());
        t.d().Execute("alter table s_users alter column jmeno type varchar(99)");
        QVERIFY(typ(t.d()) != m_typ);
    }

    void typJakoNovy()
    {
        if (!TestDatabaze::postgres())
            QSKIP("SQLite changes no column's type; each test has a data file of its own there");
        TestDatabaze t(TestDatabaze::Tabulky);
        QCOMPARE(typ(t.d()), m_typ);
    }

    void zapisDoPrazdne()
    {
        TestDatabaze t;
        t.d().Execute("create table pokus (a integer)");
        t.d().Execute("create view pokus_v as select a from pokus");
    }

    void prazdnaJePrazdna()
    {
        TestDatabaze t;
        QCOMPARE(t.d().Tabulky(), QStringList());
        // A table of the same name can be made again.
        t.d().Execute("create table pokus (b integer)");
        // A database of the schema is one too, beside it.
        TestDatabaze s(TestDatabaze::Tabulky);
        QVERIFY(!s.d().ExistujeTabulka("pokus"));
    }

    // Two fixtures alive at once never share a database.
    void dveNaraz()
    {
        TestDatabaze a(TestDatabaze::PrvniInstalace);
        TestDatabaze b(TestDatabaze::PrvniInstalace);
        QVERIFY(a.nazev() != b.nazev());
        a.d().Execute("insert into s_users (login, jmeno, prijmeni, pristup) values ('pokus', 'Pokus', '', '')");
        QCOMPARE(b.d().Scalar("select count(*) from s_users where login = 'pokus'").toInt(), 0);
    }
};

QTEST_MAIN(TestTestDatabaze)
#include "tst_testdatabaze.moc"
