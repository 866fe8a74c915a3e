// kelvorck-obrazky: the program's picture decoder (Dekoder.h). It decodes one request after
// another from its socket (standard input and output) until the program closes it, confined
// (Piskoviste.h) and under limits that the system keeps: its address space, and the processor
// time of each picture. The program waits for a picture as long as the decoder computes, and
// ends one that is stuck.
#include "Dekodovani.h"
#include "Piskoviste.h"
#ifdef ZKOUSKA_DEKODERU
#include "Zkouska.h"
#endif
#include <QGuiApplication>
#include <QImageReader>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t AdresniProstor = rlim_t(1) << 30;
// The processor time of each picture, and of the process's whole life: the system ends it there
// (SIGXCPU, at the hard limit SIGKILL); a process whose time is spent answers and ends.
constexpr rlim_t VterinNaObrazek = 10;
constexpr rlim_t VterinNaProces = 300;

void omez(int Co, rlim_t Mekky, rlim_t Tvrdy)
{
    const rlimit r{Mekky, Tvrdy};
    setrlimit(Co, &r);
}

// The processor time used so far, whole seconds rounded up.
rlim_t vyuzito()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double s = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    return rlim_t(std::ceil(s));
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

} // namespace

// Started by the program with its own process id, which must still be the parent.
int main(int argc, char *argv[])
{
    if (argc < 2 || !OddelOdProgramu(pid_t(std::atoll(argv[1]))))
        return 1;
    // The limits come before anything is read; a crash writes no core file.
#ifdef ZKOUSKA_DEKODERU
    const rlim_t naObrazek = Zkouska::VterinProcesoru(VterinNaObrazek);
#else
    const rlim_t naObrazek = VterinNaObrazek;
#endif
    omez(RLIMIT_AS, AdresniProstor, AdresniProstor);
    omez(RLIMIT_CORE, 0, 0);
    omez(RLIMIT_CPU, naObrazek, VterinNaProces);
    // Fonts and painting, without a screen; the image readers loaded before the filter.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImageReader::supportedImageFormats();
    if (!ZamkniVolani() || !pis(Pripraven))
        return 1;
    bool pametDosla = false;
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
        // Each picture gets its own processor time: the limit moves on from what is used.
        omez(RLIMIT_CPU, qMin(vyuzito() + naObrazek, VterinNaProces), VterinNaProces);
        OdpovedDekoderu o;
        try {
#ifdef ZKOUSKA_DEKODERU
            const auto z = Zkouska::Pred(p, pametDosla);
            o = z ? *z : Dekoduj(p);
#else
            o = Dekoduj(p);
#endif
        } catch (const std::bad_alloc &) {
            // What an allocation left behind is not trusted: the answer, and the process ends.
            o = PrilisVelky(QStringLiteral("potřeboval by víc paměti, než obrázek smí zabrat."));
            pametDosla = true;
        }
        o.posledni = pametDosla || vyuzito() + naObrazek > VterinNaProces;
        if (!pis(Dekoder::Zapis(o)) || o.posledni)
            return 0;
    }
}
