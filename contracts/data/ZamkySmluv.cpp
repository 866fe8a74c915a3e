#include "ZamkySmluv.h"

// Other than the tour editor's "Aktualizace zájezdu": the bookings do not keep the tour's
// update out.
static const char *const ZamekRezervaci = "Zákazníci a rezervace zájezdu";

bool ZaberRezervaceZajezdu(ZamekFunkce &Zamek, int Zajezd)
{
    return Zamek.zaber(QString::number(Zajezd), ZamekRezervaci);
}
