#include <QtTest>
#include <QApplication>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include "Database.h"
#include "Hlaska.h"
#include "Konverze.h"
#include "OpravyDat.h"
#include "Prompt.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestFolder.h"

// Data files of older versions, built here, converted as the start-up converts them.
class TestKonverze : public QObject
{
    Q_OBJECT

    // A file of version 3.1: tables with fewer and other columns, keys missing in a customer
    // and a tour row, companies without a key, reservations in K_Zakaz, agencies in the code
    // list 'cestovky'; no table of contracts at all.
    static void souborVerze31(const TestFolder &f)
    {
        nastavDb(Database::openSqlite(f.file("VexData.mdb")));
        for (const char *sql : {
                 "CREATE TABLE S_Param (Inter INTEGER, Smlouva INTEGER, Faktura INTEGER, Verze VARCHAR(10))",
                 "INSERT INTO S_Param VALUES (50, 0, 1, '3.1.0')",
                 "CREATE TABLE F_Organ (ICO VARCHAR(14), Nazev VARCHAR(60), Ulice VARCHAR(40))",
                 "INSERT INTO F_Organ VALUES ('111', 'Firma A', NULL), ('abc', 'Firma B', 'Dlouhá 2')",
                 "CREATE TABLE F_Zakaz (Inter INTEGER, Prijmeni VARCHAR(25), Jmeno VARCHAR(25), Poznamka VARCHAR(50))",
                 "INSERT INTO F_Zakaz VALUES (10, 'Novák', 'Jan', 'x'), (NULL, 'Bez klíče', '', 'z'), (11, 'Svoboda', NULL, 'y')",
                 // An index of the old version under the name that the new schema uses.
                 "CREATE TABLE F_ProvCK (Inter INTEGER, Zkratka VARCHAR(10))",
                 "CREATE INDEX F_ProvCK_Zkr ON F_ProvCK (Zkratka)",
                 "INSERT INTO F_ProvCK VALUES (1, 'STARA')",
                 "CREATE TABLE K_Katalog (Inter INTEGER, Nazev VARCHAR(65), Od TEXT, Cena NUMERIC(19,4), Typ VARCHAR(1))",
                 "INSERT INTO K_Katalog VALUES (20, 'Alpy', '2024-07-01', 10000, 'Z'), (21, 'Řím', '2024-01-10', 8000, 'Z'), "
                 "(NULL, 'Bez klíče', NULL, 0, 'Z')",
                 "CREATE TABLE K_Zakaz (InterKat INTEGER, InterZak INTEGER, Cena NUMERIC(19,4), Sleva NUMERIC(19,4), CK VARCHAR(10))",
                 "INSERT INTO K_Zakaz VALUES (20, 10, 10000, 500, ''), (21, 11, 8000, 0, 'CKA'), (99, 10, 100, 0, NULL)",
                 "CREATE TABLE S_CisA (Ciselnik VARCHAR(25), Nazev VARCHAR(50), Typ VARCHAR(1), Aktual SMALLINT)",
                 "INSERT INTO S_CisA VALUES ('cestovky', 'Cestovní kanceláře', 'C', 1), ('vkategorie', 'Kategorie', 'C', 1)",
                 "CREATE TABLE S_CisB (Ciselnik VARCHAR(25), Tridit SMALLINT, Hodnota VARCHAR(50), Ext1 VARCHAR(20), "
                 "Ext2 VARCHAR(20), Popis VARCHAR(50))",
                 "INSERT INTO S_CisB VALUES ('cestovky', 1, 'CKA', '', '', 'Alfa tour, Hlavní 1,Brno , 602 00, Jan Novák'), "
                 "('cestovky', 2, 'BET', '', '', 'Beta,  , Praha'), ('vkategorie', 1, 'A', '', '', '')"})
            db().Execute(sql);
    }

