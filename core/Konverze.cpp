#include "Konverze.h"
#include "Hlasky.h"
#include "core/data/Database.h"
#include "Hlaska.h"
#include "core/data/KopieTabulek.h"
#include "helpers/Lib.h"
#include "Oprava.h"
#include "OpravyDat.h"
#include "helpers/Prompt.h"
#include "Rutiny.h"
#include "core/data/Schema.h"
#include "core/data/Session.h"
#include "Stanice.h"
#include "core/data/Zaloha.h"
#include "core/data/Citace.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>

static std::function<void(const QString &)> g_krok;

void nastavKrokKonverze(std::function<void(const QString &Krok)> Krok)
{
    g_krok = std::move(Krok);
}

static void krok(const QString &k)
{
    if (g_krok)
        g_krok(k);
}

QString SouborZalohyKonverze()
{
    return App::cesta("VexData.kon");
}

QString SchemaZalohyKonverze()
{
    return "zaloha_konverze";
}

static bool naServeru()
{
    return db().engine() == Database::PostgreSQL;
}

// Where the message sends the user for the data as they were.
static QString MistoZalohy()
{
    return naServeru() ? "ve schématu " + SchemaZalohyKonverze() + " databáze " + db().connection().databaseName()
                       : "v souboru " + QDir::toNativeSeparators(SouborZalohyKonverze());
}

static void SmazZalohu()
{
    if (!naServeru()) {
        QFile::remove(SouborZalohyKonverze());
        return;
    }
    try {
        db().Execute("DROP SCHEMA IF EXISTS " + db().quoteId(SchemaZalohyKonverze()) + " CASCADE");
    } catch (const KelvorError &) {
    }
}

