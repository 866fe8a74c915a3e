#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>
#include "GridData.h"
#include "helpers/VexExport.h"

class ZdrojRadku;

class GridModel;
class GridView;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTimer;

// One column of a layout: the host's own (ColsDefault) or the one in force (ColsLoaded).
struct ColLayout
{
    QString Data;      // the column's data field
    int Width = 0;     // twips
    QString Caption;
    QString Align;     // alignment letter
};

// The editable grid that the program's registers, lists and editors host.
//
// The host drives it through the members below. A property X reads as X() and is set with
// setX(...); a property with an index takes the index first and the value last
// (setColWidth(col, twips), setTMatrix(row, col, text), setSortCol(pAsc, col)).
// Rows and columns count from 0, row 0 being the header row; widths and heights are twips.
// A row or column number out of range raises KelvorError, as the table widget's own errors do.
//
// Events are signals. Those with an argument by reference (Cancel, ExtTisk, AddString,
// aDefHeader, cWhere) must be connected directly (the default within one thread): the
// control reads the host's answer back when the signal returns. Tisk is also a method, so
// connect to the event with qOverload<bool &>(&KelvorEdit::Tisk).
//
// The user edits cells in update mode (Edited 0 or 1) with the text editor txtEdit or, on a
// column with a code list, the list cmbEdit; in browse mode (Edited 2) typing searches the
// sort column. The column menu (a right click on the header) builds selection conditions,
// sorts, sums, hides columns, prints, exports and asks the host to reload.
//
// In browse mode the grid applies the user's stored column layout while the host defines
// its columns, and stores it when the host form goes: the grid watches the form's hiding
// itself (UlozSloupce stores it at any other time).
class VEXEDIT_EXPORT KelvorEdit : public QWidget, public GridData
{
    Q_OBJECT
public:
    explicit KelvorEdit(QWidget *parent = nullptr);
    ~KelvorEdit() override;

