#include "KlientDekoderu.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The processes kept waiting for the next picture.
constexpr int Drzenych = 2;
// The processor time (ms) a decoder must use within the wait to count as working.
constexpr qint64 Pohyb = 10;
// How long a decoder that closed its socket may take to end by itself before it is killed (ms).
constexpr int KonecSam = 100;
// The callers' time (ms): the start of a decoder, the viewer's check, a picture on the screen,
// a print. Never a verdict on the file: a busy machine may take that long.
constexpr int HraniceStartu = 30000;
constexpr int HranicePosudku = 2000;
constexpr int HraniceObrazovky = 30000;
constexpr int HraniceTisku = 60000;

int hranice(const NastaveniDekoderu &n, int Vlastni)
{
    return n.hraniceMs > 0 ? n.hraniceMs : Vlastni;
}

int hraniceMista(const NastaveniDekoderu &n, Misto::Druh Druh)
{
    switch (Druh) {
    case Misto::Posudek:
        return hranice(n, HranicePosudku);
    case Misto::Logo:
    case Misto::Razitko:
        return hranice(n, HraniceTisku);
    default:
        return hranice(n, HraniceObrazovky);
    }
}

// What gives up the picture asked for on this thread (PriZruseni).
thread_local std::function<bool()> t_zruseno;

const QString Program = QStringLiteral("Program kelvorck-obrazky, který čte obrázky, ");
const QString Procesor =
    QStringLiteral("Obrázek je příliš velký na zobrazení: potřeboval by víc času procesoru, než obrázek smí zabrat.");
const QString Ted = QStringLiteral("Obrázek teď nelze načíst: program kelvorck-obrazky, který čte obrázky, přestal pracovat.");

struct Proces
{
    pid_t pid = -1;
    int spojeni = -1;   // one end of a pair of sockets; the other is the decoder's input and output
};

struct Procesy
{
    QMutex zamek;
    QList<Proces> volne;
    QList<pid_t> prace;   // started and not yet kept or reaped: the quit kills them
    quint64 kolo = 0;     // moves on at each quit: a process of an earlier round is not kept
    QHash<QString, OdpovedDekoderu> zname;   // by klic()
    NastaveniDekoderu nastaveni;
};
Procesy &procesy()
{
    static Procesy p;
    return p;
}

// A file by its identity and the time of its contents: the same bytes while these stay.
QString klic(const struct stat &s)
{
    return QString::asprintf("%llu:%llu:%lld:%lld.%09ld", static_cast<unsigned long long>(s.st_dev),
                             static_cast<unsigned long long>(s.st_ino), static_cast<long long>(s.st_size),
                             static_cast<long long>(s.st_mtim.tv_sec), s.st_mtim.tv_nsec);
}

OdpovedDekoderu odpoved(StavObrazku Stav, const QString &Duvod)
{
    OdpovedDekoderu o;
    o.stav = Stav;
    o.duvod = Duvod;
    return o;
}

// The processor time a process has used (ms), or -1 when the system does not tell.
qint64 casProcesoru(pid_t Pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    const QList<QByteArray> pole = b.mid(b.lastIndexOf(')') + 2).split(' ');
    if (pole.size() < 13)
        return -1;
    static const long tiku = sysconf(_SC_CLK_TCK);
    return (pole[11].toLongLong() + pole[12].toLongLong()) * 1000 / tiku;
}

enum class Prijem { Prijato, Konec, Cas, Stoji, Nesmysl };

