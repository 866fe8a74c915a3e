// The metafile converters, libwmf (WMF) and libemf2svg (EMF), and the module that draws their
// SVG with Qt SVG, loaded by the decoder before its filter (NactiPredem), after which it opens no
// file by its name. Each function that Dekodovani.cpp calls is defined here under its own name
// and passes the call on to the library's.
#include "Dekodovani.h"
#include "printing/KresbaSvg.h"
#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QRawFont>
#include <QSemaphore>
#include <QThreadPool>
#include <iconv.h>
#include <malloc.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include "helpers/Chyby.h"
#include "helpers/PozdniKnihovna.h"
// The libraries' C headers come last: libwmf defines macros that clash with names in Qt's headers.
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

static PozdniKnihovna Wmf("libwmf-0.2.so.7", Chyba::Soubor, "Obrázky", "Knihovnu obrázků WMF libwmf nelze načíst.",
                          "Knihovna obrázků WMF libwmf nemá funkci %1.");
// The module lies beside the program, or beside this library in the build.
static PozdniKnihovna Svg("$ORIGIN/libKelvorSvg.so", Chyba::Soubor, "Obrázky",
                          "Modul kresby obrázků libKelvorSvg.so nelze načíst.",
                          "Modul kresby obrázků libKelvorSvg.so nemá funkci %1.");
static PozdniKnihovna Emf("libemf2svg.so.1", Chyba::Soubor, "Obrázky", "Knihovnu obrázků EMF libemf2svg nelze načíst.",
                          "Knihovna obrázků EMF libemf2svg nemá funkci %1.");

extern "C" {

wmf_error_t wmf_api_create(wmfAPI **a, unsigned long f, wmfAPI_Options *o) { PREDEJ(Wmf, wmf_api_create, a, f, o) }
wmf_error_t wmf_api_destroy(wmfAPI *a) { PREDEJ(Wmf, wmf_api_destroy, a) }
void wmf_svg_function(wmfAPI *a) { PREDEJ(Wmf, wmf_svg_function, a) }
void wmf_status_function(wmfAPI *a, void *c, wmfStatus s) { PREDEJ(Wmf, wmf_status_function, a, c, s) }
wmf_error_t wmf_mem_open(wmfAPI *a, unsigned char *b, long n) { PREDEJ(Wmf, wmf_mem_open, a, b, n) }
wmf_error_t wmf_mem_close(wmfAPI *a) { PREDEJ(Wmf, wmf_mem_close, a) }
void *wmf_realloc(wmfAPI *a, void *m, size_t n) { PREDEJ(Wmf, wmf_realloc, a, m, n) }
wmf_error_t wmf_scan(wmfAPI *a, unsigned long f, wmfD_Rect *r) { PREDEJ(Wmf, wmf_scan, a, f, r) }
wmf_error_t wmf_play(wmfAPI *a, unsigned long f, wmfD_Rect *r) { PREDEJ(Wmf, wmf_play, a, f, r) }
wmf_error_t wmf_display_size(wmfAPI *a, unsigned int *w, unsigned int *h, double x, double y)
{
    PREDEJ(Wmf, wmf_display_size, a, w, h, x, y)
}

int emf2svg(char *c, size_t n, char **o, size_t *on, generatorOptions *g) { PREDEJ(Emf, emf2svg, c, n, o, on, g) }

KresbaSvg *kelvor_svg_nacti(const char *s, qsizetype n, QRectF *r) { PREDEJ(Svg, kelvor_svg_nacti, s, n, r) }
void kelvor_svg_kresli(KresbaSvg *k, QPainter *p, const QRectF *r) { PREDEJ(Svg, kelvor_svg_kresli, k, p, r) }
void kelvor_svg_uvolni(KresbaSvg *k) { PREDEJ(Svg, kelvor_svg_uvolni, k) }

}

namespace {

// The faces of the families a drawing names most, kept open: a face is read from its file when
// first drawn, which the filter then refuses.
QList<QRawFont> g_pisma;

} // namespace

