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
// of its own, a row added the one it came with. The table holds 24 bytes a row: the text and the
// ticks of the first 32 columns. What few rows carry besides (a colour, an edit's marks, a tick
// beyond the 32nd column, hidden) lies in a second table, made once a row needs it. The fixed rows
// are rows like the others: the view hides them and shows row 0 as its header.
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
    // Appends the rows of a list, which its source wrote with as many cells as there are columns
    // or fewer (ZdrojRadku.h); the rows share their source's blocks.
    void appendRows(ZdrojRadku &zdroj);
    // Room for n rows in all, so that rows added one by one take no more than they need.
    void reserveRows(int n) { m_rows.reserve(size_t(n)); }
    // The rows the table has room for now: a list cleared gives its room back.
    qsizetype mistoRadku() const { return qsizetype(m_rows.capacity()); }
    // Row r's text in UTF-8, sharing its block (a list read again shares the rows that stayed).
    QByteArray radekUtf8(int r) const { return m_rows[size_t(r)].kopie(); }
    QString cell(int row, int col) const;
    // The first row below the fixed ones whose cell col reads Klic; 0 when none does. Rows not
    // written yet stay so.
    int najdiRadek(int col, QStringView Klic) const;
    // All cells of a row as views of its UTF-8 text, found in one pass over it.
    void cells(int row, std::vector<QByteArrayView> &out) const;
    // A tab in the text becomes a blank (BunkaMrizky).
    void setCell(int row, int col, const QString &text);

    // A print or an export asks every row whether it is hidden: with none hidden, no row is read.
    bool hidden(int row) const { return m_skrytych > 0 && znacky(row) && znacky(row)->skryty; }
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
        bool skryty = false;
    };
    // A row's text, which shares its allocation as a QByteArray does (mostly a block of its list,
    // BlokyRadku), and the ticks of the first 32 columns, in 24 bytes.
    class Radek
    {
    public:
        Radek() = default;
        explicit Radek(QByteArray Text);
        Radek(Radek &&o) noexcept;
        Radek &operator=(Radek &&o) noexcept;
        ~Radek();
        QByteArrayView text() const { return QByteArrayView(m_text, qsizetype(m_delka)); }
        QByteArray kopie() const;
        // The ticks of the first 32 columns, the further ones in Znacky.
        quint32 obrazky() const { return m_obrazky; }
        quint32 &obrazky() { return m_obrazky; }

    private:
        QTypedArrayData<char> *m_d = nullptr;   // what holds the text; none for a text that is not
        const char *m_text = nullptr;           // held (fromRawData) or empty
        quint32 m_delka = 0;
        quint32 m_obrazky = 0;
    };
    // Row's marks, made when first needed.
    Znacky &znacky(int row);
    const Znacky *znacky(int row) const { return size_t(row) < m_znacky.size() ? m_znacky[size_t(row)].get() : nullptr; }
    void announce(int first, int last);
    // Cell col of a row.
    QByteArrayView bunka(int row, int col) const { return pole(m_rows[size_t(row)].text(), col); }
    static QByteArrayView pole(QByteArrayView text, int c);
    // The sort key of cell col of the n rows from first on, read by Funkce.
    template <typename Klic>
    std::vector<Klic> klice(int first, int n, int col, Klic (*Funkce)(QStringView)) const;

    std::vector<Radek> m_rows;
    // The marks of each row, as many as rows once any row has some, else none.
    std::vector<std::unique_ptr<Znacky>> m_znacky;
    int m_skrytych = 0;   // rows hidden
    int m_cols = 0;
    int m_known = 0;
    int m_fixedRows = 0;
    std::vector<int> m_align;
    std::vector<bool> m_headerCentred;
    std::vector<bool> m_checkCol;
};
