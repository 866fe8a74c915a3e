// KelvorEdit: the mouse over the table, the column menu with the selection by condition,
// the sum, hiding, print and export, the host's record menu and the row tooltip.
#include "KelvorEdit.h"
#include "ProstyText.h"
#include "helpers/Clock.h"
#include "helpers/CteniBunek.h"
#include "helpers/Currency.h"
#include "GridModel.h"
#include "GridView.h"
#include "helpers/KelvorError.h"
#include "helpers/Kody.h"
#include "Podminka.h"
#include "helpers/Prompt.h"
#include "frmDalsiVyber.h"
#include "frmShowHide.h"
#include "frmStatus.h"
#include "frmSuma.h"
#include "frmTisk.h"
#include "frmVyber.h"
#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

// Creates or updates the record menu item of one index; a negative index throws. m_record is
// sorted by index and a new action goes in before its next higher neighbour, so the menu keeps
// index order whatever the order of calls: with 0 and 5 present, 3 lands before 5. A repeated call
// changes the same action, so Record is connected once per index.
void KelvorEdit::SetMenu(int pIndex, const QString &pCaption, bool pEnable)
{
    if (pIndex < 0)
        throw KelvorError(340, "KelvorEdit", "Položka nabídky neexistuje.");
    QAction *a = m_record.value(pIndex);
    if (!a) {
        a = new QAction(Popup_Record);
        a->setObjectName("Record");
        a->setData(pIndex);
        const auto next = m_record.upperBound(pIndex);
        Popup_Record->insertAction(next == m_record.end() ? nullptr : next.value(), a);
        m_record.insert(pIndex, a);
        connect(a, &QAction::triggered, this, [this, pIndex] { emit Record(pIndex); });
    }
    // A separator with a text would draw the text as a heading.
    a->setSeparator(pCaption == "-");
    a->setText(a->isSeparator() ? QString() : pCaption);
    a->setEnabled(pEnable);
}

void KelvorEdit::setEnableSetupCols(bool v)
{
    mnuSHcol->setVisible(v);
    // m2 stays while either of the two items is visible; both setters work it out again, so their
    // order does not matter.
    m2->setVisible(mnuHideCol->isVisible() || mnuSHcol->isVisible());
}

void KelvorEdit::setEnableHideCol(bool v)
{
    mnuHideCol->setVisible(v);
    m2->setVisible(mnuHideCol->isVisible() || mnuSHcol->isVisible());
}

bool KelvorEdit::EnableSort() const
{
    // The ascending item answers for both, since setEnableSort switches the two together.
    return mnuSortAsce->isEnabled();
}

// Also governs sorting by a click on a heading: mys looks at the ascending item and beeps when it
// is disabled.
void KelvorEdit::setEnableSort(bool v)
{
    mnuSortAsce->setEnabled(v);
    mnuSortDesc->setEnabled(v);
}

bool KelvorEdit::EnableSelect() const
{
    return mnuVyber->isEnabled();
}

void KelvorEdit::setEnableSelect(bool v)
{
    mnuVyber->setEnabled(v);
    mnuZrusVyber->setEnabled(v);
}

// --- Mouse ---

