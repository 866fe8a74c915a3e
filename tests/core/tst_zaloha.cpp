#include <QtTest>
#include <QSqlRecord>
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "BezChyby.h"
#include "TestDatabaze.h"
#include "core/data/Obnova.h"
#include "core/data/Zaloha.h"
#include <QProcess>
#include <cmath>
#include <QScopeGuard>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// The user's cache folder of a test, where backups make their private copies of the data.
class Mezipamet
{
public:
    Mezipamet() : m_puvodni(qgetenv("XDG_CACHE_HOME")) { qputenv("XDG_CACHE_HOME", m_slozka.path().toUtf8()); }
    ~Mezipamet() { qputenv("XDG_CACHE_HOME", m_puvodni); }
    QString cesta() const { return m_slozka.path(); }

private:
    QTemporaryDir m_slozka;
    QByteArray m_puvodni;
};

// A folder's entries, its owner and its mode, as a text to compare.
static QString stavSlozky(const QString &slozka)
{
    struct stat s {};
    ::stat(QFile::encodeName(slozka).constData(), &s);
    QStringList obsah = QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    obsah.sort();
    return QString("%1 %2 %3").arg(s.st_uid).arg(s.st_mode & 07777, 0, 8).arg(obsah.join(','));
}

// A database copied into a data file and back, on the engine of the run.
class TestZaloha : public QObject
{
    Q_OBJECT

    // Every row of the tables, in a fixed order, as text.
    static QString vypis(Database &d, const QStringList &tabulky)
    {
        QStringList out;
        for (const QString &t : tabulky) {
            QStringList sloupce;
            for (const Database::Sloupec &s : d.Sloupce(t))
                sloupce << d.quoteId(s.name);
            QSqlQuery q = d.OpenRecordset("SELECT " + sloupce.join(", ") + " FROM " + d.quoteId(t) + " ORDER BY " + sloupce.join(", "));
            while (q.next()) {
                QStringList r;
                for (int i = 0; i < q.record().count(); ++i)
                    r << (q.value(i).isNull() ? QString("null") : q.value(i).toString());
                out << t + ": " + r.join("|");
            }
        }
        return out.join('\n');
    }

    // Columns, key and indexes of a table, names in lower case.
    static QString struktura(Database &d, const QString &t)
    {
        QStringList out;
        for (const Database::Sloupec &s : d.Sloupce(t))
            out << s.name + ' ' + s.type + (s.notNull ? " NOT NULL" : "");
        const Database::Index pk = d.PrimarniKlic(t);
        out << "PK " + pk.name + ' ' + pk.columns.join(',');
        QStringList indexy;
        for (const Database::Index &ix : d.Indexy(t))
            indexy << ("IX " + ix.name + ' ' + ix.columns.join(',')).toLower();
        indexy.sort();
        return (out.join("; ").toLower() + "; " + indexy.join("; "));
    }

    static QStringList tabulky(Database &d)
    {
        QStringList out;
        for (const QString &t : d.Tabulky())
            out << t.toLower();
        out.sort();
        return out;
    }

