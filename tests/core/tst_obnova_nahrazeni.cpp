// A restore of the data killed at its renames and after them (on a server, after its commit):
// the next start works on the restored data, and says so truly also where the data folder was
// mounted anew meanwhile; and a start over what a restore left that cannot be the data.
#include "tst_obnova.h"
#include "TestDatabaze.h"

class TestObnovaNahrazeni : public QObject
{
    Q_OBJECT

    // The table Tabulka of d made again as the schema makes it but without its key, each of its
    // rows twice.
    static void bezKlice(Database &d, const QString &Tabulka)
    {
        QStringList sloupce;
        for (const SloupecDef &s : najdiTabulku(Tabulka)->sloupce)
            sloupce << d.quoteId(s.nazev) + ' ' + d.nazevTypu(s.typ, s.delka);
        d.Execute("alter table " + Tabulka + " rename to puvodni");
        d.Execute("create table " + Tabulka + " (" + sloupce.join(", ") + ")");
        d.Execute("insert into " + Tabulka + " select * from puvodni union all select * from puvodni");
        d.Execute("drop table puvodni");
    }

private slots:
    void zabitaObnova_data()
    {
        QTest::addColumn<QString>("krok");        // the step before which the restore is killed
        QTest::addColumn<QString>("hlaseni");     // the beginning of what the next start says
        QTest::addColumn<bool>("premistena");     // the data folder mounted anew before the start
        if (TestDatabaze::postgres()) {
            QTest::newRow("after the commit") << "prejmenovani VexData.zdb"
                                              << "Obnova dat ze zálohy byla přerušena po nahrazení dat: pracujete s "
                                                 "daty obnovenými ze zálohy. Data z doby před obnovou jsou uložena v "
                                                 "souboru "
                                              << false;
            return;
        }
        const QString dokoncena = "Obnova dat ze zálohy byla přerušena při nahrazování dat a program ji dokončil: "
                                  "pracujete s daty obnovenými ze zálohy. Data před obnovou jsou uložena v souboru ";
        const QString nahrazena = "Obnova dat ze zálohy byla přerušena po nahrazení dat: pracujete s daty obnovenými ze "
                                  "zálohy. Data před obnovou jsou uložena v souboru ";
        QTest::newRow("prejmenovani VexData.obn") << "prejmenovani VexData.obn" << dokoncena << false;
        for (const char *krok : {"fsync slozky po nahrazeni", "odstraneni znacky"})
            QTest::newRow(krok) << krok << nahrazena << false;
        QTest::newRow("odstraneni znacky, folder mounted anew") << "odstraneni znacky" << nahrazena << true;
    }
    void zabitaObnova()
    {
        QFETCH(QString, krok);
        QFETCH(QString, hlaseni);
        QFETCH(bool, premistena);
        ::zabitaObnova(krok, true, hlaseni, premistena);
    }

    void startPoPreruseni_data()
    {
        QTest::addColumn<QString>("stav");
        QTest::addColumn<QString>("hlaseni");
        const QString vracena = "Obnova dat ze zálohy byla přerušena při nahrazování dat a její kopie zálohy neprošla "
                                "kontrolou, proto ji program nedokončil. Data zůstala beze změny, jaká byla před "
                                "obnovou; chcete-li je obnovit ze zálohy, proveďte obnovu znovu.||";
        // A marker whose restore was undone, beside a VexData.zdb of an earlier restore.
        QTest::newRow("stray marker") << "znacka"
                                      << "Obnova dat ze zálohy byla přerušena dříve, než nahradila data. Data zůstala "
                                         "beze změny, jaká byla před obnovou; chcete-li je obnovit ze zálohy, proveďte "
                                         "obnovu znovu.";
        QTest::newRow("cut copy") << "polovina" << vracena;
        QTest::newRow("copy of a newer version") << "novejsi"
                                                 << vracena + "Data jsou ve verzi 8.0.0, novější než verze programu";
        QTest::newRow("copy of an invalid version") << "7.0"
                                                    << vracena + "Verze dat 7.0 zapsaná v datovém souboru není platná.";
        QTest::newRow("copy of another version") << "7.0.0.1 beta"
                                                 << vracena + "Verze dat 7.0.0.1 beta zapsaná v datovém souboru není platná.";
        QTest::newRow("copy with a duplicate key") << "duplicita"
                                                   << vracena + "Tabulka F_Zakaz obsahuje více řádků s klíčem Inter = 1.";
    }
    void startPoPreruseni()
    {
        if (TestDatabaze::postgres())
            QSKIP("The files of a restore lie beside a data file.");
        QFETCH(QString, stav);
        QFETCH(QString, hlaseni);
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Obsah zalohovana, puvodni;
        pripravData(data, zalohovana, puvodni);
        const QString mdb = data.slozka().file("VexData.mdb"), zdb = data.slozka().file("VexData.zdb"),
                      obn = data.slozka().file("VexData.obn"), znacka = data.slozka().file("VexData.obnova");
        // The state that a restore cut off between its renames leaves, with a copy that is not sound.
        if (stav != "znacka") {
            QVERIFY(QFile::copy(data.slozka().file("zaloha/VexData.mdb"), obn));
            {
                auto d = Database::openSqlite(obn);
                if (stav == "novejsi")
                    d->Execute("update s_param set verze='8.0.0'");
                else if (stav == "duplicita")
                    bezKlice(*d, "F_Zakaz");
                else if (stav != "polovina")
                    d->Execute("update s_param set verze=?", {stav});
            }
            if (stav == "polovina") {
                QFile f(obn);
                QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(f.size() / 2));
            }
            QVERIFY(QFile::rename(mdb, zdb));
        } else {
            QFile f(zdb);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("drivejsi");
        }
        {
            QFile f(znacka);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("0:0");
        }
        QTemporaryDir runtime, cache;
        {
            Program p({}, runtime.path(), cache.path());
            const QStringList reklo = p.azDo("PRIHLASENO");
            QCOMPARE(reklo.size(), 1);
            QVERIFY2(reklo[0].startsWith(hlaseni), qPrintable(reklo[0] + "\nexpected:\n" + hlaseni));
            p.p.closeWriteChannel();
            QVERIFY(p.p.waitForFinished(60000));
        }
        auto d = data.otevri();
        const QString r = rozdil(obsah(*d), puvodni);
        QVERIFY2(r.isEmpty(), qPrintable(r));
        for (const QString &zbytek : {obn, znacka, obn + "-journal"})
            QVERIFY2(!QFileInfo::exists(zbytek), qPrintable(zbytek));
        if (stav == "znacka")
            QCOMPARE(bajty(zdb), QByteArray("drivejsi"));
        else
            QVERIFY(!QFileInfo::exists(zdb));
    }
};

QTEST_MAIN(TestObnovaNahrazeni)
#include "tst_obnova_nahrazeni.moc"
