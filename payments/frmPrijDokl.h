#pragma once
#include "KnihaDokladu.h"

// "Příjmové doklady": the cash receipts of F_PrijDokl.
class frmPrijDokl : public KnihaDokladu
{
    Q_OBJECT
public:
    explicit frmPrijDokl(QWidget *parent = nullptr);
};
