#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Database;

// Counters of the one S_Param row. Each call is one locked update that returns the value
// before the increment, so two stations never get the same number. With no transaction open
// the update is a transaction of its own; inside one it is the caller's, and on the server the
// row then stays locked until that transaction ends. Every counter is a column of that one row,
// so a save holds it as briefly as it can and waits for no other lock while it holds it:
// - record keys (Inter) never wait for another station's transaction: on the server a key asked
//   for inside a transaction is drawn on a connection of its own (Database::SpojeniKlicu) and
//   committed at once, so a save never holds the row for its keys. A station that finds the row
//   held by another transaction waits for it once and takes a block of keys ahead, which it then
//   hands out itself (Database::Napred), drawing the next block while the row is free; while a
//   station never found the row held, it draws each key as needed, and the counter holds the
//   next key to hand out. The counter stays above
//   every key handed out: a restore takes the backup's, raised above its keys (ZvedniCitacKlicu)
//   with the data held alone, and a key written by hand (NastavParametry) or a restore drops the
//   keys that connection drew ahead. A save that fails leaves its keys unused, which nobody reads; keys need not follow
//   each other without a gap.
// - a document number (Smlouva, Faktura, SmlouvaVS) is drawn inside the save's transaction as
//   the last lock it takes: after it the save writes only rows it has locked already and
//   commits. A save that fails rolls its number back, so its series has no gap.
// A transaction that holds the row thus waits for nobody, and no cycle of waits can pass
// through it; a station that waits for the row holds it up for about one round trip.

// The largest number a counter holds, as the server's INTEGER column keeps it. A counter holds
// the next number to hand out, so one at this number hands out no more.
constexpr qint64 NejvyssiCitac = 2147483647;

// Several counters moved in one update: Pocet numbers of each {column, Pocet} (Pocet > 0), the
// first of them returned in the same order; the others follow it. Raises KelvorError for a name
// that is no counter of S_Param, for a counter that is not set, and for one that would pass
// NejvyssiCitac (nothing moved then).
QList<int> DalsiCisla(Database &d, const QList<QPair<QString, int>> &Pocitadla);

// A new record key, unique across all tables.
int NoveInter();
int NoveInter(Database &d);

// A new record key above every key drawn before it at any station: never one held ahead, so the
// records whose keys tell their order of creation (invoices: the newest is the one of the
// highest key) get keys in the order they were drawn.
int NoveInterVPoradi(Database &d);

// The next number of another counter column of S_Param (Smlouva, Faktura, SmlouvaVS, ...).
// Raises KelvorError for a name that is no counter of S_Param.
int DalsiCislo(const QString &column);
int DalsiCislo(Database &d, const QString &column);

// The one writer of the S_Param row's values (settings, counters set by hand, the contract's note
// and logo, the next maintenance, the version): only the columns given, each value bound, a null
// text stored as an empty one; none given sends nothing (ZmenyRadku). Raises KelvorError for a
// name that is no column of S_Param.
void NastavParametry(Database &d, const QList<QPair<QString, QVariant>> &Hodnoty);

// The largest key stored in each table whose keys the counter Inter hands out, {table, key};
// a table without rows is left out.
QList<QPair<QString, qint64>> KliceCitace(Database &d);

// Lifts the counter Inter above every key that KliceCitace finds, for data whose keys did not
// all come from it (a conversion, a restored backup).
void ZvedniCitacKlicu(Database &d);
