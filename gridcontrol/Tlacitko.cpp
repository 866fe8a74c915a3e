/*
 * Creates a form's push button; the layout overload takes the parent from the layout, so a nested
 * row must be added to its outer layout first.
 */
#include "Tlacitko.h"
#include <QLayout>
#include <QPushButton>

QPushButton *Tlacitko(QWidget *Rodic, const char *Jmeno, const QString &Text, const QString &Tip)
{
    auto *b = new QPushButton(Text, Rodic);
    b->setObjectName(QLatin1String(Jmeno));
    b->setToolTip(Tip);
    b->setAutoDefault(false);
    return b;
}

QPushButton *Tlacitko(QLayout *Rada, const char *Jmeno, const QString &Text, const QString &Tip)
{
    QPushButton *b = Tlacitko(Rada->parentWidget(), Jmeno, Text, Tip);
    Rada->addWidget(b);
    return b;
}