    // Rows of every kind of value, a table of no schema and a scratch table.
    static void naplnit(Database &d)
    {
        for (const QString &sql : {
                 QString("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, Rok3, Pozn) VALUES (1, 'O''Brien', 'Žofie', 1, 'a\\b'), "
                         "(2, 'Čermák', NULL, 0, '')"),
                 QString("INSERT INTO K_Katalog (Inter, Nazev, Od, \"do\", Cena, Typ) VALUES "
                         "(10, 'Alpy', '2024-07-01', '2024-07-08 18:30:00', 12345678.1234, 'Z'), (11, 'Řím', NULL, NULL, 0.0001, 'P')"),
                 QString("INSERT INTO S_Kont (Stanice, Login, DPrihlas, AplKod, Aplikace) VALUES ('PC2', 'novak', '2025-03-14', '', '')"),
                 "CREATE TABLE K_Zakaz (InterKat INTEGER, Datum " + d.nazevTypu(TypPole::Date) + ", Cena NUMERIC(19,4), CK VARCHAR(10))",
                 QString("INSERT INTO K_Zakaz VALUES (10, '2023-12-31', 99.5, 'CKA'), (11, NULL, NULL, NULL)"),
                 QString("CREATE TABLE tmp_smlPC1 (x INTEGER)")})
            d.Execute(sql);
    }

private slots:
    // Backup, a change, and a restore give back the backed-up data.
    void zalohaZmenaObnova()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Database &d = data.d();
        naplnit(d);
        QStringList datoveTabulky = tabulky(d);
        datoveTabulky.removeAll("tmp_smlpc1");
        const QString pred = vypis(d, datoveTabulky);
        // A restore takes the rows of the program's tables alone.
        QStringList tabulkySchematu = datoveTabulky;
        tabulkySchematu.removeAll("k_zakaz");
        const QString predSchema = vypis(d, tabulkySchematu);
        const QString soubor = data.slozka().file("zaloha/VexData.mdb");
        QVERIFY(QDir().mkpath(data.slozka().file("zaloha")));

        ZalohujDoSouboru(d, soubor);
        QVERIFY(!QFile::exists(soubor + ".novy"));

        // The backup is a data file of the schema, with the values in the data file's form.
        {
            auto z = Database::openSqlite(soubor);
            QCOMPARE(tabulky(*z), datoveTabulky);
            QVERIFY(z->Tabulky().contains("F_Zakaz"));
            auto schema = Database::openSqlite(data.slozka().file("schema.db"));
            VytvorTabulky(*schema);
            for (const QString &t : SeznamTabulek())
                QCOMPARE(struktura(*z, t), struktura(*schema, t));
            QCOMPARE(z->Scalar("SELECT Od || ' ' || \"do\" FROM K_Katalog WHERE Inter=10").toString(),
                     QString("2024-07-01 2024-07-08 18:30:00"));
            QCOMPARE(z->Scalar("SELECT CAST(Cena * 10000 AS INTEGER) FROM K_Katalog WHERE Inter=10").toLongLong(), 123456781234LL);
            QCOMPARE(z->Scalar("SELECT Prijmeni || Pozn FROM F_Zakaz WHERE Inter=1").toString(), QString("O'Briena\\b"));
            QCOMPARE(z->Scalar("SELECT Datum FROM K_Zakaz WHERE InterKat=10").toString(), QString("2023-12-31"));
        }

        d.Execute("DELETE FROM F_Zakaz WHERE Inter=1");
        d.Execute("UPDATE K_Katalog SET Nazev='Tatry', Od=NULL");
        d.Execute("DROP TABLE K_Zakaz");
        d.Execute("CREATE TABLE Nova (x INTEGER)");
        d.Execute("DELETE FROM S_Kont");

