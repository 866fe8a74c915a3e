#include "Start.h"
#include "core/data/Citace.h"
#include "core/data/HodnotyDb.h"
#include "helpers/Clock.h"
#include "core/data/Cesty.h"
#include "core/data/Database.h"
#include "core/data/Instalace.h"
#include "core/data/KontrolaDat.h"
#include "Konverze.h"
#include "helpers/Chyby.h"
#include "helpers/Lib.h"
#include "core/data/Nastaveni.h"
#include "core/data/Schema.h"
#include "Oprava.h"
#include "helpers/Prompt.h"
#include "Rutiny.h"
#include "core/data/Session.h"
#include "Stanice.h"
#include "SystemTest.h"
#include "core/data/DokonceniObnovy.h"
#include "core/data/Zaloha.h"
#include "frmLogin.h"
#include "gridcontrol/NahledStran.h"
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <algorithm>
#include <optional>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <QTranslator>
#include <cerrno>
#include <sys/stat.h>

namespace Start {

static HlavniOkno g_hlavniOkno;

void nastavHlavniOkno(HlavniOkno factory)
{
    g_hlavniOkno = std::move(factory);
}

// Qt's own Czech texts (Ano, Ne, Storno) and the Czech number and date formats.
static void nastavCestinu(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    auto *tr = new QTranslator(&app);
    if (tr->load(QLocale(QLocale::Czech), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(tr);
}

static const char *const TitulSpusteni = "Spuštění aplikace Kelvor CK";
static const char *const TitulOtevreni = "Otevření dat";
static const char *const TitulRegistrace = "Registrace komponent aplikace";

// Tells the user why the program ends, and ends it.
[[noreturn]] static void konec(const QString &text, int ikona, const QString &titul)
{
    Prompt::MsgBox(text, Prompt::OkOnly, ikona, titul);
    throw KonecProgramu();
}

bool JeRestart(const QStringList &Argumenty)
{
    return Argumenty.size() == 1 && Argumenty.first().toUpper() == "R";
}

QString SouborJedneKopie()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath("KelvorCK7.lock");
}

void JednaKopie(QLockFile &Zamek, bool Restart, int CekaniMs)
{
    // A lock is stale only when its program no longer runs, never by its age.
    Zamek.setStaleLockTime(0);
    // The program that restarted this one ends right after starting it; the restarted one
    // then holds the lock, so that a later start is refused as before. A copy that still holds
    // it after the wait runs.
    if (!Zamek.tryLock(CekaniMs) && !Restart && Zamek.error() == QLockFile::LockFailedError) {
        Pipni(400, 150);
        konec("Program již je spuštěn.", Prompt::Exclamation, "Kelvor CK");
    }
}

bool JePevnyDisk(const QByteArray &TypSouboroveSoustavy)
{
    static const QList<QByteArray> sitove = {"nfs", "nfs4", "cifs", "smb", "smb2", "smb3", "smbfs", "fuse.sshfs"};
    return !TypSouboroveSoustavy.isEmpty() && !sitove.contains(TypSouboroveSoustavy.toLower());
}

bool ProgramNaPevnemDisku()
{
    const QStorageInfo disk(App::AppDir);
    return disk.isValid() && JePevnyDisk(disk.fileSystemType());
}

// A file in a folder that cannot be entered is not missing, nor is its lock unusable: the folder
// is the cause, and the start ends saying so.
static void slozkaPristupna(const QString &Mdb)
{
    struct stat st;
    if (::stat(QFile::encodeName(Mdb).constData(), &st) != 0 && errno == EACCES)
        konec(QString("Do složky s daty %1 nelze vstoupit: chybí právo ke složce. Aplikace bude ukončena.")
                  .arg(QDir::toNativeSeparators(QFileInfo(Mdb).absolutePath())),
              Prompt::Critical, TitulSpusteni);
}

void PripravDatovySoubor(const ZasahyZalohy &Z)
{
    const QString mdb = App::cesta("VexData.mdb");
    if (QFile::exists(mdb))
        return;
    slozkaPristupna(mdb);
    const QString upg = SouborProgramu("VexData.upg");
    if (!QFile::exists(upg))
        konec("Datový soubor VexData.mdb nebyl nalezen. Aplikace bude ukončena.", Prompt::Exclamation, TitulSpusteni);
    // The data hold birth numbers and password hashes: the file is its owner's only. Made only
    // where no file is, never in the place of one.
    Z.krok("vytvoreni VexData.mdb");
    try {
        VytvorDatovySoubor(upg, mdb, Z);
    } catch (const KelvorError &e) {
        konec("Datový soubor VexData.mdb nelze vytvořit z VexData.upg. Aplikace bude ukončena.\n\n" + e.Description,
              Prompt::Critical, TitulSpusteni);
    }
}

void ZrusJenProCteni()
{
    QFile mdb(App::cesta("VexData.mdb"));
    const QFile::Permissions prava = mdb.permissions();
    if (prava & QFile::WriteOwner)
        return;
    if (!mdb.setPermissions(prava | QFile::WriteOwner))
        konec("Datový soubor VexData.mdb je jen pro čtení a zápis do něj nelze povolit. Aplikace bude ukončena.",
              Prompt::Critical, TitulSpusteni);
}

void SluzebniKlavesy(bool CtrlStisknut, const Instalace &Inst)
{
    if (!CtrlStisknut)
        return;
    // The repair works on the data with no connection of this program open.
    const bool otevrena = dbOtevrena();
    odeberDb();
    OpravaDatabaze(false);
    if (otevrena)
        OtevriDatabazi(Inst);
    if (Prompt::MsgBox("Registrovat systémové soubory?", Prompt::YesNo, Prompt::NoIcon, TitulRegistrace) == Prompt::Yes) {
        RegistrujKomponentu(App::cesta("VexLink.ocx"));
        RegistrujKomponentu(App::cesta("VexEdit.ocx"));
    }
}

void KontrolaKomponent(bool Restart, bool KomponentyVPoradku)
{
    if (KomponentyVPoradku)
        return;
    if (Restart)
        konec("Registrace komponent neproběhla úspěšně. Aplikaci nelze spustit.", Prompt::Critical, TitulRegistrace);
    RegistrujKomponentu(App::cesta("VexLink.ocx"));
    RegistrujKomponentu(App::cesta("VexEdit.ocx"));
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {"R"});
    throw KonecProgramu{0};
}

void VarovaniHesla(const Instalace &Inst)
{
    const QString ini = App::cesta("KelvorCK.ini");
    if (!Inst.HesloVSouboru || !(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther)))
        return;
    const QString nazev = QDir::toNativeSeparators(ini);
    Prompt::MsgBox("Soubor " + nazev + " obsahuje heslo k databázi a mohou jej číst i další uživatelé počítače.\n"
                   "Nastavte mu práva jen pro vlastníka, například příkazem:\nchmod 600 " + nazev,
                   Prompt::OkOnly, Prompt::Exclamation, TitulSpusteni);
}