QList<QByteArray> NactiPredem(bool Metafily)
{
    for (const QByteArray &druh : QImageReader::supportedImageFormats()) {
        QBuffer prazdny;
        prazdny.open(QIODevice::ReadOnly);
        QImageReader(&prazdny, druh).canRead();
    }
    if (!Metafily)
        return {};
    // libemf2svg converts its texts by iconv, whose modules of UTF-16 and UTF-32 are loaded at
    // the first conversion and stay while one is open.
    for (const auto &[do_, z] : {std::pair{"UTF-8", "UTF-16LE"}, std::pair{"UTF-8", "UTF-32LE"},
                                 std::pair{"UTF-32LE", "UTF-8"}})
        iconv_open(do_, z);
    Wmf.funkce("wmf_api_create");
    Emf.funkce("emf2svg");
    Svg.funkce("kelvor_svg_nacti");
    // A text of the Symbol font, turned into the Greek and mathematical characters its codes mean,
    // is drawn in the Type 1 Standard Symbols PS, which has them.
    if (const QStringList symbol = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(PismoSymbolu()));
        !symbol.isEmpty())
        QFont::insertSubstitution(QStringLiteral("Symbol"), symbol.constFirst());
    // libwmf names the PostScript families of its font map (Helvetica, Times, Courier, Symbol),
    // drawn in the faces of fonts-urw-base35.
    for (const QString &rodina : {QFont().family(), QStringLiteral("Sans"), QStringLiteral("Serif"),
                                  QStringLiteral("Monospace"), QStringLiteral("Arial"),
                                  QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
                                  QStringLiteral("Helvetica"), QStringLiteral("Times"), QStringLiteral("Courier"),
                                  QStringLiteral("Symbol")})
        for (const QFont::Weight tloustka : {QFont::Normal, QFont::Bold})
            for (const bool kurziva : {false, true})
                g_pisma.append(QRawFont::fromFont(QFont(rodina, 12, tloustka, kurziva)));
    // libwmf opens its fonts by their names at a metafile's first text.
    return PismaWmf();
}

QByteArray VzorObrazku()
{
    QImage i(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            i.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    QByteArray b;
    QBuffer z(&b);
    z.open(QIODevice::WriteOnly);
    i.save(&z, "JPG");
    return b;
}

namespace {

// The memory made ready: a viewer's picture of 2000 x 1200 points and what decoding it takes.
constexpr size_t Pripraveno = 12 << 20;
// A piece of it, which takes well under a millisecond.
constexpr quintptr Kus = 256 << 10;

} // namespace

Rozehrati::Rozehrati(const QByteArray &Vzor, bool Vlakno) : m_vzor(Vzor), m_vlakno(Vlakno)
{
    // One heap for every thread, so that the memory made ready serves the picture's thread; a
    // picture's buffers up to 32 MB come from it, and it keeps what is freed.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // The decoder's one thread, which lives as long as the decoder, started now (the thread is
    // made before start returns): Qt then scales and converts on it alone, or hands it its pieces,
    // and starts no threads of its own.
    QThreadPool *vlakna = QThreadPool::globalInstance();
    vlakna->setMaxThreadCount(1);
    vlakna->setExpiryTimeout(-1);
    vlakna->start([] {});
}

void Rozehrati::spust(const std::function<void()> &Prace)
{
    if (!m_vlakno) {
        Prace();
        return;
    }
    QSemaphore hotovo;
    QThreadPool::globalInstance()->start([&] {
        Prace();
        hotovo.release();
    });
    hotovo.acquire();
}

void Rozehrati::navaz()
{
    const int procesor = ::sched_getcpu();
    if (procesor < 0)
        return;
    cpu_set_t jeden;
    CPU_ZERO(&jeden);
    CPU_SET(procesor, &jeden);
    // Each thread binds itself; where the system refuses, it runs where the kernel puts it.
    const auto navazVlakno = [&jeden] { ::sched_setaffinity(0, sizeof jeden, &jeden); };
    navazVlakno();
    QSemaphore hotovo;
    QThreadPool::globalInstance()->start([&] {
        navazVlakno();
        hotovo.release();
    });
    hotovo.acquire();
}

void Rozehrati::pripravuj(int Spojeni)
{
    const auto pozadavek = [Spojeni] {
        pollfd f{Spojeni, POLLIN, 0};
        return ::poll(&f, 1, 0) != 0;
    };
    // A photo read smaller, as a thumbnail is, then whole: each a piece.
    for (const bool nahled : {true, false}) {
        if (pozadavek())
            return;
        spust([this, nahled] {
            QBuffer z;
            z.setData(m_vzor);
            z.open(QIODevice::ReadOnly);
            QImageReader c(&z, "jpeg");
            if (nahled)
                c.setScaledSize({8, 6});
            c.read();
        });
    }
    // The memory, held while its pages are given by the kernel in one call where it can and then
    // touched by the process, a piece at a time; freed, it stays in the heap for the picture.
    auto *pamet = static_cast<char *>(std::malloc(Pripraveno));
    if (!pamet)
        return;
    const auto stranka = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr konec = (reinterpret_cast<quintptr>(pamet) + Pripraveno) & ~(stranka - 1);
    for (quintptr od = (reinterpret_cast<quintptr>(pamet) + stranka - 1) & ~(stranka - 1); od < konec && !pozadavek();) {
        const quintptr po = qMin(od + Kus, konec);
        ::madvise(reinterpret_cast<void *>(od), po - od, MADV_POPULATE_WRITE);
        for (; od < po; od += stranka)
            *reinterpret_cast<volatile char *>(od) = 0;
    }
    std::free(pamet);
}
