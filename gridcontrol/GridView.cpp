/*
 * Shows a table whose leading columns stay in place while the rest scroll sideways. A second
 * QTableView lies over the left edge and shares the model, the selection model and the delegate.
 * Scrolling, resizing and relayout lead to updateFrozenGeometry, which makes, shows, places or
 * hides this overlay. Setters write to both tables, and what was set before the overlay existed is
 * copied in createFrozen; a plain setRowHidden or setSpan reaches the view alone. Mouse events of
 * both tables pass one filter and leave as one signal, and the delegate paints both by the view's
 * state.
 */
#include "GridView.h"
#include "GridModel.h"
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

GridView::GridView(GridModel *model, QWidget *parent) : QTableView(parent), m_model(model)
{
    setObjectName("flg");
    setModel(model);
    setItemDelegate(new GridDelegate(this));
    setEditTriggers(NoEditTriggers);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    // Across, the bar counts pixels, so scrollTo can correct it by a pixel distance; down, it
    // counts rows, so one value puts the same row at the top of the view and of the overlay.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The overlay's header has a matching handler in createFrozen. Each compares widths before it
    // sets one, which stops the two from calling each other without end.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (m_frozen && col < m_fixedCols && m_frozen->columnWidth(col) != size)
            m_frozen->setColumnWidth(col, size);
        updateFrozenGeometry();
        // Hiding a column arrives here as size 0, and setColumnWidthPx raises m_setting around its
        // own changes; neither is reported as the user's.
        if (!m_setting && size > 0)
            emit columnResizedByUser(col, size);
    });
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &GridView::updateFrozenGeometry);
    sleduj(this);
}

// The mouse over the cells and the header of a view, the overlay of the fixed columns too.
void GridView::sleduj(QTableView *view)
{
    // Without tracking, Qt delivers moves only while a button is held.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    view->horizontalHeader()->viewport()->setMouseTracking(true);
    view->horizontalHeader()->viewport()->installEventFilter(this);
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick
        && t != QEvent::MouseMove)
        return QTableView::eventFilter(watched, event);
    QTableView *view = nullptr;
    bool header = false;
    // The overlay may not exist yet, hence the null checks. Which viewport matches decides both
    // the table asked for the cell and whether it is the header.
    for (QTableView *v : {static_cast<QTableView *>(this), m_frozen}) {
        if (v && watched == v->viewport())
            view = v;
        if (v && watched == v->horizontalHeader()->viewport()) {
            view = v;
            header = true;
        }
    }
    if (!view)
        return QTableView::eventFilter(watched, event);
    auto *e = static_cast<QMouseEvent *>(event);
    const QPoint p = e->position().toPoint();
    const int row = header ? 0 : view->rowAt(p.y());
    const int col = header ? view->horizontalHeader()->logicalIndexAt(p.x()) : view->columnAt(p.x());
    bool konec = false;
    // Mapping gives the same point whichever table got the event: with a 1 px frame and a 20 px
    // header, (10, 5) in the cells' viewport becomes (11, 26). The handler must be connected
    // directly, since konec is read as soon as emit returns.
    emit mys(e, row, col, static_cast<QWidget *>(watched)->mapTo(this, p), konec);
    return konec || QTableView::eventFilter(watched, event);
}

void GridView::setFocusRect(int v)
{
    // The delegate reads this value as it paints, so both tables need a repaint.
    m_focusRect = v;
    viewport()->update();
    if (m_frozen)
        m_frozen->viewport()->update();
}

void GridView::createFrozen()
{
    m_frozen = new QTableView(this);
    m_frozen->setObjectName("flgFixed");
    m_frozen->setModel(m_model);
    // This must follow setModel, which gives the table a new selection model of its own. With the
    // shared one, a selection made in either table shows in both.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setItemDelegate(itemDelegate());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(NoEditTriggers);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setCornerButtonEnabled(false);
    m_frozen->setVerticalScrollMode(ScrollPerItem);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->verticalHeader()->setMinimumSectionSize(1);
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setSectionsClickable(false);
    m_frozen->horizontalHeader()->setHighlightSections(false);
    m_frozen->horizontalHeader()->setMinimumSectionSize(1);
    m_frozen->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    m_frozen->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
    m_frozen->setFont(font());
    m_frozen->horizontalHeader()->setFont(horizontalHeader()->font());
    m_frozen->setWordWrap(wordWrap());
    m_frozen->setPalette(palette());
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setSelectionMode(selectionMode());
    // Rows hidden before the overlay existed were hidden in the view alone; without this the rows
    // of the two tables would not line up.
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (isRowHidden(r))
            m_frozen->setRowHidden(r, true);
    sloupcePrekryti();
    // The list is emptied as it is read, since setSpanAll writes straight to the overlay from now
    // on. The test drops spans whose column is no longer fixed.
    for (const QRect &s : std::exchange(m_pevneSpoje, {}))
        if (s.left() < m_fixedCols)
            m_frozen->setSpan(s.top(), s.left(), s.height(), s.width());
    // The overlay is a sibling of the viewport and has to lie above it, or the scrolled cells
    // would cover it.
    viewport()->stackUnder(m_frozen);
    sleduj(m_frozen);

    // Hidden, the overlay keeps the rows' range of its last showing: it follows the view then
    // and leads it only when shown (a wheel turned over it).
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int v) {
        if (m_frozen->isVisible())
            verticalScrollBar()->setValue(v);
    });
    // A slider emits valueChanged only when its value really changes, so these two connections
    // come to rest after one round.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(), &QAbstractSlider::setValue);
    // A border dragged in the overlay is the user's change of the column.
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // m_setting is false during a drag, so the view's own handler then reports the new width
        // through columnResizedByUser.
        if (col < m_fixedCols && columnWidth(col) != size)
            setColumnWidth(col, size);
    });
}

