#include "MistniKopie.h"
#include "helpers/Chyby.h"
#include "SouboryDat.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
