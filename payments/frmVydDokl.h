#pragma once
#include "KnihaDokladu.h"

// "Výdajové doklady": the expenditure documents of F_VydDokl.
class frmVydDokl : public KnihaDokladu
{
    Q_OBJECT
public:
    explicit frmVydDokl(QWidget *parent = nullptr);
};
