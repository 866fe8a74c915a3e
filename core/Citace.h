#pragma once
#include <QString>

class Database;

// Counters of the one S_Param row. Each call is one locked update that returns the value
// before the increment, inside a write transaction (the caller's, when one is open), so
// two stations never get the same number.

// A new record key, unique across all tables.
int NoveInter();
int NoveInter(Database &d);

// The next number of another counter column of S_Param (Smlouva, Faktura, SmlouvaVS, ...).
// Raises KelvorError for a name that is no counter of S_Param.
int DalsiCislo(const QString &column);
int DalsiCislo(Database &d, const QString &column);
