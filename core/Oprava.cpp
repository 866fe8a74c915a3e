#include "Oprava.h"

bool OpravaDatabaze(bool)
{
    return false;
}
