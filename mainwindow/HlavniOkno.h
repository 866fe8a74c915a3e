#pragma once
#include <QString>

class QWidget;

// What the forms ask of the main window, without reaching into it.
namespace HlavniOkno {

// The main window, as a parent and for placing a dialog by it; nullptr while there is none.
QWidget *Okno();
// Shows a form as a child window in front (a form that other forms open, such as the tours
// of a customer); with no main window, as a window of its own.
void ZobrazDite(QWidget *w);
// The column menu of a list (see frmMain::PopupFce).
void PopupFce(QWidget *Seznam, const QString &Popis);
// The first panel of the status bar.
void NastavStav(const QString &Text);

} // namespace HlavniOkno