    // --- Properties ---
    bool WordWrap() const;
    void setWordWrap(bool v);
    QString WhereText() const;
    void setWhereText(const QString &v);
    QString WhereRep() const { return m_whereRep; }
    void setWhereRep(const QString &v) { m_whereRep = v; }
    QString Where() const { return m_where; }
    void setWhere(const QString &v) { m_where = v; }
    QString UserName() const { return m_userName; }
    void setUserName(const QString &v) { m_userName = v; }
    // The columns shown in the row tooltip; on only with at least two.
    void setToolTip(const QList<int> &Columns);
    using QWidget::setToolTip;
    int TopRow() const;
    int FirstRow() const;
    QString RData(int pCol) const;
    void setRData(int pCol, const QString &v);
    QString TMatrix(int pRow, int pCol) const override;
    // The first data row whose cell pCol reads Text; 0 when none does.
    int NajdiRadek(int pCol, const QString &Text) const;
    void setTMatrix(int pRow, int pCol, const QString &v);
    // The cells the clerk committed (an edit left, also with the text it showed, a tick) since
    // the row was loaded or saved: a save writes only their columns of a changed row. A host
    // that writes a cell for the clerk (UpdateFlg) marks it with OznacUpravu, which marks the
    // row changed too; ZrusUpravy forgets a row's marks once it is saved.
    bool Upravena(int pRow, int pCol) const;
    void OznacUpravu(int pRow, int pCol);
    void ZrusUpravy(int pRow);
    int SortCol() const { return m_sortCol; }
    void setSortCol(bool pAsc, int v);
    void SetRecords(const QString &v);
    // The database for the stored layouts and the code lists; the grid never closes it.
    void SetData(const QSqlDatabase &d);
    int RowSel() const;
    void setRowSel(int v);
    int Rows() const override;
    void setRows(int v);
    int ActiveRows() const;
    int RowHeight() const { return m_rowHeight; }
    void setRowHeight(int v);
    int Row() const { return m_row; }
    void setRow(int v);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool v);
    bool MergeRow(int Index) const;
    void setMergeRow(int Index, bool v);
    bool MergeCol(int Index) const;
    void setMergeCol(int Index, bool v);
    int MergeCells() const { return m_mergeCells; }
    void setMergeCells(int v);
    bool IsChanged() const { return m_isChanged; }
    void setIsChanged(bool v) { m_isChanged = v; }
    QString GridName() const;
    void setGridName(const QString &v);
    QVariant GetCol(int pData, int pIndex) const;
    int FreezeRows() const;
    void setFreezeRows(int v);
    int FreezeCols() const;
    void setFreezeCols(int v);
    QFont Font() const;
    void setFont(const QFont &f);
    int FocusRect() const;
    void setFocusRect(int v);
    void setFirstCol(int v);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int v);
    void setEnableSetupCols(bool v);
    void setEnableHideCol(bool v);
    bool EnableSort() const;
    void setEnableSort(bool v);
    bool EnableSelect() const;
    void setEnableSelect(bool v);
    int Edited() const { return m_edited; }
    void setEdited(int v);
    bool DeletedRow(int pRow) const;
    int ColWidth(int pIndex) const override;
    void setColWidth(int pIndex, int v);
    int Cols() const override;
    void setCols(int v);
    bool ColEditable(int pIndex) const;
    void setColEditable(int pIndex, bool v);
    // The widget's alignment value (1 left, 4 centre, 7 right, ...). Read through the
    // print and export interface (const) the same name gives the alignment letter.
    int ColAlign(int pIndex);
    void setColAlign(int pIndex, int v);
    int Col() const { return m_col; }
    void setCol(int v);
    void setCmdDelVisible(bool v);
    void setCmdAddVisible(bool v);
    QString AddString() const { return m_addString; }
    void setAddString(const QString &v) { m_addString = v; }
    bool AddError() const { return m_addError; }
    void AddData(const QString &Text);
    // The same for a row already in UTF-8, as the grid keeps it.
    void AddDataUtf8(const QByteArray &Text);
    // The rows of a list in one piece: written by their source when first read
    // (GridModel::appendRows), or added as AddData adds each, up to the first refused.
    void AddRows(std::shared_ptr<ZdrojRadku> Radky);
    // A fill of the rows (NaplnMrizku) starts and gets its number. A fill that starts while an
    // earlier one lets events through replaces it: the earlier one then sees another number in
    // Naplneni() and adds no more rows.
    int ZacniNaplneni() { return ++m_naplneni; }
    int Naplneni() const { return m_naplneni; }

    // --- Methods ---
    void Add();
    void Delete();
    void HideRow();
    void ResetImg(int pCol);
    void SetImg(int pRow, int pCol);
    void Tisk();
    void HighlightRow(int pRow = 0, long pColor = 0xC0C000);
    void HighlightCols(int pStartCol = 0, int pEndCol = 0, long pColor = 0xC0C000);
    void SetCol(int pIndex, const QString &pCaption, int pWidth, const QString &pAlign, const QString &pData,
                const QString &pDataType, int pMaxLen, const QString &pFormat = QString(), bool pCisel = false,
                bool PEdit = true, const QVariant &pUpdateFlg = true);
    void SetMenu(int pIndex, const QString &pCaption, bool pEnable = true);
    void Ciselnik(int pIndex, const QString &pSql, int pMaxLen);
    void CiselnikNapln(int pIndex, const QString &pValue);
    void SortFlg(int SortCol = -1);
    // The table takes the focus, so that the next key goes to the current cell (setFocus()
    // does the same).
    void SetFocus();

    // The code lists: attribute 1 the SELECT, 2 the length of the stored code; and the
    // fixed values of a column.
    QVariant CiselnikDefs(int pData, int pIndex) const;
    QStringList CiselnikValues(int pIndex) const;

    // The handlers of the table and of the text editor; a call acts as the user's key or
    // click. Key codes are those of the old control: 13 Enter, 27 Esc, 8 Backspace,
    // 32 Space, 38 Up, 40 Down, else the typed character.
    void flg_KeyPress(int &KeyAscii);
    void flg_DblClick();
    void txtEdit_KeyPress(int &KeyAscii);
    void txtEdit_KeyDown(int &KeyCode, int &Shift);
    void flg_GotFocus();
    void flg_LeaveCell();

    // The host's layout and the layout in force, one entry per column (browse mode).
    const QList<ColLayout> &ColsDefault() const { return m_colsDefault; }
    const QList<ColLayout> &ColsLoaded() const { return m_colsLoaded; }

    // Stores the user's column layout (browse mode only); the host form calls it while it
    // closes and the database is still open. A failure is said under the host's caption.
    void UlozSloupce();

    // --- What the print preview and the export read ---
    int RowHeight(int row) const override;
    QString ColDataType(int col) const override;
    QString ColAlign(int col) const override;
    QString HostCaption() const override;
    QString PopisVyberu() const override { return m_popisVyberu; }

