#pragma once

class Database;

// The tour's counters and beds (K_Katalog, K_Ubytovani), written here for every folder.

// Recounts the place counters of tour InterZ from the stored rows: Obsazeno becomes the number
// of travellers on its contracts and Volne = PocetMist - Obsazeno - Rezervace (a missing
// PocetMist or Rezervace counts as 0). The tour row is locked first, inside the caller's
// transaction when one is open, so a station that saves at the same moment waits and then
// counts these travellers too. A caller that recounts several tours calls this in the order
// of their keys. A tour that no longer exists is left alone.
void PrepoctiZajezd(Database &d, int InterZ);

// Locks the row of tour InterZ for the caller's transaction, as PrepoctiZajezd does first: a
// station that saves on the tour meanwhile waits until the transaction ends.
void ZamkniZajezd(Database &d, int InterZ);

// Rezervace becomes the places reserved for tour InterZ (K_Rezervace), then the tour is
// recounted (PrepoctiZajezd).
void PrepoctiRezervaceZajezdu(Database &d, int InterZ);

// The beds of tour InterZ that travellers of contract Smlouva held become free, inside the
// caller's transaction, before the contract's travellers go.
void UvolniLuzkaSmlouvy(Database &d, int InterZ, int Smlouva);
