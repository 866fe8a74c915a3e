#pragma once
#include <QString>
#include "VexExport.h"

// The default printer of the program. The desktop's default is read, never changed:
// setting it makes the chosen printer the program's default for this run.
VEXEDIT_EXPORT QString VychoziTiskarna();
VEXEDIT_EXPORT void NastavVychoziTiskarnu(const QString &text);
