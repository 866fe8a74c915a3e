#pragma once
#include <QString>
#include <functional>
#include "payments/data/Platby.h"

class KelvorEdit;
class QWidget;

// The questions of a form: each is followed by the number and " ?".
struct TextyStorna
{
    QString Smazani; // "Doklad je poslední v řadě a může být zrušen. Zrušit doklad č."
    QString Storno;  // "Stornovat doklad č."
};

// The cancel of the payment in the current row of a form's grid (key in column 0, read from the
// table of Druh): the questions titled with the form's caption, the change, the notice, then the
// form's refresh Obnov. Guarded by the right "mnuAktPD".
void StornoPlatby(QWidget *Form, const KelvorEdit &PEdit, DruhDokladu Druh, const TextyStorna &Texty,
                  const std::function<void()> &Obnov);
