#include "Piskoviste.h"
#include "Dekoder.h"
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <fcntl.h>
#include <sched.h>
#include <cstring>
#include <seccomp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/resource.h>
#include <sys/uio.h>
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
    if (::getppid() != Rodic)
        return false;
    // No terminal to type into: the program's controlling terminal, if it has one, given up
    // (this process leads no session, so only it loses the terminal), and none to be opened after.
    if (const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); tty >= 0) {
        const bool vzdano = ::ioctl(tty, TIOCNOTTY) == 0;
        ::close(tty);
        if (!vzdano)
            return false;
    }
    if (const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC); tty >= 0) {
        ::close(tty);
        return false;
    }
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
}

namespace {

// Takes every right to the file system by name (where the kernel has Landlock) but reading beneath
// Cteni, folders opened as paths (O_PATH). False only when a kernel that has it refuses it.
bool landlock(const std::vector<int> &Cteni = {})
{
    const long verze = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U /* the version asked */);
    if (verze < 1)
        return true;   // a kernel without Landlock: the filter alone holds
    // Every right the kernel's version knows: no file opened, listed, made or changed by its name.
    // By the bits of the versions, so that older headers build it too.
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
    constexpr std::uint64_t Cist = (1ULL << 2) | (1ULL << 3);   // reading a file, listing a folder
    bool ok = true;
    for (const int slozka : Cteni) {
        const struct __attribute__((packed))
        {
            std::uint64_t allowed_access;
            std::int32_t parent_fd;
        } pravidlo{Cist, slozka};
        ok = ok && ::syscall(SYS_landlock_add_rule, sada, 1 /* a path beneath */, &pravidlo, 0U) == 0;
    }
    ok = ok && ::syscall(SYS_landlock_restrict_self, sada, 0U) == 0;
    ::close(sada);
    return ok;
}

// Each opening of a file read by name after the filter gets a descriptor of its own, opened before
// the filter (so with an offset of its own, read from its start): as many as the libraries open
// one file while they decode a picture. One more is kept for the file's state.
constexpr int Otevreni = 3;

// The files read by name after the filter: their names, the descriptor of their state and those
// not yet given to an opening.
struct Otevreny
{
    std::vector<char> jmeno;
    int stav;
    std::vector<int> volne;
};
std::vector<Otevreny> g_otevrene;

#if defined(__x86_64__)
auto &argument(ucontext_t &u, int i)
{
    static constexpr int registry[] = {REG_RDI, REG_RSI, REG_RDX, REG_R10, REG_R8, REG_R9};
    return u.uc_mcontext.gregs[registry[i]];
}
auto &vysledek(ucontext_t &u)
{
    return u.uc_mcontext.gregs[REG_RAX];
}
#elif defined(__aarch64__)
auto &argument(ucontext_t &u, int i)
{
    return u.uc_mcontext.regs[i];
}
auto &vysledek(ucontext_t &u)
{
    return u.uc_mcontext.regs[0];
}
#else
#error "the decoder's filter knows the registers of x86-64 and arm64 only"
#endif

// A pipe of the decoder's own, made before its filter, through which the handler copies a call's
// arguments as the kernel copies them: a write into it fails (EFAULT) where the memory cannot be
// read, a read from it where it cannot be written. Held by one handler at a time (the decoder's
// two threads).
int g_roura[2] = {-1, -1};
std::atomic_flag g_rouraDrzena = ATOMIC_FLAG_INIT;

// Copies Bajtu bytes (at most a pipe's buffer) of the decoder's own memory from Odkud to Kam:
// -EFAULT where the memory cannot be read or written, never a fault.
long kopiruj(unsigned long Kam, unsigned long Odkud, size_t Bajtu)
{
    while (g_rouraDrzena.test_and_set(std::memory_order_acquire)) {
    }
    long v = -EFAULT;
    const long zapsano = ::syscall(SYS_write, g_roura[1], Odkud, Bajtu);
    if (zapsano == long(Bajtu) && ::syscall(SYS_read, g_roura[0], Kam, Bajtu) == long(Bajtu))
        v = 0;
    // What a failed copy left in the pipe is read out, for the next.
    char zbytek[512];
    while (zapsano > 0 && ::syscall(SYS_read, g_roura[0], zbytek, sizeof zbytek) > 0) {
    }
    g_rouraDrzena.clear(std::memory_order_release);
    return v;
}

