#include <QtTest>
#include <QThread>
#include "Citace.h"
#include "Database.h"
#include "Schema.h"
#include "SqlText.h"
#include "TestFolder.h"

class TestDatabase : public QObject
{
    Q_OBJECT

    static QStringList sloupec(QSqlQuery q)
    {
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // A data file with a few surnames to search and sort.
    static std::unique_ptr<Database> jmena(const TestFolder &f)
    {
        std::unique_ptr<Database> d = Database::openSqlite(f.file("VexData.mdb"));
        d->Execute("CREATE TABLE lide (prijmeni VARCHAR(25))");
        for (const char *p : {"Čermák", "čermáková", "Cermanová", "Hrubý", "Chalupa", "Adámek", "Šťastný", "Zeman",
                              "50% sleva", "500 Kč", "a_b", "axb", "C:\\data", "Ó'Brien"})
            d->Execute("INSERT INTO lide VALUES (?)", {QString::fromUtf8(p)});
        return d;
    }

private slots:
    void czechLike_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shoda");
        QTest::addColumn<QStringList>("found");
        const int zac = int(LikeShoda::Zacatek), obs = int(LikeShoda::Obsahuje), pre = int(LikeShoda::Presne);
        QTest::newRow("lower case finds capital") << "čer" << zac << QStringList{"Čermák", "čermáková"};
        QTest::newRow("capitals find lower case") << "ČERMÁK" << zac << QStringList{"Čermák", "čermáková"};
        QTest::newRow("c is not č") << "cer" << zac << QStringList{"Cermanová"};
        QTest::newRow("contains") << "OVÁ" << obs << QStringList{"Cermanová", "čermáková"};
        QTest::newRow("equal without case") << "čERMÁK" << pre << QStringList{"Čermák"};
        QTest::newRow("percent typed") << "50%" << zac << QStringList{"50% sleva"};
        QTest::newRow("underscore typed") << "a_" << zac << QStringList{"a_b"};
        QTest::newRow("backslash typed") << "c:\\" << zac << QStringList{"C:\\data"};
        QTest::newRow("apostrophe typed") << "ó'b" << zac << QStringList{"Ó'Brien"};
        QTest::newRow("ch") << "ch" << zac << QStringList{"Chalupa"};
        QTest::newRow("nothing typed") << "" << pre << QStringList{};
    }
    void czechLike()
    {
        QFETCH(QString, typed);
        QFETCH(int, shoda);
        QFETCH(QStringList, found);
        TestFolder f;
        auto d = jmena(f);
        QStringList got = sloupec(d->OpenRecordset("SELECT prijmeni FROM lide WHERE " + LikeCz("prijmeni", typed, LikeShoda(shoda))));
        got.sort();
        found.sort();
        QCOMPARE(got, found);
    }

