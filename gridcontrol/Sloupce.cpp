/*
 * Turns a host's column table into SetCol calls and reads a grid's cells and committed edits back
 * as lists. Row 0 is the header, so the functions that walk the whole grid start at row 1, and
 * entry i of their results belongs to grid row i + 1.
 */
#include "Sloupce.h"
#include "KelvorEdit.h"

void DefinujSloupce(KelvorEdit &Grid, std::span<const SloupecMrizky> Sloupce)
{
    Grid.setCols(int(Sloupce.size()));
    for (size_t c = 0; c < Sloupce.size(); ++c) {
        const SloupecMrizky &s = Sloupce[c];
        // The last two flags come from Uprava: Pevny gives false and false, UpravujeHost true and
        // false, Upravitelny true and true.
        Grid.SetCol(int(c), s.Caption, s.Width, s.Align, s.Data, s.DataType, s.MaxLen, s.Format, s.Cisel,
                    s.Uprava != SloupecMrizky::Pevny, s.Uprava == SloupecMrizky::Upravitelny);
    }
}

void DefinujSloupce(KelvorEdit &Grid, std::span<const SloupecMrizky> Sloupce, UpravaMrizky Uprava)
{
    Grid.setRedraw(false);
    Grid.setFreezeRows(1);
    Grid.setFreezeCols(Uprava.PevneSloupce);
    Grid.setRows(1);
    Grid.setRowHeight(Uprava.VyskaRadku);
    DefinujSloupce(Grid, Sloupce);
    Grid.setRedraw(true);
}

QList<QStringList> RadkyMrizky(const KelvorEdit &Grid)
{
    QList<QStringList> radky;
    for (int r = 1; r < Grid.Rows(); ++r) {
        QStringList radek;
        for (int c = 0; c < Grid.Cols(); ++c)
            radek << Grid.TMatrix(r, c);
        radky << radek;
    }
    return radky;
}

QList<int> UpraveneBunky(const KelvorEdit &Grid, int Row, int Sloupcu)
{
    QList<int> bunky;
    // Sloupcu lets a host leave out trailing columns such as the row state.
    for (int c = 0; c < Sloupcu; ++c)
        if (Grid.Upravena(Row, c))
            bunky << c;
    return bunky;
}

QList<QList<int>> UpraveneBunky(const KelvorEdit &Grid, int Sloupcu)
{
    QList<QList<int>> radky;
    for (int r = 1; r < Grid.Rows(); ++r)
        radky << UpraveneBunky(Grid, r, Sloupcu);
    return radky;
}
