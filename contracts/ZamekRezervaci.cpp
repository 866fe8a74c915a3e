/*
 * Takes a tour's reservation lock and, if refused, shows the reason.
 */
#include "ZamekRezervaci.h"
#include "helpers/Prompt.h"

bool ZamkniRezervaceZajezdu(ZamekFunkce &Zamek, int Zajezd)
{
    if (ZaberRezervaceZajezdu(Zamek, Zajezd))
        return true;
    Prompt::MsgBox(Zamek.odmitnuti());
    return false;
}
