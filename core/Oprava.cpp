#include "Oprava.h"
#include "Hlasky.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "Hlaska.h"
#include "core/data/Instalace.h"
#include "core/data/KopieTabulek.h"
#include "helpers/Lib.h"
#include "OpravyDat.h"
#include "helpers/Prompt.h"
#include "Rutiny.h"
#include "core/data/Session.h"
#include "Stanice.h"
#include "core/data/Zaloha.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <optional>

static std::function<void(const QString &)> g_krok;

void nastavKrokOpravy(std::function<void(const QString &Krok)> Krok)
{
    g_krok = std::move(Krok);
}

static void krok(const QString &k)
{
    if (g_krok)
        g_krok(k);
}

bool ZadnaJinaStanice(const QString &Akce, const QString &Titulek)
{
    Database &d = db();
    if (!d.ExistujePole("S_Kont", "Stanice"))
        return true;
    QStringList zive;
    for (const ZivaStanice &s : ZiveStanice())
        zive << s.Stanice;
    if (zive.isEmpty())
        return true;
    Pipni(400, 150);
    Prompt::MsgBox(Akce + " nelze provést, protože v aplikaci pracují další uživatelé (stanice " + zive.join(", ")
                       + ").\nUkončete program na ostatních stanicích a spusťte jej znovu.",
                   Prompt::OkOnly, Prompt::Exclamation, Titulek);
    return false;
}

static void kontrolaIntegrity(Database &d)
{
    QStringList zpravy;
    QSqlQuery q = d.OpenRecordset("PRAGMA integrity_check");
    while (q.next())
        zpravy << q.value(0).toString();
    if (zpravy != QStringList{"ok"})
        throw KelvorError(11, "Oprava", "Databáze je poškozená:\n" + zpravy.mid(0, 10).join("\n"));
}

// A table or column name read from the database itself, quoted for a statement.
static QString identifikator(const QString &t)
{
    return '"' + QString(t).replace('"', "\"\"") + '"';
}

// Scratch tables go; text columns of the other tables get '' for NULL. A table's columns are
// filled in one statement, so that on the server each row leaves one old version behind at
// most and not one for every column of it that is missing.
static void udrzbaTabulek(Database &d)
{
    for (const QString &t : d.Tabulky()) {
        if (t.startsWith("tmp", Qt::CaseInsensitive)) {
            d.Execute("DROP TABLE " + identifikator(t));
            continue;
        }
        QStringList nastav, chybi;
        for (const Database::Sloupec &s : d.Sloupce(t)) {
            if (TridaTypuStroje(s.type) != TridaTypu::Text)
                continue;
            const QString c = identifikator(s.name);
            nastav << c + "=COALESCE(" + c + ",'')";
            chybi << c + " IS NULL";
        }
        if (!nastav.isEmpty())
            d.Execute("UPDATE " + identifikator(t) + " SET " + nastav.join(',') + " WHERE " + chybi.join(" OR "));
    }
}

// Rok0 to Rok9: the customer travelled on a tour that starts in the year of that last digit.
// One statement writes the customers whose flags change, and only them.
static void prepocetRoku(Database &d)
{
    QStringList nastav, zmena;
    for (int c = 0; c <= 9; ++c) {
        const QString rok = QString("rok%1").arg(c);
        const int r = RokZCislice(c);
        const QString hodnota = "(CASE WHEN inter IN (SELECT k_smlouvacestujici.interzak "
                                "FROM k_smlouvacestujici, k_smlouva, k_katalog WHERE k_smlouvacestujici.inter=k_smlouva.inter "
                                "AND k_smlouva.interz=k_katalog.inter AND k_katalog.od >= " + CSQL(QDate(r, 1, 1))
                                + " AND k_katalog.od < " + CSQL(QDate(r + 1, 1, 1)) + ") THEN 1 ELSE 0 END)";
        nastav << rok + "=" + hodnota;
        zmena << "COALESCE(" + rok + ",-1)<>" + hodnota;
    }
    d.Execute("UPDATE f_zakaz SET " + nastav.join(',') + " WHERE " + zmena.join(" OR "));
}

static void ukaz(Hlaska &okno, const QString &text)
{
    okno.setText(text);
    okno.show();
    QCoreApplication::processEvents();
}

// The automatic backup of a repair: a new file in "AutZaloha", named by the time.
static QString souborAutZalohy()
{
    if (!QDir(App::AppDir).mkpath("AutZaloha"))
        throw KelvorError(Chyba::Soubor, "Oprava", QString("Složku %1 nelze vytvořit.").arg(App::cesta("AutZaloha")));
    const QString cil = QDir(App::cesta("AutZaloha")).filePath(NazevAutZalohy(Clock::now()));
    QFile::remove(cil);
    VytvorSoukromy(cil);
    return cil;
}

