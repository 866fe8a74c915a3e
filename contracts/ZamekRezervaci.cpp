#include "ZamekRezervaci.h"
#include "helpers/Prompt.h"

bool ZamkniRezervaceZajezdu(int Zajezd, bool *Vzat)
{
    QString odmitnuti;
    if (ZaberRezervaceZajezdu(Zajezd, odmitnuti, Vzat))
        return true;
    Prompt::MsgBox(odmitnuti);
    return false;
}
