#include "Dialog.h"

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
