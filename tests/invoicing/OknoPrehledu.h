#pragma once
// What the tests of the invoice overview's window share: the overview shown, and an invoice
// made its current one.
#include <QtTest>
#include <memory>
#include "invoicing/frmPrehFa.h"

// The invoice overview, shown and active.
inline std::unique_ptr<frmPrehFa> otevriPrehled()
{
    auto f = std::make_unique<frmPrehFa>();
    f->show();
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f.get()))
        qWarning("the overview did not become active");
    return f;
}

// Makes the invoice with the key Inter the overview's current one; fails when it is not listed.
inline void vyberFakturu(frmPrehFa &f, int Inter)
{
    for (int r = 1; r < f.Rows(); ++r)
        if (f.Bunka(r, PrehledFaktur::Inter).toInt() == Inter)
            f.setRadek(r);
    QCOMPARE(f.Bunka(f.Radek(), PrehledFaktur::Inter).toInt(), Inter);
}
