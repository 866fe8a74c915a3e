#include "KresbaNahledu.h"
#include "Obrazky.h"
#include "helpers/KelvorError.h"
#include <QColor>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The thumbnails' own thread; what is left of it goes before the program ends.
QThreadPool &Vlakno()
{
    static QThreadPool *vlakno = [] {
        auto *p = new QThreadPool(qApp);
        p->setMaxThreadCount(1);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, p, [p] {
            p->clear();
            p->waitForDone();
        });
        return p;
    }();
    return *vlakno;
}

} // namespace

KresbaNahledu::KresbaNahledu(QLabel *Ram) : QObject(Ram), m_ram(Ram)
{
    connect(&m_hlidac, &QFutureWatcherBase::finished, this, [this] {
        if (m_hlidac.isCanceled())
            return;
        m_ram->setPixmap(QPixmap::fromImage(m_hlidac.result().first));
        emit Hotovo(m_hlidac.result().second);
    });
}

KresbaNahledu::~KresbaNahledu()
{
    zastav();
}

void KresbaNahledu::Nakresli(const QString &Soubor)
{
    zastav();
    const QSize velikost = m_ram->size();
    m_ram->setPixmap(QPixmap::fromImage(Cekani(velikost)));
    m_hlidac.setFuture(QtConcurrent::run(&Vlakno(), [Soubor, velikost] {
        std::pair<QImage, QString> n;
        try {
            n.first = Nahled(Soubor, velikost, &n.second);
        } catch (const KelvorError &e) {
            // A converter that cannot be loaded: the frame stays empty, its tip says why.
            n.second = e.Description;
        }
        return n;
    }));
}

void KresbaNahledu::Zrus()
{
    zastav();
    m_ram->clear();
}

void KresbaNahledu::zastav()
{
    m_hlidac.future().cancel();
    m_hlidac.setFuture(QFuture<std::pair<QImage, QString>>());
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
    Vlakno().waitForDone();
    QCoreApplication::processEvents();
}
