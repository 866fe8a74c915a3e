#include <QtTest>
#include <QApplication>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include "Database.h"
#include "Hlaska.h"
#include "Oprava.h"
#include "OpravyDat.h"
#include "Prompt.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestFolder.h"

class TestOprava : public QObject
{
    Q_OBJECT

    static void spust(const QStringList &prikazy)
    {
        for (const QString &sql : prikazy)
            db().Execute(sql);
    }

    // A data file with scratch tables, missing texts and out-of-date travel-year flags
    // (today is 15 June 2024), closed as the start-up leaves it for the repair.
    static void soubor(const TestFolder &f)
    {
        nastavDb(Database::openSqlite(f.file("VexData.mdb")));
        VytvorTabulky(db());
        VlozVychoziData(db());
        spust({
            "INSERT INTO K_Katalog (Inter, Nazev, Od, Typ) VALUES (1, 'Alpy', '2024-03-01', 'Z'), (2, 'Řím', '2019-08-01', 'P'), "
            "(3, 'Paříž', '2013-05-01', 'Z'), (4, 'Vídeň', '2025-02-01 00:00:00', 'Z')",
            "INSERT INTO K_Smlouva (Inter, InterZ, InterZak, CK) VALUES (10, 1, 100, ''), (11, 2, 100, ''), (12, 3, 101, ''), "
            "(13, 4, 102, 'CKA')",
            // The holder of contract 13 does not travel; customer 103 does.
            "INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak) VALUES (10, 1, 100), (11, 1, 100), (12, 1, 101), (13, 1, 103)",
            "INSERT INTO F_Zakaz (Inter, Jmeno, Rok0, Rok1, Rok2, Rok3, Rok4, Rok5, Rok6, Rok7, Rok8, Rok9) VALUES "
            "(100, 'Jan', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), (101, NULL, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0), "
            "(102, 'Eva', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0), (103, 'Petr', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
            "CREATE TABLE tmp_smlPC1 (x INTEGER)",
            "CREATE TABLE TMPX (x INTEGER)",
            "CREATE TABLE tmp_PC1 (Stanice VARCHAR(30))",
            "CREATE TABLE Vlastni (Kod VARCHAR(10), Poznamka TEXT)",
            "INSERT INTO Vlastni VALUES (NULL, NULL), ('a', NULL)"});
        odeberDb();
    }

    static QByteArray obsah(const QString &soubor)
    {
        QFile f(soubor);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString textOkna()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = qobject_cast<Hlaska *>(w); h && h->isVisible())
                return h->text();
        return QString();
    }

    static QStringList zalohy(const TestFolder &f)
    {
        return QDir(f.file("AutZaloha")).entryList(QDir::Files);
    }

