#include <QtTest>
#include "core/data/Citace.h"
#include <QApplication>
#include <QLockFile>
#include <QSqlField>
#include <QSqlRecord>
#include "core/data/Database.h"
#include "core/Hlaska.h"
#include "core/Konverze.h"
#include "core/OpravyDat.h"
#include "helpers/Prompt.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/Start.h"
#include "TestDatabaze.h"

// Data of older versions, built here, converted as the start-up converts them.
class TestKonverze : public QObject
{
    Q_OBJECT

    // A file of version 3.1: tables with fewer and other columns, keys missing in a customer
    // and a tour row, companies without a key, reservations in K_Zakaz, agencies in the code
    // list 'cestovky'; no table of contracts at all.
    void souborVerze31()
    {
        data = std::make_unique<TestDatabaze>();
        data->nastavJakoDb();
        const QString datum = db().nazevTypu(TypPole::Date);
        for (const QString &sql : QStringList{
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
                 "CREATE TABLE K_Katalog (Inter INTEGER, Nazev VARCHAR(65), Od " + datum + ", Cena NUMERIC(19,4), Typ VARCHAR(1))",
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

    static QVariant hodnota(const QString &sql, const QVariantList &hodnoty = {}) { return db().Scalar(sql, hodnoty); }

    // The rows of a query: values joined by ":", rows by " "; dates as yyyy-mm-dd on either engine.
    static QString radky(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = db().OpenRecordset(sql);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                if (v.metaType().id() == QMetaType::QDateTime)
                    r << v.toDate().toString("yyyy-MM-dd");
                // A money column as a number (the server hands over its exact text).
                else if (!v.isNull() && q.record().field(i).metaType().id() == QMetaType::Double)
                    r << QString::number(v.toDouble());
                else
                    r << v.toString();
            }
            out << r.join(':');
        }
        return out.join(' ');
    }

    // What a failed conversion must leave as it was.
    static QString stav()
    {
        QStringList tabulky;
        for (const QString &t : db().Tabulky())
            tabulky << t.toLower();
        tabulky.sort();
        return tabulky.join(',') + " | " + radky("SELECT Inter, Smlouva, Verze FROM S_Param") + " | "
               + radky("SELECT Inter, Prijmeni FROM F_Zakaz ORDER BY Prijmeni");
    }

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

    // The safety copy on a server: its schema beside the data.
    static bool kopieNaServeru()
    {
        return TestDatabaze::postgres()
               && hodnota("SELECT count(*) FROM pg_namespace WHERE nspname=?", {SchemaZalohyKonverze()}).toInt() == 1;
    }

    std::unique_ptr<TestDatabaze> data;

private slots:
    void init()
    {
        App::VerzeProgramu = "7.0.0";
    }

    void cleanup()
    {
        nastavKrokKonverze(nullptr);
        OdhlasStanici();
        odeberDb();
        data.reset();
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
        FixedClock hodiny(QDate(2024, 3, 1));
        souborVerze31();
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
        // The rows left out can still be found in the safety copy, which the message names.
        const QString vynechane = "SELECT count(*) FROM F_Zakaz WHERE Inter IS NULL";
        if (TestDatabaze::postgres()) {
            QVERIFY2(p.shown[0].text.endsWith("Původní data včetně vynechaných záznamů zůstala ve schématu zaloha_konverze "
                                              "databáze " + db().connection().databaseName() + "."),
                     qPrintable(p.shown[0].text));
            QCOMPARE(hodnota(QString(vynechane).replace("F_Zakaz", "zaloha_konverze.F_Zakaz")).toInt(), 1);
            QVERIFY(!QFile::exists(SouborZalohyKonverze()));
        } else {
            QVERIFY(p.shown[0].text.endsWith("Původní data včetně vynechaných záznamů zůstala v souboru "
                                             + SouborZalohyKonverze() + "."));
            auto kopie = Database::openSqlite(SouborZalohyKonverze());
            QCOMPARE(kopie->Scalar(vynechane).toInt(), 1);
        }

        // Companies numbered from the old counter 50; customers with their new columns.
        QCOMPARE(radky("SELECT Inter, ICO, Ulice FROM F_Organ ORDER BY Inter"), QString("50:111: 51:abc:Dlouhá 2"));
        QCOMPARE(radky("SELECT Inter, Jmeno, Titul FROM F_Zakaz ORDER BY Inter"), QString("10:Jan: 11::"));

        // Base prices 52, 53; contracts 54 to 56 numbered from 1; agencies 57, 58.
        QCOMPARE(radky("SELECT InterKat, Poradi, Ident, Popis, Cena1 FROM K_Cena ORDER BY InterKat"),
                 QString("20:1:52:Základní cena:10000 21:1:53:Základní cena:8000"));
        // 54 not started: nothing paid; 55 started: paid in full; 56 no such tour.
        QCOMPARE(radky("SELECT Inter, Ident, InterZ, InterZak, Datum, Cena, Platba, CK, VS FROM K_Smlouva ORDER BY Inter"),
                 QString("54:1:20:10:2024-07-01:9500:0:: 55:2:21:11:2024-01-10:8000:8000:CKA: 56:3:99:10::100:0::"));
        QCOMPARE(hodnota("SELECT count(*) FROM K_Smlouva WHERE Datum IS NULL").toInt(), 1);
        QCOMPARE(radky("SELECT Inter, InterZak, Ident FROM K_SmlouvaCeny ORDER BY Inter"), QString("54:10:52 55:11:53"));
        QCOMPARE(radky("SELECT Inter, Poradi, InterZak, Cena FROM K_SmlouvaCestujici ORDER BY Inter"),
                 QString("54:0:10:9500 55:0:11:8000 56:0:10:100"));
        QCOMPARE(radky("SELECT Inter, Druh FROM F_Zakaz ORDER BY Inter"), QString("10:V 11:P"));

        QCOMPARE(radky("SELECT Inter, Zkratka, Nazev, Ulice, Mesto, PSC, Jmeno, Telefon, WWW FROM F_ProvCK ORDER BY Inter"),
                 QString("57:BET:Beta:::::: 58:CKA:Alfa tour:Hlavní 1:Brno:60200:Jan Novák::"));
        QCOMPARE(radky("SELECT Inter, Smlouva FROM S_Param"), QString("59:4"));

        QCOMPARE(radky("SELECT Ciselnik FROM S_CisA ORDER BY Ciselnik"), QString("cestovky druhpoj mesta nastmista textycen"));
        QCOMPARE(hodnota("SELECT count(*) FROM S_CisB WHERE Ciselnik='vkategorie'").toInt(), 0);
        QCOMPARE(hodnota("SELECT Hodnota FROM S_CisB WHERE Ciselnik='nastmista'").toString(),
                 hodnota("SELECT Hodnota FROM S_CisB WHERE Ciselnik='mesta' AND Tridit=2").toString() + " - aut.nádraží");
    }

    // The counter ends above the largest key of every column fed from it and is never lowered.
    void citac_data()
    {
        QTest::addColumn<QString>("radek"); // a row holding the key 40; empty: no row at all
        QTest::addColumn<int>("citac");
        QTest::addColumn<int>("potom");
        const QStringList radky = {
            "INSERT INTO K_Staty (Inter, Stat) VALUES (40, 'CZ')", "INSERT INTO K_Katalog (Inter) VALUES (40)",
            "INSERT INTO K_Smlouva (Inter) VALUES (40)", "INSERT INTO F_PrijDokl (Inter) VALUES (40)",
            "INSERT INTO F_VydDokl (Inter) VALUES (40)", "INSERT INTO F_VyfA (Inter) VALUES (40)",
            "INSERT INTO F_Zakaz (Inter) VALUES (40)", "INSERT INTO F_Organ (Inter) VALUES (40)",
            "INSERT INTO F_ProvCK (Inter) VALUES (40)", "INSERT INTO S_Autobus (Inter) VALUES (40)",
            "INSERT INTO K_Cena (InterKat, Poradi, Ident) VALUES (1, 1, 40)",
            "INSERT INTO K_Sleva (InterKat, Poradi, Ident) VALUES (1, 1, 40)"};
        for (const QString &r : radky)
            QTest::newRow(qPrintable(r.section(' ', 2, 2) + " nizsi")) << r << 5 << 41;
        QTest::newRow("rovno") << radky[1] << 40 << 41;
        QTest::newRow("vyssi") << radky[1] << 41 << 41;
        QTest::newRow("o hodne vyssi") << radky[10] << 900 << 900;
        QTest::newRow("prazdne tabulky") << QString() << 0 << 1;
        QTest::newRow("prazdne tabulky, citac 7") << QString() << 7 << 7;
    }

    void citac()
    {
        QFETCH(QString, radek);
        QFETCH(int, citac);
        QFETCH(int, potom);
        data = std::make_unique<TestDatabaze>(TestDatabaze::Tabulky);
        data->nastavJakoDb();
        db().Execute("INSERT INTO S_Param (Inter, Smlouva) VALUES (?, 1)", {citac});
        if (!radek.isEmpty())
            db().Execute(radek);

        OpravyDat(db(), "3.12.0");
        QCOMPARE(hodnota("SELECT Inter FROM S_Param").toInt(), potom);
        // The next key, drawn inside a save as every save draws it, is the raised one.
        Transakce ulozeni(db());
        QCOMPARE(NoveInter(), potom);
        ulozeni.commit();
        QCOMPARE(hodnota("SELECT Inter FROM S_Param").toInt(), potom + 1);
    }

    // Agencies of the old code list take their keys in the Czech order of their codes ("ch"
    // after "h"; codes equal but for case capitals first, on both engines, whatever their place
    // in the list); the details fill the columns up to the first empty part, and nothing of one
    // agency's details reaches the next.
    void kancelareZCiselniku()
    {
        data = std::make_unique<TestDatabaze>(TestDatabaze::Tabulky);
        data->nastavJakoDb();
        for (const char *sql : {
                 "INSERT INTO S_Param (Inter, Smlouva) VALUES (100, 1)",
                 "INSERT INTO F_ProvCK (Inter, Zkratka) VALUES (7, 'STARA')",
                 "INSERT INTO S_CisB (Ciselnik, Tridit, Hodnota, Ext1, Ext2, Popis) VALUES "
                 "('cestovky', 1, 'CHT ', '', '', 'Chata,Nová 5, Brno,602 00,Eva,1,2,e@x.cz,x.cz'), "
                 "('cestovky', 2, 'HAN', '', '', 'Hana,,Praha,Brno'), ('cestovky', 3, 'HBB', '', '', ''), "
                 "('cestovky', 0, 'han', '', '', 'Hanka')"})
            db().Execute(sql);

        OpravyDat(db(), "3.7.0");
        QCOMPARE(radky("SELECT Inter, ICO, DIC, Zkratka, Nazev, Ulice, Mesto, PSC, Jmeno, Telefon, Fax, EMail, WWW "
                       "FROM F_ProvCK ORDER BY Inter"),
                 QString("100:::HAN:Hana:::::::: 101:::han:Hanka:::::::: 102:::HBB::::::::: "
                         "103:::CHT:Chata:Nová 5:Brno:60200:Eva:1:2:e@x.cz:x.cz"));
        QCOMPARE(hodnota("SELECT Inter FROM S_Param").toInt(), 104);

        // More parts than columns fail the fix-ups rather than lose a part.
        db().Execute("INSERT INTO S_CisB (Ciselnik, Tridit, Hodnota, Ext1, Ext2, Popis) VALUES "
                     "('cestovky', 4, 'X', '', '', 'a,b,c,d,e,f,g,h,i,j')");
        QVERIFY_THROWS_EXCEPTION(KelvorError, OpravyDat(db(), "3.7.0"));
    }

    // A newer file runs only the blocks of its version; the counter is lifted above every
    // key handed out from it, also those of agencies and price items.
    void prevodVerze39()
    {
        data = std::make_unique<TestDatabaze>();
        data->nastavJakoDb();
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
        QCOMPARE(radky("SELECT Inter, Smlouva, Verze FROM S_Param"), QString("41:3:7.0.0"));
        QCOMPARE(hodnota("SELECT count(*) FROM K_Smlouva").toInt(), 1);
        QCOMPARE(hodnota("SELECT count(*) FROM K_SmlouvaCestujici").toInt(), 0);
        QCOMPARE(radky("SELECT Inter, Zkratka FROM F_ProvCK"), QString("30:CKA"));
        QCOMPARE(radky("SELECT CK, ProvizeCK FROM K_Smlouva"), QString(":0"));
        // An existing list keeps its rows; missing ones get theirs.
        QCOMPARE(radky("SELECT Hodnota FROM S_CisB WHERE Ciselnik='mesta'"), QString("Olomouc"));
        QCOMPARE(radky("SELECT Ciselnik FROM S_CisA ORDER BY Ciselnik"), QString("druhpoj mesta nastmista"));
    }

    // Data of the present schema converted again: the keys and indexes of the old tables
    // stand aside, so that the new tables can take their names.
    void prevodSoucasnehoSchematu()
    {
        data = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        data->nastavJakoDb();
        db().Execute("UPDATE S_Param SET Verze='3.12.0'");
        db().Execute("INSERT INTO F_ProvCK (Inter, Zkratka) VALUES (5, 'CKA')");
        App::VerzeDat = "3.12.0";
        ScriptedPrompt p;

        QVERIFY(KonverzeDat());
        QVERIFY(p.shown.isEmpty());
        // Nothing left out: the safety copy has served.
        QVERIFY(!QFile::exists(SouborZalohyKonverze()));
        QVERIFY(!kopieNaServeru());
        QCOMPARE(radky("SELECT Inter, Zkratka FROM F_ProvCK"), QString("5:CKA"));
        QCOMPARE(radky("SELECT Verze FROM S_Param"), QString("7.0.0"));
        QVERIFY(stareTabulky().isEmpty());
        QCOMPARE(db().Indexy("F_ProvCK").size(), 1);
        QVERIFY_THROWS_EXCEPTION(KelvorError, db().Execute("INSERT INTO F_ProvCK (Inter) VALUES (5)"));
    }

    // A failure in the middle: the data are as they were (a data file is put back byte for
    // byte and its safety copy stays).
    void chybaUprostredVratiData()
    {
        souborVerze31();
        App::VerzeDat = "3.1.0";
        const QString mdb = data->slozka().file("VexData.mdb");
        const QByteArray puvodni = obsah(mdb);
        const QString pred = stav();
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

        // The data are open again, as they were.
        QCOMPARE(stav(), pred);
        QVERIFY(stareTabulky().isEmpty());
        if (TestDatabaze::postgres()) {
            // The copy taken before stays, as a data file's does.
            QCOMPARE(hodnota("SELECT count(*) FROM zaloha_konverze.F_Zakaz").toInt(), 3);
            return;
        }
        QCOMPARE(obsah(mdb), puvodni);
        QCOMPARE(obsah(SouborZalohyKonverze()), puvodni);
        const QFile::Permissions ostatni = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QCOMPARE(QFile::permissions(SouborZalohyKonverze()) & ostatni, QFile::Permissions());
    }

    // The version stamp goes into the one row of S_Param; two rows are data that cannot be
    // numbered, and the conversion gives them back as they were.
    void verzeJedinehoRadku()
    {
        souborVerze31();
        db().Execute("INSERT INTO S_Param VALUES (60, 0, 1, '3.1.0')");
        App::VerzeDat = "3.1.0";
        const QString pred = stav();
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        QVERIFY(!KonverzeDat());
        QCOMPARE(p.texts(), QStringList{"Během převodu dat pro novou verzi programu došlo k chybě:\n"
                                        "Tabulka S_Param má mít jeden řádek, má jich 2."});
        QCOMPARE(stav(), pred);
        QVERIFY(stareTabulky().isEmpty());
    }

    void chybaIObnovy()
    {
        if (TestDatabaze::postgres())
            QSKIP("A database server rolls the conversion back itself; there is no safety copy to lose.");
        souborVerze31();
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
        souborVerze31();
        App::VerzeDat = "3.1.0";
        const QString mdb = data->slozka().file("VexData.mdb");
        // In the way of the safety copy: a folder of its name, or on a server a table whose
        // name cannot stand in a statement.
        if (TestDatabaze::postgres())
            db().Execute("CREATE TABLE \"Stará-data\" (x INTEGER)");
        else
            QVERIFY(QDir().mkpath(SouborZalohyKonverze() + "/x"));
        const QByteArray puvodni = obsah(mdb);
        const QString pred = stav();
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok);

        QVERIFY(!KonverzeDat());
        QCOMPARE(p.shown.size(), 2);
        QVERIFY(p.shown[0].text.startsWith("Během zálohy dat došlo k chybě.\n"));
        QCOMPARE(p.shown[0].icon, Prompt::Critical);
        QCOMPARE(p.shown[1].text, QString("Před převodem datových struktur se nepodařilo zálohovat data.\nKonverze dat nebude provedena."));
        QCOMPARE(p.shown[1].title, QString("Převod dat"));
        QCOMPARE(p.shown[1].icon, Prompt::Exclamation);
        QCOMPARE(obsah(mdb), puvodni);
        QCOMPARE(stav(), pred);
        QVERIFY(!kopieNaServeru());
    }

