#pragma once
#include <QString>

// What the grid's print preview and spreadsheet export read of a grid: the rows as shown,
// row 0 holding the column captions. KelvorEdit implements it; tests hand in plain tables.
class GridData
{
public:
    virtual ~GridData() = default;
    virtual int Rows() const = 0;                      // including the caption row 0
    virtual int Cols() const = 0;
    virtual int ColWidth(int col) const = 0;           // twips; 0 or less: hidden
    virtual int RowHeight(int row) const = 0;          // twips; 0: a deleted row
    virtual QString TMatrix(int row, int col) const = 0;
    virtual QString ColDataType(int col) const = 0;    // "C", "N", "D", "Z" or "L"
    virtual QString ColAlign(int col) const = 0;       // "L", "C", "R", "S" or ""
    virtual QString HostCaption() const = 0;           // the caption of the host form
    virtual QString PopisVyberu() const = 0;           // the selection in force, "" for none
};