void OtevriDatabazi(const Instalace &Inst)
{
    const bool server = Inst.jePostgreSQL();
    const QString mdb = App::cesta("VexData.mdb");
    // Another start may still be preparing the data it has just made: the data are held by
    // another program alone only when they stay so for a few seconds.
    QElapsedTimer cekani;
    cekani.start();
    const auto cekat = [&cekani] {
        if (cekani.elapsed() >= CekaniNaZamekDat)
            return false;
        QThread::msleep(KrokCekaniNaZamekDat);
        return true;
    };
    try {
        // A data file is held shared from before it is opened, so that no program replaces it
        // meanwhile; the engine would make an empty file in the place of a missing one.
        std::optional<ZamekDatovehoSouboru> zamek;
        if (!server) {
            zamek.emplace(mdb, ZamekDatovehoSouboru::Sdileny);
            while (!zamek->drzen() && cekat())
                zamek->zkusZnovu();
            if (!zamek->drzen())
                konec(TextDatVyhradne + "\nAplikace bude ukončena.", Prompt::Exclamation, TitulOtevreni);
            if (!QFileInfo::exists(mdb))
                konec("Datový soubor VexData.mdb nebyl nalezen. Aplikace bude ukončena.", Prompt::Exclamation,
                      TitulOtevreni);
        }
        nastavDb(server ? PripojServer(Inst) : Database::openSqlite(mdb));
        bool drzi = DrzData();
        while (!drzi && cekat())
            drzi = DrzData();
        if (!drzi) {
            odeberDb();
            konec(TextDatVyhradne + "\nAplikace bude ukončena.", Prompt::Exclamation, TitulOtevreni);
        }
    } catch (const KelvorError &e) {
        odeberDb();
        konec((server ? "Databázi na serveru nelze otevřít. Aplikace bude ukončena.\n\n"
                      : "Datový soubor VexData.mdb nelze otevřít. Aplikace bude ukončena.\n\n") + e.Description,
              Prompt::Critical, TitulOtevreni);
    }
}