// A decoder watched while the program waits for it: it may compute for Procesoru ms, but it may
// not stand still for Cekani ms nor take longer than Hranice ms of the clock, and it is given up
// when the caller no longer waits (Stoji in each of these cases).
class Hlidac
{
public:
    Hlidac(pid_t Pid, int Cekani, qint64 Procesoru, int Hranice)
        : m_pid(Pid), m_cekani(Cekani), m_procesoru(Procesoru), m_hranice(Hranice), m_zacatek(casProcesoru(Pid)),
          m_znacka(m_zacatek)
    {
        m_od.start();
    }
    // Waits until the socket is ready for Udalost: false, with why, when the decoder is given up.
    bool cekej(int Spojeni, short Udalost, Prijem &Proc)
    {
        for (;;) {
            const qint64 cas = casProcesoru(m_pid);
            if (m_procesoru >= 0 && cas - m_zacatek > m_procesoru) {
                Proc = Prijem::Cas;
                return false;
            }
            if (cas - m_znacka >= Pohyb) {
                m_znacka = cas;
                m_od.restart();
            } else if (m_od.elapsed() >= m_cekani) {
                Proc = Prijem::Stoji;
                return false;
            }
            if (m_hranice.hasExpired() || (t_zruseno && t_zruseno())) {
                Proc = Prijem::Stoji;
                return false;
            }
            pollfd f{Spojeni, Udalost, 0};
            const int r = ::poll(&f, 1, int(qMin<qint64>(50, m_hranice.remainingTime())));
            if (r > 0)
                return true;
            if (r < 0 && errno != EINTR) {
                Proc = Prijem::Konec;
                return false;
            }
        }
    }

private:
    pid_t m_pid;
    int m_cekani;
    qint64 m_procesoru;
    QDeadlineTimer m_hranice;
    qint64 m_zacatek;
    qint64 m_znacka;   // the processor time when the decoder last moved
    QElapsedTimer m_od;
};

// The request, the picture's descriptor with its first bytes.
bool posli(int Spojeni, const QByteArray &Zprava, int Soubor, Hlidac &h, Prijem &Jak)
{
    const QByteArray b = SDelkou(Zprava);
    for (qsizetype o = 0; o < b.size();) {
        if (!h.cekej(Spojeni, POLLOUT, Jak))
            return false;
        iovec kus{const_cast<char *>(b.constData() + o), size_t(b.size() - o)};
        alignas(cmsghdr) char pripojene[CMSG_SPACE(sizeof(int))] = {};
        msghdr m{};
        m.msg_iov = &kus;
        m.msg_iovlen = 1;
        if (o == 0) {
            m.msg_control = pripojene;
            m.msg_controllen = sizeof pripojene;
            cmsghdr *c = CMSG_FIRSTHDR(&m);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(c), &Soubor, sizeof(int));
        }
        const ssize_t n = ::sendmsg(Spojeni, &m, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            Jak = Prijem::Konec;
            return false;
        }
        o += n;
    }
    return true;
}

bool prijmi(int Spojeni, char *Kam, qint64 Bajtu, Hlidac &h, Prijem &Jak)
{
    while (Bajtu > 0) {
        if (!h.cekej(Spojeni, POLLIN, Jak))
            return false;
        const ssize_t n = ::recv(Spojeni, Kam, size_t(Bajtu), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            Jak = Prijem::Konec;
            return false;
        }
        Kam += n;
        Bajtu -= n;
    }
    return true;
}

// A message of at most Nejvic bytes; a longer one is nonsense, and nothing is allocated for it.
bool prijmiZpravu(int Spojeni, qint64 Nejvic, Hlidac &h, QByteArray &Zprava, Prijem &Jak)
{
    quint32 delka = 0;
    if (!prijmi(Spojeni, reinterpret_cast<char *>(&delka), 4, h, Jak))
        return false;
    delka = qFromLittleEndian(delka);
    if (delka > Nejvic) {
        Jak = Prijem::Nesmysl;
        return false;
    }
    Zprava = QByteArray(qsizetype(delka), Qt::Uninitialized);
    return prijmi(Spojeni, Zprava.data(), Zprava.size(), h, Jak);
}

