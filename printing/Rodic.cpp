/*
 * Talks to one parent process over its control socket: asks it to fork and end decoders, collects
 * what it reports, and at last ends and reaps it. ctiDostupne cuts the bytes into records and
 * sorts them: answers to forks for novy, ends for konec, or dropped when pust gave the decoder up.
 * Whoever reads holds m_kanal and then takes m_data, which guards the ends. A failed send or the
 * socket's end sets m_mrtvy for good and wakes the waiters.
 */
#include "Rodic.h"
#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long a parent at its socket's end may take to end and reap its decoders and itself (ms).
// Killed after it with them, they are left for the system to reap; a busy machine can take more
// than a decoder's KonecSam for that, and the quit waits for it well within a start's wait for
// the ending copy.
constexpr int KonecRodiceSam = 1000;

} // namespace

Rodic::~Rodic()
{
    ukonci();
    ::close(m_rizeni);
}

void Rodic::konci()
{
    ::shutdown(m_rizeni, SHUT_RDWR);
}

void Rodic::ukonci()
{
    // Held to the end, so a second caller returns only once the parent is reaped, and the kill
    // below cannot reach a group whose number was given out again.
    const QMutexLocker zamek(&m_sklizeni);
    if (m_sklizen)
        return;
    m_sklizen = true;
    konci();
    // The pidfd tells of the end without reaping, so the id stays taken until waitpid; without a
    // pidfd the group is killed at once.
    if (const int pidfd = int(::syscall(SYS_pidfd_open, m_pid, 0)); pidfd >= 0) {
        pollfd f{pidfd, POLLIN, 0};
        QElapsedTimer od;
        od.start();
        // An interrupted wait goes on for the rest only: after 300 ms, 700 remain.
        while (::poll(&f, 1, int(qMax<qint64>(0, KonecRodiceSam - od.elapsed()))) < 0 && errno == EINTR) {
        }
        ::close(pidfd);
    }
    ::kill(-m_pid, SIGKILL);
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

pid_t Rodic::novy(int Spojeni, const NastaveniDekoderu &n, qint64 Konec, Prijem &Jak)
{
    const QMutexLocker kanal(&m_kanal);
    Jak = Prijem::Konec;
    ZpravaRodice z;
    ZpravaSDeskriptorem s({&z, sizeof z}, Spojeni);
    if (m_mrtvy || !posli(s.m))
        return -1;
    Hlidac h(m_pid, n, -1, Konec, {});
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

void Rodic::ukonciDekoder(pid_t Pid)
{
    ZpravaRodice z{ZpravaRodice::Ukonci, Pid, 0};
    iovec kus{&z, sizeof z};
    msghdr m{};
    m.msg_iov = &kus;
    m.msg_iovlen = 1;
    posli(m);
}

void Rodic::pust(pid_t Pid)
{
    {
        const QMutexLocker data(&m_data);
        if (m_konce.remove(Pid))
            return;
        m_necekane.insert(Pid);
    }
    ukonciDekoder(Pid);
}

bool Rodic::konec(pid_t Pid, qint64 Do, int &Stav, bool &Zabit)
{
    QMutexLocker data(&m_data);
    for (;;) {
        // Looked up before m_mrtvy, so an end told before the parent went keeps its true status.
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
        // At most 20 ms, or less when Do is nearer, since the caller reading now may stop and this
        // one must then read itself. Waiting for m_kanal with m_data held would deadlock with a
        // reader storing its records.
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

bool Rodic::posli(const msghdr &m)
{
    ssize_t n = 0;
    while ((n = ::sendmsg(m_rizeni, &m, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    if (n == ssize_t(sizeof(ZpravaRodice)))
        return true;
    const QMutexLocker data(&m_data);
    // Set under m_data, so a waiter in konec cannot miss the wake between its check and its wait.
    m_mrtvy = true;
    m_zmena.wakeAll();
    return false;
}

bool Rodic::ctiDostupne()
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
    // A read may end inside a record: of two and a half, two are sorted now and the half waits for
    // the next read.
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
