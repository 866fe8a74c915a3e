#include "Dialog.h"
#include "core/Hlasky.h"
#include "helpers/KelvorError.h"
#include <QShowEvent>

Dialog::Dialog(QWidget *parent)
    : QDialog(parent)
{
}

void Dialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_nacteni != Nacteni::Ne)
        return;
    m_nacteni = Form_Load() ? Nacteni::Ano : Nacteni::Chyba;
    // Closing while it is being shown would leave exec() waiting: the form goes right after.
    if (m_nacteni == Nacteni::Chyba)
        QMetaObject::invokeMethod(this, [this] { done(Rejected); }, Qt::QueuedConnection);
}

void Dialog::reject()
{
    // A form that could not be read has nothing of the user's to lose.
    if (m_nacteni != Nacteni::Chyba && Zmeneno() && !ZahoditZmeny(windowTitle()))
        return;
    QDialog::reject();
}

void Dialog::done(int r)
{
    try {
        UvolniZamek();
    } catch (const KelvorError &) {
        // The lock row goes with the station's sign-out at the latest.
    }
    QDialog::done(r);
}
