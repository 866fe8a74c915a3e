// KelvorEdit: the rows and columns of the host protocol, the column definitions with the
// user's stored layout, and the code lists.
#include "KelvorEdit.h"
#include "GridModel.h"
#include "GridView.h"
#include "helpers/Kody.h"
#include "helpers/KelvorError.h"
#include "SGrid.h"
#include "core/data/Database.h"
#include "helpers/Prompt.h"
#include <QHeaderView>

namespace {

// The width of a column the host has not defined yet, in twips.
constexpr int VychoziSirka = 960;

} // namespace

// Keeps the row and column counts, sizes and alignments, the column definitions and the code
// lists. setCols() sizes m_width, m_mergeCol and m_ciselnikValues to the column count, while
// m_colDefs and m_ciselnikDefs are sized by their own calls and may differ in length. The host
// therefore sets the columns first, then defines them with SetCol(). In browse mode SetCol() also
// lays the user's stored layout over the host's, and UlozSloupce() writes the widths back.
int KelvorEdit::Rows() const
{
    return m_model->rows();
}

void KelvorEdit::setRows(int v)
{
    m_setting = true;
    m_model->setRows(v);
    m_setting = false;
    m_spojit = true;
    // The current cell and the selection end are pulled back to the last row, or to 0 in an empty
    // grid: with v 5, row 7 becomes 4.
    if (m_row >= v || m_rowSel >= v) {
        m_rowSel = std::min(m_rowSel, std::max(v - 1, 0));
        m_row = std::min(m_row, std::max(v - 1, 0));
        bunkaZmenena();
    }
    if (m_redraw)
        zobraz();
}

int KelvorEdit::Cols() const
{
    return m_model->cols();
}

void KelvorEdit::setCols(int v)
{
    const int old = m_model->cols();
    m_setting = true;
    m_model->setCols(v);
    m_setting = false;
    flg->setFixedCols(m_fixedCols);
    m_width.resize(size_t(std::max(v, 0)), VychoziSirka);
    m_mergeCol.resize(size_t(std::max(v, 0)), false);
    // resize() gave the added columns their width in m_width only; this hands it to the view.
    // Going from 3 to 5 columns sets 3 and 4, and a smaller count sets none.
    for (int c = old; c < v; ++c)
        nastavSirku(c, VychoziSirka);
    // A new column count empties every fixed value list.
    m_ciselnikValues.assign(size_t(std::max(v, 0)), QStringList());
    if (m_col >= v || m_colSel >= v) {
        m_colSel = std::min(m_colSel, std::max(v - 1, 0));
        m_col = std::min(m_col, std::max(v - 1, 0));
        bunkaZmenena();
    }
    m_spojit = true;
    if (m_redraw)
        zobraz();
}

int KelvorEdit::FreezeRows() const
{
    return m_model->fixedRows();
}

void KelvorEdit::setFreezeRows(int v)
{
    // The count is first raised to one row beyond the fixed ones, and the last call cuts it back
    // to v. Only the fixed rows remain, so this belongs before any data is loaded.
    setRows(v + 1);
    m_model->setFixedRows(v);
    flg->setHeaderShown(v > 0);
    // Fixed rows are drawn by the header, so the body hides them along with the rows hidden in the
    // model.
    for (int r = 0; r < m_model->known(); ++r)
        flg->setRowHiddenAll(r, m_model->hidden(r) || r < v);
    setRows(v);
}

int KelvorEdit::FreezeCols() const
{
    return m_fixedCols;
}

void KelvorEdit::setFreezeCols(int v)
{
    // As with the rows, exactly v columns remain afterwards, so the host sets the full column
    // count after this call. setCols() also empties the fixed value lists.
    setCols(v + 1);
    m_fixedCols = v;
    flg->setFixedCols(v);
    setCols(v);
}

int KelvorEdit::RowHeight(int row) const
{
    checkRow(row);
    if (m_model->hidden(row))
        return 0;
    return m_vyskaRadku;
}

void KelvorEdit::setRowHeight(int v)
{
    m_rowHeight = v;
    // m_rowHeight keeps the value asked for, but the rows never get lower than the font needs: a
    // font 16 pixels high gives at least 20.
    nastavVyskuRadkuPx(std::max(px(v), QFontMetrics(flg->font()).height() + 4));
}

