#pragma once
#include <optional>
#include "helpers/Currency.h"

class Database;

// A payment received on an issued invoice only adds to its running sum F_VyfA.Zaplaceno:
// no payment row, no cash document. The sum may be raised up to the invoice's total and
// lowered by a negative payment; the limit is checked in the same statement that writes,
// against the stored figures, so payments booked at two stations together never go beyond
// the total.

struct StavPlatbyFaktury
{
    Currency Kc, Zaplaceno;

    Currency Zbyva() const { return Kc - Zaplaceno; }
};

// The total and the paid sum of invoice Inter as stored now; nothing when it is gone.
std::optional<StavPlatbyFaktury> NactiPlatbuFaktury(Database &d, int Inter);

// Adds Castka to the paid sum of invoice Inter while the stored remainder is at least Castka.
// False when nothing was written: the remainder is smaller (another station has booked a
// payment meanwhile) or the invoice is gone. Raises KelvorError when the database refuses.
bool ZaplatFakturu(Database &d, int Inter, Currency Castka);
