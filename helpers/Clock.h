#pragma once
#include <QDate>
#include <QDateTime>
#include "VexExport.h"

// Today's date and the time of day for every form; tests fix it.
namespace Clock {
VEXEDIT_EXPORT QDateTime now();
VEXEDIT_EXPORT QDate today();
// An invalid value returns to the system clock.
VEXEDIT_EXPORT void setFixed(const QDateTime &dt);
}
