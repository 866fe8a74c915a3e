/*
 * Copies and renames data files so that a finished file appears under its final name in one step.
 * The usual path is a new locked file beside the target, the content copied and forced to disk, a
 * rename, and then a sync of the folder; a failure before the rename removes the new file and
 * leaves the target as it was. PrepisSoubor differs by writing straight into the target. Most
 * failures are raised as KelvorError with the system's reason, but VytvorSlozku returns its reason
 * as text and SyncSlozky ignores failure.
 */
#include "SouboryDat.h"
#include "helpers/Chyby.h"
#include "ZasahyZalohy.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The code and text are taken from f itself, so call this right after the failed operation, before
// f is used again.
void ChybaSouboru(const QString &Text, const QFile &f)
{
    throw KelvorError(int(f.error()), "Zaloha", Text + "\n" + f.errorString());
}

// Returns an empty string on success, also when the folder already exists, otherwise the system's
// message.
QString VytvorSlozku(const QString &Slozka)
{
    std::error_code chyba;
    std::filesystem::create_directories(QFile::encodeName(Slozka).constData(), chyba);
    if (!chyba && !QFileInfo(Slozka).isDir())
        chyba = std::make_error_code(std::errc::not_a_directory);
    return chyba ? QString::fromLocal8Bit(chyba.message()) : QString();
}

// Moves blocks of up to 1 MiB (1 << 20 bytes), so 2.5 MiB normally takes three rounds and three
// calls of poBloku; an empty source takes none. The last bytes may still be in Cil's buffer on
// return, until NaDisk.
void PrenesObsah(QFile &Zdroj, QFile &Cil, const ZasahyZalohy &Z)
{
    QByteArray blok;
    while (!(blok = Zdroj.read(1 << 20)).isEmpty()) {
        // Written on until the system refuses, so that the error says why (a full disk).
        for (qint64 zapsano = 0, n; zapsano < blok.size(); zapsano += n)
            if ((n = Cil.write(blok.constData() + zapsano, blok.size() - zapsano)) <= 0)
                ChybaSouboru(QString("Soubor %1 nelze zapsat.").arg(Cil.fileName()), Cil);
        Z.poBloku(Cil.fileName());
    }
    // An empty block means either the end of the file or a failed read; only the error state tells
    // them apart.
    if (Zdroj.error() != QFile::NoError)
        ChybaSouboru(QString("Soubor %1 nelze přečíst.").arg(Zdroj.fileName()), Zdroj);
}

void NaDisk(QFile &Cil)
{
    // flush hands Qt's buffer to the system and fsync sends it to the disk; in the other order the
    // buffered bytes would be missed.
    if (!Cil.flush() || ::fsync(Cil.handle()) != 0)
        ChybaSouboru(QString("Soubor %1 nelze zapsat.").arg(Cil.fileName()), Cil);
}

// Only a copy that reached the disk is a safety copy.
static void kopiruj(QFile &Zdroj, QFile &Cil, const ZasahyZalohy &Z)
{
    PrenesObsah(Zdroj, Cil, Z);
    NaDisk(Cil);
}

void OtevriProCteni(QFile &Zdroj)
{
    if (!Zdroj.open(QIODevice::ReadOnly))
        ChybaSouboru(QString("Soubor %1 nelze otevřít.").arg(Zdroj.fileName()), Zdroj);
}

