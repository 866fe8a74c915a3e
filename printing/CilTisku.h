#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <functional>

class Obrazek;
class QPainter;

// Where the document engine draws: a preview page ("pic"), the hidden page "picNic" (a page
// laid out but not printed) or the printer (no name). Lengths are millimetres from the
// top-left corner of the drawable area; the painter it is handed draws in twips.
// Texts are measured on the font alone, unhinted, so a text measures the same on every
// target and cuts and wraps on the preview match those on paper.
class CilTisku
{
public:
    enum Tvar { Cara, Obdelnik, Vypln };   // a line, a rectangle's outline, a filled rectangle

    explicit CilTisku(const QString &Name);
    virtual ~CilTisku() = default;

    QString Name() const { return m_name; }
    bool jeNahled() const { return m_name == QLatin1String("pic"); }

    // The painter of the page drawn on now; nullptr lays out without drawing. The page flow
    // hands it over, so that a printer page is begun only when something is drawn on it.
    void setKreslir(std::function<QPainter *()> kreslir) { m_kreslir = std::move(kreslir); }

    QString FontName() const { return m_fontName; }
    double FontSize() const { return m_fontSize; }
    bool FontBold() const { return m_font.bold(); }
    bool FontItalic() const { return m_font.italic(); }
    void setFontName(const QString &name);
    void setFontSize(double size);
    void setFontBold(bool bold);
    void setFontItalic(bool italic);
    // Takes over the font of another target.
    void setFont(const CilTisku &od);

    double CurrentX = 0;
    double CurrentY = 0;
    int DrawWidth = 1;    // device pixels: screen pixels on a preview page, printer dots on paper
    int DrawStyle = 0;    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible

    double TextWidth(const QString &text) const;
    // The line advance of the font.
    double TextHeight() const;
    // The text at the current position; then the position is the start of the next line.
    void Print(const QString &text);
    // A line, or a rectangle with these two corners; the current position is left at (x2, y2).
    void Line(double x1, double y1, double x2, double y2, Tvar tvar = Cara);
    void PaintPicture(const Obrazek &obrazek, double x, double y, double w, double h);

protected:
    // What reaches the page; a test records it.
    virtual void kresliText(double x, double y, const QString &text);
    virtual void kresliCaru(double x1, double y1, double x2, double y2, Tvar tvar);
    virtual void kresliObrazek(const Obrazek &obrazek, double x, double y, double w, double h);

private:
    void obnovPismo();

    QString m_name;
    std::function<QPainter *()> m_kreslir;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    QFont m_font;
    QFontMetricsF m_fm{QFont()};
};
