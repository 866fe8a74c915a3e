// KelvorEdit: cells and rows as the host reads and loads them, and the rows the user adds
// and deletes with the row buttons.
#include "KelvorEdit.h"
#include "ZdrojRadku.h"
#include "GridModel.h"
#include "GridView.h"
#include "helpers/CteniBunek.h"
#include "helpers/Kody.h"
#include "helpers/Prompt.h"
#include <QGuiApplication>
#include <QLabel>

// Reads and writes single cells for the host, loads rows into m_model, and lets the user add and
// delete rows. The batch and text loaders all end in AddDataUtf8(), which reports a refused row
// through m_addError. The last column holds the row's state: deleting writes StavRadku::Smazany
// there and hides the row, so later rows keep their index. The view is told of a row only below
// m_model->known(); the model holds the rest.
QString KelvorEdit::TMatrix(int pRow, int pCol) const
{
    checkRow(pRow);
    checkCol(pCol);
    return m_model->cell(pRow, pCol);
}

int KelvorEdit::NajdiRadek(int pCol, const QString &Text) const
{
    checkCol(pCol);
    return m_model->najdiRadek(pCol, Text);
}

void KelvorEdit::setTMatrix(int pRow, int pCol, const QString &v)
{
    checkRow(pRow);
    checkCol(pCol);
    m_model->setCell(pRow, pCol, v);
    SetImg(pRow, pCol);
    // Merging depends on the cell texts, so a changed text makes it due again. With redraw off
    // only the flag is set here.
    if (m_mergeCells > 0) {
        m_spojit = true;
        if (m_redraw)
            spoj();
    }
}

bool KelvorEdit::Upravena(int pRow, int pCol) const
{
    checkRow(pRow);
    checkCol(pCol);
    return m_model->upravena(pRow, pCol);
}

// Marks a cell as edited without emitting Change. oznacZmenu() also sets the row's state, except
// that a new row stays new.
void KelvorEdit::OznacUpravu(int pRow, int pCol)
{
    checkRow(pRow);
    checkCol(pCol);
    m_model->setUpravena(pRow, pCol);
    oznacZmenu(pRow);
}

void KelvorEdit::ZrusUpravy(int pRow)
{
    checkRow(pRow);
    m_model->zrusUpravy(pRow);
}

QString KelvorEdit::RData(int pCol) const
{
    return TMatrix(m_row, pCol);
}

void KelvorEdit::setRData(int pCol, const QString &v)
{
    checkRow(m_row);
    checkCol(pCol);
    m_model->setCell(m_row, pCol, v);
}

void KelvorEdit::AddData(const QString &Text)
{
    AddDataUtf8(RadekUtf8(Text));
}

void KelvorEdit::AddDataUtf8(const QByteArray &Text)
{
    // Cleared for each row, since AddRows() reads the flag after every call to decide whether to
    // go on.
    m_addError = false;
    if (!m_model->appendRowUtf8(Text)) {
        m_addError = true;
        return;
    }
    const int r = m_model->rows() - 1;
    // The row is already appended when it is checked: columns must be defined and each check box
    // column must exist in the model. Otherwise setRows(r) cuts it off again; with 5 rows before,
    // r is 5 and 5 remain.
    bool ok = !m_colDefs.empty();
    for (int c : m_zCols)
        ok = ok && c < m_model->cols();
    if (!ok) {
        m_model->setRows(r);
        m_addError = true;
        return;
    }
    for (int c : m_zCols)
        obrazek(r, c);
    if (!m_zCols.empty()) {
        nastavBunku(r, m_zCols.back(), false);
        vstupDoBunky();
    }
    if (m_redraw) {
        zobrazRadky();
        promitniPozdeji();
    }
}

void KelvorEdit::AddRows(std::shared_ptr<ZdrojRadku> Radky)
{
    // Without column definitions the batch is refused before a row is read. A later refusal leaves
    // the rows already added in place.
    m_addError = m_colDefs.empty();
    if (m_addError)
        return;
    // Checked one by one as rows added alone, stopping at the first refused.
    m_model->reserveRows(m_model->rows() + Radky->pocet());
    for (int i = 0; i < Radky->pocet() && !m_addError; ++i)
        AddDataUtf8(Radky->radek(i));
}

// The tick shows for exactly "A" (Zaskrtnuti::Ano).
void KelvorEdit::obrazek(int row, int col)
{
    m_model->setObrazek(row, col, m_model->cell(row, col) == Zaskrtnuti::Ano);
}

void KelvorEdit::SetImg(int pRow, int pCol)
{
    checkRow(pRow);
    checkCol(pCol);
    if (ColDataType(pCol) != TypSloupce::Zaskrtavaci)
        return;
    obrazek(pRow, pCol);
    // The frame follows the mode here, not the Edit flag of the current column as in
    // vstupDoBunky().
    const bool browse = m_edited >= 2;
    flg->setFocusRect(browse ? 0 : 2);
    m_fillStyle = browse ? 0 : 1;
}

void KelvorEdit::ResetImg(int pCol)
{
    checkCol(pCol);
    if (ColDataType(pCol) != TypSloupce::Zaskrtavaci)
        return;
    for (int r = 0; r < m_model->rows(); ++r)
        obrazek(r, pCol);
    const bool browse = m_edited >= 2;
    flg->setFocusRect(browse ? 0 : 2);
    m_fillStyle = browse ? 0 : 1;
}

