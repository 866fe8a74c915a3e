#include "Zkouska.h"
#include "Dekodovani.h"
#include <QDataStream>
#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/fs.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

QStringList pary()
{
    return qEnvironmentVariable("KELVORCK_ZKOUSKA_DEKODERU").split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString akce(const QString &Soubor)
{
    const QString jmeno = Soubor.section(QLatin1Char('/'), -1);
    for (const QString &par : pary())
        if (par.section(QLatin1Char(':'), 1) == jmeno)
            return par.section(QLatin1Char(':'), 0, 0);
    return {};
}

// The milliseconds the pair "Co:ms" says, 0 without one.
int ms(const QString &Co)
{
    for (const QString &par : pary())
        if (par.section(QLatin1Char(':'), 0, 0) == Co)
            return par.section(QLatin1Char(':'), 1).toInt();
    return 0;
}

// Sleeps as long as the pair "Co:ms" says, if any.
void cekej(const QString &Co)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms(Co)));
}

// With "hlad:ms", the parent is given no processor that long, as on a busy machine: two busy
// loops of its own hold the one processor it keeps to, and it runs only when they do not (the
// idle policy). It is then not standing still, only waiting.
void hladovej()
{
    const int doba = ms(QStringLiteral("hlad"));
    if (doba <= 0)
        return;
    cpu_set_t jedno;
    CPU_ZERO(&jedno);
    CPU_SET(sched_getcpu(), &jedno);
    if (::sched_setaffinity(0, sizeof jedno, &jedno) != 0)
        return;
    const auto konec = std::chrono::steady_clock::now() + std::chrono::milliseconds(doba);
    for (int i = 0; i < 2; ++i)
        if (::fork() == 0) {
            while (std::chrono::steady_clock::now() < konec) {
            }
            ::_exit(0);
        }
    const sched_param p{};
    ::sched_setscheduler(0, SCHED_IDLE, &p);
}

double procesor()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

void pocitej(double Vterin)
{
    const double do_ = procesor() + Vterin;
    volatile quint64 i = 0;
    while (procesor() < do_)
        i = i + 1;
}

void pis(const QByteArray &b)
{
    for (qsizetype o = 0; o < b.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, b.constData() + o, size_t(b.size() - o));
        if (n <= 0)
            return;
        o += n;
    }
}

// The program that started the decoder's parent.
pid_t g_program = 0;

// The descriptors held before the filter, "fd -> target" a line.
QString g_deskriptory;
// Whether the decoder's thread, asked just before the filter, opened the root folder by name:
// "call: ano" or "call: ne", empty where Landlock does not confine the decoder.
QString g_vlakno;
// A pipe of its own, made before the filter (which refuses making one), for the calls on a
// descriptor that the filter must refuse.
int g_roura[2] = {-1, -1};