NalezDat ZkontrolujData(Database &d, bool Zaloha)
{
    NalezDat n = KontrolaParametru(d);
    if (!n.ok())
        return n;
    if (const QString proc = NepouzitelnaVerze(n.verze); !proc.isEmpty()) {
        n.druh = NalezDat::Verze;
        n.popis = proc;
    } else if (JinaVerze(n.verze, App::VerzeProgramu)) {
        // The conversion makes the tables and columns of this version.
        n.prevod = true;
    } else {
        const QString verze = n.verze;
        n = KontrolaTabulek(d, Zaloha);
        n.verze = verze;
    }
    return n;
}

void OverData()
{
    const NalezDat n = ZkontrolujData(db());
    if (n.ok())
        return;
    const bool soubor = db().engine() == Database::SQLite;
    odeberDb();
    if (n.druh == NalezDat::Verze)
        konec(n.popis + "\nProgram bude ukončen.", Prompt::Critical, TitulOtevreni);
    // A restore of an older version of the program that was cut off kept the data before it there.
    const QString zdb = App::cesta("VexData.zdb");
    const QString predObnovou = soubor && QFileInfo::exists(zdb)
        ? "\nData před poslední obnovou ze zálohy jsou uložena v souboru " + QDir::toNativeSeparators(zdb) + "."
        : QString();
    konec(VetaNalezu(n, soubor ? CoKontrola::DatovySoubor : CoKontrola::DatabazeServeru)
              + QString(" Data zůstala beze změny.\n"
                        "Obnovte data z poslední zálohy, jak popisuje příručka správce v kapitolách 8.1 a 6.")
              + predObnovou + "\nAplikace bude ukončena.\n\n" + n.popis,
          Prompt::Critical, TitulOtevreni);
}

// The refusal of the copy that a restore cut off left (VexData.obn): it is data of this
// version, whole, with every value in its column, as the restore made it.
static QString kontrolaObnovy(const QString &Soubor)
{
    std::unique_ptr<Database> d;
    NalezDat n = KontrolaSouboru(Soubor, d);
    if (n.ok())
        n = ZkontrolujData(*d);
    if (n.ok() && n.prevod)
        return "Data kopie jsou ve verzi " + n.verze + ", ne ve verzi programu " + App::VerzeProgramu + ".";
    if (n.ok())
        n = KontrolaRadku(*d, Database::SQLite);
    return n.popis;
}