signals:
    void ColChange();
    void RowChange();
    void RowColChange();
    void BeforeChange(const QVariant &OldValue, const QVariant &NewValue, bool &Cancel);
    void BeforeEdit(const QVariant &OldValue, bool &Cancel);
    void Change(const QVariant &OldValue, const QVariant &NewValue);
    void Vybrano(QString &cWhere);
    void Record(int Index);
    void Refresh();
    void Tisk(bool &ExtTisk);
    void UpdateFlg(const QString &Prijmeni);
    void Click();
    void DblClick();
    void TxtDblClick(const QString &Text);
    void AddRow(QString &AddString);
    void Konec();
    void Vyber();
    void Smazat(bool &Cancel);
    void Smazano();
    void MouseUp(int Button, int Shift, float X, float Y);
    void ChangeHeader();
    // Also the method: the column set-up dialog calls it so that the host may replace the
    // default layout it offers.
    void DefaultHeader(QList<ColLayout> &aDefHeader);
    void BeforeSort(int Col);
    void AfterSort(int Col);
    // The focus came into the control (the table, an editor) from another control of the
    // form, or left it for one; moves inside the control and to other windows raise neither.
    void GotFocus();
    void LostFocus();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // Column definition (ColDefs), attributes 1 to 8.
    struct ColDef
    {
        QString Data;
        QString DataType;
        int MaxLen = 0;
        bool Cisel = false;
        QString Format;
        bool Edit = true;
        QVariant UpdateFlg = true;
        QString Align;
    };

    int px(int twips) const;
    int twips(int px) const;
    void nastavVyskuRadkuPx(int px);
    void checkRow(int row) const;
    void checkCol(int col) const;
    QWidget *hostForm() const;
    void watchHostForm();
    void rozmisti();
    void umistiTlacitka();
    void zobraz();
    void zobrazRadky();
    void promitni();
    void promitniPozdeji();
    void presun(int row, int col, bool report);
    void nastavBunku(int row, int col, bool report);
    void bunkaZmenena();
    void fokusZmenen(QWidget *now);
    int sloupecProPsani() const;
    void vyberRadku();
    void obrazek(int row, int col);
    void nastavSirku(int col, int twips);
    void nastavZarovnani(int col, int value);
    void zaskrtavaciSloupec(int col);
    void nastavRozlozeni(int col);
    void spoj();
    void ukazSpoje(bool Znovu);
    void razeni(int col, bool ascending);
    QString pismenoZarovnani(int col) const;
    QSqlDatabase databaze() const;

    // Editing
    const ColDef *definice(int col) const;
    void vstupDoBunky();
    void dalsiBunka();
    void EditujBunku(QWidget *editor, int KeyAscii);
    void KlavesaEditoru(QWidget *editor, int KeyCode);
    // Commits the open editor; false when the value was refused (the cell keeps its text).
    bool UlozBunku();
    bool datumOdmitnuto();
    QString novyText(const ColDef &d, int col, const QString &typed) const;
    void oznacZmenu(int row);
    void skryjEditory();
    void prepniZaskrtnuti();
    void HledejRadek();
    void smaz(bool shift);

    // Mouse and menus
    void mys(QMouseEvent *e, int row, int col, QPoint pos, bool &konec);
    void menuSloupce(QPoint globalPos);
    void menuZaznamu(int row, int col, QPoint globalPos);
    void vyber(bool rozsirit);
    void zrusVyber();
    void suma();
    void tridMenu(bool ascending);
    void skryjSloupec();
    void exportXls();
    void nastaveniPrehledu();
    void zobrazTip();

    GridModel *m_model;
    GridView *flg;
    QLineEdit *txtEdit;
    QComboBox *cmbEdit;
    QPushButton *cmdAdd;
    QPushButton *cmdDel;
    QLabel *lblRecord;
    QLabel *lblSeek;
    QLabel *lbl;
    QMenu *Popup_Fce;
    QMenu *Popup_Record;
    QAction *mnuPolozka, *m1, *mnuVyber, *mnuZmenVyber, *mnuZrusVyber, *mnuSuma, *mnuSortAsce, *mnuSortDesc;
    QAction *m2, *mnuHideCol, *mnuSHcol, *m3, *mnuTisk, *mnuXLS, *mnuRefresh;
    QMap<int, QAction *> m_record;
    QFrame *fraToolTip;
    QLabel *lblToolTip1;
    QLabel *lblToolTip2;
    QTimer *tmrToolTip;

    std::vector<ColDef> m_colDefs;
    std::vector<int> m_width;            // twips, per column
    std::vector<bool> m_mergeCol;
    std::vector<bool> m_mergeRow;        // per row, by row number
    // The merged cells that spoj worked out. The view keeps each span in maps of maps, at a cost
    // that grows faster than the rows: a long list gives it only those near the rows it shows.
    struct Spoj { int row, col, rows, cols; };
    std::vector<Spoj> m_spoje;
    int m_spojeOd = 0, m_spojeDo = -1;   // the rows whose spans the view holds
    struct CiselnikDef { QString Sql; int MaxLen = 0; };
    std::vector<CiselnikDef> m_ciselnikDefs;
    std::vector<QStringList> m_ciselnikValues;
    std::vector<int> m_zCols;            // the check-box columns, ascending
    QList<ColLayout> m_colsDefault;
    QList<ColLayout> m_colsLoaded;
    QList<int> m_toolTip;
    bool m_toolTipOn = false;

    QString m_connection;                // the host's database, by connection name
    QString m_userName;
    QString m_gridName;                  // set by the host; empty: the default name
    QPointer<QWidget> m_form;            // the host form whose closing stores the layout
    int m_edited = 0;
    QString m_addString;
    bool m_addError = false;
    int m_naplneni = 0;                  // the number of the last fill of the rows
    bool m_isChanged = false;
    int m_firstCol = 0;
    int m_sortCol = 0;
    bool m_sortAsc = true;
    bool m_sortUlozen = false;           // a sort column and direction are in force
    bool m_maFokus = false;              // the focus is inside the control
    QString m_where, m_whereRep, m_popisVyberu;
    bool m_fillStyleHost = false;
    int m_fillStyle = 1;
    int m_selectionMode = 0;             // 0 free, 1 whole rows
    int m_fixedCols = 0;
    int m_rowHeight = 0;                 // twips; 0: from the font
    int m_vyskaRadku = 0;                // twips, as the rows are shown
    int m_mergeCells = 0;
    bool m_redraw = true;
    bool m_spojit = false;               // spans to be worked out again
    bool m_setting = false;              // the program moves the view's current cell
    bool m_promitnout = false;           // the current cell is to be shown when events run

    int m_row = 0, m_col = 0;            // the current cell
    int m_rowSel = 0, m_colSel = 0;      // the other corner of the selection
    int m_remRow = 0, m_remCol = 0;      // the cell last reported to the host
    int m_flgWidth = 0;                  // twips
    int m_flgLeft = 60, m_flgTop = 60, m_flgHeight = 0;

    int m_editRow = 0, m_editCol = 0;    // the cell under the open editor
    QColor m_editBack;                   // its own background, given back when it closes
    bool m_ukladam = false;              // a commit is running
    bool m_vybrano = false;              // the clerk chose an item in the open list
    int m_mysRow = -1, m_mysCol = -1;    // the cell under the pointer at the last mouse event
    int m_menuRow = 0, m_menuCol = 0;    // the cell of the last mouse-down
    bool m_klik = false;                 // a left button went down on the table
};
