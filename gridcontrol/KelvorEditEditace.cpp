// KelvorEdit: the keys and double clicks over the rows, the in-cell editors and their
// commit, the check boxes and the search of the browse mode.
#include "KelvorEdit.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/CteniBunek.h"
#include "SGrid.h"
#include "GridModel.h"
#include "GridView.h"
#include "helpers/Hodnoty.h"
#include "helpers/Kody.h"
#include "helpers/Prompt.h"
#include "MezPsani.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <utility>

const KelvorEdit::ColDef *KelvorEdit::definice(int col) const
{
    return col >= 0 && col < int(m_colDefs.size()) ? &m_colDefs[size_t(col)] : nullptr;
}

// Update mode frames the current cell only where it can be edited.
void KelvorEdit::vstupDoBunky()
{
    if (m_edited >= 2)
        return;
    const ColDef *d = definice(m_col);
    const int rect = d && d->Edit ? 2 : 0;
    if (flg->focusRect() != rect)
        flg->setFocusRect(rect);
}

void KelvorEdit::flg_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 27) {
        if (m_edited >= 2)
            emit Konec();
        return;
    }
    if (m_row <= 0 || m_row >= m_model->rows() || m_model->hidden(m_row))
        return;
    const ColDef *d = definice(m_col);
    if (!d)
        return;
    if (!d->Edit) {
        flg->setFocus();
        QCoreApplication::processEvents();
        dalsiBunka();
        return;
    }
    if (m_edited >= 2) {
        QString seek = lblSeek->text();
        if (KeyAscii == 13) {
            if (seek.isEmpty()) {
                emit Vyber();
            } else {
                HledejRadek();
                lblSeek->hide();
            }
        } else if (KeyAscii == 8) {
            if (!seek.isEmpty()) {
                seek.chop(1);
                lblSeek->setText(seek);
                lblSeek->show();
            }
        } else {
            lblSeek->setText(seek + QChar(KeyAscii));
            lblSeek->show();
        }
        return;
    }
    if (d->DataType != TypSloupce::Zaskrtavaci)
        EditujBunku(d->Cisel ? static_cast<QWidget *>(cmbEdit) : txtEdit, KeyAscii);
    else if (KeyAscii == 32)
        prepniZaskrtnuti();
    else
        Prompt::Beep();
}

// The next shown column of the row, else the column FirstCol of the next row.
void KelvorEdit::dalsiBunka()
{
    int row = m_row, col = -1;
    for (int c = m_col + 1; c < m_model->cols() && col < 0; ++c)
        if (m_width[size_t(c)] != 0)
            col = c;
    if (col < 0) {
        if (m_row >= m_model->rows() - 1)
            return;
        row = m_row + 1;
        col = std::min(m_firstCol, m_model->cols() - 1);
    }
    presun(row, col, true);
    if (row < m_model->known())
        flg->scrollTo(m_model->index(row, col));
}

void KelvorEdit::EditujBunku(QWidget *editor, int KeyAscii)
{
    const QString old = m_model->cell(m_row, m_col);
    bool cancel = false;
    emit BeforeEdit(old, cancel);
    if (cancel)
        return;
    m_editRow = m_row;
    m_editCol = m_col;
    m_editBack = m_model->back(m_row, m_col);
    m_model->setBack(m_row, m_col, Qt::white);
    MezPsani(txtEdit, m_colDefs[size_t(m_col)].MaxLen);

    zobraz();
    const QModelIndex index = m_model->index(m_row, m_col);
    flg->scrollTo(index);
    const QRect cell = flg->visualRect(index).translated(flg->viewport()->mapTo(this, QPoint(0, 0)));
    if (editor == cmbEdit) {
        cmbEdit->setGeometry(cell.left() - px(20), cell.top() - px(20), cell.width() + px(20),
                             cmbEdit->sizeHint().height());
        cmbEdit->clear();
        const CiselnikDef c = m_col < int(m_ciselnikDefs.size()) ? m_ciselnikDefs[size_t(m_col)] : CiselnikDef();
        if (c.Sql.left(7).compare("Select ", Qt::CaseInsensitive) == 0) {
            // A list that cannot be read is said, not shown empty; the cell stays as it was.
            try {
                Database *d = SGrid::Databaze(m_connection);
                if (!d)
                    throw KelvorError(Chyba::Pripojeni, "KelvorEdit", "Databáze není otevřena.");
                QSqlQuery q = d->OpenRecordset(c.Sql);
                while (q.next())
                    cmbEdit->addItem(q.value(0).toString().trimmed());
            } catch (const KelvorError &e) {
                m_model->setBack(m_editRow, m_editCol, m_editBack);
                zobraz();
                Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, HostCaption());
                flg->setFocus();
                return;
            }
        } else {
            for (const QString &v : CiselnikValues(m_col))
                if (!v.trimmed().isEmpty())
                    cmbEdit->addItem(v.trimmed());
        }
        cmbEdit->setCurrentIndex(cmbEdit->findText(old, Qt::MatchExactly));
        m_vybrano = false;
    } else {
        // Typing over a cell replaces its text; Enter, Backspace, Space or a double click
        // keep it. The key typed is the clerk's edit: the box is modified (what he types too).
        txtEdit->setText(KeyAscii >= 0 && KeyAscii <= 32 ? old : QString(QChar(KeyAscii)));
        txtEdit->setModified(KeyAscii > 32);
        txtEdit->setGeometry(cell.left() + px(40), cell.top() + px(40), cell.width() - px(40),
                             std::max(cell.height() - px(45), 1));
    }
    editor->show();
    editor->raise();
    editor->setFocus();
    if (editor == txtEdit)
        txtEdit->end(false);
}

