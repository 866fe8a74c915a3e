#include "Zaloha.h"
#include "Database.h"
#include "helpers/Chyby.h"
#include "KontrolaDat.h"
#include "KopieTabulek.h"
#include "Schema.h"
#include "Session.h"
#include "ZamkyStanic.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <pwd.h>
#include <unistd.h>

[[noreturn]] static void chyba(const QString &text, const QFile &f)
{
    throw KelvorError(int(f.error()), "Zaloha", text + "\n" + f.errorString());
}

QString VytvorSlozku(const QString &Slozka)
{
    std::error_code chyba;
    std::filesystem::create_directories(QFile::encodeName(Slozka).constData(), chyba);
    if (!chyba && !QFileInfo(Slozka).isDir())
        chyba = std::make_error_code(std::errc::not_a_directory);
    return chyba ? QString::fromLocal8Bit(chyba.message()) : QString();
}

// ---- The local copies of backups ------------------------------------------------------
// Each backup makes its copy in a folder of its own within the private folder, and holds a
// shared lock on the file ".zamek" there while it runs; the removal of leftovers takes that
// lock exclusively without waiting, so it never takes a copy that a backup still makes.

QString SlozkaMistnichKopii()
{
    // Not the runtime folder: a memory file system, often smaller than the data.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).filePath("KelvorCK7-zaloha");
}

[[noreturn]] static void nelzePouzit(const QString &Proc)
{
    throw KelvorError(Chyba::Soubor, "Zaloha", QString("Složku %1 pro kopii dat nelze použít: %2")
                                                   .arg(QDir::toNativeSeparators(SlozkaMistnichKopii()), Proc));
}

// The refusal of the folder, or of Co in it, as another user's, naming the owner.
[[noreturn]] static void cizi(uid_t Vlastnik, const QString &Co = {})
{
    const struct passwd *v = ::getpwuid(Vlastnik);
    nelzePouzit(QString("%1patří jinému uživateli (%2). Složku smí používat jen uživatel, který zálohu provádí.")
                    .arg(Co.isEmpty() ? QString() : Co + ' ', v ? QString::fromLocal8Bit(v->pw_name) : QString::number(Vlastnik)));
}

// Opens the private folder without following a link, making it (owner only) when Vytvorit and
// it is missing. The cache folder may be shared: a link planted there, or a folder of another
// user, is refused with what it is, and nothing is written there. The folder is then reached
// through the descriptor alone (/proc/self/fd), so that nobody can put another in its place.
static int otevriMistniSlozku(bool Vytvorit)
{
    const QString slozka = SlozkaMistnichKopii();
    const QByteArray cesta = QFile::encodeName(slozka);
    if (Vytvorit) {
        QString proc = VytvorSlozku(QFileInfo(slozka).path());
        if (proc.isEmpty() && ::mkdir(cesta.constData(), 0700) != 0 && errno != EEXIST)
            proc = QString::fromLocal8Bit(std::strerror(errno));
        if (!proc.isEmpty())
            throw KelvorError(Chyba::Soubor, "Zaloha", QString("Složku %1 pro kopii dat nelze vytvořit: %2")
                                                           .arg(QDir::toNativeSeparators(slozka), proc));
    }
    const int fd = ::open(cesta.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        struct stat s;
        if (::lstat(cesta.constData(), &s) == 0 && S_ISLNK(s.st_mode))
            nelzePouzit("je to odkaz na jiné místo, ne složka. Odstraňte jej; záloha si pak složku vytvoří.");
        if (e == ENOTDIR)
            nelzePouzit("není to složka.");
        nelzePouzit(QString::fromLocal8Bit(std::strerror(e)));
    }
    struct stat s;
    if (::fstat(fd, &s) != 0 || s.st_uid != ::geteuid()) {
        ::close(fd);
        cizi(s.st_uid);
    }
    if ((s.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        const int e = errno;
        ::close(fd);
        nelzePouzit(QString::fromLocal8Bit(std::strerror(e)));
    }
    return fd;
}

static QString cestaSlozky(int Fd)
{
    return QString("/proc/self/fd/%1").arg(Fd);
}

// Opens the lock file of the private folder Slozka, checked as the folder is: a link or a file
// of another user in its place is refused, never used as the lock.
static int zamekKopii(int Slozka)
{
    const int fd = ::openat(Slozka, ".zamek", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP)
            nelzePouzit("soubor .zamek v ní je odkaz na jiné místo, ne soubor. Odstraňte jej; záloha si jej pak vytvoří.");
        nelzePouzit(QString::fromLocal8Bit(std::strerror(e)));
    }
    struct stat s {};
    if (::fstat(fd, &s) != 0 || s.st_uid != ::geteuid()) {
        ::close(fd);
        cizi(s.st_uid, "soubor .zamek v ní");
    }
    return fd;
}