void KelvorEdit::mys(QMouseEvent *e, int row, int col, QPoint pos, bool &konec)
{
    // A position below the rows is noted as rows(), one past the last row, which the range check
    // in zobrazTip turns away.
    m_mysRow = row < 0 ? m_model->rows() : row;
    m_mysCol = col;
    const int fixed = m_model->fixedRows();
    const bool data = m_model->rows() > fixed;
    const bool header = row >= 0 && row < fixed;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)
            return;
        // The column menu's handlers (vyber, suma, skryjSloupec) read m_menuCol later, so it is
        // fixed at the press and does not follow the pointer as m_mysCol does.
        m_menuRow = m_mysRow;
        m_menuCol = col;
        m_klik = e->button() == Qt::LeftButton;
        if (e->button() == Qt::RightButton)
            konec = true;   // the table does not move on a right click
        if (!data || col < 0)
            return;
        // Sorting and the column menu are held back while m_edited is below 2 and m_isChanged is
        // set.
        const bool volno = m_edited >= 2 || !m_isChanged;
        if (e->button() == Qt::LeftButton && volno && row == 0) {
            // Not while the user takes a column border to drag it.
            const QHeaderView *h = flg->horizontalHeader();
            const int x = pos.x() - flg->frameWidth();
            // The right border of the pressed column, in the header's coordinates. A column
            // starting at 100 and 80 wide has its edge at 180; with a grip margin of 4 a press at
            // 177 is left to the dragging, one at 170 sorts.
            const int edge = h->sectionViewportPosition(col) + h->sectionSize(col);
            if (std::abs(x - edge) > style()->pixelMetric(QStyle::PM_HeaderGripMargin)) {
                if (mnuSortAsce->isEnabled())
                    SortFlg(col);
                else
                    Prompt::Beep();
            }
        } else if (e->button() == Qt::RightButton && header && volno) {
            menuSloupce(e->globalPosition().toPoint());
        } else if (e->button() == Qt::RightButton && !header && row >= 0 && m_edited >= 2) {
            // Stricter than volno: m_edited must be 2 or more even when nothing is changed.
            menuZaznamu(row, col, e->globalPosition().toPoint());
        }
        return;
    }
    case QEvent::MouseButtonRelease: {
        // A left release on the first heading row moves to the first data row and keeps the
        // current column, unless a fixed column was clicked, which gives the first column after
        // the fixed ones. A right release on a data row moves to that row in the current column.
        if (data && e->button() == Qt::LeftButton && row == 0)
            presun(fixed, col >= 0 && col < m_fixedCols ? m_fixedCols : m_col, true);
        else if (data && e->button() == Qt::RightButton && row >= fixed)
            presun(row, m_col, true);
        // The modifiers are a sum of bits, Shift 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5.
        int shift = 0;
        if (e->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (e->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (e->modifiers() & Qt::AltModifier)
            shift |= 4;
        const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
        // MouseUp goes out even when the table holds no data rows, and before Click.
        emit MouseUp(button, shift, float(twips(pos.x())), float(twips(pos.y())));
        // A left click ends with its release; the release that ends a double click is none.
        if (m_klik && e->button() == Qt::LeftButton) {
            m_klik = false;
            emit Click();
        }
        return;
    }
    case QEvent::MouseButtonDblClick:
        m_klik = false;
        if (e->button() == Qt::LeftButton)
            flg_DblClick();
        return;
    case QEvent::MouseMove:
        if (!data)
            return;
        if (header) {
            tmrToolTip->stop();
        } else if (m_toolTipOn) {
            // The frame is hidden and parked beside the pointer; zobrazTip later takes this
            // position as its starting point. Starting the timer again on every move means the
            // tooltip comes only once the pointer rests.
            fraToolTip->hide();
            fraToolTip->move(flg->x() + pos.x() + px(10), flg->y() + pos.y());
            tmrToolTip->start();
        }
        return;
    default:
        return;
    }
}

// --- Column menu ---

void KelvorEdit::menuSloupce(QPoint globalPos)
{
    mnuPolozka->setText(TextNabidky(m_model->cell(0, m_menuCol)));
    // m_popisVyberu is filled by a successful vyber and emptied by zrusVyber, so this item is
    // enabled only while a selection is in force.
    mnuZmenVyber->setEnabled(!m_popisVyberu.isEmpty());
    // Set afresh each time the menu opens, which also undoes the disabling at the end of suma.
    mnuSuma->setEnabled(ColDataType(m_menuCol) == TypSloupce::Cislo);
    Popup_Fce->exec(globalPos);
}