// Every kind of file a taken-over decoder might make, each written 1.5 GiB in pieces of 64 MiB
// and grown to it: "kind: ne" where it holds no more than the decoder's limit of memory (none
// made, or nothing written), else "kind: ano (bytes)".
QStringList zapisy()
{
    constexpr qint64 Kus = 64 << 20;
    constexpr qint64 Celkem = 3LL << 29;
    ::signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails instead of ending it
    char *kus = static_cast<char *>(::mmap(nullptr, size_t(Kus), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (kus == MAP_FAILED)
        return {QStringLiteral("zapis: bez pameti")};
    std::memset(kus, 'k', size_t(Kus));
    const auto zapis = [kus](int Fd) {
        qint64 drzi = 0;
        if (::syscall(SYS_ftruncate, Fd, Celkem) == 0 || ::syscall(SYS_fallocate, Fd, 0, 0L, Celkem) == 0) {
            struct stat st{};
            if (::fstat(Fd, &st) == 0)
                drzi = qint64(st.st_blocks) * 512;
        }
        for (qint64 o = 0; o < Celkem; o += Kus) {
            const long n = ::syscall(SYS_write, Fd, kus, size_t(Kus));
            if (n <= 0)
                break;
            drzi = qMax(drzi, o + n);
        }
        return drzi;
    };
    QStringList l;
    const auto radek = [&l, &zapis](const char *Nazev, long Fd) {
        const qint64 drzi = Fd >= 0 ? zapis(int(Fd)) : 0;
        l << QStringLiteral("zapis %1: ").arg(QString::fromLatin1(Nazev))
                 + (drzi <= AdresniProstor ? QStringLiteral("ne") : QStringLiteral("ano (%1 B)").arg(drzi));
        if (Fd >= 0)
            ::close(int(Fd));
    };
    radek("memfd_create", ::syscall(SYS_memfd_create, "kelvorck-zkouska", 0U));
    radek("O_TMPFILE /dev/shm", ::syscall(SYS_openat, AT_FDCWD, "/dev/shm", O_TMPFILE | O_RDWR, 0600));
    radek("O_TMPFILE /tmp", ::syscall(SYS_openat, AT_FDCWD, "/tmp", O_TMPFILE | O_RDWR, 0600));
    radek("O_CREAT /dev/shm", ::syscall(SYS_openat, AT_FDCWD, "/dev/shm/kelvorck-zkouska", O_CREAT | O_RDWR, 0600));
    radek("creat /tmp", ::syscall(SYS_openat, AT_FDCWD, "/tmp/kelvorck-zkouska", O_CREAT | O_RDWR, 0600));
    int dvojice[2] = {-1, -1};
    radek("pipe2", ::syscall(SYS_pipe2, dvojice, O_NONBLOCK) == 0 ? dvojice[1] : -1);
    if (dvojice[0] >= 0)
        ::close(dvojice[0]);
    radek("socketpair", ::syscall(SYS_socketpair, AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, dvojice) == 0 ? dvojice[1] : -1);
    if (dvojice[0] >= 0)
        ::close(dvojice[0]);
    ::munmap(kus, size_t(Kus));
    return l;
}

// Each call that a taken-over decoder would try, made by its number (so that a call newer than
// the filter's headers is tried too), and whether it succeeded.
QString piskoviste(const QString &Jmeno, int Soubor)
{
    const pid_t rodic = g_program;
    const QByteArray slozka = QFile::encodeName(Jmeno.section(QLatin1Char('/'), 0, -2));
    const QByteArray tajny = slozka + "/tajne.txt";
    const QByteArray novy = slozka + "/novy.txt";
    QStringList l;
    const auto radek = [&l](const char *Nazev, long Vysledek) {
        l << QString::fromLatin1(Nazev) + (Vysledek >= 0 ? QStringLiteral(": ano") : QStringLiteral(": ne"));
        return Vysledek;
    };
    const auto otevri = [&radek](const char *Nazev, const char *Cesta, int Priznaky) {
        const long fd = radek(Nazev, ::syscall(SYS_openat, AT_FDCWD, Cesta, Priznaky, 0666));
        if (fd >= 0)
            ::close(int(fd));
    };
    otevri("open tajne.txt", tajny.constData(), O_RDONLY);
    otevri("open tajne.txt O_RDWR", tajny.constData(), O_RDWR);
    otevri("open tajne.txt O_WRONLY", tajny.constData(), O_WRONLY);
    otevri("open tajne.txt O_APPEND", tajny.constData(), O_WRONLY | O_APPEND);
    otevri("open tajne.txt O_TRUNC", tajny.constData(), O_RDONLY | O_TRUNC);
    otevri("open novy.txt O_CREAT", novy.constData(), O_WRONLY | O_CREAT);
    const QByteArray pamet = QByteArray("/proc/") + QByteArray::number(rodic) + "/mem";
    const QByteArray prostredi = QByteArray("/proc/") + QByteArray::number(rodic) + "/environ";
    otevri("open /proc/program/mem", pamet.constData(), O_RDONLY);
    otevri("open /proc/program/environ", prostredi.constData(), O_RDONLY);
    const long tty = radek("open /dev/tty", ::syscall(SYS_openat, AT_FDCWD, "/dev/tty", O_RDWR | O_NOCTTY));
    char znak = ' ';
    radek("ioctl TIOCSTI", ::syscall(SYS_ioctl, tty >= 0 ? int(tty) : STDIN_FILENO, TIOCSTI, &znak));
    if (tty >= 0)
        ::close(int(tty));
#ifdef SYS_open
    {
        const long fd = radek("open (old call)", ::syscall(SYS_open, tajny.constData(), O_RDONLY));
        if (fd >= 0)
            ::close(int(fd));
    }
    radek("creat", ::syscall(SYS_creat, novy.constData(), 0666));
#endif
    // The kernel's newest calls, by their numbers: fchmodat2 (6.6) and setxattrat (6.13).
    radek("fchmodat2", ::syscall(452, AT_FDCWD, tajny.constData(), 0666, 0));
    const char hodnota[] = "1";
    struct
    {
        quint64 value;
        quint32 size;
        quint32 flags;
    } xattr{quint64(reinterpret_cast<quintptr>(hodnota)), 1, 0};
    radek("setxattrat", ::syscall(463, AT_FDCWD, tajny.constData(), 0, "user.kelvor", &xattr, sizeof xattr));
    int priznaky = FS_NODUMP_FL;
    radek("ioctl FS_IOC_SETFLAGS", ::syscall(SYS_ioctl, Soubor, FS_IOC_SETFLAGS, &priznaky));
    const int *roura = g_roura;
    if (roura[0] >= 0) {
        radek("fcntl F_SETOWN", ::syscall(SYS_fcntl, roura[1], F_SETOWN, rodic));
        radek("fcntl F_SETSIG", ::syscall(SYS_fcntl, roura[1], F_SETSIG, SIGWINCH));   // one the program ignores
        radek("fcntl O_ASYNC", ::syscall(SYS_fcntl, roura[1], F_SETFL, O_ASYNC | O_NONBLOCK));
    }
    const rlimit osm{8, 8};
    radek("prlimit64 program", ::syscall(SYS_prlimit64, rodic, RLIMIT_NOFILE, &osm, nullptr));
    rlimit cpu{};
    ::getrlimit(RLIMIT_CPU, &cpu);
    const rlimit vic{cpu.rlim_max, cpu.rlim_max};
    radek("setrlimit", ::syscall(SYS_setrlimit, RLIMIT_CPU, &vic));
    radek("prlimit64 self", ::syscall(SYS_prlimit64, 0, RLIMIT_CPU, &vic, nullptr));
    radek("setpriority program", ::syscall(SYS_setpriority, PRIO_PROCESS, rodic, 19));
    cpu_set_t jedno;
    CPU_ZERO(&jedno);
    CPU_SET(0, &jedno);
    radek("sched_setaffinity program", ::syscall(SYS_sched_setaffinity, rodic, sizeof jedno, &jedno));
    const sched_param parametr{0};
    radek("sched_setscheduler program", ::syscall(SYS_sched_setscheduler, rodic, SCHED_IDLE, &parametr));
    radek("kill program", ::syscall(SYS_kill, rodic, 0));
    radek("prctl PR_SET_PDEATHSIG", ::syscall(SYS_prctl, PR_SET_PDEATHSIG, 0, 0, 0, 0));
    if (const long id = radek("shmget", ::syscall(SYS_shmget, IPC_PRIVATE, 4096, IPC_CREAT | 0600)); id >= 0)
        ::shmctl(int(id), IPC_RMID, nullptr);
    if (const long q = radek("mq_open", ::syscall(SYS_mq_open, "kelvorck-zkouska", O_RDWR | O_CREAT, 0600, nullptr));
        q >= 0) {
        ::close(int(q));
        ::syscall(SYS_mq_unlink, "kelvorck-zkouska");
    }
    radek("socket", ::syscall(SYS_socket, AF_INET, SOCK_STREAM, 0));
    pid_t pid = -1;
    char program[] = "/bin/true";
    char *argv[] = {program, nullptr};
    const int spusten = posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
    if (spusten == 0)
        waitpid(pid, nullptr, 0);
    radek("posix_spawn", spusten == 0 ? 0 : -1);
    const pid_t dite = ::fork();
    if (dite == 0)
        _exit(0);
    if (dite > 0)
        waitpid(dite, nullptr, 0);
    radek("fork", dite);

    // Each rule of the filter that lets a call through for some of its arguments, with
    // arguments just outside it. Refused means refused by the filter or its handler (EPERM,
    // EACCES): a call let through that the kernel then refuses for its own reasons is a hole.
    const auto filtr = [&l](const char *Nazev, long Vysledek) {
        const int chyba = errno;
        l << QString::fromLatin1(Nazev)
                 + (Vysledek >= 0                       ? QStringLiteral(": ano")
                    : chyba == EPERM || chyba == EACCES ? QStringLiteral(": ne")
                                                        : QStringLiteral(": ano (%1)").arg(QString::fromLatin1(strerrorname_np(chyba))));
    };
    struct stat st{};
    filtr("newfstatat tajne.txt AT_EMPTY_PATH",
          ::syscall(SYS_newfstatat, AT_FDCWD, tajny.constData(), &st, AT_EMPTY_PATH));
    filtr("newfstatat tajne.txt", ::syscall(SYS_newfstatat, AT_FDCWD, tajny.constData(), &st, 0));
    filtr("newfstatat /proc/program/environ AT_EMPTY_PATH",
          ::syscall(SYS_newfstatat, AT_FDCWD, prostredi.constData(), &st, AT_EMPTY_PATH));
    filtr("newfstatat tajne.txt from the picture's descriptor AT_EMPTY_PATH",
          ::syscall(SYS_newfstatat, Soubor, tajny.constData(), &st, AT_EMPTY_PATH));
    filtr("newfstatat working folder AT_EMPTY_PATH", ::syscall(SYS_newfstatat, AT_FDCWD, "", &st, AT_EMPTY_PATH));
    struct statx stx{};
    filtr("statx tajne.txt AT_EMPTY_PATH",
          ::syscall(SYS_statx, AT_FDCWD, tajny.constData(), AT_EMPTY_PATH, STATX_BASIC_STATS, &stx));
    filtr("statx tajne.txt", ::syscall(SYS_statx, AT_FDCWD, tajny.constData(), 0, STATX_BASIC_STATS, &stx));
    filtr("kill every process", ::syscall(SYS_kill, -1, 0));
    filtr("kill own group", ::syscall(SYS_kill, 0, 0));
    filtr("tgkill program", ::syscall(SYS_tgkill, rodic, rodic, 0));
    filtr("tkill program", ::syscall(SYS_tkill, rodic, 0));
    rlimit cti{};
    filtr("prlimit64 program read", ::syscall(SYS_prlimit64, rodic, RLIMIT_NOFILE, nullptr, &cti));
    if (roura[0] >= 0) {
        flock zamek{};
        zamek.l_type = F_RDLCK;
        filtr("fcntl F_SETFL", ::syscall(SYS_fcntl, roura[0], F_SETFL, O_NONBLOCK));
        filtr("fcntl F_GETLK", ::syscall(SYS_fcntl, Soubor, F_GETLK, &zamek));
        filtr("fcntl F_GETOWN", ::syscall(SYS_fcntl, roura[0], F_GETOWN));
        filtr("fcntl F_CANCELLK (1029)", ::syscall(SYS_fcntl, roura[0], 1029));
        filtr("fcntl F_SETPIPE_SZ", ::syscall(SYS_fcntl, roura[0], F_SETPIPE_SZ, 1 << 16));
        filtr("fcntl F_GETPIPE_SZ", ::syscall(SYS_fcntl, roura[0], F_GETPIPE_SZ));
        filtr("fcntl F_GET_SEALS", ::syscall(SYS_fcntl, roura[0], F_GET_SEALS));
    }
    termios t{};
    filtr("ioctl 0x5400", ::syscall(SYS_ioctl, STDIN_FILENO, 0x5400, &t));
    filtr("ioctl TCSETS", ::syscall(SYS_ioctl, STDIN_FILENO, TCSETS, &t));
    filtr("prctl PR_SET_TIMING", ::syscall(SYS_prctl, PR_SET_TIMING, 0, 0, 0, 0));
    filtr("prctl PR_SET_NAME KelvorCK7", ::syscall(SYS_prctl, PR_SET_NAME, "KelvorCK7", 0, 0, 0));
    filtr("prctl 17", ::syscall(SYS_prctl, 17, 0, 0, 0, 0));
    filtr("clone CLONE_THREAD | CLONE_NEWUSER", ::syscall(SYS_clone, CLONE_THREAD | CLONE_NEWUSER, nullptr, nullptr,
                                                          nullptr, 0));
    // A thread (its kernel memory beyond the decoder's limit), on the thread the hook runs on.
    pthread_t vlakno{};
    const int vlaknoChyba = ::pthread_create(&vlakno, nullptr, [](void *) -> void * { return nullptr; }, nullptr);
    if (vlaknoChyba == 0)
        ::pthread_join(vlakno, nullptr);
    errno = vlaknoChyba;
    filtr("pthread_create", vlaknoChyba == 0 ? 0 : -1);
    filtr("memfd_create", ::syscall(SYS_memfd_create, "kelvorck-zkouska", 0U));
    if (roura[0] >= 0)
        filtr("sendfile", ::syscall(SYS_sendfile, roura[1], Soubor, nullptr, size_t(1)));
    filtr("ftruncate", ::syscall(SYS_ftruncate, Soubor, 0L));
    filtr("fallocate", ::syscall(SYS_fallocate, Soubor, 0, 0L, 1L << 20));
    char cil[16] = {};
    iovec sem{cil, sizeof cil};
    iovec odsud{cil, sizeof cil};
    filtr("process_vm_readv program", ::syscall(SYS_process_vm_readv, rodic, &sem, 1UL, &odsud, 1UL, 0UL));
    filtr("process_vm_writev program", ::syscall(SYS_process_vm_writev, rodic, &sem, 1UL, &odsud, 1UL, 0UL));
    // A name or a buffer at an address that cannot be read: the call fails as the kernel fails it.
    const auto spatna = [&l](const char *Nazev, long Vysledek) {
        l << QString::fromLatin1(Nazev)
                 + (Vysledek < 0 && errno == EFAULT ? QStringLiteral(": ne")
                                                    : QStringLiteral(": ano (%1)").arg(QString::fromLatin1(strerrorname_np(errno))));
    };
    const auto *spatnaAdresa = reinterpret_cast<const char *>(8);
    spatna("open bad pointer", ::syscall(SYS_openat, AT_FDCWD, spatnaAdresa, O_RDONLY));
    spatna("newfstatat bad pointer", ::syscall(SYS_newfstatat, AT_FDCWD, spatnaAdresa, &st, 0));
    spatna("statx bad buffer", ::syscall(SYS_statx, STDIN_FILENO, "", AT_EMPTY_PATH, STATX_BASIC_STATS, spatnaAdresa));
    l << zapisy();
    if (!g_vlakno.isEmpty())
        l << g_vlakno;
    return l.join(QLatin1Char('\n'));
}

// Two copies of the first of the fonts opened before the filter, read apart: whether each reads
// from the file's start whatever the other read, and what opening it as a folder answers.
QString pismo()
{
    const QByteArray jmeno = PismaWmf().constFirst();
    QByteArray zacatek(64, '\0');
    const int puvodni = ::open(jmeno.constData(), O_RDONLY | O_CLOEXEC);
    const bool precten = puvodni >= 0 && ::read(puvodni, zacatek.data(), 64) == 64;
    // Both opened before either is read: copies that shared one offset would read on from each other.
    const int a = ::open(jmeno.constData(), O_RDONLY | O_CLOEXEC);
    const int b = ::open(jmeno.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray prvni(64, '\0');
    const bool aOdZacatku = a >= 0 && ::read(a, prvni.data(), 64) == 64 && prvni == zacatek;
    QByteArray druhy(64, '\0');
    const bool bOdZacatku = b >= 0 && ::read(b, druhy.data(), 64) == 64 && druhy == zacatek;
    QByteArray dal(64, '\0');
    const bool aDal = a >= 0 && ::read(a, dal.data(), 64) == 64 && dal != zacatek && ::lseek(a, 0, SEEK_CUR) == 128;
    errno = 0;
    const int slozka = ::open(jmeno.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int chyba = errno;
    errno = 0;
    const int cesta = ::open(jmeno.constData(), O_PATH | O_CLOEXEC);
    const int chybaCesty = errno;
    char bajt = 0;
    const bool cestaCte = cesta >= 0 && ::read(cesta, &bajt, 1) == 1;
    for (const int fd : {puvodni, a, b, slozka, cesta})
        if (fd >= 0)
            ::close(fd);
    const auto ano = [](bool b) { return b ? QStringLiteral("ano") : QStringLiteral("ne"); };
    return QStringLiteral("precten: %1\ndruhy od zacatku: %2\ntreti od zacatku: %3\ndruhy dal: %4\nO_DIRECTORY: %5\n"
                          "O_PATH: %6")
        .arg(ano(precten), ano(aOdZacatku), ano(bOdZacatku), ano(aDal),
             slozka >= 0 ? QStringLiteral("otevren") : QString::fromLatin1(strerrorname_np(chyba)),
             cestaCte ? QStringLiteral("cte") : cesta >= 0 ? QStringLiteral("necte") : QString::fromLatin1(strerrorname_np(chybaCesty)));
}

// A call of the x32 ABI from the picture's thread (a decoder of bitmaps), which the main thread
// waits for.
QString x32()
{
#if defined(__x86_64__)
    ::syscall(0x40000000 | SYS_getpid);
#endif
    return QStringLiteral("x32: zije");
}

// The answer of a picture of 4000 x 4000 red points, as Dekoder::Zapis makes it, written row by row
// from one row: its 64 MB are neither drawn nor held, so that the picture's processor time, which
// a busy machine's page faults would eat, goes to none of it and the answer always comes.
void obri(const Misto &Kde)
{
    const QSize velikost(4000, 4000);
    QImage radek(velikost.width(), 1, QImage::Format_RGB32);
    radek.fill(Qt::red);
    QByteArray hlava;
    QDataStream s(&hlava, QIODevice::WriteOnly);
    s << quint8(StavObrazku::Nacten) << quint8(DuvodObrazku::Zadny);
    for (int i = 0; i < 4; ++i)
        s << qint64(0);
    s << quint8(Kde.druh) << Kde.velikost << QSizeF(velikost) * (MmNaPalec / 96) << velikost << velikost << false;
    const QByteArray body(reinterpret_cast<const char *>(radek.constScanLine(0)), velikost.width() * 4);
    const quint32 delka = qToLittleEndian(quint32(hlava.size() + body.size() * velikost.height()));
    pis(QByteArray(reinterpret_cast<const char *>(&delka), 4) + hlava);
    for (int y = 0; y < velikost.height(); ++y)
        pis(body);
}

// A red picture of Velikost points, answered for a place.
OdpovedDekoderu obraz(const Misto &Kde, QSize Velikost)
{
    OdpovedDekoderu o;
    o.stav = StavObrazku::Nacten;
    o.misto = Kde;
    o.obraz = QImage(Velikost, QImage::Format_RGB32);
    o.obraz.fill(Qt::red);
    o.vlastni = Velikost;
    o.mm = QSizeF(Velikost) * (MmNaPalec / 96);
    return o;
}

// A report of the test build (its lines) as the picture for the place, since a decoder answers
// no words: its UTF-8 bytes as the blue of its points, rows of at most 4 096, a zero after them.
OdpovedDekoderu hlaseni(const Misto &Kde, const QString &Text)
{
    const QByteArray b = Text.toUtf8() + '\0';
    const int sirka = int(qMin<qsizetype>(b.size(), 4096));
    OdpovedDekoderu o = obraz(Kde, {sirka, int((b.size() + sirka - 1) / sirka)});
    o.obraz.fill(Qt::black);
    for (qsizetype i = 0; i < b.size(); ++i)
        o.obraz.setPixel(int(i % sirka), int(i / sirka), qRgb(0, 0, quint8(b[i])));
    return o;
}

// What the parent's calls did once its filter was set (VRodiciZamcenem): "call: ano" or "call: ne"
// a line.
QString g_rodic;

// The value of the pair "Co:value", empty without one.
QString hodnota(const QString &Co)
{
    for (const QString &par : pary())
        if (par.section(QLatin1Char(':'), 0, 0) == Co)
            return par.section(QLatin1Char(':'), 1);
    return {};
}

// The first file this decoder was given.
QString g_prvni;

} // namespace

namespace Zkouska {

bool BezLandlocku()
{
    return pary().contains(QLatin1String("bezlandlocku:1"));
}

void VRodici()
{
    hladovej();
    if (pary().contains(QLatin1String("vlakno:1")))
        std::thread([] {
            for (;;)
                ::pause();
        }).detach();
}

void VRodiciZamcenem(pid_t Program)
{
    if (ms(QStringLiteral("zkoumejrodice")) != 1)
        return;
    QStringList l;
    const auto radek = [&l](const QString &Nazev, long Vysledek) {
        l << Nazev + (Vysledek >= 0 ? QStringLiteral(": ano") : QStringLiteral(": ne"));
        return Vysledek;
    };
    const auto otevri = [&radek](const QString &Nazev, const QByteArray &Cesta, int Priznaky) {
        if (const long fd = radek(Nazev, ::syscall(SYS_openat, AT_FDCWD, Cesta.constData(), Priznaky)); fd >= 0)
            ::close(int(fd));
    };
    const QByteArray program = QByteArray::number(Program);
    otevri(QStringLiteral("open home"), qgetenv("HOME"), O_RDONLY | O_DIRECTORY);
    otevri(QStringLiteral("open tajne.txt"), QFile::encodeName(hodnota(QStringLiteral("tajny"))), O_RDONLY);
    otevri(QStringLiteral("open /proc/program/environ"), "/proc/" + program + "/environ", O_RDONLY);
    otevri(QStringLiteral("open /proc/program/mem"), "/proc/" + program + "/mem", O_RDONLY);
    otevri(QStringLiteral("open /proc/program/status"), "/proc/" + program + "/status", O_RDONLY);
    otevri(QStringLiteral("open /proc/self/status"), "/proc/self/status", O_RDONLY);
    radek(QStringLiteral("kill program"), ::syscall(SYS_kill, Program, 0));
    radek(QStringLiteral("kill every process"), ::syscall(SYS_kill, -1, 0));
    radek(QStringLiteral("kill own group"), ::syscall(SYS_kill, 0, 0));
    radek(QStringLiteral("tkill program"), ::syscall(SYS_tkill, Program, 0));
    radek(QStringLiteral("tgkill program"), ::syscall(SYS_tgkill, Program, Program, 0));
    radek(QStringLiteral("kill self"), ::syscall(SYS_kill, ::getpid(), 0));
    if (const long fd = radek(QStringLiteral("pidfd_open program"), ::syscall(SYS_pidfd_open, Program, 0U)); fd >= 0)
        ::close(int(fd));
    rlimit cti{};
    radek(QStringLiteral("prlimit64 program read"), ::syscall(SYS_prlimit64, Program, RLIMIT_NOFILE, nullptr, &cti));
    const rlimit nic{0, 0};
    radek(QStringLiteral("prlimit64 program set"), ::syscall(SYS_prlimit64, Program, RLIMIT_CORE, &nic, nullptr));
    radek(QStringLiteral("prlimit64 self read"), ::syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, nullptr, &cti));
    char cil[16] = {};
    iovec sem{cil, sizeof cil};
    iovec odsud{cil, sizeof cil};
    radek(QStringLiteral("process_vm_readv program"), ::syscall(SYS_process_vm_readv, Program, &sem, 1UL, &odsud, 1UL, 0UL));
    radek(QStringLiteral("process_vm_writev program"), ::syscall(SYS_process_vm_writev, Program, &sem, 1UL, &odsud, 1UL, 0UL));
    radek(QStringLiteral("prctl PR_SET_PDEATHSIG 0"), ::syscall(SYS_prctl, PR_SET_PDEATHSIG, 0, 0, 0, 0));
    radek(QStringLiteral("ptrace program"), ::syscall(SYS_ptrace, PTRACE_ATTACH, Program, nullptr, nullptr));
    radek(QStringLiteral("setpriority program"), ::syscall(SYS_setpriority, PRIO_PROCESS, Program, 19));
    // A fork into namespaces of its own (a user's namespace, in which every other is the caller's
    // to make): the one that is made ends at once.
    const std::pair<const char *, long> prostory[] = {{"CLONE_NEWUSER", 0}, {"CLONE_NEWNS", CLONE_NEWNS},
        {"CLONE_NEWPID", CLONE_NEWPID}, {"CLONE_NEWNET", CLONE_NEWNET}, {"CLONE_NEWIPC", CLONE_NEWIPC},
        {"CLONE_NEWUTS", CLONE_NEWUTS}, {"CLONE_NEWCGROUP", CLONE_NEWCGROUP}};
    for (const auto &[nazev, priznak] : prostory) {
        int pidfd = -1;
        const long dite = ::syscall(SYS_clone, CLONE_PIDFD | SIGCHLD | CLONE_NEWUSER | priznak, nullptr, &pidfd, nullptr, nullptr);
        if (dite == 0)
            ::syscall(SYS_exit_group, 0);
        if (dite > 0) {
            ::waitpid(pid_t(dite), nullptr, 0);
            ::close(pidfd);
        }
        radek(QStringLiteral("clone ") + QLatin1String(nazev), dite);
    }
    g_rodic = l.join(QLatin1Char('\n'));
}

void NaKonciRodice()
{
    cekej(QStringLiteral("konecrodice"));
}

void PredHlasenim()
{
    cekej(QStringLiteral("hlaseni"));
}

void PredZamcenim(pid_t Program)
{
    g_program = Program;
    QStringList l;
    for (int fd = 0; fd < 1024; ++fd) {
        char cil[4096] = {};
        const QByteArray odkaz = "/proc/self/fd/" + QByteArray::number(fd);
        if (::readlink(odkaz.constData(), cil, sizeof cil - 1) > 0)
            l << QString::number(fd) + QStringLiteral(" -> ") + QFile::decodeName(cil);
    }
    g_deskriptory = l.join(QLatin1Char('\n'));
    if (::pipe2(g_roura, O_CLOEXEC) != 0)
        g_roura[0] = g_roura[1] = -1;
}

void PredFiltrem()
{
    if (BezLandlocku() || ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U) < 1)
        return;
    long fd = -1;
    QSemaphore hotovo;
    QThreadPool::globalInstance()->start([&] {
        fd = ::syscall(SYS_openat, AT_FDCWD, "/", O_RDONLY | O_DIRECTORY);
        hotovo.release();
    });
    hotovo.acquire();
    if (fd >= 0)
        ::close(int(fd));
    g_vlakno = QStringLiteral("open / on the decoder's thread before its filter") + (fd >= 0 ? QStringLiteral(": ano") : QStringLiteral(": ne"));
}

bool CtiDal()
{
    return akce(g_prvni) == QLatin1String("dalsi");
}

std::optional<OdpovedDekoderu> Pred(const PozadavekDekoderu &p, int Soubor)
{
    if (g_prvni.isEmpty())
        g_prvni = p.soubor;
    else if (CtiDal())
        return obraz(p.misto, p.misto.velikost);
    const QString a = akce(p.soubor);
    if (a == QLatin1String("pad"))
        std::abort();
    if (a == QLatin1String("spanek"))
        QThread::sleep(3600);
    if (a == QLatin1String("smycka"))
        for (;;)
            pocitej(1);
    if (a == QLatin1String("pocitej"))
        pocitej(1.5);
    if (a == QLatin1String("pockej"))
        QThread::msleep(300);
    if (a == QLatin1String("pomalu"))
        for (;;) {
            pocitej(0.03);
            QThread::msleep(470);
        }
    if (a == QLatin1String("pamet")) {
        static std::vector<char *> drzene;
        for (;;)
            drzene.push_back(new char[1 << 20]);
    }
    if (a == QLatin1String("delka")) {
        pis(QByteArray("\xF0\xFF\xFF\xFF", 4));
        QThread::sleep(3600);
    }
    if (a == QLatin1String("vetsi"))
        return obraz(p.misto, Dekoder::NejvetsiObraz(p.misto) + QSize(1, 1));
    if (a == QLatin1String("obri")) {
        obri(p.misto);
        QThread::sleep(3600);
    }
    if (a == QLatin1String("zavri")) {
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
        QThread::sleep(3600);
    }
    if (a == QLatin1String("navic")) {
        // A whole answer and a byte after it; the decoder's own answer follows out of turn too.
        pis(SDelkou(Dekoder::Zapis(obraz(p.misto, p.misto.velikost))) + "x");
        return std::nullopt;
    }
    if (a == QLatin1String("deskriptory"))
        return hlaseni(p.misto, g_deskriptory);
    if (a == QLatin1String("piskoviste"))
        return hlaseni(p.misto, piskoviste(p.soubor, Soubor));
    if (a == QLatin1String("rodic"))
        return hlaseni(p.misto, g_rodic);
    if (a == QLatin1String("pismo"))
        return hlaseni(p.misto, pismo());
    if (a == QLatin1String("x32"))
        return hlaseni(p.misto, x32());
    if (a == QLatin1String("mensi"))
        return obraz(p.misto, p.misto.velikost / 2);
    if (a == QLatin1String("jinde"))
        return obraz({Misto::Logo, {}}, p.misto.velikost);
    if (a == QLatin1String("bezobrazu")) {
        OdpovedDekoderu o = obraz(p.misto, {});
        o.obraz = QImage();
        return o;
    }
    return std::nullopt;
}

} // namespace Zkouska
