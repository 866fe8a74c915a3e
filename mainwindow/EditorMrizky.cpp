#include "EditorMrizky.h"
#include "ProstaMrizka.h"
#include "gridcontrol/EditaceBunek.h"
#include "gridcontrol/MezPsani.h"
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>

EditorMrizky::EditorMrizky(QTableWidget *flg, QLineEdit *txtedit, int stavSloupec)
    : QObject(flg), m_flg(flg), m_txt(txtedit), m_stav(stavSloupec)
{
    // The box lives over the cells; the grid's own editors stay off.
    m_txt->setParent(m_flg->viewport());
    m_txt->setFrame(false);
    m_txt->hide();
    m_flg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flg->installEventFilter(this);
    m_flg->viewport()->installEventFilter(this);
    m_txt->installEventFilter(this);
    // The box may outlive this editor among the grid's children.
    EditaceBunek::Sleduj(m_txt, [e = QPointer<EditorMrizky>(this)] { return !e || e->ZapisBunku(); });
    // Leaving the cell and scrolling commit into the cell that was edited.
    connect(m_flg, &QTableWidget::currentCellChanged, this, &EditorMrizky::ZapisBunku);
    connect(m_flg->verticalScrollBar(), &QScrollBar::valueChanged, this, &EditorMrizky::ZapisBunku);
    connect(m_flg->horizontalScrollBar(), &QScrollBar::valueChanged, this, &EditorMrizky::ZapisBunku);
}

bool EditorMrizky::Otevreny() const
{
    return m_otevreny;
}

void EditorMrizky::zavri()
{
    m_otevreny = false;
    // A focused box that hides passes the focus on, and the grid would take that as Tab
    // and move its current cell: the grid takes the focus first.
    if (m_txt->hasFocus())
        m_flg->setFocus();
    m_txt->hide();
}

// A key typed on the grid or a double click: the host's rule first, then the edit.
void EditorMrizky::otevri(int KeyAscii)
{
    const int r = m_flg->currentRow();
    const int c = m_flg->currentColumn();
    if (r < 0 || c < 0)
        return;
    // Deleted rows and hidden columns are not edited.
    if (m_flg->isRowHidden(r) || m_flg->rowHeight(r) == 0 || m_flg->isColumnHidden(c) || m_flg->columnWidth(c) == 0)
        return;
    if (Pravidlo && !Pravidlo(r, c)) {
        m_flg->setFocus();
        return;
    }
    Edit(KeyAscii);
}

void EditorMrizky::Edit(int KeyAscii)
{
    m_row = m_flg->currentRow();
    m_col = m_flg->currentColumn();
    if (m_row < 0 || m_col < 0)
        return;
    const int max = MaxDelka ? MaxDelka(m_col) : 0;
    QString text;
    if (KeyAscii < 0 || KeyAscii > 32) {
        // Typing over a cell replaces its text.
        text = QString(QChar(char16_t(KeyAscii)));
    } else {
        const QTableWidgetItem *it = m_flg->item(m_row, m_col);
        text = it ? it->text() : QString();
    }
    // The limit is for typing, in characters: a longer text in the cell opens whole.
    MezPsani(m_txt, max);
    m_txt->setText(text);
    const QModelIndex idx = m_flg->model()->index(m_row, m_col);
    m_flg->scrollTo(idx);
    m_txt->setGeometry(m_flg->visualRect(idx).adjusted(2, 2, -1, -2));
    m_txt->show();
    m_otevreny = true;
    m_txt->setFocus();
    m_txt->deselect();
    m_txt->setCursorPosition(m_txt->text().size());
}

bool EditorMrizky::ZapisBunku()
{
    if (!Otevreny())
        return true;
    // Closed first: what the host's rule does to the grid finds no open edit.
    const QString text = m_txt->text();
    zavri();
    if (Prijmi && !Prijmi(m_row, m_col, text)) {
        m_flg->setFocus();
        return false;
    }
    if (Zapis) {
        Zapis(m_row, m_col, text);
    } else {
        QTableWidgetItem *it = m_flg->item(m_row, m_col);
        if (!it) {
            it = new QTableWidgetItem;
            m_flg->setItem(m_row, m_col, it);
        }
        it->setText(text);
    }
    OznacUpravu(m_flg, m_row, m_col);
    if (m_stav >= 0) {
        QTableWidgetItem *st = m_flg->item(m_row, m_stav);
        if (!st) {
            st = new QTableWidgetItem;
            m_flg->setItem(m_row, m_stav, st);
        }
        if (st->text() != "N")
            st->setText("U");
    }
    emit Zmena();
    return true;
}

// Back to the grid with the edit written (the grid's focus would commit it as well).
void EditorMrizky::zpetNaMrizku()
{
    ZapisBunku();
    m_flg->setFocus();
}

// Esc, Enter, Up and Down in the open box; other keys are ordinary typing.
bool EditorMrizky::klavesaEditoru(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        // Closed before the grid takes the focus, so nothing is written.
        zavri();
        m_flg->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        zpetNaMrizku();
        const int r = m_flg->currentRow();
        const int c = m_flg->currentColumn();
        auto siroky = [this](int s) { return !m_flg->isColumnHidden(s) && m_flg->columnWidth(s) != 0; };
        int dalsi = c + 1;
        if (SloupecDalsihoRadku >= 0)
            while (dalsi < m_flg->columnCount() && !siroky(dalsi))
                ++dalsi;
        if (dalsi < m_flg->columnCount() && siroky(dalsi))
            m_flg->setCurrentCell(r, dalsi);
        else if (r + 1 < m_flg->rowCount())
            m_flg->setCurrentCell(r + 1, SloupecDalsihoRadku >= 0 ? SloupecDalsihoRadku : 0);
        return true;
    }
    case Qt::Key_Up: {
        zpetNaMrizku();
        const int r = m_flg->currentRow();
        if (r > 0)
            m_flg->setCurrentCell(r - 1, m_flg->currentColumn());
        return true;
    }
    case Qt::Key_Down: {
        zpetNaMrizku();
        const int r = m_flg->currentRow();
        if (r + 1 < m_flg->rowCount())
            m_flg->setCurrentCell(r + 1, m_flg->currentColumn());
        return true;
    }
    default:
        return false;
    }
}

bool EditorMrizky::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_txt) {
        if (e->type() == QEvent::KeyPress)
            return klavesaEditoru(static_cast<QKeyEvent *>(e)->key());
        if (e->type() == QEvent::FocusOut) {
            // Switching to another application leaves the edit open.
            const auto *f = static_cast<QFocusEvent *>(e);
            if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason
                && !EditaceBunek::OpoustiKTlacitku(f, m_txt))
                ZapisBunku();
        }
        return false;
    }
    if (o == m_flg) {
        if (e->type() == QEvent::FocusIn) {
            ZapisBunku();
            return false;
        }
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (EditaceBunek::JeZkratka(k))
                return true;
            // Keys that type a character (Enter, Backspace and Esc included) open the
            // edit; Delete, Tab and the movement keys keep their grid meaning.
            if (k->text().isEmpty() || (k->modifiers() & Qt::AltModifier) || k->key() == Qt::Key_Delete
                || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
                return false;
            otevri(k->text().at(0).unicode());
            return true;
        }
        return false;
    }
    if (o == m_flg->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        otevri(32);
        return true;
    }
    return false;
}