void GridView::sloupcePrekryti()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // The overlay holds the whole model, so the scrolling columns have to be hidden in it one
        // by one, those added to the model later included.
        m_frozen->setColumnHidden(c, c >= m_fixedCols || isColumnHidden(c));
        if (c < m_fixedCols)
            m_frozen->setColumnWidth(c, columnWidth(c));
    }
}

void GridView::setFixedCols(int n)
{
    // The new count must be stored first. Going from 3 to 2, the overlay hides column 2 and
    // signals size 0 for it; its handler ignores that only because 2 is no longer below
    // m_fixedCols, and the view's column keeps its width.
    m_fixedCols = std::max(n, 0);
    if (m_frozen)
        sloupcePrekryti();
    updateFrozenGeometry();
    viewport()->update();
}

void GridView::setRowHiddenAll(int row, bool hide)
{
    if (isRowHidden(row) != hide)
        setRowHidden(row, hide);
    if (m_frozen && m_frozen->isRowHidden(row) != hide)
        m_frozen->setRowHidden(row, hide);
}

void GridView::setColumnWidthPx(int col, int px)
{
    // sectionResized is emitted within the calls below, so the flag covers just them.
    m_setting = true;
    if (px > 0) {
        setColumnHidden(col, false);
        setColumnWidth(col, px);
    } else {
        setColumnHidden(col, true);
    }
    // The overlay comes after the view: its sectionResized then finds the view already at that
    // width, or at 0 when hidden, and changes nothing back.
    if (m_frozen && col < m_fixedCols) {
        m_frozen->setColumnHidden(col, px <= 0);
        if (px > 0)
            m_frozen->setColumnWidth(col, px);
    }
    m_setting = false;
    updateFrozenGeometry();
}

void GridView::setRowHeightPx(int px)
{
    verticalHeader()->setDefaultSectionSize(px);
    if (m_frozen)
        m_frozen->verticalHeader()->setDefaultSectionSize(px);
}

void GridView::setHeaderShown(bool shown)
{
    horizontalHeader()->setVisible(shown);
    if (m_frozen)
        m_frozen->horizontalHeader()->setVisible(shown);
    updateFrozenGeometry();
}

void GridView::setGridFont(const QFont &f)
{
    setFont(f);
    horizontalHeader()->setFont(f);
    if (m_frozen) {
        m_frozen->setFont(f);
        m_frozen->horizontalHeader()->setFont(f);
    }
    // Another font can change the header's height, which the overlay takes over.
    updateFrozenGeometry();
}

void GridView::setGridWordWrap(bool on)
{
    setWordWrap(on);
    if (m_frozen)
        m_frozen->setWordWrap(on);
}

void GridView::setSpanAll(int row, int col, int rowSpan, int colSpan)
{
    setSpan(row, col, rowSpan, colSpan);
    if (col >= m_fixedCols)
        return;
    // QRect takes x before y, so the column goes first: a span at row 3, column 1, of 4 rows and 2
    // columns is kept as QRect(1, 3, 2, 4), and createFrozen reads it back through top() and
    // left().
    if (m_frozen)
        m_frozen->setSpan(row, col, rowSpan, colSpan);
    else
        m_pevneSpoje.push_back(QRect(col, row, colSpan, rowSpan));
}

void GridView::clearSpansAll()
{
    clearSpans();
    m_pevneSpoje.clear();
    if (m_frozen)
        m_frozen->clearSpans();
}

void GridView::setSelectionColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Highlight, c);
    // The inactive group is set too, so the selection keeps its colour while another window is
    // active.
    p.setColor(QPalette::Inactive, QPalette::Highlight, c);
    setPalette(p);
    if (m_frozen)
        m_frozen->setPalette(p);
}

int GridView::leftCol() const
{
    const int fw = frozenWidth();
    // A column counts as soon as part of it passes the fixed ones. With 100 px of fixed columns,
    // one at 20 and 80 wide ends at 100 and is skipped; the next, at 100, is returned.
    for (int c = m_fixedCols; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c) && columnViewportPosition(c) + columnWidth(c) > fw)
            return c;
    return -1;
}

