#pragma once
#include "helpers/VexExport.h"
#include <QAbstractTableModel>
#include <QBitArray>
#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class ZdrojRadku;

// The rows of a KelvorEdit. Each row is one UTF-8 text of its cells joined by tabs (a cell holds
// none: the hosts and setCell write a blank for it, BunkaMrizky), so that, as list cells are mostly
// digits and plain letters, a row costs about one byte a character; a cell becomes a QString only
// when it is read (the cells a view shows, cell()). The rows of a list stay in the blocks their
// source wrote them into (BlokyRadku), with no allocation of their own; a row edited gets a text
// of its own, a row added the one it came with. What few cells carry besides their text (a colour,
// a tick beyond the 32nd column) lives beside the row only where there is any. The fixed rows are
// rows like the others: the view hides them and shows row 0 as its header.
//
// Rows appended while the owner holds notifications back (painting suspended) are stored
// at once but announced to the views in one step by flush().
class VEXEDIT_EXPORT GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { ObrazekRole = Qt::UserRole + 1 };   // the cell shows the tick
    enum class Razeni { Text, Cislo, Datum };

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int rows() const { return int(m_rows.size()); }
    int cols() const { return m_cols; }
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);

    // Appends a row of at most as many cells as there are columns (the missing ones empty);
    // false, and nothing appended, for a row of more.
    bool appendRow(const QString &text);
    // The same for a row that is UTF-8 already (RadekUtf8): the model shares its text.
    bool appendRowUtf8(const QByteArray &text);
    // Appends the rows of a list (as many cells as there are columns or fewer), each written
    // by its source when first read (ZdrojRadku.h).
    void appendRows(std::shared_ptr<ZdrojRadku> zdroj);
    // Room for n rows in all, so that rows added one by one take no more than they need.
    void reserveRows(int n) { m_rows.reserve(size_t(n)); }
    QString cell(int row, int col) const;
    // The first row below the fixed ones whose cell col reads Klic; 0 when none does. Rows not
    // written yet stay so.
    int najdiRadek(int col, QStringView Klic) const;
    // All cells of a row as views of its UTF-8 text, found in one pass over it.
    void cells(int row, std::vector<QByteArrayView> &out) const;
    // A tab in the text becomes a blank (BunkaMrizky).
    void setCell(int row, int col, const QString &text);

    // A print or an export asks every row whether it is hidden: with none hidden, no row is read.
    bool hidden(int row) const { return m_skrytych > 0 && m_rows[size_t(row)].hidden; }
    void setHidden(int row, bool h);
    bool obrazek(int row, int col) const;
    void setObrazek(int row, int col, bool on);
    // A cell the clerk committed (an edit, a tick) since the row was loaded or saved; the mark
    // moves with its row when the rows are sorted.
    bool upravena(int row, int col) const;
    void setUpravena(int row, int col);
    void zrusUpravy(int row);
    QColor back(int row, int col) const;
    void setBack(int row, int col, const QColor &c);

    // The widget's alignment value of a column (0 to 9) and the centred header of a
    // check-box column.
    int colAlign(int col) const { return m_align[col]; }
    void setColAlign(int col, int value);
    void setHeaderCentred(int col, bool on);
    void setCheckCol(int col, bool on);

    // Rows the views know of; flush() announces the rest.
    int known() const { return m_known; }
    void flush();
    // Cells changed outside the usual notifications (row 0 of the header included).
    void refreshAll();

    // Sorts the rows from `first` on by one column, stably: text in Czech order without
    // regard to case, numbers by value, dates as dates (no date counts as the earliest).
    void sortRows(int first, int col, Razeni kind, bool ascending);

private:
    struct Znacky
    {
        QBitArray obrazky;
        QBitArray upravene;
        QHash<int, QColor> barvy;
    };
    // 40 bytes a row: a table of 100 000 rows takes 4 MB.
    struct Radek
    {
        QByteArray text;
        std::unique_ptr<Znacky> znacky;
        quint32 obrazky = 0;   // the ticks of the first 32 columns, the further ones in znacky
        int zdroj : 31 = -1;   // the row of m_zdroj not written yet
        unsigned hidden : 1 = 0;
    };
    Znacky &znacky(int row);
    void announce(int first, int last);
    // The row's text, written by the source first when it is not yet.
    const QByteArray &text(int row) const;
    // Cell col of a row; of a row not written yet, that cell alone from the source, the row
    // left unwritten. Valid until the next read.
    QByteArrayView bunka(int row, int col) const;
    // Calls f(i, cell, vRadku) for cell col of each of the n rows from first on, as bunka() reads
    // it: vRadku when the cell lies in its row's text, else it is valid only during the call.
    template <typename F>
    void zaBunkami(int first, int n, int col, F f) const;
    // Cell col of the n rows from first on: the cells of rows not written yet are copied into Kopie.
    std::vector<QByteArrayView> sloupec(int first, int n, int col, QByteArray &Kopie) const;
    // The sort key of cell col of the n rows from first on, read by Funkce.
    template <typename Klic>
    std::vector<Klic> klice(int first, int n, int col, Klic (*Funkce)(QStringView)) const;
    void uvolniOd(int row);

    // A row of a source is written when first read, also through a const reader.
    mutable std::vector<Radek> m_rows;
    mutable std::shared_ptr<ZdrojRadku> m_zdroj;
    mutable int m_cekajici = 0;   // rows of m_zdroj not written yet
    int m_skrytych = 0;   // rows hidden
    int m_cols = 0;
    int m_known = 0;
    int m_fixedRows = 0;
    std::vector<int> m_align;
    std::vector<bool> m_headerCentred;
    std::vector<bool> m_checkCol;
};
