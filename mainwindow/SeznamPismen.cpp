/*
 * A combo box that paints the first letter of its current item while its popup lists the full
 * texts.
 */
#include "SeznamPismen.h"
#include <QAbstractItemView>
#include <QStylePainter>

SeznamPismen::SeznamPismen(const QStringList &polozky, int sirkaSeznamu, QWidget *parent) : QComboBox(parent)
{
    addItems(polozky);
    view()->setMinimumWidth(sirkaSeznamu);
}

void SeznamPismen::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionComboBox o;
    initStyleOption(&o);
    // Only the style option is shortened, so currentText() still returns the whole item.
    o.currentText = o.currentText.left(1);
    p.drawComplexControl(QStyle::CC_ComboBox, o);
    p.drawControl(QStyle::CE_ComboBoxLabel, o);
}
