#include "Tiskarna.h"
#include <QPrinterInfo>

static QString g_vychozi;

QString VychoziTiskarna()
{
    return g_vychozi.isEmpty() ? QPrinterInfo::defaultPrinterName() : g_vychozi;
}

void NastavVychoziTiskarnu(const QString &text)
{
    // The entry may be "name,driver,port": the name is the part before the first comma.
    g_vychozi = text.section(',', 0, 0).trimmed();
}
