/*
 * Turns plain Enter, Down and Up into focus moves through an event filter on the fields, which
 * swallows those keys.
 */
#include "PohybPoli.h"
#include "core/Rutiny.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

void PohybPoli::Nastav(QWidget *Formular)
{
    // One filter serves all the fields; the form is its parent and deletes it.
    auto *p = new PohybPoli(Formular);
    for (QLineEdit *t : Formular->findChildren<QLineEdit *>())
        t->installEventFilter(p);
    for (QComboBox *c : Formular->findChildren<QComboBox *>())
        c->installEventFilter(p);
}

void PohybPoli::Sleduj(QWidget *Pole)
{
    Pole->installEventFilter(new PohybPoli(Pole));
}

bool PohybPoli::eventFilter(QObject *, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(e);
    // The keypad's Enter carries KeypadModifier, which is not tested here, so it moves the focus
    // too.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        PosliKlavesu(9, 0);
        return true;
    case Qt::Key_Up:
        PosliKlavesu(9, 256);
        return true;
    default:
        return false;
    }
}
