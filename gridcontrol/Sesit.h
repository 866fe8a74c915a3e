#pragma once
#include <QString>
#include <functional>
#include "ExportXlsx.h"

namespace VexEdit {

// Writes a new workbook through Zapis into a file of the temporary folder named after Nazev
// and opens it in the user's spreadsheet program, under the hourglass. A failure is said (with
// a beep) under Nazev as title; a workbook that does not open is named in a message. Returns
// the file written, "" when none was (failed or stopped).
VEXEDIT_EXPORT QString OtevriNovySesit(const QString &Nazev,
                                       const std::function<VysledekExportu(const QString &Soubor)> &Zapis);

} // namespace VexEdit
