#include "KelvorEdit.h"
#include "Clock.h"
#include "CteniBunek.h"
#include "Currency.h"
#include "GridModel.h"
#include "GridView.h"
#include "Hodnoty.h"
#include "KelvorError.h"
#include "Podminka.h"
#include "Prompt.h"
#include "SGrid.h"
#include "frmDalsiVyber.h"
#include "frmShowHide.h"
#include "frmStatus.h"
#include "frmSuma.h"
#include "frmTisk.h"
#include "frmVyber.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTimer>

namespace {

// The teal of the control and of the selection.
const QColor Modrozelena(0, 192, 192);

// Colours as the hosts give them: 0x00BBGGRR.
QColor barva(long c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Design sizes of the row buttons and the labels, in twips.
constexpr int TlacitkoSirka = 1215, TlacitkoVyska = 345;
constexpr int PopisSirka = 2625, PopisVyska = 285;
constexpr int VychoziSirka = 960;

QFont pismo(const QString &family, double size, bool bold)
{
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

} // namespace

KelvorEdit::KelvorEdit(QWidget *parent) : QWidget(parent), m_model(new GridModel(this))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Modrozelena);
    setPalette(p);

    flg = new GridView(m_model, this);
    flg->setSelectionMode(QAbstractItemView::ContiguousSelection);
    flg->setSelectionColor(Modrozelena);
    flg->setGridFont(pismo("MS Sans Serif", 8, true));
    flg->setGridWordWrap(false);
    flg->setRowHeightPx(px(m_rowHeight) > 0 ? px(m_rowHeight) : QFontMetrics(flg->font()).height() + 4);
    flg->setHeaderShown(false);
    setFocusProxy(flg);

    const QFont editor = pismo("MS Sans Serif", 8.25, true);
    QPalette modra;
    modra.setColor(QPalette::Text, QColor(0, 0, 255));
    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName("txtEdit");
    txtEdit->setFrame(false);
    txtEdit->setFont(editor);
    txtEdit->setPalette(modra);
    txtEdit->hide();
    cmbEdit = new QComboBox(this);
    cmbEdit->setObjectName("cmbEdit");
    cmbEdit->setFont(editor);
    cmbEdit->setPalette(modra);
    cmbEdit->hide();

    cmdAdd = new QPushButton("&Přidat řádek", this);
    cmdAdd->setObjectName("cmdAdd");
    cmdDel = new QPushButton("&Zrušit řádek", this);
    cmdDel->setObjectName("cmdDel");
    connect(cmdAdd, &QPushButton::clicked, this, &KelvorEdit::Add);
    connect(cmdDel, &QPushButton::clicked, this, &KelvorEdit::Delete);

    QPalette tmave = palette();
    tmave.setColor(QPalette::WindowText, QColor(0, 0, 128));
    const QFont popis = pismo("MS Sans Serif", 9.75, false);
    lblRecord = new QLabel(this);
    lblSeek = new QLabel(this);
    lbl = new QLabel(this);
    lblRecord->setObjectName("lblRecord");
    lblSeek->setObjectName("lblSeek");
    lbl->setObjectName("lbl");
    for (QLabel *l : {lblRecord, lblSeek, lbl}) {
        l->setFont(popis);
        l->setPalette(tmave);
    }
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The search text covers the record count in the same place.
    lblSeek->setAutoFillBackground(true);
    lblSeek->hide();