// Whether the process has ended, left unreaped: its id, and so its group's, stays its own.
bool skoncil(pid_t Pid)
{
    siginfo_t i{};
    while (::waitid(P_PID, id_t(Pid), &i, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == EINTR) {
    }
    return i.si_pid == Pid;
}

// Ends the process with its group (whatever it started) and tells how it ended (waitpid's
// status), and whether it had to be killed: one whose socket closed (Sam) gets KonecSam to end
// by itself. Never waits for a process alive.
int ukonci(const Proces &p, bool Sam, bool &Zabit)
{
    ::close(p.spojeni);
    const int pidfd = Sam ? int(::syscall(SYS_pidfd_open, p.pid, 0)) : -1;
    if (pidfd >= 0) {
        pollfd f{pidfd, POLLIN, 0};
        QElapsedTimer od;
        od.start();
        while (::poll(&f, 1, int(qMax<qint64>(0, KonecSam - od.elapsed()))) < 0 && errno == EINTR) {
        }
        ::close(pidfd);
    }
    Zabit = !skoncil(p.pid);
    ::kill(-p.pid, SIGKILL);
    int stav = 0;
    while (::waitpid(p.pid, &stav, 0) < 0 && errno == EINTR) {
    }
    return stav;
}

// Whether a kept process can take a request: alive, and with nothing said out of turn (nor its
// socket closed). One that cannot is ended.
bool zije(const Proces &p)
{
    pollfd f{p.spojeni, POLLIN, 0};
    if (!skoncil(p.pid) && ::poll(&f, 1, 0) == 0)
        return true;
    bool zabit = false;
    ukonci(p, false, zabit);
    return false;
}

// The environment the decoder needs: its language, fonts, Qt's settings, the user's folders.
QList<QByteArray> prostredi()
{
    static const char *const predpony[] = {"HOME=", "LANG=", "LANGUAGE=", "LC_", "TZ=", "FONTCONFIG_", "XDG_", "QT_",
                                           "KELVORCK_"};
    QList<QByteArray> l;
    for (char **e = environ; *e; ++e)
        for (const char *p : predpony)
            if (std::strncmp(*e, p, std::strlen(p)) == 0) {
                l.append(*e);
                break;
            }
    return l;
}

// Why the decoder cannot run, in the clerk's words, with the system's reason after them.
QString nelzeSpustit(int Chyba)
{
    const QString system = QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(Chyba)) + QStringLiteral(").");
    switch (Chyba) {
    case ENOENT:
        return Program + QStringLiteral("ve složce programu chybí") + system;
    case EACCES:
    case EPERM:
        return Program + QStringLiteral("nelze spustit: nemá právo ke spuštění") + system;
    default:
        return Program + QStringLiteral("nelze spustit") + system;
    }
}

QString skoncilPredStartem(int Stav)
{
    if (WIFEXITED(Stav) && WEXITSTATUS(Stav) == 127)
        return Program + QStringLiteral("nelze spustit: chybí mu knihovna (návratový kód 127).");
    if (WIFEXITED(Stav))
        return Program + QStringLiteral("nelze spustit: skončil dřív, než se připravil (návratový kód %1).")
                             .arg(WEXITSTATUS(Stav));
    return Program + QStringLiteral("nelze spustit: skončil dřív, než se připravil (signál %1).").arg(WTERMSIG(Stav));
}