private slots:
    void cleanup()
    {
        nastavKrokOpravy(nullptr);
        odeberDb();
    }

    void oprava()
    {
        TestFolder f;
        FixedClock hodiny(QDateTime(QDate(2024, 6, 15), QTime(10, 5, 9)));
        soubor(f);
        const QByteArray puvodni = obsah(f.file("VexData.mdb"));
        QStringList okno;
        nastavKrokOpravy([&](const QString &k) { okno << k + ": " + textOkna(); });
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        QVERIFY(OpravaDatabaze(true));
        QCOMPARE(p.texts(), QStringList{"Oprava systémové databáze proběhla v pořádku!"});
        QCOMPARE(p.shown[0].icon, Prompt::NoIcon);
        QCOMPARE(p.shown[0].title, QString("Kelvor CK"));
        QCOMPARE(okno, (QStringList{
            "kopie: Probíhá oprava systémové databáze...", "kontrola: Probíhá oprava systémové databáze...",
            "komprese: Probíhá oprava systémové databáze...", "udrzba: Probíhá údržba dat...",
            "prepocet: Probíhá přepočet údajů zákazníků...", "zaloha: Probíhá přepočet údajů zákazníků...",
            "nahrazeni: Probíhá přepočet údajů zákazníků..."}));
        QVERIFY(!dbOtevrena());

        QCOMPARE(obsah(f.file("VexData.zal")), puvodni);
        QVERIFY(!QFile::exists(f.file("VexData.new")));
        QCOMPARE(zalohy(f), QStringList{"VexData.mdb.240615100509"});

        for (const QString &soubor : {f.file("VexData.mdb"), f.file("AutZaloha/VexData.mdb.240615100509")}) {
            nastavDb(Database::openSqlite(soubor));
            QStringList tabulky = db().Tabulky();
            QCOMPARE(tabulky.filter(QRegularExpression("^tmp", QRegularExpression::CaseInsensitiveOption)), QStringList());
            QCOMPARE(db().Scalar("SELECT group_concat(Inter || ':' || Jmeno || ':' || Rok0 || Rok1 || Rok2 || Rok3 || Rok4 || Rok5 "
                                 "|| Rok6 || Rok7 || Rok8 || Rok9 || ':' || Druh, ' ') FROM F_Zakaz").toString(),
                     QString("100:Jan:0000100001:C 101::0000000000:V 102:Eva:0000000000:V 103:Petr:0000010000:P"));
            // Texts get '', long texts and dates keep their missing values.
            QCOMPARE(db().Scalar("SELECT group_concat(Kod || ':' || coalesce(Poznamka, 'null'), ' ') FROM Vlastni").toString(),
                     QString(":null a:null"));
            QCOMPARE(db().Scalar("SELECT count(*) FROM K_Smlouva WHERE Pozn1 IS NULL AND Datum IS NULL AND Nastup=''").toInt(), 4);
            odeberDb();
        }
    }

    void dotaz_data()
    {
        QTest::addColumn<int>("odpoved");
        QTest::addColumn<bool>("provedeno");
        QTest::newRow("ano") << int(Prompt::Yes) << true;
        QTest::newRow("ne") << int(Prompt::No) << false;
    }

    void dotaz()
    {
        QFETCH(int, odpoved);
        QFETCH(bool, provedeno);
        TestFolder f;
        soubor(f);
        ScriptedPrompt p;
        p.answer(odpoved).answer(Prompt::Ok);

        QCOMPARE(OpravaDatabaze(false), provedeno);
        QCOMPARE(p.shown[0].text, QString("Opravit systémovou databázi?"));
        QCOMPARE(p.shown[0].buttons, Prompt::YesNo);
        QCOMPARE(p.shown[0].icon, Prompt::NoIcon);
        QCOMPARE(p.shown[0].title, QString("Kelvor CK"));
        QCOMPARE(p.shown.size(), provedeno ? 2 : 1);
        QCOMPARE(QFile::exists(f.file("VexData.zal")), provedeno);
        QCOMPARE(zalohy(f).size(), provedeno ? 1 : 0);
    }

    // Whatever step fails, the data file stays the one the repair found, and no backup or
    // working copy is left of it.
    void chyba_data()
    {
        QTest::addColumn<QString>("krok");
        for (const char *k : {"kontrola", "komprese", "udrzba", "prepocet", "zaloha", "nahrazeni"})
            QTest::newRow(k) << QString(k);
    }

    void chyba()
    {
        QFETCH(QString, krok);
        TestFolder f;
        soubor(f);
        const QByteArray puvodni = obsah(f.file("VexData.mdb"));
        nastavKrokOpravy([&](const QString &k) {
            if (k == krok)
                throw KelvorError(3000, "Test", "Umělá chyba.");
        });
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        QVERIFY(!OpravaDatabaze(true));
        QCOMPARE(p.texts(), QStringList{"Oprava databáze neúšpěšná!\nError number: 3000\nUmělá chyba."});
        QCOMPARE(obsah(f.file("VexData.mdb")), puvodni);
        QVERIFY(!QFile::exists(f.file("VexData.new")));
        QVERIFY(zalohy(f).isEmpty());
        QVERIFY(!dbOtevrena());
    }

    // Replacing the data file under a running station would corrupt it.
    void jinaZivaStanice()
    {
        TestFolder f;
        soubor(f);
        nastavDb(Database::openSqlite(f.file("VexData.mdb")));
        spust({"INSERT INTO S_Kont (Stanice, Login, AplKod, Aplikace) VALUES ('PC2', 'novak', '', '')"});
        odeberDb();
        const int fd = ::open(QFile::encodeName(f.file("VexData.mdb.pc2.lck")).constData(), O_RDONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        const bool opraveno = OpravaDatabaze(true);
        ::close(fd);
        QVERIFY(!opraveno);
        QCOMPARE(p.texts(), QStringList{"Opravu systémové databáze nelze provést, protože v aplikaci pracují další uživatelé "
                                        "(stanice PC2).\nUkončete program na ostatních stanicích a spusťte jej znovu."});
        QVERIFY(!QFile::exists(f.file("VexData.zal")));
        QVERIFY(!dbOtevrena());
    }

    // The kind follows the tours a customer travels on: contract 20 a commission tour,
    // 21 an own tour through an agency, 22 an own tour direct, 23 an own tour whose contract
    // has no agency value at all, 24 a tour of no type.
    void druhZakaznika_data()
    {
        QTest::addColumn<QList<int>>("smlouvy");
        QTest::addColumn<QString>("druh");
        QTest::newRow("zadny zajezd") << QList<int>{} << "V";
        QTest::newRow("primo") << QList<int>{22} << "V";
        QTest::newRow("provizni") << QList<int>{20} << "C";
        QTest::newRow("provizni a primo") << QList<int>{20, 22} << "C";
        QTest::newRow("pres CK") << QList<int>{21} << "P";
        QTest::newRow("provizni a pres CK") << QList<int>{20, 21} << "P";
        QTest::newRow("pres CK a primo") << QList<int>{21, 22} << "O";
        QTest::newRow("vse") << QList<int>{20, 21, 22} << "O";
        QTest::newRow("CK null") << QList<int>{23} << "V";
        QTest::newRow("pres CK a CK null") << QList<int>{21, 23} << "P";
        QTest::newRow("typ null") << QList<int>{24} << "V";
    }

    void druhZakaznika()
    {
        QFETCH(QList<int>, smlouvy);
        QFETCH(QString, druh);
        nastavDb(Database::openSqlite(":memory:"));
        VytvorTabulky(db());
        spust({"INSERT INTO K_Katalog (Inter, Typ) VALUES (10, 'P'), (11, 'Z'), (12, NULL)",
               "INSERT INTO K_Smlouva (Inter, InterZ, InterZak, CK) VALUES (20, 10, 9, ''), (21, 11, 9, 'CKA'), (22, 11, 9, ''), "
               "(23, 11, 9, NULL), (24, 12, 9, '')",
               "INSERT INTO F_Zakaz (Inter, Druh) VALUES (1, 'X')"});
        for (int s : smlouvy)
            db().Execute("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak) VALUES (?, 1, 1)", {s});

        PrepocetDruhuZakazniku();
        QCOMPARE(db().Scalar("SELECT Druh FROM F_Zakaz").toString(), druh);
    }
};

QTEST_MAIN(TestOprava)
#include "tst_oprava.moc"