    void czechFunctions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("lower") << "SELECT lower('ŽLUŤOUČKÝ KŮŇ')" << QVariant("žluťoučký kůň");
        QTest::newRow("upper") << "SELECT upper('čáp')" << QVariant("ČÁP");
        QTest::newRow("lower null") << "SELECT lower(NULL) IS NULL" << QVariant(1);
        QTest::newRow("equal") << "SELECT lower('Čermák') = lower('ČERMÁK')" << QVariant(1);
        QTest::newRow("like null") << "SELECT NULL LIKE 'a%' IS NULL" << QVariant(1);
        QTest::newRow("like underscore") << "SELECT 'Řeka' LIKE 'ř_ka'" << QVariant(1);
        QTest::newRow("like percent inside") << "SELECT 'Štěpánková' LIKE 'š%ová'" << QVariant(1);
        QTest::newRow("like no match") << "SELECT 'Štěpán' LIKE 'š%ová'" << QVariant(0);
        QTest::newRow("like escape at end") << "SELECT 'a!' LIKE 'a!' ESCAPE '!'" << QVariant(0);
        QTest::newRow("collation equal") << "SELECT 'čermák' = 'ČERMÁK' COLLATE CZ" << QVariant(1);
        QTest::newRow("collation ch") << "SELECT 'Chalupa' > 'Hrubý' COLLATE CZ" << QVariant(1);
    }
    void czechFunctions()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, result);
        TestFolder f;
        auto d = Database::openSqlite(f.file("VexData.mdb"));
        QCOMPARE(d->Scalar(sql).toString(), result.toString());
    }

    void likeEscapeOfTwoCharactersIsRefused()
    {
        TestFolder f;
        auto d = Database::openSqlite(f.file("VexData.mdb"));
        QVERIFY_THROWS_EXCEPTION(KelvorError, d->Scalar("SELECT 'a' LIKE 'a' ESCAPE 'ab'"));
    }

    void czechOrder()
    {
        TestFolder f;
        auto d = Database::openSqlite(f.file("VexData.mdb"));
        d->Execute("CREATE TABLE lide (prijmeni VARCHAR(25))");
        for (const char *p : {"Zeman", "Chalupa", "čermáková", "Hrubý", "Adámek", "Čermák", "Cermanová", "Šťastný", "Sýkora", "Ó'Brien"})
            d->Execute("INSERT INTO lide VALUES (?)", {QString::fromUtf8(p)});
        QCOMPARE(sloupec(d->OpenRecordset("SELECT prijmeni FROM lide ORDER BY " + d->cesky("prijmeni"))),
                 QStringList({"Adámek", "Cermanová", "Čermák", "čermáková", "Hrubý", "Chalupa", "Ó'Brien", "Sýkora",
                              "Šťastný", "Zeman"}));
    }

    void keysFollowEachOther()
    {
        TestFolder f;
        f.seedDataFile();
        nastavDb(Database::openSqlite(f.file("VexData.mdb")));
        const int first = NoveInter();
        QCOMPARE(first, 1);
        QCOMPARE(NoveInter(), 2);
        QCOMPARE(db().Scalar("select inter from s_param").toInt(), 3);
        QCOMPARE(DalsiCislo("Smlouva"), 1);
        QCOMPARE(DalsiCislo("smlouva"), 2);
        QCOMPARE(DalsiCislo("Faktura"), 1);
        QCOMPARE(db().Scalar("select inter from s_param").toInt(), 3);
        odeberDb();
    }

    // A key taken inside a save belongs to it: when the save rolls back, so does the counter.
    void keyJoinsTheCallersTransaction()
    {
        TestFolder f;
        f.seedDataFile();
        auto d = Database::openSqlite(f.file("VexData.mdb"));
        {
            Transakce t(*d);
            QCOMPARE(NoveInter(*d), 1);
            QVERIFY(d->inTransaction());
            QCOMPARE(NoveInter(*d), 2);
        }
        QVERIFY(!d->inTransaction());
        QCOMPARE(NoveInter(*d), 1);
    }

    void counterNamesAreChecked_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("injection") << "Inter=0, Smlouva";
        QTest::newRow("text column") << "Verze";
        QTest::newRow("unknown") << "Neznamy";
        QTest::newRow("empty") << "";
    }
    void counterNamesAreChecked()
    {
        QFETCH(QString, column);
        TestFolder f;
        f.seedDataFile();
        auto d = Database::openSqlite(f.file("VexData.mdb"));
        QVERIFY_THROWS_EXCEPTION(KelvorError, DalsiCislo(*d, column));
        QCOMPARE(d->Scalar("SELECT Inter FROM S_Param").toInt(), 1);
    }

    void missingCounterRowIsAnError()
    {
        TestFolder f;
        f.seedDataFile();
        auto d = Database::openSqlite(f.file("VexData.mdb"));
        d->Execute("DELETE FROM S_Param");
        QVERIFY_THROWS_EXCEPTION(KelvorError, NoveInter(*d));
        d->Execute("INSERT INTO S_Param (Verze) VALUES ('7.0.0')");
        QVERIFY_THROWS_EXCEPTION(KelvorError, NoveInter(*d));
    }

    // Two stations on one data file taking keys at the same time never get the same key.
    void twoStationsNeverShareAKey()
    {
        TestFolder f;
        f.seedDataFile();
        const QString file = f.file("VexData.mdb");
        const int start = Database::openSqlite(file)->Scalar("SELECT Inter FROM S_Param").toInt();
        const int perStation = 1000;
        QList<int> keys[2];
        QString errors[2];
        QList<QThread *> stations;
        for (int s = 0; s < 2; ++s) {
            stations << QThread::create([&, s] {
                try {
                    auto d = Database::openSqlite(file);
                    for (int i = 0; i < perStation; ++i)
                        keys[s] << NoveInter(*d);
                } catch (const KelvorError &e) {
                    errors[s] = e.Description;
                }
            });
        }
        for (QThread *t : stations)
            t->start();
        for (QThread *t : stations) {
            t->wait();
            delete t;
        }
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        QSet<int> all;
        for (const QList<int> &k : keys)
            for (int key : k)
                all.insert(key);
        QCOMPARE(all.size(), 2 * perStation);
        QCOMPARE(*std::min_element(all.begin(), all.end()), start);
        QCOMPARE(*std::max_element(all.begin(), all.end()), start + 2 * perStation - 1);
        QCOMPARE(Database::openSqlite(file)->Scalar("SELECT Inter FROM S_Param").toInt(), start + 2 * perStation);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
