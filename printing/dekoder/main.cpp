// kelvorck-obrazky: the program's picture decoder (Dekoder.h). It is started ahead of the picture
// it will decode, gets ready and then decodes the one request it is given from its socket
// (standard input and output) and ends, confined (Piskoviste.h): the picture comes as a
// descriptor with its request, and nothing else of the file system is open to it. Its limits
// (address space, processor time) are set by the program, which also ends a picture that takes
// more than its share; what nothing but a file would need (writing files, many descriptors) it
// takes from itself before its filter.
#include "Dekodovani.h"
#include "Piskoviste.h"
#include "ZaznamyMetafilu.h"
#ifdef ZKOUSKA_DEKODERU
#include "Zkouska.h"
#endif
#include <QGuiApplication>
#include <QtEndian>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// The length of a request and the picture's descriptor that comes with it (-1 without one);
// false at the socket's end.
bool ctiZacatek(quint32 &Delka, int &Soubor)
{
    Soubor = -1;
    iovec kus{&Delka, 4};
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
            std::memcpy(&Soubor, CMSG_DATA(c), sizeof(int));
    if (m.msg_flags & MSG_CTRUNC)
        return false;
    return cti(reinterpret_cast<char *>(&Delka) + n, 4 - size_t(n));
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
        m_mapa = ::mmap(nullptr, m_delka, PROT_READ, MAP_PRIVATE, Soubor, 0);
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

// Decodes the one request it is given and answers it: 0 answered, 1 a request that is no
// request, 2 the socket's end.
int obrazek(bool Metafily)
{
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
    OdpovedDekoderu o;
    {
        const Bajty b(soubor);
        // A metafile to one started for bitmaps: the program asked the wrong decoder.
        if (!Metafily && (jeWmf(b.data()) || jeEmf(b.data())))
            return 1;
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
    }
    ::close(soubor);
    return pis(Dekoder::Zapis(o)) ? 0 : 2;
}

} // namespace

// Started by the program with its own process id, which must still be the parent, and
// "bitmapy" when it will be given no metafile: then it loads neither the converters nor the
// fonts, which take most of a start.
int main(int argc, char *argv[])
{
    if (argc < 2 || !OddelOdProgramu(pid_t(std::atoll(argv[1]))))
        return 1;
    const bool metafily = argc < 3 || std::strcmp(argv[2], "bitmapy") != 0;
    // Fonts and painting, without a screen; everything it reads from files loaded before the filter.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QList<QByteArray> pozdeji = NactiPredem(metafily);
#ifdef ZKOUSKA_DEKODERU
    Zkouska::PredZamcenim();
    const bool zamceno = ZamkniVolani(pozdeji, !Zkouska::BezLandlocku());
#else
    const bool zamceno = ZamkniVolani(pozdeji);
#endif
    if (!zamceno || !pis(Pripraven))
        return 1;
    int konec = obrazek(metafily);
#ifdef ZKOUSKA_DEKODERU
    // A taken-over decoder that reads on after its answer.
    while (konec == 0 && Zkouska::CtiDal())
        konec = obrazek(metafily);
#endif
    return konec == 1 ? 1 : 0;
}
