/*
 * Turns drawing calls given in millimetres into painter calls in twips and measures texts in the
 * same units. The font, the current position and the pen settings are kept here, not in the
 * painter, and are applied anew with each drawing. The painter is requested for each item; without
 * one nothing is drawn, yet the position still moves, so a layout runs the same way.
 */
#include "CilTisku.h"
#include "Obrazky.h"
#include <QPainter>

namespace {

// 1440 twips to an inch of 25.4 mm, about 56.7 to a millimetre: 210 mm is about 11906 twips.
const double TwipuNaMm = 1440 / 25.4;

double tw(double mm) { return mm * TwipuNaMm; }

Qt::PenStyle StylCary(int DrawStyle)
{
    switch (DrawStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

} // namespace

CilTisku::CilTisku(const QString &Name) : m_name(Name)
{
    obnovPismo();
}

void CilTisku::setFontName(const QString &name)
{
    m_fontName = name;
    obnovPismo();
}

void CilTisku::setFontSize(double size)
{
    m_fontSize = size;
    obnovPismo();
}

void CilTisku::setFontBold(bool bold)
{
    m_font.setBold(bold);
    // The metrics hold their own copy of the font, so each change of the font must renew them.
    m_fm = QFontMetricsF(m_font);
}

void CilTisku::setFontItalic(bool italic)
{
    m_font.setItalic(italic);
    m_fm = QFontMetricsF(m_font);
}

void CilTisku::setFont(const CilTisku &od)
{
    m_fontName = od.m_fontName;
    m_fontSize = od.m_fontSize;
    m_font = od.m_font;
    m_fm = od.m_fm;
}

// Builds a new font from the name and size. Bold and italic are stored only in m_font, so they are
// saved before it is replaced.
void CilTisku::obnovPismo()
{
    const bool tucne = m_font.bold();
    const bool kurziva = m_font.italic();
    // The documents are laid out for Arial; Liberation Sans has its metrics.
    const bool arial = m_fontName.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
                       || m_fontName.compare(QLatin1String("Arial CE"), Qt::CaseInsensitive) == 0;
    m_font = QFont(arial ? QStringLiteral("Liberation Sans") : m_fontName);
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setHintingPreference(QFont::PreferNoHinting);
    // A size of 10 points gives 200. The lower bound of 1 is there because Qt refuses a pixel size
    // of zero or less.
    m_font.setPixelSize(qMax(1, qRound(m_fontSize * 20)));   // in twips, 20 to a point
    m_font.setBold(tucne);
    m_font.setItalic(kurziva);
    m_fm = QFontMetricsF(m_font);
}

double CilTisku::TextWidth(const QString &text) const
{
    return m_fm.horizontalAdvance(text) / TwipuNaMm;
}

double CilTisku::TextHeight() const
{
    return m_fm.lineSpacing() / TwipuNaMm;
}

void CilTisku::Print(const QString &text)
{
    // An empty text draws nothing but still advances by one line.
    if (!text.isEmpty())
        kresliText(CurrentX, CurrentY, text);
    CurrentX = 0;
    CurrentY += TextHeight();
}

void CilTisku::Line(double x1, double y1, double x2, double y2, Tvar tvar)
{
    kresliCaru(x1, y1, x2, y2, tvar);
    CurrentX = x2;
    CurrentY = y2;
}

void CilTisku::PaintPicture(const Obrazek &obrazek, double x, double y, double w, double h)
{
    kresliObrazek(obrazek, x, y, w, h);
}

void CilTisku::kresliText(double x, double y, const QString &text)
{
    QPainter *p = m_kreslir ? m_kreslir() : nullptr;
    if (!p)
        return;
    p->setFont(m_font);
    p->setPen(Qt::black);
    // Qt places text by its baseline, while y is the top of the line, so the ascent is added.
    p->drawText(QPointF(tw(x), tw(y) + m_fm.ascent()), text);
}

void CilTisku::kresliCaru(double x1, double y1, double x2, double y2, Tvar tvar)
{
    QPainter *p = m_kreslir ? m_kreslir() : nullptr;
    if (!p)
        return;
    QPen pen(Qt::black, qMax(1, DrawWidth), StylCary(DrawStyle));
    pen.setCosmetic(true);   // the width is in device pixels
    p->setPen(pen);
    const QPointF a(tw(x1), tw(y1));
    const QPointF b(tw(x2), tw(y2));
    if (tvar == Cara) {
        p->drawLine(a, b);
        return;
    }
    p->setBrush(tvar == Vypln ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    // The corners may come in any order; normalized() turns a negative width or height round.
    p->drawRect(QRectF(a, b).normalized());
    p->setBrush(Qt::NoBrush);
}

void CilTisku::kresliObrazek(const Obrazek &obrazek, double x, double y, double w, double h)
{
    QPainter *p = m_kreslir ? m_kreslir() : nullptr;
    if (p)
        obrazek.Kresli(*p, QRectF(tw(x), tw(y), tw(w), tw(h)));
}
