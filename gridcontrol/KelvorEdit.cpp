// KelvorEdit: the control's widgets, the host form, layout and modes, the current cell, the
// widget settings and the merging of cells. Beside it: KelvorEditSloupce (rows, columns and
// their definitions), KelvorEditRadky (cells, added and deleted rows), KelvorEditEditace
// (editing), KelvorEditVyber (mouse, column menu, selection) and KelvorEditRazeni (sorting).
#include "KelvorEdit.h"
#include "EditaceBunek.h"
#include "GridModel.h"
#include "GridView.h"
#include "ProstyText.h"
#include "helpers/KelvorError.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <limits>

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

// Keeps events of one type from a widget while it lives.
class BezUdalosti : public QObject
{
public:
    BezUdalosti(QWidget *Prijemce, QEvent::Type Typ) : m_prijemce(Prijemce), m_typ(Typ) { Prijemce->installEventFilter(this); }
    ~BezUdalosti() override { m_prijemce->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *Udalost) override { return Udalost->type() == m_typ; }

private:
    QWidget *m_prijemce;
    QEvent::Type m_typ;
};

} // namespace

QFont PismoOvladace(double Body, bool Tucne)
{
    // "MS Sans Serif" is not on Linux, and the system's sans-serif face that stands in for it
    // is too wide for the grids' column widths: dates and years would be cut. Liberation Sans
    // keeps Arial's widths, which those columns fit. It is named itself: a name the system
    // lacks costs the font database a search for its stand-ins at the first text measured.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(Body);
    f.setBold(Tucne);
    return f;
}

QFont PismoMrizky()
{
    return PismoOvladace(8, true);
}

KelvorEdit::KelvorEdit(QWidget *parent) : QWidget(parent), m_model(new GridModel(this))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Modrozelena);
    setPalette(p);

    flg = new GridView(m_model, this);
    flg->setSelectionMode(QAbstractItemView::ContiguousSelection);
    flg->setSelectionColor(Modrozelena);
    flg->setGridFont(PismoMrizky());
    flg->setGridWordWrap(false);
    nastavVyskuRadkuPx(px(m_rowHeight) > 0 ? px(m_rowHeight) : QFontMetrics(flg->font()).height() + 4);
    flg->setHeaderShown(false);
    setFocusProxy(flg);

    const QFont editor = PismoOvladace(8.25, true);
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
    {
        // Told of its font, a combo box makes its list's popup at once; made when first opened,
        // the popup takes the box's font all the same. Every grid would pay for it at its start.
        const BezUdalosti bezPopupu(cmbEdit, QEvent::FontChange);
        cmbEdit->setFont(editor);
    }
    cmbEdit->setPalette(modra);
    cmbEdit->hide();
    connect(cmbEdit, &QComboBox::activated, this, [this] { m_vybrano = true; });

    cmdAdd = new QPushButton("&Přidat řádek", this);
    cmdAdd->setObjectName("cmdAdd");
    cmdDel = new QPushButton("&Zrušit řádek", this);
    cmdDel->setObjectName("cmdDel");
    connect(cmdAdd, &QPushButton::clicked, this, &KelvorEdit::Add);
    connect(cmdDel, &QPushButton::clicked, this, &KelvorEdit::Delete);

    QPalette tmave = palette();
    tmave.setColor(QPalette::WindowText, QColor(0, 0, 128));
    const QFont popis = PismoOvladace(9.75, false);
    // The selection's caption and the search show what the user typed.
    lblRecord = ProstyPopisek(this, "lblRecord");
    lblSeek = ProstyPopisek(this, "lblSeek");
    lbl = ProstyPopisek(this, "lbl");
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
    // The captions and values are stored texts.
    lblToolTip1 = ProstyPopisek(fraToolTip, "lblToolTip1");
    lblToolTip2 = ProstyPopisek(fraToolTip, "lblToolTip2");
    fraToolTip->hide();
    tmrToolTip = new QTimer(this);
    tmrToolTip->setObjectName("tmrToolTip");
    tmrToolTip->setInterval(1000);
    tmrToolTip->setSingleShot(true);
    connect(tmrToolTip, &QTimer::timeout, this, &KelvorEdit::zobrazTip);

    flg->installEventFilter(this);
    txtEdit->installEventFilter(this);
    cmbEdit->installEventFilter(this);
    EditaceBunek::Sleduj(txtEdit, [this] { return UlozBunku(); });
    EditaceBunek::Sleduj(cmbEdit, [this] { return UlozBunku(); });
    connect(flg, &GridView::mys, this, &KelvorEdit::mys);
    connect(flg->verticalScrollBar(), &QScrollBar::valueChanged, this, &KelvorEdit::UlozBunku);
    connect(flg->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ukazSpoje(false); });
    connect(flg->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { ukazSpoje(false); });
    // Rows taken away (the model only adds rows at its end) take their spans out of the view;
    // those worked out for them go too, and the view keeps what it holds until the next working out.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_spoje.clear();
        m_spojeOd = 0;
        m_spojeDo = std::numeric_limits<int>::max();
    });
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

