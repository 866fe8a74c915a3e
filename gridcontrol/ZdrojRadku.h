#pragma once
#include "helpers/CteniBunek.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>
#include <optional>

// Told as a source reads its rows, after each one, with the number read so far: false stops the
// reading (the fill that wanted them was replaced meanwhile).
using PrubehCteni = std::function<bool(int Precteno)>;

// Rows of a list that the grid takes in one piece (KelvorEdit::AddRows). Rows written when first
// read (odlozeny) are written when first shown or edited; a sort, search, sum, print or export
// reads only the cells it needs. Rows written beforehand are taken one by one, each checked as
// the grid checks a row added alone.
class ZdrojRadku
{
public:
    virtual ~ZdrojRadku() = default;
    virtual int pocet() const = 0;
    // Row i (0 on) in UTF-8, its cells joined by tabs.
    virtual QByteArray radek(int i) = 0;
    // Whether a row is written only when first read.
    virtual bool odlozeny() const { return false; }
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

// Rows written beforehand, kept in blocks (BlokyRadku).
class ZapsaneRadky : public ZdrojRadku
{
public:
    // The row in UTF-8, its cells joined by tabs.
    void pridej(QStringView Radek) { m_radky << m_bloky.pridej(Radek); }
    int pocet() const override { return int(m_radky.size()); }
    QByteArray radek(int i) override { return m_radky.value(i); }

private:
    BlokyRadku m_bloky;
    QList<QByteArray> m_radky;
};
