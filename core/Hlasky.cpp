/*
 * Confirms a save in a box titled by the caller.
 */
#include "Hlasky.h"
#include "helpers/Prompt.h"

void ZmenyUlozeny(const QString &Titulek)
{
    Prompt::MsgBox("Změny byly uloženy.", Prompt::OkOnly, Prompt::Information, Titulek);
}