// Every table of the data copied into a schema of its own beside them, kept whatever the
// conversion does afterwards.
static void KopirujNaServeru(Database &d)
{
    const QString schema = d.quoteId(SchemaZalohyKonverze());
    Transakce t(d);
    d.Execute("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    d.Execute("CREATE SCHEMA " + schema);
    for (const QString &tabulka : d.Tabulky())
        d.Execute("CREATE TABLE " + schema + "." + d.quoteId(tabulka) + " AS TABLE " + d.quoteId(tabulka));
    t.commit();
}

static bool ZalohaPredKonverzi()
{
    try {
        if (naServeru())
            KopirujNaServeru(db());
        else
            KopirujSoukrome(App::cesta("VexData.mdb"), SouborZalohyKonverze());
        return true;
    } catch (const KelvorError &e) {
        SmazZalohu();
        Prompt::MsgBox("Během zálohy dat došlo k chybě.\n" + e.Description, Prompt::OkOnly, Prompt::Critical, "Převod dat");
        return false;
    }
}

static bool ObnovZeZalohy()
{
    try {
        odeberDb();
        const QString mdb = App::cesta("VexData.mdb");
        // A journal left by a rollback that failed would be played into the restored file.
        for (const char *pripona : {"-journal", "-wal", "-shm"})
            if (QFile::exists(mdb + pripona) && !QFile::remove(mdb + pripona))
                throw KelvorError(Chyba::Soubor, "Konverze", QString("Soubor %1 nelze odstranit.").arg(mdb + pripona));
        PrepisSoubor(SouborZalohyKonverze(), mdb);
        nastavDb(Database::openSqlite(mdb));
        return true;
    } catch (const KelvorError &e) {
        Pipni(400, 150);
        Prompt::MsgBox("Chyba během obnovování dat ze zálohy:\n" + e.Description, Prompt::OkOnly, Prompt::Critical, "Obnovení dat");
        return false;
    }
}

// Every table of the list that the file has goes aside as <name>_old.
static void PrejmenujTabulky(Database &d, const QStringList &tabulky)
{
    for (const QString &t : tabulky) {
        if (!d.ExistujeTabulka(t))
            continue;
        // Index names belong to the whole database: the old ones would stop the new tables' indexes.
        for (const Database::Index &ix : d.Indexy(t))
            if (!ix.name.startsWith("sqlite_autoindex"))
                d.Execute("DROP INDEX " + d.quoteId(ix.name));
        // On the server the primary key is an index of that kind as well.
        if (d.engine() == Database::PostgreSQL)
            if (const QString pk = d.PrimarniKlic(t).name; !pk.isEmpty())
                d.Execute("ALTER TABLE " + d.quoteId(t) + " DROP CONSTRAINT " + d.quoteId(pk));
        d.Execute("ALTER TABLE " + d.quoteId(t) + " RENAME TO " + d.quoteId(t + "_old"));
    }
}

QString TextVynechanych(const QStringList &Vynechane, const QString &Misto)
{
    return "Záznamy bez vyplněných povinných údajů nebyly převedeny. Počet vynechaných záznamů podle tabulek:\n"
           + Vynechane.join("\n") + "\nPůvodní data včetně vynechaných záznamů zůstala " + Misto + ".";
}

QStringList PrevedData(Database &d, const QString &VerzeDat)
{
    QStringList vynechane;
    // Schema changes roll back with the rows.
    Transakce transakce(d);
    const QStringList tabulky = SeznamTabulek();
    krok("prejmenovani");
    PrejmenujTabulky(d, tabulky);
    krok("vytvoreni");
    VytvorTabulky(d);
    for (const QString &t : tabulky) {
        krok("kopie " + t);
        if (const int n = KopirujData(d, t))
            vynechane << QString("%1: %2").arg(t).arg(n);
    }
    krok("opravy");
    OpravyDat(d, VerzeDat);
    krok("verze");
    NastavParametry(d, {{"Verze", App::VerzeProgramu}});
    // The data hold their parameters in one row; without it no key could be numbered.
    if (d.RecordsAffected() != 1)
        throw KelvorError(Chyba::Neplatne, "Konverze", QString("Tabulka S_Param má mít jeden řádek, má jich %1.")
                                                .arg(d.RecordsAffected()));
    transakce.commit();
    return vynechane;
}

bool KonverzeDat()
{
    // Nothing is copied or changed before the data are this program's alone; a refusal is not
    // shown behind the wait window of a conversion that does not run.
    DataProSebe sam("Převod dat", "Převod dat");
    if (!sam.ok() || !ZadnaJinaStanice("Převod dat", "Převod dat"))
        return false;
    Hlaska okno;
    okno.setText("Probíhá převod dat z verze " + App::VerzeDat + " do " + App::VerzeProgramu + "...");
    okno.show();
    QCoreApplication::processEvents();

    // A database server rolls a failed conversion back by itself; the copy keeps the rows
    // that a conversion leaves out.
    const bool soubor = db().engine() == Database::SQLite;
    if (!ZalohaPredKonverzi()) {
        Pipni(400, 150);
        Prompt::MsgBox("Před převodem datových struktur se nepodařilo zálohovat data.\nKonverze dat nebude provedena.",
                       Prompt::OkOnly, Prompt::Exclamation, "Převod dat");
        return false;
    }

    QStringList vynechane;
    try {
        // The safety copy is the second line behind the transaction.
        vynechane = PrevedData(db(), App::VerzeDat);
    } catch (const KelvorError &e) {
        Pipni(400, 150);
        Prompt::MsgBox("Během převodu dat pro novou verzi programu došlo k chybě:\n" + e.Description,
                       Prompt::OkOnly, Prompt::Critical, "Převod dat");
        if (soubor && !ObnovZeZalohy()) {
            Pipni(400, 150);
            Prompt::MsgBox("Po neúspěšném převodu dat pro novou verzi programu se nepodařilo obnovit původní datové soubory.\n"
                           "Nainstalujte zpět minulou verzi programu a proveďte obnovení dat ze zálohy.",
                           Prompt::OkOnly, Prompt::Critical, "Obnovení dat");
        }
        return false;
    }
    // The rows left out are only in the safety copy.
    if (vynechane.isEmpty())
        SmazZalohu();
    okno.close();
    if (!vynechane.isEmpty())
        Prompt::MsgBox(TextVynechanych(vynechane, MistoZalohy()), Prompt::OkOnly, Prompt::Information, "Převod dat");
    return true;
}