void KelvorEdit::menuZaznamu(int row, int col, QPoint globalPos)
{
    // Only once the host has defined its items.
    if (m_record.size() < 2 && m_record.value(0)->text() == "R")
        return;
    // The clicked record becomes current before the menu opens, so a Record handler finds the grid
    // already on it. A click in a fixed column goes to the first column after the fixed ones.
    presun(row, col < m_fixedCols ? m_fixedCols : col, true);
    Popup_Record->exec(globalPos);
}

// Asks for a condition on the menu's column and offers it to the host through Vybrano. With
// rozsirit the new condition is joined to the selection in force, otherwise it replaces it. The
// description and the label change only after the host has accepted the condition.
void KelvorEdit::vyber(bool rozsirit)
{
    const int col = m_menuCol;
    const ColDef *d = definice(col);
    if (!d)
        return;
    const QString caption = m_model->cell(0, col);
    QString hodnota, op, spojka;
    if (rozsirit) {
        VexEdit::frmDalsiVyber f(caption, m_popisVyberu, this);
        f.exec();
        hodnota = f.Hodnota;
        op = f.Operator;
        spojka = f.Spojka;
    } else {
        VexEdit::frmVyber f(caption, this);
        f.exec();
        hodnota = f.Hodnota;
        op = f.Operator;
    }
    // An empty value counts as no choice, and the selection stays as it was.
    if (hodnota.isEmpty())
        return;
    const Podminka p = SestavPodminku(d->Data, d->DataType, caption, op, hodnota, databaze().driverName(),
                                      Clock::today());
    if (!p.Chyba.isEmpty()) {
        Prompt::MsgBox(p.Chyba, Prompt::OkOnly, Prompt::Exclamation, "Výběr záznamů");
        return;
    }
    // Kept for putting back: m_where is overwritten before the signal, and its being empty
    // afterwards is the sign that no record matched.
    const QString where = m_where, whereRep = m_whereRep;
    QString popis = p.Popis;
    if (rozsirit) {
        // The old condition is bracketed as a whole, so joins apply in the order they were made:
        // a=1, then OR b=2, then AND c=3 gives ((a=1) OR b=2) AND c=3. The new part goes in
        // without brackets, so a condition with an OR of its own must bring them, as podminkaData
        // does.
        m_where = "(" + where + ") " + spojka + " " + p.Where;
        m_whereRep = "(" + whereRep + ") " + spojka + " " + p.WhereRep;
        popis = "(" + m_popisVyberu + ") " + (spojka == "OR" ? "nebo" : "a") + " " + p.Popis;
    } else {
        m_where = p.Where;
        m_whereRep = p.WhereRep;
    }
    emit Vybrano(m_where);
    if (m_where.isEmpty()) {
        // Nothing matched: the selection in force stays.
        Prompt::MsgBox("Zadané podmínce neodpovídá žádný záznam.", Prompt::OkOnly, Prompt::Information,
                       "Výběr záznamů");
        m_where = where;
        m_whereRep = whereRep;
        return;
    }
    m_popisVyberu = popis;
    lbl->setText("Výběr pro:  " + popis);
}

void KelvorEdit::zrusVyber()
{
    QString zadny;
    // The fields are cleared after the signal, so while its handlers run m_where still holds the
    // old selection.
    emit Vybrano(zadny);
    lbl->clear();
    m_where.clear();
    m_whereRep.clear();
    m_popisVyberu.clear();
}

void KelvorEdit::suma()
{
    const int col = m_menuCol;
    if (col < 0 || col >= m_model->cols())
        return;
    // Deleted rows count too: the sum is of what the grid holds.
    Currency sum;
    // Starts after the heading rows and adds up the cell texts turned into numbers, hidden rows or
    // not, since it goes by the model.
    for (int r = m_model->fixedRows(); r < m_model->rows(); ++r)
        sum += Currency::fromDouble(CisloZTextu(m_model->cell(r, col)));
    VexEdit::frmSuma f(m_model->cell(0, col), sum.toDisplay(), this);
    f.exec();
    // Stays disabled until menuSloupce opens the menu again and decides by the type of that
    // column.
    mnuSuma->setEnabled(false);
}


