/*
 * Supplies KnihaDokladu with the receipts' table, kind and captions; adds nothing else.
 */
#include "frmPrijDokl.h"

frmPrijDokl::frmPrijDokl(QWidget *parent)
    : KnihaDokladu({"frmPrijDokl", "Příjmové doklady", DruhDokladu::Prijmovy, "F_PrijDokl", "&Tisk PD", "příjmový"},
                   parent)
{
}
