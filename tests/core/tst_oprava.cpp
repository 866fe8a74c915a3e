/*
 * Runs the repair of the system database on prepared data, on a data file or on a PostgreSQL
 * server, and checks what it changes, what it leaves alone and what it tells the user. A test
 * fills the data, queues the answers to the expected message boxes, calls the repair and then
 * reads the tables and the files beside the data. A step hook lets a test look into the running
 * repair or make it fail at a chosen step. The hook, the station's sign-in and the program's
 * database outlive a test function, so they are undone after each test. The last test calls only
 * the recalculation of the customers' kind.
 */
#include <QtTest>
#include <QApplication>
#include <QProcess>
#include <QSqlRecord>
#include "core/data/Database.h"
#include "core/Hlaska.h"
#include "core/Oprava.h"
#include "core/OpravyDat.h"
#include "helpers/Prompt.h"
#include "core/data/Schema.h"
#include "ScriptedPrompt.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "TestDatabaze.h"

// The data belong to one test at a time: the test creates them, usually through pripravData(), and
// cleanup() destroys them. Tests that run on both engines branch where the data file has steps or
// files that the server lacks, such as VexData.zal.
class TestOprava : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabaze> data;

    // Each statement goes to the engine on its own and in the order given. The VACUUM statements
    // of one test need that, as PostgreSQL refuses VACUUM inside a transaction block.
    static void spust(Database &d, const QStringList &prikazy)
    {
        for (const QString &sql : prikazy)
            d.Execute(sql);
    }

    // Data with scratch tables, missing texts and out-of-date travel-year flags (today is
    // 15 June 2024), closed as the start-up leaves them for the repair.
    void pripravData()
    {
        data = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        data->zapisInstalaci();
        // A year's flag is the one with its last digit. Customer 100 travels in 2024 and 2019, so
        // Rok4 and Rok9 are due; 103 travels in 2025, so Rok5 is. Customer 101 has Rok3 set for
        // 2013, too long ago to count, and 102 has Rok5 set without travelling at all: both flags
        // must go. The time in the date of tour 4 is there to check that the backup of a server's
        // data holds the date alone.
        spust(data->d(), {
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
    }

    // The rows of a query: values joined by ":", rows by " ".
    static QString radky(Database &d, const QString &sql)
    {
        // A NULL comes out as an empty string, the same as ''. A query that must tell them apart
        // uses coalesce: a row with an empty Kod and a NULL Poznamka reads ":null".
        QStringList out;
        QSqlQuery q = d.OpenRecordset(sql);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
            out << r.join(':');
        }
        return out.join(' ');
    }

    // What the repair changes, read through a new connection.
    static QString stav(Database &d)
    {
        // Names are lowered before sorting, so neither their case nor the order in which the
        // engine lists the tables affects the comparison of two states.
        QStringList tabulky = d.Tabulky();
        for (QString &t : tabulky)
            t = t.toLower();
        tabulky.sort();
        return tabulky.join(',') + " | " + zakaznici(d) + " | "
               + radky(d, "SELECT Kod, coalesce(Poznamka, 'null') FROM Vlastni ORDER BY Kod");
    }

    static QString zakaznici(Database &d)
    {
        // The columns are named one by one because the expected strings depend on their order:
        // number, first name, the ten year flags, kind.
        return radky(d, "SELECT Inter, Jmeno, Rok0, Rok1, Rok2, Rok3, Rok4, Rok5, Rok6, Rok7, Rok8, Rok9, Druh FROM F_Zakaz ORDER BY Inter");
    }

    static QByteArray obsah(const QString &soubor)
    {
        // A file that cannot be opened gives empty bytes, as an empty file does, so a caller can
        // read the data file's path on the server too.
        QFile f(soubor);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString textOkna()
    {
        // Looks for the message window among the program's top-level widgets, since the repair
        // hands out no pointer to it. Called from the step hook, it gives the text the user sees
        // at that moment, or an empty string when no such window is visible.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = qobject_cast<Hlaska *>(w); h && h->isVisible())
                return h->text();
        return QString();
    }

    QStringList zalohy() const
    {
        // Names only, without the folder; a missing folder gives an empty list, so "no backup"
        // needs no separate check.
        return QDir(data->slozka().file("AutZaloha")).entryList(QDir::Files);
    }

private slots:
    void cleanup()
    {
        // The hook goes first: the tests' hooks capture local variables by reference, and those
        // are gone once the test function has returned. The data go last, after the station is
        // signed off and the program's database is taken away. Qt calls this after a failed test
        // too, so a failure does not carry over into the next one.
        nastavKrokOpravy(nullptr);
        OdhlasStanici();
        odeberDb();
        data.reset();
    }

    void oprava()
    {
        // The fixed time decides two results: which travel years still count, and the name of the
        // backup, whose ending 240615100509 is 15 June 2024, 10:05:09.
        FixedClock hodiny(QDateTime(QDate(2024, 6, 15), QTime(10, 5, 9)));
        pripravData();
        const QString mdb = data->slozka().file("VexData.mdb");
        const QByteArray puvodni = obsah(mdb);
        QStringList okno;
        // Records each step with the window's text at that step, so both the order of the steps
        // and the progress shown are compared at once.
        nastavKrokOpravy([&](const QString &k) { okno << k + ": " + textOkna(); });
        ScriptedPrompt p;
        // One answer is enough: called with true, the repair asks nothing beforehand and shows
        // only its closing message.
        p.answer(Prompt::Ok);

        QVERIFY(OpravaDatabaze(true));
        QCOMPARE(p.texts(), QStringList{"Oprava systémové databáze proběhla v pořádku!"});
        QCOMPARE(p.shown[0].icon, Prompt::NoIcon);
        QCOMPARE(p.shown[0].title, QString("Kelvor CK"));
        // The window keeps its text until a step sets another, so the backup and the replacing of
        // the file still show the text of the recalculation.
        const QStringList udrzba = {"udrzba: Probíhá údržba dat...", "prepocet: Probíhá přepočet údajů zákazníků...",
                                    "zaloha: Probíhá přepočet údajů zákazníků..."};
        if (TestDatabaze::postgres())
            QCOMPARE(okno, QStringList{"komprese: Probíhá oprava systémové databáze..."} + udrzba);
        else
            QCOMPARE(okno, QStringList({"kopie: Probíhá oprava systémové databáze...",
                                        "kontrola: Probíhá oprava systémové databáze...",
                                        "komprese: Probíhá oprava systémové databáze..."})
                               + udrzba + QStringList{"nahrazeni: Probíhá přepočet údajů zákazníků..."});
        // The repair must leave the program without an open database, whichever engine it ran on.
        QVERIFY(!dbOtevrena());

        if (!TestDatabaze::postgres()) {
            // The data file from before the repair stays beside the new one, byte for byte, while
            // the working copy VexData.new is gone.
            QCOMPARE(obsah(data->slozka().file("VexData.zal")), puvodni);
            QVERIFY(!QFile::exists(data->slozka().file("VexData.new")));
        }
        QCOMPARE(zalohy(), QStringList{"VexData.mdb.240615100509"});

        // The repaired data and their backup, a data file on either engine.
        std::vector<std::unique_ptr<Database>> vysledky;
        vysledky.push_back(data->otevri());
        // The backup is made after the maintenance and the recalculation, so it must pass the same
        // checks as the repaired data.
        vysledky.push_back(Database::openSqlite(data->slozka().file("AutZaloha/VexData.mdb.240615100509")));
        for (const auto &d : vysledky) {
            QCOMPARE(d->Tabulky().filter(QRegularExpression("^tmp", QRegularExpression::CaseInsensitiveOption)), QStringList());
            QCOMPARE(zakaznici(*d), QString("100:Jan:0:0:0:0:1:0:0:0:0:1:C 101::0:0:0:0:0:0:0:0:0:0:V "
                                            "102:Eva:0:0:0:0:0:0:0:0:0:0:V 103:Petr:0:0:0:0:0:1:0:0:0:0:P"));
            // Texts get '', long texts and dates keep their missing values.
            QCOMPARE(radky(*d, "SELECT Kod, coalesce(Poznamka, 'null') FROM Vlastni ORDER BY Kod"), QString(":null a:null"));
            // All four contracts were inserted without these columns. The short text Nastup is
            // filled with '', while the long text Pozn1 and the date Datum stay NULL, so the count
            // is 4.
            QCOMPARE(d->Scalar("SELECT count(*) FROM K_Smlouva WHERE Pozn1 IS NULL AND Datum IS NULL AND Nastup=''").toInt(), 4);
        }
        // Dates of the server in the form of a data file.
        if (TestDatabaze::postgres())
            QCOMPARE(vysledky[1]->Scalar("SELECT Od FROM K_Katalog WHERE Inter=4").toString(), QString("2025-02-01"));
    }

    // The repaired data file stays open to whom the old one was, as stations of other users;
    // the copies of the data that the repair makes are their owner's only.
    void opravaZachovaOpravneni()
    {
        pripravData();
        const QString mdb = data->slozka().file("VexData.mdb");
        // Qt also reports what the current user may do, in flags of its own. Masking with the
        // owner, group and other bits leaves just the file's mode to compare.
        const QFile::Permissions vse = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                       | QFile::ExeOther;
        // These are modes 0644 and 0600. The data file gets the wider one before the repair, so a
        // new file made with private permissions and not given the old ones would show.
        const QFile::Permissions sdilena = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions soukroma = QFile::ReadOwner | QFile::WriteOwner;
        if (!TestDatabaze::postgres())
            QVERIFY(QFile::setPermissions(mdb, sdilena));
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        QVERIFY(OpravaDatabaze(true));
        QCOMPARE(zalohy().size(), 1);
        QCOMPARE(QFile::permissions(data->slozka().file("AutZaloha/" + zalohy()[0])) & vse, soukroma);
        if (TestDatabaze::postgres())
            return;
        QCOMPARE(QFile::permissions(mdb) & vse, sdilena);
        QCOMPARE(QFile::permissions(data->slozka().file("VexData.zal")) & vse, soukroma);
    }

    // The server keeps the old version of every row written, so each step of the maintenance
    // writes a row once at most: invoices missing all their texts leave one old and one new
    // version of a row, customers missing texts whose flags and kind change one for each of the
    // three steps, and a second repair writes nothing.
    void opravaZapiseRadekNejvyseJednou()
    {
        if (!TestDatabaze::postgres())
            QSKIP("a data file changes its rows in place");
        FixedClock hodiny(QDateTime(QDate(2024, 6, 15), QTime(10, 5, 9)));
        pripravData();
        // The 2000 added customers all travel on contract 10, a direct own tour of 2024, so each
        // needs Rok4=1, kind V and its missing texts. The closing VACUUMs tidy both tables before
        // their sizes are taken as the starting point.
        spust(data->d(), {"INSERT INTO F_VyfA (Inter) SELECT i FROM generate_series(1, 2000) i",
                          "INSERT INTO F_Zakaz (Inter, Prijmeni) SELECT i, 'Novák' FROM generate_series(1000, 2999) i",
                          "INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak) SELECT 10, i, i FROM generate_series(1000, 2999) i",
                          "VACUUM F_VyfA", "VACUUM F_Zakaz"});
        // pg_relation_size with one argument counts only the table's main data, so the maps that
        // VACUUM keeps beside it do not blur the comparison.
        const auto velikost = [this](const char *t) {
            return data->d().Scalar(QString("SELECT pg_relation_size('%1')").arg(t)).toDouble();
        };
        const double faktury = velikost("f_vyfa"), zakaznici = velikost("f_zakaz");
        ScriptedPrompt p;
        p.answer(Prompt::Ok).answer(Prompt::Ok);
        QVERIFY(OpravaDatabaze(true));
        // Shows that the rows really were filled in; without this, a repair that wrote nothing
        // would pass the size check below.
        QCOMPARE(data->d().Scalar("SELECT count(*) FROM F_VyfA WHERE Nazev='' AND Iban=''").toInt(), 2000);
        QCOMPARE(data->d().Scalar("SELECT count(*) FROM F_Zakaz WHERE Rok4=1 AND Druh='V' AND Jmeno=''").toInt(), 2000);
        // The new versions are the filled-in rows, a little longer.
        for (const auto &[tabulka, predtim, kroky] : {std::tuple{"f_vyfa", faktury, 1}, std::tuple{"f_zakaz", zakaznici, 3}}) {
            // This size must be read before VACUUM FULL, which rewrites the table with its live
            // rows only. The size after it is the cost of writing every row once, and the limit
            // allows that cost once for invoices and three times for customers, plus a tenth. With
            // 100 pages before and 100 live, the limits are 210 and 430 pages; a fourth write of
            // each customer would need about 500.
            const double po = velikost(tabulka);
            data->d().Execute(QString("VACUUM FULL %1").arg(tabulka));
            QVERIFY2(po <= predtim + 1.1 * kroky * velikost(tabulka), tabulka);
        }

        // xmin is the transaction that wrote this version of the row. It changes even when an
        // update stores the same values, so an equal xmin proves that the second repair did not
        // touch the row.
        const QVariant verze = data->d().Scalar("SELECT xmin::text FROM F_Zakaz WHERE Inter=1000");
        QVERIFY(OpravaDatabaze(true));
        QCOMPARE(data->d().Scalar("SELECT xmin::text FROM F_Zakaz WHERE Inter=1000"), verze);
    }

    // A program waiting at its maintenance question has the data open: the repair of another
    // program leaves them alone, and the waiting one then signs in as usual.
    void programNaOtazceUdrzby()
    {
        pripravData();
        // With no date of the last maintenance, the started program asks its maintenance question
        // and waits there with the data open.
        data->d().Execute("update s_param set udrzbadat=null");
        const QString mdb = data->slozka().file("VexData.mdb");
        QTemporaryDir runtime; // the one-copy lock of that program
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess program;
        program.setProcessEnvironment(env);
        // Errors of the program go straight to the test's own error output, which leaves its
        // standard output to the lines read below.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QDir(buildBinDir()).filePath("start_proces"));
        // Waits until a whole line has come, since one arrival of data may bring only a part of
        // it. If nothing comes for 30 seconds or the program ends, it returns an empty string, so
        // the comparison fails and the test does not hang.
        const auto radek = [&program] {
            while (!program.canReadLine())
                if (!program.waitForReadyRead(30000))
                    return QString();
            return QString::fromUtf8(program.readLine()).trimmed();
        };
        // The repair may start only after this line, which shows that the other program has
        // reached its question.
        QCOMPARE(radek(), QString("DOTAZ Chcete provést pravidelnou údržbu dat?"));
        const QByteArray puvodni = obsah(mdb);
        {
            ScriptedPrompt p;
            // Yes confirms the repair, Ok closes the refusal that follows.
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            QVERIFY(!OpravaDatabaze(false));
            QCOMPARE(p.texts(), QStringList({"Opravit systémovou databázi?",
                                             "Opravu systémové databáze nelze provést, protože data má otevřena jiný "
                                             "spuštěný program.\nUkončete program na ostatních stanicích a spusťte jej znovu."}));
        }
        QVERIFY(!QFile::exists(data->slozka().file("VexData.new")));
        QVERIFY(!QFile::exists(data->slozka().file("VexData.zal")));
        QVERIFY(zalohy().isEmpty());
        if (!TestDatabaze::postgres())
            QCOMPARE(obsah(mdb), puvodni);

        // The program reads an answer as the number of the button on a line of its own.
        program.write(QByteArray::number(Prompt::No) + '\n');
        QCOMPARE(radek(), QString("PRIHLASENO"));
        // The sign-in must have left one row for station PC1, so the refused repair did not
        // disturb the waiting program.
        QCOMPARE(data->d().Scalar("select count(*) from s_kont where stanice='PC1'").toInt(), 1);
        // The end of its input lets the program finish by itself, so its exit code can be checked.
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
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
        pripravData();
        ScriptedPrompt p;
        // After No, the second answer stays unused: the question is then the only box shown.
        p.answer(odpoved).answer(Prompt::Ok);

        QCOMPARE(OpravaDatabaze(false), provedeno);
        QCOMPARE(p.shown[0].text, QString("Opravit systémovou databázi?"));
        QCOMPARE(p.shown[0].buttons, Prompt::YesNo);
        QCOMPARE(p.shown[0].icon, Prompt::NoIcon);
        QCOMPARE(p.shown[0].title, QString("Kelvor CK"));
        QCOMPARE(p.shown.size(), provedeno ? 2 : 1);
        if (!TestDatabaze::postgres())
            QCOMPARE(QFile::exists(data->slozka().file("VexData.zal")), provedeno);
        QCOMPARE(zalohy().size(), provedeno ? 1 : 0);
        auto d = data->otevri();
        // The scratch table TMPX serves as the trace of a repair: it is gone after Yes and still
        // there after No.
        QCOMPARE(d->ExistujeTabulka("TMPX"), !provedeno);
    }

    // Whatever step fails, the data stay as the repair found them, and no backup or working
    // copy is left of them.
    void chyba_data()
    {
        QTest::addColumn<QString>("krok");
        // Checking the new file and putting it in place are steps of the data file alone, so on
        // the server these rows would never fail. A failure at "nahrazeni" comes after the backup
        // is made, so that backup has to be removed again.
        QStringList kroky = {"komprese", "udrzba", "prepocet", "zaloha"};
        if (!TestDatabaze::postgres())
            kroky << "kontrola" << "nahrazeni";
        for (const QString &k : kroky)
            QTest::newRow(qPrintable(k)) << k;
    }

    void chyba()
    {
        QFETCH(QString, krok);
        pripravData();
        const QString mdb = data->slozka().file("VexData.mdb");
        const QByteArray puvodni = obsah(mdb);
        const QString pred = stav(data->d());
        // The error is thrown from inside the repair, at the chosen step. Its number and its last
        // text must reach the user in the message, which the comparison below checks.
        nastavKrokOpravy([&](const QString &k) {
            if (k == krok)
                throw KelvorError(3000, "Test", "Umělá chyba.");
        });
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        QVERIFY(!OpravaDatabaze(true));
        QCOMPARE(p.texts(), QStringList{"Oprava databáze neúšpěšná!\nError number: 3000\nUmělá chyba."});
        QCOMPARE(obsah(mdb), puvodni);
        // Read through a new connection, so the comparison sees what is stored, not what an
        // earlier connection may still hold.
        QCOMPARE(stav(*data->otevri()), pred);
        QVERIFY(!QFile::exists(data->slozka().file("VexData.new")));
        QVERIFY(zalohy().isEmpty());
        QVERIFY(!dbOtevrena());
    }

    // A station that runs would lose its scratch tables, or its data file would be replaced under it.
    void jinaZivaStanice()
    {
        pripravData();
        // Plays the other station within this process: PC2 signs in, then the program's database
        // is taken away without signing off, so the sign-in stays in the data for the repair to
        // find.
        data->nastavJakoDb();
        App::Stanice = "PC2";
        App::Login = "novak";
        PrihlasStanici();
        odeberDb();
        ScriptedPrompt p;
        p.answer(Prompt::Ok);

        QVERIFY(!OpravaDatabaze(true));
        QCOMPARE(p.texts(), QStringList{"Opravu systémové databáze nelze provést, protože v aplikaci pracují další uživatelé "
                                        "(stanice PC2).\nUkončete program na ostatních stanicích a spusťte jej znovu."});
        QVERIFY(!QFile::exists(data->slozka().file("VexData.zal")));
        QVERIFY(data->d().ExistujeTabulka("TMPX"));
        QVERIFY(!dbOtevrena());
    }

    // The kind follows the tours a customer travels on: contract 20 a commission tour,
    // 21 an own tour through an agency, 22 an own tour direct, 23 an own tour whose contract
    // has no agency value at all, 24 a tour of no type.
    void druhZakaznika_data()
    {
        // An agency tour gives P, and O once a direct own tour joins it. Without an agency tour, a
        // commission tour gives C, and everything else V. A missing agency value does not count as
        // direct: 21 with 23 stays P, where 21 with 22 gives O.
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
        data = std::make_unique<TestDatabaze>(TestDatabaze::Tabulky);
        data->nastavJakoDb();
        // All contracts are held by customer 9, while customer 1 only travels on them, so the kind
        // has to come from the travellers. The kind starts as 'X', which no row expects, so even a
        // V must have been written by the recalculation.
        spust(db(), {"INSERT INTO K_Katalog (Inter, Typ) VALUES (10, 'P'), (11, 'Z'), (12, NULL)",
               "INSERT INTO K_Smlouva (Inter, InterZ, InterZak, CK) VALUES (20, 10, 9, ''), (21, 11, 9, 'CKA'), (22, 11, 9, ''), "
               "(23, 11, 9, NULL), (24, 12, 9, '')",
               "INSERT INTO F_Zakaz (Inter, Druh) VALUES (1, 'X')"});
        for (int s : smlouvy)
            db().Execute("INSERT INTO K_SmlouvaCestujici (Inter, Poradi, InterZak) VALUES (?, 1, 1)", {s});

        PrepocetDruhuZakazniku(db());
        QCOMPARE(db().Scalar("SELECT Druh FROM F_Zakaz").toString(), druh);
    }
};

QTEST_MAIN(TestOprava)
#include "tst_oprava.moc"
