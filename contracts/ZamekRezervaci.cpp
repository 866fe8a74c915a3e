#include "ZamekRezervaci.h"
#include "core/Stanice.h"

// Other than the tour editor's "Aktualizace zájezdu": the bookings do not keep the tour's
// update out.
static const char *const ZamekRezervaci = "Zákazníci a rezervace zájezdu";

bool ZamkniRezervaceZajezdu(int Zajezd, bool *Vzat)
{
    return ZamkniFunkci(QString::number(Zajezd), ZamekRezervaci, Vzat);
}

void OdemkniRezervaceZajezdu(int Zajezd)
{
    OdemkniFunkci(QString::number(Zajezd), ZamekRezervaci);
}
