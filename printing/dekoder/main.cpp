// kelvorck-obrazky: the program's picture decoder (Dekoder.h). Started by the program, it loads
// the libraries and fonts, sets its own filter (Piskoviste.h) and waits as the parent of decoders:
// for each picture the program hands it a socket, and it forks a decoder, which sets its limits
// (address space, processor time), starts its one thread and sets its strict filter, gets ready
// and then decodes the one request it is given from that socket (its standard input and output)
// and ends: the picture comes as a descriptor with its request, and nothing else of the file
// system is open to it. The parent never reads a picture; it reaps its decoders and tells the
// program each one's id and end. What nothing but a file would need (writing files, many
// descriptors, more threads) a decoder takes from itself before its filter.
#include "Dekodovani.h"
#include "Piskoviste.h"
#include "ZaznamyMetafilu.h"
#ifdef ZKOUSKA_DEKODERU
#include "Zkouska.h"
#endif
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <vector>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool cti(void *Kam, size_t Bajtu)
{
    auto *p = static_cast<char *>(Kam);
    while (Bajtu > 0) {
        const ssize_t n = ::read(STDIN_FILENO, p, Bajtu);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        Bajtu -= size_t(n);
    }
    return true;
}

// Bajtu bytes from the standard input and the descriptor that comes with their first piece (-1
// without one); false at the socket's end or when the descriptor did not fit.
bool ctiSDeskriptorem(void *Kam, size_t Bajtu, int &Deskriptor)
{
    Deskriptor = -1;
    iovec kus{Kam, Bajtu};
    alignas(cmsghdr) char pripojene[CMSG_SPACE(sizeof(int))];
    msghdr m{};
    m.msg_iov = &kus;
    m.msg_iovlen = 1;
    m.msg_control = pripojene;
    m.msg_controllen = sizeof pripojene;
    ssize_t n = 0;
    while ((n = ::recvmsg(STDIN_FILENO, &m, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (n <= 0)
        return false;
    for (cmsghdr *c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS && c->cmsg_len == CMSG_LEN(sizeof(int)))
            std::memcpy(&Deskriptor, CMSG_DATA(c), sizeof(int));
    return !(m.msg_flags & MSG_CTRUNC) && cti(static_cast<char *>(Kam) + n, Bajtu - size_t(n));
}

// The length of a request and the picture's descriptor that comes with it (-1 without one).
bool ctiZacatek(quint32 &Delka, int &Soubor)
{
    return ctiSDeskriptorem(&Delka, sizeof Delka, Soubor);
}

// A message of two pieces with its length before it (SDelkou), written as they lie in memory.
bool pis(QByteArrayView Zprava, QByteArrayView Dal = {})
{
    const quint32 delka = qToLittleEndian(quint32(Zprava.size() + Dal.size()));
    iovec kusy[3] = {{const_cast<quint32 *>(&delka), 4},
                     {const_cast<char *>(Zprava.data()), size_t(Zprava.size())},
                     {const_cast<char *>(Dal.data()), size_t(Dal.size())}};
    iovec *kus = kusy;
    int zbyva = 3;
    while (zbyva > 0) {
        const ssize_t n = ::writev(STDOUT_FILENO, kus, zbyva);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        size_t m = size_t(n);
        for (; zbyva > 0 && m >= kus->iov_len; --zbyva)
            m -= (kus++)->iov_len;
        if (zbyva > 0) {
            kus->iov_base = static_cast<char *>(kus->iov_base) + m;
            kus->iov_len -= m;
        }
    }
    return true;
}

// The bytes of the picture's file, mapped for as long as it is decoded.
class Bajty
{
public:
    explicit Bajty(int Soubor)
    {
        struct stat s{};
        if (::fstat(Soubor, &s) != 0 || !S_ISREG(s.st_mode)) {
            m_chyba = errno ? errno : EINVAL;
            return;
        }
        m_delka = size_t(s.st_size);
        if (m_delka == 0)
            return;
        // Mapped at once: the checks read it through, and a page first touched costs more.
        m_mapa = ::mmap(nullptr, m_delka, PROT_READ, MAP_PRIVATE | MAP_POPULATE, Soubor, 0);
        if (m_mapa == MAP_FAILED) {
            m_chyba = errno;
            m_mapa = nullptr;
        }
    }
    ~Bajty()
    {
        if (m_mapa)
            ::munmap(m_mapa, m_delka);
    }
    Bajty(const Bajty &) = delete;
    Bajty &operator=(const Bajty &) = delete;

    int chyba() const { return m_chyba; }
    QByteArray data() const
    {
        return m_mapa ? QByteArray::fromRawData(static_cast<const char *>(m_mapa), qsizetype(m_delka)) : QByteArray();
    }

private:
    void *m_mapa = nullptr;
    size_t m_delka = 0;
    int m_chyba = 0;
};

// Decodes the one request it is given and answers it, made ready by r while it waits for it:
// 0 answered, 1 a request that is no request, 2 the socket's end.
int obrazek(bool Metafily, Rozehrati &r)
{
    r.pripravuj(STDIN_FILENO);
    quint32 delka = 0;
    int soubor = -1;
    if (!ctiZacatek(delka, soubor))
        return 2;
    if (soubor < 0 || qFromLittleEndian(delka) > 1 << 20)
        return 1;
    QByteArray zprava(qFromLittleEndian(delka), Qt::Uninitialized);
    if (!cti(zprava.data(), size_t(zprava.size())))
        return 2;
    PozadavekDekoderu p;
    if (!Dekoder::Precti(zprava, p))
        return 1;
    r.navaz();
    OdpovedDekoderu o;
    {
        const Bajty b(soubor);
        // A metafile to one started for bitmaps: the program asked the wrong decoder.
        if (!Metafily && (jeWmf(b.data()) || jeEmf(b.data())))
            return 1;
        r.spust([&] {
            try {
#ifdef ZKOUSKA_DEKODERU
                const auto z = Zkouska::Pred(p, soubor);
                o = z ? *z : Dekoduj(p, b.data(), b.chyba());
#else
                o = Dekoduj(p, b.data(), b.chyba());
#endif
            } catch (const std::bad_alloc &) {
                o = PrilisVelky(DuvodObrazku::Pamet);
                o.misto = p.misto;
            }
        });
    }
    ::close(soubor);
    // The points straight from the picture (32 bits a point, lines without a gap): a copy of a
    // viewer's picture costs as much as its decoding.
    const QImage obraz = Dekoder::ObrazOdpovedi(o);
    return pis(Dekoder::HlavickaOdpovedi(o, obraz),
               QByteArrayView(reinterpret_cast<const char *>(obraz.constBits()), obraz.sizeInBytes()))
               ? 0
               : 2;
}

// Whether the parent runs one thread alone: a fork copies only the thread that forks, and a
// lock another thread held would stay locked in the decoder.
bool jednoVlakno()
{
    DIR *d = ::opendir("/proc/self/task");
    if (!d)
        return false;
    int vlaken = 0;
    while (const dirent *e = ::readdir(d))
        if (e->d_name[0] != '.')
            ++vlaken;
    ::closedir(d);
    return vlaken == 1;
}

bool posli(const ZpravaRodice &z)
{
    const ssize_t n = ::write(STDOUT_FILENO, &z, sizeof z);
    return n == ssize_t(sizeof z);
}

// A request of the program: false at the socket's end, or at a record that is none.
bool prijmi(ZpravaRodice &z, int &Spojeni)
{
    return ctiSDeskriptorem(&z, sizeof z, Spojeni);
}

// The event objects Qt opened in the parent (its event loop's wake-ups, eventfd), by their
// descriptors, which a decoder replaces by objects of its own.
std::vector<int> udalostiQt()
{
    std::vector<int> l;
    DIR *d = ::opendir("/proc/self/fd");
    if (!d)
        return l;
    while (const dirent *e = ::readdir(d)) {
        char cil[64] = {};
        const QByteArray odkaz = QByteArray("/proc/self/fd/") + e->d_name;
        if (e->d_name[0] != '.' && ::readlink(odkaz.constData(), cil, sizeof cil - 1) > 0
            && std::strcmp(cil, "anon_inode:[eventfd]") == 0 && std::atoi(e->d_name) != ::dirfd(d))
            l.push_back(std::atoi(e->d_name));
    }
    ::closedir(d);
    std::sort(l.begin(), l.end());
    return l;
}

// Nothing of its parent nor of its siblings, which the fork gave it: every descriptor but its
// socket (its standard input and output) and the standard error closed, and each of Qt's event
// objects (Udalosti) replaced by one of its own at its number. False when the system refuses it.
bool vlastniDeskriptory(const std::vector<int> &Udalosti)
{
    unsigned int od = 3;
    for (const int u : Udalosti) {
        if (unsigned(u) > od && ::syscall(SYS_close_range, od, unsigned(u) - 1, 0U) != 0)
            return false;
        od = unsigned(u) + 1;
    }
    if (::syscall(SYS_close_range, od, UINT_MAX, 0U) != 0)
        return false;
    for (const int u : Udalosti) {
        const int nova = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (nova < 0 || ::dup3(nova, u, O_CLOEXEC) != u)
            return false;
        ::close(nova);
    }
    return true;
}

// The decoder just forked: its socket in place of the parent's, nothing else of the parent's,
// its limits and its filter, then its one picture. It never returns.
[[noreturn]] void dekoder(int Spojeni, pid_t Rodic, pid_t Program, bool Metafily, const QList<QByteArray> &Pozdeji,
                          const QByteArray &Vzor, const std::vector<int> &Udalosti, const sigset_t &Maska)
{
    ::signal(SIGCHLD, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &Maska, nullptr);
    if (::dup2(Spojeni, STDIN_FILENO) < 0 || ::dup2(Spojeni, STDOUT_FILENO) < 0 || !vlastniDeskriptory(Udalosti))
        ::_exit(1);
    // It ends with its parent, whose child it must still be.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != Rodic)
        ::_exit(1);
    // Its limits, before it reads anything; hard as soft, which it cannot raise.
    const rlimit adresy{rlim_t(AdresniProstor), rlim_t(AdresniProstor)};
    const rlimit procesor{rlim_t(VterinNaProces), rlim_t(VterinNaProces)};
    const rlimit nic{0, 0};
    if (::setrlimit(RLIMIT_AS, &adresy) != 0 || ::setrlimit(RLIMIT_CPU, &procesor) != 0
        || ::setrlimit(RLIMIT_CORE, &nic) != 0)
        ::_exit(1);
#ifdef ZKOUSKA_DEKODERU
    Zkouska::PredZamcenim(Program);
    const bool soubory = OmezSoubory(Pozdeji, !Zkouska::BezLandlocku());
#else
    Q_UNUSED(Program);
    const bool soubory = OmezSoubory(Pozdeji);
#endif
    if (!soubory)
        ::_exit(1);
    // Its one thread after Landlock, which binds only the thread that sets it and those it starts.
    Rozehrati r(Vzor, !Metafily);
#ifdef ZKOUSKA_DEKODERU
    Zkouska::PredFiltrem();
#endif
    if (!ZamkniVolani() || !pis(Pripraven))
        ::_exit(1);
    int konec = obrazek(Metafily, r);
#ifdef ZKOUSKA_DEKODERU
    // A taken-over decoder that reads on after its answer.
    while (konec == 0 && Zkouska::CtiDal())
        konec = obrazek(Metafily, r);
#endif
    ::_exit(konec == 1 ? 1 : 0);
}

void nic(int) {}

// A decoder alive: its id and the pidfd its fork gave, through which alone the parent signals it.
struct Dite
{
    pid_t pid;
    int pidfd;
};

// A decoder forked for Spojeni, with its pidfd (clone with CLONE_PIDFD, the one fork the parent's
// filter lets through); -1 when it cannot be. In the decoder it never returns. The C library's
// fork has no pidfd; what else it does for the child (its handlers, the locks of other threads)
// a parent running one thread alone does not need, and no call of the decoder reads the thread's
// id the library keeps.
pid_t vidlicka(int &Pidfd, int Spojeni, pid_t Program, bool Metafily, const QList<QByteArray> &Pozdeji,
               const QByteArray &Vzor, const std::vector<int> &Udalosti, const sigset_t &Maska)
{
    Pidfd = -1;
    const pid_t ja = ::getpid();
    const auto dite = pid_t(::syscall(SYS_clone, CLONE_PIDFD | SIGCHLD, nullptr, &Pidfd, nullptr, nullptr));
    if (dite == 0)
        dekoder(Spojeni, ja, Program, Metafily, Pozdeji, Vzor, Udalosti, Maska);
    return dite;
}

// The parent's loop: a decoder forked for each request, each decoder's end told, until the
// program is gone or done with it (0) or says nonsense (1). Its decoders alive are in Deti.
int obsluhuj(std::vector<Dite> &Deti, pid_t Program, bool Metafily, const QList<QByteArray> &Pozdeji,
             const QByteArray &Vzor, const std::vector<int> &Udalosti)
{
    sigset_t chld;
    sigset_t maska;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &chld, &maska);
    sigset_t behemCekani = maska;
    sigdelset(&behemCekani, SIGCHLD);
    std::vector<pid_t> zabite;   // ended at the program's request
    const auto dite = [&Deti](pid_t Pid) {
        return std::find_if(Deti.begin(), Deti.end(), [Pid](const Dite &d) { return d.pid == Pid; });
    };
    for (;;) {
        // Every decoder ended meanwhile: one wake may stand for several.
        int stav = 0;
        pid_t pid = 0;
        while ((pid = ::wait4(-1, &stav, WNOHANG, nullptr)) > 0) {
            if (const auto d = dite(pid); d != Deti.end()) {
                ::close(d->pidfd);
                Deti.erase(d);
            }
            const auto z = std::find(zabite.begin(), zabite.end(), pid);
            const bool zabit = z != zabite.end();
            if (zabit)
                zabite.erase(z);
#ifdef ZKOUSKA_DEKODERU
            Zkouska::PredHlasenim();
#endif
            if (!posli({zabit ? ZpravaRodice::Zabit : ZpravaRodice::Skoncil, pid, stav}))
                return 0;
        }
        pollfd f{STDIN_FILENO, POLLIN, 0};
        if (::ppoll(&f, 1, nullptr, &behemCekani) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        ZpravaRodice z;
        int spojeni = -1;
        if (!prijmi(z, spojeni))
            return 0;
        if (z.druh == ZpravaRodice::Ukonci) {
            if (spojeni >= 0)
                ::close(spojeni);
            // Only a decoder not yet reaped; one that ended already is told as ended by itself.
            siginfo_t i{};
            if (const auto d = dite(z.pid); d != Deti.end()
                && ::waitid(P_PID, id_t(z.pid), &i, WEXITED | WNOHANG | WNOWAIT) == 0 && i.si_pid == 0
                && ::syscall(SYS_pidfd_send_signal, d->pidfd, SIGKILL, nullptr, 0U) == 0)
                zabite.push_back(z.pid);
            continue;
        }
        if (z.druh != ZpravaRodice::Novy || spojeni < 0)
            return 1;
        int pidfd = -1;
        const pid_t novy = jednoVlakno() ? vidlicka(pidfd, spojeni, Program, Metafily, Pozdeji, Vzor, Udalosti, maska) : -1;
        ::close(spojeni);
        if (novy > 0)
            Deti.push_back({novy, pidfd});
        if (!posli({novy > 0 ? ZpravaRodice::Zacal : ZpravaRodice::Odmitnut, novy, 0}))
            return 0;
    }
}

// The parent: its loop, and at its end, however it came, its decoders ended and reaped before
// it ends, so that none is left to anyone else.
int rodic(pid_t Program, bool Metafily, const QList<QByteArray> &Pozdeji, const QByteArray &Vzor,
          const std::vector<int> &Udalosti)
{
    std::vector<Dite> deti;
    const int konec = obsluhuj(deti, Program, Metafily, Pozdeji, Vzor, Udalosti);
#ifdef ZKOUSKA_DEKODERU
    Zkouska::NaKonciRodice();
#endif
    for (const Dite &d : deti)
        ::syscall(SYS_pidfd_send_signal, d.pidfd, SIGKILL, nullptr, 0U);
    for (const Dite &d : deti)
        while (::wait4(d.pid, nullptr, 0, nullptr) < 0 && errno == EINTR) {
        }
    return konec;
}

// The folders the parent and its decoders read by name after its filter: the fonts they open
// (Pozdeji) and the libraries.
QList<QByteArray> slozkyCteni(const QList<QByteArray> &Pozdeji)
{
    QList<QByteArray> l{QFile::encodeName(QCoreApplication::applicationDirPath())};
    for (const char *knihovny : {"/usr/lib", "/usr/lib64", "/lib", "/lib64"})
        l.append(knihovny);
    for (const QByteArray &s : Pozdeji)
        if (const QByteArray slozka = s.left(s.lastIndexOf('/')); !l.contains(slozka))
            l.append(slozka);
    return l;
}

} // namespace

// Started by the program with its own process id, which must still be the parent, and
// "bitmapy" when its decoders will be given no metafile: then it loads neither the converters
// nor the fonts, which take most of a start.
int main(int argc, char *argv[])
{
    const pid_t program = argc < 2 ? 0 : pid_t(std::atoll(argv[1]));
    if (argc < 2 || !OddelOdProgramu(program))
        return 1;
    const bool metafily = argc < 3 || std::strcmp(argv[2], "bitmapy") != 0;
    // Fonts and painting, without a screen; everything a decoder reads from files loaded before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own event dispatcher, not glib's: the thread each decoder of bitmaps starts makes one,
    // and glib's costs a process just forked more.
    qputenv("QT_NO_GLIB", "1");
    QGuiApplication app(argc, argv);
    const QList<QByteArray> pozdeji = NactiPredem(metafily);
    const QByteArray vzor = VzorObrazku();
    // Its end is the program's: it closes its socket rather than be stopped by a write.
    struct sigaction a{};
    a.sa_handler = nic;
    if (::signal(SIGPIPE, SIG_IGN) == SIG_ERR || ::sigaction(SIGCHLD, &a, nullptr) != 0)
        return 1;
#ifdef ZKOUSKA_DEKODERU
    Zkouska::VRodici();
    const bool landlock = !Zkouska::BezLandlocku();
#else
    const bool landlock = true;
#endif
    const std::vector<int> udalosti = udalostiQt();
    if (!PripravVolani() || !ZamkniRodice(slozkyCteni(pozdeji), landlock))
        return 1;
#ifdef ZKOUSKA_DEKODERU
    Zkouska::VRodiciZamcenem(program);
#endif
    if (!pis(Pripraven))
        return 1;
    return rodic(program, metafily, pozdeji, vzor, udalosti);
}
