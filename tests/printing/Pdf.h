#pragma once
#include <QImage>
#include <QLineF>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>

// Printed documents read back from the PDF that the printer wrote (poppler-utils).
namespace Pdf {

inline QString spust(const QString &program, const QStringList &argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int strany(const QString &soubor)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(spust(QStringLiteral("pdfinfo"), {soubor}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The text of one page (1-based), or of all pages.
inline QString text(const QString &soubor, int strana = 0)
{
    QStringList a{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (strana > 0)
        a << QStringLiteral("-f") << QString::number(strana) << QStringLiteral("-l") << QString::number(strana);
    return spust(QStringLiteral("pdftotext"), a << soubor << QStringLiteral("-"));
}

// The words of a page with the top-left corner of their boxes in millimetres, and where
// each box ends on the right and at the bottom.
struct Slovo
{
    QString text;
    double x;
    double y;
    double xMax = 0;
    double yMax = 0;
    QRectF box() const { return QRectF(QPointF(x, y), QPointF(xMax, yMax)); }
};
inline QList<Slovo> slova(const QString &soubor, int strana)
{
    const QString html = spust(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                QStringLiteral("-f"), QString::number(strana), QStringLiteral("-l"),
                                QString::number(strana), soubor, QStringLiteral("-")});
    static const QRegularExpression slovo(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Slovo> l;
    const double mm = 25.4 / 72;
    for (auto it = slovo.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        l.append({m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&")), m.captured(1).toDouble() * mm,
                  m.captured(2).toDouble() * mm, m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
    }
    return l;
}

// The first word of the list that reads exactly so.
inline std::optional<Slovo> najdi(const QList<Slovo> &slova, const QString &text)
{
    for (const Slovo &s : slova)
        if (s.text == text)
            return s;
    return std::nullopt;
}

// The words whose tops stand at y (within 0.5 mm), left to right, joined by blanks: one line of a
// table, so that a test checks each value in the row it belongs to.
inline QString radek(const QList<Slovo> &slova, double y)
{
    QList<Slovo> l;
    for (const Slovo &s : slova)
        if (qAbs(s.y - y) < 0.5)
            l.append(s);
    std::sort(l.begin(), l.end(), [](const Slovo &a, const Slovo &b) { return a.x < b.x; });
    QStringList t;
    for (const Slovo &s : l)
        t << s.text;
    return t.join(QLatin1Char(' '));
}

// The lines of a page top to bottom, each as radek() joins it.
inline QStringList radky(const QList<Slovo> &slova)
{
    QList<double> y;
    for (const Slovo &s : slova)
        if (std::none_of(y.begin(), y.end(), [&](double v) { return qAbs(v - s.y) < 0.5; }))
            y.append(s.y);
    std::sort(y.begin(), y.end());
    QStringList l;
    for (double v : y)
        l << radek(slova, v);
    return l;
}

// The ruled lines of a page, read from its picture (300 dpi, unsmoothed) as the dark runs at
// least `delka` mm long across or down: no letter draws one. Each row or column of pixels of
// a line is a line of its own, in millimetres.
inline QList<QLineF> cary(const QString &soubor, int strana, double delka = 6)
{
    const int dpi = 300;
    QTemporaryDir dir;
    const QString koren = dir.filePath(QStringLiteral("strana"));
    spust(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                       QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                       QStringLiteral("no"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                       QStringLiteral("-f"), QString::number(strana), QStringLiteral("-l"),
                                       QString::number(strana), soubor, koren});
    const QImage obraz = QImage(koren + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    const double mm = 25.4 / dpi;
    const int nejmene = qCeil(delka / mm);
    const auto tmavy = [&obraz](int x, int y) { return obraz.constScanLine(y)[x] < 128; };
    QList<QLineF> l;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width();) {
            int k = x;
            while (k < obraz.width() && tmavy(k, y))
                ++k;
            if (k - x >= nejmene)
                l.append(QLineF(x * mm, (y + 0.5) * mm, k * mm, (y + 0.5) * mm));
            x = k + 1;
        }
    for (int x = 0; x < obraz.width(); ++x)
        for (int y = 0; y < obraz.height();) {
            int k = y;
            while (k < obraz.height() && tmavy(x, k))
                ++k;
            if (k - y >= nejmene)
                l.append(QLineF((x + 0.5) * mm, y * mm, (x + 0.5) * mm, k * mm));
            y = k + 1;
        }
    return l;
}

// What a page prints over something else: a word over another word, a ruled line through a
// word or touching it (within 0.1 mm of its box). Boxes are the font's, from its ascent (the
// top of an accented capital) to its descent; a word may come 0.2 mm into another's box, as a
// line of text into the next.
// The words of a list printed over one another.
inline QStringList prekryvySlov(const QList<Slovo> &s)
{
    QStringList chyby;
    for (qsizetype i = 0; i < s.size(); ++i)
        for (qsizetype j = i + 1; j < s.size(); ++j) {
            const QRectF prunik = s.at(i).box().intersected(s.at(j).box());
            if (prunik.width() > 0.2 && prunik.height() > 0.2)
                chyby << s.at(i).text + QStringLiteral(" přes ") + s.at(j).text;
        }
    return chyby;
}
inline QStringList prekryvy(const QString &soubor, int strana)
{
    const QList<Slovo> s = slova(soubor, strana);
    QStringList chyby = prekryvySlov(s);
    for (const QLineF &c : cary(soubor, strana))
        for (const Slovo &w : s) {
            const QRectF b = w.box().adjusted(-0.1, -0.1, 0.1, 0.1);
            const bool prochazi = c.y1() == c.y2()
                                      ? c.y1() > b.top() && c.y1() < b.bottom() && c.x1() < b.right() && c.x2() > b.left()
                                      : c.x1() > b.left() && c.x1() < b.right() && c.y1() < b.bottom() && c.y2() > b.top();
            if (prochazi)
                chyby << QStringLiteral("čára přes ") + w.text;
        }
    chyby.removeDuplicates();
    return chyby;
}

// Each picture of the PDF: the size in millimetres at which it is placed and its resolution
// there.
struct Obraz
{
    QSizeF mm;
    QSizeF dpi;
};
inline QList<Obraz> obrazy(const QString &soubor)
{
    QList<Obraz> l;
    const QStringList radky = spust(QStringLiteral("pdfimages"), {QStringLiteral("-list"), soubor})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < radky.size(); ++i) {
        const QStringList s = radky.at(i).simplified().split(QLatin1Char(' '));
        if (s.size() < 14 || s.at(2) != QLatin1String("image"))
            continue;
        const QSizeF dpi(s.at(12).toDouble(), s.at(13).toDouble());
        l.append({QSizeF(s.at(3).toDouble() / dpi.width() * 25.4, s.at(4).toDouble() / dpi.height() * 25.4), dpi});
    }
    return l;
}

// The size in millimetres at which each picture is placed.
inline QList<QSizeF> obrazky(const QString &soubor)
{
    QList<QSizeF> l;
    for (const Obraz &o : obrazy(soubor))
        l.append(o.mm);
    return l;
}

// A print dialog answered with a PDF file: all pages, or the range od to do.
inline std::function<bool(QPrinter *)> doSouboru(const QString &soubor, int od = 0, int doStrany = 0)
{
    return [=](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(soubor);
        if (od > 0) {
            p->setPrintRange(QPrinter::PageRange);
            p->setFromTo(od, doStrany);
        } else {
            p->setPrintRange(QPrinter::AllPages);
        }
        return true;
    };
}

} // namespace Pdf