void DokonceniObnovy(const ZamekDatovehoSouboru &Zamek)
{
    PrerusenaObnova o;
    try {
        o = DokonciObnovu(Zamek, kontrolaObnovy);
    } catch (const KelvorError &e) {
        konec("Přerušenou obnovu dat ze zálohy nelze dokončit ani vrátit. Aplikace bude ukončena.\n\n" + e.Description,
              Prompt::Critical, TitulSpusteni);
    }
    if (o.Konec)
        konec(o.Text + "\nAplikace bude ukončena.", Prompt::Critical, TitulSpusteni);
    if (!o.Text.isEmpty())
        Prompt::MsgBox(o.Text, Prompt::OkOnly, Prompt::Information, "Obnova dat");
}

void DataPredObnovou()
{
    QString text;
    try {
        text = UschovejDataPredObnovou(db());
    } catch (const KelvorError &e) {
        text = "Obnova dat ze zálohy byla přerušena: data z doby před přerušenou obnovou jsou v souboru "
               + QDir::toNativeSeparators(App::cesta("VexData.zdb.nova")) + ".\n" + e.Description;
    }
    if (!text.isEmpty())
        Prompt::MsgBox(text, Prompt::OkOnly, Prompt::Information, "Obnova dat");
}

void PripravaDat(const ZasahyZalohy &Z)
{
    const QString mdb = App::cesta("VexData.mdb");
    std::optional<ZamekDatovehoSouboru> zamek;
    try {
        zamek.emplace(mdb, ZamekDatovehoSouboru::Vyhradni);
    } catch (const KelvorError &e) {
        slozkaPristupna(mdb);
        konec("Datový soubor VexData.mdb nelze otevřít. Aplikace bude ukončena.\n\n" + e.Description, Prompt::Critical,
              TitulOtevreni);
    }
    // Another program holds the data lock: with the data file it has the data open, and so they
    // are prepared but for what a killed restore left beside them; the open finds whether it
    // holds them alone. Without the data file another
    // start is making it, or a restore, a repair or a conversion is replacing it: the lock is
    // waited for a few seconds, the folder looked at again each time.
    QElapsedTimer cekani;
    cekani.start();
    const int mez = Z.CekaniNaData > 0 ? Z.CekaniNaData : CekaniNaZamekDat;
    while (!zamek->drzen()) {
        if (QFileInfo::exists(mdb)) {
            // What a killed restore left beside the data is no program's while they hold the data
            // shared, and is told and put right as alone; a restore that runs holds them alone.
            const ZamekDatovehoSouboru sdileny(mdb, ZamekDatovehoSouboru::Sdileny);
            if (sdileny.drzen())
                DokonceniObnovy(sdileny);
            return;
        }
        if (cekani.elapsed() >= mez)
            konec("Datový soubor VexData.mdb právě vytváří nebo nahrazuje jiný program (jiné spuštění aplikace, obnova "
                  "dat ze zálohy, oprava nebo převod dat). Spusťte aplikaci znovu, až skončí.\nAplikace bude ukončena.",
                  Prompt::Exclamation, TitulSpusteni);
        Z.krok("cekani na data");
        QThread::msleep(KrokCekaniNaZamekDat);
        zamek->zkusZnovu();
    }
    Z.krok("dokonceni obnovy");
    DokonceniObnovy(*zamek);
    Z.krok("priprava datoveho souboru");
    PripravDatovySoubor(Z);
    ZrusJenProCteni();
}

bool JinaVerze(const QString &VerzeDat, const QString &VerzeProgramu)
{
    return VerzeMajor(VerzeDat) != VerzeMajor(VerzeProgramu) || VerzeMinor(VerzeDat) != VerzeMinor(VerzeProgramu);
}

bool NovejsiVerze(const QString &VerzeDat, const QString &VerzeProgramu)
{
    const int major = VerzeMajor(VerzeDat);
    const int programu = VerzeMajor(VerzeProgramu);
    return major > programu || (major == programu && VerzeMinor(VerzeDat) > VerzeMinor(VerzeProgramu));
}