// A text in a date cell's editor that is no date (an empty text is taken: no date) is
// refused by its column's name; the editor stays open with what was typed.
bool KelvorEdit::datumOdmitnuto()
{
    const ColDef *d = definice(m_editCol);
    if (!d || d->Cisel || d->DataType != TypSloupce::Datum || !d->UpdateFlg.toBool() || txtEdit->isHidden())
        return false;
    const QString typed = txtEdit->text();
    if (typed.trimmed().isEmpty() || !UpravDatum(typed, Clock::today()).isEmpty())
        return false;
    // The message takes the focus: that is no commit.
    const bool ukladam = std::exchange(m_ukladam, true);
    Prompt::MsgBox(ChybaData(m_model->cell(0, m_editCol)), Prompt::OkOnly, Prompt::Exclamation, HostCaption());
    txtEdit->setFocus();
    txtEdit->selectAll();
    m_ukladam = ukladam;
    return true;
}

void KelvorEdit::KlavesaEditoru(QWidget *editor, int KeyCode)
{
    if ((KeyCode == 13 || KeyCode == 38 || KeyCode == 40) && datumOdmitnuto())
        return;
    switch (KeyCode) {
    case 13:
        flg->setFocus();
        UlozBunku();
        QCoreApplication::processEvents();
        dalsiBunka();
        break;
    case 27:
        editor->hide();
        m_model->setBack(m_editRow, m_editCol, m_editBack);
        flg->setFocus();
        break;
    case 38:
    case 40: {
        flg->setFocus();
        UlozBunku();
        QCoreApplication::processEvents();
        // A deleted row is passed by one more step.
        const int step = KeyCode == 38 ? -1 : 1;
        for (int i = 0; i < 2; ++i) {
            const int row = m_row + step;
            if (row < m_model->fixedRows() || row >= m_model->rows())
                break;
            presun(row, m_col, true);
            if (!m_model->hidden(row))
                break;
        }
        if (m_row < m_model->known())
            flg->scrollTo(m_model->index(m_row, m_col));
        break;
    }
    default:
        break;
    }
}

void KelvorEdit::skryjEditory()
{
    // The focus goes back to the table, not on to the next control of the form.
    const bool focus = txtEdit->hasFocus() || cmbEdit->hasFocus();
    txtEdit->hide();
    cmbEdit->hide();
    if (focus)
        flg->setFocus();
}

// Marks the row changed: a new row stays new.
void KelvorEdit::oznacZmenu(int row)
{
    const int state = m_model->cols() - 1;
    if (m_model->cell(row, state) != StavRadku::Novy)
        m_model->setCell(row, state, StavRadku::Zmeneny);
    m_isChanged = true;
}

// What a cell keeps of a typed or picked value.
QString KelvorEdit::novyText(const ColDef &d, int col, const QString &typed) const
{
    if (d.Cisel) {
        const int delka = col < int(m_ciselnikDefs.size()) ? m_ciselnikDefs[size_t(col)].MaxLen : 0;
        const QString code = typed.left(std::max(delka, 0));
        return d.DataType == TypSloupce::Cislo ? UpravCislo(code, d.Format) : code;
    }
    if (d.DataType == TypSloupce::Cislo)
        return UpravCislo(typed, d.Format);
    if (d.DataType == TypSloupce::Datum)
        return UpravDatum(typed, Clock::today());
    return typed;
}

