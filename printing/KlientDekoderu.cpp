#include "KlientDekoderu.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <QScopeGuard>
#include <QWaitCondition>
#include <QtEndian>
#include <algorithm>
#include <atomic>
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
// The processor time (ms) a decoder must use within the wait to count as working.
constexpr qint64 Pohyb = 10;
// How long a decoder that closed its socket may take to end by itself before it is killed (ms).
constexpr int KonecSam = 100;
// How long a parent may take to tell a decoder's end once asked to end it (ms), beyond which it
// is ended with its decoders.
constexpr int KonecRodice = 5000;
// How long a parent at its socket's end may take to end and reap its decoders and itself (ms).
// Killed after it with them, they are left for the system to reap; a busy machine can take more
// than a decoder's KonecSam for that, and the quit waits for it well within a start's wait for
// the ending copy.
constexpr int KonecRodiceSam = 1000;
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

class Rodic;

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

// The decoders' clock (ms): the steady clock, or the tests' own.
qint64 cas(const NastaveniDekoderu &n)
{
    return n.hodiny ? n.hodiny() : QDeadlineTimer::current().deadline();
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

// Whether a thread of the process runs or waits for a processor: one that a busy machine gives
// no processor uses none, yet it does not stand still.
bool cekaNaProcesor(pid_t Pid)
{
    const QString vlakna = QStringLiteral("/proc/%1/task/").arg(Pid);
    for (const QString &v : QDir(vlakna).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(vlakna + v + QStringLiteral("/stat"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray b = f.readAll();
        if (const qsizetype z = b.lastIndexOf(')'); z >= 0 && b.mid(z + 2, 1) == "R")
            return true;
    }
    return false;
}

// How an answer came, or why none came: the decoder ended (Konec), used its processor time (Cas),
// stood still (Stoji), was given up by the caller, at its time or no longer waiting (Vzdano), or
// said something that is no answer (Nesmysl).
enum class Prijem { Prijato, Konec, Cas, Stoji, Vzdano, Nesmysl };

// A decoder watched while the program waits for it: it may compute for Procesoru ms, but it may
// not stand still (neither compute nor wait for a processor) for the settings' cekaniMs, and it
// is given up at Konec of the decoders' clock or when the caller no longer waits.
class Hlidac
{
public:
    Hlidac(pid_t Pid, const NastaveniDekoderu &n, qint64 Procesoru, qint64 Konec)
        : m_pid(Pid), m_n(n), m_procesoru(Procesoru), m_konec(Konec), m_zacatek(casProcesoru(Pid)),
          m_znacka(m_zacatek), m_pohyb(cas(n))
    {
    }
    // Waits until the socket is ready for Udalost: false, with why, when the decoder is given up.
    bool cekej(int Spojeni, short Udalost, Prijem &Proc)
    {
        for (;;) {
            const qint64 procesor = casProcesoru(m_pid);
            if (m_procesoru >= 0 && procesor - m_zacatek > m_procesoru) {
                Proc = Prijem::Cas;
                return false;
            }
            const qint64 ted = cas(m_n);
            if (procesor - m_znacka >= Pohyb || cekaNaProcesor(m_pid)) {
                m_znacka = procesor;
                m_pohyb = ted;
            } else if (ted - m_pohyb >= m_n.cekaniMs) {
                Proc = Prijem::Stoji;
                return false;
            }
            if (ted >= m_konec || (t_zruseno && t_zruseno())) {
                Proc = Prijem::Vzdano;
                return false;
            }
            pollfd f{Spojeni, Udalost, 0};
            const int r = ::poll(&f, 1, int(qMin<qint64>(50, m_konec - ted)));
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
    const NastaveniDekoderu &m_n;
    qint64 m_procesoru;
    qint64 m_konec;
    qint64 m_zacatek;
    qint64 m_znacka;   // the processor time when the decoder last moved
    qint64 m_pohyb;    // the clock's time then
};

// A message of one piece, Kus, carrying the descriptor Deskriptor (none when it is -1): m, sent as
// long as the object lives.
struct ZpravaSDeskriptorem
{
    ZpravaSDeskriptorem(iovec Kus, int Deskriptor) : kus(Kus)
    {
        m.msg_iov = &kus;
        m.msg_iovlen = 1;
        if (Deskriptor < 0)
            return;
        m.msg_control = misto;
        m.msg_controllen = sizeof misto;
        cmsghdr *c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &Deskriptor, sizeof(int));
    }
    ZpravaSDeskriptorem(const ZpravaSDeskriptorem &) = delete;
    ZpravaSDeskriptorem &operator=(const ZpravaSDeskriptorem &) = delete;

    iovec kus;
    alignas(cmsghdr) char misto[CMSG_SPACE(sizeof(int))] = {};
    msghdr m{};
};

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

// A parent of decoders (kelvorck-obrazky waiting for requests), of one kind, which the decoders
// it forked share: they end with it. Its control socket (ZpravaRodice) is read by one caller at a
// time, whichever waits for it; the ends it tells are kept for the callers that wait for them.
class Rodic
{
public:
    Rodic(pid_t Pid, int Rizeni, const QString &Program) : m_pid(Pid), m_rizeni(Rizeni), m_program(Program) {}
    ~Rodic()
    {
        ukonci();
        ::close(m_rizeni);
    }
    Rodic(const Rodic &) = delete;
    Rodic &operator=(const Rodic &) = delete;

    pid_t pid() const { return m_pid; }
    const QString &program() const { return m_program; }
    bool zije() const { return !m_mrtvy; }

    // Tells it to end: at its socket's end it ends and reaps its decoders and ends itself.
    void konci() { ::shutdown(m_rizeni, SHUT_RDWR); }

    // Ends it and its decoders, and reaps it: told to end (konci), or killed with them after
    // KonecRodiceSam.
    void ukonci()
    {
        const QMutexLocker zamek(&m_sklizeni);
        if (m_sklizen)
            return;
        m_sklizen = true;
        konci();
        if (const int pidfd = int(::syscall(SYS_pidfd_open, m_pid, 0)); pidfd >= 0) {
            pollfd f{pidfd, POLLIN, 0};
            QElapsedTimer od;
            od.start();
            while (::poll(&f, 1, int(qMax<qint64>(0, KonecRodiceSam - od.elapsed()))) < 0 && errno == EINTR) {
            }
            ::close(pidfd);
        }
        ::kill(-m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    // A decoder forked for Spojeni (its end of its socket), its id; -1 with why (Konec: the parent
    // was gone). The parent is watched as a decoder is, by Konec of the decoders' clock.
    pid_t novy(int Spojeni, const NastaveniDekoderu &n, qint64 Konec, Prijem &Jak)
    {
        const QMutexLocker kanal(&m_kanal);
        Jak = Prijem::Konec;
        ZpravaRodice z;
        ZpravaSDeskriptorem s({&z, sizeof z}, Spojeni);
        if (m_mrtvy || !posli(s.m))
            return -1;
        // Not given up by a caller that no longer waits: its answer would be left to the next request.
        const std::function<bool()> zruseno = std::exchange(t_zruseno, {});
        const auto zpet = qScopeGuard([&zruseno] { t_zruseno = zruseno; });
        Hlidac h(m_pid, n, -1, Konec);
        for (;;) {
            if (!m_odpovedi.isEmpty()) {
                z = m_odpovedi.takeFirst();
                if (z.druh == ZpravaRodice::Zacal && z.pid > 0 && z.pid != m_pid)
                    return z.pid;
                Jak = Prijem::Nesmysl;
                return -1;
            }
            if (!h.cekej(m_rizeni, POLLIN, Jak))
                return -1;
            if (!ctiDostupne()) {
                Jak = Prijem::Konec;
                return -1;
            }
        }
    }

    // Asks it to end a decoder it forked that has not ended.
    void ukonciDekoder(pid_t Pid)
    {
        ZpravaRodice z{ZpravaRodice::Ukonci, Pid, 0};
        iovec kus{&z, sizeof z};
        msghdr m{};
        m.msg_iov = &kus;
        m.msg_iovlen = 1;
        posli(m);
    }

    // Ends a decoder whose end no caller waits for: what the parent tells of it is dropped.
    void pust(pid_t Pid)
    {
        {
            const QMutexLocker data(&m_data);
            if (m_konce.remove(Pid))
                return;
            m_necekane.insert(Pid);
        }
        ukonciDekoder(Pid);
    }

    // A decoder's end as the parent tells it, by Do of the steady clock (-1: whenever): its wait
    // status and whether the parent ended it at the program's request; false when not told by
    // then. A decoder of a parent gone is gone, killed by the system.
    bool konec(pid_t Pid, qint64 Do, int &Stav, bool &Zabit)
    {
        QMutexLocker data(&m_data);
        for (;;) {
            if (const auto i = m_konce.constFind(Pid); i != m_konce.constEnd()) {
                Stav = i->first;
                Zabit = i->second;
                m_konce.erase(i);
                return true;
            }
            if (m_mrtvy) {
                Stav = SIGKILL;
                Zabit = false;
                return true;
            }
            const qint64 ted = QDeadlineTimer::current().deadline();
            if (Do >= 0 && ted >= Do)
                return false;
            const int ms = int(Do < 0 ? 20 : qMin<qint64>(20, Do - ted));
            // One caller reads the socket; the others wait for what it reads.
            if (!m_kanal.tryLock()) {
                m_zmena.wait(&m_data, ms);
                continue;
            }
            data.unlock();
            pollfd f{m_rizeni, POLLIN, 0};
            if (::poll(&f, 1, ms) > 0)
                ctiDostupne();
            m_kanal.unlock();
            data.relock();
        }
    }

private:
    // Sends a record whole (small, so it goes at once); a parent gone is then known.
    bool posli(const msghdr &m)
    {
        ssize_t n = 0;
        while ((n = ::sendmsg(m_rizeni, &m, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
        }
        if (n == ssize_t(sizeof(ZpravaRodice)))
            return true;
        const QMutexLocker data(&m_data);
        m_mrtvy = true;
        m_zmena.wakeAll();
        return false;
    }

    // Reads what the parent said (the socket held), whole records kept: false at its end (the
    // parent is gone).
    bool ctiDostupne()
    {
        char b[16 * sizeof(ZpravaRodice)];
        const ssize_t n = ::recv(m_rizeni, b, sizeof b, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return true;
        const QMutexLocker data(&m_data);
        if (n <= 0) {
            m_mrtvy = true;
            m_zmena.wakeAll();
            return false;
        }
        m_prijato.append(b, n);
        while (m_prijato.size() >= qsizetype(sizeof(ZpravaRodice))) {
            ZpravaRodice z;
            std::memcpy(&z, m_prijato.constData(), sizeof z);
            m_prijato.remove(0, sizeof z);
            if (z.druh != ZpravaRodice::Skoncil && z.druh != ZpravaRodice::Zabit)
                m_odpovedi.append(z);
            else if (!m_necekane.remove(z.pid))
                m_konce.insert(z.pid, {z.stav, z.druh == ZpravaRodice::Zabit});
        }
        m_zmena.wakeAll();
        return true;
    }

    const pid_t m_pid;
    const int m_rizeni;
    const QString m_program;   // the settings' program it was started as
    std::atomic<bool> m_mrtvy{false};
    QMutex m_kanal;   // held by the caller that reads the socket, or waits for its fork
    QByteArray m_prijato;               // read, not yet a whole record (the socket held)
    QList<ZpravaRodice> m_odpovedi;     // answers to forks (the socket held)
    QMutex m_data;    // the ends told
    QWaitCondition m_zmena;   // something read
    QHash<pid_t, std::pair<int, bool>> m_konce;
    QSet<pid_t> m_necekane;   // ended with no caller waiting
    QMutex m_sklizeni;
    bool m_sklizen = false;
};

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
    Hlidac h(p.pid, n, -1, Konec);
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
        const Proces p = vidlicka(n, Bitmapy, Kolo, cas(n) + hranice(n, HraniceStartu), chyba);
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
        if (novy && zadano >= 0 && cas(n) >= doKdy(zadano))
            return odpoved(StavObrazku::Necitelny, Ted);
        const qint64 start = cas(n) + hranice(n, HraniceStartu);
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

        Hlidac h(p.pid, n, Procesoru >= 0 ? Procesoru : n.procesoruMs, doKdy(zadano >= 0 ? zadano : cas(n)));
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
    return cas(s.nastaveni);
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