// The height is kept in twips as well: a print or an export asks it of every row, and the
// screen's resolution is dear to ask for each.
void KelvorEdit::nastavVyskuRadkuPx(int p)
{
    flg->setRowHeightPx(p);
    m_vyskaRadku = twips(p);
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
    return EditaceBunek::Formular(parentWidget());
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
    // Every way a form goes hides it (a dialog closed by accept or reject gets no close
    // event), and a close the form refuses does not: the layout is stored once.
    if (watched == m_form && e->type() == QEvent::Hide)
        UlozSloupce();

    if (watched == flg) {
        if (e->type() == QEvent::FocusIn)
            flg_GotFocus();
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (EditaceBunek::JeZkratka(k))
            return true;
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
        auto *editor = static_cast<QWidget *>(watched);
        if (opustil(e) && !EditaceBunek::OpoustiKTlacitku(static_cast<QFocusEvent *>(e), editor))
            UlozBunku();
        if (watched == txtEdit && e->type() == QEvent::MouseButtonDblClick)
            emit TxtDblClick(txtEdit->text());
        if (e->type() != QEvent::KeyPress)
            return false;
        const int code = kodKlavesy(static_cast<QKeyEvent *>(e));
        if (code != 13 && code != 27 && code != 38 && code != 40)
            return false;
        KlavesaEditoru(editor, code);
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
    // The same setting again leaves the spans as they are: a fill sets them once.
    if (m_mergeCol[size_t(Index)] == v)
        return;
    m_mergeCol[size_t(Index)] = v;
    m_spojit = true;
    if (m_redraw)
        spoj();
}

void KelvorEdit::setMergeCells(int v)
{
    if (m_mergeCells == v)
        return;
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
    m_spoje.clear();
    flg->clearSpansAll();
    m_spojeOd = 0;
    m_spojeDo = -1;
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
        m_spoje.push_back({s, c, end - s, 1});
        for (int r = s; r < end; ++r)
            spojena[size_t(r) * size_t(cols) + size_t(c)] = true;
    };
    // Each row's cells are found once, in one pass, and compared with the row above as views.
    std::vector<QByteArrayView> nad, radek;
    for (int r = first; r < rows; ++r) {
        m_model->cells(r, radek);
        bool left = true;
        for (int c = 0; c < cols; ++c) {
            const bool join = r > first && m_mergeCol[size_t(c)] && (!restrict || c == 0 || left)
                              && radek[size_t(c)] == nad[size_t(c)];
            if (!join) {
                close(c, r);
                start[size_t(c)] = r;
            }
            left = join;
        }
        std::swap(nad, radek);
    }
    for (int c = 0; c < cols; ++c)
        close(c, rows);

    // Across a merging row, among cells that merge no other way.
    for (int r = first; r < rows && r < int(m_mergeRow.size()); ++r) {
        if (!m_mergeRow[size_t(r)])
            continue;
        const auto volna = [&](int c) { return !spojena[size_t(r) * size_t(cols) + size_t(c)]; };
        m_model->cells(r, radek);
        int from = 0;
        for (int c = 1; c <= cols; ++c) {
            if (c < cols && volna(c) && volna(from) && radek[size_t(c)] == radek[size_t(from)])
                continue;
            if (c - from > 1)
                m_spoje.push_back({r, from, 1, c - from});
            from = c;
        }
    }
    ukazSpoje(true);
}

// Gives the view the spans of the rows near those it shows, two pages each way, once the rows
// shown come near the edge of those it holds; all of them when they are few.
void KelvorEdit::ukazSpoje(bool Znovu)
{
    constexpr size_t VsechnySpoje = 2000;
    int od = 0, po = std::numeric_limits<int>::max();
    if (m_spoje.size() > VsechnySpoje) {
        const int rows = m_model->known();
        const int horni = std::max(flg->rowAt(0), 0);
        int dolni = flg->rowAt(flg->viewport()->height() - 1);
        if (dolni < 0)
            dolni = std::min(rows - 1, horni + 100);
        const int stranka = dolni - horni + 1;
        if (!Znovu && (horni - stranka >= m_spojeOd || m_spojeOd == 0)
            && (dolni + stranka <= m_spojeDo || m_spojeDo >= rows - 1))
            return;
        od = std::max(horni - 2 * stranka - 50, 0);
        po = std::min(dolni + 2 * stranka + 50, rows - 1);
    } else if (!Znovu) {
        return;
    }
    if (!Znovu)
        flg->clearSpansAll();
    for (const Spoj &s : m_spoje)
        if (s.row <= po && s.row + s.rows > od)
            flg->setSpanAll(s.row, s.col, s.rows, s.cols);
    m_spojeOd = od;
    m_spojeDo = po;
}
