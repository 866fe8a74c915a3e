#pragma once
#include <QByteArray>

// Rows of a list that the grid (GridModel) takes before they are written: each is written when
// first read (shown, sorted, searched, summed, printed or exported).
class ZdrojRadku
{
public:
    virtual ~ZdrojRadku() = default;
    virtual int pocet() const = 0;
    // Row i (0 on) in UTF-8, its cells joined by tabs.
    virtual QByteArray radek(int i) = 0;
};
