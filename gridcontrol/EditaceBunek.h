#pragma once
#include "helpers/VexExport.h"
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QWidget;

// What the in-cell editors of the grids share (the grid control's and the plain grids'). An
// edit open over a cell is committed before any command of its form acts: a button pressed,
// an access key, the form closing (OK, Konec, the close box), through the same rule as
// leaving the cell. A value that the cell or its host refuses (the editor has said why) stops
// the command: the button does not act, the form stays open.
namespace EditaceBunek {

// Watches the box that an editor lays over a cell: the edit is open while the box is shown.
// Uloz commits the open edit and returns false when the value was refused.
VEXEDIT_EXPORT void Sleduj(QWidget *Editor, std::function<bool()> Uloz);

// Whether the box loses the focus to a button of its form pressed by the mouse: that press
// commits the edit first, and a refusal keeps the button from acting, so leaving commits nothing.
VEXEDIT_EXPORT bool OpoustiKTlacitku(const QFocusEvent *e, QWidget *Editor);

// Makes an access key of a button leave the box that has the focus as a click on the button
// would: the button takes the focus (the box's own leaving runs) before it acts. The forms'
// windows call it as they are made; once is enough for the program. From then on every one-line
// box (a QLineEdit, a grid's cell editor among them) turns a tab or line break typed or pasted
// into it into one blank (JednoradkovyText), and drops one that ends a paste; multi-line boxes
// keep theirs. A NUL that comes into any box, one-line or multi-line, goes: no field holds one.
VEXEDIT_EXPORT void ZkratkyJakoKlik();

// An access key (Alt with a letter): it never types into a cell nor opens its editor.
VEXEDIT_EXPORT bool JeZkratka(const QKeyEvent *k);

// The form a widget lies on: its window, or the child window of the main window.
VEXEDIT_EXPORT QWidget *Formular(QWidget *w);

} // namespace EditaceBunek