    // The start-up meets data of version 3.1 on a single workstation: it converts them and
    // signs the station in to them, or, when the conversion fails, ends with the data as they were.
    void start_data()
    {
        QTest::addColumn<bool>("chyba");
        QTest::newRow("prevedeno") << false;
        QTest::newRow("chyba") << true;
    }

    void start()
    {
        QFETCH(bool, chyba);
        QTemporaryDir runtime; // the one-copy lock of this test
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        FixedClock hodiny(QDate(2024, 3, 1));
        souborVerze31();
        data->zapisInstalaci();
        const QString pred = stav();
        const QString mdb = data->slozka().file("VexData.mdb");
        odeberDb();
        const QByteArray puvodni = obsah(mdb);
        if (chyba)
            nastavKrokKonverze([](const QString &k) {
                if (k == "kopie K_Katalog")
                    throw KelvorError(3022, "Test", "Umělá chyba.");
            });
        App::Stanice.clear();
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        QLockFile zamek(Start::SouborJedneKopie());

        if (chyba) {
            QVERIFY_THROWS_EXCEPTION(Start::KonecProgramu, Start::Spust({}, zamek));
            QCOMPARE(p.texts(), QStringList({"Během převodu dat pro novou verzi programu došlo k chybě:\nUmělá chyba.",
                                             "Nezdařila se konverze dat nezbytná pro funkci nové verze programu. "
                                             "Program bude ukončen."}));
            QCOMPARE(p.shown[1].title, QString("Konverze dat"));
            QCOMPARE(p.shown[1].icon, Prompt::Critical);
            QCOMPARE(stav(), pred);
            if (!TestDatabaze::postgres())
                QCOMPARE(obsah(mdb), puvodni);
            return;
        }
        Start::Spust({}, zamek);
        QCOMPARE(p.shown.size(), 1);
        QVERIFY2(p.shown[0].text.contains("F_Zakaz: 1"), qPrintable(p.shown[0].text));
        QCOMPARE(hodnota("SELECT Verze FROM S_Param").toString(), App::VerzeProgramu);
        QCOMPARE(App::VerzeDat, App::VerzeProgramu);
        QVERIFY(stareTabulky().isEmpty());
        QCOMPARE(hodnota("SELECT count(*) FROM K_Smlouva").toInt(), 3);
        QCOMPARE(radky("SELECT Inter, Smlouva FROM S_Param"), QString("59:4"));
        QCOMPARE(hodnota("SELECT login FROM s_kont WHERE stanice='PC1' AND aplkod=''").toString(), QString("PC1"));
    }

