#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Database;

// Counters of the one S_Param row. Each call is one locked update that returns the value
// before the increment, inside a write transaction (the caller's, when one is open), so
// two stations never get the same number.
//
// The row stays locked until the caller's transaction ends, so a save takes its counters
// before any other lock (a tour's, a contract's, a customer's row, a table): a station that
// held such a lock and then waited for the counters could wait for one that waits for it.

// Several counters moved in one update: Pocet numbers of each {column, Pocet} (Pocet > 0), the
// first of them returned in the same order; the others follow it. Raises KelvorError for a name
// that is no counter of S_Param, and for a counter that is not set (nothing moved then).
QList<int> DalsiCisla(Database &d, const QList<QPair<QString, int>> &Pocitadla);

// A new record key, unique across all tables.
int NoveInter();
int NoveInter(Database &d);

// The next number of another counter column of S_Param (Smlouva, Faktura, SmlouvaVS, ...).
// Raises KelvorError for a name that is no counter of S_Param.
int DalsiCislo(const QString &column);
int DalsiCislo(Database &d, const QString &column);

// The one writer of the S_Param row's values (settings, counters set by hand, the contract's note
// and logo, the next maintenance, the version): each value bound, a null text stored as an empty
// one. Raises KelvorError for a name that is no column of S_Param; d.RecordsAffected() then says
// how many rows it wrote.
void NastavParametry(Database &d, const QList<QPair<QString, QVariant>> &Hodnoty);