// Goes by the state column, not by hidden(), so a row hidden by HideRow() still counts. 0 means no
// such row, as the search starts at 1; with row 1 deleted and row 2 not, the result is 2.
int KelvorEdit::FirstRow() const
{
    const int rows = m_model->rows(), last = m_model->cols() - 1;
    if (rows <= 1 || last < 0)
        return 0;
    for (int r = 1; r < rows; ++r)
        if (m_model->cell(r, last) != StavRadku::Smazany)
            return r;
    return 0;
}

int KelvorEdit::ActiveRows() const
{
    int n = 0;
    for (int r = m_model->fixedRows(); r < m_model->rows(); ++r)
        if (!m_model->hidden(r))
            ++n;
    return n;
}

// Answers from the hidden flag, so a row hidden by HideRow() is reported just like one deleted by
// smaz().
bool KelvorEdit::DeletedRow(int pRow) const
{
    checkRow(pRow);
    return m_model->hidden(pRow);
}

void KelvorEdit::HideRow()
{
    checkRow(m_row);
    m_model->setHidden(m_row, true);
    if (m_row < m_model->known())
        flg->setRowHiddenAll(m_row, true);
}

// --- Rows added and deleted in the grid ---

void KelvorEdit::Add()
{
    lblRecord->hide();
    // A preset m_addString wins; otherwise the host fills the text through AddRow. If it stays
    // empty, no row is added and nothing is said.
    QString text = m_addString;
    if (text.isEmpty()) {
        emit AddRow(text);
        if (text.isEmpty())
            return;
    }
    if (!m_model->appendRow(text)) {
        Prompt::MsgBox("Další řádek nelze přidat.", Prompt::OkOnly, Prompt::Exclamation, "Přidání řádku");
        return;
    }
    const int r = m_model->rows() - 1;
    for (int c : m_zCols) {
        if (c >= m_model->cols())
            continue;
        presun(r, c, false);
        obrazek(r, c);
    }
    zobraz();
    presun(r, sloupecProPsani(), true);
    flg->setFocus();
    // The new row may lie beyond the rows known to the view, so the scroll stops at the last known
    // one: row 120 with 100 known scrolls to 99.
    flg->scrollTo(m_model->index(std::min(m_row, m_model->known() - 1), m_col));
    m_isChanged = true;
    emit Change(QString(""), QString(""));
}

// The column a new row is typed into: the first shown column that can be edited, so that
// the first key starts the edit; else the first shown one; else column 0.
int KelvorEdit::sloupecProPsani() const
{
    // With one fixed column and widths 500, 0, 800, 600, column 1 is passed over as hidden. If
    // only column 3 is editable the result is 3; if none is, it is 2.
    int shown = -1;
    for (int c = std::min(m_fixedCols, m_model->cols() - 1); c < m_model->cols(); ++c) {
        if (m_width[size_t(c)] <= 0)
            continue;
        const ColDef *d = definice(c);
        if (d && d->Edit)
            return c;
        if (shown < 0)
            shown = c;
    }
    return std::max(shown, 0);
}

void KelvorEdit::Delete()
{
    smaz(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

// Shift held deletes a single row without asking.
void KelvorEdit::smaz(bool shift)
{
    const int state = m_model->cols() - 1;
    if (m_row <= 0 || state < 0 || m_model->cell(m_row, state) == StavRadku::Smazany) {
        Prompt::Beep();
        return;
    }
    bool cancel = false;
    // The host can veto before the user is asked anything.
    emit Smazat(cancel);
    if (cancel)
        return;
    // A selection end other than the current row means several rows are marked; that question is
    // asked even with Shift held.
    const bool marked = m_rowSel != m_row;
    int answer = Prompt::Yes;
    if (marked)
        answer = Prompt::MsgBox("Zrušit všechny označené řádky?", Prompt::YesNo, Prompt::NoIcon, "Aktualizace");
    else if (!shift)
        answer = Prompt::MsgBox("Opravdu zrušit řádek?", Prompt::YesNo, Prompt::NoIcon, "Aktualizace");
    if (answer != Prompt::Yes)
        return;

    lblRecord->hide();
    // The bounds are taken before the loop, because presun() moves the current cell on each pass.
    const int row = m_row, col = m_col;
    const int from = std::min(m_row, m_rowSel), to = std::max(m_row, m_rowSel);
    for (int r = from; r <= to; ++r) {
        presun(r, col, false);
        for (int c : m_zCols)
            if (c < m_model->cols())
                m_model->setObrazek(r, c, false);
        // Emitted while the row is current and before its state is overwritten, so a handler can
        // still read the row through RData() with its former state.
        emit Smazano();
        m_model->setCell(r, state, StavRadku::Smazany);
        m_model->setHidden(r, true);
        if (r < m_model->known())
            flg->setRowHiddenAll(r, true);
    }
    presun(row, col, false);
    flg->setFocus();

    // Stand on the nearest shown row above, else below, else on the header.
    int target = 0;
    // With rows 3 and 4 just deleted from row 4, the search passes 4 and 3 and stops at 2. If 1
    // and 2 are hidden too, the second loop tries 5 onwards.
    for (int r = row; r >= 1 && target == 0; --r)
        if (!m_model->hidden(r))
            target = r;
    for (int r = row + 1; r < m_model->rows() && target == 0; ++r)
        if (!m_model->hidden(r))
            target = r;
    presun(target, m_col, true);
    if (target < m_model->known())
        flg->scrollTo(m_model->index(target, m_col));

    m_isChanged = true;
    emit Change(QString(""), QString(""));
}
