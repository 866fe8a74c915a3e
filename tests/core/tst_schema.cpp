/*
 * Compares the declared database schema with what an engine really builds from it, on SQLite or
 * PostgreSQL. A test that works through Database makes its own TestDatabaze: without an argument
 * it starts with none of the schema's tables, with Tabulky the tables are there, and with
 * PrvniInstalace the starting rows too. Some tests set the declaration against the engine's own
 * account of tables, columns, keys and indexes; others try inserts, interrupted creation and the
 * adding of code lists. The server reports names in lower case, so names expected from the engine
 * pass through id() or ids() before an exact comparison.
 */
#include <QtTest>
#include <QProcess>
#include <QStandardPaths>
#include "core/data/Database.h"
#include "core/data/KontrolaDat.h"
#include "core/data/Schema.h"
#include "core/data/Session.h"
#include "TestDatabaze.h"

class TestSchema : public QObject
{
    Q_OBJECT

    static QStringList seradit(QStringList l)
    {
        // Both sides of a comparison are sorted the same way, as the engine's list of tables and
        // the declaration need not share an order.
        l.sort(Qt::CaseInsensitive);
        return l;
    }

    // A name as the engine reports it: the server folds names to lower case.
    static QString id(const QString &name)
    {
        return TestDatabaze::postgres() ? name.toLower() : name;
    }

