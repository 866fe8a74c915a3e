#include "KresbaNahledu.h"
#include "KlientDekoderu.h"
#include <QColor>
#include <QCoreApplication>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QThreadPool>
#include <QWaitCondition>
#include <memory>
#include <QtConcurrent/qtconcurrenttask.h>

namespace {

// The pictures' own threads, each asking a decoder process of its own (KlientDekoderu keeps as
// many); they live as long as the program, and with them the decoders they started. The
// program's quit drops the pictures not begun and ends the decoders at once, so that no
// picture holds it.
QThreadPool &Vlakno()
{
    static QThreadPool *vlakno = [] {
        auto *p = new QThreadPool(qApp);
        p->setMaxThreadCount(2);
        p->setExpiryTimeout(-1);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, p, [p] {
            p->clear();
            UkonciDekodery();
            p->waitForDone();
        });
        return p;
    }();
    return *vlakno;
}

// The pictures asked for and not yet drawn or dropped (Dokresli): each counts while its task
// lives, run or not.
struct Rozkreslene
{
    QMutex zamek;
    QWaitCondition hotovo;
    int pocet = 0;
};
Rozkreslene &rozkreslene()
{
    static Rozkreslene r;
    return r;
}
struct Rozkreslena
{
    Rozkreslena()
    {
        const QMutexLocker zamek(&rozkreslene().zamek);
        ++rozkreslene().pocet;
    }
    ~Rozkreslena()
    {
        Rozkreslene &r = rozkreslene();
        const QMutexLocker zamek(&r.zamek);
        if (--r.pocet == 0)
            r.hotovo.wakeAll();
    }
    Rozkreslena(const Rozkreslena &) = delete;
    Rozkreslena &operator=(const Rozkreslena &) = delete;
};

} // namespace

KresbaNahledu::KresbaNahledu(QLabel *Ram, Poradi Poradi) : QObject(Ram), m_ram(Ram), m_poradi(Poradi)
{
    connect(&m_hlidac, &QFutureWatcherBase::finished, this, [this] {
        if (m_hlidac.isCanceled())
            return;
        const Kresba k = m_hlidac.result();
        if (!k.obrazek.isNull()) {
            emit Nacteno(k.obrazek);
            return;
        }
        m_ram->setPixmap(QPixmap::fromImage(k.obraz));
        emit Hotovo(k.duvod);
    });
}

KresbaNahledu::~KresbaNahledu()
{
    zastav();
}

void KresbaNahledu::Nakresli(const QString &Soubor)
{
    kresli([Soubor](QSize Velikost) {
        Kresba k;
        k.obraz = Nahled(Soubor, Velikost, &k.duvod);
        return k;
    });
}

void KresbaNahledu::Nacti(const QString &Soubor, const Misto &Kde)
{
    kresli([Soubor, Kde](QSize Velikost) {
        Kresba k;
        k.obrazek = Obrazek(Soubor, Kde);
        if (k.obrazek.isNull()) {
            k.duvod = k.obrazek.Duvod();
            k.obraz = Zastupce(Soubor, k.duvod, Velikost);
        }
        return k;
    });
}

void KresbaNahledu::kresli(std::function<Kresba(QSize)> Prace)
{
    zastav();
    const QSize velikost = m_ram->size();
    m_ram->setPixmap(QPixmap::fromImage(Cekani(velikost)));
    // A picture no longer waited for (the clerk moved on) ends its decoder; its time counts from
    // now, so that a strip's pictures are all in, or given up, by one time.
    const qint64 zadano = HodinyDekoderu();
    const auto rozkreslena = std::make_shared<Rozkreslena>();
    m_hlidac.setFuture(QtConcurrent::task([Prace, velikost, zadano, rozkreslena](QPromise<Kresba> &Slib) {
                           const PriZruseni zruseni([&Slib] { return Slib.isCanceled(); }, zadano);
                           Slib.addResult(Prace(velikost));
                       })
                           .onThreadPool(Vlakno())
                           .withPriority(m_poradi == Prednostne ? 1 : 0)
                           .spawn());
}

void KresbaNahledu::Zrus()
{
    zastav();
    m_ram->clear();
}

void KresbaNahledu::zastav()
{
    m_hlidac.future().cancel();
    m_hlidac.setFuture(QFuture<Kresba>());
}

QImage KresbaNahledu::Cekani(const QSize &Velikost)
{
    QImage i(Velikost, QImage::Format_RGB32);
    i.fill(QColor(225, 225, 225));
    QPainter p(&i);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(i.rect().adjusted(0, 0, -1, -1));
    return i;
}

void KresbaNahledu::Dokresli()
{
    // Not the pool's waitForDone, which ends its threads, and with them their decoders.
    {
        Rozkreslene &r = rozkreslene();
        QMutexLocker zamek(&r.zamek);
        while (r.pocet > 0)
            r.hotovo.wait(&r.zamek);
    }
    QCoreApplication::processEvents();
}
