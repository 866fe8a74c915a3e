#include "ZalohaDat.h"
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "core/data/Instalace.h"
#include "core/data/KontrolaDat.h"
#include "helpers/Prompt.h"
#include "Relace.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "core/data/DokonceniObnovy.h"
#include "core/data/Obnova.h"
#include "core/data/Zaloha.h"
#include "core/Konverze.h"
#include "core/Start.h"
#include "gridcontrol/NahledStran.h"
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace ZalohaDat {

namespace {

[[noreturn]] void chyba(const QString &text)
{
    throw KelvorError(Chyba::Neplatne, "ZalohaDat", text);
}

// Whether two paths name one file or folder, whichever way they reach it (a link, "..").
bool tentyz(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A place that is the data folder, or whose VexData.mdb is the data file (a link to it), must
// not take a backup: the copy would replace the open data, and what was saved afterwards would
// be lost. Nor does a restore take the data themselves for their backup. The refusal, naming
// the folder (Slozky, %1) or the file and the data file (Souboru, %1 and %2); empty for a place
// of its own.
QString mistoDat(Misto m, const QString &slozka, const QString &Slozky, const QString &Souboru)
{
    const QString soubor = QDir(slozka).filePath("VexData.mdb"), mdb = App::cesta("VexData.mdb");
    QString proc;
    if (tentyz(slozka, App::cesta("")))
        proc = Slozky.arg(QDir::toNativeSeparators(slozka));
    else if (tentyz(soubor, mdb))
        proc = Souboru.arg(QDir::toNativeSeparators(soubor), QDir::toNativeSeparators(mdb));
    else
        return {};
    return proc +
           (m == Disketa ? "\nNastavte pro disketu jinou složku: klíč Disketa v oddílu [Archivace] souboru " +
                               QDir::toNativeSeparators(App::cesta("KelvorCK.ini")) + "."
                         : QString());
}

// Opens the data file as the session's database; a file that is not a sound data file fails.
void otevri(const QString &soubor)
{
    nastavDb(OtevriDatovySoubor(soubor));
}

// The first other station that still runs, as "user X at station Y"; empty when none.
QString jinaZivaStanice()
{
    for (const ZivaStanice &s : ZiveStanice())
        if (s.Stanice != App::Stanice)
            return "V aplikaci pracuje uživatel " + s.Login + " na stanici " + s.Stanice + ".";
    return {};
}

// Closes every window but the main windows themselves; false when one stays open
// (its user kept unsaved changes).
bool zavriOkna()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto *mdi = w->findChild<QMdiArea *>()) {
            mdi->closeAllSubWindows();
            for (QMdiSubWindow *sw : mdi->subWindowList())
                if (sw->isVisible())
                    return false;
        } else if (!w->close()) {
            return false;
        }
    }
    return true;
}

struct Texty
{
    QString zalohaTitul, zalohaOtazka, zalohaHotovo, zalohaChyba;
    QString obnovaTitul, obnovaOtazka, zadnaZaloha, obnovaHotovo;
};

Texty texty(Misto m, const QString &slozka)
{
    const QString s = QDir::toNativeSeparators(slozka);
    if (m == Disk)
        return {"Záloha dat na disk", "Provést zálohu dat na disk?",
                "Záloha byla provedena na pevný disk do adresáře " + s + ".",
                "Zkontrolujte zda je na disku dostatek místa.",
                "Obnova dat z disku", "Provést obnovu dat ze zálohy? Aktuální data budou přepsána.",
                "Disk neobsahuje adresář  " + s + "  se soubory zálohy.",
                "Obnova dat z disku proběhla úspěšně."};
    return {"Záloha dat na disketu",
            "Provést zálohu dat na disketu?\nPozor! Pokud je databáze příliš velká použijte zálohu na pevný disk "
            "a data následně přesuňte na vícekapacitní médium.",
            "Záloha na disketu byla provedena.",
            "Zkontrolujte zda je na disketě dostatek místa.",
            "Obnova dat z diskety", "Provést obnovu dat ze zálohy na disketě? Aktuální data budou přepsána.",
            "Disketa neobsahuje soubory zálohy.",
            "Obnova dat z diskety proběhla úspěšně."};
}

// Signs the station in again after a failed restore; what failed, as a line of the message.
QString prihlasZnovu()
{
    // A sign-in whose transaction was rolled back still holds the station's name.
    OdhlasStanici();
    try {
        if (!dbOtevrena())
            otevri(App::cesta("VexData.mdb"));
        PrihlasStanici();
    } catch (const KelvorError &e) {
        return e.Description + "\n";
    }
    return {};
}

