#pragma once
#include "helpers/CteniBunek.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>

// Told as a source reads its rows, after each one, with the number read so far: false stops the
// reading (the fill that wanted them was replaced meanwhile).
using PrubehCteni = std::function<bool(int Precteno)>;

// Rows of a list that the grid takes in one piece (KelvorEdit::AddRows, GridModel::appendRows),
// written beforehand: each row shares the block its source wrote it into.
class ZdrojRadku
{
public:
    virtual ~ZdrojRadku() = default;
    virtual int pocet() const = 0;
    // Row i (0 on) in UTF-8, its cells joined by tabs.
    virtual QByteArray radek(int i) = 0;
};

// The rows a list held before it is read again (ZdrojVysledku): Radek(i) for i below Pocet.
struct DosavadniRadky
{
    int Pocet = 0;
    std::function<QByteArray(int)> Radek;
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
