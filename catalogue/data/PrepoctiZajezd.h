#pragma once
#include <QList>
#include <QSet>
#include <QString>

class Database;

// The tour's counters, beds and bus seats (K_Katalog, K_Ubytovani, K_Autobus), written here for
// every folder.

// The positions of a bus plan: K_Autobus.I1 to I65 hold the customer seated at each.
inline constexpr int PoziceAutobusu = 65;

// Recounts the place counters of tour InterZ from the stored rows: Obsazeno becomes the number
// of travellers on its contracts and Volne = PocetMist - Obsazeno - Rezervace (a missing
// PocetMist or Rezervace counts as 0). The tour row is locked first, inside the caller's
// transaction when one is open, and counted by the next statement, so a station that saves at
// the same moment waits and then counts these travellers too (one statement that waited for
// the row would count as before the wait). Inside a batch the lock and the count go in its
// round trip. A caller that recounts several tours calls this in the order of their keys. A
// tour that no longer exists is left alone. Zamceno: the caller's open transaction holds the
// tour's lock already (ZamkniZajezd), and it is not asked for again.
void PrepoctiZajezd(Database &d, int InterZ, bool Zamceno = false);

// Adds Pocet travellers to the counters of tour InterZ as PrepoctiZajezd would count them: only
// where PrepoctiZajezd counted them in the caller's open transaction, which holds the tour's
// lock since, so that no other station changed its travellers meanwhile.
void PridejCestujici(Database &d, int InterZ, int Pocet);

// Locks the row of tour InterZ for the caller's transaction, as PrepoctiZajezd does first: a
// station that saves on the tour meanwhile waits until the transaction ends. Inside a batch
// the lock is one of its statements (DavkaPrikazu).
void ZamkniZajezd(Database &d, int InterZ);

// Rezervace becomes the places reserved for tour InterZ (K_Rezervace), then the tour is
// recounted (PrepoctiZajezd).
void PrepoctiRezervaceZajezdu(Database &d, int InterZ);

// The customers who travel on tour InterZ and may hold a seat of its bus (the travellers of its
// contracts without own transport).
QSet<int> CestujiciAutobusem(Database &d, int InterZ);

// Frees the beds of tour InterZ held by customers who no longer travel on it and the seats of
// its bus held by those who no longer travel by it, inside the caller's transaction, after the
// tour's travellers changed and under the tour's lock (ZamkniZajezd), so that a rooming or
// seating committed meanwhile at another station is seen; one that is still being saved frees
// its own at its end. Only the seats are freed: the tour's bus layout and photo stay, with
// nobody left seated too. A freed bed keeps its period.
void UvolniMistaOdjetych(Database &d, int InterZ);

// The last statements of a save that wrote the beds of accommodation Ubytovani of tour InterZ
// (or its bus's seating): the tour is locked (ZamkniZajezd), and then one statement, which sees
// what is committed once the lock is held, frees those beds (seats) held by customers who no
// longer travel on the tour (by its bus). A contract saved meanwhile at another station that
// took a traveller off is either committed before that statement, or waits for the tour until
// this transaction ends and frees the place itself. Inside a batch both go in its round trip.
// Returns the numbers (Tridit) of the beds freed, in order.
QList<int> UvolniLuzkaOdjetych(Database &d, int InterZ, const QString &Ubytovani);
// Returns the seating as it is then, indexed by position (1 to PoziceAutobusu; 0 free), or
// nothing when the tour has no seating.
QList<int> UvolniSedadlaOdjetych(Database &d, int InterZ);
