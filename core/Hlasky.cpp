#include "Hlasky.h"
#include "helpers/Prompt.h"

void ChybaUkladani(const QString &Pricina, const QString &Titulek)
{
    Prompt::MsgBox("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n" + Pricina, Prompt::OkOnly,
                   Prompt::Critical, Titulek);
}

void ZmenyUlozeny(const QString &Titulek)
{
    Prompt::MsgBox("Změny byly uloženy.", Prompt::OkOnly, Prompt::Information, Titulek);
}
