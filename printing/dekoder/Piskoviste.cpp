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
#include <sys/stat.h>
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

// The filter's answer to opening a file by its name (and to its state by the name): one opened
// before the filter is given as a copy of its descriptor, read from its start; every other name
// is refused, as the kernel refused it. Only the system's calls, as a signal's handler may.
void poJmenu(int, siginfo_t *Info, void *Kontext)
{
    auto &u = *static_cast<ucontext_t *>(Kontext);
    long v = -EACCES;
    const auto cesta = [&u](int i) { return reinterpret_cast<const char *>(argument(u, i)); };
    const auto otevri = [&v](int Fd, long Priznaky) {
        if (Fd >= 0 && (Priznaky & (O_ACCMODE | O_CREAT | O_TRUNC)) == O_RDONLY) {
            v = ::syscall(SYS_fcntl, Fd, (Priznaky & O_CLOEXEC) ? F_DUPFD_CLOEXEC : F_DUPFD, 0);
            if (v >= 0)
                ::syscall(SYS_lseek, int(v), 0L, SEEK_SET);
            else
                v = -errno;
        }
    };
    switch (Info->si_syscall) {
    case SYS_openat:
        otevri(otevreny(cesta(1)), argument(u, 2));
        break;
#ifdef SYS_open
    case SYS_open:
        otevri(otevreny(cesta(0)), argument(u, 1));
        break;
#endif
    case SYS_newfstatat:
        if (const int fd = otevreny(cesta(1)); fd >= 0)
            v = ::syscall(SYS_newfstatat, fd, "", argument(u, 2), AT_EMPTY_PATH) == 0 ? 0 : -errno;
        break;
    case SYS_statx:
        if (const int fd = otevreny(cesta(1)); fd >= 0)
            v = ::syscall(SYS_statx, fd, "", AT_EMPTY_PATH, argument(u, 3), argument(u, 4)) == 0 ? 0 : -errno;
        break;
    default:
        v = -EPERM;
    }
    vysledek(u) = v;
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
    // The state of a descriptor it holds, never of a file by its name.
    f.povol("newfstatat", SCMP_A3(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH));
    f.povol("statx", SCMP_A2(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH));
    for (const int prikaz : {F_GETFD, F_SETFD, F_GETFL, F_DUPFD, F_DUPFD_CLOEXEC})
        f.povol("fcntl", SCMP_A1(SCMP_CMP_EQ, unsigned(prikaz)));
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
    f.povol("prctl", SCMP_A0(SCMP_CMP_EQ, PR_SET_NAME));
    f.povol("prctl", SCMP_A0(SCMP_CMP_EQ, PR_GET_NAME));
    // No file by its name but those opened before (poJmenu): the libraries take any other for a
    // file that is not there.
    f.jinak("open", SCMP_ACT_TRAP);
    f.jinak("openat", SCMP_ACT_TRAP);
    f.jinak("newfstatat", SCMP_ACT_TRAP, SCMP_A3(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, 0));
    f.jinak("statx", SCMP_ACT_TRAP, SCMP_A2(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, 0));
    f.jinak("openat2", SCMP_ACT_ERRNO(EACCES));
    f.jinak("creat", SCMP_ACT_ERRNO(EACCES));
    // Its flags lie in memory, where the filter cannot read them: the C library then clones by clone.
    f.jinak("clone3", SCMP_ACT_ERRNO(ENOSYS));
    // Every thread Qt started already is bound by the filter too.
    return f.ok && seccomp_attr_set(f.f, SCMP_FLTATR_CTL_TSYNC, 1) == 0 && seccomp_load(f.f) == 0;
}
