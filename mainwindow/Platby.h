#pragma once

class QWidget;

// The payments overview "frmPlatby" as the other subsystems open it: made and set, for the
// caller to show modal, or nullptr while it is not registered.
namespace Platby {

// The payments of one contract, or of every contract of a tour.
enum class Rezim { Smlouvy = 0, Zajezdu = 1 };

bool LzeOtevrit();
QWidget *Otevri(int Inter, Rezim Rezim);

} // namespace Platby