    static QStringList ids(const QStringList &names)
    {
        QStringList out;
        for (const QString &n : names)
            out << id(n);
        return out;
    }

private slots:
    // What the engine reports of a freshly created file is exactly what the schema declares.
    void introspectionMatchesDeclaration()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database *d = &t.d();
        QCOMPARE(seradit(d->Tabulky()), seradit(ids(SeznamTabulek())));
        int indexes = 0;
        // The request for SloupceTabulek: each table with the columns wanted, in declared
        // spelling. The answer is keyed by the lower-case table name on both engines.
        QList<std::pair<QString, QStringList>> hledane;
        for (const TabulkaDef &t : schema()) {
            QStringList nazvy;
            for (const SloupecDef &s : t.sloupce)
                nazvy << s.nazev;
            hledane.append({t.nazev, nazvy});
        }
        const QHash<QString, QList<Database::Sloupec>> naraz = d->SloupceTabulek(hledane);
        QCOMPARE(naraz.size(), schema().size());
        for (const TabulkaDef &t : schema()) {
            const QList<Database::Sloupec> cols = d->Sloupce(t.nazev);
            QCOMPARE(cols.size(), t.sloupce.size());
            // All tables read at once give what each table's own reading gives.
            const QList<Database::Sloupec> spolu = naraz.value(t.nazev.toLower());
            QCOMPARE(spolu.size(), cols.size());
            for (int i = 0; i < cols.size(); ++i) {
                const SloupecDef &s = t.sloupce.at(i);
                QCOMPARE(cols.at(i).name, id(s.nazev));
                QCOMPARE(cols.at(i).type, d->nazevTypu(s.typ, s.delka));
                // A column of the primary key must be reported as NOT NULL even when its own
                // declaration does not say so.
                QVERIFY2(cols.at(i).notNull == (s.notNull || t.pk.contains(s.nazev)), qPrintable(t.nazev + "." + s.nazev));
                QCOMPARE(spolu.at(i).name.toLower(), s.nazev.toLower());
                QCOMPARE(spolu.at(i).type, cols.at(i).type);
                QCOMPARE(spolu.at(i).notNull, cols.at(i).notNull);
            }
            const Database::Index pk = d->PrimarniKlic(t.nazev);
            QCOMPARE(pk.name, id(t.pkNazev));
            QCOMPARE(pk.columns, ids(t.pk));
            const QList<Database::Index> ix = d->Indexy(t.nazev);
            QList<IndexDef> declared = t.indexy;
            // The engine's indexes are expected in name order, so the declared ones are sorted by
            // the same reported name before they are compared by position.
            std::sort(declared.begin(), declared.end(), [](const IndexDef &a, const IndexDef &b) { return id(a.nazev) < id(b.nazev); });
            QCOMPARE(ix.size(), declared.size());
            for (int i = 0; i < ix.size(); ++i) {
                QCOMPARE(ix.at(i).name, id(declared.at(i).nazev));
                QCOMPARE(ix.at(i).columns, ids(declared.at(i).sloupce));
                QVERIFY(!ix.at(i).unique);
            }
            indexes += ix.size();
            // The schema has no defaults, foreign keys, collations or unique constraints. SQLite
            // keeps the text of CREATE TABLE in sqlite_master, so a word search there is enough;
            // it would also trip on a column whose name holds one of these words.
            if (d->engine() == Database::SQLite) {
                const QString sql = d->Scalar("SELECT sql FROM sqlite_master WHERE name=?", {t.nazev}).toString();
                for (const char *word : {"DEFAULT", "REFERENCES", "COLLATE", "UNIQUE"})
                    QVERIFY2(!sql.contains(word, Qt::CaseInsensitive), qPrintable(sql));
            } else {
                // PostgreSQL keeps no such text, so its catalog is asked instead. current_schema()
                // limits the count to the schema in use; a table of the same name elsewhere would
                // otherwise be counted too.
                QCOMPARE(d->Scalar("SELECT count(*) FROM information_schema.columns WHERE table_schema=current_schema() "
                                   "AND table_name=? AND (column_default IS NOT NULL OR collation_name IS NOT NULL)",
                                   {id(t.nazev)}).toInt(), 0);
                QCOMPARE(d->Scalar("SELECT count(*) FROM information_schema.table_constraints WHERE table_schema=current_schema() "
                                   "AND table_name=? AND constraint_type IN ('FOREIGN KEY', 'UNIQUE')",
                                   {id(t.nazev)}).toInt(), 0);
            }
        }
        // The sum over all tables. With the 40 tables it makes the 45 creation statements that
        // tableListAndCreationOrder expects.
        QCOMPARE(indexes, 5);
    }

    // A table or column asked for in another case is found; a missing one is left out, not
    // failed on.
    void columnsOfTablesAtOnce()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        const QHash<QString, QList<Database::Sloupec>> data =
            t.d().SloupceTabulek({{"k_STATY", {"stat", "Chybi", "Popis"}}, {"K_Nic", {"Inter"}}});
        // The key is in lower case whatever the request used, and the unknown table K_Nic gets no
        // entry at all.
        QCOMPARE(data.keys(), QStringList{"k_staty"});
        auto najdi = [&](const QString &Nazev) {
            for (const Database::Sloupec &s : data.value("k_staty"))
                if (s.name.compare(Nazev, Qt::CaseInsensitive) == 0)
                    return s;
            return Database::Sloupec{};
        };
        QCOMPARE(najdi("Stat").type, t.d().nazevTypu(TypPole::Char, 3));
        QVERIFY(najdi("Stat").notNull);
        QCOMPARE(najdi("Popis").type, t.d().nazevTypu(TypPole::VarChar, 50));
        QVERIFY(najdi("Chybi").name.isEmpty());
    }

    // The data's columns may stand in any order (a conversion adds its columns at the end): the
    // check finds each by its name, and names the one missing.
    void checkFindsColumnsInAnyOrder()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database &d = t.d();
        QStringList sloupce;
        // prepend() turns the declared order round. The names go in unquoted, which works for this
        // table; a column such as Do in K_Katalog is a reserved word in PostgreSQL and would need
        // quotes.
        for (const SloupecDef &s : najdiTabulku("F_Zakaz")->sloupce)
            sloupce.prepend(s.nazev + ' ' + d.nazevTypu(s.typ, s.delka));
        d.Execute("drop table f_zakaz");
        // Only names and types are restored, without the key or NOT NULL. KontrolaTabulek still
        // has to accept the table, so making it demand those would break this test.
        d.Execute("create table f_zakaz (" + sloupce.join(", ") + ")");
        const NalezDat n = KontrolaTabulek(d);
        QVERIFY2(n.ok(), qPrintable(n.popis));
        d.Execute("alter table f_zakaz drop column email");
        QCOMPARE(KontrolaTabulek(d).popis, QString("V tabulce F_Zakaz chybí sloupec Email."));
    }

    // Facts of the schema that are easy to get wrong when it is written down.
    void declaredFacts_data()
    {
        // A change to one of these tables in the schema needs the same change here. Key names
        // follow no single pattern: F_VyfB_P and S_Users_p stand beside the ones ending in _PK.
        // The order of the key columns counts, as the lists are compared item by item.
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("pkName");
        QTest::addColumn<QStringList>("pk");
        QTest::newRow("F_Majitel") << "F_Majitel" << 33 << "" << QStringList();
        QTest::newRow("F_VydDokl") << "F_VydDokl" << 19 << "F_VydDokl_PK" << QStringList{"Inter"};
        QTest::newRow("F_VyfA") << "F_VyfA" << 36 << "F_VyfA_PK" << QStringList{"Inter"};
        QTest::newRow("F_VyfB") << "F_VyfB" << 12 << "F_VyfB_P" << QStringList{"Inter", "Radek"};
        QTest::newRow("F_Zakaz") << "F_Zakaz" << 28 << "F_Zakaz_PK" << QStringList{"Inter"};
        QTest::newRow("K_Autobus") << "K_Autobus" << 68 << "K_Autobus_PK" << QStringList{"InterKat"};
        QTest::newRow("K_Katalog") << "K_Katalog" << 24 << "K_Katalog_PK" << QStringList{"Inter"};
        QTest::newRow("K_Smlouva") << "K_Smlouva" << 22 << "K_Smlouva_PK" << QStringList{"Inter"};
        QTest::newRow("K_SmlouvaCeny") << "K_SmlouvaCeny" << 4 << "K_SmlouvaCeny_PK" << QStringList{"Inter", "InterZak", "Poradi"};
        QTest::newRow("K_SmlouvaCestujici") << "K_SmlouvaCestujici" << 8 << "K_SmlouvaCestujici_PK" << QStringList{"Inter", "Poradi"};
        QTest::newRow("K_Staty") << "K_Staty" << 3 << "K_Staty_PK" << QStringList{"Stat"};
        QTest::newRow("K_Ubytovani") << "K_Ubytovani" << 8 << "" << QStringList();
        QTest::newRow("S_Autobus") << "S_Autobus" << 67 << "S_Autobus_PK" << QStringList{"Inter"};
        QTest::newRow("S_Param") << "S_Param" << 23 << "" << QStringList();
        QTest::newRow("S_Users") << "S_Users" << 5 << "S_Users_p" << QStringList{"Login"};
        QTest::newRow("W_Osoba") << "W_Osoba" << 17 << "W_Osoba_PK" << QStringList{"Id"};
        QTest::newRow("W_Prenos") << "W_Prenos" << 2 << "" << QStringList();
    }
    void declaredFacts()
    {
        QFETCH(QString, table);
        QFETCH(int, columns);
        QFETCH(QString, pkName);
        QFETCH(QStringList, pk);
        // The name is passed in lower case and the table must still be found. The result is a
        // pointer, so it is checked before its first use.
        const TabulkaDef *t = najdiTabulku(table.toLower());
        QVERIFY(t);
        QCOMPARE(t->sloupce.size(), columns);
        QCOMPARE(t->pkNazev, pkName);
        QCOMPARE(t->pk, pk);
    }

    void tableListAndCreationOrder()
    {
        const QStringList list = SeznamTabulek();
        QCOMPARE(list.size(), 40);
        QCOMPARE(list.first(), QString("F_Majitel"));
        QCOMPARE(list.at(19), QString("K_SmlouvaCestujici"));
        QCOMPARE(list.last(), QString("W_Prenos"));

        TestDatabaze t;
        const QStringList sql = PrikazyVytvoreni(t.d());
        // PostgreSQL keeps the case of a quoted name, so the expected name is folded before the
        // quotes go round it.
        const auto q = [](const QString &name) { return '"' + id(name) + '"'; };
        QCOMPARE(sql.size(), 45);
        QVERIFY(sql.at(0).startsWith("CREATE TABLE " + q("F_Majitel")));
        // Indexes stand between the tables and not after them all: counted from 0, statements 5,
        // 15 and 19 are indexes.
        QCOMPARE(sql.at(5), "CREATE INDEX " + q("F_ProvCK_Zkr") + " ON " + q("F_ProvCK") + " (" + q("Zkratka") + ")");
        QVERIFY(sql.at(14).contains(", " + q("Do") + " "));
        QCOMPARE(sql.at(15), "CREATE INDEX " + q("K_KatalogS") + " ON " + q("K_Katalog") + " (" + q("Stat") + ", " + q("Ident") + ")");
        QCOMPARE(sql.at(19), "CREATE INDEX " + q("K_SmlouvaZ") + " ON " + q("K_Smlouva") + " (" + q("InterZ") + ")");
        // The creation order is not that of SeznamTabulek(): W_Prenos closes that list, yet here
        // it is statement 38 and W_Zajezd still follows at 44.
        QVERIFY(sql.at(37).startsWith("CREATE TABLE " + q("W_Objednavka")));
        QVERIFY(sql.at(38).startsWith("CREATE TABLE " + q("W_Prenos")));
        QVERIFY(sql.at(44).startsWith("CREATE TABLE " + q("W_Zajezd")));
    }

    void constraints_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("key only") << "INSERT INTO F_Zakaz (Inter) VALUES (1)" << true;
        QTest::newRow("no key") << "INSERT INTO F_Zakaz (Prijmeni) VALUES ('Novák')" << false;
        QTest::newRow("contract without key") << "INSERT INTO K_Smlouva (Ident) VALUES (5)" << false;
        QTest::newRow("part of a key missing") << "INSERT INTO K_Cena (InterKat) VALUES (5)" << false;
        QTest::newRow("parameters") << "INSERT INTO S_Param (Verze) VALUES ('1.0.0')" << true;
        // K_Ubytovani has no primary key, so two equal rows are accepted; the same pair of inserts
        // into F_Organ fails on its key.
        QTest::newRow("beds without key") << "INSERT INTO K_Ubytovani (InterKat) VALUES (7); INSERT INTO K_Ubytovani (InterKat) VALUES (7)" << true;
        QTest::newRow("duplicate key") << "INSERT INTO F_Organ (Inter) VALUES (3); INSERT INTO F_Organ (Inter) VALUES (3)" << false;
        // The quotes are needed because do is a reserved word in PostgreSQL. It is in lower case
        // because a quoted name is not folded and the server's column is called do.
        QTest::newRow("column do") << "INSERT INTO K_Katalog (Inter, Od, \"do\") VALUES (9, '2024-05-01', '2024-05-08')" << true;
    }
    void constraints()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        TestDatabaze t(TestDatabaze::Tabulky);
        Database *d = &t.d();
        bool ok = true;
        try {
            // Each statement goes to its own Execute(), so a value in a row must not contain a
            // semicolon followed by a blank. The first failure ends the loop, and the result does
            // not tell which statement it was.
            for (const QString &s : sql.split("; "))
                d->Execute(s);
        } catch (const KelvorError &) {
            ok = false;
        }
        QCOMPARE(ok, accepted);
    }

    // As the schema has no defaults, columns that an INSERT does not name must read as NULL, not
    // as 0 or blank text.
    void unnamedColumnsStayNull()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database *d = &t.d();
        d->Execute("insert into f_zakaz (inter) values (1)");
        QSqlQuery q = d->OpenRecordset("select prijmeni, datnarozeni, rok1, druh from f_zakaz where inter=1");
        QVERIFY(q.next());
        for (int i = 0; i < 4; ++i)
            QVERIFY(q.value(i).isNull());
    }

    // A table that still exists stops the creation there; what was created before stays.
    void stopsAtExistingTable()
    {
        TestDatabaze t;
        Database *d = &t.d();
        // Stands in the way of the declared K_Cena. VytvorTabulky reaches it after F_Zakaz and
        // K_Autobus and before K_Sleva, so the first two exist afterwards and K_Sleva does not.
        // k_cena keeps its single column x, and nothing is rolled back.
        d->Execute("CREATE TABLE k_cena (x INTEGER)");
        QVERIFY_THROWS_EXCEPTION(KelvorError, VytvorTabulky(*d));
        QVERIFY(d->ExistujeTabulka("F_Zakaz"));
        QVERIFY(d->ExistujeTabulka("K_Autobus"));
        QVERIFY(!d->ExistujeTabulka("K_Sleva"));
        QVERIFY(d->ExistujePole("k_cena", "X"));
        QVERIFY(!d->ExistujePole("k_cena", "Popis"));
    }

    // The first-install file: the whole schema and the rows an installation starts with.
    void firstInstallFile()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database *d = &t.d();
        QCOMPARE(seradit(d->Tabulky()), seradit(ids(SeznamTabulek())));

        QCOMPARE(d->Scalar("SELECT count(*) FROM S_Param").toInt(), 1);
        QSqlQuery p = d->OpenRecordset("SELECT Inter, Smlouva, Faktura, SmlouvaVS, Verze, UdrzbaDat, CislovatFa FROM S_Param");
        QVERIFY(p.next());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p.value(i).toInt(), 1);
        QCOMPARE(p.value(4).toString(), App::VerzeProgramu);
        QVERIFY(p.value(5).isNull());
        QCOMPARE(p.value(6).toInt(), 1);
        p.finish();

        QStringList codes;
        QSqlQuery fq = d->OpenRecordset("SELECT KodFunkce FROM S_Funkce ORDER BY KodFunkce");
        while (fq.next())
            codes << fq.value(0).toString();
        // The whole list is compared, so a code added to or dropped from the starting rows has to
        // be changed here too. Sorting the expected codes matches the ORDER BY above, as they
        // consist of lower-case letters alone.
        QCOMPARE(codes, seradit({"aktodb", "proodb", "zajpla", "zajzak", "aktkat", "prokat", "proprov", "aktdefuby",
                                 "prodefuby", "aktpri", "propri", "aktsta", "prosta", "navfak", "platbafak", "prehfak",
                                 "rozfak", "aktzak", "prozak", "cis", "aktmaj", "uzi", "archzal", "archobn", "aktaut",
                                 "proaut", "aktubyt", "proubyt"}));
        QCOMPARE(d->Scalar("SELECT Popis FROM S_Funkce WHERE KodFunkce='uzi'").toString(), QString("Systém - aktualizace uživatelů"));

        QCOMPARE(d->Scalar("SELECT Hodnota FROM S_CisB WHERE Ciselnik='Dan' AND Ext1='2'").toString(), QString("12"));
        QCOMPARE(d->Scalar("SELECT Hodnota FROM S_CisB WHERE Ciselnik='Dan' AND Ext1='3'").toString(), QString("21"));
        QStringList meny;
        QSqlQuery mq = d->OpenRecordset("SELECT Hodnota FROM S_CisB WHERE Ciselnik='měna' ORDER BY Tridit");
        while (mq.next())
            meny << mq.value(0).toString();
        QCOMPARE(meny, QStringList({"CZK", "EUR", "USD"}));
        for (const char *c : {"mesta", "druhpoj", "textycen", "nastmista", "formauhrady", "ks"})
            QVERIFY2(d->Scalar("SELECT count(*) FROM S_CisB WHERE Ciselnik=?", {c}).toInt() > 0, qPrintable(c));
        QCOMPARE(d->Scalar("SELECT count(*) FROM S_CisA").toInt(), VychoziCiselniky().size());
        QCOMPARE(d->Scalar("SELECT Hodnota FROM S_CisB WHERE Ciselnik='formauhrady' AND Ext1='1'").toString(), QString("Hotově"));
        QCOMPARE(d->Scalar("SELECT Dph FROM F_Majitel").toInt(), 1);
    }

    // Every starting value fits its column (PostgreSQL refuses a longer one), and no text or
    // number is NULL, as the forms expect of converted data too.
    void firstInstallValuesFitTheirColumns()
    {
        TestDatabaze t(TestDatabaze::PrvniInstalace);
        Database *d = &t.d();
        for (const TabulkaDef &tab : schema()) {
            for (const SloupecDef &s : tab.sloupce) {
                const QString where = tab.nazev + "." + s.nazev;
                const QString c = d->quoteId(s.nazev);
                // SQLite does not enforce a declared length, so without this check a value that is
                // too long would show up only on PostgreSQL. A table with no rows has no maximum,
                // which coalesce turns into 0, so it passes.
                if (tridaTypu(s.typ) == TridaTypu::Text)
                    QVERIFY2(d->Scalar("SELECT coalesce(max(length(" + c + ")), 0) FROM " + tab.nazev).toInt() <= s.delka, qPrintable(where));
                // Dates are left out because they may be unset, as UdrzbaDat in S_Param is after a
                // first install.
                if (s.typ != TypPole::Date)
                    QVERIFY2(d->Scalar("SELECT count(*) FROM " + tab.nazev + " WHERE " + c + " IS NULL").toInt() == 0, qPrintable(where));
            }
        }
    }

    // The data file is an ordinary SQLite database.
    void sqliteClientReadsFirstInstallFile()
    {
        if (TestDatabaze::postgres())
            QSKIP("SQLite only");
        const QString cli = QStandardPaths::findExecutable("sqlite3");
        if (cli.isEmpty())
            QSKIP("no sqlite3 client");
        // Reads the built file itself and not a TestDatabaze, with -readonly so that the client
        // cannot change it.
        const QString upg = QDir(buildBinDir()).filePath("VexData.upg");
        QProcess p;
        p.start(cli, {"-readonly", upg, ".tables"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        // The client prints several names on a line, padded with blanks, so the output is split at
        // any run of white space.
        QStringList tables = QString::fromUtf8(p.readAllStandardOutput()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        QCOMPARE(seradit(tables), seradit(SeznamTabulek()));

        p.start(cli, {"-readonly", upg, "SELECT Verze FROM S_Param"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), App::VerzeProgramu);
    }

    // The conversion adds a missing code list; one that exists keeps its rows.
    void codeListOnlyWhenMissing()
    {
        TestDatabaze t(TestDatabaze::Tabulky);
        Database *d = &t.d();
        // Sets up an existing list with its own name and a single row. DoplnCiselnik must leave
        // both as they are: the count stays 1 and the name stays Obce.
        d->Execute("INSERT INTO S_CisA (Ciselnik, Nazev, Typ, Aktual) VALUES ('mesta', 'Obce', 'C', 1)");
        d->Execute("INSERT INTO S_CisB (Ciselnik, Tridit, Hodnota, Ext1, Ext2, Popis) VALUES ('mesta', 1, 'Brno', '60200', '', '')");
        DoplnCiselnik(*d, "mesta");
        DoplnCiselnik(*d, "nastmista");
        QCOMPARE(d->Scalar("SELECT count(*) FROM S_CisB WHERE Ciselnik='mesta'").toInt(), 1);
        QCOMPARE(d->Scalar("SELECT Nazev FROM S_CisA WHERE Ciselnik='mesta'").toString(), QString("Obce"));
        QCOMPARE(d->Scalar("SELECT Hodnota FROM S_CisB WHERE Ciselnik='nastmista'").toString(), QString("Praha - aut.nádraží"));
        // A name without a starting list throws, so a mistyped one does not pass unnoticed.
        QVERIFY_THROWS_EXCEPTION(KelvorError, DoplnCiselnik(*d, "cestovky"));
    }
};

// These tests use no widgets, so a QCoreApplication is enough and they run without a display.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
