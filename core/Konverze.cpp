#include "Konverze.h"

bool KonverzeDat()
{
    return false;
}
