/*
 * Guards the ways out of a modal dialog and lets Enter save.
 */
#include "Dialog.h"
#include <QKeyEvent>
#include <QPushButton>

Dialog::Dialog(QWidget *parent)
    : OknoFormulare<QDialog>(parent)
{
}

void Dialog::reject()
{
    if (MuzeOdejit())
        QDialog::reject();
}

void Dialog::done(int r)
{
    Odejdi();
    QDialog::done(r);
}

void Dialog::keyPressEvent(QKeyEvent *e)
{
    // The key ends here, so QDialog does not also press a default button.
    if (m_ulozit && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        m_ulozit->click();
        return;
    }
    QDialog::keyPressEvent(e);
}