int KelvorEdit::ColWidth(int pIndex) const
{
    checkCol(pIndex);
    return m_width[size_t(pIndex)];
}

void KelvorEdit::setColWidth(int pIndex, int v)
{
    checkCol(pIndex);
    nastavSirku(pIndex, v);
}

// m_width keeps the width in twips as given, while the view gets pixels. A positive width is at
// least 1 pixel, so a very narrow column does not vanish; 0 or less hides it.
void KelvorEdit::nastavSirku(int col, int tw)
{
    m_width[size_t(col)] = tw;
    flg->setColumnWidthPx(col, tw > 0 ? std::max(px(tw), 1) : 0);
}

// The two one-argument overloads differ in const: a call on a non-const grid picks this one and
// gets the model's number, a call on a const grid gets the letter.
int KelvorEdit::ColAlign(int pIndex)
{
    checkCol(pIndex);
    return m_model->colAlign(pIndex);
}

void KelvorEdit::setColAlign(int pIndex, int v)
{
    checkCol(pIndex);
    nastavZarovnani(pIndex, v);
}

void KelvorEdit::nastavZarovnani(int col, int value)
{
    m_model->setColAlign(col, value);
}

// What print and export read: the alignment in force, as the user may have changed it.
QString KelvorEdit::ColAlign(int col) const
{
    return col >= 0 && col < int(m_colDefs.size()) ? pismenoZarovnani(col) : QString();
}

// An undefined column gives an empty type instead of an error, whereas ColEditable() throws.
QString KelvorEdit::ColDataType(int col) const
{
    return col >= 0 && col < int(m_colDefs.size()) ? m_colDefs[size_t(col)].DataType : QString();
}

bool KelvorEdit::ColEditable(int pIndex) const
{
    if (pIndex < 0 || pIndex >= int(m_colDefs.size()))
        throw KelvorError(9, "KelvorEdit", "Sloupec není definován.");
    return m_colDefs[size_t(pIndex)].Edit;
}

void KelvorEdit::setColEditable(int pIndex, bool v)
{
    if (pIndex < 0 || pIndex >= int(m_colDefs.size()))
        throw KelvorError(9, "KelvorEdit", "Sloupec není definován.");
    m_colDefs[size_t(pIndex)].Edit = v;
    // The frame is worked out again for the current column, which need not be the one just
    // changed.
    if (m_edited < 2) {
        const bool editable = m_col < int(m_colDefs.size()) && m_colDefs[size_t(m_col)].Edit;
        flg->setFocusRect(editable ? 2 : 0);
    }
}

// --- Column definitions ---

void KelvorEdit::SetCol(int pIndex, const QString &pCaption, int pWidth, const QString &pAlign, const QString &pData,
                        const QString &pDataType, int pMaxLen, const QString &pFormat, bool pCisel, bool PEdit,
                        const QVariant &pUpdateFlg)
{
    checkCol(pIndex);
    // The caption is written into row 0, so that row must exist before a column is defined.
    checkRow(0);
    // This also shrinks: defining column 1 when five are defined leaves two. Columns must
    // therefore be defined in ascending order.
    m_colDefs.resize(size_t(pIndex) + 1);
    ColDef &d = m_colDefs[size_t(pIndex)];
    d.Data = pData;
    d.DataType = pDataType.toUpper();
    d.MaxLen = pMaxLen;
    d.Cisel = pCisel;
    d.Format = pFormat;
    d.Edit = PEdit;
    d.UpdateFlg = pUpdateFlg;

    static const QHash<QString, int> hodnoty = {
        {Zarovnani::Vlevo, 1}, {Zarovnani::Nastred, 4}, {Zarovnani::Vpravo, 7}, {Zarovnani::Skryty, 1}};
    const QString align = pAlign.toUpper();
    // An unknown letter leaves both the model's alignment and the stored letter as they were.
    if (hodnoty.contains(align)) {
        nastavZarovnani(pIndex, hodnoty.value(align));
        d.Align = align;
    }
    m_model->setCheckCol(pIndex, d.DataType == TypSloupce::Zaskrtavaci);
    if (d.DataType == TypSloupce::Zaskrtavaci)
        zaskrtavaciSloupec(pIndex);

    nastavSirku(pIndex, pWidth);
    m_model->setCell(0, pIndex, pCaption);

    // Rebuilt whole, since the resize may have dropped columns and a column may have changed its
    // type. The order is ascending, so back() in AddDataUtf8() is the last check box column.
    m_zCols.clear();
    for (size_t c = 0; c < m_colDefs.size(); ++c)
        if (m_colDefs[c].DataType == TypSloupce::Zaskrtavaci)
            m_zCols.push_back(int(c));

    // Comes last because the width, caption and alignment set above are recorded there as the
    // host's layout.
    if (m_edited >= 2 && objectName() != "PSHinUC")
        nastavRozlozeni(pIndex);
}

