/*
 * Supplies now() from a fixed moment or the system; today() follows it.
 */
#include "Clock.h"

namespace Clock {

static QDateTime g_fixed;

QDateTime now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setFixed(const QDateTime &dt) { g_fixed = dt; }

}
