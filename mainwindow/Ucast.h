#pragma once

class QWidget;

// The participants of a tour "frmZakaznici" as the catalogue opens them.
namespace Ucast {

bool LzeOtevrit();
// The participants of the tour Zajezd, for the caller to show modal; nullptr while they are
// not registered. The one instance of the program, so that the main window's print menu
// reaches it while it is shown.
QWidget *Zajezdu(int Zajezd);

} // namespace Ucast