// A check-box column: left-bottom cells under a centred header, whatever else is asked.
void KelvorEdit::zaskrtavaciSloupec(int col)
{
    m_colDefs[size_t(col)].Align = Zarovnani::Vlevo;
    nastavZarovnani(col, 2);
    m_model->setHeaderCentred(col, true);
}

// The letter of the alignment in force: "S" and check boxes keep their letter, the others
// follow the widget.
QString KelvorEdit::pismenoZarovnani(int col) const
{
    const ColDef &d = m_colDefs[size_t(col)];
    if (d.Align == Zarovnani::Skryty || d.DataType == TypSloupce::Zaskrtavaci)
        return d.Align;
    switch (m_model->colAlign(col)) {
    case 4: return Zarovnani::Nastred;
    case 7: return Zarovnani::Vpravo;
    default: return Zarovnani::Vlevo;
    }
}

// Browse mode: the host's layout of the column is recorded, the user's stored row applied.
void KelvorEdit::nastavRozlozeni(int col)
{
    const ColDef &d = m_colDefs[size_t(col)];
    if (m_colsDefault.size() <= col)
        m_colsDefault.resize(col + 1);
    // Recorded before the stored row is applied; m_colsLoaded below takes the same fields
    // afterwards, with the layout in force.
    m_colsDefault[col] = {d.Data, m_width[size_t(col)], m_model->cell(0, col), d.Align};

    SGrid::Radek r;
    bool found = false;
    if (Database *db = SGrid::Databaze(m_connection)) {
        try {
            found = SGrid::Nacti(*db, GridName(), m_userName, d.Data, r);
        } catch (const KelvorError &) {
            // The host's layout serves; a database that fails says so at the form's first read.
        }
    }
    if (found) {
        // Each stored value applies on its own; a missing one leaves the host's.
        if (!r.Nazev.isNull() && !r.Nazev.toString().trimmed().isEmpty())
            m_model->setCell(0, col, r.Nazev.toString());
        const QString z = r.Zarovnani.toString().trimmed();
        // A stored letter for none or hidden changes nothing; centre gives 4, right 7 and anything
        // else 1.
        if (!r.Zarovnani.isNull() && z != Zarovnani::Zadne && z != Zarovnani::Skryty)
            nastavZarovnani(col, z == Zarovnani::Nastred ? 4 : z == Zarovnani::Vpravo ? 7 : 1);
        if (!r.ColWidth.isNull())
            nastavSirku(col, r.ColWidth.toInt());
    }
    // The stored row may have set another alignment, so the fixed look of check boxes is put back.
    if (d.DataType == TypSloupce::Zaskrtavaci)
        zaskrtavaciSloupec(col);

    if (m_colsLoaded.size() <= col)
        m_colsLoaded.resize(col + 1);
    m_colsLoaded[col] = {d.Data, m_width[size_t(col)], m_model->cell(0, col), pismenoZarovnani(col)};
}

