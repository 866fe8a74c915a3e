#include "Piskoviste.h"
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <initializer_list>
#include <fcntl.h>
#include <sched.h>
#include <cstring>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <ucontext.h>
#include <vector>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

bool OddelOdProgramu(pid_t Rodic)
{
    if (::syscall(SYS_close_range, 3U, UINT_MAX, 0U) != 0)
        for (int fd = 3; fd < 1024; ++fd)
            ::close(fd);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != Rodic)
        return false;
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
}

namespace {

// Takes every right to the file system by name (where the kernel has Landlock). False only when a
// kernel that has it refuses it.
bool omezSoubory()
{
    const long verze = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U /* the version asked */);
    if (verze < 1)
        return true;   // a kernel without Landlock: the filter alone holds
    // Every right the kernel's version knows, none given back: no file opened, listed, made or
    // changed by its name. By the bits of the versions, so that older headers build it too.
    std::uint64_t prava = (1ULL << 13) - 1;
    if (verze >= 2)
        prava |= 1ULL << 13;   // moving a file between folders
    if (verze >= 3)
        prava |= 1ULL << 14;   // truncating
    if (verze >= 5)
        prava |= 1ULL << 15;   // ioctl on devices
    const struct
    {
        std::uint64_t handled_access_fs;
    } pravidla{prava};
    const int sada = int(::syscall(SYS_landlock_create_ruleset, &pravidla, sizeof pravidla, 0U));
    if (sada < 0)
        return false;
    const bool ok = ::syscall(SYS_landlock_restrict_self, sada, 0U) == 0;
    ::close(sada);
    return ok;
}

// The files read by name after the filter, open before it: their names and descriptors.
struct Otevreny
{
    std::vector<char> jmeno;
    int fd;
};
std::vector<Otevreny> g_otevrene;

int otevreny(const char *Jmeno)
{
    if (!Jmeno)
        return -1;
    for (const Otevreny &o : g_otevrene)
        if (std::strcmp(o.jmeno.data(), Jmeno) == 0)
            return o.fd;
    return -1;
}

#if defined(__x86_64__)
long &argument(ucontext_t &u, int i)
{
    static constexpr int registry[] = {REG_RDI, REG_RSI, REG_RDX, REG_R10, REG_R8, REG_R9};
    return reinterpret_cast<long &>(u.uc_mcontext.gregs[registry[i]]);
}
long &vysledek(ucontext_t &u)
{
    return reinterpret_cast<long &>(u.uc_mcontext.gregs[REG_RAX]);
}
#elif defined(__aarch64__)
long &argument(ucontext_t &u, int i)
{
    return reinterpret_cast<long &>(u.uc_mcontext.regs[i]);
}
long &vysledek(ucontext_t &u)
{
    return reinterpret_cast<long &>(u.uc_mcontext.regs[0]);
}
#else
#error "the decoder's filter knows the registers of x86-64 and arm64 only"
#endif

// A copy of a file opened before the filter, with an offset of its own: a descriptor in memory
// (sealed, so that it reads as the file does) filled from the file, read from its start.
long kopie(int Fd, long Priznaky)
{
    struct stat s{};
    if (::syscall(SYS_fstat, Fd, &s) != 0)
        return -errno;
    const long kopie = ::syscall(SYS_memfd_create, "kelvorck-pismo",
                                 MFD_ALLOW_SEALING | ((Priznaky & O_CLOEXEC) ? MFD_CLOEXEC : 0U));
    if (kopie < 0)
        return -errno;
    off_t od = 0;
    while (od < s.st_size)
        if (::syscall(SYS_sendfile, int(kopie), Fd, &od, size_t(s.st_size - od)) <= 0) {
            const long chyba = errno ? -errno : -EIO;
            ::syscall(SYS_close, int(kopie));
            return chyba;
        }
    ::syscall(SYS_fcntl, int(kopie), F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE);
    ::syscall(SYS_lseek, int(kopie), 0L, SEEK_SET);
    return kopie;
}

