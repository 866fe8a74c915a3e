#pragma once
#include <QString>
#include <functional>

// The points where a caller looks into a backup, a restore or the start's preparing of the data
// while they run: each is called when set, and may hold the work there (waiting) or make the step
// fail (raising KelvorError). The program passes none; the tests pass their own.
struct ZasahyZalohy
{
    // After each block that a copy has written into its target, with the target's name.
    std::function<void(const QString &Cil)> PoBloku;
    // In place of the lock that the clean-up of copies takes on a leftover (flock, exclusive,
    // without waiting; -1 with errno when refused).
    std::function<int(int Fd)> ZamekZbytku;
    // Before each step of a restore, or of the start's work on the data file, with its name
    // ("vytvoreni VexData.obn", "znacka", "prejmenovani VexData.mdb", ...).
    std::function<void(const QString &Krok)> Krok;
    // How long the start waits for the data lock that another program holds, in milliseconds;
    // 0: the program's own bound.
    int CekaniNaData = 0;

    void poBloku(const QString &Cil) const
    {
        if (PoBloku)
            PoBloku(Cil);
    }
    void krok(const QString &Nazev) const
    {
        if (Krok)
            Krok(Nazev);
    }
};
