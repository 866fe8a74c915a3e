// KelvorEdit: sorting by a column, from the header, the column menu and the host.
#include "KelvorEdit.h"
#include "GridModel.h"
#include "GridView.h"
#include "helpers/Kody.h"
#include <optional>

namespace {

// How a column of a type sorts; a flag column and unknown types do not sort.
std::optional<GridModel::Razeni> druhRazeni(const QString &type)
{
    if (type == TypSloupce::Cislo)
        return GridModel::Razeni::Cislo;
    if (type == TypSloupce::Datum)
        return GridModel::Razeni::Datum;
    if (type == TypSloupce::Text || type == TypSloupce::Zaskrtavaci)
        return GridModel::Razeni::Text;
    return std::nullopt;
}

bool tridiSe(const QString &type)
{
    return druhRazeni(type).has_value();
}

} // namespace

void KelvorEdit::razeni(int col, bool ascending)
{
    const std::optional<GridModel::Razeni> kind = druhRazeni(ColDataType(col));
    if (!kind)
        return;
    m_setting = true;
    m_model->sortRows(m_model->fixedRows(), col, *kind, ascending);
    // Hidden rows are hidden by their row, wherever the sort put it. The views hide a row of the
    // list only where the model does: with none hidden there is nothing to move.
    bool skryte = false;
    for (int r = m_model->fixedRows(); r < m_model->known() && !skryte; ++r)
        skryte = m_model->hidden(r);
    for (int r = m_model->fixedRows(); skryte && r < m_model->known(); ++r)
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
        if (tridiSe(ColDataType(SortCol))) {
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

void KelvorEdit::setSortCol(bool pAsc, int v)
{
    m_sortCol = v;
    m_sortAsc = pAsc;
    m_sortUlozen = true;
}

void KelvorEdit::tridMenu(bool ascending)
{
    const int col = m_menuCol;
    if (col < 0 || col >= m_model->cols())
        return;
    setCol(col);
    if (tridiSe(ColDataType(col))) {
        m_sortAsc = ascending;
        razeni(col, ascending);
    }
    m_sortCol = col;
    m_sortUlozen = true;
}