bool KelvorEdit::UlozBunku()
{
    const int row = m_editRow, col = m_editCol;
    const ColDef *def = definice(col);
    if (m_ukladam || !def || row >= m_model->rows() || col >= m_model->cols() || m_width[size_t(col)] == 0)
        return true;
    // A copy: the host's handlers may define the columns again.
    const ColDef d = *def;
    QWidget *editor = d.Cisel ? static_cast<QWidget *>(cmbEdit) : txtEdit;
    if (editor->isHidden())
        return true;
    m_ukladam = true;
    if (datumOdmitnuto()) {
        // Back on the edited cell, which the editor still covers.
        presun(m_row, col, true);
        presun(row, col, true);
        m_ukladam = false;
        return false;
    }
    const QString old = m_model->cell(row, col);
    // A tab or line break typed or pasted is a blank, as one in a loaded text shows. A list
    // with nothing picked (a stored value outside it) keeps the cell's value.
    const QString typed = d.Cisel && cmbEdit->currentIndex() < 0
                              ? old
                              : JednoradkovyText(d.Cisel ? cmbEdit->currentText() : txtEdit->text());
    bool cancel = false;
    emit BeforeChange(old, typed, cancel);
    if (cancel) {
        skryjEditory();
    } else if (!d.UpdateFlg.toBool()) {
        // The host writes the cell itself.
        skryjEditory();
        emit UpdateFlg(typed);
    } else {
        // A value left as it was keeps its text: a number or date is not written anew. The cell
        // is the clerk's edit when he typed or chose, also the text it showed; an editor opened
        // and left untouched commits nothing of its own.
        const QString text = typed == old ? old : novyText(d, col, typed);
        m_model->setCell(row, col, text);
        const bool upravena = typed != JednoradkovyText(old) || (d.Cisel ? m_vybrano : txtEdit->isModified());
        skryjEditory();
        if (upravena)
            m_model->setUpravena(row, col);
        oznacZmenu(row);
        emit Change(old, text);
    }
    // Back on the edited cell, column first (unless the host reloaded its rows meanwhile).
    if (row < m_model->rows() && col < m_model->cols()) {
        presun(m_row, col, true);
        presun(row, col, true);
        m_model->setBack(row, col, m_editBack);
    }
    m_ukladam = false;
    return !cancel;
}

void KelvorEdit::prepniZaskrtnuti()
{
    const QString old = m_model->cell(m_row, m_col);
    bool cancel = false;
    emit BeforeChange(old, QString(old == Zaskrtnuti::Ano ? Zaskrtnuti::Ne : Zaskrtnuti::Ano), cancel);
    if (cancel)
        return;
    // The picture decides, not the text.
    const bool tick = !m_model->obrazek(m_row, m_col);
    const QString text = tick ? Zaskrtnuti::Ano : Zaskrtnuti::Ne;
    m_model->setObrazek(m_row, m_col, tick);
    m_model->setCell(m_row, m_col, text);
    m_model->setUpravena(m_row, m_col);
    oznacZmenu(m_row);
    emit Change(QString(tick ? Zaskrtnuti::Ne : Zaskrtnuti::Ano), text);
}

// Browse mode: the first row whose text in the sort column begins with the typed text.
void KelvorEdit::HledejRadek()
{
    flg->setUpdatesEnabled(false);
    const QString seek = lblSeek->text();
    if (m_sortCol >= 0 && m_sortCol < m_model->cols()) {
        for (int r = 1; r < m_model->rows(); ++r) {
            if (m_model->cell(r, m_sortCol).left(seek.size()).compare(seek, Qt::CaseInsensitive) == 0) {
                presun(r, m_col, true);
                if (r < m_model->known())
                    flg->scrollTo(m_model->index(r, m_col));
                break;
            }
        }
    }
    Prompt::Beep();
    lblSeek->clear();
    flg->setUpdatesEnabled(m_redraw);
}

void KelvorEdit::flg_DblClick()
{
    const int row = m_mysRow;
    if (m_edited >= 2) {
        if (row >= m_model->fixedRows() && row < m_model->rows())
            emit DblClick();
        return;
    }
    const ColDef *d = definice(m_col);
    if (row <= 0 || m_row <= 0 || m_row >= m_model->rows() || m_model->hidden(m_row) || !d || !d->Edit)
        return;
    if (d->DataType == TypSloupce::Zaskrtavaci)
        prepniZaskrtnuti();
    else
        EditujBunku(d->Cisel ? static_cast<QWidget *>(cmbEdit) : txtEdit, 32);
}

void KelvorEdit::txtEdit_KeyPress(int &KeyAscii)
{
    // Enter only commits; it is never typed.
    if (KeyAscii == 13)
        KeyAscii = 0;
}

void KelvorEdit::txtEdit_KeyDown(int &KeyCode, int &Shift)
{
    Q_UNUSED(Shift);
    KlavesaEditoru(txtEdit, KeyCode);
}

void KelvorEdit::flg_GotFocus()
{
    UlozBunku();
}

void KelvorEdit::flg_LeaveCell()
{
    UlozBunku();
}
