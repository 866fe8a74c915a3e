#include "Obrazky.h"
#include "core/Session.h"
#include <QFileInfo>
#include <QImageReader>

QImage NactiObrazek(const QVariant &Cesta)
{
    QString cesta = Cesta.toString().trimmed();
    if (cesta.isEmpty())
        return {};
    cesta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo(cesta).isFile())
        cesta = App::cesta(QStringLiteral("img/") + QFileInfo(cesta).fileName());
    if (!QFileInfo(cesta).isFile())
        return {};
    QImageReader cteni(cesta);
    cteni.setAllocationLimit(128);   // MB: a logo or a stamp is far smaller
    return cteni.read();
}

QSizeF VelikostObrazku(const QImage &Obrazek)
{
    // A file without a resolution reads with the default one.
    const int vychozi = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    const auto mm = [vychozi](int px, int dpm) {
        return dpm > 0 && dpm != vychozi ? px * 1000.0 / dpm : px * 25.4 / 96;
    };
    return {mm(Obrazek.width(), Obrazek.dotsPerMeterX()), mm(Obrazek.height(), Obrazek.dotsPerMeterY())};
}

QSizeF VelikostLoga(QSizeF Vlastni)
{
    const double r = Vlastni.width() / Vlastni.height();
    if (Vlastni.height() > 12)
        return {12 * r, 12};
    if (Vlastni.width() > 85)
        return {85, 85 / r};
    return Vlastni;
}

QRectF MistoRazitka(QSizeF Vlastni)
{
    const double r = Vlastni.width() / Vlastni.height();
    double w = Vlastni.width();
    double h = Vlastni.height();
    if (h > 23) {
        h = 23;
        w = h * r;
        while (w > 43) {
            h -= 1;
            w = h * r;
        }
    } else if (w > 43) {
        w = 43;
        h = w / r;
    }
    return {146 + (43 - w) / 2, 256 + (23 - h) / 2, w, h};
}