QString NepouzitelnaVerze(const QString &VerzeDat)
{
    const QString &programu = App::VerzeProgramu;
    // Three whole numbers, as the program writes its version, within the column that holds it
    // (read by hand: a regular expression would be compiled at every start).
    const QStringList casti = VerzeDat.split(u'.');
    const bool triCisla = casti.size() == 3 && std::all_of(casti.cbegin(), casti.cend(), [](const QString &c) {
        return !c.isEmpty() && std::all_of(c.cbegin(), c.cend(), [](QChar z) { return z >= u'0' && z <= u'9'; });
    });
    if (!triCisla || VerzeDat.size() > najdiTabulku("S_Param")->sloupec("Verze")->delka)
        return "Verze dat " + VerzeDat + " zapsaná v datovém souboru není platná.";
    // Converting them would rebuild this program's older schema and lose what it lacks.
    if (NovejsiVerze(VerzeDat, programu))
        return "Data jsou ve verzi " + VerzeDat + ", novější než verze programu " + programu +
               ". Tato verze programu s nimi pracovat nemůže, použijte novější verzi programu.";
    return {};
}

void NactiVerze()
{
    App::VerzeDat = VerzeDatabaze(db());
    App::VerzeProgramu = QStringLiteral(KELVOR_VERSION);
    if (const QString proc = NepouzitelnaVerze(App::VerzeDat); !proc.isEmpty())
        konec(proc + "\nProgram bude ukončen.", Prompt::Critical, TitulOtevreni);
}

void PravidelnaUdrzba(const Instalace &Inst)
{
    QVariant ulozeno;
    try {
        if (!db().ExistujePole("S_Param", "UdrzbaDat"))
            return;
        ulozeno = db().Scalar("select udrzbadat from s_param");
    } catch (const KelvorError &e) {
        konec("Tabulku S_Param nelze přečíst. Aplikace bude ukončena.\n\n" + e.Description, Prompt::Critical,
              TitulOtevreni);
    }
    const QDate udrzba = DatumZDb(ulozeno);
    const QDate dnes = Clock::today();
    if (dnes <= (udrzba.isValid() ? udrzba : QDate(2000, 1, 1)))
        return;
    if (Prompt::MsgBox("Chcete provést pravidelnou údržbu dat?", Prompt::YesNo, Prompt::NoIcon,
                       "Pravidelná údržba systému") != Prompt::Yes)
        return;
    odeberDb();
    const bool opraveno = OpravaDatabaze(true);
    OtevriDatabazi(Inst);
    // A failed repair is offered again at the next start.
    if (opraveno)
        NastavParametry(db(), {{"UdrzbaDat", QDate(dnes.year(), dnes.month(), 1).addMonths(1)}});
}

void Konverze(bool KonverzePovolena)
{
    if (!JinaVerze(App::VerzeDat, App::VerzeProgramu))
        return;
    if (KonverzePovolena) {
        if (!KonverzeDat())
            konec("Nezdařila se konverze dat nezbytná pro funkci nové verze programu. Program bude ukončen.",
                  Prompt::Critical, "Konverze dat");
        // The conversion stamped the data with the program's version.
        App::VerzeDat = App::VerzeProgramu;
        return;
    }
    Pipni(400, 150);
    konec("Verze programu ( " + App::VerzeProgramu + " neodpovídá verzi dat na serveru (" + App::VerzeDat + " )\n"
          "Program bude ukončen.", Prompt::Critical, TitulOtevreni);
}

void DoplnIndexyDat()
{
    try {
        DoplnIndexy(db());
    } catch (const KelvorError &e) {
        // The data are whole without it, only slower to search: a later start tries again.
        qWarning("Index dat nelze vytvořit: %s", qPrintable(e.Description));
    }
}