void KelvorEdit::UlozSloupce()
{
    if (m_edited < 2)
        return;
    Database *db = SGrid::Databaze(m_connection);
    if (!db)
        return;
    const QString grid = GridName();
    // Columns without a definition have no Data name to be stored under, so they are left out.
    const int cols = std::min(Cols(), int(m_colDefs.size()));
    // The widths are saved as any other data: together, and a failure is said (the form
    // closes whatever happens).
    try {
        // An error in any column leaves the block before commit(), so the widths are not stored by
        // halves.
        Transakce t(*db);
        for (int i = 0; i < cols; ++i) {
            const ColDef &d = m_colDefs[size_t(i)];
            const int width = m_width[size_t(i)];
            SGrid::Radek r;
            // A column without a stored row gets one with an empty caption. nastavRozlozeni()
            // ignores an empty caption, so the host's stays in use.
            if (!SGrid::Nacti(*db, grid, m_userName, d.Data, r)) {
                SGrid::Vloz(*db, i, QString(""), d.Align, width, d.Data, grid, m_userName);
                continue;
            }
            // A row stored without a width keeps none, and the column goes on taking the host's
            // width.
            if (r.ColWidth.isNull())
                continue;
            // Writes only a difference: stored 1200 and now 900 stores 900. A hidden column is
            // stored as 0 instead, whatever its present width.
            if (d.Align != Zarovnani::Skryty && width != r.ColWidth.toInt())
                SGrid::NastavSirku(*db, grid, m_userName, d.Data, width);
            if (r.ColWidth.toInt() != 0 && d.Align == Zarovnani::Skryty)
                SGrid::NastavSirku(*db, grid, m_userName, d.Data, 0);
        }
        t.commit();
    } catch (const KelvorError &e) {
        // A layout is none of the clerk's data: when storing it found the connection lost, the
        // loss alone is what the clerk is told.
        if (db->Ztraceno())
            Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, HostCaption());
        else
            ChybaUkladani(e.Description, HostCaption());
    }
}

// Undefined columns and numbers outside 0 to 8 throw, while 0 passes the check and gives an empty
// QVariant.
QVariant KelvorEdit::GetCol(int pData, int pIndex) const
{
    if (pIndex < 0 || pIndex >= int(m_colDefs.size()) || pData < 0 || pData > 8)
        throw KelvorError(9, "KelvorEdit", "Index mimo rozsah.");
    const ColDef &d = m_colDefs[size_t(pIndex)];
    switch (pData) {
    case 1: return d.Data;
    case 2: return d.DataType;
    case 3: return d.MaxLen;
    case 4: return d.Cisel;
    case 5: return d.Format;
    case 6: return d.Edit;
    case 7: return d.UpdateFlg;
    case 8: return d.Align;
    default: return QVariant();
    }
}

// --- Code lists ---

void KelvorEdit::Ciselnik(int pIndex, const QString &pSql, int pMaxLen)
{
    if (pIndex < 0)
        return;
    // Only ever grows, so unlike the column definitions the lists can be given in any order.
    if (int(m_ciselnikDefs.size()) <= pIndex)
        m_ciselnikDefs.resize(size_t(pIndex) + 1);
    m_ciselnikDefs[size_t(pIndex)] = {pSql, pMaxLen};
}

void KelvorEdit::CiselnikNapln(int pIndex, const QString &pValue)
{
    if (pIndex < 0)
        return;
    if (int(m_ciselnikDefs.size()) <= pIndex)
        m_ciselnikDefs.resize(size_t(pIndex) + 1);
    CiselnikDef &d = m_ciselnikDefs[size_t(pIndex)];
    // Without a query EditujBunku() fills the list from the fixed values.
    d.Sql.clear();
    // novyText() cuts a picked text to this length, so it must cover the longest value: after
    // values of 1 and 4 characters it is at least 4.
    d.MaxLen = std::max(d.MaxLen, int(pValue.size()));
    // One list per column of Cols.
    if (pIndex < int(m_ciselnikValues.size()))
        m_ciselnikValues[size_t(pIndex)] << pValue;
}

// A column without a list gives an empty QVariant here, not an error as in GetCol().
QVariant KelvorEdit::CiselnikDefs(int pData, int pIndex) const
{
    if (pIndex < 0 || pIndex >= int(m_ciselnikDefs.size()))
        return QVariant();
    if (pData == 1)
        return m_ciselnikDefs[size_t(pIndex)].Sql;
    if (pData == 2)
        return m_ciselnikDefs[size_t(pIndex)].MaxLen;
    return QVariant();
}

QStringList KelvorEdit::CiselnikValues(int pIndex) const
{
    return pIndex >= 0 && pIndex < int(m_ciselnikValues.size()) ? m_ciselnikValues[size_t(pIndex)] : QStringList();
}