static bool zamkni(int Fd, short Druh)
{
    struct flock z {};
    z.l_type = Druh;
    z.l_whence = SEEK_SET;
    return ::fcntl(Fd, F_OFD_SETLK, &z) == 0;
}

// With the exclusive lock held: every folder a backup left goes.
static void odstranZbytky(int Slozka)
{
    QDir slozka(cestaSlozky(Slozka));
    for (const QString &zbytek : slozka.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        QDir(slozka.filePath(zbytek)).removeRecursively();
}

void UklidMistniKopie()
{
    // Nothing to remove without the folder, and a start never ends for a leftover; a folder
    // that is not the user's own is left alone.
    int slozka = -1;
    try {
        slozka = otevriMistniSlozku(false);
    } catch (const KelvorError &) {
        return;
    }
    try {
        const int fd = zamekKopii(slozka);
        if (zamkni(fd, F_WRLCK))
            odstranZbytky(slozka);
        ::close(fd);
    } catch (const KelvorError &) {
    }
    ::close(slozka);
}

MistniKopie::MistniKopie()
{
    m_slozkaFd = otevriMistniSlozku(true);
    try {
        m_zamek = zamekKopii(m_slozkaFd);
    } catch (...) {
        ::close(m_slozkaFd);
        throw;
    }
    if (zamkni(m_zamek, F_WRLCK))
        odstranZbytky(m_slozkaFd);
    // Shared from here on: another backup may run beside this one, and none removes its copy.
    zamkni(m_zamek, F_RDLCK);
    QTemporaryDir vlastni(QDir(cestaSlozky(m_slozkaFd)).filePath("kopie-XXXXXX"));
    if (!vlastni.isValid()) {
        ::close(m_zamek);
        ::close(m_slozkaFd);
        throw KelvorError(Chyba::Soubor, "Zaloha", "Dočasnou složku pro zálohu nelze vytvořit: " + vlastni.errorString());
    }
    vlastni.setAutoRemove(false);
    m_slozka = vlastni.path();
}

MistniKopie::~MistniKopie()
{
    QDir(m_slozka).removeRecursively();
    ::close(m_zamek);
    ::close(m_slozkaFd);
}

QString MistniKopie::slozka() const
{
    return m_slozka;
}

QString MistniKopie::soubor(const QString &Nazev) const
{
    return QDir(m_slozka).filePath(Nazev);
}

static std::function<void(const QString &)> g_poBloku;

void NastavZapisBloku(std::function<void(const QString &Cil)> PoBloku)
{
    g_poBloku = std::move(PoBloku);
}

static std::function<int(int)> g_zamekZbytku;

void NastavZamekZbytku(std::function<int(int Fd)> Zamkni)
{
    g_zamekZbytku = std::move(Zamkni);
}

// The blocks of Zdroj written into Cil; on the disk only after naDisk.
static void prenes(QFile &zdroj, QFile &cil)
{
    QByteArray blok;
    while (!(blok = zdroj.read(1 << 20)).isEmpty()) {
        // Written on until the system refuses, so that the error says why (a full disk).
        for (qint64 zapsano = 0, n; zapsano < blok.size(); zapsano += n)
            if ((n = cil.write(blok.constData() + zapsano, blok.size() - zapsano)) <= 0)
                chyba(QString("Soubor %1 nelze zapsat.").arg(cil.fileName()), cil);
        if (g_poBloku)
            g_poBloku(cil.fileName());
    }
    if (zdroj.error() != QFile::NoError)
        chyba(QString("Soubor %1 nelze přečíst.").arg(zdroj.fileName()), zdroj);
}

static void naDisk(QFile &cil)
{
    if (!cil.flush() || ::fsync(cil.handle()) != 0)
        chyba(QString("Soubor %1 nelze zapsat.").arg(cil.fileName()), cil);
}

static void kopiruj(QFile &zdroj, QFile &cil)
{
    prenes(zdroj, cil);
    // Only a copy that reached the disk is a safety copy.
    naDisk(cil);
}

static void otevriZdroj(QFile &zdroj)
{
    if (!zdroj.open(QIODevice::ReadOnly))
        chyba(QString("Soubor %1 nelze otevřít.").arg(zdroj.fileName()), zdroj);
}

void KopirujSoukrome(const QString &Zdroj, const QString &Cil)
{
    QFile zdroj(Zdroj), cil(Cil);
    otevriZdroj(zdroj);
    // A new file, so that it is private from its first byte.
    if (cil.exists() && !cil.remove())
        chyba(QString("Soubor %1 nelze nahradit.").arg(Cil), cil);
    if (!cil.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        chyba(QString("Soubor %1 nelze vytvořit.").arg(Cil), cil);
    kopiruj(zdroj, cil);
}

// ---- Copies in a backup folder ---------------------------------------------------------
// Stations of one data folder may back up into one folder at once: each writes its copy into a
// file of its own beside the target, "<target>.<process>-<random>.novy", and holds a flock on it
// until the copy has replaced the target. Such a file whose lock is free was left by a backup
// that was cut off ("<target>.novy" by an older version, which held none).

void UklidKopieZalohy(const QString &Cil)
{
    const QFileInfo cil(Cil);
    const QDir slozka = cil.dir();
    // Names of "Cil.novy" and "Cil.*-*.novy", case ignored, matched by hand: a name filter costs
    // every start more than the folder's listing.
    const QString jmeno = cil.fileName();
    auto zbytek = [&jmeno](const QString &Nazev) {
        if (!Nazev.startsWith(jmeno, Qt::CaseInsensitive) || !Nazev.endsWith(u".novy", Qt::CaseInsensitive))
            return false;
        const QStringView mezi = QStringView(Nazev).mid(jmeno.size(), Nazev.size() - jmeno.size() - 5);
        return mezi.isEmpty() || (mezi.startsWith(u'.') && mezi.indexOf(u'-') > 0);
    };
    for (const QString &nazev : slozka.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!zbytek(nazev))
            continue;
        const QString soubor = slozka.filePath(nazev);
        const int fd = ::open(QFile::encodeName(soubor).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A backup still writes it, or the file system has no such locks (a share): it stays.
        if ((g_zamekZbytku ? g_zamekZbytku(fd) : ::flock(fd, LOCK_EX | LOCK_NB)) == 0)
            QFile::remove(soubor);
        ::close(fd);
    }
}

// Opens a new locked file beside Cil for a backup's copy, private from its first byte. A
// clean-up that took the file in the moment before its lock removes it: another one is made then.
static void novaKopie(const QString &Cil, QFile &Kopie)
{
    for (;;) {
        Kopie.setFileName(
            QString("%1.%2-%3.novy").arg(Cil).arg(::getpid()).arg(QRandomGenerator::system()->generate64(), 0, 36));
        if (!Kopie.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            chyba(QString("Soubor %1 nelze vytvořit.").arg(Kopie.fileName()), Kopie);
        // Where the file system has no such lock the copy is written without it.
        struct stat s;
        if ((::flock(Kopie.handle(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && ::fstat(Kopie.handle(), &s) == 0
            && s.st_nlink > 0)
            return;
        Kopie.close();
    }
}

// OtevriDatovySoubor; Zaloha: the file is a backup (KontrolaTabulek).
static std::unique_ptr<Database> otevriSoubor(const QString &Soubor, const QString &Neplatny, bool Zaloha)
{
    const QString neplatny = Neplatny.isEmpty()
        ? QString("Soubor %1 není platný datový soubor.").arg(QDir::toNativeSeparators(Soubor))
        : Neplatny;
    std::unique_ptr<Database> d;
    NalezDat n = KontrolaSouboru(Soubor, d);
    if (n.ok())
        n = KontrolaParametru(*d);
    if (n.ok())
        n = KontrolaTabulek(*d, Zaloha);
    if (n.ok() && Zaloha)
        n = KontrolaRadku(*d);
    if (!n.ok())
        throw KelvorError(Chyba::Neplatne, "Zaloha", neplatny + "\n" + n.popis);
    return d;
}

std::unique_ptr<Database> OtevriDatovySoubor(const QString &Soubor, const QString &Neplatny)
{
    return otevriSoubor(Soubor, Neplatny, false);
}

void UlozKopii(const QString &Zdroj, const QString &Cil)
{
    UklidKopieZalohy(Cil);
    QFile zdroj(Zdroj), novy;
    otevriZdroj(zdroj);
    novaKopie(Cil, novy);
    try {
        kopiruj(zdroj, novy);
        // What reached the target is checked, not what was sent.
        OtevriDatovySoubor(novy.fileName(), QString("Kopie dat zapsaná pro soubor %1 není platný datový soubor; "
                                                     "soubor %1 zůstal beze změny.").arg(QDir::toNativeSeparators(Cil)));
        NahradSoubor(novy.fileName(), Cil, PravaSouboru::Soukrome);
    } catch (...) {
        QFile::remove(novy.fileName());
        throw;
    }
}

void VytvorSoukromy(const QString &Soubor)
{
    QFile f(Soubor);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        chyba(QString("Soubor %1 nelze vytvořit.").arg(QDir::toNativeSeparators(Soubor)), f);
}

void PrepisSoubor(const QString &Zdroj, const QString &Cil)
{
    QFile zdroj(Zdroj), cil(Cil);
    otevriZdroj(zdroj);
    if (!cil.open(QIODevice::WriteOnly | QIODevice::Truncate))
        chyba(QString("Soubor %1 nelze zapsat.").arg(Cil), cil);
    kopiruj(zdroj, cil);
}

// The names in the folder of Soubor are on the disk. A folder that cannot be synced (some
// shares) holds them all the same.
static void syncSlozky(const QString &Soubor)
{
    const int slozka = ::open(QFile::encodeName(QFileInfo(Soubor).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (slozka >= 0) {
        ::fsync(slozka);
        ::close(slozka);
    }
}

static void prejmenuj(const QString &Z, const QString &Na)
{
    if (std::rename(QFile::encodeName(Z).constData(), QFile::encodeName(Na).constData()) != 0) {
        const int e = errno;
        throw KelvorError(e, "Zaloha", QString("Soubor %1 nelze nahradit souborem %2.\n%3")
                                           .arg(Na, Z, QString::fromLocal8Bit(std::strerror(e))));
    }
}

void NahradSoubor(const QString &Novy, const QString &Cil, PravaSouboru P)
{
    // Whoever could open the old file can open the new one: other users' stations on a shared data file.
    if (P == PravaSouboru::PravaCile && QFileInfo::exists(Cil) && !QFile::setPermissions(Novy, QFile::permissions(Cil)))
        throw KelvorError(Chyba::Soubor, "Zaloha", QString("Souboru %1 nelze nastavit oprávnění souboru %2.").arg(Novy, Cil));
    prejmenuj(Novy, Cil);
    syncSlozky(Cil);
}

QString NazevAutZalohy(const QDateTime &Cas)
{
    return "VexData.mdb." + Cas.toString("yyMMddHHmmss");
}

// The tables that hold data: scratch tables are working copies of the forms.
static QStringList tabulkyDat(Database &d)
{
    QStringList out;
    for (const QString &t : d.Tabulky())
        if (!t.startsWith("tmp", Qt::CaseInsensitive))
            out << t;
    return out;
}

void ZalohujDoSouboru(Database &Zdroj, const QString &Soubor)
{
    const QString novy = Soubor + ".novy";
    if (QFile::exists(novy) && !QFile::remove(novy))
        throw KelvorError(Chyba::Soubor, "Zaloha", QString("Soubor %1 nelze odstranit.").arg(QDir::toNativeSeparators(novy)));
    try {
        {
            VytvorSoukromy(novy);
            auto cil = Database::openSqlite(novy);
            const bool vlastniCteni = !Zdroj.inTransaction();
            Transakce cteni(Zdroj);
            if (vlastniCteni && Zdroj.engine() == Database::PostgreSQL)
                Zdroj.Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
            Transakce zapis(*cil);
            for (const QString &t : tabulkyDat(Zdroj))
                KopirujTabulku(Zdroj, *cil, t);
            zapis.commit();
            // Within the caller's transaction this only ends the reading.
            cteni.commit();
        }
        NahradSoubor(novy, Soubor, PravaSouboru::Soukrome);
    } catch (...) {
        // With the journal that SQLite leaves beside a data file whose writing failed.
        QFile::remove(novy);
        QFile::remove(novy + "-journal");
        throw;
    }
}

bool ZalohujData(Database &d, const QString &Cil, qint64 Nejvic)
{
    const MistniKopie mistni;
    const QString kopie = mistni.soubor("VexData.mdb");
    try {
        if (d.engine() == Database::SQLite) {
            // The data file itself, page by page, inside one read transaction.
            VytvorSoukromy(kopie);
            d.Execute("VACUUM INTO ?", {kopie});
        } else
            // A server's tables go into a data file of the single workstation's kind.
            ZalohujDoSouboru(d, kopie);
    } catch (const KelvorError &e) {
        // The engine says the data's disk is full; it is the copy's place that is.
        if (!e.Description.startsWith(Chyba::PlnyDisk))
            throw;
        // The room the clerk can make use of, without what the failed copy took.
        QFile::remove(kopie);
        struct statvfs misto {};
        ::statvfs(QFile::encodeName(mistni.slozka()).constData(), &misto);
        throw KelvorError(e.Number, "Zaloha",
                          QString("Ve složce %1, kde záloha připravuje kopii dat, není místo (volných %2 MB). "
                                  "Uvolněte místo na tomto disku a zálohu opakujte.")
                              .arg(QDir::toNativeSeparators(SlozkaMistnichKopii()))
                              .arg(QLocale().toString(double(misto.f_bavail) * misto.f_frsize / (1 << 20), 'f', 1)));
    }
    if (QFileInfo(kopie).size() > Nejvic)
        return false;
    UlozKopii(kopie, Cil);
    return true;
}

void ObnovZeSouboru(const QString &Soubor, Database &Cil)
{
    const QString nazev = QDir::toNativeSeparators(Soubor);
    // Opening a missing file would create an empty one.
    if (!QFileInfo(Soubor).isFile())
        throw KelvorError(53, "Zaloha", QString("Soubor %1 nebyl nalezen.").arg(nazev));
    auto zdroj = otevriSoubor(Soubor, {}, true);
    Transakce t(Cil);
    for (const QString &tabulka : tabulkyDat(Cil))
        Cil.Execute("DROP TABLE " + Cil.quoteId(tabulka));
    // The program's own tables: of the backup only its rows come.
    VytvorTabulky(Cil);
    for (const TabulkaDef &tabulka : schema())
        KopirujRadky(*zdroj, Cil, tabulka);
    // The key counter is now the backup's, which may lie below keys drawn ahead from the one
    // before; no other station works on the data, and so none holds such keys.
    Cil.ZahodKliceNapred();
    t.commit();
}

// ---- The restore of a data file --------------------------------------------------------

static std::function<void(const QString &)> g_krokObnovy;

void NastavKrokObnovy(std::function<void(const QString &Krok)> Krok)
{
    g_krokObnovy = std::move(Krok);
}

void KrokObnovy(const QString &Krok)
{
    if (g_krokObnovy)
        g_krokObnovy(Krok);
}

QString SouborObnovy()
{
    return App::cesta("VexData.obn");
}

static QString znackaObnovy()
{
    return App::cesta("VexData.obnova");
}

// VexData.zal while it is written.
static QString novaZal()
{
    return App::cesta("VexData.zal.novy");
}

// A new file Cil, its owner's only, with the content of Zdroj; on the disk only after naDisk.
static void kopieObnovy(const QString &Zdroj, QFile &Cil)
{
    QFile zdroj(Zdroj);
    otevriZdroj(zdroj);
    if (Cil.exists() && !Cil.remove())
        chyba(QString("Soubor %1 nelze nahradit.").arg(Cil.fileName()), Cil);
    if (!Cil.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        chyba(QString("Soubor %1 nelze vytvořit.").arg(Cil.fileName()), Cil);
    KrokObnovy("kopie " + QFileInfo(Cil.fileName()).fileName());
    prenes(zdroj, Cil);
}

// A copy and what SQLite keeps beside it while it writes into it.
static void odstranSJournalem(const QString &Soubor)
{
    QFile::remove(Soubor);
    QFile::remove(Soubor + "-journal");
}

void ZahodObnovu()
{
    odstranSJournalem(SouborObnovy());
    QFile::remove(novaZal());
}

void VytvorObnovu(const QString &Kopie)
{
    ZahodObnovu();
    const QString obn = SouborObnovy();
    try {
        KrokObnovy("vytvoreni VexData.obn");
        VytvorSoukromy(obn);
        auto d = Database::openSqlite(obn);
        KrokObnovy("radky VexData.obn");
        ObnovZeSouboru(Kopie, *d);
    } catch (...) {
        ZahodObnovu();
        throw;
    }
}

// The identity of a file as the marker of a restore records it: the restored copy keeps it
// through its rename to the data file's name; empty when there is no such file.
static QByteArray identitaSouboru(const QString &Soubor)
{
    struct stat s;
    if (::stat(QFile::encodeName(Soubor).constData(), &s) != 0)
        return {};
    return QByteArray::number(quint64(s.st_dev)) + ':' + QByteArray::number(quint64(s.st_ino));
}

// The marker first: without it the start never takes the copy for the restored data.
static void zahodZnackuAObnovu()
{
    QFile::remove(znackaObnovy());
    syncSlozky(znackaObnovy());
    ZahodObnovu();
}

void NahradData(const QString &Zaloha)
{
    const QString mdb = App::cesta("VexData.mdb"), zdb = App::cesta("VexData.zdb"), obn = SouborObnovy();
    // A journal beside a data file is played into whatever file bears its name next.
    for (const QString &journal : {mdb + "-journal", obn + "-journal"})
        if (QFileInfo::exists(journal))
            throw KelvorError(Chyba::Soubor, "Zaloha", QString("Vedle datového souboru zůstal soubor %1 rozepsaných "
                                                               "změn; data nelze nahradit.")
                                                           .arg(QDir::toNativeSeparators(journal)));
    try {
        // The backup as it came, whole or not at all.
        {
            QFile zal(novaZal());
            kopieObnovy(Zaloha, zal);
            KrokObnovy("fsync VexData.zal");
            naDisk(zal);
        }
        KrokObnovy("prejmenovani VexData.zal");
        prejmenuj(novaZal(), App::cesta("VexData.zal"));
        // Stations of other users open the data file as they opened the one it replaces.
        if (!QFile::setPermissions(obn, QFile::permissions(mdb)))
            throw KelvorError(Chyba::Soubor, "Zaloha", QString("Souboru %1 nelze nastavit oprávnění.").arg(obn));
        KrokObnovy("fsync VexData.obn");
        {
            QFile f(obn);
            if (!f.open(QIODevice::ReadWrite))
                chyba(QString("Soubor %1 nelze otevřít.").arg(obn), f);
            naDisk(f);
        }
        KrokObnovy("znacka");
        {
            // It names the copy, so that the start tells the restored data from the old.
            QFile znacka(znackaObnovy());
            if (!znacka.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner)
                || znacka.write(identitaSouboru(obn)) < 0)
                chyba(QString("Soubor %1 nelze vytvořit.").arg(znackaObnovy()), znacka);
            naDisk(znacka);
        }
        KrokObnovy("fsync slozky se znackou");
        syncSlozky(mdb);
    } catch (...) {
        zahodZnackuAObnovu();
        throw;
    }
    // From here on the start finishes what a killed restore began: whichever of the two renames
    // it stopped before, a whole data file is VexData.mdb or VexData.obn.
    try {
        KrokObnovy("prejmenovani VexData.mdb");
        prejmenuj(mdb, zdb);
    } catch (...) {
        zahodZnackuAObnovu();
        throw;
    }
    try {
        KrokObnovy("prejmenovani VexData.obn");
        prejmenuj(obn, mdb);
    } catch (...) {
        // The data set aside come back.
        if (std::rename(QFile::encodeName(zdb).constData(), QFile::encodeName(mdb).constData()) == 0)
            zahodZnackuAObnovu();
        syncSlozky(mdb);
        throw;
    }
    KrokObnovy("fsync slozky po nahrazeni");
    syncSlozky(mdb);
    KrokObnovy("odstraneni znacky");
    QFile::remove(znackaObnovy());
    syncSlozky(mdb);
}

void VratData()
{
    NahradSoubor(App::cesta("VexData.zdb"), App::cesta("VexData.mdb"), PravaSouboru::Soukrome);
}

// The exclusive lock on the data (the lock file beside the data file that every program on them
// holds shared), taken without waiting and held while the object lives: refused while another
// program has the data open.
class ZamekObnovy
{
public:
    explicit ZamekObnovy(const QString &Mdb)
    {
        const QString soubor = Mdb + ".lck";
        m_fd = ::open(QFile::encodeName(soubor).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            selhal("Soubor %1 nelze otevřít: %2", soubor);
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            m_drzen = true;
        else if (errno != EWOULDBLOCK)
            selhal("Soubor %1 nelze zamknout: %2", soubor);
    }
    ~ZamekObnovy() { ::close(m_fd); }
    ZamekObnovy(const ZamekObnovy &) = delete;
    ZamekObnovy &operator=(const ZamekObnovy &) = delete;
    bool drzen() const { return m_drzen; }

private:
    // The failure errno tells, in Text with the file and the system's description.
    [[noreturn]] void selhal(const char *Text, const QString &Soubor)
    {
        const int e = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        throw KelvorError(e, "Zaloha", QString(Text).arg(QDir::toNativeSeparators(Soubor), QString::fromLocal8Bit(std::strerror(e))));
    }

    int m_fd = -1;
    bool m_drzen = false;
};

PrerusenaObnova DokonciObnovu(const std::function<QString(const QString &Soubor)> &Kontrola)
{
    const QString mdb = App::cesta("VexData.mdb"), zdb = App::cesta("VexData.zdb"), obn = SouborObnovy();
    const auto je = [](const QString &f) { return QFileInfo::exists(f); };
    PrerusenaObnova out;
    if (!je(znackaObnovy()) && !je(obn) && !je(novaZal()) && (je(mdb) || !je(zdb)))
        return out;
    // What a restore leaves is its own while it runs: the data lock tells.
    const ZamekObnovy zamek(mdb);
    if (!zamek.drzen()) {
        // Another program works on the data; without the data file it is replacing them.
        out.Konec = !je(mdb);
        out.Text = out.Konec ? TextDatVyhradne : QString();
        return out;
    }
    const bool znacka = je(znackaObnovy()), maMdb = je(mdb), maObn = je(obn);
    const QString predObnovou = je(zdb) ? " Data před obnovou jsou uložena v souboru " + QDir::toNativeSeparators(zdb) + "." : QString();
    const QString nezmenena = "Obnova dat ze zálohy byla přerušena dříve, než nahradila data. Data zůstala beze "
                              "změny, jaká byla před obnovou; chcete-li je obnovit ze zálohy, proveďte obnovu znovu.";
    // Cut off between the two renames: the copy becomes the data only when it passes the check.
    const bool meziPrejmenovanim = znacka && maObn && !maMdb;
    const QString vadnaKopie = meziPrejmenovanim ? Kontrola(obn) : QString();
    if (maMdb && (maObn || je(novaZal()))) {
        // Cut off before the data file was set aside: the copy goes.
        zahodZnackuAObnovu();
        out.Text = nezmenena;
    } else if (meziPrejmenovanim && vadnaKopie.isEmpty()) {
        prejmenuj(obn, mdb);
        syncSlozky(mdb);
        QFile::remove(znackaObnovy());
        syncSlozky(mdb);
        out.Text = "Obnova dat ze zálohy byla přerušena při nahrazování dat a program ji dokončil: pracujete s daty "
                   "obnovenými ze zálohy." + predObnovou;
    } else if (meziPrejmenovanim && je(zdb)) {
        // The data set aside come back.
        prejmenuj(zdb, mdb);
        syncSlozky(mdb);
        zahodZnackuAObnovu();
        out.Text = "Obnova dat ze zálohy byla přerušena při nahrazování dat a její kopie zálohy neprošla kontrolou, "
                   "proto ji program nedokončil. Data zůstala beze změny, jaká byla před obnovou; chcete-li je obnovit "
                   "ze zálohy, proveďte obnovu znovu.\n\n" + vadnaKopie;
    } else if (znacka && maMdb) {
        // Only the marker was left to go: after the renames, or after a restore undone.
        QFile f(znackaObnovy());
        const bool obnovena = f.open(QIODevice::ReadOnly) && f.readAll() == identitaSouboru(mdb);
        f.close();
        QFile::remove(znackaObnovy());
        syncSlozky(mdb);
        out.Text = obnovena ? "Obnova dat ze zálohy byla přerušena po nahrazení dat: pracujete s daty obnovenými ze "
                              "zálohy." + predObnovou
                            : nezmenena;
    } else if (!maMdb) {
        // The data are elsewhere: a new data file would hide them.
        out.Konec = true;
        out.Text = "Datový soubor VexData.mdb chybí a obnova dat ze zálohy byla zřejmě přerušena"
                   + QString(je(zdb) ? ": data před obnovou jsou v souboru " + QDir::toNativeSeparators(zdb)
                                           + ".\nPřejmenujte tento soubor na VexData.mdb, nebo obnovte "
                                             "data ze zálohy podle příručky správce (kapitola 8.1),"
                                     : ".\nObnovte data ze zálohy podle příručky správce (kapitola 8.1),")
                   + " a spusťte aplikaci znovu. Nový prázdný datový soubor aplikace nevytvoří, aby data nepřekryl."
                   + (vadnaKopie.isEmpty() ? QString() : "\nKopie zálohy " + QDir::toNativeSeparators(obn)
                                                             + " neprošla kontrolou: " + vadnaKopie);
    }
    return out;
}

QString UschovejDataPredObnovou()
{
    const QString nova = App::cesta("VexData.zdb.nova");
    if (!QFileInfo::exists(nova))
        return {};
    const QString jmeno = App::cesta("VexData.zdb." + QFileInfo(nova).lastModified().toString("yyMMddHHmmss"));
    QString cil = jmeno;
    for (int i = 2; QFileInfo::exists(cil); ++i)
        cil = jmeno + '-' + QString::number(i);
    try {
        prejmenuj(nova, cil);
    } catch (const KelvorError &e) {
        // Another start has taken it a moment ago.
        if (e.Number == ENOENT)
            return {};
        throw;
    }
    syncSlozky(cil);
    return "Obnova dat ze zálohy byla přerušena: data z doby před přerušenou obnovou jsou v souboru "
           + QDir::toNativeSeparators(cil) + ".";
}
