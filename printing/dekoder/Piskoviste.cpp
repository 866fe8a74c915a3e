#include "Piskoviste.h"
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#if defined(__x86_64__)
constexpr std::uint32_t Architektura = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t Architektura = AUDIT_ARCH_AARCH64;
#else
#error "the decoder's filter knows the system calls of x86-64 and arm64 only"
#endif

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

// The filter as the kernel runs it: the number of the call is in the accumulator.
struct Filtr
{
    std::vector<sock_filter> p;

    void prikaz(sock_filter f) { p.push_back(f); }
    void nacti(std::uint32_t Kde) { prikaz(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, Kde)); }
    void vrat(std::uint32_t Co) { prikaz(BPF_STMT(BPF_RET | BPF_K, Co)); }
    void cislo() { nacti(offsetof(seccomp_data, nr)); }
    // The lower half of an argument (a flag word, a process id).
    void argument(int i) { nacti(offsetof(seccomp_data, args) + 8 * std::uint32_t(i)); }

    // The call refused with the error.
    void odmitni(long Volani, int Chyba = EPERM)
    {
        prikaz(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(Volani), 0, 1));
        vrat(SECCOMP_RET_ERRNO | std::uint32_t(Chyba));
    }
    // The call refused when one of the flags of the argument is set.
    void odmitniPriznak(long Volani, int Arg, std::uint32_t Priznaky)
    {
        prikaz(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(Volani), 0, 4));
        argument(Arg);
        prikaz(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, Priznaky, 0, 1));
        vrat(SECCOMP_RET_ERRNO | EPERM);
        vrat(SECCOMP_RET_ALLOW);
    }
    // The call allowed only when the flag of the argument is set.
    void jenSPriznakem(long Volani, int Arg, std::uint32_t Priznak)
    {
        prikaz(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(Volani), 0, 4));
        argument(Arg);
        prikaz(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, Priznak, 0, 1));
        vrat(SECCOMP_RET_ALLOW);
        vrat(SECCOMP_RET_ERRNO | EPERM);
    }
    // The call allowed only when the argument is the value.
    void jenS(long Volani, int Arg, std::uint32_t Hodnota)
    {
        prikaz(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(Volani), 0, 4));
        argument(Arg);
        prikaz(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Hodnota, 0, 1));
        vrat(SECCOMP_RET_ALLOW);
        vrat(SECCOMP_RET_ERRNO | EPERM);
    }
};

} // namespace

bool ZamkniVolani()
{
    Filtr f;
    f.nacti(offsetof(seccomp_data, arch));
    f.prikaz(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Architektura, 1, 0));
    f.vrat(SECCOMP_RET_KILL_PROCESS);
    f.cislo();
#if defined(__x86_64__)
    // The calls of the x32 interface.
    f.prikaz(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1));
    f.vrat(SECCOMP_RET_ERRNO | EPERM);
#endif
    // Files open for reading only; a file that would be written, made or emptied is refused.
    const std::uint32_t zapis = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
    f.odmitniPriznak(SYS_openat, 2, zapis);
#ifdef SYS_open
    f.odmitniPriznak(SYS_open, 1, zapis);
#endif
    // Its flags lie in memory, where the filter cannot read them: the C library then opens by openat.
    f.odmitni(SYS_openat2, ENOSYS);
    // Threads of its own; no other process.
    f.jenSPriznakem(SYS_clone, 0, CLONE_THREAD);
    f.odmitni(SYS_clone3, ENOSYS);   // its flags lie in memory: the C library then clones by clone
    // Signals to itself only.
    const std::uint32_t ja = std::uint32_t(::getpid());
    f.jenS(SYS_kill, 0, ja);
    f.jenS(SYS_tgkill, 0, ja);
    for (const long volani : {
#ifdef SYS_creat
             long(SYS_creat), long(SYS_rename), long(SYS_unlink), long(SYS_mkdir), long(SYS_rmdir), long(SYS_link),
             long(SYS_symlink), long(SYS_chmod), long(SYS_chown), long(SYS_lchown), long(SYS_mknod), long(SYS_utime),
             long(SYS_utimes), long(SYS_futimesat), long(SYS_fork), long(SYS_vfork),
#endif
             long(SYS_renameat), long(SYS_renameat2), long(SYS_unlinkat), long(SYS_mkdirat), long(SYS_linkat),
             long(SYS_symlinkat), long(SYS_fchmod), long(SYS_fchmodat), long(SYS_fchown), long(SYS_fchownat),
             long(SYS_mknodat), long(SYS_truncate), long(SYS_utimensat), long(SYS_setxattr), long(SYS_lsetxattr),
             long(SYS_fsetxattr), long(SYS_removexattr), long(SYS_lremovexattr), long(SYS_fremovexattr),
             long(SYS_open_by_handle_at), long(SYS_name_to_handle_at),
             long(SYS_socket), long(SYS_socketpair), long(SYS_connect), long(SYS_bind), long(SYS_listen),
             long(SYS_accept), long(SYS_accept4),
             long(SYS_execve), long(SYS_execveat), long(SYS_ptrace), long(SYS_process_vm_readv),
             long(SYS_process_vm_writev), long(SYS_tkill), long(SYS_rt_sigqueueinfo), long(SYS_rt_tgsigqueueinfo),
             long(SYS_pidfd_open), long(SYS_pidfd_send_signal), long(SYS_pidfd_getfd),
             long(SYS_io_uring_setup), long(SYS_io_uring_enter), long(SYS_io_uring_register),
             long(SYS_unshare), long(SYS_setns), long(SYS_mount), long(SYS_umount2), long(SYS_pivot_root),
             long(SYS_chroot), long(SYS_open_tree), long(SYS_move_mount), long(SYS_fsopen), long(SYS_fsmount),
             long(SYS_fsconfig), long(SYS_fspick), long(SYS_bpf), long(SYS_perf_event_open), long(SYS_userfaultfd),
             long(SYS_keyctl), long(SYS_add_key), long(SYS_request_key), long(SYS_fanotify_init)})
        f.odmitni(volani);
    f.vrat(SECCOMP_RET_ALLOW);
    const sock_fprog program{static_cast<unsigned short>(f.p.size()), f.p.data()};
    return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}