// A failed restore's error, told after what was put back and what could not be.
[[noreturn]] void selhala(const KelvorError &e, const QString &zpet)
{
    throw KelvorError(e.Number, e.Source, zpet + e.Description);
}

// What a check found, for a box: the first five findings, then how many more.
QString prvniNalezy(const QString &Popis)
{
    const QStringList nalezy = Popis.split('\n');
    if (nalezy.size() <= 5)
        return Popis;
    return nalezy.mid(0, 5).join('\n') + QString("\na další (%1)").arg(nalezy.size() - 5);
}

// The copy Kopie of the backup Zaloha made into data that this program can work with, as the
// start finds them: the start's check, and data of an older version converted there as the
// start converts them, then checked again, and every row fitting the program's tables; its key
// counter then raised above its keys. Every row is judged for the engine Cil that will hold it.
// The refusal, naming the backup, with what the check found; empty when the copy may take the
// data's place. Vynechane: the tables whose rows the conversion left out.
QString pripravZalohu(const QString &zaloha, const QString &kopie, Database::Engine Cil, QStringList &vynechane)
{
    const QString nazev = QDir::toNativeSeparators(zaloha);
    std::unique_ptr<Database> d;
    NalezDat n = KontrolaSouboru(kopie, d);
    if (n.ok())
        n = Start::ZkontrolujData(*d, true);
    if (n.ok() && n.prevod) {
        try {
            vynechane = PrevedData(*d, n.verze);
        } catch (const KelvorError &e) {
            return "Zálohu " + nazev + " ve verzi " + n.verze + " nelze převést pro verzi programu " + App::VerzeProgramu
                   + ":\n" + BezRady(e.Description);
        }
        n = Start::ZkontrolujData(*d, true);
    }
    // Every row must go into the program's tables: what cannot is named before anything changes.
    if (n.ok())
        n = KontrolaRadku(*d, Cil);
    if (n.druh == NalezDat::Verze)
        return "Záloha " + nazev + ": " + n.popis;
    if (!n.ok()) {
        // Every finding, where the box shows the first few.
        qWarning().noquote() << "Obnova ze zálohy" << nazev << "odmítnuta:\n" + n.proZaznam();
        return VetaNalezu(n, CoKontrola::Zaloha, zaloha) + "\n" + prvniNalezy(n.popis);
    }
    // Not every key of a backup need have come from its counter (one set by hand): the restored
    // data hand out keys above them all.
    ZvedniCitacKlicu(*d);
    return {};
}

// The data file: a new data file of the program's tables with the rows of the checked copy
// Kopie of the backup Zaloha takes the data file's place in one step (NahradData), the data
// file kept as VexData.zdb; if the restored data cannot be opened, the data set aside come back.
// Returns what of the backup was left out (ObnovZeSouboru).
QStringList obnovSoubor(const QString &zaloha, const QString &kopie, const ZasahyZalohy &Z)
{
    const QString mdb = App::cesta("VexData.mdb");
    bool nahrazena = false;
    try {
        odeberDb().reset();
        const QStringList vynechane = VytvorObnovu(kopie, Z);
        NahradData(zaloha, Z);
        nahrazena = true;
        otevri(mdb);
        PrihlasStanici();
        return vynechane;
    } catch (const KelvorError &e) {
        QString zpet;
        odeberDb().reset();
        if (nahrazena) {
            try {
                VratData();
            } catch (const KelvorError &e2) {
                zpet = "Předchozí data se nepodařilo vrátit, jsou uložena v souboru " +
                       QDir::toNativeSeparators(App::cesta("VexData.zdb")) + ".\n" + e2.Description + "\n";
            }
        }
        selhala(e, zpet + prihlasZnovu());
    }
}

// A database server: its data are first kept in a backup of their own, made and checked as a
// backup to disk is, under a new name (what a restore cut off left there moved aside first,
// said in Uschovane); the marker VexData.obnova holds the sign that the restored data will bear;
// then the program's tables with the copy's rows, signed so, take the place of the server's, and
// the station signs in on them, in one transaction; on failure the server keeps its data. The
// backup takes the name zdb only then: a failed restore leaves the earlier one. A start after a
// kill tells by the sign which data the server holds (UschovejDataPredObnovou). Returns what of
// the backup was left out (ObnovZeSouboru).
QStringList obnovServer(const QString &kopie, const QString &zdb, QString &uschovane, const ZasahyZalohy &Z)
{
    const QString nova = zdb + ".nova";
    uschovane = UschovejDataPredObnovou(db());
    QStringList vynechane;
    try {
        ZalohujData(db(), nova, std::numeric_limits<qint64>::max(), Z);
        const QByteArray znak = NovyZnakObnovy();
        ZapisZnacku(ZnackaObnovy(), znak);
        SyncSlozky(ZnackaObnovy());
        Transakce t(db());
        vynechane = ObnovZeSouboru(kopie, db(), Z);
        OznacObnovu(db(), znak);
        PrihlasStanici();
        Z.krok("potvrzeni");
        t.commit();
    } catch (const KelvorError &e) {
        QFile::remove(ZnackaObnovy());
        QFile::remove(nova);
        selhala(e, prihlasZnovu());
    }
    Z.krok("prejmenovani VexData.zdb");
    NahradSoubor(nova, zdb, PravaSouboru::Soukrome);
    Z.krok("odstraneni znacky");
    QFile::remove(ZnackaObnovy());
    return vynechane;
}

} // namespace

