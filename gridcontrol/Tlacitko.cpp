#include "Tlacitko.h"
#include <QPushButton>

QPushButton *Tlacitko(QWidget *Rodic, const char *Jmeno, const QString &Text, const QString &Tip)
{
    auto *b = new QPushButton(Text, Rodic);
    b->setObjectName(QLatin1String(Jmeno));
    b->setToolTip(Tip);
    b->setAutoDefault(false);
    return b;
}
