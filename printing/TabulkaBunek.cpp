/*
 * Takes each HTML table of class "seznam" out of the page and draws it row by row as text objects
 * of a QTextDocument. Vyjmi parses such tables into m_tabulky and leaves a one-cell table with a
 * mark in place of each. Once the document holds that HTML, Vloz finds the marks in the same
 * order, works out fonts and column edges, and gives each row one object character carrying its
 * table and row index. The layout then asks intrinsicSize for a row's size, which also wraps its
 * texts, and drawObject paints from the same data. So the order is Vyjmi, fill the document, Vloz,
 * layout, drawing.
 */
#include "TabulkaBunek.h"
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPaintDevice>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

namespace {

// The mark a list leaves in the document until its rows are put in.
const QChar Znacka(0xE000);
// These two properties on an object character's format are the sole link from the document back to
// m_tabulky and its radky, so both lists must keep their order after Vloz.
const int VlastnostTabulky = QTextFormat::UserProperty + 1;
const int VlastnostRadku = QTextFormat::UserProperty + 2;

// Reads name=value pairs with the value in double quotes, single quotes or none. Names are put in
// lower case, a repeated name keeps its last value, and an attribute without "=" is left out.
QHash<QString, QString> atributy(const QString &text)
{
    static const QRegularExpression a(QStringLiteral("([\\w-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    QHash<QString, QString> h;
    for (auto it = a.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // Only one of the three value groups takes part in a match and the others are empty, so
        // joining them gives the value.
        h.insert(m.captured(1).toLower(), m.captured(2) + m.captured(3) + m.captured(4));
    }
    return h;
}

bool jeSeznam(const QHash<QString, QString> &a)
{
    // Compares whole class names, case included: "seznam uzky" is a list, "seznamy" is not.
    return a.value(QStringLiteral("class")).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QStringLiteral("seznam"));
}

// The text of HTML: the entities of escaped values and of templates back to their characters.
QString znaky(const QString &html)
{
    if (!html.contains(QLatin1Char('&')))
        return html;
    // The names are matched with their case; one that is not here stays in the text as it was
    // written.
    static const QHash<QString, QString> jmena{
        {QStringLiteral("amp"), QStringLiteral("&")}, {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")}, {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
    static const QRegularExpression entita(QStringLiteral("&(#x[0-9a-fA-F]+|#\\d+|\\w+);"));
    QString vysledek;
    qsizetype od = 0;
    for (auto it = entita.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString n = m.captured(1);
        QString z;
        bool ok = true;
        if (n.startsWith(QLatin1String("#x")))
            z = QString(QChar(n.mid(2).toUInt(&ok, 16)));
        else if (n.startsWith(QLatin1Char('#')))
            z = QString(QChar(n.mid(1).toUInt(&ok)));
        else
            z = jmena.value(n, m.captured(0));
        vysledek += html.mid(od, m.capturedStart() - od) + (ok ? z : m.captured(0));
        od = m.capturedEnd();
    }
    return vysledek + html.mid(od);
}

// A missing or unknown value falls back to vychozi, which differs between heading and ordinary
// cells.
Qt::Alignment zarovnani(const QString &a, Qt::Alignment vychozi)
{
    if (a.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        return Qt::AlignRight;
    if (a.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0)
        return Qt::AlignHCenter;
    if (a.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0)
        return Qt::AlignLeft;
    return vychozi;
}

// A width attribute in the document's units: "n%" of Celek, else HTML pixels; -1 when none.
double sirka(const QString &a, double Celek, double NaPixel)
{
    const QString s = a.trimmed();
    bool ok = false;
    if (s.endsWith(QLatin1Char('%'))) {
        const double p = s.chopped(1).toDouble(&ok);
        return ok ? Celek * p / 100 : -1;
    }
    // An empty text does not parse either and gives -1, which Vloz takes as a column without a
    // width; "0" is a real width of zero.
    const double px = s.toDouble(&ok);
    return ok ? px * NaPixel : -1;
}

// The lines into which a text wraps in Sirka: at word boundaries, a word too long anywhere.
QStringList zalom(const QString &text, const QFont &pismo, double Sirka)
{
    QTextLayout l(text, pismo);
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    l.setTextOption(o);
    QStringList radky;
    l.beginLayout();
    for (QTextLine r = l.createLine(); r.isValid(); r = l.createLine()) {
        r.setLineWidth(Sirka);
        // Trimming drops the blank or line separator at which the line ended, so that right and
        // centred alignment measure just the visible text.
        radky.append(text.mid(r.textStart(), r.textLength()).trimmed());
    }
    l.endLayout();
    return radky;
}

} // namespace

QString TabulkaBunek::Vyjmi(const QString &Html)
{
    // The lazy match ends at the first closing tag, so two lists one after the other are found
    // separately.
    static const QRegularExpression tabulka(QStringLiteral("<table\\b([^>]*)>(.*?)</table\\s*>"),
                                            QRegularExpression::DotMatchesEverythingOption
                                                | QRegularExpression::CaseInsensitiveOption);
    QString vysledek;
    qsizetype od = 0;
    for (auto it = tabulka.globalMatch(Html); it.hasNext();) {
        const auto m = it.next();
        // An ordinary table is passed over without moving od, so it is copied unchanged with the
        // next piece of text.
        if (!jeSeznam(atributy(m.captured(1))))
            continue;
        m_tabulky.append(nactiTabulku(m.captured(1), m.captured(2)));
        // A mark character that came in with the data is removed, since Vloz pairs the n-th mark
        // with the n-th table.
        vysledek += Html.mid(od, m.capturedStart() - od).remove(Znacka);
        // The list's own attributes stay on the small table, so that the style sheet still applies
        // to it and Vloz can read the resulting font from the mark.
        vysledek += QStringLiteral("<table%1><tr><td>%2</td></tr></table>").arg(m.captured(1), Znacka);
        od = m.capturedEnd();
    }
    return vysledek + Html.mid(od).remove(Znacka);
}

// Goes through tags and texts once, with radek and bunka pointing at the open row and cell. End
// tags of rows and cells may be missing, because the next tr or td closes what is open.
TabulkaBunek::Tabulka TabulkaBunek::nactiTabulku(const QString &Atributy, const QString &Obsah) const
{
    Tabulka t;
    const auto a = atributy(Atributy);
    // Widths are kept as text, because percentages need the page width, which is known only in
    // Vloz.
    t.sirka = a.value(QStringLiteral("width"));
    t.cara = a.value(QStringLiteral("border")).toDouble();
    t.odsazeni = a.value(QStringLiteral("cellpadding"), QStringLiteral("1")).toDouble();

    static const QRegularExpression kus(QStringLiteral("<(/?)(\\w+)([^>]*)>|([^<]+)"));
    static const QRegularExpression mezery(QStringLiteral("[ \\t\\r\\n]+"));
    bool vHlavicce = false;
    // Both pointers lead into lists that grow. Each is reset before its list gets another item,
    // since appending may move the items.
    Radek *radek = nullptr;
    Bunka *bunka = nullptr;
    QHash<QString, QString> radekAtributy;
    auto zavriBunku = [&] {
        if (!bunka)
            return;
        // Blanks around each line go, and the line breaks become the separator at which
        // QTextLayout breaks and which vyskaRadku looks for: " a \n b " ends as two lines, "a" and
        // "b".
        QStringList casti = bunka->text.split(QLatin1Char('\n'));
        for (QString &c : casti)
            c = c.trimmed();
        bunka->text = casti.join(QChar::LineSeparator);
        bunka = nullptr;
    };
    for (auto it = kus.globalMatch(Obsah); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(4).isNull()) {
            // Text between cells is dropped. Line ends of the source collapse to a blank before
            // the entities are decoded, so they do not break the cell's lines as a br does.
            if (bunka)
                bunka->text += znaky(m.captured(4).replace(mezery, QStringLiteral(" ")));
            continue;
        }
        const bool konec = !m.captured(1).isEmpty();
        const QString znacka = m.captured(2).toLower();
        if (znacka == QLatin1String("thead")) {
            vHlavicce = !konec;
        } else if (znacka == QLatin1String("tr")) {
            zavriBunku();
            radek = nullptr;
            if (!konec) {
                t.radky.append(Radek());
                radek = &t.radky.last();
                radekAtributy = atributy(m.captured(3));
                // Counts only heading rows that follow each other from the top, as
                // setHeaderRowCount needs: with two counted, a thead row that comes fourth
                // compares 2 with 3 and is left out.
                if (vHlavicce && t.hlavicek == t.radky.size() - 1)
                    ++t.hlavicek;
            }
        } else if (znacka == QLatin1String("td") || znacka == QLatin1String("th")) {
            zavriBunku();
            if (konec || !radek)
                continue;
            const auto ba = atributy(m.captured(3));
            Bunka b;
            b.tucne = znacka == QLatin1String("th");
            // The cell's own attribute goes before the row's, and the row's before the default of
            // th or td.
            b.zarovnani = zarovnani(ba.value(QStringLiteral("align"), radekAtributy.value(QStringLiteral("align"))),
                                    b.tucne ? Qt::AlignHCenter : Qt::AlignLeft);
            // Without a bgcolor the colour is invalid, and drawObject then fills nothing.
            b.pozadi = QColor(ba.value(QStringLiteral("bgcolor"), radekAtributy.value(QStringLiteral("bgcolor"))));
            // A cell starts where the one before it ends: after a first cell with colspan 2 the
            // next one is in column 2.
            b.sloupec = radek->bunky.isEmpty() ? 0 : radek->bunky.last().sloupec + radek->bunky.last().sloupcu;
            // An unreadable colspan converts to 0 and is raised to 1, so each cell covers at least
            // one column.
            b.sloupcu = qBound(1, ba.value(QStringLiteral("colspan"), QStringLiteral("1")).toInt(), 1000);
            radek->bunky.append(b);
            bunka = &radek->bunky.last();
            // The list grows to the widest row. Vloz makes one edge more than it has items, which
            // keeps every index into t.x within range.
            while (t.sirkySloupcu.size() < b.sloupec + b.sloupcu)
                t.sirkySloupcu.append(QString());
            // A width belongs to a column: a cell over several says nothing of each one's.
            if (b.sloupcu == 1 && t.sirkySloupcu[b.sloupec].isEmpty())
                t.sirkySloupcu[b.sloupec] = ba.value(QStringLiteral("width"));
        } else if (!bunka || konec) {
            continue;
        } else if (znacka == QLatin1String("br")) {
            bunka->text += QLatin1Char('\n');
        } else if (znacka == QLatin1String("b") || znacka == QLatin1String("strong")) {
            // A cell has a single font, so a b anywhere in it makes all of it bold and the end tag
            // changes nothing.
            bunka->tucne = true;
        } else if (znacka == QLatin1String("i") || znacka == QLatin1String("em")) {
            bunka->kurziva = true;
        }
    }
    zavriBunku();
    return t;
}

// Sirka is the page width in the document's units. Rule and padding are scaled in place, so run it
// once for the tables read by Vyjmi.
void TabulkaBunek::Vloz(QTextDocument &Dokument, double Sirka)
{
    const double dpi = Dokument.documentLayout()->paintDevice()
                           ? Dokument.documentLayout()->paintDevice()->logicalDpiX() : 96;
    const double naPixel = dpi / 96;
    QTextCursor kurzor(&Dokument);
    // The edit block puts off the layout until all rows are in, by which time the fonts and edges
    // that intrinsicSize reads are set.
    kurzor.beginEditBlock();
    QTextCursor hledany(&Dokument);
    for (int i = 0; i < m_tabulky.size(); ++i) {
        hledany = Dokument.find(QString(Znacka), hledany);
        QTextTable *tabulka = hledany.currentTable();
        if (hledany.isNull() || !tabulka)
            break;
        Tabulka &t = m_tabulky[i];

        // The font the style sheet gives the table, in the document's units so that it draws
        // alike on every target.
        QFont pismo = hledany.charFormat().font().resolve(Dokument.defaultFont());
        // Points become pixels of the document's device: 10 points at 600 dpi give 83.
        if (pismo.pointSizeF() > 0)
            pismo.setPixelSize(qMax(1, qRound(pismo.pointSizeF() * dpi / 72)));
        pismo.setHintingPreference(QFont::PreferNoHinting);
        // Values need no shaping, and without it a list draws twice as fast.
        pismo.setStyleStrategy(QFont::PreferNoShaping);
        // Bit 0 of the index is bold and bit 1 italic, so 3 is both; druh(b) picks among these
        // four.
        for (int p = 0; p < 4; ++p) {
            t.pisma[p] = pismo;
            t.pisma[p].setBold(p & 1);
            t.pisma[p].setItalic(p & 2);
            t.pisma[p].setResolveMask(QFont::AllPropertiesResolved);
        }
        t.cara *= naPixel;
        t.odsazeni *= naPixel;

        // Column edges: widths given in percent of the table or in pixels, the rest shared
        // equally; a table wider than the page is narrowed to it.
        double w = sirka(t.sirka, Sirka, naPixel);
        if (w <= 0 || w > Sirka)
            w = Sirka;
        QList<double> sloupce;
        double pevne = 0;
        int volnych = 0;
        for (const QString &s : std::as_const(t.sirkySloupcu)) {
            sloupce.append(sirka(s, w, naPixel));
            if (sloupce.last() < 0)
                ++volnych;
            else
                pevne += sloupce.last();
        }
        // With w 600 and widths 100, none, none, the remaining 500 is halved and the edges are 0,
        // 100, 350, 600. Fixed widths of 800 are scaled by 0.75 and leave columns without a width
        // nothing.
        const double zbytek = qMax(0.0, w - pevne);
        const double pomer = pevne > w ? w / pevne : 1;
        t.x = {0};
        for (double s : std::as_const(sloupce))
            t.x.append(t.x.last() + (s < 0 ? zbytek / volnych : s * pomer));

        // The document's table only stacks the rows and repeats the headings. Rules and padding
        // are drawn in drawObject and counted in vyskaRadku, so here they must be zero.
        QTextTableFormat f = tabulka->format();
        f.setBorder(0);
        f.setCellPadding(0);
        f.setCellSpacing(0);
        f.setWidth(QTextLength(QTextLength::PercentageLength, 100 * w / Sirka));
        f.setHeaderRowCount(t.hlavicek);
        tabulka->setFormat(f);
        if (t.radky.isEmpty()) {
            tabulka->removeRows(0, tabulka->rows());
            continue;
        }
        // The row with the mark serves as the first one, so one fewer is added.
        tabulka->insertRows(1, int(t.radky.size()) - 1);
        // Every cell is one block: the mark's first, the new rows' after it.
        QTextCursor c = tabulka->cellAt(0, 0).firstCursorPosition();
        // Selects the mark, so that the first insertText replaces it.
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        for (int r = 0; r < t.radky.size(); ++r) {
            QTextCharFormat objekt;
            objekt.setObjectType(Objekt);
            objekt.setProperty(VlastnostTabulky, i);
            objekt.setProperty(VlastnostRadku, r);
            if (r > 0)
                c.movePosition(QTextCursor::NextBlock);
            c.insertText(QString(QChar::ObjectReplacementCharacter), objekt);
        }
        // The next search goes on from the end of this table, which keeps the marks in step with
        // m_tabulky.
        hledany = tabulka->lastCursorPosition();
    }
    kurzor.endEditBlock();
}

// Each text is measured once per font and table, which pays off in long lists where values repeat.
double TabulkaBunek::sirkaTextu(Tabulka &t, int Druh, const QString &Text)
{
    auto it = t.sirky[Druh].constFind(Text);
    if (it == t.sirky[Druh].cend())
        it = t.sirky[Druh].insert(Text, QFontMetricsF(t.pisma[Druh]).horizontalAdvance(Text));
    return *it;
}

// The row's height; the texts that do not fit on a line are wrapped for drawing.
double TabulkaBunek::vyskaRadku(Tabulka &t, Radek &r)
{
    // The height is kept after the first call, so the fonts and t.x must be final before the
    // layout asks for it.
    if (r.vyska >= 0)
        return r.vyska;
    const double radek = QFontMetricsF(t.pisma[0]).height();
    qsizetype radku = 1;
    for (Bunka &b : r.bunky) {
        // Must equal the width drawObject leaves for text: a column of 100 with padding 4 and rule
        // 1 has 91. The lower bound keeps wrapping possible in a column of no width.
        const double prostor = qMax(1.0, t.x[b.sloupec + b.sloupcu] - t.x[b.sloupec] - 2 * t.odsazeni - t.cara);
        if (b.text.contains(QChar::LineSeparator) || sirkaTextu(t, druh(b), b.text) > prostor) {
            b.radky = zalom(b.text, t.pisma[druh(b)], prostor);
            radku = qMax(radku, b.radky.size());
        }
    }
    // All lines count with the height of the plain font, the step drawObject uses too: three lines
    // of 12 with padding 4 and rule 1 make 45.
    r.vyska = radku * radek + 2 * t.odsazeni + t.cara;
    return r.vyska;
}

QSizeF TabulkaBunek::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    Tabulka &t = m_tabulky[format.property(VlastnostTabulky).toInt()];
    return QSizeF(t.x.last(), vyskaRadku(t, t.radky[format.property(VlastnostRadku).toInt()]));
}

void TabulkaBunek::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format)
{
    Tabulka &t = m_tabulky[format.property(VlastnostTabulky).toInt()];
    const int radek = format.property(VlastnostRadku).toInt();
    const Radek &r = t.radky.at(radek);
    painter->save();
    // Backgrounds come first, so that they do not cover the rules and texts.
    for (const Bunka &b : r.bunky)
        if (b.pozadi.isValid())
            painter->fillRect(QRectF(rect.left() + t.x[b.sloupec], rect.top(),
                                     t.x[b.sloupec + b.sloupcu] - t.x[b.sloupec], rect.height()),
                              b.pozadi);
    // One pen for the rules and the text, and a font set only when it changes: a list
    // draws hundreds of thousands of cells.
    painter->setPen(QPen(Qt::black, t.cara));
    painter->setBrush(Qt::NoBrush);
    if (t.cara > 0) {
        // The rules lie inside the row, so that the page's clip leaves them whole; the top
        // rule only above the first row, which is the headings repeated on every page.
        const double p = t.cara / 2;
        const double levy = rect.left() + p;
        const double pravy = rect.left() + t.x.last() - p;
        // No rule inside a cell over several columns.
        QList<bool> uvnitr(t.x.size(), false);
        // A cell from column 1 over three columns hides the edges 2 and 3.
        for (const Bunka &b : r.bunky)
            for (int i = b.sloupec + 1; i < b.sloupec + b.sloupcu; ++i)
                uvnitr[i] = true;
        QList<QLineF> cary;
        for (qsizetype i = 0; i < t.x.size(); ++i) {
            if (uvnitr[i])
                continue;
            // The outer edges move inwards by half the pen; the inner ones stay centred on the
            // column edge.
            const double x = qBound(levy, rect.left() + t.x[i], pravy);
            cary.append(QLineF(x, rect.top(), x, rect.bottom()));
        }
        if (radek == 0)
            cary.append(QLineF(levy, rect.top() + p, pravy, rect.top() + p));
        // Each row draws its bottom rule, which also serves as the top rule of the row below.
        cary.append(QLineF(levy, rect.bottom() - p, pravy, rect.bottom() - p));
        painter->drawLines(cary);
    }
    const double okraj = t.odsazeni + t.cara / 2;
    const QFontMetricsF m(t.pisma[0]);
    // No font has index -1, so the first text drawn always sets its font.
    int pismo = -1;
    for (const Bunka &b : r.bunky) {
        if (b.text.isEmpty())
            continue;
        if (pismo != druh(b)) {
            pismo = druh(b);
            painter->setFont(t.pisma[pismo]);
        }
        const double levy = rect.left() + t.x[b.sloupec] + okraj;
        const double sirka = t.x[b.sloupec + b.sloupcu] - t.x[b.sloupec] - 2 * okraj;
        // No wrapped lines means that vyskaRadku found the text to fit on one.
        const QStringList radky = b.radky.isEmpty() ? QStringList{b.text} : b.radky;
        for (qsizetype k = 0; k < radky.size(); ++k) {
            double dx = 0;
            if (b.zarovnani & (Qt::AlignRight | Qt::AlignHCenter)) {
                // With 91 of room and a text of 31, 60 is left: a right-aligned text moves by 60,
                // a centred one by 30. A text wider than the room starts at the left edge.
                const double volno = qMax(0.0, sirka - sirkaTextu(t, pismo, radky[k]));
                dx = b.zarovnani & Qt::AlignRight ? volno : volno / 2;
            }
            // drawText takes the baseline, hence the ascent added to the top of line k.
            painter->drawText(QPointF(levy + dx, rect.top() + okraj + k * m.height() + m.ascent()), radky[k]);
        }
    }
    painter->restore();
}