void UrciStanici(bool Sitova)
{
    if (!Sitova) {
        App::Stanice = "PC1";
        return;
    }
    App::Stanice = NactiNastaveni("Stanice", "");
    if (App::Stanice.trimmed().isEmpty())
        App::Stanice = ZadejNazevStanice("První spušťení síťové stanice.\n"
                                         "Zadejte unikátní název stanice (max.30 znaků)\n\n"
                                         "Bez nastavení názvu stanice program nebude pracovat!");
}

void Prihlaseni()
{
    frmLogin f;
    f.exec();
    if (!f.OK)
        throw KonecProgramu();
    App::Login = f.txtUserName->text().trimmed();
}

QString BezpecnySuffix(const QString &Suffix, const QString &Stanice)
{
    QString vysledek = Suffix;
    for (QChar &z : vysledek) {
        const char16_t c = z.unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
            z = u'_';
    }
    return Stanice + vysledek;
}

void DoplnLogin()
{
    if (App::Login.isEmpty())
        App::Login = App::Stanice.left(20);
}

void DoplnSuffix()
{
    App::TmpSuffix = BezpecnySuffix(App::TmpSuffix, App::Stanice);
}

void SlozkaObrazku()
{
    const QString img = App::cesta("img");
    if (QFileInfo::exists(img) || !QDir().mkpath(img))
        return;
    const QDir program(App::AppDir);
    for (const QString &obrazek : program.entryList({"*.jpg"}, QDir::Files))
        QFile::copy(program.filePath(obrazek), QDir(img).filePath(obrazek));
}

void Spust(const QStringList &Argumenty, QLockFile &Zamek, bool CtrlStisknut, const ZasahyZalohy &Z)
{
    App::Login.clear();
    App::TmpSuffix.clear();
    const bool restart = JeRestart(Argumenty);
    JednaKopie(Zamek, restart, restart ? CekaniNaRestartMs : CekaniNaKonecMs);
    // A copy of the data that a backup cut off left on the local disk.
    UklidMistniKopie();
    App::AppDir = App::urciAppDir();
    const bool pevnyDisk = ProgramNaPevnemDisku();

    QString chyba;
    const Instalace inst = NactiInstalaci(&chyba);
    if (!chyba.isEmpty())
        konec(chyba + "\nAplikace bude ukončena.", Prompt::Critical, TitulSpusteni);
    // What backups cut off left in the backup folders of these data, what a first start cut off
    // left beside the data file, and beside the server's data that a restore kept.
    for (const QString &slozka : {QString("zaloha"), inst.Disketa})
        UklidKopieZalohy(QDir(App::cesta(slozka)).filePath("VexData.mdb"));
    UklidKopieZalohy(App::cesta("VexData.mdb"));
    UklidKopieZalohy(App::cesta("VexData.zdb"));
    UklidKopieZalohy(App::cesta("VexData.zdb.nova"));
    App::SitovaInstalace = inst.Sitova;
    VarovaniHesla(inst);

    // A server keeps its data itself; its first start creates them there.
    if (!inst.jePostgreSQL())
        PripravaDat(Z);
    KontrolaKomponent(restart, KomponentyVPoradku());
    OtevriDatabazi(inst);
    if (inst.jePostgreSQL())
        DataPredObnovou();
    // Data that are not ours, or are newer, are refused before anything is written to them.
    NactiVerze();
    OverData();
    SluzebniKlavesy(CtrlStisknut, inst);
    PravidelnaUdrzba(inst);
    const bool prevod = JinaVerze(App::VerzeDat, App::VerzeProgramu);
    Konverze(!inst.Sitova || pevnyDisk);
    // Converted data are checked as data of this version are.
    if (prevod)
        OverData();
    DoplnIndexyDat();
    UrciStanici(inst.Sitova);
    if (inst.Sitova)
        Prihlaseni();
    DoplnLogin();

    // The hourglass from the picture folder until the main window.
    VexEdit::Presypaci hodiny;
    SlozkaObrazku();
    try {
        PrihlasStanici();
    } catch (const KelvorError &e) {
        konec("Přihlášení stanice se nezdařilo. Aplikace bude ukončena.\n\n" + e.Description, Prompt::Critical,
              TitulSpusteni);
    }
    // The sign-in may have renamed the station.
    DoplnSuffix();
}

