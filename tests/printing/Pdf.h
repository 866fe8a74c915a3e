#pragma once
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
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
// each box ends on the right.
struct Slovo
{
    QString text;
    double x;
    double y;
    double xMax = 0;
};
inline QList<Slovo> slova(const QString &soubor, int strana)
{
    const QString html = spust(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                QStringLiteral("-f"), QString::number(strana), QStringLiteral("-l"),
                                QString::number(strana), soubor, QStringLiteral("-")});
    static const QRegularExpression slovo(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<Slovo> l;
    for (auto it = slovo.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        l.append({m.captured(4).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                  m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72,
                  m.captured(3).toDouble() * 25.4 / 72});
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

// The size in millimetres at which each picture is placed.
inline QList<QSizeF> obrazky(const QString &soubor)
{
    QList<QSizeF> l;
    const QStringList radky = spust(QStringLiteral("pdfimages"), {QStringLiteral("-list"), soubor})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < radky.size(); ++i) {
        const QStringList s = radky.at(i).simplified().split(QLatin1Char(' '));
        if (s.size() < 14 || s.at(2) != QLatin1String("image"))
            continue;
        l.append({s.at(3).toDouble() / s.at(12).toDouble() * 25.4, s.at(4).toDouble() / s.at(13).toDouble() * 25.4});
    }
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
