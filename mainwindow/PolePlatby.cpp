/*
 * Creates captions and read-only boxes as children of the window Okno, which owns them.
 */
#include "PolePlatby.h"
#include <QLabel>
#include <QLineEdit>

QLabel *PopisPole(QWidget *Okno, const char *Jmeno, const QString &Text)
{
    auto *l = new QLabel(Text, Okno);
    l->setObjectName(Jmeno);
    return l;
}

QLineEdit *PoleUdaje(QWidget *Okno, const char *Jmeno, QPalette::ColorRole Pozadi, Qt::FocusPolicy Fokus)
{
    auto *t = new QLineEdit(Okno);
    t->setObjectName(Jmeno);
    t->setReadOnly(true);
    QPalette p = t->palette();
    // A line edit paints its background from Base, so the role's colour is copied there.
    p.setColor(QPalette::Base, p.color(Pozadi));
    t->setPalette(p);
    t->setFocusPolicy(Fokus);
    return t;
}