Aplikace::Aplikace(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The forms are laid out in MS Sans Serif's widths. Liberation Sans, which the package
    // depends on, keeps Arial's widths that fit them; the system's own sans-serif face may be
    // any font at all, wider ones cut the captions of fixed-size buttons.
    QFont pismo = font();
    pismo.setFamilies({QStringLiteral("Liberation Sans")});
    pismo.setStyleHint(QFont::SansSerif);
    setFont(pismo);
}

void NaObrazovku(QWidget *Okno)
{
    if (Okno->isMaximized() || Okno->isFullScreen() || !Okno->screen())
        return;
    // The frame is known only once the window manager has drawn it: room for the usual one.
    const QSize ram(8, 40);
    const QRect plocha = Okno->screen()->availableGeometry();
    const QSize velikost = Okno->size().boundedTo(plocha.size() - ram);
    if (velikost != Okno->size())
        Okno->resize(velikost);
    const QPoint misto(qBound(plocha.left(), Okno->x(), plocha.right() + 1 - ram.width() - velikost.width()),
                       qBound(plocha.top(), Okno->y(), plocha.bottom() + 1 - ram.height() - velikost.height()));
    if (misto != Okno->pos())
        Okno->move(misto);
}

bool Aplikace::notify(QObject *Prijemce, QEvent *Udalost)
{
    QString popis;
    try {
        const bool vysledek = QApplication::notify(Prijemce, Udalost);
        // After the window's own handler, which may have placed it (a dialog over its parent).
        if (Udalost->type() == QEvent::Show && Prijemce->isWidgetType() && !Udalost->spontaneous()) {
            auto *w = static_cast<QWidget *>(Prijemce);
            if (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)
                NaObrazovku(w);
        }
        return vysledek;
    } catch (const KelvorError &e) {
        popis = e.Description;
    } catch (const std::exception &e) {
        popis = QString::fromLocal8Bit(e.what());
    }
    const QWidget *okno = activeModalWidget() ? activeModalWidget() : activeWindow();
    const QString titulek = okno && !okno->windowTitle().isEmpty() ? okno->windowTitle() : QStringLiteral("Kelvor CK");
    Prompt::MsgBox("Při zpracování akce došlo k chybě.\n" + popis, Prompt::OkOnly, Prompt::Critical, titulek);
    return false;
}

// An error that no step of the start expected: the user is told it; the program's exit code.
static int chybaSpusteni(const QString &Popis)
{
    Prompt::MsgBox("Při spuštění aplikace došlo k chybě. Aplikace bude ukončena.\n\n" + Popis, Prompt::OkOnly,
                   Prompt::Critical, TitulSpusteni);
    return 1;
}

int Main(int argc, char *argv[])
{
    Aplikace app(argc, argv);
    app.setApplicationName("KelvorCK3");
    nastavCestinu(app);

    QLockFile jednaKopie(SouborJedneKopie());
    int kod = 0;
    try {
        Spust(app.arguments().mid(1), jednaKopie, QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
        QWidget *w = g_hlavniOkno();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        kod = app.exec();
    } catch (const KonecProgramu &k) {
        kod = k.kod;
    } catch (const KelvorError &e) {
        kod = chybaSpusteni(e.Description);
    } catch (const std::exception &e) {
        kod = chybaSpusteni(QString::fromLocal8Bit(e.what()));
    }
    // The main window signs out when it closes; this covers a window that did not. The one-copy
    // lock goes last of what matters, before Qt's own teardown: a start that waited for it finds
    // the station signed out and the data closed.
    OdhlasStanici();
    odeberDb();
    PustData();
    jednaKopie.unlock();
    return kod;
}

} // namespace Start
