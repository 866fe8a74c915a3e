/*
 * Supplies KnihaDokladu with the expenditure table, kind and captions; adds nothing else.
 */
#include "frmVydDokl.h"

frmVydDokl::frmVydDokl(QWidget *parent)
    : KnihaDokladu({"frmVydDokl", "Výdajové doklady", DruhDokladu::Vydajovy, "f_vyddokl", "&Tisk VD", "výdajový"},
                   parent)
{
}