// The state of a file it holds (Fd) for a call of statx: what fstat tells, in statx's form.
long stavx(int Fd, struct statx *Kam)
{
    struct stat s{};
    if (::syscall(SYS_fstat, Fd, &s) != 0)
        return -errno;
    *Kam = {};
    Kam->stx_mask = STATX_BASIC_STATS;
    Kam->stx_blksize = std::uint32_t(s.st_blksize);
    Kam->stx_nlink = std::uint32_t(s.st_nlink);
    Kam->stx_uid = s.st_uid;
    Kam->stx_gid = s.st_gid;
    Kam->stx_mode = std::uint16_t(s.st_mode);
    Kam->stx_ino = s.st_ino;
    Kam->stx_size = std::uint64_t(s.st_size);
    Kam->stx_blocks = std::uint64_t(s.st_blocks);
    const auto cas = [](statx_timestamp &Kam, const timespec &Cas) {
        Kam.tv_sec = Cas.tv_sec;
        Kam.tv_nsec = std::uint32_t(Cas.tv_nsec);
    };
    cas(Kam->stx_atime, s.st_atim);
    cas(Kam->stx_ctime, s.st_ctim);
    cas(Kam->stx_mtime, s.st_mtim);
    Kam->stx_rdev_major = major(s.st_rdev);
    Kam->stx_rdev_minor = minor(s.st_rdev);
    Kam->stx_dev_major = major(s.st_dev);
    Kam->stx_dev_minor = minor(s.st_dev);
    return 0;
}

// The filter's answer to opening a file by its name and to asking a file's state: a file opened
// before the filter is given as a copy of its own, read from its start, and its state; the state
// of a descriptor it holds (an empty name) is what fstat tells; every other name is refused, as
// the kernel refused it. Only calls the filter allows, as a signal's handler may.
void poJmenu(int, siginfo_t *Info, void *Kontext)
{
    const int puvodni = errno;   // the interrupted code's
    auto &u = *static_cast<ucontext_t *>(Kontext);
    const auto cesta = [&u](int i) { return reinterpret_cast<const char *>(argument(u, i)); };
    const auto otevri = [](int Fd, long Priznaky) -> long {
        if (Fd < 0 || (Priznaky & (O_ACCMODE | O_CREAT | O_TRUNC)) != O_RDONLY)
            return -EACCES;
        if (Priznaky & O_DIRECTORY)
            return -ENOTDIR;
        return kopie(Fd, Priznaky);
    };
    // The descriptor whose state is asked for: the one given for an empty name (AT_EMPTY_PATH),
    // a file opened before for its name; -1 for any other name.
    const auto stavu = [&u, &cesta](int Cesta, long Priznaky) {
        const char *c = cesta(Cesta);
        if (!c || !*c)
            return (Priznaky & AT_EMPTY_PATH) && int(argument(u, 0)) != AT_FDCWD ? int(argument(u, 0)) : -1;
        return otevreny(c);
    };
    long v = -EACCES;
    switch (Info->si_syscall) {
    case SYS_openat:
        v = otevri(otevreny(cesta(1)), argument(u, 2));
        break;
#ifdef SYS_open
    case SYS_open:
        v = otevri(otevreny(cesta(0)), argument(u, 1));
        break;
#endif
    case SYS_newfstatat:
        if (const int fd = stavu(1, argument(u, 3)); fd >= 0)
            v = ::syscall(SYS_fstat, fd, argument(u, 2)) == 0 ? 0 : -errno;
        break;
    case SYS_statx:
        if (const int fd = stavu(1, argument(u, 2)); fd >= 0)
            v = stavx(fd, reinterpret_cast<struct statx *>(argument(u, 4)));
        break;
    default:
        v = -EPERM;
    }
    vysledek(u) = v;
    errno = puvodni;
}

struct Filtr
{
    scmp_filter_ctx f = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    bool ok = f != nullptr;

    ~Filtr() { seccomp_release(f); }
    // A call the library does not know on this machine's architecture is left refused.
    void povol(const char *Volani)
    {
        const int cislo = seccomp_syscall_resolve_name(Volani);
        if (cislo != __NR_SCMP_ERROR)
            ok = ok && seccomp_rule_add(f, SCMP_ACT_ALLOW, cislo, 0) == 0;
    }
    template<typename... Podminky>
    void povol(const char *Volani, Podminky... p)
    {
        const int cislo = seccomp_syscall_resolve_name(Volani);
        if (cislo != __NR_SCMP_ERROR)
            ok = ok && seccomp_rule_add(f, SCMP_ACT_ALLOW, cislo, sizeof...(p), p...) == 0;
    }
    template<typename... Podminky>
    void jinak(const char *Volani, std::uint32_t Akce, Podminky... p)
    {
        const int cislo = seccomp_syscall_resolve_name(Volani);
        if (cislo != __NR_SCMP_ERROR)
            ok = ok && seccomp_rule_add(f, Akce, cislo, sizeof...(p), p...) == 0;
    }
};

} // namespace