    Popup_Fce = new QMenu(this);
    Popup_Fce->setObjectName("Popup_Fce");
    auto polozka = [this](const char *name, const QString &caption) {
        QAction *a = Popup_Fce->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    auto oddelovac = [this](const char *name) {
        QAction *a = Popup_Fce->addSeparator();
        a->setObjectName(name);
        return a;
    };
    mnuPolozka = polozka("mnuPolozka", "Položka");
    m1 = oddelovac("m1");
    mnuVyber = polozka("mnuVyber", "Výběr");
    mnuZmenVyber = polozka("mnuZmenVyber", "Upravit výběr");
    mnuZrusVyber = polozka("mnuZrusVyber", "Zrušit výběr");
    mnuSuma = polozka("mnuSuma", "Suma");
    mnuSortAsce = polozka("mnuSortAsce", "Třídit A-Z");
    mnuSortDesc = polozka("mnuSortDesc", "Třídit Z-A");
    m2 = oddelovac("m2");
    mnuHideCol = polozka("mnuHideCol", "Skrýt položku");
    mnuSHcol = polozka("mnuSHcol", "Nastavení přehledu");
    m3 = oddelovac("m3");
    mnuTisk = polozka("mnuTisk", "Tisk přehledu");
    mnuXLS = polozka("mnuXLS", "Export do MS Excel");
    mnuRefresh = polozka("mnuRefresh", "Obnovení přehledu");
    connect(mnuVyber, &QAction::triggered, this, [this] { vyber(false); });
    connect(mnuZmenVyber, &QAction::triggered, this, [this] { vyber(true); });
    connect(mnuZrusVyber, &QAction::triggered, this, &KelvorEdit::zrusVyber);
    connect(mnuSuma, &QAction::triggered, this, &KelvorEdit::suma);
    connect(mnuSortAsce, &QAction::triggered, this, [this] { tridMenu(true); });
    connect(mnuSortDesc, &QAction::triggered, this, [this] { tridMenu(false); });
    connect(mnuHideCol, &QAction::triggered, this, &KelvorEdit::skryjSloupec);
    connect(mnuSHcol, &QAction::triggered, this, &KelvorEdit::nastaveniPrehledu);
    connect(mnuTisk, &QAction::triggered, this, qOverload<>(&KelvorEdit::Tisk));
    connect(mnuXLS, &QAction::triggered, this, &KelvorEdit::exportXls);
    connect(mnuRefresh, &QAction::triggered, this, &KelvorEdit::Refresh);

    Popup_Record = new QMenu(this);
    Popup_Record->setObjectName("Popup_Record");
    SetMenu(0, "R");

    fraToolTip = new QFrame(this);
    fraToolTip->setObjectName("fraToolTip");
    fraToolTip->setFrameShape(QFrame::Box);
    fraToolTip->setAutoFillBackground(true);
    QPalette tip = fraToolTip->palette();
    tip.setColor(QPalette::Window, barva(0xECD7A4));
    tip.setColor(QPalette::WindowText, Qt::black);
    fraToolTip->setPalette(tip);
    lblToolTip1 = new QLabel(fraToolTip);
    lblToolTip1->setObjectName("lblToolTip1");
    lblToolTip2 = new QLabel(fraToolTip);
    lblToolTip2->setObjectName("lblToolTip2");
    fraToolTip->hide();
    tmrToolTip = new QTimer(this);
    tmrToolTip->setObjectName("tmrToolTip");
    tmrToolTip->setInterval(1000);
    tmrToolTip->setSingleShot(true);
    connect(tmrToolTip, &QTimer::timeout, this, &KelvorEdit::zobrazTip);

    flg->installEventFilter(this);
    txtEdit->installEventFilter(this);
    cmbEdit->installEventFilter(this);
    connect(flg, &GridView::mys, this, &KelvorEdit::mys);
    connect(flg->verticalScrollBar(), &QScrollBar::valueChanged, this, &KelvorEdit::UlozBunku);
    connect(flg->horizontalScrollBar(), &QScrollBar::valueChanged, this, &KelvorEdit::UlozBunku);

    QItemSelectionModel *sm = flg->selectionModel();
    connect(sm, &QItemSelectionModel::currentChanged, this, [this, sm](const QModelIndex &current) {
        if (m_setting || !current.isValid())
            return;
        // A fixed cell is never current: a click on a fixed column chooses its row.
        if (current.column() < m_fixedCols && m_fixedCols < m_model->cols()) {
            sm->setCurrentIndex(current.siblingAtColumn(m_fixedCols), QItemSelectionModel::NoUpdate);
            return;
        }
        m_row = current.row();
        m_col = current.column();
        vstupDoBunky();
        bunkaZmenena();
    });
    connect(sm, &QItemSelectionModel::selectionChanged, this, [this, sm] {
        if (m_setting)
            return;
        const QModelIndex current = sm->currentIndex();
        if (!current.isValid())
            return;
        m_rowSel = current.row();
        m_colSel = current.column();
        for (const QItemSelectionRange &r : sm->selection()) {
            if (!r.contains(current))
                continue;
            m_rowSel = r.top() == current.row() ? r.bottom() : r.top();
            m_colSel = r.left() == current.column() ? r.right() : r.left();
        }
        // The colour of a highlighted row lasts until the selection changes.
        flg->setSelectionColor(Modrozelena);
    });
    connect(flg, &GridView::columnResizedByUser, this, [this](int col, int size) {
        if (col < int(m_width.size()))
            m_width[size_t(col)] = twips(size);
    });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { fokusZmenen(now); });

    rozmisti();
    watchHostForm();
}

KelvorEdit::~KelvorEdit()
{
    if (m_form)
        m_form->removeEventFilter(this);
}

// --- Units, checks and the host form ---

int KelvorEdit::px(int tw) const
{
    return qRound(tw * logicalDpiX() / 1440.0);
}

int KelvorEdit::twips(int p) const
{
    return qRound(p * 1440.0 / logicalDpiX());
}

void KelvorEdit::checkRow(int row) const
{
    if (row < 0 || row >= m_model->rows())
        throw KelvorError(30009, "KelvorEdit", QString("Neplatné číslo řádku %1.").arg(row));
}

void KelvorEdit::checkCol(int col) const
{
    if (col < 0 || col >= m_model->cols())
        throw KelvorError(30010, "KelvorEdit", QString("Neplatné číslo sloupce %1.").arg(col));
}

QWidget *KelvorEdit::hostForm() const
{
    QWidget *w = parentWidget();
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

void KelvorEdit::watchHostForm()
{
    QWidget *f = hostForm();
    if (f == m_form)
        return;
    if (m_form)
        m_form->removeEventFilter(this);
    m_form = f;
    if (f)
        f->installEventFilter(this);
}

bool KelvorEdit::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange)
        watchHostForm();
    return QWidget::event(e);
}

void KelvorEdit::showEvent(QShowEvent *e)
{
    watchHostForm();
    QWidget::showEvent(e);
}

namespace {

// The key code of the old control for a key the table or an editor gets; -1 for the keys
// that the widgets handle themselves (moving, shortcuts).
int kodKlavesy(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    default: break;
    }
    const QString t = k->text();
    return !t.isEmpty() && t.at(0).isPrint() ? int(t.at(0).unicode()) : -1;
}

// A focus that leaves for a popup (the list, a context menu) or another window is no end
// of the edit.
bool opustil(const QEvent *e)
{
    if (e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason r = static_cast<const QFocusEvent *>(e)->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}

} // namespace

bool KelvorEdit::eventFilter(QObject *watched, QEvent *e)
{
    // A dialog closed by accept or reject gets no close event, only the hide.
    if (watched == m_form && (e->type() == QEvent::Close || e->type() == QEvent::Hide))
        UlozSloupce();

    if (watched == flg) {
        if (e->type() == QEvent::FocusIn)
            flg_GotFocus();
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Delete) {
            if (m_edited < 2)
                smaz(k->modifiers() & Qt::ShiftModifier);
            return true;
        }
        int code = kodKlavesy(k);
        if (code < 0 || code == 38 || code == 40)
            return false;
        flg_KeyPress(code);
        return true;
    }

    if (watched == txtEdit || watched == cmbEdit) {
        if (opustil(e))
            UlozBunku();
        if (watched == txtEdit && e->type() == QEvent::MouseButtonDblClick)
            emit TxtDblClick(txtEdit->text());
        if (e->type() != QEvent::KeyPress)
            return false;
        const int code = kodKlavesy(static_cast<QKeyEvent *>(e));
        if (code != 13 && code != 27 && code != 38 && code != 40)
            return false;
        KlavesaEditoru(static_cast<QWidget *>(watched), code);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// GotFocus and LostFocus once per entry: the table, the editors, their lists and the
// control's own dialogs are all inside. A focus that goes to another window (a message box,
// another program) comes back without an event.
void KelvorEdit::fokusZmenen(QWidget *now)
{
    if (!now)
        return;
    bool uvnitr = false;
    for (QWidget *w = now; w && !uvnitr; w = w->parentWidget())
        uvnitr = w == this;
    if (uvnitr && !m_maFokus) {
        m_maFokus = true;
        emit GotFocus();
    } else if (!uvnitr && m_maFokus && now->window() == window()) {
        m_maFokus = false;
        emit LostFocus();
    }
}

void KelvorEdit::SetFocus()
{
    flg->setFocus(Qt::OtherFocusReason);
}

QSqlDatabase KelvorEdit::databaze() const
{
    return m_connection.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(m_connection, false);
}

// --- Layout ---

void KelvorEdit::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    rozmisti();
}

