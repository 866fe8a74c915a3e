#pragma once
#include "helpers/VexExport.h"
#include <QStyledItemDelegate>
#include <QFont>
#include <QTableView>
#include <vector>

class GridModel;

// The control's font: MS Sans Serif, in which the forms' column widths are laid out
// (Liberation Sans stands in for it on Linux), of the size and weight given.
VEXEDIT_EXPORT QFont PismoOvladace(double Body, bool Tucne);
// The font of the grids' cells: MS Sans Serif 8 bold.
VEXEDIT_EXPORT QFont PismoMrizky();

// The table widget of a KelvorEdit (objectName "flg"). Row 0 shows as the header; the
// first fixed columns stay in view, once the view scrolls sideways, in an overlay that shares
// the model and the selection.
// Rows have one height, so the view never measures rows.
class VEXEDIT_EXPORT GridView : public QTableView
{
    Q_OBJECT
public:
    GridView(GridModel *model, QWidget *parent);

    int fixedCols() const { return m_fixedCols; }
    // Also after the column count changed: the overlay shows the fixed columns only.
    void setFixedCols(int n);
    // 0 none, 1 light, 2 heavy: the frame of the current cell.
    int focusRect() const { return m_focusRect; }
    void setFocusRect(int v);

    // These keep the overlay of the fixed columns in step with the view.
    void setRowHiddenAll(int row, bool hide);
    void setColumnWidthPx(int col, int px);       // 0 hides the column
    void setRowHeightPx(int px);
    void setHeaderShown(bool shown);
    void setGridFont(const QFont &f);
    void setGridWordWrap(bool on);
    void setSpanAll(int row, int col, int rowSpan, int colSpan);
    void clearSpansAll();
    void setSelectionColor(const QColor &c);
    // A cell behind the fixed columns scrolls out from under them.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // The first scrolling column in view, -1 when there is none.
    int leftCol() const;

signals:
    // The user dragged a column border.
    void columnResizedByUser(int col, int px);
    // A mouse event over the table or its header: row 0 over the header, -1 below the last
    // row; col -1 right of the last column; pos in the view's own coordinates. A handler
    // that sets konec keeps the table from acting on the event.
    void mys(QMouseEvent *e, int row, int col, QPoint pos, bool &konec);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void createFrozen();
    void sloupcePrekryti();     // the overlay's columns: the fixed ones, at the view's widths
    void sleduj(QTableView *view);
    void updateFrozenGeometry();
    int frozenWidth() const;

    GridModel *m_model;
    QTableView *m_frozen = nullptr;
    std::vector<QRect> m_pevneSpoje;    // spans of the fixed columns while there is no overlay
    int m_fixedCols = 0;
    int m_focusRect = 1;
    bool m_setting = false;      // a width set by the program, not by the user
};

// Draws the cells: the tick of a check-box cell, the frame of the current cell and the
// colour of the fixed columns.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(GridView *view) : QStyledItemDelegate(view), m_view(view) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    GridView *m_view;
};
