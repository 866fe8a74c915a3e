#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// Rows of a list that the grid (GridModel) takes before they are written: each is written when
// first shown or edited; a sort, search, sum, print or export reads only the cells it needs.
class ZdrojRadku
{
public:
    virtual ~ZdrojRadku() = default;
    virtual int pocet() const = 0;
    // Row i (0 on) in UTF-8, its cells joined by tabs.
    virtual QByteArray radek(int i) = 0;
    // Cell c of row i alone, as radek(i) writes it, so that a pass over a column (a sort, a
    // search, a sum) or over cells one by one (a print, an export) leaves the row unwritten;
    // valid until the next call. Nothing when the source gives whole rows only.
    virtual std::optional<QByteArrayView> bunka(int i, int c)
    {
        Q_UNUSED(i);
        Q_UNUSED(c);
        return std::nullopt;
    }
};