void KelvorEdit::rozmisti()
{
    m_flgWidth = std::max(twips(width()) - 50 - 60, 0);
    m_flgHeight = std::max(twips(height()) - 40 - 20 - 445, 0);
    flg->setGeometry(px(m_flgLeft), px(m_flgTop), px(m_flgWidth), px(m_flgHeight));
    umistiTlacitka();
    vyberRadku();
}

void KelvorEdit::umistiTlacitka()
{
    const int top = m_flgTop + m_flgHeight + 50;
    const int addLeft = m_flgLeft;
    const int delLeft = cmdAdd->isHidden() ? m_flgLeft : addLeft + TlacitkoSirka + 150;
    cmdAdd->setGeometry(px(addLeft), px(top), px(TlacitkoSirka), px(TlacitkoVyska));
    cmdDel->setGeometry(px(delLeft), px(top), px(TlacitkoSirka), px(TlacitkoVyska));
    // In update mode the labels stand right of the buttons, in browse mode at the left.
    const int recordLeft = m_edited < 2 ? delLeft + TlacitkoSirka + 100 : m_flgLeft;
    lblRecord->setGeometry(px(recordLeft), px(top + 30), px(PopisSirka), px(PopisVyska));
    lblSeek->setGeometry(px(m_flgLeft), px(top + 30), px(PopisSirka), px(PopisVyska));
    const int lblLeft = recordLeft + PopisSirka + 100;
    lbl->setGeometry(px(lblLeft), px(top + 30), px(std::max(m_flgWidth - lblLeft, 0)), px(PopisVyska));
}

void KelvorEdit::setCmdAddVisible(bool v)
{
    cmdAdd->setVisible(v);
    umistiTlacitka();
}

void KelvorEdit::setCmdDelVisible(bool v)
{
    cmdDel->setVisible(v);
    umistiTlacitka();
}

QString KelvorEdit::GridName() const
{
    if (!m_gridName.isEmpty() || objectName() == "PSHinUC")
        return m_gridName;
    const QWidget *f = hostForm();
    return (f ? f->objectName() : QString()) + "_" + objectName();
}

void KelvorEdit::setGridName(const QString &v)
{
    m_gridName = v;
}

QString KelvorEdit::HostCaption() const
{
    const QWidget *f = hostForm();
    return f ? f->windowTitle() : QString();
}

// --- Modes ---

void KelvorEdit::setEdited(int v)
{
    m_edited = v;
    if (v >= 2) {
        flg->setFocusRect(0);
        m_fillStyle = 0;
        vyberRadku();
        txtEdit->setReadOnly(true);
        cmbEdit->setEnabled(false);
        cmdAdd->hide();
        cmdDel->hide();
    } else {
        flg->setFocusRect(2);
        m_fillStyle = 1;
        m_selectionMode = 0;
        flg->setSelectionBehavior(QAbstractItemView::SelectItems);
        txtEdit->setReadOnly(false);
        cmbEdit->setEnabled(true);
        lblSeek->hide();
        mnuHideCol->setVisible(false);
        mnuSHcol->setVisible(false);
        m3->setVisible(false);
    }
    umistiTlacitka();
    promitni();
}