// The name a call points to, read into Kam as the kernel reads it, page by page: -EFAULT where
// it cannot be read. A name longer than Kam is cut and matches none opened before.
template<size_t N>
long jmeno(unsigned long Adresa, char (&Kam)[N])
{
    const auto stranka = static_cast<unsigned long>(::sysconf(_SC_PAGESIZE));
    size_t precteno = 0;
    while (precteno < N - 1) {
        const unsigned long od = Adresa + precteno;
        const size_t kus = std::min<size_t>(N - 1 - precteno, stranka - od % stranka);
        if (kopiruj(reinterpret_cast<unsigned long>(Kam + precteno), od, kus) != 0)
            return -EFAULT;
        if (std::memchr(Kam + precteno, '\0', kus))
            return 0;
        precteno += kus;
    }
    Kam[N - 1] = '\0';
    return 0;
}

Otevreny *otevreny(const char *Jmeno)
{
    for (Otevreny &o : g_otevrene)
        if (std::strcmp(o.jmeno.data(), Jmeno) == 0)
            return &o;
    return nullptr;
}

// The state of a file it holds (Fd) for a call of statx, written to Kam: what fstat tells, in
// statx's form.
long stavx(int Fd, unsigned long Kam)
{
    struct stat s{};
    if (::syscall(SYS_fstat, Fd, &s) != 0)
        return -errno;
    struct statx x{};
    x.stx_mask = STATX_BASIC_STATS;
    x.stx_blksize = std::uint32_t(s.st_blksize);
    x.stx_nlink = std::uint32_t(s.st_nlink);
    x.stx_uid = s.st_uid;
    x.stx_gid = s.st_gid;
    x.stx_mode = std::uint16_t(s.st_mode);
    x.stx_ino = s.st_ino;
    x.stx_size = std::uint64_t(s.st_size);
    x.stx_blocks = std::uint64_t(s.st_blocks);
    const auto cas = [](statx_timestamp &Kam, const timespec &Cas) {
        Kam.tv_sec = Cas.tv_sec;
        Kam.tv_nsec = std::uint32_t(Cas.tv_nsec);
    };
    cas(x.stx_atime, s.st_atim);
    cas(x.stx_ctime, s.st_ctim);
    cas(x.stx_mtime, s.st_mtim);
    x.stx_rdev_major = major(s.st_rdev);
    x.stx_rdev_minor = minor(s.st_rdev);
    x.stx_dev_major = major(s.st_dev);
    x.stx_dev_minor = minor(s.st_dev);
    return kopiruj(Kam, reinterpret_cast<unsigned long>(&x), sizeof x);
}

