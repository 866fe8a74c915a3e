// The module that draws SVG for the pictures (KresbaSvg.h), loaded when the first metafile is
// drawn: Qt SVG linked to the program would be loaded and bound at every start.
#include "printing/KresbaSvg.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QRectF>
#include <QSvgRenderer>

struct KresbaSvg : QSvgRenderer
{
    using QSvgRenderer::QSvgRenderer;
};

extern "C" {

Q_DECL_EXPORT KresbaSvg *kelvor_svg_nacti(const char *Svg, qsizetype Delka, QRectF *Ramec)
{
    auto *k = new KresbaSvg(QByteArray::fromRawData(Svg, Delka));
    if (!k->isValid() || k->viewBoxF().isEmpty()) {
        delete k;
        return nullptr;
    }
    *Ramec = k->viewBoxF();
    // A picture read off the window's thread is drawn on it (none is left when the program ends).
    if (const QCoreApplication *program = QCoreApplication::instance())
        k->moveToThread(program->thread());
    return k;
}

Q_DECL_EXPORT void kelvor_svg_kresli(KresbaSvg *Kresba, QPainter *p, const QRectF *Kam)
{
    Kresba->render(p, *Kam);
}

Q_DECL_EXPORT void kelvor_svg_uvolni(KresbaSvg *Kresba)
{
    delete Kresba;
}

}
