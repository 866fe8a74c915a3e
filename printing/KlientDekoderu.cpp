#include "KlientDekoderu.h"
#include "Rodic.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QThreadPool>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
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

// The decoders of each kind forked ahead of the pictures that will need them, each of which then
// decodes one: for bitmaps, the photos of a strip, two; for any picture one.
constexpr int PripravenychBitmap = 2;
constexpr int PripravenychMetafilu = 1;
// How long a decoder that closed its socket may take to end by itself before it is killed (ms).
constexpr int KonecSam = 100;
// How long a parent may take to tell a decoder's end once asked to end it (ms), beyond which it
// is ended with its decoders.
constexpr int KonecRodice = 5000;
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

// What gives up the picture asked for on this thread, and when it was asked (PriZruseni).
thread_local std::function<bool()> t_zruseno;
thread_local qint64 t_zadano = -1;

const QString Program = QStringLiteral("Program kelvorck-obrazky, který čte obrázky, ");
const QString Ted = QStringLiteral("Obrázek teď nelze načíst: program kelvorck-obrazky, který čte obrázky, přestal pracovat.");
const QString Poskozeny = QStringLiteral("Soubor je poškozený nebo neznámého druhu.");

// A decoder forked by its parent, or a parent itself (rodic empty), the program's own child.
struct Proces
{
    pid_t pid = -1;
    int spojeni = -1;   // one end of a pair of sockets; the other is the process's input and output
    bool bitmapy = false;   // for bitmaps alone: its parent loaded no converters nor fonts
    std::shared_ptr<Rodic> rodic;
};