int GridView::frozenWidth() const
{
    int w = 0;
    // m_fixedCols may exceed the model's column count, so both limits are needed.
    for (int c = 0; c < m_fixedCols && c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c))
            w += columnWidth(c);
    return w;
}

// Unscrolled, the view's own fixed columns stand where the overlay would: it is made and shown
// only once the view scrolls sideways, which spares a second table to most grids.
void GridView::updateFrozenGeometry()
{
    // The width is 0 when the view is unscrolled and also when no fixed column is shown; either
    // way the overlay is not wanted.
    const int w = horizontalScrollBar()->value() > 0 ? frozenWidth() : 0;
    if (!m_frozen) {
        if (w == 0)
            return;
        createFrozen();
    }
    // Read before setVisible, which would wipe out the difference between being shown now and
    // having been shown already.
    const bool ukazat = w > 0 && m_frozen->isHidden();
    m_frozen->setVisible(w > 0);
    if (w == 0)
        return;
    // These two have no setter that reaches the overlay, so they are copied again at each update.
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setSelectionMode(selectionMode());
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    // Left to itself, the overlay's header could take another height and shift its rows against
    // the view's.
    if (header > 0)
        m_frozen->horizontalHeader()->setFixedHeight(header);
    // With a 1 px frame, a 300 px viewport, a 20 px header and w of 150, this is (1, 1, 150, 320):
    // header and cells are covered, the horizontal scroll bar stays free.
    m_frozen->setGeometry(frameWidth(), frameWidth(), w, viewport()->height() + header);
    // Hidden, it may have stopped short of the rows scrolled.
    if (ukazat)
        m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GridView::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, as the overlay's height is taken from the viewport's new size.
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // The base class may step into the fixed columns. With two of them, Left from (5, 2) gives (5,
    // 1), which is turned back to (5, 2); a change of row is kept.
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    // The fixed columns take no cursor.
    if (next.isValid() && next.column() < m_fixedCols && current.isValid() && current.column() >= m_fixedCols)
        next = next.siblingAtColumn(current.column());
    return next;
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    // Rows just added have no room on the scroll bars until the view is laid out.
    executeDelayedItemsLayout();
    if (index.column() < m_fixedCols) {
        // A fixed cell is always in view across; only its row may need scrolling.
        const int h = horizontalScrollBar()->value();
        // The base class does not know of the overlay and would scroll sideways to the column's
        // place in the view, so the old value is put back.
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTableView::scrollTo(index, hint);
    // The base class is content with a cell that lies under the overlay. With fw of 150 and the
    // cell at 100, a scroll value of 400 becomes 350 and the cell moves to 150.
    const int fw = frozenWidth();
    const QRect r = visualRect(index);
    if (fw > 0 && r.isValid() && r.left() < fw)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fw - r.left()));
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem o(option);
    // Keeps the style from drawing its own focus frame besides the one drawn below.
    o.state &= ~QStyle::State_HasFocus;
    // Filled before the base class paints, so that the text and the selection come on top. A
    // background from the model takes precedence.
    if (index.column() < m_view->fixedCols() && !index.data(Qt::BackgroundRole).isValid())
        painter->fillRect(o.rect, o.palette.button());
    QStyledItemDelegate::paint(painter, o, index);

    // Drawn over the finished cell. In a cell 100 px wide starting at 0, center() is 49 and the
    // box covers 42 to 57, leaving 42 px on both sides.
    if (index.data(GridModel::ObrazekRole).toBool()) {
        // A blue tick on white, 16 by 16, centred.
        const QRect box(o.rect.center().x() - 7, o.rect.center().y() - 7, 16, 16);
        // The painter goes on to other cells, so the pen and the antialiasing must not outlive
        // this one.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(box, Qt::white);
        QPainterPath tick;
        tick.moveTo(box.left() + 3, box.top() + 8);
        tick.lineTo(box.left() + 6, box.top() + 12);
        tick.lineTo(box.left() + 13, box.top() + 3);
        painter->setPen(QPen(QColor(0, 0, 255), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(tick);
        painter->restore();
    }

    if (m_view->focusRect() > 0 && index == m_view->currentIndex()) {
        painter->save();
        if (m_view->focusRect() == 1) {
            painter->setPen(QPen(o.palette.color(QPalette::WindowText), 1, Qt::DotLine));
            // With a 1 px pen drawRect covers one pixel more than the rectangle's size each way; a
            // 100 by 20 cell is framed as 99 by 19 to stay within its edges.
            painter->drawRect(o.rect.adjusted(0, 0, -1, -1));
        } else {
            painter->setPen(QPen(o.palette.color(QPalette::WindowText), 2));
            // A 2 px pen lies half on each side of its line: in a 100 px cell the lines at 1 and
            // 99 cover 0 to 2 and 98 to 100, right up to the edges.
            painter->drawRect(o.rect.adjusted(1, 1, -1, -1));
        }
        painter->restore();
    }
}