    // Another station that runs would work on tables changed under it.
    void jinaZivaStaniceOdmitne()
    {
        souborVerze31();
        db().Execute("CREATE TABLE S_Kont (Stanice VARCHAR(30), Login VARCHAR(20), DPrihlas " + db().nazevTypu(TypPole::Date)
                     + ", AplKod VARCHAR(10), Aplikace VARCHAR(30))");
        // PC3 ended without signing out; PC2 runs.
        db().Execute("INSERT INTO S_Kont VALUES ('PC3', 'dvorak', NULL, '', '')");
        App::VerzeDat = "3.1.0";
        App::Stanice = "PC2";
        App::Login = "novak";
        PrihlasStanici();
        const QByteArray puvodni = obsah(data->slozka().file("VexData.mdb"));
        const QString pred = stav();
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        QVERIFY(!KonverzeDat());
        QCOMPARE(p.texts(), QStringList{"Převod dat nelze provést, protože v aplikaci pracují další uživatelé (stanice PC2).\n"
                                        "Ukončete program na ostatních stanicích a spusťte jej znovu."});
        QCOMPARE(obsah(data->slozka().file("VexData.mdb")), puvodni);
        QCOMPARE(stav(), pred);
        QVERIFY(!QFile::exists(SouborZalohyKonverze()));
    }
};

QTEST_MAIN(TestKonverze)
#include "tst_konverze.moc"