bool ZamkniVolani(const QList<QByteArray> &Soubory, bool Landlock)
{
    for (const QByteArray &s : Soubory)
        if (const int fd = ::open(s.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); fd >= 0)
            g_otevrene.push_back({std::vector<char>(s.constData(), s.constData() + s.size() + 1), fd});
    if (Landlock && !omezSoubory())
        return false;
    struct sigaction a{};
    a.sa_sigaction = poJmenu;
    a.sa_flags = SA_SIGINFO;
    if (::sigaction(SIGSYS, &a, nullptr) != 0)
        return false;
    Filtr f;
    // Its socket, the picture's descriptor and its memory.
    for (const char *volani : {"read", "readv", "pread64", "write", "writev", "recvmsg", "lseek", "close", "fstat",
                               "mmap", "munmap", "mremap", "mprotect", "brk", "madvise", "poll", "ppoll"})
        f.povol(volani);
    // The state of a file, even of a descriptor it holds, goes through the handler (poJmenu),
    // which reads the name: the filter cannot, and the kernel looks a name up whatever the flags.
    for (const int prikaz : {F_GETFD, F_SETFD, F_GETFL, F_DUPFD, F_DUPFD_CLOEXEC})
        f.povol("fcntl", SCMP_A1(SCMP_CMP_EQ, unsigned(prikaz)));
    // The handler's copies of the files opened before, each in memory of its own.
    f.povol("memfd_create");
    f.povol("sendfile");
    f.povol("fcntl", SCMP_A1(SCMP_CMP_EQ, unsigned(F_ADD_SEALS)));
    // Its own threads, which Qt's scaling of a picture starts, each with its waking descriptor,
    // and whether its standard error is a terminal (Qt's messages).
    f.povol("eventfd2");
    f.povol("ioctl", SCMP_A1(SCMP_CMP_EQ, TCGETS));
    const scmp_datum_t prostory = CLONE_NEWNS | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC
                                  | CLONE_NEWUTS | CLONE_NEWCGROUP;
    f.povol("clone", SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD | prostory, CLONE_THREAD));
    for (const char *volani : {"futex", "set_robust_list", "rseq", "exit", "exit_group", "sched_yield",
                               "sched_getaffinity", "rt_sigprocmask", "rt_sigaction", "rt_sigreturn",
                               "sigaltstack", "restart_syscall", "getpid", "gettid", "getuid", "geteuid", "getgid",
                               "getegid", "clock_gettime", "clock_getres", "clock_nanosleep", "nanosleep",
                               "gettimeofday", "getrusage", "getrandom", "membarrier"})
        f.povol(volani);
    // Signals to itself alone (abort, a thread's cancellation).
    const auto ja = scmp_datum_t(::getpid());
    f.povol("kill", SCMP_A0(SCMP_CMP_EQ, ja));
    f.povol("tgkill", SCMP_A0(SCMP_CMP_EQ, ja));
    // Its own limits, read only.
    f.povol("prlimit64", SCMP_A0(SCMP_CMP_EQ, 0), SCMP_A2(SCMP_CMP_EQ, 0));
    f.povol("prlimit64", SCMP_A0(SCMP_CMP_EQ, ja), SCMP_A2(SCMP_CMP_EQ, 0));
    // Its name, read only: it may not take the program's name in the list of processes.
    f.povol("prctl", SCMP_A0(SCMP_CMP_EQ, PR_GET_NAME));
    // No file by its name but those opened before (poJmenu): the libraries take any other for a
    // file that is not there.
    f.jinak("open", SCMP_ACT_TRAP);
    f.jinak("openat", SCMP_ACT_TRAP);
    f.jinak("newfstatat", SCMP_ACT_TRAP);
    f.jinak("statx", SCMP_ACT_TRAP);
    f.jinak("openat2", SCMP_ACT_ERRNO(EACCES));
    f.jinak("creat", SCMP_ACT_ERRNO(EACCES));
    // Its flags lie in memory, where the filter cannot read them: the C library then clones by clone.
    f.jinak("clone3", SCMP_ACT_ERRNO(ENOSYS));
    // Every thread Qt started already is bound by the filter too; a call of another ABI (x32,
    // 32-bit) ends the whole decoder, not the thread alone, which would leave it without its main
    // thread and the program waiting.
    return f.ok && seccomp_attr_set(f.f, SCMP_FLTATR_CTL_TSYNC, 1) == 0
           && seccomp_attr_set(f.f, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) == 0 && seccomp_load(f.f) == 0;
}
