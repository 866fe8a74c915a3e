#include "Zaloha.h"
#include "Database.h"
#include "helpers/Chyby.h"
#include "KopieTabulek.h"
#include "Schema.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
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

// Opens the lock file of the private folder, making the folder (owner only) when it is missing.
static int zamekKopii()
{
    const QString slozka = SlozkaMistnichKopii();
    QString proc = VytvorSlozku(slozka);
    if (proc.isEmpty() && ::chmod(QFile::encodeName(slozka).constData(), 0700) != 0)
        proc = QString::fromLocal8Bit(std::strerror(errno));
    if (!proc.isEmpty())
        throw KelvorError(Chyba::Soubor, "Zaloha", QString("Složku %1 pro kopii dat nelze vytvořit: %2").arg(slozka, proc));
    const int fd = ::open(QFile::encodeName(QDir(slozka).filePath(".zamek")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw KelvorError(Chyba::Soubor, "Zaloha",
                          QString("Složku %1 pro kopii dat nelze použít: %2").arg(slozka, QString::fromLocal8Bit(std::strerror(errno))));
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
static void odstranZbytky()
{
    QDir slozka(SlozkaMistnichKopii());
    for (const QString &zbytek : slozka.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        QDir(slozka.filePath(zbytek)).removeRecursively();
}

void UklidMistniKopie()
{
    // Nothing to remove without the folder, and a start never ends for a leftover.
    const int fd = ::open(QFile::encodeName(QDir(SlozkaMistnichKopii()).filePath(".zamek")).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    if (zamkni(fd, F_WRLCK))
        odstranZbytky();
    ::close(fd);
}

MistniKopie::MistniKopie()
{
    m_zamek = zamekKopii();
    if (zamkni(m_zamek, F_WRLCK))
        odstranZbytky();
    // Shared from here on: another backup may run beside this one, and none removes its copy.
    zamkni(m_zamek, F_RDLCK);
    QTemporaryDir vlastni(QDir(SlozkaMistnichKopii()).filePath("kopie-XXXXXX"));
    if (!vlastni.isValid()) {
        ::close(m_zamek);
        throw KelvorError(Chyba::Soubor, "Zaloha", "Dočasnou složku pro zálohu nelze vytvořit: " + vlastni.errorString());
    }
    vlastni.setAutoRemove(false);
    m_slozka = vlastni.path();
}

MistniKopie::~MistniKopie()
{
    QDir(m_slozka).removeRecursively();
    ::close(m_zamek);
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

static void kopiruj(QFile &zdroj, QFile &cil)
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
    // Only a copy that reached the disk is a safety copy.
    if (!cil.flush() || ::fsync(cil.handle()) != 0)
        chyba(QString("Soubor %1 nelze zapsat.").arg(cil.fileName()), cil);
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
    for (const QString &nazev : slozka.entryList({cil.fileName() + ".*-*.novy", cil.fileName() + ".novy"},
                                                 QDir::Files | QDir::Hidden | QDir::System)) {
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

std::unique_ptr<Database> OtevriDatovySoubor(const QString &Soubor, const QString &Neplatny)
{
    const QString neplatny = Neplatny.isEmpty()
        ? QString("Soubor %1 není platný datový soubor.").arg(QDir::toNativeSeparators(Soubor))
        : Neplatny;
    try {
        auto d = Database::openSqlite(Soubor);
        const QString kontrola = d->Scalar("PRAGMA quick_check").toString();
        if (kontrola != "ok")
            throw KelvorError(Chyba::Neplatne, "Zaloha", neplatny + "\n" + kontrola);
        if (d->Scalar("SELECT COUNT(*) FROM S_Param").toInt() == 0)
            throw KelvorError(Chyba::Neplatne, "Zaloha", neplatny + "\nTabulka S_Param je prázdná.");
        return d;
    } catch (const KelvorError &e) {
        if (e.Description.startsWith(neplatny))
            throw;
        // The engine's advice is for the data in use (a repair); this file is another one.
        QString popis = e.Description;
        if (popis.startsWith(Chyba::SouborDat))
            popis = popis.mid(QString(Chyba::SouborDat).size()).trimmed();
        throw KelvorError(e.Number, "Zaloha", neplatny + "\n" + popis);
    }
}

QStringList ChybejiciTabulky(Database &d)
{
    QStringList chybi;
    for (const QString &t : SeznamTabulek())
        if (!d.ExistujeTabulka(t))
            chybi << t;
    return chybi;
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

void NahradSoubor(const QString &Novy, const QString &Cil, PravaSouboru P)
{
    // Whoever could open the old file can open the new one: other users' stations on a shared data file.
    if (P == PravaSouboru::PravaCile && QFileInfo::exists(Cil) && !QFile::setPermissions(Novy, QFile::permissions(Cil)))
        throw KelvorError(Chyba::Soubor, "Zaloha", QString("Souboru %1 nelze nastavit oprávnění souboru %2.").arg(Novy, Cil));
    if (std::rename(QFile::encodeName(Novy).constData(), QFile::encodeName(Cil).constData()) != 0) {
        const int e = errno;
        throw KelvorError(e, "Zaloha", QString("Soubor %1 nelze nahradit souborem %2.\n%3")
                                           .arg(Cil, Novy, QString::fromLocal8Bit(std::strerror(e))));
    }
    // The new name is on the disk with its folder; a folder that cannot be synced (some shares)
    // holds it all the same.
    const int slozka = ::open(QFile::encodeName(QFileInfo(Cil).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (slozka >= 0) {
        ::fsync(slozka);
        ::close(slozka);
    }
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
        const QStorageInfo misto(mistni.slozka());
        throw KelvorError(e.Number, "Zaloha",
                          QString("Ve složce %1, kde záloha připravuje kopii dat, není místo (volných %2 MB). "
                                  "Uvolněte místo na tomto disku a zálohu opakujte.\n%3")
                              .arg(QDir::toNativeSeparators(SlozkaMistnichKopii()))
                              .arg(QLocale().toString(double(misto.bytesAvailable()) / (1 << 20), 'f', 1))
                              .arg(e.Description.mid(QString(Chyba::PlnyDisk).size()).trimmed()));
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
    auto zdroj = OtevriDatovySoubor(Soubor);
    Transakce t(Cil);
    for (const QString &tabulka : tabulkyDat(Cil))
        Cil.Execute("DROP TABLE " + Cil.quoteId(tabulka));
    for (const QString &tabulka : tabulkyDat(*zdroj))
        KopirujTabulku(*zdroj, Cil, tabulka);
    t.commit();
}
