#include <QtTest>
#include "DruhaStanice.h"
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/RegistraceSpravy.h"
#include "ScriptedPrompt.h"
#include "mainwindow/Relace.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/Start.h"
#include "core/Konverze.h"
#include "core/Oprava.h"
#include "core/data/Instalace.h"
#include "core/data/Schema.h"
#include "core/data/Zaloha.h"
#include "core/data/KontrolaDat.h"
#include "TestDatabaze.h"
#include "mainwindow/ZalohaDat.h"
#include "mainwindow/Prava.h"
#include "mainwindow/frmMain.h"
#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <sys/file.h>

using namespace ZalohaDat;

// Every table's rows as sorted texts: two data files hold the same data when these match.
static QMap<QString, QStringList> obsah()
{
    QMap<QString, QStringList> out;
    for (const QString &t : db().Tabulky()) {
        QStringList rows;
        QSqlQuery q = db().OpenRecordset("select * from " + db().quoteId(t));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join('\t');
        }
        rows.sort();
        out.insert(t, rows);
    }
    return out;
}

// The first table whose rows differ between two states, with its rows; empty when they match.
static QString rozdil(const QMap<QString, QStringList> &ma, const QMap<QString, QStringList> &mela)
{
    if (ma.keys() != mela.keys())
        return "tables: " + ma.keys().join(", ") + "\nexpected: " + mela.keys().join(", ");
    for (auto i = mela.cbegin(); i != mela.cend(); ++i)
        if (ma.value(i.key()) != i.value())
            return i.key() + ":\n" + ma.value(i.key()).join("\n") + "\nexpected:\n" + i.value().join("\n");
    return {};
}

#define POROVNEJ(ma, mela)                                  \
    do {                                                    \
        const QString r = rozdil(ma, mela);                 \
        QVERIFY2(r.isEmpty(), qPrintable(r));               \
    } while (false)

// Changes in several tables, so that a restore has something to undo.
// The user's cache folder of a test, where backups make their private copies of the data.
class MistniSlozka
{
public:
    MistniSlozka() : m_puvodni(qgetenv("XDG_CACHE_HOME")) { qputenv("XDG_CACHE_HOME", m_slozka.path().toUtf8()); }
    ~MistniSlozka() { qputenv("XDG_CACHE_HOME", m_puvodni); }
    QString cesta() const { return m_slozka.path(); }
    QStringList obsah() const
    {
        return QDir(SlozkaMistnichKopii()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_slozka;
    QByteArray m_puvodni;
};

static QByteArray obsahSouboru(const QString &soubor)
{
    QFile f(soubor);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A data file of version 3.1 as a backup: few tables, fewer and other columns, a customer
// without a key (which the conversion leaves out); with Duplicita two customers of one key,
// which no conversion can take.
static void souborVerze31(const QString &soubor, bool Duplicita)
{
    QVERIFY(QDir().mkpath(QFileInfo(soubor).path()));
    auto d = Database::openSqlite(soubor);
    for (const QString &sql : QStringList{
             "CREATE TABLE S_Param (Inter INTEGER, Smlouva INTEGER, Faktura INTEGER, Verze VARCHAR(10))",
             "INSERT INTO S_Param VALUES (50, 0, 1, '3.1.0')",
             "CREATE TABLE F_Zakaz (Inter INTEGER, Prijmeni VARCHAR(25), Jmeno VARCHAR(25), Poznamka VARCHAR(50))",
             "INSERT INTO F_Zakaz VALUES (10, 'Novák', 'Jan', 'x'), (NULL, 'Bez klíče', '', 'z'), (11, 'Svoboda', NULL, 'y')",
             "CREATE TABLE K_Katalog (Inter INTEGER, Nazev VARCHAR(65), Od DATE, Cena NUMERIC(19,4), Typ VARCHAR(1))",
             "INSERT INTO K_Katalog VALUES (20, 'Alpy', '2024-07-01', 10000, 'Z')"})
        d->Execute(sql);
    if (Duplicita)
        d->Execute("INSERT INTO F_Zakaz VALUES (10, 'Dvořák', 'Petr', '')");
}

// An agency's details in the code list 'cestovky' of a data file of version 3.1.2, longer than
// the 50 characters of S_CisB.Popis.
// The next step of a backup that only the server refuses.
static const QString NaServerNe = "Obnovte ji na samostatné pracovní stanici, nebo v datech, ze kterých vznikla, opravte "
                                  "uvedené hodnoty a vytvořte zálohu znovu.";

static const QString DlouhyPopis = "Cestovní kancelář Sluníčko s.r.o., Dlouhá 12, Praha 1, 110 00, Jana Nováková, 222333444";

// A data file of version 3.1.2: the data of 3.1 with the code list 'cestovky', one of whose texts
// is longer than its column, and values of each kind: dates with and without a time, amounts of
// four decimals, texts with diacritics, NULL.
static void souborVerze312(const QString &soubor)
{
    souborVerze31(soubor, false);
    auto d = Database::openSqlite(soubor);
    for (const QString &sql : QStringList{
             "UPDATE S_Param SET Verze='3.1.2'",
             "CREATE TABLE S_CisB (Ciselnik VARCHAR(25), Tridit SMALLINT, Hodnota VARCHAR(50), Ext1 VARCHAR(20), "
             "Ext2 VARCHAR(20), Popis VARCHAR(255))",
             "INSERT INTO K_Katalog VALUES (21, 'Řím a okolí', '2024-08-01 06:30:00', 12345.6789, 'P'), "
             "(22, NULL, NULL, NULL, NULL)"})
        d->Execute(sql);
    d->Execute("INSERT INTO S_CisB VALUES ('cestovky', 1, 'SLU', '', '', ?), ('cestovky', 2, 'KRA', '', '', 'Krátká, Praha')",
               {DlouhyPopis});
}

// The table Tabulka of d made again with the schema's columns, Sloupec declared as Typ, with its
// key or without, keeping its rows.
static void predelejTabulku(Database &d, const QString &Tabulka, const QString &Sloupec, const QString &Typ, bool Klic)
{
    const TabulkaDef &t = *najdiTabulku(Tabulka);
    QStringList sloupce;
    for (const SloupecDef &s : t.sloupce)
        sloupce << s.nazev + ' ' + (s.nazev == Sloupec ? Typ : d.nazevTypu(s.typ, s.delka));
    if (Klic)
        sloupce << "PRIMARY KEY (" + t.pk.join(", ") + ")";
    d.Execute("alter table " + Tabulka + " rename to puvodni");
    d.Execute("create table " + Tabulka + " (" + sloupce.join(", ") + ")");
    d.Execute("insert into " + Tabulka + " select * from puvodni");
    d.Execute("drop table puvodni");
}

static void zmenData()
{
    db().Execute("update s_param set smlouva=smlouva+100");
    db().Execute("delete from s_funkce");
    db().Execute("insert into s_cisb (ciselnik,tridit,hodnota,ext1,ext2,popis) values ('mesta',999,'Nové','','','')");
}

// A window that keeps itself open, as a form with unsaved changes does when told No.
class Tvrdohlave : public QWidget
{
protected:
    void closeEvent(QCloseEvent *e) override { e->ignore(); }
};

class TestZaloha : public QObject
{
    Q_OBJECT
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<TestDatabaze> m_t;

    QString soubor(const QString &nazev) const { return m_t->slozka().file(nazev); }
    // The menu's backup and restore, with what the test looks into.
    ZasahyZalohy m_z;
    void Zaloha(Misto m) { ZalohaDat::Zaloha(m, m_z); }
    void Obnova(Misto m) { ZalohaDat::Obnova(m, m_z); }
    // The restore from disk, and the lines it wrote into the log meanwhile.
    QStringList zaznamObnovy()
    {
        static QStringList zaznam;
        zaznam.clear();
        const QtMessageHandler puvodni =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { zaznam << m; });
        Obnova(Disk);
        qInstallMessageHandler(puvodni);
        return zaznam;
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<FixedClock>(QDate(2024, 5, 6));
        m_t = std::make_unique<TestDatabaze>(TestDatabaze::PrvniInstalace);
        m_t->nastavJakoDb();
        m_t->zapisInstalaci(TestDatabaze::postgres());
        App::Stanice = "PC1";
        App::Login = "admin";
        App::VerzeProgramu = db().Scalar("select verze from s_param").toString();
        PrihlasStanici();
    }
    void cleanup()
    {
        m_z = {};
        if (dbOtevrena())
            OdhlasStanici();
        odeberDb().reset();
        m_t.reset();
        m_clock.reset();
    }

    void zalohaAObnova_data()
    {
        QTest::addColumn<int>("misto");
        QTest::addColumn<QString>("slozka");
        QTest::addColumn<QString>("hotovo");
        QTest::addColumn<QString>("obnoveno");
        QTest::newRow("disk") << int(Disk) << "zaloha" << "Záloha byla provedena na pevný disk do adresáře %1."
                              << "Obnova dat z disku proběhla úspěšně.";
        QTest::newRow("disketa") << int(Disketa) << "A" << "Záloha na disketu byla provedena."
                                 << "Obnova dat z diskety proběhla úspěšně.";
    }
    // Backup, change, restore: every table as it was at the backup, the station signed in. A
    // server's backup is a data file too.
    void zalohaAObnova()
    {
        QFETCH(int, misto);
        QFETCH(QString, slozka);
        QFETCH(QString, hotovo);
        QFETCH(QString, obnoveno);
        const Misto m = Misto(misto);
        QCOMPARE(Slozka(m), soubor(slozka));
        const auto predZalohou = obsah();
        {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            Zaloha(m);
            QCOMPARE(p.texts().value(1), hotovo.contains("%1") ? hotovo.arg(soubor(slozka)) : hotovo);
            QCOMPARE(p.shown.value(1).icon, Prompt::Information);
            // The hourglass shows while the files are copied only.
            QCOMPARE(QApplication::overrideCursor(), nullptr);
        }
        QVERIFY(QFile::exists(soubor(slozka + "/VexData.mdb")));
        QVERIFY(!QFile::exists(soubor(slozka + "/VexData.mdb.novy")));
        zmenData();
        db().Execute("update s_param set cislovatfa=0");
        App::CislovatFa = false;
        const auto poZmene = obsah();
        QVERIFY(poZmene != predZalohou);
        {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            Obnova(m);
            QCOMPARE(p.texts().value(1), this->obnoveno(obnoveno));
            QVERIFY(p.unexpected.isEmpty());
            QCOMPARE(QApplication::overrideCursor(), nullptr);
        }
        POROVNEJ(obsah(), predZalohou);
        // The data it replaced, a server's too, are kept as a whole data file, its owner's only.
        auto pred = OtevriDatovySoubor(soubor("VexData.zdb"));
        QCOMPARE(pred->Scalar("select count(*) from s_funkce").toInt(), 0);
        QCOMPARE(pred->Scalar("select count(*) from s_cisb where hodnota='Nové'").toInt(), 1);
        if (TestDatabaze::postgres())
            QCOMPARE(QFile::permissions(soubor("VexData.zdb")) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(App::CislovatFa, db().Scalar("select cislovatfa from s_param").toInt() != 0);
        QCOMPARE(db().Scalar("select count(*) from s_kont where stanice='PC1' and aplkod=''").toInt(), 1);
        QVERIFY(db().ExistujeTabulka("tmp_PC1"));
    }

    // The backup takes the data file's place; the previous data file is kept aside.
    void obnovaSouboru()
    {
        if (TestDatabaze::postgres())
            QSKIP("A database server has no data file to replace.");
        zalohuj();
        zmenData();
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        QVERIFY(p.unexpected.isEmpty());
        QCOMPARE(db().fileName(), soubor("VexData.mdb"));
        QVERIFY(QFile::exists(soubor("VexData.zal")));
        auto stary = Database::openSqlite(soubor("VexData.zdb"));
        QCOMPARE(stary->Scalar("select count(*) from s_funkce").toInt(), 0);
        QVERIFY(db().Scalar("select count(*) from s_funkce").toInt() > 0);
    }

    // A backup is its owner's only; the restored data file stays open to whom the old one was.
    void pravaSouboru()
    {
        if (TestDatabaze::postgres())
            QSKIP("A database server has no data file to replace.");
        const QFile::Permissions vse = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                       | QFile::ExeOther;
        const QFile::Permissions sdilena = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(soubor("VexData.mdb"), sdilena));
        QVERIFY(QDir().mkpath(soubor("zaloha")));
        // An older backup that others could read.
        QVERIFY(QFile::copy(soubor("VexData.mdb"), soubor("zaloha/VexData.mdb")));
        QVERIFY(QFile::setPermissions(soubor("zaloha/VexData.mdb"), sdilena));
        zalohuj();
        QCOMPARE(QFile::permissions(soubor("zaloha/VexData.mdb")) & vse, QFile::ReadOwner | QFile::WriteOwner);
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        QCOMPARE(p.texts().value(1), obnoveno());
        QCOMPARE(QFile::permissions(soubor("VexData.mdb")) & vse, sdilena);
    }

    // A second backup replaces the first; the diskette folder comes from KelvorCK.ini.
    void druhaZalohaNahradiPrvni()
    {
        QSettings(soubor("KelvorCK.ini"), QSettings::IniFormat).setValue("Archivace/Disketa", "mechanika");
        QCOMPARE(Slozka(Disketa), soubor("mechanika"));
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok).answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disketa);
        db().Execute("update s_param set smlouva=4711");
        Zaloha(Disketa);
        QVERIFY(p.unexpected.isEmpty());
        auto kopie = Database::openSqlite(soubor("mechanika/VexData.mdb"));
        QCOMPARE(kopie->Scalar("select smlouva from s_param").toInt(), 4711);
        QCOMPARE(QDir(soubor("mechanika")).entryList(QDir::Files), QStringList{"VexData.mdb"});
    }