// Browse mode selects whole rows when all columns fit across the widget.
void KelvorEdit::vyberRadku()
{
    if (m_edited < 2)
        return;
    long long sum = 0;
    for (int w : m_width)
        sum += std::max(w, 0);
    // The widget's width as laid out now: a hidden host may not have had its resize yet.
    m_selectionMode = sum <= std::max(twips(width()) - 50 - 60, 0) - 270 ? 1 : 0;
    flg->setSelectionBehavior(m_selectionMode == 1 ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// --- The current cell ---

// Brings the view up to the rows, their hidden states, the spans and the current cell.
void KelvorEdit::zobraz()
{
    zobrazRadky();
    promitni();
}

void KelvorEdit::zobrazRadky()
{
    const int from = m_model->known();
    m_setting = true;
    m_model->flush();
    for (int r = from; r < m_model->rows(); ++r)
        if (m_model->hidden(r) || r < m_model->fixedRows())
            flg->setRowHiddenAll(r, true);
    m_setting = false;
    if (m_spojit)
        spoj();
}

// The current cell is shown once the rows stop coming: each showing scrolls the view to it,
// which costs as much as the rows it already holds.
void KelvorEdit::promitniPozdeji()
{
    if (m_promitnout)
        return;
    m_promitnout = true;
    QTimer::singleShot(0, this, [this] {
        if (m_promitnout)
            promitni();
    });
}

// Shows the current cell and the selection in the view.
void KelvorEdit::promitni()
{
    m_promitnout = false;
    const int rows = m_model->known(), cols = m_model->cols();
    if (!m_redraw || m_row >= rows || m_rowSel >= rows || m_col >= cols || m_colSel >= cols)
        return;
    m_setting = true;
    QItemSelectionModel *sm = flg->selectionModel();
    const QModelIndex current = m_model->index(m_row, m_col);
    if (sm->currentIndex() != current)
        sm->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const QItemSelection s(m_model->index(std::min(m_row, m_rowSel), std::min(m_col, m_colSel)),
                           m_model->index(std::max(m_row, m_rowSel), std::max(m_col, m_colSel)));
    sm->select(s, QItemSelectionModel::ClearAndSelect
                      | (m_selectionMode == 1 ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    m_setting = false;
}

// Moves the current cell; a move the host is not told of also becomes the remembered cell.
void KelvorEdit::presun(int row, int col, bool report)
{
    nastavBunku(row, col, report);
    promitni();
    vstupDoBunky();
    if (report)
        bunkaZmenena();
}

void KelvorEdit::nastavBunku(int row, int col, bool report)
{
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    if (!report) {
        m_remRow = row;
        m_remCol = col;
    }
}

void KelvorEdit::bunkaZmenena()
{
    const bool row = m_row != m_remRow, col = m_col != m_remCol;
    if (!row && !col)
        return;
    m_remRow = m_row;
    m_remCol = m_col;
    if (row && col)
        emit RowColChange();
    if (row)
        emit RowChange();
    if (col)
        emit ColChange();
    if (m_edited >= 2) {
        vyberRadku();
        if (m_fillStyleHost && m_fillStyle != 1) {
            m_selectionMode = 0;
            flg->setSelectionBehavior(QAbstractItemView::SelectItems);
        }
    }
}

void KelvorEdit::setRow(int v)
{
    checkRow(v);
    presun(v, m_col, true);
}

void KelvorEdit::setCol(int v)
{
    checkCol(v);
    presun(m_row, v, true);
}

int KelvorEdit::RowSel() const
{
    return m_rowSel;
}

void KelvorEdit::setRowSel(int v)
{
    checkRow(v);
    m_rowSel = v;
    promitni();
}

int KelvorEdit::TopRow() const
{
    const int r = flg->rowAt(0);
    return r < 0 ? m_model->fixedRows() : r;
}

void KelvorEdit::setFirstCol(int v)
{
    m_firstCol = v;
    setCol(v);
    // A hidden column gives the cursor to the next shown one, else to the one before.
    if (m_width[size_t(v)] > 0)
        return;
    int target = -1;
    for (int c = v + 1; c < Cols() && target < 0; ++c)
        if (m_width[size_t(c)] > 0)
            target = c;
    for (int c = v - 1; c >= m_fixedCols && target < 0; --c)
        if (m_width[size_t(c)] > 0)
            target = c;
    if (target >= 0)
        setCol(target);
}

// --- Rows and columns ---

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
    setRows(v + 1);
    m_model->setFixedRows(v);
    flg->setHeaderShown(v > 0);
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
    return twips(flg->verticalHeader()->defaultSectionSize());
}

void KelvorEdit::setRowHeight(int v)
{
    m_rowHeight = v;
    flg->setRowHeightPx(std::max(px(v), QFontMetrics(flg->font()).height() + 4));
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

void KelvorEdit::nastavSirku(int col, int tw)
{
    m_width[size_t(col)] = tw;
    flg->setColumnWidthPx(col, tw > 0 ? std::max(px(tw), 1) : 0);
}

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
    if (m_edited < 2) {
        const bool editable = m_col < int(m_colDefs.size()) && m_colDefs[size_t(m_col)].Edit;
        flg->setFocusRect(editable ? 2 : 0);
    }
}

// --- Cells ---

QString KelvorEdit::TMatrix(int pRow, int pCol) const
{
    checkRow(pRow);
    checkCol(pCol);
    return m_model->cell(pRow, pCol);
}

void KelvorEdit::setTMatrix(int pRow, int pCol, const QString &v)
{
    checkRow(pRow);
    checkCol(pCol);
    m_model->setCell(pRow, pCol, v);
    SetImg(pRow, pCol);
    if (m_mergeCells > 0) {
        m_spojit = true;
        if (m_redraw)
            spoj();
    }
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
    m_addError = false;
    if (m_model->cols() == 0) {
        m_addError = true;
        return;
    }
    m_model->appendRow(Text);
    const int r = m_model->rows() - 1;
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

// The tick shows for exactly "A".
void KelvorEdit::obrazek(int row, int col)
{
    m_model->setObrazek(row, col, m_model->cell(row, col) == QLatin1String("A"));
}

void KelvorEdit::SetImg(int pRow, int pCol)
{
    checkRow(pRow);
    checkCol(pCol);
    if (ColDataType(pCol) != "Z")
        return;
    obrazek(pRow, pCol);
    const bool browse = m_edited >= 2;
    flg->setFocusRect(browse ? 0 : 2);
    m_fillStyle = browse ? 0 : 1;
}

void KelvorEdit::ResetImg(int pCol)
{
    checkCol(pCol);
    if (ColDataType(pCol) != "Z")
        return;
    for (int r = 0; r < m_model->rows(); ++r)
        obrazek(r, pCol);
    const bool browse = m_edited >= 2;
    flg->setFocusRect(browse ? 0 : 2);
    m_fillStyle = browse ? 0 : 1;
}

int KelvorEdit::FirstRow() const
{
    const int rows = m_model->rows(), last = m_model->cols() - 1;
    if (rows <= 1 || last < 0)
        return 0;
    for (int r = 1; r < rows; ++r)
        if (m_model->cell(r, last) != QLatin1String("D"))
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

void KelvorEdit::HighlightRow(int pRow, long pColor)
{
    if (pRow > 0)
        setRow(pRow);
    const int left = flg->leftCol();
    if (left >= 0)
        setCol(left);
    flg->setFocusRect(0);
    m_colSel = Cols() - 1;
    promitni();
    flg->setSelectionColor(barva(pColor));
}

void KelvorEdit::HighlightCols(int pStartCol, int pEndCol, long pColor)
{
    checkRow(m_row);
    const int from = pStartCol > 0 ? pStartCol : m_col;
    const int to = pEndCol > 0 ? pEndCol : m_col;
    for (int c = from; c <= to; ++c) {
        checkCol(c);
        m_model->setBack(m_row, c, barva(pColor));
    }
}

// --- Column definitions ---

void KelvorEdit::SetCol(int pIndex, const QString &pCaption, int pWidth, const QString &pAlign, const QString &pData,
                        const QString &pDataType, int pMaxLen, const QString &pFormat, bool pCisel, bool PEdit,
                        const QVariant &pUpdateFlg)
{
    checkCol(pIndex);
    checkRow(0);
    m_colDefs.resize(size_t(pIndex) + 1);
    ColDef &d = m_colDefs[size_t(pIndex)];
    d.Data = pData;
    d.DataType = pDataType.toUpper();
    d.MaxLen = pMaxLen;
    d.Cisel = pCisel;
    d.Format = pFormat;
    d.Edit = PEdit;
    d.UpdateFlg = pUpdateFlg;

    static const QHash<QString, int> hodnoty = {{"L", 1}, {"C", 4}, {"R", 7}, {"S", 1}};
    const QString align = pAlign.toUpper();
    if (hodnoty.contains(align)) {
        nastavZarovnani(pIndex, hodnoty.value(align));
        d.Align = align;
    }
    m_model->setCheckCol(pIndex, d.DataType == "Z");
    if (d.DataType == "Z")
        zaskrtavaciSloupec(pIndex);

    nastavSirku(pIndex, pWidth);
    m_model->setCell(0, pIndex, pCaption);

    m_zCols.clear();
    for (size_t c = 0; c < m_colDefs.size(); ++c)
        if (m_colDefs[c].DataType == "Z")
            m_zCols.push_back(int(c));

    if (m_edited >= 2 && objectName() != "PSHinUC")
        nastavRozlozeni(pIndex);
}

// A check-box column: left-bottom cells under a centred header, whatever else is asked.
void KelvorEdit::zaskrtavaciSloupec(int col)
{
    m_colDefs[size_t(col)].Align = "L";
    nastavZarovnani(col, 2);
    m_model->setHeaderCentred(col, true);
}

// The letter of the alignment in force: "S" and check boxes keep their letter, the others
// follow the widget.
QString KelvorEdit::pismenoZarovnani(int col) const
{
    const ColDef &d = m_colDefs[size_t(col)];
    if (d.Align == "S" || d.DataType == "Z")
        return d.Align;
    switch (m_model->colAlign(col)) {
    case 4: return "C";
    case 7: return "R";
    default: return "L";
    }
}

// Browse mode: the host's layout of the column is recorded, the user's stored row applied.
void KelvorEdit::nastavRozlozeni(int col)
{
    const ColDef &d = m_colDefs[size_t(col)];
    if (m_colsDefault.size() <= col)
        m_colsDefault.resize(col + 1);
    m_colsDefault[col] = {d.Data, m_width[size_t(col)], m_model->cell(0, col), d.Align};

    SGrid::Radek r;
    bool found = false;
    const QSqlDatabase db = databaze();
    if (db.isOpen()) {
        try {
            found = SGrid::Nacti(db, GridName(), m_userName, d.Data, r);
        } catch (const KelvorError &) {
        }
    }
    if (found) {
        // Each stored value applies on its own; a missing one leaves the host's.
        if (!r.Nazev.isNull() && !r.Nazev.toString().trimmed().isEmpty())
            m_model->setCell(0, col, r.Nazev.toString());
        const QString z = r.Zarovnani.toString().trimmed();
        if (!r.Zarovnani.isNull() && z != "N" && z != "S")
            nastavZarovnani(col, z == "C" ? 4 : z == "R" ? 7 : 1);
        if (!r.ColWidth.isNull())
            nastavSirku(col, r.ColWidth.toInt());
    }
    if (d.DataType == "Z")
        zaskrtavaciSloupec(col);

    if (m_colsLoaded.size() <= col)
        m_colsLoaded.resize(col + 1);
    m_colsLoaded[col] = {d.Data, m_width[size_t(col)], m_model->cell(0, col), pismenoZarovnani(col)};
}

void KelvorEdit::UlozSloupce()
{
    if (m_edited < 2)
        return;
    const QSqlDatabase db = databaze();
    if (!db.isOpen())
        return;
    const QString grid = GridName();
    const int cols = std::min(Cols(), int(m_colDefs.size()));
    // A refused statement costs only its own column: the form closes whatever happens.
    for (int i = 0; i < cols; ++i) {
        const ColDef &d = m_colDefs[size_t(i)];
        const int width = m_width[size_t(i)];
        try {
            SGrid::Radek r;
            if (!SGrid::Nacti(db, grid, m_userName, d.Data, r)) {
                SGrid::Vloz(db, i, d.Align, width, d.Data, grid, m_userName);
                continue;
            }
            if (r.ColWidth.isNull())
                continue;
            if (d.Align != "S" && width != r.ColWidth.toInt())
                SGrid::NastavSirku(db, grid, m_userName, d.Data, width);
            if (r.ColWidth.toInt() != 0 && d.Align == "S")
                SGrid::NastavSirku(db, grid, m_userName, d.Data, 0);
        } catch (const KelvorError &) {
        }
    }
}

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
    d.Sql.clear();
    d.MaxLen = std::max(d.MaxLen, int(pValue.size()));
    // One list per column of Cols.
    if (pIndex < int(m_ciselnikValues.size()))
        m_ciselnikValues[size_t(pIndex)] << pValue;
}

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

// --- Menus ---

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
    a->setText(pCaption);
    a->setSeparator(pCaption == "-");
    a->setEnabled(pEnable);
}

void KelvorEdit::setEnableSetupCols(bool v)
{
    mnuSHcol->setVisible(v);
    m2->setVisible(mnuHideCol->isVisible() || mnuSHcol->isVisible());
}

void KelvorEdit::setEnableHideCol(bool v)
{
    mnuHideCol->setVisible(v);
    m2->setVisible(mnuHideCol->isVisible() || mnuSHcol->isVisible());
}

bool KelvorEdit::EnableSort() const
{
    return mnuSortAsce->isEnabled();
}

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

// --- Widget settings ---

bool KelvorEdit::WordWrap() const
{
    return flg->wordWrap();
}

void KelvorEdit::setWordWrap(bool v)
{
    flg->setGridWordWrap(v);
}

QString KelvorEdit::WhereText() const
{
    return lbl->text();
}

void KelvorEdit::setWhereText(const QString &v)
{
    lbl->setText(v);
}

void KelvorEdit::setToolTip(const QList<int> &Columns)
{
    m_toolTip = Columns;
    m_toolTipOn = Columns.size() > 1;
}

void KelvorEdit::setSortCol(bool pAsc, int v)
{
    m_sortCol = v;
    m_sortAsc = pAsc;
    m_sortUlozen = true;
}

void KelvorEdit::SetRecords(const QString &v)
{
    lblRecord->setText(v);
    lblRecord->show();
}

void KelvorEdit::SetData(const QSqlDatabase &d)
{
    m_connection = d.connectionName();
}

void KelvorEdit::setRedraw(bool v)
{
    m_redraw = v;
    if (v)
        zobraz();
    flg->setUpdatesEnabled(v);
}

QFont KelvorEdit::Font() const
{
    return flg->font();
}

void KelvorEdit::setFont(const QFont &f)
{
    flg->setGridFont(f);
    setRowHeight(m_rowHeight);
}

int KelvorEdit::FocusRect() const
{
    return flg->focusRect();
}

void KelvorEdit::setFocusRect(int v)
{
    flg->setFocusRect(v);
}

void KelvorEdit::setFillStyle(int v)
{
    m_fillStyle = v;
    m_fillStyleHost = true;
}

// --- Merging ---

bool KelvorEdit::MergeRow(int Index) const
{
    checkRow(Index);
    return Index < int(m_mergeRow.size()) && m_mergeRow[size_t(Index)];
}

void KelvorEdit::setMergeRow(int Index, bool v)
{
    checkRow(Index);
    if (int(m_mergeRow.size()) <= Index)
        m_mergeRow.resize(size_t(Index) + 1, false);
    m_mergeRow[size_t(Index)] = v;
    m_spojit = true;
    if (m_redraw)
        spoj();
}

bool KelvorEdit::MergeCol(int Index) const
{
    checkCol(Index);
    return m_mergeCol[size_t(Index)];
}

void KelvorEdit::setMergeCol(int Index, bool v)
{
    checkCol(Index);
    m_mergeCol[size_t(Index)] = v;
    m_spojit = true;
    if (m_redraw)
        spoj();
}

void KelvorEdit::setMergeCells(int v)
{
    m_mergeCells = v;
    m_spojit = true;
    if (m_redraw)
        spoj();
}

// Equal neighbouring cells of the merging columns (down) and rows (across) become one cell.
// Modes 2 and 4 merge a cell down only where the cell to its left merged too.
void KelvorEdit::spoj()
{
    m_spojit = false;
    flg->clearSpansAll();
    const int rows = m_model->known(), cols = m_model->cols(), first = m_model->fixedRows();
    if (m_mergeCells == 0 || rows <= first)
        return;
    const bool restrict = m_mergeCells == 2 || m_mergeCells == 4;
    std::vector<int> start(size_t(cols), first);
    std::vector<bool> spojena(size_t(rows) * size_t(cols), false);   // the cell lies in a span down
    auto close = [&](int c, int end) {
        const int s = start[size_t(c)];
        if (end - s < 2)
            return;
        flg->setSpanAll(s, c, end - s, 1);
        for (int r = s; r < end; ++r)
            spojena[size_t(r) * size_t(cols) + size_t(c)] = true;
    };
    for (int r = first; r < rows; ++r) {
        bool left = true;
        for (int c = 0; c < cols; ++c) {
            const bool join = r > first && m_mergeCol[size_t(c)] && (!restrict || c == 0 || left)
                              && m_model->cell(r, c) == m_model->cell(r - 1, c);
            if (!join) {
                close(c, r);
                start[size_t(c)] = r;
            }
            left = join;
        }
    }
    for (int c = 0; c < cols; ++c)
        close(c, rows);

    // Across a merging row, among cells that merge no other way.
    for (int r = first; r < rows && r < int(m_mergeRow.size()); ++r) {
        if (!m_mergeRow[size_t(r)])
            continue;
        const auto volna = [&](int c) { return !spojena[size_t(r) * size_t(cols) + size_t(c)]; };
        int from = 0;
        for (int c = 1; c <= cols; ++c) {
            if (c < cols && volna(c) && volna(from) && m_model->cell(r, c) == m_model->cell(r, from))
                continue;
            if (c - from > 1)
                flg->setSpanAll(r, from, 1, c - from);
            from = c;
        }
    }
}

// --- Sorting ---

void KelvorEdit::razeni(int col, bool ascending)
{
    const QString type = ColDataType(col);
    GridModel::Razeni kind;
    if (type == "N")
        kind = GridModel::Razeni::Cislo;
    else if (type == "D")
        kind = GridModel::Razeni::Datum;
    else if (type == "C" || type == "Z")
        kind = GridModel::Razeni::Text;
    else
        return;
    m_setting = true;
    m_model->sortRows(m_model->fixedRows(), col, kind, ascending);
    // Hidden rows are hidden by their row, wherever the sort put it.
    for (int r = m_model->fixedRows(); r < m_model->known(); ++r)
        flg->setRowHiddenAll(r, m_model->hidden(r));
    m_setting = false;
    m_spojit = true;
    if (m_redraw)
        spoj();
    promitni();
}

void KelvorEdit::SortFlg(int SortCol)
{
    emit BeforeSort(m_sortCol);
    if (SortCol >= 0) {
        setCol(SortCol);
        const QString type = ColDataType(SortCol);
        if (type == "N" || type == "C" || type == "Z" || type == "D") {
            // The first sort of a column ascends, each further one turns the direction.
            m_sortAsc = !(SortCol == m_sortCol && m_sortAsc && m_sortUlozen);
            razeni(SortCol, m_sortAsc);
        }
        m_sortCol = SortCol;
        m_sortUlozen = true;
    } else if (m_sortUlozen && m_sortCol >= 0 && m_sortCol < Cols()) {
        // Until the first sort the rows keep the host's order.
        const int remembered = m_col;
        setCol(m_sortCol);
        razeni(m_sortCol, m_sortAsc);
        setCol(remembered);
        flg->scrollTo(m_model->index(std::min(m_row, m_model->known() - 1), m_col));
    }
    emit AfterSort(m_sortCol);
}

// --- Rows added and deleted in the grid ---

void KelvorEdit::Add()
{
    lblRecord->hide();
    QString text = m_addString;
    if (text.isEmpty()) {
        emit AddRow(text);
        if (text.isEmpty())
            return;
    }
    if (m_model->cols() == 0) {
        Prompt::MsgBox("Další řádek nelze přidat.", Prompt::OkOnly, Prompt::Exclamation, "Přidání řádku");
    } else {
        m_model->appendRow(text);
        const int r = m_model->rows() - 1;
        for (int c : m_zCols) {
            if (c >= m_model->cols())
                continue;
            presun(r, c, false);
            obrazek(r, c);
        }
        zobraz();
    }
    if (m_model->rows() > 0 && m_model->cols() > 0) {
        presun(m_model->rows() - 1, sloupecProPsani(), true);
        flg->setFocus();
        flg->scrollTo(m_model->index(std::min(m_row, m_model->known() - 1), m_col));
    }
    m_isChanged = true;
    emit Change(QString(""), QString(""));
}

// The column a new row is typed into: the first shown column that can be edited, so that
// the first key starts the edit; else the first shown one; else column 0.
int KelvorEdit::sloupecProPsani() const
{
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
    if (m_row <= 0 || state < 0 || m_model->cell(m_row, state) == QLatin1String("D")) {
        Prompt::Beep();
        return;
    }
    bool cancel = false;
    emit Smazat(cancel);
    if (cancel)
        return;
    const bool marked = m_rowSel != m_row;
    int answer = Prompt::Yes;
    if (marked)
        answer = Prompt::MsgBox("Zrušit všechny označené řádky?", Prompt::YesNo, Prompt::NoIcon, "Aktualizace");
    else if (!shift)
        answer = Prompt::MsgBox("Opravdu zrušit řádek?", Prompt::YesNo, Prompt::NoIcon, "Aktualizace");
    if (answer != Prompt::Yes)
        return;

    lblRecord->hide();
    const int row = m_row, col = m_col;
    const int from = std::min(m_row, m_rowSel), to = std::max(m_row, m_rowSel);
    for (int r = from; r <= to; ++r) {
        presun(r, col, false);
        for (int c : m_zCols)
            if (c < m_model->cols())
                m_model->setObrazek(r, c, false);
        emit Smazano();
        m_model->setCell(r, state, "D");
        m_model->setHidden(r, true);
        if (r < m_model->known())
            flg->setRowHiddenAll(r, true);
    }
    presun(row, col, false);
    flg->setFocus();

    // Stand on the nearest shown row above, else below, else on the header.
    int target = 0;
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

void KelvorEdit::Tisk()
{
    bool ext = false;
    emit Tisk(ext);
    if (ext)
        return;
    VexEdit::frmTisk nahled(this);
    nahled.setWindowTitle(HostCaption() + " - náhled");
    nahled.Tisk(*this);
}

// --- Editing ---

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
    if (d->DataType != "Z")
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
    const ColDef &d = m_colDefs[size_t(m_col)];
    txtEdit->setMaxLength(d.MaxLen > 0 ? d.MaxLen : 32767);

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
            QSqlQuery q(databaze());
            q.setForwardOnly(true);
            if (q.exec(c.Sql))
                while (q.next())
                    cmbEdit->addItem(q.value(0).toString().trimmed());
        } else {
            for (const QString &v : CiselnikValues(m_col))
                if (!v.trimmed().isEmpty())
                    cmbEdit->addItem(v.trimmed());
        }
        cmbEdit->setCurrentIndex(cmbEdit->findText(old, Qt::MatchExactly));
    } else {
        // Typing over a cell replaces its text; Enter, Backspace, Space or a double click
        // keep it.
        txtEdit->setText(KeyAscii >= 0 && KeyAscii <= 32 ? old : QString(QChar(KeyAscii)));
        txtEdit->setGeometry(cell.left() + px(40), cell.top() + px(40), cell.width() - px(40),
                             std::max(cell.height() - px(45), 1));
    }
    editor->show();
    editor->raise();
    editor->setFocus();
    if (editor == txtEdit)
        txtEdit->end(false);
}

void KelvorEdit::KlavesaEditoru(QWidget *editor, int KeyCode)
{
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
    if (m_model->cell(row, state) != QLatin1String("N"))
        m_model->setCell(row, state, "U");
    m_isChanged = true;
}

// What a cell keeps of a typed or picked value.
QString KelvorEdit::novyText(const ColDef &d, int col, const QString &typed) const
{
    if (d.Cisel) {
        const int delka = col < int(m_ciselnikDefs.size()) ? m_ciselnikDefs[size_t(col)].MaxLen : 0;
        const QString code = cmbEdit->currentIndex() < 0 ? QString() : typed.left(std::max(delka, 0));
        return d.DataType == "N" ? UpravCislo(code, d.Format) : code;
    }
    if (d.DataType == "N")
        return UpravCislo(typed, d.Format);
    if (d.DataType == "D")
        return UpravDatum(typed, Clock::today());
    return typed;
}

void KelvorEdit::UlozBunku()
{
    const int row = m_editRow, col = m_editCol;
    const ColDef *def = definice(col);
    if (m_ukladam || !def || row >= m_model->rows() || col >= m_model->cols() || m_width[size_t(col)] == 0)
        return;
    // A copy: the host's handlers may define the columns again.
    const ColDef d = *def;
    QWidget *editor = d.Cisel ? static_cast<QWidget *>(cmbEdit) : txtEdit;
    if (editor->isHidden())
        return;
    m_ukladam = true;
    const QString old = m_model->cell(row, col);
    const QString typed = d.Cisel ? cmbEdit->currentText() : txtEdit->text();
    bool cancel = false;
    emit BeforeChange(old, typed, cancel);
    if (cancel) {
        skryjEditory();
    } else if (!d.UpdateFlg.toBool()) {
        // The host writes the cell itself.
        skryjEditory();
        emit UpdateFlg(typed);
    } else {
        const QString text = novyText(d, col, typed);
        m_model->setCell(row, col, text);
        skryjEditory();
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
}

void KelvorEdit::prepniZaskrtnuti()
{
    const QString old = m_model->cell(m_row, m_col);
    bool cancel = false;
    emit BeforeChange(old, old == QLatin1String("A") ? "N" : "A", cancel);
    if (cancel)
        return;
    // The picture decides, not the text.
    const bool tick = !m_model->obrazek(m_row, m_col);
    const QString text = tick ? "A" : "N";
    m_model->setObrazek(m_row, m_col, tick);
    m_model->setCell(m_row, m_col, text);
    oznacZmenu(m_row);
    emit Change(tick ? "N" : "A", text);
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
    if (d->DataType == "Z")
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

// --- Mouse ---

void KelvorEdit::mys(QMouseEvent *e, int row, int col, QPoint pos, bool &konec)
{
    m_mysRow = row < 0 ? m_model->rows() : row;
    m_mysCol = col;
    const int fixed = m_model->fixedRows();
    const bool data = m_model->rows() > fixed;
    const bool header = row >= 0 && row < fixed;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)
            return;
        m_menuRow = m_mysRow;
        m_menuCol = col;
        m_klik = e->button() == Qt::LeftButton;
        if (e->button() == Qt::RightButton)
            konec = true;   // the table does not move on a right click
        if (!data || col < 0)
            return;
        const bool volno = m_edited >= 2 || !m_isChanged;
        if (e->button() == Qt::LeftButton && volno && row == 0) {
            // Not while the user takes a column border to drag it.
            const QHeaderView *h = flg->horizontalHeader();
            const int x = pos.x() - flg->frameWidth();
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
            menuZaznamu(row, col, e->globalPosition().toPoint());
        }
        return;
    }
    case QEvent::MouseButtonRelease: {
        if (data && e->button() == Qt::LeftButton && row == 0)
            presun(fixed, col >= 0 && col < m_fixedCols ? m_fixedCols : m_col, true);
        else if (data && e->button() == Qt::RightButton && row >= fixed)
            presun(row, m_col, true);
        int shift = 0;
        if (e->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (e->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (e->modifiers() & Qt::AltModifier)
            shift |= 4;
        const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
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
    mnuPolozka->setText(m_model->cell(0, m_menuCol));
    mnuZmenVyber->setEnabled(!m_popisVyberu.isEmpty());
    mnuSuma->setEnabled(ColDataType(m_menuCol) == "N");
    Popup_Fce->exec(globalPos);
}

void KelvorEdit::menuZaznamu(int row, int col, QPoint globalPos)
{
    // Only once the host has defined its items.
    if (m_record.size() < 2 && m_record.value(0)->text() == "R")
        return;
    presun(row, col < m_fixedCols ? m_fixedCols : col, true);
    Popup_Record->exec(globalPos);
}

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
    if (hodnota.isEmpty())
        return;
    const Podminka p = SestavPodminku(d->Data, d->DataType, caption, op, hodnota, databaze().driverName(),
                                      Clock::today());
    if (!p.Chyba.isEmpty()) {
        Prompt::MsgBox(p.Chyba, Prompt::OkOnly, Prompt::Exclamation, "Výběr záznamů");
        return;
    }
    const QString where = m_where, whereRep = m_whereRep;
    QString popis = p.Popis;
    if (rozsirit) {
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
    for (int r = m_model->fixedRows(); r < m_model->rows(); ++r)
        sum += Currency::fromDouble(CisloZTextu(m_model->cell(r, col)));
    VexEdit::frmSuma f(m_model->cell(0, col), sum.toDisplay(), this);
    f.exec();
    mnuSuma->setEnabled(false);
}

void KelvorEdit::tridMenu(bool ascending)
{
    const int col = m_menuCol;
    if (col < 0 || col >= m_model->cols())
        return;
    setCol(col);
    const QString type = ColDataType(col);
    if (type == "N" || type == "C" || type == "Z" || type == "D") {
        m_sortAsc = ascending;
        razeni(col, ascending);
    }
    m_sortCol = col;
    m_sortUlozen = true;
}

void KelvorEdit::skryjSloupec()
{
    const int col = m_menuCol;
    if (col < 0 || col >= m_model->cols())
        return;
    int shown = 0;
    for (int c = 0; c < m_model->cols() && shown < 2; ++c)
        if (m_width[size_t(c)] > 0)
            ++shown;
    if (shown < 2) {
        Prompt::Beep();
        return;
    }
    nastavSirku(col, 0);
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

// --- Row tooltip ---

void KelvorEdit::zobrazTip()
{
    tmrToolTip->stop();
    lblToolTip1->clear();
    lblToolTip2->clear();
    const int r = m_mysRow, c = m_mysCol;
    if (r < m_model->fixedRows() || r >= m_model->rows() || c < 0 || c >= m_model->cols())
        return;
    QStringList captions, values;
    for (int i = 0; i < m_toolTip.size() && i < 256; ++i) {
        const int k = m_toolTip.at(i);
        if (k < 0 || k >= m_model->cols())
            continue;
        captions << m_model->cell(0, k);
        values << m_model->cell(r, k);
    }
    lblToolTip1->setText(captions.join('\n'));
    lblToolTip2->setText(values.join('\n'));
    lblToolTip1->adjustSize();
    lblToolTip2->adjustSize();
    const int left = px(210), top = px(90);
    lblToolTip1->move(left, top);
    lblToolTip2->move(left + lblToolTip1->width() + px(150), top);
    fraToolTip->resize(2 * left + lblToolTip1->width() + lblToolTip2->width() + px(150),
                       2 * top + lblToolTip1->height());
    // Inside the table: above or left of the pointer where it would run out.
    QPoint at = fraToolTip->pos();
    if (at.y() + fraToolTip->height() > flg->geometry().bottom())
        at.ry() -= fraToolTip->height() - px(30);
    if (at.x() + fraToolTip->width() > flg->geometry().right())
        at.rx() -= fraToolTip->width() - px(30);
    fraToolTip->move(at);
    fraToolTip->raise();
    fraToolTip->show();
}
