#include "Hlidac.h"
#include <QDir>
#include <QFile>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// The processor time (ms) a decoder must use between two readings to count as working.
constexpr qint64 Pohyb = 10;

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

} // namespace

qint64 CasDekoderu(const NastaveniDekoderu &n)
{
    return n.hodiny ? n.hodiny() : QDeadlineTimer::current().deadline();
}

Hlidac::Hlidac(pid_t Pid, const NastaveniDekoderu &n, qint64 Procesoru, qint64 Konec, std::function<bool()> Zruseno)
    : m_pid(Pid), m_n(n), m_procesoru(Procesoru), m_konec(Konec), m_zruseno(std::move(Zruseno)),
      m_zacatek(casProcesoru(Pid)), m_znacka(m_zacatek), m_pohyb(CasDekoderu(n)), m_cteni(CteniProcesoruMs)
{
}

bool Hlidac::cekej(int Spojeni, short Udalost, Prijem &Proc)
{
    for (;;) {
        const qint64 ted = CasDekoderu(m_n);
        if (m_cteni.hasExpired() || ted - m_pohyb >= m_n.cekaniMs) {
            m_cteni.setRemainingTime(CteniProcesoruMs);
            const qint64 procesor = casProcesoru(m_pid);
            if (m_procesoru >= 0 && procesor - m_zacatek > m_procesoru) {
                Proc = Prijem::Cas;
                return false;
            }
            if (procesor - m_znacka >= Pohyb || cekaNaProcesor(m_pid)) {
                m_znacka = procesor;
                m_pohyb = ted;
            } else if (ted - m_pohyb >= m_n.cekaniMs) {
                Proc = Prijem::Stoji;
                return false;
            }
        }
        if (ted >= m_konec || (m_zruseno && m_zruseno())) {
            Proc = Prijem::Vzdano;
            return false;
        }
        pollfd f{Spojeni, Udalost, 0};
        const qint64 ms = qMin<qint64>(qMin<qint64>(50, m_cteni.remainingTime()), m_konec - ted);
        const int r = ::poll(&f, 1, int(qMax<qint64>(0, ms)));
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR) {
            Proc = Prijem::Konec;
            return false;
        }
    }
}