    // No to a question changes nothing and shows nothing more.
    void neZmeniNic()
    {
        const auto pred = obsah();
        ScriptedPrompt p;
        p.answer(Prompt::No).answer(Prompt::No);
        Zaloha(Disk);
        Obnova(Disk);
        QCOMPARE(p.shown.size(), 2);
        QCOMPARE(p.shown[0].title, QString("Záloha dat na disk"));
        QCOMPARE(p.shown[1].title, QString("Obnova dat z disku"));
        QVERIFY(!QFileInfo::exists(soubor("zaloha")));
        POROVNEJ(obsah(), pred);
    }

    void bezZalohy()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        QCOMPARE(p.texts().value(1), "Disk neobsahuje adresář  " + soubor("zaloha") + "  se soubory zálohy.");
        QCOMPARE(p.shown.value(1).icon, Prompt::Exclamation);
        p.clear();
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disketa);
        QCOMPARE(p.texts().value(1), QString("Disketa neobsahuje soubory zálohy."));
    }

    // A backup larger than the diskette is refused; nothing is written.
    void kapacitaDiskety()
    {
        db().Execute("create table velka (t TEXT)");
        db().Execute("insert into velka (t) values (?)", {QString(KapacitaDiskety, 'x')});
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disketa);
        QCOMPARE(p.texts().value(1), QString("Zálohu na disketu nelze provést. Soubory zálohy přesahují kapacitu diskety.\n"
                                             "Použijte zálohu na pevný disk."));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(p.shown.value(1).title, QString("Záloha dat na disketu"));
        QVERIFY(QDir(soubor("A")).isEmpty());
        // Smaller again, it fits: what counts is the copy, which leaves out the free space of
        // a data file.
        db().Execute("drop table velka");
        p.clear();
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disketa);
        QVERIFY(QFile::exists(soubor("A/VexData.mdb")));
    }

    // The backup is written into a slow target (a USB stick, a share) without holding the data:
    // another station saves again and again while the target is written, and every save
    // succeeds. The backup holds the data as they were when it was made.
    void ukladaniBehemPomaleZalohy()
    {
        auto pc2 = m_t->otevri();
        const int smlouva = db().Scalar("select smlouva from s_param").toInt();
        int ulozeno = 0;
        QString chyba;
        m_z.PoBloku = [&](const QString &cil) {
            QVERIFY2(cil.startsWith(soubor("A/")), qPrintable(cil));
            for (int i = 0; i < 10 && chyba.isEmpty(); ++i) {
                try {
                    pc2->Execute("update s_param set smlouva=smlouva+1");
                    ++ulozeno;
                } catch (const KelvorError &e) {
                    chyba = e.Description;
                }
            }
        };
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disketa);
        QVERIFY2(chyba.isEmpty(), qPrintable(chyba));
        QVERIFY(ulozeno >= 10);
        QCOMPARE(p.texts().value(1), QString("Záloha na disketu byla provedena."));
        QCOMPARE(db().Scalar("select smlouva from s_param").toInt(), smlouva + ulozeno);
        QCOMPARE(Database::openSqlite(soubor("A/VexData.mdb"))->Scalar("select smlouva from s_param").toInt(), smlouva);
    }

    // A backup whose target fails (a full disk, a stick pulled out) says so and leaves the
    // older backup as it was, with nothing beside it nor in the private folder of its copy.
    void nepovedenaZalohaNicNenecha()
    {
        const MistniSlozka mistni;
        {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            Zaloha(Disketa);
        }
        const int smlouva = db().Scalar("select smlouva from s_param").toInt();
        db().Execute("update s_param set smlouva=smlouva+1");
        m_z.PoBloku = [](const QString &cil) {
            throw KelvorError(28, "Zaloha", QString("Soubor %1 nelze zapsat.\nNa zařízení není volné místo").arg(cil));
        };
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disketa);
        QVERIFY2(p.texts().value(1).startsWith("Při provádění zálohy došlo k chybě. Záloha nebyla provedena.\n"
                                               "Zkontrolujte zda je na disketě dostatek místa.\nSoubor "),
                 qPrintable(p.texts().value(1)));
        QCOMPARE(QDir(soubor("A")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"VexData.mdb"});
        QCOMPARE(Database::openSqlite(soubor("A/VexData.mdb"))->Scalar("select smlouva from s_param").toInt(), smlouva);
        QCOMPARE(mistni.obsah(), QStringList{".zamek"});
    }

    // Two stations back up into one folder at once: one is held in the middle of writing its copy
    // while the other completes. Each is told the truth, the last to finish stays, whole, and
    // nothing is left beside it.
    void dveZalohyNaraz()
    {
        const QString cil = soubor("zaloha/VexData.mdb");
        const int smlouva = db().Scalar("select smlouva from s_param").toInt();
        QStringList kopie;
        m_z.PoBloku = [&](const QString &k) {
            if (kopie.contains(k))
                return;
            kopie << k;
            if (kopie.size() > 1)
                return;
            // The data of the other station's backup have moved on meanwhile.
            db().Execute("update s_param set smlouva=smlouva+1");
            Zaloha(Disk);
            QCOMPARE(Database::openSqlite(cil)->Scalar("select smlouva from s_param").toInt(), smlouva + 1);
        };
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Yes).answer(Prompt::Ok).answer(Prompt::Ok);
        Zaloha(Disk);
        const QString otazka = "Provést zálohu dat na disk?";
        const QString hotovo = "Záloha byla provedena na pevný disk do adresáře " + soubor("zaloha") + ".";
        QCOMPARE(p.texts(), (QStringList{otazka, otazka, hotovo, hotovo}));
        QCOMPARE(kopie.size(), 2);
        QVERIFY2(kopie[0].startsWith(cil + ".") && kopie[1].startsWith(cil + "."), qPrintable(kopie.join(", ")));
        auto zaloha = Database::openSqlite(cil);
        QCOMPARE(zaloha->Scalar("PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(zaloha->Scalar("select smlouva from s_param").toInt(), smlouva);
        QCOMPARE(QDir(soubor("zaloha")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"VexData.mdb"});
    }

    // A copy that reached the folder damaged (half written, as when another writer cut in) does
    // not replace the backup: the older one stays, and the message says what the check found.
    void poskozenaKopieNechaStarou()
    {
        zalohuj();
        const QByteArray stara = obsahSouboru(soubor("zaloha/VexData.mdb"));
        db().Execute("update s_param set smlouva=smlouva+1");
        m_z.PoBloku = [](const QString &kopie) {
            QFile f(kopie);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(f.size() / 2));
        };
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disk);
        const QString text = p.texts().value(1);
        QVERIFY2(text.startsWith("Při provádění zálohy došlo k chybě. Záloha nebyla provedena.\n"
                                 "Zkontrolujte zda je na disku dostatek místa.\nKopie dat zapsaná pro soubor "
                                 + soubor("zaloha/VexData.mdb") + " není platný datový soubor; soubor "
                                 + soubor("zaloha/VexData.mdb") + " zůstal beze změny.\n"),
                 qPrintable(text));
        QCOMPARE(p.shown.value(1).title, QString("Kelvor CK"));
        QVERIFY(obsahSouboru(soubor("zaloha/VexData.mdb")) == stara);
        QCOMPARE(QDir(soubor("zaloha")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"VexData.mdb"});
    }

    // Copies that killed backups left beside the backup go at the next backup and at the start's
    // clean-up; a copy still being written never: its lock is held (by another open of the same
    // process here, which the locks tell apart). The start's clean-up while a backup runs keeps
    // that backup's copies and the private folder whole; once they are let go, the next clean-up
    // takes what is left.
    void zbytkyKopiiZaloh()
    {
        const MistniSlozka mistni;
        const QString cil = soubor("zaloha/VexData.mdb");
        QVERIFY(QDir().mkpath(soubor("zaloha")));
        const auto zbytek = [](const QString &f) {
            QFile z(f);
            return z.open(QIODevice::WriteOnly) && z.write("SQLite format 3") > 0;
        };
        // Of this version and of an older one, which named it so.
        QVERIFY(zbytek(cil + ".4711-zabita.novy"));
        QVERIFY(zbytek(cil + ".novy"));
        QFile pise(cil + ".4712-pise.novy");
        QVERIFY(pise.open(QIODevice::WriteOnly) && ::flock(pise.handle(), LOCK_EX | LOCK_NB) == 0);
        const QString zabitaMistni = QDir(SlozkaMistnichKopii()).filePath("kopie-zabita");
        const auto startUklidi = [&] {
            UklidMistniKopie();
            UklidKopieZalohy(cil);
        };
        bool bezela = false;
        m_z.PoBloku = [&](const QString &kopie) {
            bezela = true;
            QVERIFY(QDir().mkpath(zabitaMistni) && zbytek(zabitaMistni + "/VexData.mdb"));
            const QStringList mistniPred = mistni.obsah();
            QCOMPARE(mistniPred.size(), 3);
            startUklidi();
            QCOMPARE(mistni.obsah(), mistniPred);
            QStringList pisou{QFileInfo(kopie).fileName(), "VexData.mdb.4712-pise.novy"};
            pisou.sort();
            QCOMPARE(QDir(soubor("zaloha")).entryList({"*.novy"}, QDir::Files), pisou);
        };
        zalohuj();
        m_z.PoBloku = {};
        QVERIFY(bezela);
        QCOMPARE(QDir(soubor("zaloha")).entryList(QDir::Files), (QStringList{"VexData.mdb", "VexData.mdb.4712-pise.novy"}));
        QCOMPARE(Database::openSqlite(cil)->Scalar("PRAGMA quick_check").toString(), QString("ok"));
        startUklidi();
        QCOMPARE(mistni.obsah(), QStringList{".zamek"});
        QVERIFY(QFile::exists(pise.fileName()));
        pise.close();
        startUklidi();
        QCOMPARE(QDir(soubor("zaloha")).entryList(QDir::Files), QStringList{"VexData.mdb"});
    }

    // On a file system without such locks (a share answering ENOLCK) a leftover copy cannot be
    // told from one still being written: it stays, and the backup is made beside it.
    void zbytekBezZamku()
    {
        const MistniSlozka mistni;
        QVERIFY(QDir().mkpath(soubor("zaloha")));
        {
            QFile zbytek(soubor("zaloha/VexData.mdb.4711-zabita.novy"));
            QVERIFY(zbytek.open(QIODevice::WriteOnly) && zbytek.write("SQLite format 3") > 0);
        }
        m_z.ZamekZbytku = [](int) {
            errno = ENOLCK;
            return -1;
        };
        zalohuj();
        QCOMPARE(QDir(soubor("zaloha")).entryList(QDir::Files),
                 (QStringList{"VexData.mdb", "VexData.mdb.4711-zabita.novy"}));
    }

    // What a backup killed mid-copy left (a whole private copy of the data) goes at the next
    // backup, but not while another backup still makes its copy. The folder is its owner's only.
    void zbytekKopieZmizi()
    {
        const MistniSlozka mistni;
        auto probiha = std::make_unique<MistniKopie>();
        const auto kopie = [](const QString &Soubor) {
            QFile f(Soubor);
            return f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") > 0;
        };
        QVERIFY(kopie(probiha->soubor("VexData.mdb")));
        const QString zbytek = QDir(SlozkaMistnichKopii()).filePath("kopie-zabita");
        QVERIFY(QDir().mkpath(zbytek));
        QVERIFY(kopie(zbytek + "/VexData.mdb"));
        for (bool souBeh : {true, false}) {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            Zaloha(Disketa);
            QCOMPARE(p.texts().value(1), QString("Záloha na disketu byla provedena."));
            QCOMPARE(QFileInfo::exists(zbytek), souBeh);
            if (souBeh) {
                QVERIFY(QFileInfo::exists(probiha->soubor("VexData.mdb")));
                probiha.reset();
            }
        }
        QCOMPARE(mistni.obsah(), QStringList{".zamek"});
        QCOMPARE(QFile::permissions(SlozkaMistnichKopii()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                              | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    // A diskette folder that is the data folder, however it is written, would take the backup
    // over the open data file: backup and restore refuse it and leave the data as they are.
    void disketaVeSlozceDat_data()
    {
        QTest::addColumn<QString>("disketa");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("through its parent") << "A/..";
        QTest::newRow("absolute") << "%1";
        QTest::newRow("link to it") << "odkaz";
        QTest::newRow("its data file linked") << "B";
    }
    void disketaVeSlozceDat()
    {
        QFETCH(QString, disketa);
        if (disketa == "B" && TestDatabaze::postgres())
            QSKIP("the server's data are no file to link");
        QVERIFY(QDir().mkpath(soubor("A")));
        QVERIFY(QFile::link(m_t->slozka().path(), soubor("odkaz")));
        QVERIFY(QDir().mkpath(soubor("B")));
        QVERIFY(QFile::link(soubor("VexData.mdb"), soubor("B/VexData.mdb")));
        QFile ini(soubor("KelvorCK.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Archivace]\nDisketa=" + disketa.arg(m_t->slozka().path()).toUtf8() + "\n");
        ini.close();
        const QString nazev = QDir::toNativeSeparators(Slozka(Disketa));
        const QString nastavit = "\nNastavte pro disketu jinou složku: klíč Disketa v oddílu [Archivace] souboru "
                                 + QDir::toNativeSeparators(soubor("KelvorCK.ini")) + ".";
        db().Execute("update s_param set smlouva=4711");
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok).answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disketa);
        Obnova(Disketa);
        // A folder of its own whose file is the data file is named by that file.
        const QString linkovany = "soubor " + QDir::toNativeSeparators(soubor("B/VexData.mdb")) + " je odkazem na datový "
                                  "soubor programu " + QDir::toNativeSeparators(soubor("VexData.mdb")) + ", ne ";
        QCOMPARE(p.texts().value(1), "Zálohu dat nelze provést: " + (disketa == "B" ? linkovany + "souborem zálohy."
                                         : "složka " + nazev + " je složkou dat programu a záloha by přepsala data, se "
                                           "kterými program pracuje.") + nastavit);
        QCOMPARE(p.shown.value(1).icon, Prompt::Exclamation);
        QCOMPARE(p.texts().value(3), "Obnovu dat nelze provést: " + (disketa == "B" ? linkovany + "zálohou."
                                         : "složka " + nazev + " je složkou dat programu, ne složkou zálohy.") + nastavit);
        QVERIFY(p.unexpected.isEmpty());
        QCOMPARE(db().Scalar("select smlouva from s_param").toInt(), 4711);
        QVERIFY(!QFile::exists(soubor("VexData.mdb.novy")));
        if (TestDatabaze::postgres())
            return;
        // What is saved afterwards is in the data file that the next start opens.
        db().Execute("update s_param set smlouva=4712");
        QCOMPARE(Database::openSqlite(soubor("VexData.mdb"))->Scalar("select smlouva from s_param").toInt(), 4712);
    }
    // Another station that runs keeps the data; one that died does not.
    void jinaZivaStanice()
    {
        zalohuj();
        db().Execute("insert into s_kont (stanice,login,dprihlas,aplkod,aplikace) values ('PC3','petr','2024-05-01','','')");
        DruhaStanice pc2(*m_t, "PC2", "jana");
        QVERIFY(pc2.ok());
        zmenData();
        const auto pred = obsah();
        {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            Obnova(Disk);
            QCOMPARE(p.texts().value(1), QString("Obnovu dat nelze provést, protože data má otevřena jiný spuštěný "
                                                 "program.\nUkončete program na ostatních stanicích a spusťte jej znovu."));
        }
        POROVNEJ(obsah(), pred);
        QVERIFY(pc2.skonci());
        // PC2 has ended; PC3 never ran.
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        QCOMPARE(p.texts().value(1), obnoveno());
    }

    // A restore that fails leaves the data as they were, open, and the station signed in; the
    // message says that nothing was restored.
    void chybaObnovy_data()
    {
        QTest::addColumn<QString>("zaloha");
        QTest::addColumn<QString>("popis");    // a part of the error on a data file
        QTest::addColumn<QString>("popisPg");  // on a database server
        QTest::newRow("no file") << "zadna" << "nebyl nalezen" << "nebyl nalezen";
        // Fails after the backup's rows are in place, at the restore's last step.
        QTest::newRow("last step fails") << "posledniKrok" << "pokus selhal" << "pokus selhal";
    }
    void chybaObnovy()
    {
        QFETCH(QString, zaloha);
        QFETCH(QString, popis);
        QFETCH(QString, popisPg);
        if (zaloha == "posledniKrok") {
            zalohuj();
            const QString posledni = TestDatabaze::postgres() ? "potvrzeni" : "prejmenovani VexData.obn";
            m_z.Krok = [posledni](const QString &krok) {
                if (krok == posledni)
                    throw KelvorError(Chyba::Soubor, "test", "pokus selhal");
            };
        } else {
            QDir().mkpath(soubor("zaloha"));
        }
        zmenData();
        const auto pred = obsah();
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        const QString text = p.texts().value(1);
        QVERIFY2(text.startsWith("Při obnově dat ze zálohy došlo k chybě. Obnova dat nebyla provedena.\n"
                                 "Zkontrolujte zda žádný uživatel nepracuje v aplikaci.\n"), qPrintable(text));
        QVERIFY2(text.contains(TestDatabaze::postgres() ? popisPg : popis, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(!text.contains("nepodařilo vrátit"), qPrintable(text));
        QCOMPARE(p.shown.value(1).title, QString("Kelvor CK"));
        POROVNEJ(obsah(), pred);
        QCOMPARE(db().Scalar("select count(*) from s_kont where stanice='PC1'").toInt(), 1);
    }

    // A backup folder that cannot be made is told with the system's cause.
    void slozkuNelzeVytvorit()
    {
        QFile soubor(this->soubor("soubor"));
        QVERIFY(soubor.open(QIODevice::WriteOnly));
        soubor.close();
        QSettings(this->soubor("KelvorCK.ini"), QSettings::IniFormat).setValue("Archivace/Disketa", "soubor/A");
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disketa);
        QCOMPARE(p.texts().value(1), "Při provádění zálohy došlo k chybě. Záloha nebyla provedena.\nZkontrolujte zda je na "
                                     "disketě dostatek místa.\nAdresář " + this->soubor("soubor/A")
                                     + " nelze vytvořit: Not a directory");
    }

    // A backup that the program could not work with is refused before anything is replaced,
    // checked where it lies and named, as the start checks data: the data file stays as it was
    // to the byte, a server's every table; the station stays signed in. The start finds the same
    // in the same file as its data file (on a server, in its data damaged the same way), in the
    // same words.
    void obnovaOdmitne_data()
    {
        QTest::addColumn<QString>("zaloha");
        QTest::addColumn<QString>("duvod");   // the sentence of the restore; %1 the backup, %2 the program's version
        QTest::addColumn<QString>("nalez");   // what the check found, in the restore's and the start's words
        QTest::addColumn<bool>("naStartu");   // the start refuses such data too, saying the same
        const QString poskozena = "Záloha %1 je poškozená nebo to není záloha dat programu Kelvor CK.";
        const QString cizi = "Záloha %1 není záloha dat programu Kelvor CK.";
        const QString verze = "Záloha %1: Verze dat %3 zapsaná v datovém souboru není platná.";
        QTest::newRow("two parameter rows") << "dvaParametry" << poskozena << "Tabulka S_Param má mít jeden řádek, má jich 2." << true;
        QTest::newRow("no parameter row") << "zadnyParametr" << poskozena << "Tabulka S_Param má mít jeden řádek, má jich 0." << true;
        QTest::newRow("customer column dropped") << "bezEmailu" << poskozena << "V tabulce F_Zakaz chybí sloupec Email." << true;
        QTest::newRow("parameter column dropped") << "bezCislovani" << poskozena << "V tabulce S_Param chybí sloupec CislovatFa." << true;
        QTest::newRow("key of another type") << "textovyKlic" << poskozena
                                             << "Sloupec Inter tabulky F_Zakaz je typu VARCHAR(10), program v něm čte celá čísla."
                                             << true;
        QTest::newRow("key declared REAL") << "realnyKlic" << poskozena
                                           << "Sloupec Inter tabulky F_Zakaz je typu REAL, program v něm čte celá čísla." << true;
        QTest::newRow("table missing") << "bezCen" << poskozena << "Chybí tabulka K_Cena." << true;
        QTest::newRow("a view for a table") << "pohled" << poskozena << "Chybí tabulka F_Organ." << true;
        QTest::newRow("a virtual table for a table") << "virtualni" << poskozena
                                                     << "Tabulka F_Organ je virtuální tabulka, ne tabulka s daty." << false;
        // What only the rows show: the start does not read every row.
        QTest::newRow("key missing, a duplicate") << "duplicita" << poskozena
                                                  << "Tabulka F_Zakaz obsahuje více řádků s klíčem Inter = 1000." << false;
        QTest::newRow("key of two columns missing, a duplicate")
            << "duplicitaDvou" << poskozena << "Tabulka K_Cena obsahuje více řádků s klíčem (InterKat, Poradi) = (5, 1)." << false;
        QTest::newRow("NULL in a key column, not declared NOT NULL")
            << "nullKlic" << poskozena
            << "Sloupec Inter tabulky K_Smlouva obsahuje prázdnou hodnotu (NULL), kterou v něm program nepřijme, poprvé "
               "v řádku s klíčem Inter = NULL." << false;
        QTest::newRow("NULL in a key of two columns")
            << "nullKlicDvou" << poskozena
            << "Sloupec Poradi tabulky K_Cena obsahuje prázdnou hodnotu (NULL), kterou v něm program nepřijme, poprvé "
               "v řádku s klíčem (InterKat, Poradi) = (5, NULL)." << false;
        // On the server only: SQLite keeps such a text whole, as the start accepts it.
        const QString server = "Zálohu %1 nelze obnovit na databázový server: obsahuje hodnoty, které databáze na "
                               "serveru nepřijme. " + NaServerNe;
        QTest::newRow("text one over its column") << "dlouhy" << server
                                                  << "Sloupec Prijmeni tabulky F_Zakaz obsahuje text delší než 25 znaků, "
                                                     "poprvé v řádku s klíčem Inter = 1000, hodnota „" + QString(26, u'Ž') + "“."
                                                  << false;
        QTest::newRow("text over 1 character") << "druh" << server
                                               << "Sloupec Druh tabulky F_Zakaz obsahuje text delší než 1 znak, poprvé v "
                                                  "řádku s klíčem Inter = 1000, hodnota „OV“." << false;
        QTest::newRow("text over 3 characters") << "stat" << server
                                                << "Sloupec Stat tabulky K_Katalog obsahuje text delší než 3 znaky, poprvé v "
                                                   "řádku s klíčem Inter = 1000, hodnota „CZEX“." << false;
        QTest::newRow("text over 5 characters") << "psc" << server
                                                << "Sloupec PSC tabulky F_Zakaz obsahuje text delší než 5 znaků, poprvé v "
                                                   "řádku s klíčem Inter = 1000, hodnota „123456“." << false;
        QTest::newRow("text in a number column") << "jinyTyp" << poskozena
                                                 << "Sloupec Inter tabulky F_Zakaz obsahuje hodnotu jiného typu, program "
                                                    "v něm čte celá čísla, poprvé v řádku s klíčem Inter = „x1000“." << false;
        QTest::newRow("bytes in a text column") << "bajty" << poskozena
                                                << "Sloupec Prijmeni tabulky F_Zakaz obsahuje hodnotu jiného typu, program "
                                                   "v něm čte text, poprvé v řádku s klíčem Inter = 1000." << false;
        // What the server refuses inside the restore's transaction, and SQLite would keep.
        const QString mimoInteger = "obsahuje číslo mimo rozsah od -2 147 483 648 do 2 147 483 647";
        QTest::newRow("key 2^31") << "klic2na31" << poskozena
                                  << "Sloupec Inter tabulky F_Zakaz " + mimoInteger
                                         + ", poprvé v řádku s klíčem Inter = 2147483648, hodnota 2147483648."
                                  << false;
        QTest::newRow("key -2^31 - 1") << "klicPod" << poskozena
                                       << "Sloupec Inter tabulky F_Zakaz " + mimoInteger
                                              + ", poprvé v řádku s klíčem Inter = -2147483649, hodnota -2147483649."
                                       << false;
        QTest::newRow("40 000 in a SMALLINT column") << "smallint" << poskozena
                                                     << "Sloupec Vedouci tabulky F_Zakaz obsahuje číslo mimo rozsah od -32 768 "
                                                        "do 32 767, poprvé v řádku s klíčem Inter = 1000, hodnota 40000." << false;
        QTest::newRow("10^20 in a currency column") << "castka" << poskozena
                                                    << "Sloupec Cena tabulky K_Katalog obsahuje částku mimo rozsah od -922 337 "
                                                       "203 685 477 do 922 337 203 685 477, poprvé v řádku s klíčem Inter = 1000, hodnota 1e+20."
                                                    << false;
        // A date that the server would not keep as it stands: SQLite carries its text, as the
        // start takes it.
        for (const QString &datum : {QString("2026-02-30"), QString("12345"), QString("now"), QString("today"),
                                     QString("0000-01-01"), QString("2026-01-01 24:30:00"), QString("2026-01-01 10:00:00 a"),
                                     QString("2026-12-17T"), QString("9999-12-31 23:59:59.999"),
                                     QString("2026-01-01 10:00:00+01:00"), QString("2026-12-17T10:20:30.1+01:00"),
                                     QString("2026-12-17T10:20:30.5Z"), QString("9999-12-31 23:59:59.5+01:00"),
                                     QString("9999-12-31 23:59:59.5"), QString("17.12.1970"),
                                     "2026-12-17 10:20:30." + QString(150, u'1')})
            QTest::newRow(qPrintable("date " + datum.left(40))) << "datum " + datum << server
                << "Sloupec DatNarozeni tabulky F_Zakaz obsahuje hodnotu, kterou databáze na serveru jako datum neuloží "
                   "beze změny, poprvé v řádku s klíčem Inter = 1000, hodnota " + HodnotaNalezu(datum) + "." << false;
        QTest::newRow("NUL in a text") << "nul" << server
                                       << "Sloupec Prijmeni tabulky F_Zakaz obsahuje text se znakem NUL, který databáze na "
                                          "serveru neuloží, poprvé v řádku s klíčem Inter = 1000." << false;
        QTest::newRow("fraction in a SMALLINT column") << "desetinne" << server
                                                       << "Sloupec PocetMist tabulky K_Katalog obsahuje desetinné číslo, které "
                                                          "by databáze na serveru zaokrouhlila na celé, poprvé v řádku s klíčem "
                                                          "Inter = 1000, hodnota 40.5." << false;
        QTest::newRow("invalid UTF-8") << "utf8" << poskozena
                                       << "Sloupec Prijmeni tabulky F_Zakaz obsahuje text, který není v platném kódování "
                                          "UTF-8, poprvé v řádku s klíčem Inter = 1000." << false;
        QTest::newRow("UTF-8 of a surrogate") << "surrogat" << poskozena
                                              << "Sloupec Prijmeni tabulky F_Zakaz obsahuje text, který není v platném "
                                                 "kódování UTF-8, poprvé v řádku s klíčem Inter = 1000." << false;
        QTest::newRow("key counter at its top") << "citacNaKonci" << poskozena
                                                << "Sloupec Inter tabulky S_Param obsahuje počítadlo klíčů 2147483647, které "
                                                   "další klíč nepřidělí (nejvyšší možný klíč je 2147483646)." << false;
        QTest::newRow("a key at the counter's top") << "klicNaKonci" << poskozena
                                                    << "Tabulka K_Cena obsahuje klíč 2147483646, nad kterým počítadlo klíčů "
                                                       "(sloupec Inter tabulky S_Param) další klíč nepřidělí." << false;
        QTest::newRow("newer version") << "novejsi" << "Záloha %1: Data jsou ve verzi 8.0.0, novější než verze programu %2."
                                       << "" << true;
        QTest::newRow("version without revision") << "7.0" << verze << "" << false;
        QTest::newRow("version with more") << "7.0.0.1 beta" << verze << "" << false;
        QTest::newRow("version longer than its column") << "7.0.123456789" << verze << "" << false;
        QTest::newRow("foreign database") << "ciziDatabaze" << cizi << "Chybí tabulka S_Param s parametry programu." << true;
        QTest::newRow("foreign file") << "text" << cizi << "Soubor není databáze." << true;
        QTest::newRow("empty file") << "prazdny" << cizi << "Soubor je prázdný." << true;
        QTest::newRow("half written") << "polovina" << poskozena << "" << false;
        QTest::newRow("old layout, no conversion") << "neprevoditelna"
                                                   << "Zálohu %1 ve verzi 3.1.0 nelze převést pro verzi programu %2:" << ""
                                                   << false;
    }
    void obnovaOdmitne()
    {
        QFETCH(QString, zaloha);
        QFETCH(QString, duvod);
        QFETCH(QString, nalez);
        QFETCH(bool, naStartu);
        const QString cil = soubor("zaloha/VexData.mdb");
        QVERIFY(QDir().mkpath(soubor("zaloha")));
        const QString zakaznik = "insert into f_zakaz (inter, prijmeni) values (1000, 'Novák')";
        // The damage of a row, made in a backup or in the server's data.
        const auto poskod = [&](Database &d) {
            if (zaloha == "dvaParametry")
                d.Execute("insert into s_param select * from s_param");
            if (zaloha == "zadnyParametr")
                d.Execute("delete from s_param");
            if (zaloha == "bezEmailu")
                d.Execute("alter table f_zakaz drop column email");
            if (zaloha == "bezCislovani")
                d.Execute("alter table s_param drop column cislovatfa");
            if (zaloha == "textovyKlic") {
                predelejTabulku(d, "F_Zakaz", "Inter", d.nazevTypu(TypPole::VarChar, 10), false);
                d.Execute("insert into f_zakaz (inter, prijmeni) values ('x1000', 'Novák')");
            }
            if (zaloha == "realnyKlic") {
                predelejTabulku(d, "F_Zakaz", "Inter", "REAL", true);
                d.Execute(zakaznik);
            }
            if (zaloha == "bezCen")
                d.Execute("drop table k_cena");
            if (zaloha == "pohled") {
                d.Execute("drop table f_organ");
                d.Execute("create view f_organ as select * from f_zakaz");
            }
            if (zaloha == "duplicita") {
                predelejTabulku(d, "F_Zakaz", "", "", false);
                d.Execute(zakaznik);
                d.Execute(zakaznik);
            }
            if (zaloha == "virtualni") {
                d.Execute("drop table f_organ");
                d.Execute("create virtual table f_organ using fts5(inter, ico)");
            }
            if (zaloha == "duplicitaDvou") {
                predelejTabulku(d, "K_Cena", "", "", false);
                for (int i = 0; i < 2; ++i)
                    d.Execute("insert into k_cena (interkat, poradi, ident, popis) values (5, 1, ?, 'Cena')", {1000 + i});
            }
            if (zaloha == "nullKlic") {
                predelejTabulku(d, "K_Smlouva", "", "", false);
                d.Execute("insert into k_smlouva (inter, ident) values (NULL, 1)");
            }
            if (zaloha == "nullKlicDvou") {
                predelejTabulku(d, "K_Cena", "", "", false);
                d.Execute("insert into k_cena (interkat, poradi, ident, popis) values (5, NULL, 1000, 'Cena')");
            }
            if (zaloha == "dlouhy")
                d.Execute("insert into f_zakaz (inter, prijmeni) values (1000, ?)", {QString(26, u'Ž')});
            if (zaloha == "druh")
                d.Execute("insert into f_zakaz (inter, prijmeni, druh) values (1000, 'Novák', 'OV')");
            if (zaloha == "stat")
                d.Execute("insert into k_katalog (inter, stat) values (1000, 'CZEX')");
            if (zaloha == "psc")
                d.Execute("insert into f_zakaz (inter, prijmeni, psc) values (1000, 'Novák', '123456')");
            if (zaloha == "klic2na31")
                d.Execute("insert into f_zakaz (inter, prijmeni) values (2147483648, 'Novák')");
            if (zaloha == "klicPod")
                d.Execute("insert into f_zakaz (inter, prijmeni) values (-2147483649, 'Novák')");
            if (zaloha == "smallint")
                d.Execute("insert into f_zakaz (inter, prijmeni, vedouci) values (1000, 'Novák', 40000)");
            if (zaloha == "castka")
                d.Execute("insert into k_katalog (inter, cena) values (1000, 1e20)");
            if (zaloha == "desetinne")
                d.Execute("insert into k_katalog (inter, pocetmist) values (1000, 40.5)");
            if (zaloha.startsWith("datum "))
                d.Execute("insert into f_zakaz (inter, prijmeni, datnarozeni) values (1000, 'Novák', ?)", {zaloha.mid(6)});
            if (zaloha == "nul")
                d.Execute("insert into f_zakaz (inter, prijmeni) values (1000, cast(x'4e6f00766b' as text))");
            if (zaloha == "utf8")
                d.Execute("insert into f_zakaz (inter, prijmeni) values (1000, cast(x'4e6fff766b' as text))");
            if (zaloha == "surrogat")
                d.Execute("insert into f_zakaz (inter, prijmeni) values (1000, cast(x'4e6feda080766b' as text))");
            if (zaloha == "citacNaKonci")
                d.Execute("update s_param set inter=2147483647");
            if (zaloha == "klicNaKonci")
                d.Execute("insert into k_cena (interkat, poradi, ident, popis) values (5, 1, 2147483646, 'Cena')");
            if (zaloha == "jinyTyp")
                d.Execute("insert into f_zakaz (inter, prijmeni) values ('x1000', 'Novák')");
            if (zaloha == "bajty")
                d.Execute("insert into f_zakaz (inter, prijmeni) values (1000, x'00ff')");
            if (zaloha == "novejsi")
                d.Execute("update s_param set verze='8.0.0'");
            if (zaloha.startsWith("7."))
                d.Execute("update s_param set verze=?", {zaloha});
        };
        const bool naFaktu = !QStringList{"ciziDatabaze", "text", "prazdny", "polovina", "neprevoditelna"}.contains(zaloha);
        if (naFaktu) {
            zalohuj();
            poskod(*Database::openSqlite(cil));
        }
        if (zaloha == "polovina") {
            zalohuj();
            QFile f(cil);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(f.size() / 2));
        }
        if (zaloha == "ciziDatabaze")
            Database::openSqlite(cil)->Execute("create table Jina (x INTEGER)");
        if (zaloha == "neprevoditelna")
            souborVerze31(cil, true);
        if (zaloha == "text" || zaloha == "prazdny") {
            QFile f(cil);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (zaloha == "text")
                f.write(QByteArray("tohle není databáze, jen text").repeated(1000));
        }
        zmenData();
        const auto pred = obsah();
        const QByteArray soubor = obsahSouboru(this->soubor("VexData.mdb"));
        const QByteArray puvodniZaloha = obsahSouboru(cil);
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        QVERIFY(p.unexpected.isEmpty());
        const QString text = p.texts().value(1);
        // What the server alone refuses a data file keeps as it is.
        if (duvod.contains("nelze obnovit na databázový server") && !TestDatabaze::postgres()) {
            QCOMPARE(text, obnoveno());
            return;
        }
        const QString zacatek = "Obnovu dat nelze provést, data zůstala beze změny.\n"
                                + QString(duvod).replace("%3", zaloha).arg(cil, App::VerzeProgramu) + (nalez.isEmpty() ? QString() : "\n" + nalez);
        QVERIFY2(text.startsWith(zacatek), qPrintable(text + "\nexpected:\n" + zacatek));
        // The advice for damaged data in use is not for a backup, nor is a retry.
        QVERIFY2(!text.contains("opravu") && !text.contains("Opakujte") && !text.contains("Zkontrolujte"), qPrintable(text));
        QCOMPARE(p.shown.value(1).title, QString("Obnova dat z disku"));
        QCOMPARE(p.shown.value(1).icon, Prompt::Exclamation);
        POROVNEJ(obsah(), pred);
        QCOMPARE(obsahSouboru(cil), puvodniZaloha);
        if (!TestDatabaze::postgres())
            QVERIFY(obsahSouboru(this->soubor("VexData.mdb")) == soubor);
        QVERIFY(!QFile::exists(this->soubor("VexData.zdb")));
        QVERIFY(!QFile::exists(this->soubor("VexData.obn")));
        QCOMPARE(db().Scalar("select count(*) from s_kont where stanice='PC1'").toInt(), 1);
        if (!naStartu)
            return;

        // The start on the same data.
        if (TestDatabaze::postgres()) {
            if (!naFaktu)
                return; // a server's data are no file
            poskod(db());
        } else {
            OdhlasStanici();
            odeberDb().reset();
            nastavDb(Database::openSqlite(cil));
        }
        p.clear();
        p.answer(Prompt::Ok);
        QVERIFY_THROWS_EXCEPTION(Start::KonecProgramu, Start::OverData());
        const QString start = p.texts().value(0);
        if (zaloha == "novejsi") {
            QCOMPARE(start, "Data jsou ve verzi 8.0.0, novější než verze programu " + App::VerzeProgramu
                                + ". Tato verze programu s nimi pracovat nemůže, použijte novější verzi programu.\n"
                                  "Program bude ukončen.");
            return;
        }
        const QString veta = TestDatabaze::postgres()
            ? "Databáze na serveru je poškozená nebo to není databáze programu Kelvor CK."
            : zaloha == "ciziDatabaze" || zaloha == "text" || zaloha == "prazdny"
                ? "Datový soubor VexData.mdb není datový soubor programu Kelvor CK."
                : "Datový soubor VexData.mdb je poškozený nebo to není datový soubor programu Kelvor CK.";
        QVERIFY2(start.startsWith(veta + " Data zůstala beze změny."), qPrintable(start));
        QVERIFY2(start.endsWith("\n\n" + nalez), qPrintable(start));
    }

    // Data that the start takes and the program works with, as an older version, another writer
    // or the program itself left them: the start opens them, a save goes in, the menu backs them
    // up, and the restore onto their own engine gives every table back as it was backed up. The
    // server takes such a backup, or refuses it naming table and column before anything changes.
    void obnovaBereCoStart_data()
    {
        QTest::addColumn<QString>("prikaz");  // writes the value
        QTest::addColumn<QString>("kontrola"); // 1 for the value as written
        QTest::addColumn<QString>("server");  // the server's finding; empty: taken
        QTest::newRow("fractions in SMALLINT columns")
            << "insert into k_katalog (inter, pocetmist, dny) values (1000, 40.5, 7.5)"
            << "select count(*) from k_katalog where pocetmist=40.5 and dny=7.5"
            << "Sloupec Dny tabulky K_Katalog obsahuje desetinné číslo, které by databáze na serveru zaokrouhlila na celé, "
               "poprvé v řádku s klíčem Inter = 1000, hodnota 7.5.\nSloupec PocetMist tabulky K_Katalog obsahuje "
               "desetinné číslo, které by databáze na serveru zaokrouhlila na celé, poprvé v řádku s klíčem Inter = 1000, "
               "hodnota 40.5.";
        QTest::newRow("fraction in an INTEGER column")
            << "insert into k_autobus (interkat, i1) values (1000, 12.5)"
            << "select count(*) from k_autobus where i1=12.5"
            << "Sloupec I1 tabulky K_Autobus obsahuje desetinné číslo, které by databáze na serveru zaokrouhlila na celé, "
               "poprvé v řádku s klíčem InterKat = 1000, hodnota 12.5.";
        QTest::newRow("date as typed")
            << "insert into f_zakaz (inter, prijmeni, datnarozeni) values (1000, 'Novák', '17.12.1970')"
            << "select count(*) from f_zakaz where datnarozeni='17.12.1970'"
            << "Sloupec DatNarozeni tabulky F_Zakaz obsahuje hodnotu, kterou databáze na serveru jako datum neuloží beze "
               "změny, poprvé v řádku s klíčem Inter = 1000, hodnota „17.12.1970“.";
        QTest::newRow("text over its column")
            << "insert into f_zakaz (inter, prijmeni) values (1000, '" + QString(26, u'Ž') + "')"
            << "select count(*) from f_zakaz where length(prijmeni)=26"
            << "Sloupec Prijmeni tabulky F_Zakaz obsahuje text delší než 25 znaků, poprvé v řádku s klíčem Inter = 1000, "
               "hodnota „" + QString(26, u'Ž') + "“.";
        QTest::newRow("text with a NUL")
            << "insert into f_zakaz (inter, prijmeni, jmeno) values (1000, 'Novák', 'Ja' || char(0) || 'n')"
            << "select count(*) from f_zakaz where jmeno='Ja' || char(0) || 'n'"
            << "Sloupec Jmeno tabulky F_Zakaz obsahuje text se znakem NUL, který databáze na serveru neuloží, poprvé v "
               "řádku s klíčem Inter = 1000.";
        QTest::newRow("NULL flag and amount, negative count")
            << "insert into k_katalog (inter, pojisteni, cena, obsazeno) values (1000, NULL, NULL, -3)"
            << "select count(*) from k_katalog where pojisteni is null and cena is null and obsazeno=-3" << "";
    }
    void obnovaBereCoStart()
    {
        QFETCH(QString, prikaz);
        QFETCH(QString, kontrola);
        QFETCH(QString, server);
        // Written as another writer would (the program's statements refuse a NUL), its key below
        // the counter.
        const auto zapis = [&](std::unique_ptr<Database> d) {
            d->NulPovolen(true);
            d->Execute(prikaz);
            d->Execute("update s_param set inter=2000");
        };
        if (TestDatabaze::postgres()) {
            zalohuj();
            zapis(Database::openSqlite(soubor("zaloha/VexData.mdb")));
        } else {
            zapis(m_t->otevri());
            Start::OverData();
            NastavParametry(db(), {{"Smlouva", 4711}});
            zalohuj();
        }
        const auto zalohovano = obsah();
        QMap<QString, QStringList> pred;
        QString text;
        obnovZmenenych(pred, text);
        if (TestDatabaze::postgres() && !server.isEmpty()) {
            QCOMPARE(text, "Obnovu dat nelze provést, data zůstala beze změny.\nZálohu " + soubor("zaloha/VexData.mdb")
                               + " nelze obnovit na databázový server: obsahuje hodnoty, které databáze na serveru "
                                 "nepřijme. " + NaServerNe + "\n" + server);
            POROVNEJ(obsah(), pred);
            return;
        }
        QCOMPARE(text, obnoveno());
        QCOMPARE(db().Scalar(kontrola).toInt(), 1);
        if (!TestDatabaze::postgres())
            POROVNEJ(obsah(), zalohovano);
    }

    // Of a backup only its rows come, into the program's own tables: no trigger, view or declared
    // type of the backup, nor its journal mode, reaches the data.
    void obnovaBereJenRadky_data()
    {
        QTest::addColumn<QString>("zaloha");
        QTest::newRow("trigger on S_Kont") << "spoustecStanic";
        QTest::newRow("trigger on F_Zakaz") << "spoustecZakazniku";
        QTest::newRow("postal code declared INTCHAR") << "INTCHAR(5)";
        QTest::newRow("postal code declared BLOB") << "BLOB";
        QTest::newRow("journal in WAL mode") << "wal";
    }
    void obnovaBereJenRadky()
    {
        QFETCH(QString, zaloha);
        for (int i = 1000; i <= 1010; ++i)
            db().Execute("insert into f_zakaz (inter, prijmeni, psc) values (?, 'Novák', '01234')", {i});
        zalohuj();
        QString psc = "01234";
        {
            auto z = Database::openSqlite(soubor("zaloha/VexData.mdb"));
            const QString smaz = " BEGIN DELETE FROM F_Zakaz WHERE Inter > 1005; END";
            if (zaloha == "spoustecStanic")
                z->Execute("CREATE TRIGGER smaz AFTER INSERT ON S_Kont" + smaz);
            if (zaloha == "spoustecZakazniku")
                z->Execute("CREATE TRIGGER smaz AFTER INSERT ON F_Zakaz" + smaz);
            if (zaloha.contains("INTCHAR") || zaloha == "BLOB") {
                predelejTabulku(*z, "F_Zakaz", "PSC", zaloha, true);
                // What the backup itself keeps of the value in a column of its type.
                psc = z->Scalar("select psc from f_zakaz where inter=1000").toString();
                QVERIFY(z->Scalar("select typeof(psc) from f_zakaz where inter=1000").toString() != "text" || zaloha == "BLOB");
            }
            if (zaloha == "wal")
                QCOMPARE(z->Scalar("PRAGMA journal_mode=WAL").toString(), QString("wal"));
        }
        zmenData();
        {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            Obnova(Disk);
            QVERIFY(p.unexpected.isEmpty());
            QCOMPARE(p.texts().value(1), obnoveno());
        }
        // The restore's sign-in, a save of a customer and another station's sign-in.
        QCOMPARE(db().Scalar("select count(*) from f_zakaz").toInt(), 11);
        db().Execute("insert into f_zakaz (inter, prijmeni, psc) values (2000, 'Dvořák', '01234')");
        db().Execute("insert into s_kont (stanice, login, dprihlas, aplkod, aplikace) values ('PC2', 'eva', '2024-05-06', '', '')");
        QCOMPARE(db().Scalar("select count(*) from f_zakaz").toInt(), 12);
        QCOMPARE(db().Scalar("select psc from f_zakaz where inter=1000").toString(), psc);
        QCOMPARE(db().Scalar("select psc from f_zakaz where inter=2000").toString(), QString("01234"));
        if (TestDatabaze::postgres()) {
            QCOMPARE(db().Scalar("select count(*) from information_schema.triggers where trigger_schema=current_schema()").toInt(), 0);
            return;
        }
        QCOMPARE(db().Scalar("select count(*) from sqlite_master where type in ('trigger', 'view')").toInt(), 0);
        QCOMPARE(db().Scalar("select type from pragma_table_info('F_Zakaz') where name='PSC'").toString(), QString("VARCHAR(5)"));
        QCOMPARE(db().Scalar("PRAGMA journal_mode").toString(), QString("delete"));
        QVERIFY(!QFileInfo::exists(soubor("VexData.mdb-wal")));
    }

    // A backup of an older version is converted on its copy as the start converts data, then
    // restored; the rows the conversion leaves out are counted and remain in the backup.
    void obnovaStareVerze()
    {
        souborVerze31(soubor("zaloha/VexData.mdb"), false);
        const QByteArray puvodni = obsahSouboru(soubor("zaloha/VexData.mdb"));
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        QVERIFY(p.unexpected.isEmpty());
        QCOMPARE(p.texts().value(1), obnoveno() + "\nZáznamy bez vyplněných povinných údajů nebyly převedeny. Počet "
                                     "vynechaných záznamů podle tabulek:\nF_Zakaz: 1\nPůvodní data včetně vynechaných "
                                     "záznamů zůstala v záloze " + soubor("zaloha/VexData.mdb") + ".");
        QCOMPARE(db().Scalar("select verze from s_param").toString(), App::VerzeProgramu);
        QVERIFY(KontrolaTabulek(db()).ok());
        QCOMPARE(db().Scalar("select prijmeni from f_zakaz where inter=10").toString(), QString("Novák"));
        QCOMPARE(db().Scalar("select count(*) from s_kont where stanice='PC1'").toInt(), 1);
        QVERIFY(obsahSouboru(soubor("zaloha/VexData.mdb")) == puvodni);
    }

    // Data of an older version converted as the start converts them keep an agency's text
    // longer than its column: the start accepts them, the menu's backup writes them, and the
    // restore onto SQLite takes that backup whole, every table as backed up. The server refuses
    // the same backup naming table, column, key and value, its data unchanged.
    void prevedenaDataSDlouhymTextem()
    {
        const QString stara = soubor("stara/VexData.mdb");
        souborVerze312(stara);
        {
            auto d = Database::openSqlite(stara);
            PrevedData(*d, "3.1.2");
            QVERIFY(Start::ZkontrolujData(*d).ok());
            QCOMPARE(d->Scalar("SELECT Popis FROM S_CisB WHERE Ciselnik='cestovky' AND Tridit=1").toString(), DlouhyPopis);
            if (TestDatabaze::postgres()) {
                QVERIFY(QDir().mkpath(soubor("zaloha")));
                ZalohujDoSouboru(*d, soubor("zaloha/VexData.mdb"));
            }
        }
        if (!TestDatabaze::postgres()) {
            OdhlasStanici();
            odeberDb().reset();
            QVERIFY(QFile::remove(soubor("VexData.mdb")) && QFile::copy(stara, soubor("VexData.mdb")));
            nastavDb(Database::openSqlite(soubor("VexData.mdb")));
            QVERIFY(Start::ZkontrolujData(db()).ok());
            PrihlasStanici();
            zalohuj();
        }
        const auto zalohovano = obsah();
        QMap<QString, QStringList> pred;
        QString text;
        obnovZmenenych(pred, text);
        if (TestDatabaze::postgres()) {
            QVERIFY2(text.startsWith("Obnovu dat nelze provést, data zůstala beze změny.\nZálohu "
                                     + soubor("zaloha/VexData.mdb") + " nelze obnovit na databázový server: obsahuje "
                                     "hodnoty, které databáze na serveru nepřijme. " + NaServerNe + "\n"), qPrintable(text));
            QVERIFY2(text.endsWith("\nSloupec Popis tabulky S_CisB obsahuje text delší než 50 znaků, poprvé v řádku s klíčem "
                                   "(Ciselnik, Tridit) = („cestovky“, 1), hodnota „" + DlouhyPopis.left(60) + "…“."),
                     qPrintable(text));
            POROVNEJ(obsah(), pred);
            return;
        }
        QCOMPARE(text, obnoveno());
        POROVNEJ(obsah(), zalohovano);
        QCOMPARE(db().Scalar("SELECT Popis FROM S_CisB WHERE Ciselnik='cestovky' AND Tridit=1").toString(), DlouhyPopis);
    }

    // A row that the server refuses inside the restore's transaction (a constraint the test adds
    // once the tables are made): the box keeps the two lines of a failed restore and names table,
    // column and key, once; the log holds no value of the row, the customer's name and birth number.
    void serverOdmitneRadek()
    {
        if (!TestDatabaze::postgres())
            QSKIP("A refusal inside the server's transaction.");
        db().Execute("insert into f_zakaz (inter, prijmeni, rcislo) values (1000, 'Nováková', '7551011234')");
        zalohuj();
        zmenData();
        const auto pred = obsah();
        m_z.Krok = [](const QString &krok) {
            if (krok == "radky tabulek")
                db().Execute("ALTER TABLE f_zakaz ADD CONSTRAINT zkouska CHECK (rcislo <> '7551011234')");
        };
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        const QStringList zaznam = zaznamObnovy();
        const QString text = p.texts().value(1);
        QVERIFY2(text.startsWith("Při obnově dat ze zálohy došlo k chybě. Obnova dat nebyla provedena.\n"
                                 "Zkontrolujte zda žádný uživatel nepracuje v aplikaci.\n"), qPrintable(text));
        QVERIFY2(text.contains("Databáze nepřijala hodnotu „7551011234“ sloupce RCislo tabulky F_Zakaz v řádku s klíčem "
                               "Inter = 1000."), qPrintable(text));
        // Said once: the first line tells that nothing was restored.
        QVERIFY2(text.count("nepřijala") == 1 && !text.contains("beze změny"), qPrintable(text));
        QVERIFY(!zaznam.isEmpty());
        for (const QString &radek : zaznam)
            QVERIFY2(!radek.contains("Nováková") && !radek.contains("7551011234"), qPrintable(radek));
        POROVNEJ(obsah(), pred);
    }

    // A backup with a column and a table that are not the program's data is restored as usual;
    // the box says the Part's sentence, then names them and the file of their own that keeps
    // them, and the log names the backup chosen, not the private copy. That file keeps them
    // through the menu's next backup, a maintenance and another restore.
    void obnovaSDatyNavic()
    {
        zalohuj();
        {
            auto z = Database::openSqlite(soubor("zaloha/VexData.mdb"));
            z->Execute("alter table f_zakaz add column Navic text");
            z->Execute("insert into f_zakaz (inter, prijmeni, navic) values (1000, 'Novák', 'navíc')");
            z->Execute("create table Cizi (x integer)");
            for (int i = 0; i < 20; ++i)
                z->Execute("insert into Cizi (x) values (?)", {i});
        }
        m_clock.reset();
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30)));
        QStringList zaznam;
        QString text;
        {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            zaznam = zaznamObnovy();
            text = p.texts().value(1);
        }
        const QString kde = soubor("VexData-vynechano-2024-05-06-102030.mdb");
        QVERIFY2(text.startsWith("Obnova dat z disku proběhla úspěšně.\nTabulky a sloupce zálohy, které nejsou daty "
                                 "programu ("), qPrintable(text));
        QVERIFY2(text.contains("sloupec F_Zakaz.Navic") && text.contains("tabulka Cizi"), qPrintable(text));
        QVERIFY2(text.endsWith("), obnoveny nebyly a zůstaly v souboru " + kde + ".\nData před obnovou jsou uložena v "
                               "souboru " + soubor("VexData.zdb") + "."), qPrintable(text));
        QCOMPARE(zaznam.filter("nepřevzala").size(), 1);
        const QString radek = zaznam.filter("nepřevzala").first();
        QVERIFY2(radek.contains(soubor("zaloha/VexData.mdb")) && radek.contains("sloupec F_Zakaz.Navic")
                     && !radek.contains("/proc/"), qPrintable(radek));
        QCOMPARE(QFile::permissions(kde) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        const QByteArray vynechano = obsahSouboru(kde);
        const auto drziNavic = [&kde] {
            auto d = Database::openSqlite(kde);
            QCOMPARE(d->Tabulky(), (QStringList{"Cizi", "F_Zakaz"}));
            QCOMPARE(d->Scalar("select count(*) from Cizi").toInt(), 20);
            QCOMPARE(d->Scalar("select navic from f_zakaz where inter=1000").toString(), QString("navíc"));
        };
        drziNavic();

        // The menu's backup, a maintenance and another restore (of a backup with the same extras,
        // a second later) leave it as it was.
        zalohuj();
        OdhlasStanici();
        odeberDb().reset();
        ScriptedPrompt p;
        p.answer(Prompt::Ok);
        QVERIFY(OpravaDatabaze(true));
        Start::OtevriDatabazi(NactiInstalaci());
        PrihlasStanici();
        {
            auto z = Database::openSqlite(soubor("zaloha/VexData.mdb"));
            z->Execute("alter table f_zakaz add column Navic text");
            z->Execute("create table Cizi (x integer)");
        }
        p.clear();
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        m_clock.reset();
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 31)));
        Obnova(Disk);
        QVERIFY2(p.texts().value(1).contains(soubor("VexData-vynechano-2024-05-06-102031.mdb")), qPrintable(p.texts().value(1)));
        QVERIFY(obsahSouboru(kde) == vynechano);
        drziNavic();
    }

    // A backup with many findings: the box names the first five and counts the rest, five it
    // names all; the log holds them all, without the values of the rows.
    void mnohoNalezu_data()
    {
        QTest::addColumn<QStringList>("zakaznik"); // the customer's columns out of their range, a date as 'zítra'
        QTest::newRow("five") << QStringList{"Vedouci", "Rok1"};
        QTest::newRow("six, seven on the server") << QStringList{"Vedouci", "DatNarozeni", "Rok1", "Rok2"};
    }
    void mnohoNalezu()
    {
        QFETCH(QStringList, zakaznik);
        zalohuj();
        QStringList hodnoty;
        for (const QString &sloupec : zakaznik)
            hodnoty << (sloupec == "DatNarozeni" ? "'zítra'" : "40000");
        {
            auto z = Database::openSqlite(soubor("zaloha/VexData.mdb"));
            z->Execute("update s_param set smlouva=2147483648, faktura=2147483648, smlouvazalohas=40000");
            z->Execute("insert into f_zakaz (inter, prijmeni, " + zakaznik.join(", ") + ") values (1000, 'Novák', "
                       + hodnoty.join(", ") + ")");
        }
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        const QStringList zaznam = zaznamObnovy();
        // SQLite keeps a date in another text.
        QStringList nalezene{"Smlouva tabulky S_Param", "Faktura tabulky S_Param", "SmlouvaZalohaS tabulky S_Param"};
        for (const QString &sloupec : zakaznik)
            if (sloupec != "DatNarozeni" || TestDatabaze::postgres())
                nalezene << sloupec + " tabulky F_Zakaz";
        const qsizetype vsech = nalezene.size(), vBoxu = std::min<qsizetype>(vsech, 5);
        const QStringList radky = p.texts().value(1).split('\n');
        QCOMPARE(radky.size(), 2 + vBoxu + (vsech > 5 ? 1 : 0));
        QCOMPARE(radky.value(0), QString("Obnovu dat nelze provést, data zůstala beze změny."));
        for (qsizetype i = 2; i < 2 + vBoxu; ++i)
            QVERIFY2(radky[i].startsWith("Sloupec "), qPrintable(radky[i]));
        if (vsech > 5)
            QCOMPARE(radky.last(), QString("a další (%1)").arg(vsech - 5));
        const QString log = zaznam.join('\n');
        for (const QString &sloupec : std::as_const(nalezene))
            QVERIFY2(log.contains("Sloupec " + sloupec), qPrintable(sloupec + "\n" + log));
        QCOMPARE(log.contains("Sloupec DatNarozeni tabulky F_Zakaz"), nalezene.contains("DatNarozeni tabulky F_Zakaz"));
        QVERIFY2(!log.contains("hodnota") && !log.contains("40000") && !log.contains("zítra"), qPrintable(log));
    }

    // A backup's key counter beside its keys (set by hand, in two tables of keys it serves, the
    // largest 2999): the restored data hand out keys above them all, a counter above them as it
    // stands, and the next saves go in.
    void obnovaZvedneCitac_data()
    {
        QTest::addColumn<int>("citac");
        QTest::addColumn<int>("dalsi"); // the first key handed out after the restore
        QTest::newRow("below its keys") << 1500 << 3000;
        QTest::newRow("at the largest key") << 2999 << 3000;
        QTest::newRow("one above") << 3000 << 3000;
        QTest::newRow("further above") << 4000 << 4000;
    }
    void obnovaZvedneCitac()
    {
        QFETCH(int, citac);
        QFETCH(int, dalsi);
        zalohuj();
        {
            auto z = Database::openSqlite(soubor("zaloha/VexData.mdb"));
            z->Execute("update s_param set inter=?", {citac});
            for (int i = 1500; i < 2500; i += 100)
                z->Execute("insert into f_zakaz (inter, prijmeni) values (?, 'Novák')", {i});
            z->Execute("insert into k_cena (interkat, poradi, ident, popis) values (5, 1, 2999, 'Cena')");
        }
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        QVERIFY(p.unexpected.isEmpty());
        QCOMPARE(p.texts().value(1), obnoveno());
        QList<int> klice;
        for (int i = 0; i < 3; ++i) {
            klice << NoveInter();
            db().Execute("insert into f_zakaz (inter, prijmeni) values (?, 'Dvořák')", {klice.last()});
        }
        QCOMPARE(klice, (QList<int>{dalsi, dalsi + 1, dalsi + 2}));
        QCOMPARE(db().Scalar("select count(*) from f_zakaz").toInt(), 13);
    }

    // A private copy's place without room for the copy is named with its free room, not the
    // data's disk; nothing is left there and the previous backup stays. A small file system of
    // the test's own, which needs root to be mounted.
    void plneMistoKopie()
    {
        zalohuj();
        const QByteArray stara = obsahSouboru(soubor("zaloha/VexData.mdb"));
        const MistniSlozka mistni;
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mistni.cesta()}) != 0)
            QSKIP("a small file system for the test cannot be mounted here (needs root)");
        const auto odpoj = qScopeGuard([&] { QProcess::execute("umount", {mistni.cesta()}); });
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disk);
        const QString text = p.texts().value(1);
        const QString misto = "\nVe složce " + mistni.cesta() + "/KelvorCK7-zaloha, kde záloha připravuje kopii dat, "
                              "není místo (volných ";
        QVERIFY2(text.startsWith("Při provádění zálohy došlo k chybě. Záloha nebyla provedena.\n"
                                 "Zkontrolujte zda je na disku dostatek místa." + misto),
                 qPrintable(text));
        QVERIFY2(text.endsWith(" MB). Uvolněte místo na tomto disku a zálohu opakujte."),
                 qPrintable(text));
        QVERIFY2(!text.contains("disku s daty"), qPrintable(text));
        QCOMPARE(mistni.obsah(), QStringList{".zamek"});
        QVERIFY(obsahSouboru(soubor("zaloha/VexData.mdb")) == stara);
    }

    // Open windows are closed before the restore; one that stays open stops it.
    void zavreOkna()
    {
        zalohuj();
        zmenData();
        QMainWindow hlavni;
        hlavni.setObjectName("frmMain");
        auto *mdi = new QMdiArea(&hlavni);
        hlavni.setCentralWidget(mdi);
        auto *tvrde = mdi->addSubWindow(new Tvrdohlave);
        hlavni.show();
        tvrde->show();
        const auto pred = obsah();
        {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            Obnova(Disk);
            QCOMPARE(p.texts().value(1), QString("Obnovu dat nelze provést, dokud jsou otevřena okna aplikace."));
        }
        POROVNEJ(obsah(), pred);
        delete tvrde;
        QPointer<QMdiSubWindow> okno = mdi->addSubWindow(new QWidget);
        okno->show();
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        QCOMPARE(p.texts().value(1), obnoveno());
        QVERIFY(!okno || !okno->isVisible());
        QVERIFY(hlavni.isVisible());
    }

    // The main window finds the administration under the names of its menu table.
    // The main window's restore item brings back the rights that the backup holds.
    void obnovaVraciPrava()
    {
        RegistrujSpravu();
        {
            ScriptedPrompt p;
            p.answer(Prompt::Yes).answer(Prompt::Ok);
            Zaloha(Disk);
        }
        db().Execute("insert into s_prist (login, kodfunkce) values ('admin', 'aktkat')");
        frmMain okno;
        QVERIFY(!Prava::Povoleno("mnuAktKat"));
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        emit okno.findChild<QMenu *>("mnuSys")->aboutToShow();
        okno.findChild<QAction *>("mnuObnova")->trigger();
        QVERIFY2(p.unexpected.isEmpty(), qPrintable(p.texts().join(" | ")));
        QCOMPARE(db().Scalar("select count(*) from s_prist").toInt(), 0);
        QVERIFY(Prava::Povoleno("mnuAktKat"));
    }

    void registrace()
    {
        Formulare::ZrusVse();
        RegistrujSpravu();
        for (const char *f : {"frmCisel", "frmNastav", "frmMajitel", "frmUzivatele"})
            QVERIFY2(Formulare::JeRegistrovan(f), f);
        for (const char *p : {"mnuZaloha", "mnuObnova", "mnuZalohaFD", "mnuObnovaFD"})
            QVERIFY2(Formulare::JePrikaz(p), p);
        ScriptedPrompt p;
        p.answer(Prompt::No);
        Formulare::SpustPrikaz("mnuZalohaFD");
        QCOMPARE(p.shown.value(0).title, QString("Záloha dat na disketu"));
        Formulare::ZrusVse();
    }

private:
    // The restore-done message: its sentence, and where the data it replaced are kept.
    QString obnoveno(const QString &veta = "Obnova dat z disku proběhla úspěšně.") const
    {
        return veta + "\nData před obnovou jsou uložena v souboru " + soubor("VexData.zdb") + ".";
    }

    // The data changed after their backup (Pred, as they are then), and the hard-disk backup
    // restored: Text, what its message box said.
    void obnovZmenenych(QMap<QString, QStringList> &Pred, QString &Text)
    {
        zmenData();
        Pred = obsah();
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Obnova(Disk);
        Text = p.texts().value(1);
        QVERIFY(p.unexpected.isEmpty());
    }

    void zalohuj()
    {
        ScriptedPrompt p;
        p.answer(Prompt::Yes).answer(Prompt::Ok);
        Zaloha(Disk);
        QVERIFY(QFile::exists(soubor("zaloha/VexData.mdb")));
        QVERIFY(p.unexpected.isEmpty());
    }
};

KELVOR_TEST_MAIN(TestZaloha)

#include "tst_zaloha.moc"
