/*
 * Turns a file's path into a picture, or into the reason there is none, and stretches, paints or
 * replaces the result. The reading constructor and Odmitnuty both ask znamy first, so a file it
 * can answer for costs no decoder; the rest go to DekodujObrazek, whose answer the object keeps.
 * Nahled and NactiObrazek build on that constructor. The state shared here between threads is the
 * callback told of reads, guarded by its mutex.
 */
#include "Obrazky.h"
#include "KlientDekoderu.h"
#include "core/data/Session.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMutex>
#include <QPainter>
#include <QThread>
#include <QtConcurrent/qtconcurrentrun.h>

namespace {

// Who is told of each picture decoded (tests).
struct Sledovani
{
    QMutex zamek;
    std::function<void(const QString &)> kdo;
};
Sledovani &SledovaniCteni()
{
    static Sledovani s;
    return s;
}
void cteni(const QString &Soubor)
{
    Sledovani &s = SledovaniCteni();
    // Kdo runs with the lock held, so it must not read a picture or call SledujCteni itself: the
    // mutex is not recursive and the thread would wait for itself.
    const QMutexLocker zamek(&s.zamek);
    if (s.kdo)
        s.kdo(Soubor);
}

} // namespace

// What is known of a file without the decoder: missing (a folder named like a picture is no
// picture file), not to be read, or stopped at a limit or by a crash before.
std::optional<OdpovedDekoderu> Obrazek::znamy(const QString &Soubor)
{
    OdpovedDekoderu o;
    if (Soubor.isEmpty() || !QFileInfo(Soubor).isFile())
        return o;
    if (QFile f(Soubor); !f.open(QIODevice::ReadOnly)) {
        o.stav = Stav::Necitelny;
        o.duvod = QStringLiteral("Soubor nelze přečíst: ") + f.errorString();
        return o;
    }
    return ZnamaOdpoved(Soubor);
}

Obrazek::Obrazek(const QString &Soubor, const Misto &Kde)
{
    if (const auto o = znamy(Soubor)) {
        m = *o;
        return;
    }
    cteni(Soubor);
    m = DekodujObrazek({Soubor, Kde});
}

std::optional<Obrazek> Obrazek::Odmitnuty(const QString &Soubor)
{
    if (const auto o = znamy(Soubor))
        return Obrazek(*o);
    const auto posudek = [Soubor] { return DekodujObrazek({Soubor, {Misto::Posudek, {}}}, PosudekProcesoruMs); };
    OdpovedDekoderu o;
    if (const QCoreApplication *program = QCoreApplication::instance();
        program && QThread::currentThread() == program->thread()) {
        // Asked on the window's thread, the check waits off it: the windows paint and their
        // timers run meanwhile, and the clerk's input waits for it.
        QFutureWatcher<OdpovedDekoderu> hlidac;
        QEventLoop cekani;
        QObject::connect(&hlidac, &QFutureWatcherBase::finished, &cekani, &QEventLoop::quit);
        hlidac.setFuture(QtConcurrent::run(posudek));
        if (!hlidac.isFinished())
            cekani.exec(QEventLoop::ExcludeUserInputEvents);
        // result() waits for the answer if it is not there yet, so a loop ended early by the
        // program's quit still leaves a valid one.
        o = hlidac.result();
    } else {
        o = posudek();
    }
    // A check that ran out of its processor time also comes back as Nacten, so an empty result
    // does not promise that the picture can be drawn.
    if (o.stav == Stav::Nacten)
        return std::nullopt;
    return Obrazek(o);
}

QImage Obrazek::Obraz(QSize Velikost) const
{
    // The proportions are not kept: 200 x 100 asked for at 100 x 100 is squeezed to half its
    // width.
    return Velikost == m.obraz.size() || m.obraz.isNull()
               ? m.obraz
               : m.obraz.scaled(Velikost, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void Obrazek::Kresli(QPainter &p, const QRectF &Kam) const
{
    if (!m.obraz.isNull())
        p.drawImage(Kam, m.obraz);
}

QImage Nahled(const QString &Soubor, const QSize &Velikost, QString *Duvod)
{
    const Obrazek o(Soubor, {Misto::Nahled, Velikost});
    if (Duvod)
        *Duvod = o.Duvod();
    if (o.stav() == Obrazek::Stav::Nacten)
        return o.Obraz(Velikost);
    return o.stav() == Obrazek::Stav::Chybi ? QImage() : Zastupce(Soubor, o.Duvod(), Velikost);
}

QImage Zastupce(const QString &Soubor, const QString &Duvod, const QSize &Velikost)
{
    QImage i(Velikost, QImage::Format_RGB32);
    i.fill(QColor(230, 230, 230));
    QPainter p(&i);
    p.setPen(Qt::darkGray);
    p.drawRect(i.rect().adjusted(0, 0, -1, -1));
    QFont pismo = p.font();
    // A tenth of the height, but at least 8 pixels: 200 gives 20, while 60 would give 6 and gets
    // 8.
    pismo.setPixelSize(qMax(8, Velikost.height() / 10));
    p.setFont(pismo);
    p.setPen(Qt::black);
    const QRect uvnitr = i.rect().adjusted(4, 4, -4, -4);
    QRect nazev;
    // nazev receives the rectangle the name took, wrapped lines included, so that the reason
    // starts 4 pixels below it.
    p.drawText(uvnitr, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, QFileInfo(Soubor).fileName(), &nazev);
    p.drawText(uvnitr.adjusted(0, nazev.height() + 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               Duvod);
    return i;
}

Obrazek NactiObrazek(const QVariant &Cesta, Misto::Druh Kde)
{
    QString cesta = Cesta.toString().trimmed();
    if (cesta.isEmpty())
        return {};
    // Done before fileName() splits the path, which needs forward slashes: D:\data\logo.png is
    // tried whole, then as img/logo.png.
    cesta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo(cesta).isFile())
        cesta = App::cesta(QStringLiteral("img/") + QFileInfo(cesta).fileName());
    if (!QFileInfo(cesta).isFile())
        return {};
    return Obrazek(cesta, {Kde, {}});
}

void SledujCteni(std::function<void(const QString &)> Kdo)
{
    Sledovani &s = SledovaniCteni();
    const QMutexLocker zamek(&s.zamek);
    s.kdo = std::move(Kdo);
}
