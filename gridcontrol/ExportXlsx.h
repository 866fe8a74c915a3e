#pragma once
#include <QString>
#include <functional>
#include "helpers/VexExport.h"

class GridData;

namespace VexEdit {

struct VysledekExportu
{
    bool Preruseno = false;     // stopped by the user
    QString Chyba;              // why the workbook could not be written; empty when it was
};

// Writes what the grid shows into a new workbook at Soubor: the host's caption as the title,
// the selection in force, the captions of the shown columns and every row. Cells keep the
// kind of their column (text, number, date); nothing is ever written as a formula.
// Prubeh is told the part done after each row; when it returns false the export stops.
// A stopped or failed export leaves no file at Soubor.
VEXEDIT_EXPORT VysledekExportu ExportXlsx(const GridData &grid, const QString &Soubor,
                                          const std::function<bool(double)> &Prubeh = {});

} // namespace VexEdit
