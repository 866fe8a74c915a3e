/*
 * Makes labels that never read their text as markup, and menu captions on one line whose
 * ampersands show as typed.
 */
#include "ProstyText.h"
#include "helpers/CteniBunek.h"
#include <QLabel>

QLabel *ProstyPopisek(QWidget *Rodic, const QString &Jmeno, const QString &Text)
{
    auto *l = new QLabel(Rodic);
    l->setObjectName(Jmeno);
    l->setTextFormat(Qt::PlainText);
    l->setText(Text);
    return l;
}

QString TextNabidky(const QString &Text)
{
    QString t = JednoradkovyText(Text);
    t.replace(u'&', QLatin1String("&&"));
    return t;
}
