#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include "core/data/Database.h"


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

// Locks the row of tour InterZ for the caller's transaction, as PrepoctiZajezd does first: a
// station that saves on the tour meanwhile waits until the transaction ends. Inside a batch
// the lock is one of its statements (DavkaPrikazu).
void ZamkniZajezd(Database &d, int InterZ);

// Keeps tour InterZ in the catalogue until the caller's transaction ends, without holding off
// the saves on it: only the tour's deletion (which locks it whole) waits for it, and it waits
// only for a deletion under way. Inside a batch it is one of its statements.
void DrzZajezd(Database &d, int InterZ);

// Rezervace becomes the places reserved for tour InterZ (K_Rezervace), then the tour is
// recounted (PrepoctiZajezd).
void PrepoctiRezervaceZajezdu(Database &d, int InterZ);

// The customers who travel on tour InterZ and may hold a seat of its bus (the travellers of its
// contracts without own transport).
QSet<int> CestujiciAutobusem(Database &d, int InterZ);

// Frees the beds of tour InterZ held by customers who no longer travel on it and the seats of
// its bus held by those who no longer travel by it, inside the caller's transaction, after the
// tour's travellers changed and under the tour's lock (ZamkniZajezd), so that a rooming or
// seating saved meanwhile at another station is seen. Only the seats are freed: the tour's bus
// layout and photo stay, with nobody left seated too. A freed bed keeps its period.
void UvolniMistaOdjetych(Database &d, int InterZ);

// A save of the places of tour InterZ (the beds of one accommodation, the seating of its bus)
// in one transaction: the tour locked and found first (as ZamkniZajezd locks it), then Zapis
// writes them and Uvolneni (UvolneniLuzek, UvolneniSedadel) frees the places of those who no
// longer travel, the writes in the commit's round trip on the server. Every
// save that writes a tour's places takes the tour before them, so none waits for another
// crosswise. Returns Uvolneni's rows; KelvorError "Zájezd již v katalogu není." with nothing
// written when the tour has been cancelled.
QList<QVariantList> UlozMistaZajezdu(Database &d, int InterZ, const std::function<void()> &Zapis,
                                     const PrikazSql &Uvolneni);
// The last statement of such a save, run once the tour is locked, so that it sees what is
// committed then: frees the beds of accommodation Ubytovani (the seats of its bus) held by
// customers who no longer travel on the tour (by its bus). A contract saved meanwhile at another
// station that took a traveller off is so either committed before it, or waits for the tour
// until this transaction ends and frees the place itself. Its rows: the number (Tridit) of each
// bed freed.
PrikazSql UvolneniLuzek(int InterZ, const QString &Ubytovani);
// Its one row: the seating as it is then, I1 to I65 (0 free); none when the tour has no seating.
PrikazSql UvolneniSedadel(const Database &d, int InterZ);
