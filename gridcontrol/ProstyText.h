#pragma once
#include "helpers/VexExport.h"
#include <QString>

class QLabel;
class QWidget;

// Stored and typed texts are shown as they stand. Qt reads a label's text as markup when it
// looks like some ("<b>" bold, "&amp;" an ampersand, "<img>" a picture), and the caption of a
// menu item, button, check box or frame takes '&' as the sign of an access key.

// A label, named as the form names it, that shows every text given to it as plain text.
VEXEDIT_EXPORT QLabel *ProstyPopisek(QWidget *Rodic, const QString &Jmeno, const QString &Text = QString());

// A stored or typed text as the caption of a menu item, button, check box or frame: on one line
// as the grid shows it (a line break or tab is a blank, which in a menu would also start the
// shortcut's column), each '&' doubled so that it reads as '&' and makes no access key.
VEXEDIT_EXPORT QString TextNabidky(const QString &Text);