// The filter's answer to opening a file by its name and to asking a file's state: a file opened
// before the filter is given as a descriptor of its own, for reading alone, and its state; the
// state of a descriptor it holds (an empty name) is what fstat tells; every other name is refused,
// as the kernel refused it, and a name that cannot be read fails as the kernel fails it. Only
// calls the filter allows, as a signal's handler may.
void poJmenu(int, siginfo_t *Info, void *Kontext)
{
    const int puvodni = errno;   // the interrupted code's
    auto &u = *static_cast<ucontext_t *>(Kontext);
    const auto otevri = [&u](int Cesta, long Priznaky) -> long {
        char c[256];
        if (const long chyba = jmeno(static_cast<unsigned long>(argument(u, Cesta)), c))
            return chyba;
        Otevreny *o = otevreny(c);
        if (!o || (Priznaky & (O_ACCMODE | O_CREAT | O_TRUNC | O_PATH | (O_TMPFILE & ~O_DIRECTORY))) != O_RDONLY)
            return -EACCES;
        if (Priznaky & O_DIRECTORY)
            return -ENOTDIR;
        if (o->volne.empty())
            return -EMFILE;
        const int fd = o->volne.back();
        o->volne.pop_back();
        return fd;
    };
    // The descriptor whose state is asked for: the one given for an empty name (AT_EMPTY_PATH),
    // a file opened before for its name; -EACCES for any other name.
    const auto stavu = [&u](int Cesta, long Priznaky) -> long {
        char c[256];
        if (const long chyba = jmeno(static_cast<unsigned long>(argument(u, Cesta)), c))
            return chyba;
        if (!*c)
            return (Priznaky & AT_EMPTY_PATH) && int(argument(u, 0)) != AT_FDCWD ? int(argument(u, 0)) : -EACCES;
        const Otevreny *o = otevreny(c);
        return o ? o->stav : -EACCES;
    };
    long v = -EACCES;
    switch (Info->si_syscall) {
    case SYS_openat:
        v = otevri(1, long(argument(u, 2)));
        break;
#ifdef SYS_open
    case SYS_open:
        v = otevri(0, long(argument(u, 1)));
        break;
#endif
    case SYS_newfstatat:
        v = stavu(1, long(argument(u, 3)));
        if (v >= 0)
            v = ::syscall(SYS_fstat, int(v), argument(u, 2)) == 0 ? 0 : -errno;
        break;
    case SYS_statx:
        v = stavu(1, long(argument(u, 2)));
        if (v >= 0)
            v = stavx(int(v), static_cast<unsigned long>(argument(u, 4)));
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

// The decoder's filter as the kernel takes it, prepared by PripravVolani: libseccomp takes
// milliseconds to build it, which each decoder would spend before its picture.
std::vector<sock_filter> g_program;
// A clone into namespaces of its own, never allowed.
constexpr scmp_datum_t Prostory = CLONE_NEWNS | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWUTS
                                  | CLONE_NEWCGROUP;

// What a decoder needs besides what it may do only to itself: its socket, the picture's
// descriptor, its memory and threads. The parent's filter lets it through too, as every call a
// decoder makes must pass both.
void povolSpolecne(Filtr &f)
{
    // Its socket, the picture's descriptor and its memory.
    for (const char *volani : {"read", "readv", "pread64", "write", "writev", "recvmsg", "lseek", "close", "fstat",
                               "mmap", "munmap", "mremap", "mprotect", "brk", "madvise", "poll", "ppoll"})
        f.povol(volani);
    // The state of a file, even of a descriptor it holds, goes through the handler (poJmenu),
    // which reads the name: the filter cannot, and the kernel looks a name up whatever the flags.
    for (const int prikaz : {F_GETFD, F_SETFD, F_GETFL, F_DUPFD, F_DUPFD_CLOEXEC})
        f.povol("fcntl", SCMP_A1(SCMP_CMP_EQ, unsigned(prikaz)));
    // The waking descriptor of its one thread, started before its filter (a thread holds kernel
    // memory its limit never sees, so it may start no other), and whether its standard error is
    // a terminal (Qt's messages).
    f.povol("eventfd2");
    f.povol("ioctl", SCMP_A1(SCMP_CMP_EQ, TCGETS));
    for (const char *volani : {"futex", "set_robust_list", "rseq", "exit", "exit_group", "sched_yield",
                               "sched_getaffinity", "rt_sigprocmask", "rt_sigaction", "rt_sigreturn",
                               "sigaltstack", "restart_syscall", "getpid", "gettid", "getuid", "geteuid", "getgid",
                               "getegid", "clock_gettime", "clock_getres", "clock_nanosleep", "nanosleep",
                               "gettimeofday", "getrusage", "getrandom", "membarrier"})
        f.povol(volani);
}

} // namespace

bool OmezSoubory(const QList<QByteArray> &Soubory, bool Landlock)
{
    for (const QByteArray &s : Soubory) {
        Otevreny o{std::vector<char>(s.constData(), s.constData() + s.size() + 1), -1, {}};
        for (int i = 0; i <= Otevreni; ++i)
            if (const int fd = ::open(s.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); fd >= 0)
                o.volne.push_back(fd);
        if (o.volne.empty())
            continue;
        o.stav = o.volne.front();
        o.volne.erase(o.volne.begin());
        g_otevrene.push_back(std::move(o));
    }
    return !Landlock || landlock();
}

bool ZamkniVolani()
{
    // No file it writes may grow (a file in memory neither), and few descriptors: what it holds
    // beyond its limit of memory is nothing.
    const rlimit nic{0, 0};
    const rlimit deskriptoru{rlim_t(NejvicDeskriptoru), rlim_t(NejvicDeskriptoru)};
    if (::setrlimit(RLIMIT_FSIZE, &nic) != 0 || ::setrlimit(RLIMIT_NOFILE, &deskriptoru) != 0)
        return false;
    if (::pipe2(g_roura, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction a{};
    a.sa_sigaction = poJmenu;
    a.sa_flags = SA_SIGINFO;
    if (::sigaction(SIGSYS, &a, nullptr) != 0 || g_program.empty())
        return false;
    const sock_fprog p{static_cast<unsigned short>(g_program.size()), g_program.data()};
    // Every thread Qt started already is bound by the filter too.
    return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &p) == 0;
}

bool PripravVolani()
{
    Filtr f;
    povolSpolecne(f);
    // No signal, to itself neither (the parent's filter lets only the parent's own through: an
    // abort ends the decoder by a fault), and its own limits read only.
    f.povol("prlimit64", SCMP_A0(SCMP_CMP_EQ, 0), SCMP_A2(SCMP_CMP_EQ, 0));
    // Its name, read only: it may not take the program's name in the list of processes.
    f.povol("prctl", SCMP_A0(SCMP_CMP_EQ, PR_GET_NAME));
    // Each of its threads binding itself to its processor as its picture comes.
    f.povol("sched_setaffinity", SCMP_A0(SCMP_CMP_EQ, 0));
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
    // A call of another ABI (x32, 32-bit) ends the whole decoder, not the thread alone, which
    // would leave it without its main thread and the program waiting.
    if (!f.ok || seccomp_attr_set(f.f, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) != 0)
        return false;
    // The program as the kernel takes it, through a pipe (the library writes it to a descriptor);
    // the kernel's longest program fits into a pipe's buffer.
    int roura[2];
    if (::pipe2(roura, O_CLOEXEC) != 0)
        return false;
    const bool zapsano = seccomp_export_bpf(f.f, roura[1]) == 0;
    ::close(roura[1]);
    std::vector<char> b;
    char kus[4096];
    ssize_t n = 0;
    while ((n = ::read(roura[0], kus, sizeof kus)) > 0 || (n < 0 && errno == EINTR))
        b.insert(b.end(), kus, kus + std::max<ssize_t>(n, 0));
    ::close(roura[0]);
    if (!zapsano || n < 0 || b.empty() || b.size() % sizeof(sock_filter) != 0)
        return false;
    g_program.resize(b.size() / sizeof(sock_filter));
    std::memcpy(g_program.data(), b.data(), b.size());
    return true;
}

bool ZamkniRodice(const QList<QByteArray> &Slozky, bool Landlock)
{
    // Reading beneath the folders and its own /proc alone, where the kernel has Landlock; its
    // decoders are bound by it too.
    if (Landlock) {
        std::vector<int> cteni;
        for (const QByteArray &s : Slozky)
            if (const int fd = ::open(s.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); fd >= 0)
                cteni.push_back(fd);
        if (const int fd = ::open("/proc/self", O_PATH | O_DIRECTORY | O_CLOEXEC); fd >= 0)
            cteni.push_back(fd);
        const bool ok = landlock(cteni);
        for (const int fd : cteni)
            ::close(fd);
        if (!ok)
            return false;
    }
    Filtr f;
    povolSpolecne(f);
    // Signals to itself alone; its decoders it ends through the descriptors their forks gave it
    // (pidfd), so that it can name no other process: no pidfd of another (pidfd_open).
    const auto ja = scmp_datum_t(::getpid());
    f.povol("kill", SCMP_A0(SCMP_CMP_EQ, ja));
    f.povol("tkill", SCMP_A0(SCMP_CMP_EQ, ja));
    f.povol("tgkill", SCMP_A0(SCMP_CMP_EQ, ja));
    f.povol("pidfd_send_signal");
    // The limits of the caller alone: a decoder just forked sets its own.
    f.povol("prlimit64", SCMP_A0(SCMP_CMP_EQ, 0));
    for (const int volba : {PR_GET_NAME, PR_SET_NO_NEW_PRIVS, PR_GET_NO_NEW_PRIVS, PR_GET_SECCOMP, PR_SET_SECCOMP})
        f.povol("prctl", SCMP_A0(SCMP_CMP_EQ, unsigned(volba)));
    // A decoder just forked ends with its parent; none gives its death signal up.
    f.povol("prctl", SCMP_A0(SCMP_CMP_EQ, unsigned(PR_SET_PDEATHSIG)), SCMP_A1(SCMP_CMP_EQ, unsigned(SIGKILL)));
    // A fork that gives its pidfd, and a thread (a decoder just forked starts its one thread under
    // this filter, before its own); neither into namespaces of its own, nor a sibling of the parent.
    constexpr scmp_datum_t Tvar = Prostory | CLONE_PARENT | CLONE_THREAD | CLONE_PIDFD;
    f.povol("clone", SCMP_A0(SCMP_CMP_MASKED_EQ, Tvar, CLONE_PIDFD));
    f.povol("clone", SCMP_A0(SCMP_CMP_MASKED_EQ, Tvar, CLONE_THREAD));
    // A decoder's threads binding themselves to its processor.
    f.povol("sched_setaffinity", SCMP_A0(SCMP_CMP_EQ, 0));
    // A decoder's socket put in its place, its own event objects, its own filter and Landlock,
    // waiting for the decoders.
    for (const char *volani : {"wait4", "waitid", "dup2", "dup3", "getppid", "close_range", "getdents64",
                               "readlink", "readlinkat", "pipe2", "seccomp", "landlock_create_ruleset",
                               "landlock_add_rule", "landlock_restrict_self", "newfstatat", "statx"})
        f.povol(volani);
    // Files by their names for reading alone (Landlock says which): the fonts a decoder opens
    // before its own filter, and the parent's list of its threads.
    const scmp_datum_t zapis = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | O_PATH | (O_TMPFILE & ~O_DIRECTORY);
    f.povol("openat", SCMP_A2(SCMP_CMP_MASKED_EQ, zapis, 0));
    f.povol("open", SCMP_A1(SCMP_CMP_MASKED_EQ, zapis, 0));
    f.jinak("clone3", SCMP_ACT_ERRNO(ENOSYS));
    return f.ok && seccomp_attr_set(f.f, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) == 0 && seccomp_load(f.f) == 0;
}
