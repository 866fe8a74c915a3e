#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTextObjectInterface>

class QTextDocument;

// The list tables of a report: <table class="seznam">, rows of text cells in columns of fixed
// widths, as long lists are. A table of the report's document costs a text frame for every
// cell and is slow to lay out and draw when it has tens of thousands of them; so the report
// lays a list out itself, each row as one object in a table of one column. The document still
// pages the rows (a row never splits across pages) and repeats the <thead> row on each page.
//
// A list's cells hold text: values, <br/> for a line break, <b> or <i> for the whole cell.
// The table's width, border and cellpadding and the cells' width, align, bgcolor (also on
// <tr>) and colspan (a cell over several columns, such as a subtotal's caption) are read from
// the attributes; headings (<th>) are bold and centred unless aligned otherwise. Its font is
// the one the style sheet gives the table.
class TabulkaBunek : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static const int Objekt = QTextFormat::UserObject + 1;

    // Takes the list tables out of the filled body and leaves in each one's place a table of
    // one cell holding its mark, which gets the table's style.
    QString Vyjmi(const QString &Html);
    // Puts the rows in place of the marks; Sirka: the width of the body in the document's units.
    void Vloz(QTextDocument &Dokument, double Sirka);

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

private:
    struct Bunka
    {
        QString text;
        Qt::Alignment zarovnani = Qt::AlignLeft;
        bool tucne = false;
        bool kurziva = false;
        QColor pozadi;
        int sloupec = 0;     // the first column the cell covers
        int sloupcu = 1;     // and how many
        QStringList radky;   // the lines of a text that wraps, once the row is measured
    };
    struct Radek
    {
        QList<Bunka> bunky;
        double vyska = -1;
    };
    struct Tabulka
    {
        QString sirka;            // the table's width attribute
        QStringList sirkySloupcu; // each column's width attribute
        double cara = 0;          // border
        double odsazeni = 1;      // cellpadding
        int hlavicek = 0;         // rows of <thead>, first in radky
        QList<Radek> radky;
        QFont pisma[4];           // plain, bold, italic, bold italic
        QList<double> x;          // the columns' left edges and the table's right edge
        // The widths of the texts by the kind of font: the same values recur down a list,
        // and measuring a text costs as much as drawing it.
        QHash<QString, double> sirky[4];
    };
    static int druh(const Bunka &b) { return int(b.tucne) + 2 * int(b.kurziva); }

    Tabulka nactiTabulku(const QString &Atributy, const QString &Obsah) const;
    static double vyskaRadku(Tabulka &t, Radek &r);
    static double sirkaTextu(Tabulka &t, int Druh, const QString &Text);

    QList<Tabulka> m_tabulky;
};
