#pragma once
#include <optional>
#include "helpers/Currency.h"

class Database;

// A payment received on an issued invoice only adds to its running sum F_VyfA.Zaplaceno:
// no payment row, no cash document. The sum may be raised up to the invoice's total and
// lowered by a negative payment; the limit is checked in the transaction that writes, on the
// row read again under its lock, so payments booked at two stations together never go beyond
// the total. The new sum is computed exactly and stored as an amount holds it.

struct StavPlatbyFaktury
{
    Currency Kc, Zaplaceno;

    Currency Zbyva() const { return Kc - Zaplaceno; }
    // What a payment of Castka adds to the paid sum: the remainder itself when Castka is the
    // remainder as shown, to the haléř (a total of four decimals is settled by it), else
    // Castka; nothing when it is more than the remainder.
    std::optional<Currency> Platba(Currency Castka) const;
};

// The total and the paid sum of invoice Inter as stored now; nothing when it is gone.
std::optional<StavPlatbyFaktury> NactiPlatbuFaktury(Database &d, int Inter);

// Adds the payment Castka (StavPlatbyFaktury::Platba) to the paid sum of invoice Inter.
// False when nothing was written: the remainder stored is smaller (another station has booked
// a payment meanwhile) or the invoice is gone. Raises KelvorError when the database refuses.
bool ZaplatFakturu(Database &d, int Inter, Currency Castka);