struct Procesy
{
    QMutex zamek;
    QList<Proces> pripravene;   // forked ahead and given no picture yet
    int spoustene[2] = {0, 0};  // being forked ahead, of each kind (bitmaps second)
    std::shared_ptr<Rodic> rodice[2];   // the parent of each kind
    QMutex spousteni[2];   // held while a parent of the kind starts: one at a time
    quint64 kolo = 0;     // moves on at each quit: a process of an earlier round is not kept
    quint64 vytvoreno = 0;   // decoders forked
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

OdpovedDekoderu odpoved(StavObrazku Stav, DuvodObrazku Proc)
{
    OdpovedDekoderu o;
    o.stav = Stav;
    o.proc = Proc;
    o.duvod = TextDuvodu(o);
    return o;
}

// The request, the picture's descriptor with its first bytes.
bool posli(int Spojeni, const QByteArray &Zprava, int Soubor, Hlidac &h, Prijem &Jak)
{
    const QByteArray b = SDelkou(Zprava);
    for (qsizetype o = 0; o < b.size();) {
        if (!h.cekej(Spojeni, POLLOUT, Jak))
            return false;
        ZpravaSDeskriptorem z({const_cast<char *>(b.constData() + o), size_t(b.size() - o)}, o == 0 ? Soubor : -1);
        const ssize_t n = ::sendmsg(Spojeni, &z.m, MSG_NOSIGNAL | MSG_DONTWAIT);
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

// What the socket holds is taken at once; the decoder is watched (its processor time read from
// /proc) only while nothing waits, not for each piece of a large picture. A message is never
// longer than its bound, so a decoder that keeps the socket full is done soon.
bool prijmi(int Spojeni, char *Kam, qint64 Bajtu, Hlidac &h, Prijem &Jak)
{
    while (Bajtu > 0) {
        const ssize_t n = ::recv(Spojeni, Kam, size_t(Bajtu), MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (!h.cekej(Spojeni, POLLIN, Jak))
                return false;
            continue;
        }
        if (n <= 0) {
            Jak = Prijem::Konec;
            return false;
        }
        Kam += n;
        Bajtu -= n;
    }
    return true;
}

// The length of a message of at most Nejvic bytes; a longer one is nonsense.
bool prijmiDelku(int Spojeni, qint64 Nejvic, Hlidac &h, quint32 &Delka, Prijem &Jak)
{
    if (!prijmi(Spojeni, reinterpret_cast<char *>(&Delka), 4, h, Jak))
        return false;
    Delka = qFromLittleEndian(Delka);
    if (Delka <= Nejvic)
        return true;
    Jak = Prijem::Nesmysl;
    return false;
}

// A message of at most Nejvic bytes; nothing is allocated for a longer one.
bool prijmiZpravu(int Spojeni, qint64 Nejvic, Hlidac &h, QByteArray &Zprava, Prijem &Jak)
{
    quint32 delka = 0;
    if (!prijmiDelku(Spojeni, Nejvic, h, delka, Jak))
        return false;
    Zprava = QByteArray(qsizetype(delka), Qt::Uninitialized);
    return prijmi(Spojeni, Zprava.data(), Zprava.size(), h, Jak);
}

// A decoder's answer of at most Nejvic bytes: its header, then its picture's points straight
// into the picture, whose memory is touched once (a viewer's picture is several megabytes).
bool prijmiOdpoved(int Spojeni, qint64 Nejvic, Hlidac &h, OdpovedDekoderu &o, Prijem &Jak)
{
    quint32 delka = 0;
    if (!prijmiDelku(Spojeni, Nejvic, h, delka, Jak))
        return false;
    QByteArray hlavicka(Dekoder::BajtuHlavicky(), Qt::Uninitialized);
    if (delka < hlavicka.size()) {
        Jak = Prijem::Nesmysl;
        return false;
    }
    if (!prijmi(Spojeni, hlavicka.data(), hlavicka.size(), h, Jak))
        return false;
    if (!Dekoder::PrectiHlavicku(hlavicka, delka, o)) {
        Jak = Prijem::Nesmysl;
        return false;
    }
    return o.obraz.isNull() || prijmi(Spojeni, reinterpret_cast<char *>(o.obraz.bits()), o.obraz.sizeInBytes(), h, Jak);
}

// Whether the process has ended, left unreaped: its id, and so its group's, stays its own.
bool skoncil(pid_t Pid)
{
    siginfo_t i{};
    while (::waitid(P_PID, id_t(Pid), &i, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == EINTR) {
    }
    return i.si_pid == Pid;
}

// Ends a process of the program's own (a parent) with its group (its decoders) and tells how it
// ended (waitpid's status), and whether it had to be killed: one whose socket closed (Sam) gets
// KonecSam to end by itself. Never waits for a process alive.
int ukonciPrimo(const Proces &p, bool Sam, bool &Zabit)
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

// Ends a decoder (with its parent, when that does not tell its end in time) or a parent, and tells
// how it ended (waitpid's status) and whether it had to be killed: one whose socket closed (Sam)
// gets KonecSam to end by itself.
int ukonci(const Proces &p, bool Sam, bool &Zabit)
{
    if (!p.rodic)
        return ukonciPrimo(p, Sam, Zabit);
    ::close(p.spojeni);
    int stav = 0;
    if (Sam && p.rodic->konec(p.pid, QDeadlineTimer::current().deadline() + KonecSam, stav, Zabit))
        return stav;
    p.rodic->ukonciDekoder(p.pid);
    if (!p.rodic->konec(p.pid, QDeadlineTimer::current().deadline() + KonecRodice, stav, Zabit)) {
        p.rodic->ukonci();
        stav = SIGKILL;
        Zabit = true;
    }
    return stav;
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

// Starts a parent of decoders, for bitmaps alone when Bitmapy, or says why it cannot. It gets
// ready meanwhile (pripraven).
Proces zacni(const NastaveniDekoderu &n, bool Bitmapy, QString &Chyba)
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
    char bitmapy[] = "bitmapy";
    char *argv[] = {const_cast<char *>(cesta.constData()), const_cast<char *>(rodic.constData()),
                    Bitmapy ? bitmapy : nullptr, nullptr};
    QList<QByteArray> env = prostredi();
    QList<char *> envp;
    for (QByteArray &e : env)
        envp.append(e.data());
    envp.append(nullptr);
    // A process group of its own, which ends whole, in the program's session: a session of its
    // own would be a scheduling group of its own (the kernel's autogroup), which a machine busy
    // with another session's work starves for seconds. It gives up the terminal itself.
    posix_spawnattr_t vlastnosti;
    posix_spawnattr_init(&vlastnosti);
    posix_spawnattr_setflags(&vlastnosti, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&vlastnosti, 0);
    Proces p;
    const int chyba = posix_spawn(&p.pid, cesta.constData(), &akce, &vlastnosti, argv, envp.data());
    posix_spawnattr_destroy(&vlastnosti);
    posix_spawn_file_actions_destroy(&akce);
    ::close(par[1]);
    if (chyba != 0) {
        ::close(par[0]);
        Chyba = nelzeSpustit(chyba);
        return {};
    }
    p.spojeni = par[0];
    p.bitmapy = Bitmapy;
    // No core file of it nor of its decoders; each decoder sets its other limits itself.
    const rlimit nic{0, 0};
    if (::prlimit(p.pid, RLIMIT_CORE, &nic, nullptr) != 0) {
        Chyba = nelzeSpustit(errno);
        bool zabit = false;
        ukonci(p, false, zabit);
        return {};
    }
    return p;
}

// Waits until a started parent or a forked decoder says it is ready, by Konec of the decoders'
// clock (its start not counted against any picture's processor time). One that does not is
// ended, with why; Zabit tells one killed by the system (with its parent) from one that failed.
bool pripraven(const Proces &p, const NastaveniDekoderu &n, qint64 Konec, QString &Chyba, bool &Zabit)
{
    Hlidac h(p.pid, n, -1, Konec, t_zruseno);
    QByteArray pozdrav;
    Prijem jak = Prijem::Prijato;
    if (prijmiZpravu(p.spojeni, Pripraven.size(), h, pozdrav, jak) && pozdrav == Pripraven)
        return true;
    bool zabit = false;
    const int stav = ukonci(p, jak == Prijem::Konec, zabit);
    Zabit = !zabit && WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL;
    Chyba = jak == Prijem::Stoji || jak == Prijem::Vzdano || zabit || !WIFEXITED(stav) ? Ted : skoncilPredStartem(stav);
    return false;
}

// How many decoders of the kind are forked ahead.
int pripravenych(const NastaveniDekoderu &n, bool Bitmapy)
{
    return n.pripravenych >= 0 ? n.pripravenych : Bitmapy ? PripravenychBitmap : PripravenychMetafilu;
}

// The parent of the kind for the settings' program, started when none lives (ready by Konec of
// the decoders' clock), or none, with why.
std::shared_ptr<Rodic> rodic(const NastaveniDekoderu &n, bool Bitmapy, quint64 Kolo, qint64 Konec, QString &Chyba)
{
    Procesy &s = procesy();
    const QMutexLocker spousteni(&s.spousteni[Bitmapy]);
    std::shared_ptr<Rodic> stary;
    {
        const QMutexLocker zamek(&s.zamek);
        if (s.kolo != Kolo) {
            Chyba = Ted;
            return {};
        }
        const std::shared_ptr<Rodic> &r = s.rodice[Bitmapy];
        if (r && r->zije() && r->program() == n.program)
            return r;
        stary = std::exchange(s.rodice[Bitmapy], nullptr);
    }
    if (stary)
        stary->ukonci();
    const Proces p = zacni(n, Bitmapy, Chyba);
    bool zabit = false;
    if (p.pid < 0 || !pripraven(p, n, Konec, Chyba, zabit))
        return {};
    auto r = std::make_shared<Rodic>(p.pid, p.spojeni, n.program);
    const QMutexLocker zamek(&s.zamek);
    if (s.kolo != Kolo) {
        Chyba = Ted;
        return {};
    }
    s.rodice[Bitmapy] = r;
    return r;
}

// Retires a parent that failed: it ends with its decoders, and the next picture starts another.
void vyrad(const std::shared_ptr<Rodic> &r, bool Bitmapy)
{
    Procesy &s = procesy();
    {
        const QMutexLocker zamek(&s.zamek);
        if (s.rodice[Bitmapy] == r)
            s.rodice[Bitmapy].reset();
    }
    r->ukonci();
}

// A decoder of the kind forked for a picture (its parent started first when none lives, by Konec
// of the decoders' clock), or none with why. A parent found gone is replaced once; one that
// refuses to fork, stands still or says nonsense is retired.
Proces vidlicka(const NastaveniDekoderu &n, bool Bitmapy, quint64 Kolo, qint64 Konec, QString &Chyba)
{
    for (int pokus = 0; pokus < 2; ++pokus) {
        const std::shared_ptr<Rodic> r = rodic(n, Bitmapy, Kolo, Konec, Chyba);
        if (!r)
            return {};
        int par[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) {
            Chyba = nelzeSpustit(errno);
            return {};
        }
        Prijem jak = Prijem::Prijato;
        const pid_t pid = r->novy(par[1], n, Konec, jak);
        ::close(par[1]);
        if (pid > 0) {
            Procesy &s = procesy();
            const QMutexLocker zamek(&s.zamek);
            ++s.vytvoreno;
            return {pid, par[0], Bitmapy, r};
        }
        ::close(par[0]);
        vyrad(r, Bitmapy);
        Chyba = Ted;
        if (jak != Prijem::Konec)
            break;
    }
    return {};
}

// Forks decoders of the kind ahead of the pictures that will need them, up to their number: they
// get ready while the caller's picture decodes. None once the program quits (another round).
void pripravDalsi(const NastaveniDekoderu &n, bool Bitmapy, quint64 Kolo)
{
    Procesy &s = procesy();
    for (;;) {
        {
            const QMutexLocker zamek(&s.zamek);
            const qsizetype uz = std::count_if(s.pripravene.cbegin(), s.pripravene.cend(),
                                               [Bitmapy](const Proces &p) { return p.bitmapy == Bitmapy; });
            if (s.kolo != Kolo || uz + s.spoustene[Bitmapy] >= pripravenych(n, Bitmapy))
                return;
            ++s.spoustene[Bitmapy];
        }
        QString chyba;
        const Proces p = vidlicka(n, Bitmapy, Kolo, CasDekoderu(n) + hranice(n, HraniceStartu), chyba);
        bool pozde = false;
        {
            const QMutexLocker zamek(&s.zamek);
            --s.spoustene[Bitmapy];
            pozde = s.kolo != Kolo;
            if (p.pid >= 0 && !pozde)
                s.pripravene.append(p);
        }
        if (p.pid < 0)
            return;
        if (pozde) {
            bool zabit = false;
            ukonci(p, false, zabit);
            return;
        }
    }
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
        // A photo or a plain bitmap by its first bytes (JPEG, PNG, GIF, BMP): a decoder for
        // bitmaps alone, which starts fast, will do. Any other kind may draw text.
        unsigned char b[8] = {};
        if (!m_odmitnuti && ::pread(m_fd, b, sizeof b, 0) == ssize_t(sizeof b))
            m_bitmapa = (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) || std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0
                        || std::memcmp(b, "GIF8", 4) == 0 || std::memcmp(b, "BM", 2) == 0;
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
    bool bitmapa() const { return m_bitmapa; }

private:
    int m_fd = -1;
    struct stat m_stav{};
    bool m_bitmapa = false;
    std::optional<OdpovedDekoderu> m_odmitnuti = OdpovedDekoderu();
};

} // namespace

namespace {

// A decoder forked ahead for a file (a bitmap, or of a kind only a decoder with all its
// converters and fonts draws), now given it; none when none is forked.
Proces vezmi(Procesy &s, bool Bitmapa)
{
    for (qsizetype i = 0; i < s.pripravene.size(); ++i)
        if (s.pripravene[i].bitmapy == Bitmapa)
            return s.pripravene.takeAt(i);
    return {};
}

} // namespace

OdpovedDekoderu DekodujObrazek(const PozadavekDekoderu &Pozadavek, int Procesoru)
{
    const Soubor soubor(Pozadavek.soubor);
    if (soubor.odmitnuti())
        return *soubor.odmitnuti();
    const QString k = soubor.klic();
    Procesy &s = procesy();
    NastaveniDekoderu n;
    {
        const QMutexLocker zamek(&s.zamek);
        if (const auto i = s.zname.constFind(k); i != s.zname.constEnd())
            return *i;
        n = s.nastaveni;
    }
    // The caller's time counts from when a decoder is ready for the picture, or, when the caller
    // says when it asked for it, from then, its decoder's start included: pictures asked together
    // (a strip) are all given up by one time, however many wait before their turn.
    const qint64 zadano = t_zadano;
    const auto doKdy = [&](qint64 Od) { return Od + hraniceMista(n, Pozadavek.misto.druh); };
    quint64 kolo = 0;
    OdpovedDekoderu o;
    // A decoder forked ahead may have ended meanwhile (with its parent): the picture goes to the
    // next.
    for (;;) {
        Proces p;
        {
            const QMutexLocker zamek(&s.zamek);
            kolo = s.kolo;
            n = s.nastaveni;
            p = vezmi(s, soubor.bitmapa());
        }
        const bool novy = p.pid < 0;
        if (novy && zadano >= 0 && CasDekoderu(n) >= doKdy(zadano))
            return odpoved(StavObrazku::Necitelny, Ted);
        const qint64 start = CasDekoderu(n) + hranice(n, HraniceStartu);
        const qint64 konecStartu = zadano >= 0 ? qMin(doKdy(zadano), start) : start;
        if (novy) {
            QString chyba;
            p = vidlicka(n, soubor.bitmapa(), kolo, konecStartu, chyba);
            if (p.pid < 0)
                return odpoved(StavObrazku::Necitelny, chyba);
        }
        // The next decoders are forked meanwhile, on a thread of their own: the picture waits
        // for none of them.
        QThreadPool::globalInstance()->start([n, bitmapa = soubor.bitmapa(), kolo] { pripravDalsi(n, bitmapa, kolo); });
        {
            QString chyba;
            bool zabit = false;
            if (!pripraven(p, n, konecStartu, chyba, zabit)) {
                bool pozde = false;
                {
                    const QMutexLocker zamek(&s.zamek);
                    pozde = s.kolo != kolo;
                }
                if (zabit && !novy && !pozde)
                    continue;
                return odpoved(StavObrazku::Necitelny, pozde ? Ted : chyba);
            }
        }

        Hlidac h(p.pid, n, Procesoru >= 0 ? Procesoru : n.procesoruMs, doKdy(zadano >= 0 ? zadano : CasDekoderu(n)),
                 t_zruseno);
        Prijem jak = Prijem::Prijato;
        o = OdpovedDekoderu();
        const bool poslano = posli(p.spojeni, Dekoder::Zapis(Pozadavek), soubor.fd(), h, jak);
        if (poslano && prijmiOdpoved(p.spojeni, Dekoder::NejvicBajtu(Pozadavek.misto), h, o, jak)
            && !Dekoder::Odpovida(Pozadavek.misto, o))
            jak = Prijem::Nesmysl;
        bool pozde = false;
        {
            const QMutexLocker zamek(&s.zamek);
            pozde = s.kolo != kolo;
        }
        // Its one picture answered, the decoder is ended at once, its end not waited for when it
        // drew it; one that gave no answer first gets a moment to end by itself, which tells a
        // crash from a process alive.
        if (jak == Prijem::Prijato && o.stav == StavObrazku::Nacten) {
            ::close(p.spojeni);
            p.rodic->pust(p.pid);
            return o;
        }
        bool zabit = false;
        const int stav = ukonci(p, jak == Prijem::Konec, zabit);
        if (pozde || jak == Prijem::Vzdano)
            return odpoved(StavObrazku::Necitelny, Ted);
        switch (jak) {
        case Prijem::Prijato:
            o.duvod = TextDuvodu(o);
            break;
        case Prijem::Cas:
            // The checks alone stopped at their time tell nothing: decoding will.
            if (Procesoru >= 0)
                return odpoved(StavObrazku::Nacten, QString());
            o = odpoved(StavObrazku::PrilisVelky, DuvodObrazku::Procesor);
            break;
        case Prijem::Stoji:
        case Prijem::Vzdano:
            return odpoved(StavObrazku::Necitelny, Ted);
        case Prijem::Nesmysl:
            // A decoder out of step says nothing of the file.
            return odpoved(StavObrazku::Necitelny, DuvodObrazku::Poskozeny);
        case Prijem::Konec:
            // Ended by the system at its processor time, or crashed (a process alive with its
            // socket closed is a broken one); killed by the system otherwise (its memory, its
            // parent's or the program's end), which no file decides.
            if (WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL && !zabit) {
                // One forked ahead that ended before it was given the picture (killed by the
                // system), or with its parent before it read it: the picture goes to the next
                // decoder, of a parent started again when that is gone.
                if (!novy && (!poslano || !p.rodic->zije()))
                    continue;
                return odpoved(StavObrazku::Necitelny, Ted);
            }
            o = WIFSIGNALED(stav) && WTERMSIG(stav) == SIGXCPU ? odpoved(StavObrazku::PrilisVelky, DuvodObrazku::Procesor)
                                                               : odpoved(StavObrazku::Necitelny, DuvodObrazku::Poskozeny);
            break;
        }
        break;
    }
    // Only what the file's bytes decide is remembered: not a file that may not be read now, nor
    // a converter that cannot be loaded.
    if (o.stav == StavObrazku::PrilisVelky || o.proc == DuvodObrazku::Poskozeny) {
        OdpovedDekoderu z;
        z.stav = o.stav;
        z.proc = o.proc;
        z.cisla = o.cisla;
        z.duvod = o.duvod;
        const QMutexLocker zamek(&s.zamek);
        if (s.kolo == kolo)
            s.zname.insert(k, z);
    }
    return o;
}

quint64 DekoderuVytvoreno()
{
    Procesy &s = procesy();
    const QMutexLocker zamek(&s.zamek);
    return s.vytvoreno;
}

qint64 HodinyDekoderu()
{
    Procesy &s = procesy();
    const QMutexLocker zamek(&s.zamek);
    return CasDekoderu(s.nastaveni);
}

QString TextDuvodu(const OdpovedDekoderu &o)
{
    const QLocale cesky(QLocale::Czech);
    const auto c = [&](int i) { return cesky.toString(o.cisla[size_t(i)]); };
    const QString velky = QStringLiteral("Obrázek je příliš velký na zobrazení: ");
    switch (o.proc) {
    case DuvodObrazku::Zadny:
        break;
    case DuvodObrazku::Poskozeny:
        return Poskozeny;
    case DuvodObrazku::Cteni:
        return QStringLiteral("Soubor nelze přečíst: ")
               + QString::fromLocal8Bit(std::strerror(int(qMin<qint64>(o.cisla[0], 4095))));
    case DuvodObrazku::Knihovna:
        return Program + QStringLiteral("nemůže načíst knihovnu, která tento druh obrázků kreslí.");
    case DuvodObrazku::Pamet:
        return velky + QStringLiteral("potřeboval by víc paměti, než obrázek smí zabrat.");
    case DuvodObrazku::Procesor:
        return velky + QStringLiteral("potřeboval by víc času procesoru, než obrázek smí zabrat.");
    case DuvodObrazku::Bajtu:
        return velky + QStringLiteral("soubor má %1 MB, zobrazí se nejvýše %2 MB.")
                           .arg(cesky.toString(double(o.cisla[0]) / (1 << 20), 'f', 1), c(1));
    case DuvodObrazku::Zaznamu:
        return velky + QStringLiteral("má %1 záznamů, zobrazí se nejvýše %2.").arg(c(0), c(1));
    case DuvodObrazku::BoduKresby:
        return velky + QStringLiteral("jeho kresba má %1 bodů, zobrazí se nejvýše %2.").arg(c(0), c(1));
    case DuvodObrazku::Slozita:
        return velky + QStringLiteral("jeho kresba je příliš složitá.");
    case DuvodObrazku::BitmapaMetafilu:
        return velky + QStringLiteral("obsahuje bitmapu %1 × %2 bodů, zobrazí se nejvýše %3 bodů.").arg(c(0), c(1), c(2));
    case DuvodObrazku::BitmapyMetafilu:
        return velky + QStringLiteral("jeho bitmapy mají dohromady %1 bodů, zobrazí se nejvýše %2.").arg(c(0), c(1));
    case DuvodObrazku::Bodu:
        return velky + QStringLiteral("má %1 × %2 bodů, zobrazí se nejvýše %3 bodů.").arg(c(0), c(1), c(2));
    case DuvodObrazku::Pruchodu:
        return velky
               + QStringLiteral("má %1 průchodů po %2 × %3 bodech, zobrazí se nejvýše %4 bodů ve všech průchodech.")
                     .arg(c(0), c(1), c(2), c(3));
    }
    return {};
}

PriZruseni::PriZruseni(std::function<bool()> Zruseno, qint64 Zadano)
    : m_predchozi(std::exchange(t_zruseno, std::move(Zruseno))), m_zadano(std::exchange(t_zadano, Zadano))
{
}

PriZruseni::~PriZruseni()
{
    t_zruseno = std::move(m_predchozi);
    t_zadano = m_zadano;
}

void PripravDekodery()
{
    Procesy &s = procesy();
    const QMutexLocker zamek(&s.zamek);
    for (const bool bitmapy : {true, false})
        QThreadPool::globalInstance()->start([n = s.nastaveni, bitmapy, kolo = s.kolo] { pripravDalsi(n, bitmapy, kolo); });
}

void UkonciDekodery()
{
    Procesy &s = procesy();
    QList<Proces> pripravene;
    std::shared_ptr<Rodic> rodice[2];
    {
        const QMutexLocker zamek(&s.zamek);
        ++s.kolo;
        pripravene.swap(s.pripravene);
        for (int i = 0; i < 2; ++i)
            rodice[i].swap(s.rodice[i]);
    }
    // Each parent ends with its decoders at once, both together; those decoding are told by the
    // thread that asked.
    for (const std::shared_ptr<Rodic> &r : rodice)
        if (r)
            r->konci();
    for (const std::shared_ptr<Rodic> &r : rodice)
        if (r)
            r->ukonci();
    for (const Proces &p : std::as_const(pripravene))
        ::close(p.spojeni);
}

void NastavDekoder(const NastaveniDekoderu &Nastaveni)
{
    Procesy &s = procesy();
    const QMutexLocker zamek(&s.zamek);
    s.nastaveni = Nastaveni;
}
