#include "ZamkySmluv.h"
#include "core/data/ZamkyStanic.h"

// Other than the tour editor's "Aktualizace zájezdu": the bookings do not keep the tour's
// update out.
static const char *const ZamekRezervaci = "Zákazníci a rezervace zájezdu";

bool ZaberRezervaceZajezdu(int Zajezd, QString &Odmitnuti, bool *Vzat)
{
    return ZaberFunkci(QString::number(Zajezd), ZamekRezervaci, Odmitnuti, Vzat);
}

void OdemkniRezervaceZajezdu(int Zajezd)
{
    OdemkniFunkci(QString::number(Zajezd), ZamekRezervaci);
}
