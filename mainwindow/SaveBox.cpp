/*
 * A notice with a fixed design text that can take another text and grow to fit it, run modally
 * from a single static call.
 */
#include "SaveBox.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>

SaveBox::SaveBox(QWidget *parent)
    : Oznameni("Změny byly uloženy", 915, 353, parent)
{
    setObjectName("SaveBox");
}

void SaveBox::Message(const QString &cMess)
{
    lbl->setText(cMess);
    lbl->adjustSize();
    // Keeps tw(1000) free on both sides of the label; the button is centred again because the
    // width has changed.
    if (lbl->width() + tw(2000) > width()) {
        setFixedWidth(lbl->width() + tw(2000));
        lbl->move(tw(1000), lbl->y());
        cmd->move(width() / 2 - cmd->width() / 2, cmd->y());
    }
}

void SaveBox::Zobraz(const QString &cMess)
{
    SaveBox box(QApplication::activeWindow());
    if (!cMess.isEmpty())
        box.Message(cMess);
    box.exec();
}