// A new decoder, ready for its first request (its start not counted against any request), or
// why there is none.
Proces spust(const NastaveniDekoderu &n, quint64 Kolo, QString &Chyba)
{
    int par[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) {
        Chyba = nelzeSpustit(errno);
        return {};
    }
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_adddup2(&akce, par[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&akce, par[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&akce, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray cesta =
        QFile::encodeName(n.program.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/kelvorck-obrazky")
                                              : n.program);
    const QByteArray rodic = QByteArray::number(::getpid());
    char *argv[] = {const_cast<char *>(cesta.constData()), const_cast<char *>(rodic.constData()), nullptr};
    QList<QByteArray> env = prostredi();
    QList<char *> envp;
    for (QByteArray &e : env)
        envp.append(e.data());
    envp.append(nullptr);
    // A session of its own: no terminal to type into, and a group that ends whole.
    posix_spawnattr_t vlastnosti;
    posix_spawnattr_init(&vlastnosti);
    posix_spawnattr_setflags(&vlastnosti, POSIX_SPAWN_SETSID);
    Proces p;
    int chyba = posix_spawn(&p.pid, cesta.constData(), &akce, &vlastnosti, argv, envp.data());
    posix_spawnattr_destroy(&vlastnosti);
    posix_spawn_file_actions_destroy(&akce);
    ::close(par[1]);
    if (chyba != 0) {
        ::close(par[0]);
        Chyba = nelzeSpustit(chyba);
        return {};
    }
    p.spojeni = par[0];
    // Its limits, before its first request; hard as soft, which it cannot raise.
    const rlimit adresy{rlim_t(AdresniProstor), rlim_t(AdresniProstor)};
    const rlimit procesor{rlim_t(VterinNaProces), rlim_t(VterinNaProces)};
    const rlimit nic{0, 0};
    if (::prlimit(p.pid, RLIMIT_AS, &adresy, nullptr) != 0 || ::prlimit(p.pid, RLIMIT_CPU, &procesor, nullptr) != 0
        || ::prlimit(p.pid, RLIMIT_CORE, &nic, nullptr) != 0)
        chyba = errno;
    Procesy &s = procesy();
    bool pozde = false;
    {
        const QMutexLocker zamek(&s.zamek);
        s.prace.append(p.pid);
        pozde = s.kolo != Kolo;
    }
    if (pozde || chyba != 0)
        ::kill(-p.pid, SIGKILL);
    Hlidac h(p.pid, n.cekaniMs, -1, hranice(n, HraniceStartu));
    QByteArray pozdrav;
    Prijem jak = Prijem::Prijato;
    const bool pripraven = prijmiZpravu(p.spojeni, Pripraven.size(), h, pozdrav, jak) && pozdrav == Pripraven;
    if (pripraven)
        return p;
    {
        const QMutexLocker zamek(&s.zamek);
        s.prace.removeOne(p.pid);
        pozde = s.kolo != Kolo;
    }
    bool zabit = false;
    const int stav = ukonci(p, jak == Prijem::Konec, zabit);
    Chyba = chyba != 0                                                 ? nelzeSpustit(chyba)
            : pozde || jak == Prijem::Stoji || zabit || !WIFEXITED(stav) ? Ted
                                                                         : skoncilPredStartem(stav);
    return {};
}

} // namespace

std::optional<OdpovedDekoderu> ZnamaOdpoved(const QString &Soubor)
{
    struct stat o{};
    const QString k = Soubor.isEmpty() || ::stat(QFile::encodeName(Soubor).constData(), &o) != 0 ? QString() : klic(o);
    Procesy &s = procesy();
    const QMutexLocker zamek(&s.zamek);
    const auto i = s.zname.constFind(k);
    if (k.isEmpty() || i == s.zname.constEnd())
        return std::nullopt;
    return *i;
}

namespace {

// The picture's file, opened for the decoder: a regular file only (not a folder, a pipe or a
// device, which could hold the decoder), never the program's terminal.
class Soubor
{
public:
    explicit Soubor(const QString &Jmeno)
    {
        m_fd = Jmeno.isEmpty() ? -1 : ::open(QFile::encodeName(Jmeno).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0) {
            if (!Jmeno.isEmpty() && errno != ENOENT && errno != ENOTDIR && errno != ELOOP)
                m_odmitnuti = odpoved(StavObrazku::Necitelny, QStringLiteral("Soubor nelze přečíst: ")
                                                                   + QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (::fstat(m_fd, &m_stav) != 0)
            m_odmitnuti = odpoved(StavObrazku::Necitelny, QStringLiteral("Soubor nelze přečíst: ")
                                                               + QString::fromLocal8Bit(std::strerror(errno)));
        else if (S_ISREG(m_stav.st_mode))
            m_odmitnuti.reset();
    }
    ~Soubor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Soubor(const Soubor &) = delete;
    Soubor &operator=(const Soubor &) = delete;

    int fd() const { return m_fd; }
    // Why it is no picture file: missing (Chybi) or not to be read; nothing for a picture file.
    const std::optional<OdpovedDekoderu> &odmitnuti() const { return m_odmitnuti; }
    QString klic() const { return ::klic(m_stav); }

private:
    int m_fd = -1;
    struct stat m_stav{};
    std::optional<OdpovedDekoderu> m_odmitnuti = OdpovedDekoderu();
};

} // namespace

OdpovedDekoderu DekodujObrazek(const PozadavekDekoderu &Pozadavek, int Procesoru)
{
    const Soubor soubor(Pozadavek.soubor);
    if (soubor.odmitnuti())
        return *soubor.odmitnuti();
    const QString k = soubor.klic();
    Procesy &s = procesy();
    {
        const QMutexLocker zamek(&s.zamek);
        if (const auto i = s.zname.constFind(k); i != s.zname.constEnd())
            return *i;
    }
    quint64 kolo = 0;
    NastaveniDekoderu n;
    OdpovedDekoderu o;
    bool pozde = false;
    // A kept process may end meanwhile (killed with the thread that started it when that thread
    // ends): the picture then goes to a new one.
    for (bool novy = false; !novy;) {
        Proces p;
        {
            const QMutexLocker zamek(&s.zamek);
            kolo = s.kolo;
            n = s.nastaveni;
            while (p.pid < 0 && !s.volne.isEmpty()) {
                p = s.volne.takeLast();
                s.prace.append(p.pid);
            }
        }
        if (p.pid >= 0 && !zije(p)) {
            const QMutexLocker zamek(&s.zamek);
            s.prace.removeOne(p.pid);
            continue;
        }
        if (p.pid < 0) {
            QString chyba;
            p = spust(n, kolo, chyba);
            if (p.pid < 0)
                return odpoved(StavObrazku::Necitelny, chyba);
            novy = true;
        }

        Hlidac h(p.pid, n.cekaniMs, Procesoru >= 0 ? Procesoru : n.procesoruMs,
                 hraniceMista(n, Pozadavek.misto.druh));
        Prijem jak = Prijem::Prijato;
        QByteArray b;
        o = OdpovedDekoderu();
        if (posli(p.spojeni, Dekoder::Zapis(Pozadavek), soubor.fd(), h, jak)
            && prijmiZpravu(p.spojeni, Dekoder::NejvicBajtu(Pozadavek.misto), h, b, jak)
            && !(Dekoder::Precti(b, o) && Dekoder::Sedi(Pozadavek.misto, o)))
            jak = Prijem::Nesmysl;

        bool drzet = false;
        {
            const QMutexLocker zamek(&s.zamek);
            s.prace.removeOne(p.pid);
            pozde = s.kolo != kolo;
            drzet = jak == Prijem::Prijato && !o.posledni && !pozde && s.volne.size() < Drzenych;
            if (drzet)
                s.volne.append(p);
        }
        if (drzet)
            break;
        bool zabit = false;
        const int stav = ukonci(p, jak == Prijem::Konec, zabit);
        switch (jak) {
        case Prijem::Prijato:
            break;
        case Prijem::Cas:
            // The checks alone stopped at their time tell nothing: decoding will.
            if (Procesoru >= 0)
                return odpoved(StavObrazku::Nacten, {});
            o = odpoved(StavObrazku::PrilisVelky, Procesor);
            break;
        case Prijem::Stoji:
            return odpoved(StavObrazku::Necitelny, Ted);
        case Prijem::Nesmysl:
            // A decoder out of step says nothing of the file.
            return odpoved(StavObrazku::Necitelny, TextPoskozeny);
        case Prijem::Konec:
            // Ended by the system at its processor time, or crashed (a process alive with its
            // socket closed is a broken one); killed by the system otherwise (its memory, its
            // thread's or the program's end), which no file decides.
            if (WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL && !zabit && !pozde && !novy)
                continue;
            if (pozde || (WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL && !zabit))
                return odpoved(StavObrazku::Necitelny, Ted);
            o = WIFSIGNALED(stav) && WTERMSIG(stav) == SIGXCPU ? odpoved(StavObrazku::PrilisVelky, Procesor)
                                                               : odpoved(StavObrazku::Necitelny, TextPoskozeny);
            break;
        }
        break;
    }
    // Only what the file's bytes decide is remembered: not a file that may not be read now, nor
    // a converter that cannot be loaded.
    if (!pozde && (o.stav == StavObrazku::PrilisVelky || (o.stav == StavObrazku::Necitelny && o.duvod == TextPoskozeny))) {
        const QMutexLocker zamek(&s.zamek);
        s.zname.insert(k, odpoved(o.stav, o.duvod));
    }
    return o;
}

PriZruseni::PriZruseni(std::function<bool()> Zruseno) : m_predchozi(std::exchange(t_zruseno, std::move(Zruseno)))
{
}

PriZruseni::~PriZruseni()
{
    t_zruseno = std::move(m_predchozi);
}

void UkonciDekodery()
{
    Procesy &s = procesy();
    QList<Proces> volne;
    {
        const QMutexLocker zamek(&s.zamek);
        ++s.kolo;
        for (const pid_t pid : std::as_const(s.prace))
            ::kill(-pid, SIGKILL);
        volne.swap(s.volne);
        for (const Proces &p : std::as_const(volne))
            ::kill(-p.pid, SIGKILL);
    }
    // Killed, each ends at once; those decoding are reaped by the thread that asked.
    for (const Proces &p : std::as_const(volne)) {
        ::close(p.spojeni);
        while (::waitpid(p.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

void NastavDekoder(const NastaveniDekoderu &Nastaveni)
{
    Procesy &s = procesy();
    const QMutexLocker zamek(&s.zamek);
    s.nastaveni = Nastaveni;
}
