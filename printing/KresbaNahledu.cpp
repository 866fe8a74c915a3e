#include "KresbaNahledu.h"
#include "Obrazky.h"
#include "helpers/KelvorError.h"
#include <QColor>
#include <QCoreApplication>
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

KresbaNahledu::KresbaNahledu(QObject *parent) : QObject(parent)
{
    connect(&m_hlidac, &QFutureWatcherBase::finished, this, [this] {
        if (!m_hlidac.isCanceled())
            emit Hotovo(m_hlidac.result().first, m_hlidac.result().second);
    });
}

KresbaNahledu::~KresbaNahledu()
{
    Zrus();
}

void KresbaNahledu::Nakresli(const QString &Soubor, const QSize &Velikost)
{
    Zrus();
    m_hlidac.setFuture(QtConcurrent::run(&Vlakno(), [Soubor, Velikost] {
        std::pair<QImage, QString> n;
        try {
            n.first = Nahled(Soubor, Velikost, &n.second);
        } catch (const KelvorError &e) {
            // A converter that cannot be loaded: the frame stays empty, its tip says why.
            n.second = e.Description;
        }
        return n;
    }));
}

void KresbaNahledu::Zrus()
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