QString Slozka(Misto m)
{
    if (m == Disk)
        return App::cesta("zaloha");
    // A relative folder lies in the program folder.
    return App::cesta(NactiInstalaci().Disketa);
}

void Zaloha(Misto m, const ZasahyZalohy &Z)
{
    const QString slozka = Slozka(m);
    const Texty t = texty(m, slozka);
    if (Prompt::MsgBox(t.zalohaOtazka, Prompt::YesNo, Prompt::NoIcon, t.zalohaTitul) != Prompt::Yes)
        return;
    const QString odmitnuti = mistoDat(m, slozka,
                                       "Zálohu dat nelze provést: složka %1 je složkou dat programu a záloha by "
                                       "přepsala data, se kterými program pracuje.",
                                       "Zálohu dat nelze provést: soubor %1 je odkazem na datový soubor programu %2, "
                                       "ne souborem zálohy.");
    if (!odmitnuti.isEmpty()) {
        Prompt::MsgBox(odmitnuti, Prompt::OkOnly, Prompt::Exclamation, t.zalohaTitul);
        return;
    }
    // The hourglass while the files are copied, put away before any message.
    std::optional<VexEdit::Presypaci> hodiny(std::in_place);
    try {
        if (const QString proc = VytvorSlozku(slozka); !proc.isEmpty())
            chyba(QString("Adresář %1 nelze vytvořit: %2").arg(QDir::toNativeSeparators(slozka), proc));
        // What a diskette must take is the copy.
        const qint64 nejvic = m == Disketa ? KapacitaDiskety : std::numeric_limits<qint64>::max();
        if (!ZalohujData(db(), QDir(slozka).filePath("VexData.mdb"), nejvic, Z)) {
            hodiny.reset();
            Prompt::MsgBox("Zálohu na disketu nelze provést. Soubory zálohy přesahují kapacitu diskety.\n"
                           "Použijte zálohu na pevný disk.", Prompt::OkOnly, Prompt::Exclamation, t.zalohaTitul);
            return;
        }
    } catch (const KelvorError &e) {
        hodiny.reset();
        Prompt::MsgBox("Při provádění zálohy došlo k chybě. Záloha nebyla provedena.\n" + t.zalohaChyba + "\n" +
                       e.Description, Prompt::OkOnly, Prompt::NoIcon, Prompt::AppTitle);
        return;
    }
    hodiny.reset();
    Prompt::MsgBox(t.zalohaHotovo, Prompt::OkOnly, Prompt::Information, t.zalohaTitul);
}

