#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include "helpers/Currency.h"
#include "Platby.h"

class Database;
class KelvorEdit;
class QWidget;

// Taking a payment back. A payment without number is deleted; a numbered document is deleted
// when no document of its table has a higher number in its year (its number is then given
// again), otherwise reversed: it keeps its number in its book but leaves its contract and tour
// (InterS, InterZ 0, Storno 1). Either way the contract's paid sum and balance are recomputed.

struct DokladPlatby
{
    int Inter = 0;
    int InterS = 0;
    int Doklad = 0;
    QDate Datum;
    Currency Kc;
    bool Storno = false;

    bool operator==(const DokladPlatby &) const = default;
};

std::optional<DokladPlatby> NactiDoklad(Database &d, DruhDokladu Druh, int Inter);
// No document of its table, reversed or not, has a higher number in the year of its date.
bool JePosledniVRoce(Database &d, DruhDokladu Druh, const DokladPlatby &p);
// Deletes (Smazat) or reverses the payment read as p and recomputes its contract's paid sum and
// balance (PrepoctiDoplatek), in one transaction. The row is read again first: when it has
// changed meanwhile, or a numbered document to be deleted is no longer the last of its year,
// raises KelvorError and changes nothing.
void ZrusPlatbu(Database &d, DruhDokladu Druh, const DokladPlatby &p, bool Smazat);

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