// The clean-ups of the repair on the open database, inside the caller's transaction.
static void udrzbaAPrepocet(Hlaska &okno)
{
    krok("udrzba");
    udrzbaTabulek(db());
    ukaz(okno, "Probíhá přepočet údajů zákazníků...");
    krok("prepocet");
    prepocetRoku(db());
    PrepocetDruhuZakazniku(db());
}

// Opens the data for the repair and holds them for it alone; false, with the database closed
// and the user told why, when another program has them open or another station is signed in.
static bool otevriProOpravu(std::unique_ptr<Database> d, std::optional<DataProSebe> &sam)
{
    nastavDb(std::move(d));
    try {
        sam.emplace("Opravu systémové databáze", QString());
        if (sam->ok() && ZadnaJinaStanice("Opravu systémové databáze", QString()))
            return true;
    } catch (...) {
        odeberDb();
        throw;
    }
    odeberDb();
    return false;
}

// The data file: a check, a compacted copy that is maintained and backed up, then put in the
// file's place. False when another program works on it.
static bool opravaSouboru(Hlaska &okno, QString &zaloha)
{
    const QString mdb = App::cesta("VexData.mdb");
    const QString zal = App::cesta("VexData.zal");
    const QString nove = App::cesta("VexData.new");
    std::optional<DataProSebe> sam;
    if (!otevriProOpravu(Database::openSqlite(mdb), sam))
        return false;
    try {
        QFile::remove(nove);
        krok("kopie");
        KopirujSoukrome(mdb, zal);
        krok("kontrola");
        kontrolaIntegrity(db());
        // The data file itself stays untouched until the repaired copy replaces it.
        krok("komprese");
        VytvorSoukromy(nove);
        db().Execute("VACUUM INTO " + CSQL(nove));
        odeberDb();

        ukaz(okno, "Probíhá údržba dat...");
        nastavDb(Database::openSqlite(nove));
        {
            Transakce t(db());
            udrzbaAPrepocet(okno);
            t.commit();
        }

        krok("zaloha");
        zaloha = souborAutZalohy();
        db().Execute("VACUUM INTO " + CSQL(zaloha));
        odeberDb();

        krok("nahrazeni");
        NahradSoubor(nove, mdb);
    } catch (...) {
        odeberDb();
        QFile::remove(nove);
        throw;
    }
    return true;
}

// The database server: VACUUM ANALYZE, then the maintenance and its backup in one transaction,
// so that a failure leaves the data as they were. False when another program works on them.
static bool opravaServeru(Hlaska &okno, const Instalace &inst, QString &zaloha)
{
    std::optional<DataProSebe> sam;
    if (!otevriProOpravu(PripojServer(inst), sam))
        return false;
    try {
        krok("komprese");
        // Outside a transaction, as the server requires.
        db().Execute("VACUUM ANALYZE");

        ukaz(okno, "Probíhá údržba dat...");
        Transakce t(db());
        udrzbaAPrepocet(okno);
        krok("zaloha");
        zaloha = souborAutZalohy();
        ZalohujDoSouboru(db(), zaloha);
        t.commit();
    } catch (...) {
        odeberDb();
        throw;
    }
    odeberDb();
    return true;
}

bool OpravaDatabaze(bool BezDotazu)
{
    if (!BezDotazu && Prompt::MsgBox("Opravit systémovou databázi?", Prompt::YesNo) != Prompt::Yes)
        return false;

    Hlaska okno;
    ukaz(okno, "Probíhá oprava systémové databáze...");

    QString zaloha;
    try {
        QString chyba;
        const Instalace inst = NactiInstalaci(&chyba);
        if (!chyba.isEmpty())
            throw KelvorError(Chyba::Neplatne, "Oprava", chyba);
        if (!(inst.jePostgreSQL() ? opravaServeru(okno, inst, zaloha) : opravaSouboru(okno, zaloha)))
            return false;
    } catch (const KelvorError &e) {
        // The backup is of a repair that did not take place.
        if (!zaloha.isEmpty())
            QFile::remove(zaloha);
        okno.close();
        Prompt::MsgBox("Oprava databáze neúšpěšná!\nError number: " + QString::number(e.Number) + "\n" + e.Description);
        return false;
    }
    okno.close();
    Prompt::MsgBox("Oprava systémové databáze proběhla v pořádku!");
    return true;
}