void KelvorEdit::skryjSloupec()
{
    const int col = m_menuCol;
    if (col < 0 || col >= m_model->cols())
        return;
    // The last visible column must not be hidden, or no heading would be left to open the menu
    // from. Counting stops at two, which is enough to know: widths 0, 80, 0 give one, so the grid
    // beeps and keeps the column.
    int shown = 0;
    for (int c = 0; c < m_model->cols() && shown < 2; ++c)
        if (m_width[size_t(c)] > 0)
            ++shown;
    if (shown < 2) {
        Prompt::Beep();
        return;
    }
    nastavSirku(col, 0);
    // The loaded definition gets the same zero width as the table; m_colsLoaded may be shorter
    // than the model, hence the check.
    if (col < m_colsLoaded.size())
        m_colsLoaded[col].Width = 0;
}

void KelvorEdit::exportXls()
{
    VexEdit::frmStatus s(this);
    s.Init(*this);
}

void KelvorEdit::nastaveniPrehledu()
{
    VexEdit::frmShowHide f(this);
    f.Zobraz(*this, databaze());
}

void KelvorEdit::Tisk()
{
    bool ext = false;
    // A handler that sets ext takes the printing over, and the built-in preview is then skipped.
    emit Tisk(ext);
    if (ext)
        return;
    VexEdit::frmTisk nahled(this);
    nahled.setWindowTitle(HostCaption() + " - náhled");
    nahled.Tisk(*this);
}

// --- Row tooltip ---

void KelvorEdit::zobrazTip()
{
    // The timer would otherwise fire again while the pointer rests. The cell is the one mys noted
    // last.
    tmrToolTip->stop();
    lblToolTip1->clear();
    lblToolTip2->clear();
    const int r = m_mysRow, c = m_mysCol;
    if (r < m_model->fixedRows() || r >= m_model->rows() || c < 0 || c >= m_model->cols())
        return;
    QStringList captions, values;
    // m_toolTip holds column indexes, of which at most the first 256 are used. An index outside
    // the table is skipped in both lists alike, so their lines stay paired.
    for (int i = 0; i < m_toolTip.size() && i < 256; ++i) {
        const int k = m_toolTip.at(i);
        if (k < 0 || k >= m_model->cols())
            continue;
        // One line each, so that every value stays beside its caption.
        captions << JednoradkovyText(m_model->cell(0, k));
        values << JednoradkovyText(m_model->cell(r, k));
    }
    lblToolTip1->setText(captions.join('\n'));
    lblToolTip2->setText(values.join('\n'));
    lblToolTip1->adjustSize();
    lblToolTip2->adjustSize();
    const int left = px(210), top = px(90);
    lblToolTip1->move(left, top);
    lblToolTip2->move(left + lblToolTip1->width() + px(150), top);
    // The height comes from the captions alone, as both labels hold the same number of lines.
    fraToolTip->resize(2 * left + lblToolTip1->width() + lblToolTip2->width() + px(150),
                       2 * top + lblToolTip1->height());
    // Inside the table: above or left of the pointer where it would run out.
    QPoint at = fraToolTip->pos();
    // Where the frame would run out it is moved back by its own size less a small overlap. With
    // the bottom at 400, the frame at 380, 60 high and px(30) being 2, 440 is too far and the
    // frame goes to 322.
    if (at.y() + fraToolTip->height() > flg->geometry().bottom())
        at.ry() -= fraToolTip->height() - px(30);
    if (at.x() + fraToolTip->width() > flg->geometry().right())
        at.rx() -= fraToolTip->width() - px(30);
    fraToolTip->move(at);
    fraToolTip->raise();
    fraToolTip->show();
}