// Leaves Soubor open for writing and locked. It lies in the target's folder because a rename
// cannot cross file systems. For target a.db and process 1234 the name is a.db.1234-, a random
// number in base 36, and .novy.
void NovySouborVedle(const QString &Cil, QFile &Soubor)
{
    for (;;) {
        Soubor.setFileName(
            QString("%1.%2-%3.novy").arg(Cil).arg(::getpid()).arg(QRandomGenerator::system()->generate64(), 0, 36));
        // NewOnly refuses an existing name, so another process's file is not opened by chance, and
        // the file is private to its owner from the start.
        if (!Soubor.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            ChybaSouboru(QString("Soubor %1 nelze vytvořit.").arg(Soubor.fileName()), Soubor);
        // A clean-up that took the file in the moment before its lock removed it: another one is
        // made then. Where the file system has no such lock the copy is written without it.
        struct stat s;
        // EWOULDBLOCK means that someone else holds the lock; a link count of 0 means that the
        // name was removed before the lock was gained. Both lead to another round with a new name.
        if ((::flock(Soubor.handle(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) && ::fstat(Soubor.handle(), &s) == 0
            && s.st_nlink > 0)
            return;
        Soubor.close();
    }
}

void KopirujSoukrome(const QString &Zdroj, const QString &Cil, const ZasahyZalohy &Z)
{
    QFile zdroj(Zdroj), novy;
    // Opened before the new file is made, so an unreadable source leaves nothing to remove.
    OtevriProCteni(zdroj);
    NovySouborVedle(Cil, novy);
    try {
        kopiruj(zdroj, novy, Z);
        // novy is still open here, so its lock lasts through the rename. Soukrome keeps the
        // owner-only permissions it was created with, whatever the old target had.
        NahradSoubor(novy.fileName(), Cil, PravaSouboru::Soukrome);
    } catch (...) {
        QFile::remove(novy.fileName());
        throw;
    }
}

void KopirujSoukrome(const QString &Zdroj, const QString &Cil)
{
    KopirujSoukrome(Zdroj, Cil, ZasahyZalohy());
}

void VytvorDatovySoubor(const QString &Zdroj, const QString &Cil, const ZasahyZalohy &Z)
{
    QFile zdroj(Zdroj), novy;
    OtevriProCteni(zdroj);
    NovySouborVedle(Cil, novy);
    try {
        kopiruj(zdroj, novy, Z);
        // The rename itself tests whether the name is free, so a file that appeared during the
        // copy is not overwritten either.
        if (!PrejmenujNeprepise(novy.fileName(), Cil))
            throw KelvorError(Chyba::Soubor, "Zaloha", QString("Soubor %1 nelze vytvořit: soubor tohoto jména již existuje.")
                                                           .arg(QDir::toNativeSeparators(Cil)));
    } catch (...) {
        QFile::remove(novy.fileName());
        throw;
    }
    SyncSlozky(Cil);
}

void VytvorSoukromy(const QString &Soubor)
{
    QFile f(Soubor);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        ChybaSouboru(QString("Soubor %1 nelze vytvořit.").arg(QDir::toNativeSeparators(Soubor)), f);
}

void PrepisSoubor(const QString &Zdroj, const QString &Cil)
{
    QFile zdroj(Zdroj), cil(Cil);
    OtevriProCteni(zdroj);
    // The existing file is emptied and refilled, so it keeps its permissions, which a replacing
    // rename would not. The source is already open by now: a missing one fails before anything is
    // truncated.
    if (!cil.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ChybaSouboru(QString("Soubor %1 nelze zapsat.").arg(Cil), cil);
    kopiruj(zdroj, cil, ZasahyZalohy());
}

void SyncSlozky(const QString &Soubor)
{
    // A rename is recorded in the folder, so the folder needs its own fsync to make the new name
    // last. The argument is the file's path, not the folder's.
    const int slozka = ::open(QFile::encodeName(QFileInfo(Soubor).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (slozka >= 0) {
        ::fsync(slozka);
        ::close(slozka);
    }
}

QString PopisChybySystemu(int Chyba)
{
    switch (Chyba) {
    case EACCES: case EPERM: return "Chybí oprávnění k souboru nebo ke složce.";
    case ENOENT: return "Soubor nebo složka neexistuje.";
    case EEXIST: return "Soubor tohoto názvu již existuje.";
    case ENOSPC: case EDQUOT: return "Na disku není místo.";
    case EROFS: return "Disk je jen pro čtení.";
    case EXDEV: return "Soubory leží na různých discích.";
    case EBUSY: case ETXTBSY: return "Soubor nebo složku používá jiný program.";
    case ENOTDIR: return "Část cesty není složka.";
    case EISDIR: return "Cesta vede ke složce, ne k souboru.";
    case ENAMETOOLONG: return "Název souboru je příliš dlouhý.";
    case EIO: return "Při čtení nebo zápisu na disk došlo k chybě.";
    case EINVAL: return "Souborový systém tuto operaci nepodporuje.";
    default: return QString("Chyba systému číslo %1.").arg(Chyba);
    }
}

[[noreturn]] static void nelzePrejmenovat(const QString &Z, const QString &Na, int Chyba)
{
    throw KelvorError(Chyba, "Zaloha", QString("Soubor %1 nelze nahradit souborem %2.\n%3").arg(Na, Z, PopisChybySystemu(Chyba)));
}

void Prejmenuj(const QString &Z, const QString &Na)
{
    // rename replaces an existing target in one step, which QFile::rename would refuse to do.
    if (std::rename(QFile::encodeName(Z).constData(), QFile::encodeName(Na).constData()) != 0)
        nelzePrejmenovat(Z, Na, errno);
}

// Returns true when the file was moved and false when Na is taken; any other failure is raised.
bool PrejmenujNeprepise(const QString &Z, const QString &Na)
{
    const QByteArray z = QFile::encodeName(Z), na = QFile::encodeName(Na);
    if (::renameat2(AT_FDCWD, z.constData(), AT_FDCWD, na.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot rename so: a second name that is never given over another, then
    // the first goes.
    const bool bezPrejmenovani = errno == EINVAL;
    // link fails with EEXIST when Na exists, so the fallback keeps the same promise. For a moment
    // the file has both names.
    if (bezPrejmenovani && ::link(z.constData(), na.constData()) == 0) {
        ::unlink(z.constData());
        return true;
    }
    // errno comes from link if that was tried, otherwise from renameat2. With EINVAL and then
    // EPERM, the error raised below is EPERM with the longer advice added.
    if (errno == EEXIST)
        return false;
    // Nothing was to be replaced here.
    const int chyba = errno;
    throw KelvorError(chyba, "Zaloha",
                      QString("Soubor %1 nelze přejmenovat na %2.\n%3").arg(Z, Na, PopisChybySystemu(chyba))
                          + (bezPrejmenovani ? QString("\nSložka nedovoluje přejmenovat soubor tak, aby nepřepsal jiný, ani "
                                                       "mu dát druhý název (pevný odkaz). Přesuňte data do složky na disku "
                                                       "se souborovým systémem, který to dovoluje (např. ext4).")
                                             : QString()));
}

QString PrejmenujNaVolne(const QString &Soubor, const QString &Jmeno, const QString &Pripona)
{
    QString cil = Jmeno + Pripona;
    // Trying the rename is the test for a free name. With Jmeno x and Pripona .db the names tried
    // are x.db, x-2.db, x-3.db; the one obtained is returned.
    for (int i = 2; !PrejmenujNeprepise(Soubor, cil); ++i)
        cil = Jmeno + '-' + QString::number(i) + Pripona;
    SyncSlozky(cil);
    return cil;
}

void NahradSoubor(const QString &Novy, const QString &Cil, PravaSouboru P)
{
    // Whoever could open the old file can open the new one: other users' stations on a shared data file.
    if (P == PravaSouboru::PravaCile && QFileInfo::exists(Cil) && !QFile::setPermissions(Novy, QFile::permissions(Cil)))
        throw KelvorError(Chyba::Soubor, "Zaloha", QString("Souboru %1 nelze nastavit oprávnění souboru %2.").arg(Novy, Cil));
    // Permissions are set before this, so Cil never shows the new content with the wrong ones.
    // Novy's content must already be on disk, since only the folder is synced afterwards.
    Prejmenuj(Novy, Cil);
    SyncSlozky(Cil);
}