        ObnovZeSouboru(soubor, d);
        QCOMPARE(vypis(d, tabulkySchematu), predSchema);
        // The scratch table of the station stays where it was; no other table of the backup or
        // of the data before comes.
        QStringList sPracovni = QStringList(tabulkySchematu) << "tmp_smlpc1";
        sPracovni.sort();
        QCOMPARE(tabulky(d), sPracovni);
        // Keys and indexes came back with the rows, as the schema makes them on this engine.
        TestDatabaze schema(TestDatabaze::Tabulky);
        for (const QString &t : SeznamTabulek())
            QCOMPARE(struktura(d, t), struktura(schema.d(), t));
        QVERIFY_THROWS_EXCEPTION(KelvorError, d.Execute("INSERT INTO F_Zakaz (Inter) VALUES (2)"));
    }

    // A restore that fails part way leaves every table as it was.
    void nepovedenaObnovaNicNezmeni()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Database &d = data.d();
        naplnit(d);
        const QString soubor = data.slozka().file("zaloha.mdb");
        ZalohujDoSouboru(d, soubor);
        // The name of an index of the schema taken by the scratch table, which the restore
        // keeps: the program's tables are made up to that index.
        const TabulkaDef &sIndexem = *std::find_if(schema().cbegin(), schema().cend(),
                                                   [](const TabulkaDef &t) { return !t.indexy.isEmpty(); });
        const QString index = d.quoteId(sIndexem.indexy[0].nazev);
        d.Execute("DROP INDEX " + index);
        d.Execute("CREATE INDEX " + index + " ON tmp_smlPC1 (x)");
        const QStringList pred = tabulky(d);
        const QString obsah = vypis(d, pred);
        QVERIFY_THROWS_EXCEPTION(KelvorError, ObnovZeSouboru(soubor, d));
        QCOMPARE(tabulky(d), pred);
        QCOMPARE(vypis(d, pred), obsah);
    }

    void souborKterySeNehodi_data()
    {
        QTest::addColumn<QByteArray>("obsah");   // empty: no file at all
        QTest::addColumn<QString>("hlaseni");
        QTest::newRow("missing") << QByteArray() << "nebyl nalezen";
        QTest::newRow("not a database") << QByteArray(4096, 'x') << "není platný datový soubor";
        QTest::newRow("no data file") << QByteArray("sqlite") << "není platný datový soubor";
        QTest::newRow("no parameter row") << QByteArray("S_Param") << "není platný datový soubor.\nTabulka S_Param má mít jeden řádek, má jich 0.";
    }
    void souborKterySeNehodi()
    {
        QFETCH(QByteArray, obsah);
        QFETCH(QString, hlaseni);
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const QString soubor = data.slozka().file("x.mdb");
        if (obsah == "sqlite") {
            Database::openSqlite(soubor)->Execute("CREATE TABLE Jina (x INTEGER)");
        } else if (obsah == "S_Param") {
            BEZ_CHYBY(ZalohujDoSouboru(data.d(), soubor));
            Database::openSqlite(soubor)->Execute("DELETE FROM S_Param");
        } else if (!obsah.isEmpty()) {
            QFile f(soubor);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(obsah);
        }
        const QString pred = tabulky(data.d()).join(',');
        try {
            ObnovZeSouboru(soubor, data.d());
            QFAIL("restored");
        } catch (const KelvorError &e) {
            QVERIFY2(e.Description.contains(hlaseni), qPrintable(e.Description));
        }
        QCOMPARE(QFile::exists(soubor), !obsah.isEmpty());
        QCOMPARE(tabulky(data.d()).join(','), pred);
    }

    // An older backup is replaced only by a complete one.
    void nepovedenaZalohaNechaStarou()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        data.d().Execute("CREATE TABLE \"spatna-tabulka\" (x INTEGER)");
        const QString soubor = data.slozka().file("zaloha.mdb");
        {
            QFile f(soubor);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("stara");
        }
        QVERIFY_THROWS_EXCEPTION(KelvorError, ZalohujDoSouboru(data.d(), soubor));
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("stara"));
        QVERIFY(!QFile::exists(soubor + ".novy"));
    }
    // The private place of a backup's copy is the user's own folder: a link planted in its
    // place, or a folder of another user, is refused with the folder named and why, and nothing
    // is written there nor removed from there; a folder of the user's own that others may enter
    // is closed to them.
    void mistoKopie_data()
    {
        QTest::addColumn<QString>("misto");
        QTest::addColumn<QString>("proc");   // empty: the backup is made
        QTest::newRow("link") << "odkaz" << "je to odkaz na jiné místo, ne složka.";
        QTest::newRow("another user's folder") << "cizi" << "patří jinému uživateli (";
        // Its lock file, checked as the folder is.
        QTest::newRow("link for the lock") << "odkazZamku"
                                           << "soubor .zamek v ní je odkaz na jiné místo, ne soubor. Odstraňte jej; "
                                              "záloha si jej pak vytvoří.";
        QTest::newRow("another user's lock") << "ciziZamek" << "soubor .zamek v ní patří jinému uživateli (";
        QTest::newRow("own folder open to others") << "otevrena" << "";
    }
    void mistoKopie()
    {
        QFETCH(QString, misto);
        QFETCH(QString, proc);
        if ((misto == "cizi" || misto == "ciziZamek") && ::geteuid() != 0)
            QSKIP("a file of another user can be made only by root");
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const Mezipamet mezipamet;
        QTemporaryDir jinde;
        const QString slozka = QDir(mezipamet.cesta()).filePath("KelvorCK7-zaloha");
        QCOMPARE(SlozkaMistnichKopii(), slozka);
        // What its owner keeps there, looking like a copy that a backup left.
        QString cizi = jinde.path();
        if (misto == "odkaz") {
            QVERIFY(QFile::link(jinde.path(), slozka));
        } else {
            QVERIFY(QDir().mkdir(slozka));
            // The lock's own folder is as it should be.
            const bool zamekSlozky = misto == "odkazZamku" || misto == "ciziZamek";
            QVERIFY(::chmod(QFile::encodeName(slozka).constData(), zamekSlozky ? 0700 : 0755) == 0);
            cizi = slozka;
        }
        const QString zamek = slozka + "/.zamek";
        if (misto == "odkazZamku") {
            QFile cil(jinde.filePath("cil"));
            QVERIFY(cil.open(QIODevice::WriteOnly) && cil.write("cizi") == 4);
            QVERIFY(QFile::link(cil.fileName(), zamek));
        }
        if (misto == "ciziZamek") {
            QVERIFY(QFile(zamek).open(QIODevice::WriteOnly));
            QVERIFY(::chown(QFile::encodeName(zamek).constData(), 65534, 65534) == 0);
        }
        QVERIFY(QDir().mkpath(cizi + "/kopie-abc123"));
        if (misto == "cizi")
            for (const QString &f : {slozka, slozka + "/kopie-abc123"})
                QVERIFY(::chown(QFile::encodeName(f).constData(), 65534, 65534) == 0);
        const QString pred = stavSlozky(cizi);
        const QString cil = data.slozka().file("zaloha.mdb");

        if (proc.isEmpty()) {
            QVERIFY(ZalohujData(data.d(), cil, std::numeric_limits<qint64>::max()));
            QCOMPARE(QFile::permissions(slozka) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return;
        }
        try {
            ZalohujData(data.d(), cil, std::numeric_limits<qint64>::max());
            QFAIL("backed up");
        } catch (const KelvorError &e) {
            const QString zacatek = "Složku " + slozka + " pro kopii dat nelze použít: " + proc;
            QVERIFY2(e.Description.startsWith(zacatek), qPrintable(e.Description));
        }
        // Nor does the start's clean-up touch it.
        UklidMistniKopie();
        QVERIFY(!QFileInfo::exists(cil));
        QCOMPARE(stavSlozky(cizi), pred);
        if (misto == "odkazZamku") {
            QFile f(jinde.filePath("cil"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("cizi"));
        }
    }

    // A place of the copies without room for the copy is named with the room it has once the
    // failed copy is gone. A small file system of the test's own, which needs root to be mounted.
    void plneMistoKopie()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        const Mezipamet mezipamet;
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=4m", "tmpfs", mezipamet.cesta()}) != 0)
            QSKIP("a small file system for the test cannot be mounted here (needs root)");
        const auto odpoj = qScopeGuard([&] { QProcess::execute("umount", {mezipamet.cesta()}); });
        Database &d = data.d();
        d.Execute("create table prilohy (obsah " + d.nazevTypu(TypPole::LongChar) + ")");
        for (int i = 0; i < 8; ++i)
            d.Execute("insert into prilohy values (?)", {QString(1 << 20, QChar('a' + i))});
        try {
            ZalohujData(d, data.slozka().file("zaloha.mdb"), std::numeric_limits<qint64>::max());
            QFAIL("backed up");
        } catch (const KelvorError &e) {
            static const QRegularExpression volnych("není místo \\(volných (\\d+)[,.](\\d) MB\\)");
            const QRegularExpressionMatch m = volnych.match(e.Description);
            QVERIFY2(m.hasMatch(), qPrintable(e.Description));
            struct statvfs v {};
            QCOMPARE(::statvfs(QFile::encodeName(mezipamet.cesta()).constData(), &v), 0);
            const double ma = m.captured(1).toInt() + m.captured(2).toInt() / 10.0;
            const double je = double(v.f_bavail) * v.f_frsize / (1 << 20);
            QVERIFY2(qAbs(ma - je) < 0.15 && je > 3, qPrintable(QString("told %1 MB, free %2 MB").arg(ma).arg(je)));
        }
    }

    // Every value comes back exactly: numbers of 17 digits and at each edge of their columns,
    // dates at both ends, texts of combining marks and beyond the BMP. A restore, a backup of
    // it and a second restore give identical tables, and the two backups identical rows.
    void hodnotyPresne()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Database &d = data.d();
        const double single = std::numeric_limits<float>::max(), nejmensiSingle = std::numeric_limits<float>::denorm_min();
        const double vFloat = std::numeric_limits<double>::max(), nejmensiFloat = std::numeric_limits<double>::denorm_min();
        d.VlozRadky("F_VyfB", {"Inter", "Radek", "Mnozstvi", "ProcDane", "KcMJ", "Pozn"},
                    {{1, 32767, 0.12345678901234567, single, 922337203685477LL, QString("e\u0301\u030c 😀")},
                     {1, -32768, -vFloat, -single, -922337203685477LL, QString("")},
                     {2, 1, vFloat, nejmensiSingle, QString("0.0001"), QString("x")},
                     {3, 1, nejmensiFloat, 0.1f, QString("12345678.1234"), QString("O'Brien")}});
        d.Execute("INSERT INTO K_Katalog (Inter, Od, \"do\") VALUES (10, '0001-01-01', '9999-12-31 23:59:59'), "
                  "(11, '2026-12-17 10:20:30', NULL)");
        const QStringList t = {"F_VyfB", "K_Katalog"};
        const QString pred = vypis(d, t);
        const QString z1 = data.slozka().file("z1.mdb"), z2 = data.slozka().file("z2.mdb");
        BEZ_CHYBY(ZalohujDoSouboru(d, z1));
        BEZ_CHYBY(ObnovZeSouboru(z1, d));
        QCOMPARE(vypis(d, t), pred);
        BEZ_CHYBY(ZalohujDoSouboru(d, z2));
        BEZ_CHYBY(ObnovZeSouboru(z2, d));
        QCOMPARE(vypis(d, t), pred);
        QCOMPARE(vypis(*Database::openSqlite(z2), t), vypis(*Database::openSqlite(z1), t));
        // The data file holds each value to the bit, a server's real as the float it is.
        auto z = Database::openSqlite(z2);
        QCOMPARE(z->Scalar("SELECT Mnozstvi FROM F_VyfB WHERE Inter=1 AND Radek=32767").toDouble(), 0.12345678901234567);
        QCOMPARE(z->Scalar("SELECT ProcDane FROM F_VyfB WHERE Inter=1 AND Radek=32767").toDouble(), single);
        QCOMPARE(z->Scalar("SELECT ProcDane FROM F_VyfB WHERE Inter=2").toDouble(), nejmensiSingle);
        QCOMPARE(z->Scalar("SELECT Mnozstvi FROM F_VyfB WHERE Inter=2").toDouble(), vFloat);
        QCOMPARE(z->Scalar("SELECT Mnozstvi FROM F_VyfB WHERE Inter=3").toDouble(), nejmensiFloat);
        QCOMPARE(z->Scalar("SELECT Od || ' ' || \"do\" FROM K_Katalog WHERE Inter=10").toString(),
                 QString("0001-01-01 9999-12-31 23:59:59"));
    }

    // Each bound of a column as a pair of values in a backup: the edge goes in on this engine,
    // the next value is refused naming column and table before anything changes. SQLite keeps
    // what the start takes (a text over its width, a fraction in a whole-number column, a date
    // in another text, a NUL) as it is; the server refuses it.
    void meze_data()
    {
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QString>("sloupec");
        QTest::addColumn<QVariant>("hrana");
        QTest::addColumn<QVariant>("dalsi");
        QTest::addColumn<bool>("jenServer"); // the next value is refused on the server alone
        const double single = std::numeric_limits<float>::max(), inf = std::numeric_limits<double>::infinity();
        // The server reads a real's text into its float: what rounds to 0 there is refused.
        const double pulNejmensi = std::ldexp(1.0, -150);
        const QString slozene = QString("e\u0301").repeated(12) + "x"; // 25 characters, 13 letters
        QTest::newRow("INTEGER top") << "S_Param" << "Smlouva" << QVariant(2147483647LL) << QVariant(2147483648LL) << false;
        QTest::newRow("INTEGER bottom") << "S_Param" << "Smlouva" << QVariant(-2147483648LL) << QVariant(-2147483649LL) << false;
        QTest::newRow("SMALLINT top") << "S_Param" << "SmlouvaZalohaS" << QVariant(32767) << QVariant(32768) << false;
        QTest::newRow("SMALLINT bottom") << "S_Param" << "SmlouvaZalohaS" << QVariant(-32768) << QVariant(-32769) << false;
        QTest::newRow("Single top") << "S_Param" << "SmlouvaZalohaP" << QVariant(single) << QVariant(std::nextafter(single, inf)) << false;
        QTest::newRow("Single bottom") << "S_Param" << "SmlouvaZalohaP" << QVariant(-single) << QVariant(std::nextafter(-single, -inf))
                                       << false;
        QTest::newRow("Single near 0") << "S_Param" << "SmlouvaZalohaP" << QVariant(pulNejmensi)
                                       << QVariant(std::nextafter(pulNejmensi, 0.0)) << true;
        QTest::newRow("Single 1e-45") << "S_Param" << "SmlouvaZalohaP" << QVariant(1e-45)
                                      << QVariant(-std::nextafter(pulNejmensi, 0.0)) << true;
        QTest::newRow("whole number, fraction") << "S_Param" << "Smlouva" << QVariant(7) << QVariant(7.5) << true;
        QTest::newRow("SMALLINT, fraction") << "K_Katalog" << "PocetMist" << QVariant(40) << QVariant(40.5) << true;
        QTest::newRow("Float top") << "F_VyfB" << "Mnozstvi" << QVariant(std::numeric_limits<double>::max()) << QVariant(inf) << false;
        QTest::newRow("Float bottom") << "F_VyfB" << "Mnozstvi" << QVariant(-std::numeric_limits<double>::max()) << QVariant(-inf)
                                      << false;
        QTest::newRow("amount top") << "F_VyfB" << "KcMJ" << QVariant(922337203685477LL) << QVariant(922337203685478LL) << false;
        QTest::newRow("amount bottom") << "F_VyfB" << "KcMJ" << QVariant(-922337203685477LL) << QVariant(-922337203685478LL) << false;
        QTest::newRow("first date") << "F_Zakaz" << "DatNarozeni" << QVariant("0001-01-01") << QVariant("0000-12-31") << true;
        QTest::newRow("last date") << "F_Zakaz" << "DatNarozeni" << QVariant("9999-12-31 23:59:59.4")
                                   << QVariant("9999-12-31 23:59:59.5") << true;
        QTest::newRow("date and T") << "F_Zakaz" << "DatNarozeni" << QVariant("2026-12-17T10:00:00") << QVariant("2026-12-17T")
                                    << true;
        QTest::newRow("hours and minutes") << "F_Zakaz" << "DatNarozeni" << QVariant("2026-12-17 10:20")
                                           << QVariant("2026-12-17 10:2") << true;
        QTest::newRow("parts of a second") << "F_Zakaz" << "DatNarozeni" << QVariant("2026-12-17 10:20:30.123456")
                                           << QVariant("2026-12-17 10:20:30.1234567") << true;
        QTest::newRow("date as typed") << "F_Zakaz" << "DatNarozeni" << QVariant("1970-12-17") << QVariant("17.12.1970")
                                       << true;
        QTest::newRow("text at its width") << "F_Zakaz" << "Prijmeni" << QVariant(slozene) << QVariant(slozene + "\u0301") << true;
        const QString pozn = "Poznámka\nna dva řádky";
        QTest::newRow("memo and NUL") << "S_Param" << "SmlouvaPoznamka" << QVariant(pozn)
                                      << QVariant(QString(pozn).insert(3, QChar(0))) << true;
        // Bytes are written as a text of those bytes: a memo cut inside its last character.
        const QString znaky = "Záloha 😀";
        QTest::newRow("memo and UTF-8") << "S_Param" << "SmlouvaPoznamka" << QVariant(znaky)
                                        << QVariant(znaky.toUtf8().chopped(1)) << false;
        // The counter holds the next key: at its top it hands out none.
        QTest::newRow("key counter top") << "S_Param" << "Inter" << QVariant(2147483646LL) << QVariant(2147483647LL) << false;
    }
    void meze()
    {
        QFETCH(QString, tabulka);
        QFETCH(QString, sloupec);
        QFETCH(QVariant, hrana);
        QFETCH(QVariant, dalsi);
        QFETCH(bool, jenServer);
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Database &d = data.d();
        const QString soubor = data.slozka().file("zaloha.mdb");
        d.Execute("INSERT INTO F_Zakaz (Inter, Prijmeni) VALUES (1000, 'Novák')");
        d.Execute("INSERT INTO F_VyfB (Inter, Radek) VALUES (1000, 1)");
        d.Execute("INSERT INTO K_Katalog (Inter) VALUES (1000)");
        BEZ_CHYBY(ZalohujDoSouboru(d, soubor));
        const QString hodnota = dalsi.typeId() == QMetaType::QByteArray ? "CAST(? AS TEXT)" : "?";
        const QString zmena = "UPDATE " + tabulka + " SET " + sloupec + "=" + hodnota
                              + (tabulka == "S_Param" ? "" : " WHERE Inter=1000");
        const QString cteni = "SELECT " + sloupec + " FROM " + tabulka + (tabulka == "S_Param" ? "" : " WHERE Inter=1000");
        Database::openSqlite(soubor)->Execute(zmena, {hrana});
        BEZ_CHYBY(ObnovZeSouboru(soubor, d));
        const QVariant vzato = d.Scalar(cteni);
        // The server reads a real's text into a float, and hands it over as its shortest text.
        if (sloupec == "SmlouvaZalohaP" && TestDatabaze::postgres())
            QCOMPARE(float(vzato.toDouble()), std::strtof(QByteArray::number(hrana.toDouble(), 'g', 17).constData(), nullptr));
        else if (hrana.typeId() == QMetaType::QString && vzato.typeId() != QMetaType::QString)
            // Its date keeps whole seconds, rounded.
            QCOMPARE(vzato.toDateTime(), QDateTime::fromString(hrana.toString().left(19), Qt::ISODate));
        else if (hrana.typeId() == QMetaType::QString)
            QCOMPARE(vzato.toString(), hrana.toString());
        else
            QCOMPARE(vzato.toDouble(), hrana.toDouble());

        {
            // As another writer stored it: the program's statements refuse a NUL.
            auto z = Database::openSqlite(soubor);
            z->NulPovolen(true);
            z->Execute(zmena, {dalsi});
        }
        const QString pred = vypis(d, {tabulka});
        if (jenServer && !TestDatabaze::postgres()) {
            BEZ_CHYBY(ObnovZeSouboru(soubor, d));
            QCOMPARE(d.Scalar(cteni), dalsi);
            return;
        }
        try {
            ObnovZeSouboru(soubor, d);
            QFAIL("restored");
        } catch (const KelvorError &e) {
            QVERIFY2(e.Description.contains("Sloupec " + sloupec + " tabulky " + tabulka + " "), qPrintable(e.Description));
        }
        QCOMPARE(vypis(d, {tabulka}), pred);
    }

    // Keys as both engines keep them: 'CZ' beside 'CZ ', a number beside its text in a column
    // declared without a type refused as one key.
    void klice()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Database &d = data.d();
        const QString soubor = data.slozka().file("zaloha.mdb");
        d.Execute("INSERT INTO K_Staty (Inter, Stat) VALUES (1000, 'QQ'), (1001, 'QQ ')");
        ZalohujDoSouboru(d, soubor);
        ObnovZeSouboru(soubor, d);
        QCOMPARE(d.Scalar("SELECT count(*) FROM K_Staty WHERE Stat LIKE 'QQ%'").toInt(), 2);
        {
            auto z = Database::openSqlite(soubor);
            z->Execute("ALTER TABLE K_Staty RENAME TO puvodni");
            z->Execute("CREATE TABLE K_Staty (Inter INTEGER, Stat, Popis VARCHAR(50))");
            z->Execute("INSERT INTO K_Staty SELECT Inter, Stat, Popis FROM puvodni");
            z->Execute("DROP TABLE puvodni");
            z->Execute("INSERT INTO K_Staty (Inter, Stat) VALUES (1002, 123), (1003, '123')");
        }
        try {
            ObnovZeSouboru(soubor, d);
            QFAIL("restored");
        } catch (const KelvorError &e) {
            QVERIFY2(e.Description.contains("Tabulka K_Staty obsahuje více řádků s klíčem Stat = "), qPrintable(e.Description));
        }
    }

    // A backup whose file keeps its texts in UTF-16 is judged by its characters: restored whole;
    // a NUL in one of its texts is carried onto SQLite and found for the server as in any other.
    void zalohaVUtf16()
    {
        TestDatabaze data(TestDatabaze::PrvniInstalace);
        Database &d = data.d();
        d.Execute("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno) VALUES (1000, 'Nováková', 'Žofie 😀')");
        const QString utf8 = data.slozka().file("utf8.mdb"), soubor = data.slozka().file("utf16.mdb");
        ZalohujDoSouboru(d, utf8);
        // The same rows in a file of UTF-16, through the sqlite3 client's dump.
        if (QProcess::execute("sqlite3", {utf8, ".output " + soubor + ".sql", ".dump"}) != 0)
            QSKIP("the sqlite3 client is not installed");
        QCOMPARE(QProcess::execute("sqlite3", {soubor, "PRAGMA encoding='UTF-16le'", ".read " + soubor + ".sql"}), 0);
        QCOMPARE(Database::openSqlite(soubor)->Scalar("PRAGMA encoding").toString(), QString("UTF-16le"));
        const QString pred = vypis(d, {"F_Zakaz"});
        ObnovZeSouboru(soubor, d);
        QCOMPARE(vypis(d, {"F_Zakaz"}), pred);
        Database::openSqlite(soubor)->Execute("UPDATE F_Zakaz SET Jmeno=Jmeno || char(0) || 'x' WHERE Inter=1000");
        if (!TestDatabaze::postgres()) {
            ObnovZeSouboru(soubor, d);
            QCOMPARE(d.Scalar("SELECT Jmeno FROM F_Zakaz WHERE Inter=1000").toString(), QString("Žofie 😀") + QChar(0) + "x");
            return;
        }
        try {
            ObnovZeSouboru(soubor, d);
            QFAIL("restored");
        } catch (const KelvorError &e) {
            QVERIFY2(e.Description.endsWith("\nSloupec Jmeno tabulky F_Zakaz obsahuje text se znakem NUL, který databáze na "
                                            "serveru neuloží, poprvé v řádku s klíčem Inter = 1000."), qPrintable(e.Description));
        }
    }
};

QTEST_MAIN(TestZaloha)
#include "tst_zaloha.moc"