void Obnova(Misto m, const ZasahyZalohy &Z)
{
    const QString slozka = Slozka(m);
    const Texty t = texty(m, slozka);
    if (Prompt::MsgBox(t.obnovaOtazka, Prompt::YesNo, Prompt::NoIcon, t.obnovaTitul) != Prompt::Yes)
        return;
    if (!QFileInfo(slozka).isDir()) {
        Prompt::MsgBox(t.zadnaZaloha, Prompt::OkOnly, Prompt::Exclamation, t.obnovaTitul);
        return;
    }
    const QString odmitnuti =
        mistoDat(m, slozka, "Obnovu dat nelze provést: složka %1 je složkou dat programu, ne složkou zálohy.",
                 "Obnovu dat nelze provést: soubor %1 je odkazem na datový soubor programu %2, ne zálohou.");
    if (!odmitnuti.isEmpty()) {
        Prompt::MsgBox(odmitnuti, Prompt::OkOnly, Prompt::Exclamation, t.obnovaTitul);
        return;
    }
    // Another program working on the data would lose its work, or keep writing into the old file.
    DataProSebe sam("Obnovu dat", t.obnovaTitul);
    if (!sam.ok())
        return;
    QString ziva;
    try {
        ziva = jinaZivaStanice();
    } catch (const KelvorError &e) {
        ziva = e.Description;
    }
    if (!ziva.isEmpty()) {
        Prompt::MsgBox("Obnovu dat nelze provést.\n" + ziva, Prompt::OkOnly, Prompt::Exclamation, t.obnovaTitul);
        return;
    }
    // The open windows work on the database that is about to be replaced.
    if (!zavriOkna()) {
        Prompt::MsgBox("Obnovu dat nelze provést, dokud jsou otevřena okna aplikace.", Prompt::OkOnly,
                       Prompt::Exclamation, t.obnovaTitul);
        return;
    }

    // The hourglass while the files are copied, put away before any message.
    std::optional<VexEdit::Presypaci> hodiny(std::in_place);
    const QString zaloha = QDir(slozka).filePath("VexData.mdb");
    // The data as they were before: the data file set aside, or a server's data backed up.
    const QString zdb = App::cesta("VexData.zdb");
    const bool soubor = !NactiInstalaci().jePostgreSQL();
    QString neplatna, uschovane, vynechano;
    QStringList vynechane, nejsouData;
    try {
        // Opening a missing file would create an empty one.
        if (!QFileInfo(zaloha).isFile())
            chyba(QString("Soubor %1 nebyl nalezen.").arg(QDir::toNativeSeparators(zaloha)));
        // The backup is copied whole (with its last commits of WAL mode) into the private folder,
        // checked, and converted where the start would convert it, on a copy of its own before
        // anything is replaced; only its rows go on, and the whole copy is kept as it came.
        const MistniKopie mistni;
        const QString cela = mistni.soubor("VexData.zal"), kopie = mistni.soubor("VexData.mdb");
        KopirujZalohu(zaloha, cela, Z);
        KopirujSoukrome(cela, kopie, Z);
        neplatna = pripravZalohu(zaloha, kopie, soubor ? Database::SQLite : Database::PostgreSQL, vynechane);
        if (neplatna.isEmpty()) {
            // What the restore leaves out goes into a file of its own before anything changes;
            // a restore that fails takes it away again.
            vynechano = UlozVynechane(kopie);
            OdhlasStanici();
            try {
                nejsouData = soubor ? obnovSoubor(cela, kopie, Z) : obnovServer(kopie, zdb, uschovane, Z);
            } catch (...) {
                if (!vynechano.isEmpty())
                    QFile::remove(vynechano);
                throw;
            }
        }
    } catch (const KelvorError &e) {
        QString zpet;
        if (soubor && !dbOtevrena())
            zpet = prihlasZnovu();
        hodiny.reset();
        Prompt::MsgBox("Při obnově dat ze zálohy došlo k chybě. Obnova dat nebyla provedena.\n"
                       "Zkontrolujte zda žádný uživatel nepracuje v aplikaci.\n" + zpet + e.Description
                           + (uschovane.isEmpty() ? QString() : "\n" + uschovane),
                       Prompt::OkOnly, Prompt::NoIcon, Prompt::AppTitle);
        return;
    }
    if (!neplatna.isEmpty()) {
        hodiny.reset();
        Prompt::MsgBox("Obnovu dat nelze provést, data zůstala beze změny.\n" + neplatna, Prompt::OkOnly,
                       Prompt::Exclamation, t.obnovaTitul);
        return;
    }
    // The session's settings as the restored data have them.
    QString relace;
    try {
        App::NactiRelaci();
    } catch (const KelvorError &e) {
        relace = e.Description;
    }
    hodiny.reset();
    QString hotovo = t.obnovaHotovo;
    if (!nejsouData.isEmpty()) {
        // Not the program's data, and so not restored; a file of their own keeps them.
        const QString kde = QDir::toNativeSeparators(vynechano);
        qWarning().noquote() << "Obnova ze zálohy" << QDir::toNativeSeparators(zaloha)
                             << "nepřevzala, co nejsou data programu:" << nejsouData.join(", ");
        hotovo += "\nTabulky a sloupce zálohy, které nejsou daty programu (" + nejsouData.join(", ")
                  + "), obnoveny nebyly a zůstaly v souboru " + kde + ".";
    }
    hotovo += "\nData před obnovou jsou uložena v souboru " + QDir::toNativeSeparators(zdb) + ".";
    if (!uschovane.isEmpty())
        hotovo += "\n" + uschovane;
    if (!vynechane.isEmpty())
        hotovo += "\n" + TextVynechanych(vynechane, "v záloze " + QDir::toNativeSeparators(zaloha));
    Prompt::MsgBox(hotovo, Prompt::OkOnly, Prompt::Information, t.obnovaTitul);
    if (!relace.isEmpty())
        Prompt::MsgBox("Nastavení aplikace z obnovených dat se nepodařilo načíst. Spusťte aplikaci znovu.\n" + relace,
                       Prompt::OkOnly, Prompt::Exclamation, t.obnovaTitul);
}

} // namespace ZalohaDat
