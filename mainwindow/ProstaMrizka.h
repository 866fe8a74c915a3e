#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QTableWidget;
class QWidget;

// A plain grid of texts (QTableWidget) as the editors with an in-cell editor use it: cells
// that may have no item yet read as empty.
QString TextBunky(const QTableWidget *t, int r, int c);
void NastavBunku(QTableWidget *t, int r, int c, const QString &v);
// The cells the clerk committed through the in-cell editor (EditorMrizky) since the row was
// loaded or saved: a save writes only their columns of a changed row. The mark stays with its
// cell when the rows are sorted.
bool UpravenaBunka(const QTableWidget *t, int r, int c);
void OznacUpravu(QTableWidget *t, int r, int c);
void ZrusUpravy(QTableWidget *t, int r);
// The columns committed in each row.
QList<QList<int>> UpraveneBunky(const QTableWidget *t);
// The rows of the grid, each as its cells.
QList<QStringList> RadkyTabulky(const QTableWidget *t);
void PridejRadek(QTableWidget *t, const QStringList &bunky);
// Merges the cells of column Sloupec over each run of adjacent rows that agree in the
// columns Klic (the spans are made anew).
void SlucShodne(QTableWidget *t, int Sloupec, const QList<int> &Klic);
// The cells of a plain grid show their text on one line (JednoradkovyText), as the lists do; the
// item keeps the text as stored.
class JednoradkovaBunka : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &Hodnota, const QLocale &Jazyk) const override;
};

// A new grid with its column headings: one selected cell, no row headings, no editing of its own.
QTableWidget *ProstaMrizka(const char *jmeno, const QStringList &hlavicka, QWidget *parent);

// Closes a form; inside the main window its frame goes with it (it asks the form first).
void ZavriOkno(QWidget *w);
