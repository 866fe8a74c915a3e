#pragma once
#include "helpers/VexExport.h"

class QLineEdit;
#include <QString>

// A typing limit of a text box, counted in characters (a character outside the basic plane
// is one, as the database counts it, never two halves). It stops only what the clerk types
// or pastes beyond it: a text set by the program (a stored value) stays whole however long,
// and the clerk may shorten it, but never lengthen it past the limit. Znaku 0 or less: none.
// It replaces the box's own maximum length, which would cut a stored text and split a
// character.
VEXEDIT_EXPORT void MezPsani(QLineEdit *Box, int Znaku);

// The number of characters of a text as the limit counts them.
VEXEDIT_EXPORT int PocetZnaku(const QString &Text);

// A stored text as a box shows it trimmed: only blanks (U+0020) go, at both ends; tabs,
// line breaks and other spaces stay, as they are part of the text.
VEXEDIT_EXPORT QString BezMezer(const QString &Text);