    static QByteArray obsah(const QString &soubor)
    {
        QFile f(soubor);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QVariant hodnota(const QString &sql) { return db().Scalar(sql); }

    static QStringList stareTabulky()
    {
        QStringList out;
        for (const QString &t : db().Tabulky())
            if (t.endsWith("_old", Qt::CaseInsensitive))
                out << t;
        return out;
    }

    static QString textOkna()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = qobject_cast<Hlaska *>(w); h && h->isVisible())
                return h->text();
        return QString();
    }

private slots:
    void init()
    {
        App::VerzeProgramu = "7.0.0";
    }

    void cleanup()
    {
        nastavKrokKonverze(nullptr);
        odeberDb();
    }

    void brany_data()
    {
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QList<int>>("bezi"); // the gates 3.N that run
        const QList<int> vse = {2, 8, 9, 10, 12};
        QTest::newRow("0.0.0") << "0.0.0" << vse;
        QTest::newRow("2.20.0") << "2.20.0" << vse;
        QTest::newRow("3.1.0") << "3.1.0" << vse;
        QTest::newRow("3.2.0") << "3.2.0" << QList<int>{8, 9, 10, 12};
        QTest::newRow("3.8.1") << "3.8.1" << QList<int>{9, 10, 12};
        QTest::newRow("3.9.0") << "3.9.0" << QList<int>{10, 12};
        QTest::newRow("3.11.5") << "3.11.5" << QList<int>{12};
        QTest::newRow("3.12.0") << "3.12.0" << QList<int>{};
        QTest::newRow("3.20.0") << "3.20.0" << QList<int>{};
        QTest::newRow("4.0.0") << "4.0.0" << QList<int>{};
        QTest::newRow("bez tecky") << "3" << vse;
        QTest::newRow("jedna tecka") << "3.5" << vse;
        QTest::newRow("3..0") << "3..0" << vse;
    }

    void brany()
    {
        QFETCH(QString, verze);
        QFETCH(QList<int>, bezi);
        for (int n : {2, 8, 9, 10, 12})
            QVERIFY2(PodVerzi(verze, n) == bezi.contains(n), qPrintable(QString("3.%1").arg(n)));
    }

    void prevodStareVerze()
    {
        TestFolder f;
        FixedClock hodiny(QDate(2024, 3, 1));
        souborVerze31(f);
        App::VerzeDat = "3.1.0";
        QString okno;
        nastavKrokKonverze([&](const QString &k) { if (k == "prejmenovani") okno = textOkna(); });
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        QVERIFY(KonverzeDat());
        QCOMPARE(okno, QString("Probíhá převod dat z verze 3.1.0 do 7.0.0..."));
        // The customer without a key was left out, and the user was told.
        QCOMPARE(p.shown.size(), 1);
        QVERIFY2(p.shown[0].text.contains("F_Zakaz: 1"), qPrintable(p.shown[0].text));
        QVERIFY2(p.shown[0].text.contains("K_Katalog: 1"), qPrintable(p.shown[0].text));
        QCOMPARE(p.shown[0].title, QString("Převod dat"));
        QVERIFY(p.unexpected.isEmpty());

        QCOMPARE(hodnota("SELECT Verze FROM S_Param").toString(), QString("7.0.0"));
        QVERIFY(stareTabulky().isEmpty());
        QVERIFY(db().ExistujeTabulka("K_Zakaz"));
        QVERIFY(!QFile::exists(SouborZalohyKonverze()));

        // Companies numbered from the old counter 50; customers with their new columns.
        QCOMPARE(hodnota("SELECT group_concat(Inter || ':' || ICO || ':' || Ulice, ' ') FROM F_Organ").toString(),
                 QString("50:111: 51:abc:Dlouhá 2"));
        QCOMPARE(hodnota("SELECT group_concat(Inter || ':' || Jmeno || ':' || Titul, ' ') FROM F_Zakaz").toString(),
                 QString("10:Jan: 11::"));

        // Base prices 52, 53; contracts 54 to 56 numbered from 1; agencies 57, 58.
        QCOMPARE(hodnota("SELECT group_concat(InterKat || ':' || Poradi || ':' || Ident || ':' || Popis || ':' || Cena1, ' ') "
                         "FROM (SELECT * FROM K_Cena ORDER BY InterKat)").toString(),
                 QString("20:1:52:Základní cena:10000 21:1:53:Základní cena:8000"));
        QSqlQuery s = db().OpenRecordset("SELECT Inter, Ident, InterZ, InterZak, Datum, Cena, Platba, CK, VS FROM K_Smlouva ORDER BY Inter");
        const QList<QVariantList> smlouvy = {
            {54, 1, 20, 10, "2024-07-01", 9500, 0, "", ""},      // not started: nothing paid
            {55, 2, 21, 11, "2024-01-10", 8000, 8000, "CKA", ""}, // started: paid in full
            {56, 3, 99, 10, QVariant(), 100, 0, "", ""}};         // no such tour
        for (const QVariantList &c : smlouvy) {
            QVERIFY(s.next());
            for (int i = 0; i < c.size(); ++i)
                QVERIFY2(s.value(i) == c[i] || (s.value(i).isNull() && !c[i].isValid()),
                         qPrintable(QString("smlouva %1 sloupec %2: %3").arg(c[0].toInt()).arg(i).arg(s.value(i).toString())));
        }
        QVERIFY(!s.next());
        QCOMPARE(hodnota("SELECT group_concat(Inter || ':' || InterZak || ':' || Ident, ' ') FROM K_SmlouvaCeny").toString(),
                 QString("54:10:52 55:11:53"));
        QCOMPARE(hodnota("SELECT group_concat(Inter || ':' || Poradi || ':' || InterZak || ':' || Cena, ' ') FROM K_SmlouvaCestujici")
                     .toString(),
                 QString("54:0:10:9500 55:0:11:8000 56:0:10:100"));
        QCOMPARE(hodnota("SELECT group_concat(Inter || ':' || Druh, ' ') FROM F_Zakaz").toString(), QString("10:V 11:P"));

        QCOMPARE(hodnota("SELECT group_concat(Inter || ':' || Zkratka || ':' || Nazev || ':' || Ulice || ':' || Mesto || ':' || PSC "
                         "|| ':' || Jmeno || ':' || Telefon || ':' || WWW, ' | ') FROM (SELECT * FROM F_ProvCK ORDER BY Inter)")
                     .toString(),
                 QString("57:BET:Beta:::::: | 58:CKA:Alfa tour:Hlavní 1:Brno:60200:Jan Novák::"));
        QCOMPARE(hodnota("SELECT Inter || ':' || Smlouva FROM S_Param").toString(), QString("59:4"));

        QCOMPARE(hodnota("SELECT group_concat(Ciselnik, ',') FROM (SELECT Ciselnik FROM S_CisA ORDER BY Ciselnik)").toString(),
                 QString("cestovky,druhpoj,mesta,nastmista,textycen"));
        QCOMPARE(hodnota("SELECT count(*) FROM S_CisB WHERE Ciselnik='vkategorie'").toInt(), 0);
        QCOMPARE(hodnota("SELECT Hodnota FROM S_CisB WHERE Ciselnik='nastmista'").toString(),
                 hodnota("SELECT Hodnota FROM S_CisB WHERE Ciselnik='mesta' AND Tridit=2").toString() + " - aut.nádraží");
    }

    // A newer file runs only the blocks of its version; the counter is lifted above every
    // key handed out from it, also those of agencies and price items.
    void prevodVerze39()
    {
        TestFolder f;
        nastavDb(Database::openSqlite(f.file("VexData.mdb")));
        for (const char *sql : {
                 "CREATE TABLE S_Param (Inter INTEGER, Smlouva INTEGER, Verze VARCHAR(10))",
                 "INSERT INTO S_Param VALUES (5, 3, '3.9.0')",
                 "CREATE TABLE F_ProvCK (Inter INTEGER, Zkratka VARCHAR(10))",
                 "INSERT INTO F_ProvCK VALUES (30, 'CKA')",
                 "CREATE TABLE K_Cena (InterKat INTEGER, Poradi SMALLINT, Ident INTEGER, Popis VARCHAR(50))",
                 "INSERT INTO K_Cena VALUES (1, 1, 40, 'Základní cena')",
                 "CREATE TABLE K_Smlouva (Inter INTEGER, Ident INTEGER, CK VARCHAR(10), ProvizeCK NUMERIC(19,4))",
                 "INSERT INTO K_Smlouva VALUES (7, 2, NULL, NULL)",
                 "CREATE TABLE K_Zakaz (InterKat INTEGER, InterZak INTEGER, Cena NUMERIC(19,4), Sleva NUMERIC(19,4), CK VARCHAR(10))",
                 "INSERT INTO K_Zakaz VALUES (1, 1, 100, 0, '')",
                 "CREATE TABLE S_CisA (Ciselnik VARCHAR(25), Nazev VARCHAR(50), Typ VARCHAR(1), Aktual SMALLINT)",
                 "INSERT INTO S_CisA VALUES ('mesta', 'Města', 'C', 1)",
                 "CREATE TABLE S_CisB (Ciselnik VARCHAR(25), Tridit SMALLINT, Hodnota VARCHAR(50), Ext1 VARCHAR(20), "
                 "Ext2 VARCHAR(20), Popis VARCHAR(50))",
                 "INSERT INTO S_CisB VALUES ('mesta', 1, 'Olomouc', '77900', '', ''), ('cestovky', 1, 'CKB', '', '', 'Gama')"})
            db().Execute(sql);
        App::VerzeDat = "3.9.0";
        ScriptedPrompt p;

        QVERIFY(KonverzeDat());
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(hodnota("SELECT Inter || ':' || Smlouva || ':' || Verze FROM S_Param").toString(), QString("41:3:7.0.0"));
        QCOMPARE(hodnota("SELECT count(*) FROM K_Smlouva").toInt(), 1);
        QCOMPARE(hodnota("SELECT count(*) FROM K_SmlouvaCestujici").toInt(), 0);
        QCOMPARE(hodnota("SELECT group_concat(Inter || ':' || Zkratka) FROM F_ProvCK").toString(), QString("30:CKA"));
        QCOMPARE(hodnota("SELECT CK || ':' || ProvizeCK FROM K_Smlouva").toString(), QString(":0"));
        // An existing list keeps its rows; missing ones get theirs.
        QCOMPARE(hodnota("SELECT group_concat(Hodnota) FROM S_CisB WHERE Ciselnik='mesta'").toString(), QString("Olomouc"));
        QCOMPARE(hodnota("SELECT group_concat(Ciselnik, ',') FROM (SELECT Ciselnik FROM S_CisA ORDER BY Ciselnik)").toString(),
                 QString("druhpoj,mesta,nastmista"));
    }

    // A failure in the middle: the file is put back byte for byte, the safety copy stays.
    void chybaUprostredVratiSoubor()
    {
        TestFolder f;
        souborVerze31(f);
        App::VerzeDat = "3.1.0";
        const QByteArray puvodni = obsah(f.file("VexData.mdb"));
        nastavKrokKonverze([](const QString &k) {
            if (k == "opravy")
                throw KelvorError(3022, "Test", "Umělá chyba uprostřed převodu.");
        });
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        const int pipnuti = Prompt::beepCount();

        QVERIFY(!KonverzeDat());
        QCOMPARE(p.texts(), QStringList{"Během převodu dat pro novou verzi programu došlo k chybě:\nUmělá chyba uprostřed převodu."});
        QCOMPARE(p.shown[0].title, QString("Převod dat"));
        QCOMPARE(p.shown[0].icon, Prompt::Critical);
        QCOMPARE(Prompt::beepCount(), pipnuti + 1);

        QCOMPARE(obsah(f.file("VexData.mdb")), puvodni);
        QCOMPARE(obsah(SouborZalohyKonverze()), puvodni);
        const QFile::Permissions ostatni = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QCOMPARE(QFile::permissions(SouborZalohyKonverze()) & ostatni, QFile::Permissions());
        // The data are open again, on the old file.
        QCOMPARE(hodnota("SELECT Verze FROM S_Param").toString(), QString("3.1.0"));
        QVERIFY(stareTabulky().isEmpty());
    }

    void chybaIObnovy()
    {
        TestFolder f;
        souborVerze31(f);
        App::VerzeDat = "3.1.0";
        nastavKrokKonverze([](const QString &k) {
            if (k == "verze") {
                QFile::remove(SouborZalohyKonverze());
                throw KelvorError(3022, "Test", "Umělá chyba.");
            }
        });
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok).answer(Prompt::Ok);

        QVERIFY(!KonverzeDat());
        QCOMPARE(p.shown.size(), 3);
        QCOMPARE(p.shown[0].text, QString("Během převodu dat pro novou verzi programu došlo k chybě:\nUmělá chyba."));
        QVERIFY(p.shown[1].text.startsWith("Chyba během obnovování dat ze zálohy:\n"));
        QCOMPARE(p.shown[1].title, QString("Obnovení dat"));
        QCOMPARE(p.shown[2].text, QString("Po neúspěšném převodu dat pro novou verzi programu se nepodařilo obnovit původní "
                                          "datové soubory.\nNainstalujte zpět minulou verzi programu a proveďte obnovení dat ze zálohy."));
        QCOMPARE(p.shown[2].title, QString("Obnovení dat"));
        QCOMPARE(p.shown[2].icon, Prompt::Critical);
    }

    void zalohuNelzeVytvorit()
    {
        TestFolder f;
        souborVerze31(f);
        App::VerzeDat = "3.1.0";
        const QByteArray puvodni = obsah(f.file("VexData.mdb"));
        // A folder in the way of the safety copy.
        QVERIFY(QDir().mkpath(SouborZalohyKonverze() + "/x"));
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok);

        QVERIFY(!KonverzeDat());
        QCOMPARE(p.shown.size(), 2);
        QVERIFY(p.shown[0].text.startsWith("Během zálohy dat došlo k chybě.\n"));
        QCOMPARE(p.shown[0].icon, Prompt::Critical);
        QCOMPARE(p.shown[1].text, QString("Před převodem datových struktur se nepodařilo zálohovat data.\nKonverze dat nebude provedena."));
        QCOMPARE(p.shown[1].title, QString("Převod dat"));
        QCOMPARE(p.shown[1].icon, Prompt::Exclamation);
        QCOMPARE(obsah(f.file("VexData.mdb")), puvodni);
    }

    // Another station that runs would have its data file replaced under it.
    void jinaZivaStaniceOdmitne()
    {
        TestFolder f;
        souborVerze31(f);
        db().Execute("CREATE TABLE S_Kont (Stanice VARCHAR(30), Login VARCHAR(20))");
        db().Execute("INSERT INTO S_Kont VALUES ('PC2', 'novak'), ('PC3', 'dvorak')");
        App::VerzeDat = "3.1.0";
        // PC2 runs: its sign of life is held. PC3 ended without signing out.
        const int fd = ::open(QFile::encodeName(f.file("VexData.mdb.pc2.lck")).constData(), O_RDONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
        const QByteArray puvodni = obsah(f.file("VexData.mdb"));
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        const bool prevedeno = KonverzeDat();
        ::close(fd);
        QVERIFY(!prevedeno);
        QCOMPARE(p.texts(), QStringList{"Převod dat nelze provést, protože v aplikaci pracují další uživatelé (stanice PC2).\n"
                                        "Ukončete program na ostatních stanicích a spusťte jej znovu."});
        QCOMPARE(obsah(f.file("VexData.mdb")), puvodni);
        QVERIFY(!QFile::exists(SouborZalohyKonverze()));
    }
};

QTEST_MAIN(TestKonverze)
#include "tst_konverze.moc"
