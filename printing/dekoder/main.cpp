// kelvorck-obrazky: the program's picture decoder (Dekoder.h). It decodes one request after
// another from its standard input until the program closes it, under limits that the system
// keeps: its address space, and the processor time of each picture; the program adds a limit
// of the clock and ends it when a picture takes longer.
#include "Dekodovani.h"
#include <QGuiApplication>
#include <QtEndian>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <vector>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t AdresniProstor = rlim_t(1) << 30;
constexpr rlim_t VterinProcesoru = 10;

void omez(int Co, rlim_t Mekky, rlim_t Tvrdy)
{
    const rlimit r{Mekky, Tvrdy};
    setrlimit(Co, &r);
}

// Each picture gets its own processor time: the limit moves on from what the process has used.
void omezCas()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    omez(RLIMIT_CPU, rlim_t(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + VterinProcesoru, RLIM_INFINITY);
}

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

bool pis(const QByteArray &Zprava)
{
    const QByteArray b = SDelkou(Zprava);
    for (qsizetype o = 0; o < b.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, b.constData() + o, size_t(b.size() - o));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        o += n;
    }
    return true;
}

// The tests' way to make a decoder fail as a broken one would: KELVORCK_ZKOUSKA_DEKODERU
// holds "akce:soubor" pairs separated by commas, and the decoder asked for that file (its
// name) crashes (pad), sleeps (spanek), computes without end (smycka) or allocates without
// end (pamet).
void zkouska(const QString &Soubor)
{
    const QString zkouska = qEnvironmentVariable("KELVORCK_ZKOUSKA_DEKODERU");
    const QString jmeno = Soubor.section(QLatin1Char('/'), -1);
    for (const QString &par : zkouska.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (par.section(QLatin1Char(':'), 1) != jmeno)
            continue;
        const QString akce = par.section(QLatin1Char(':'), 0, 0);
        if (akce == QLatin1String("pad"))
            std::abort();
        if (akce == QLatin1String("spanek"))
            QThread::sleep(3600);
        if (akce == QLatin1String("smycka")) {
            volatile quint64 i = 0;
            for (;;)
                i = i + 1;
        }
        if (akce == QLatin1String("pamet")) {
            static std::vector<char *> drzene;
            for (;;)
                drzene.push_back(new char[1 << 20]);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The limits come before anything is read; a crash writes no core file.
    omez(RLIMIT_AS, AdresniProstor, AdresniProstor);
    omez(RLIMIT_CORE, 0, 0);
    omezCas();
    // Fonts and painting, without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (;;) {
        quint32 delka = 0;
        if (!cti(&delka, 4))
            return 0;
        if (qFromLittleEndian(delka) > 1 << 20)
            return 1;
        QByteArray zprava(qFromLittleEndian(delka), Qt::Uninitialized);
        if (!cti(zprava.data(), size_t(zprava.size())))
            return 0;
        PozadavekDekoderu p;
        if (!Dekoder::Precti(zprava, p))
            return 1;
        omezCas();
        OdpovedDekoderu o;
        bool dal = true;
        try {
            zkouska(p.soubor);
            o = Dekoduj(p);
        } catch (const std::bad_alloc &) {
            // What an allocation left behind is not trusted: the answer, and the process ends.
            o = PrilisVelky(QStringLiteral("potřeboval by víc paměti, než obrázek smí zabrat."));
            dal = false;
        }
        if (!pis(Dekoder::Zapis(o)) || !dal)
            return 0;
    }
}
