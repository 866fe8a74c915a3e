#pragma once
#include <QtGlobal>

class QPainter;
class QRectF;

// An SVG drawing, drawn by Qt SVG. Qt SVG and what it brings are loaded with the first metafile
// drawn, from the module libKelvorSvg.so beside the program (printing/svg), not at every start.
struct KresbaSvg;

extern "C" {
// The drawing of an SVG text and its frame (view box) in Ramec; null when the text is not a
// drawing or its frame is empty. It belongs to the program's main thread, wherever it was read.
KresbaSvg *kelvor_svg_nacti(const char *Svg, qsizetype Delka, QRectF *Ramec);
// Draws it into a rectangle of the painter.
void kelvor_svg_kresli(KresbaSvg *Kresba, QPainter *p, const QRectF *Kam);
void kelvor_svg_uvolni(KresbaSvg *Kresba);
}
