#pragma once
#include "helpers/VexExport.h"
#include <QString>

class QLayout;
class QPushButton;
class QWidget;

// A command button of a form, named as the form names it (tests and layouts find it by
// name) and with its tip. It never becomes the default button: Enter belongs to the field
// that has the focus.
VEXEDIT_EXPORT QPushButton *Tlacitko(QWidget *Rodic, const char *Jmeno, const QString &Text,
                                     const QString &Tip = QString());

// The same, added to a row of buttons: the next place of Rada (which lies on a widget already).
VEXEDIT_EXPORT QPushButton *Tlacitko(QLayout *Rada, const char *Jmeno, const QString &Text,
                                     const QString &Tip = QString());
