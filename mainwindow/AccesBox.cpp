/*
 * Builds the fixed refusal notice and runs it modal over the active window.
 */
#include "AccesBox.h"
#include <QApplication>

AccesBox::AccesBox(QWidget *parent)
    : Oznameni("Na tuto funkci nemáte přístup", 465, 360, parent)
{
    setObjectName("AccesBox");
}

void AccesBox::Zobraz()
{
    AccesBox box(QApplication::activeWindow());
    box.exec();
}
