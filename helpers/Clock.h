#pragma once
#include <QDate>
#include <QDateTime>
#include "HelpersExport.h"

// Today's date and the time of day for every form; tests fix it.
namespace Clock {
KELVOR_HELPERS_EXPORT QDateTime now();
KELVOR_HELPERS_EXPORT QDate today();
// An invalid value returns to the system clock.
KELVOR_HELPERS_EXPORT void setFixed(const QDateTime &dt);
}
