#pragma once

class Database;

// Recounts the place counters of tour InterZ from the stored rows: Obsazeno becomes the number
// of travellers on its contracts and Volne = PocetMist - Obsazeno - Rezervace (a missing
// PocetMist or Rezervace counts as 0). The tour row is locked first, inside the caller's
// transaction when one is open, so a station that saves at the same moment waits and then
// counts these travellers too. A caller that recounts several tours calls this in the order
// of their keys. A tour that no longer exists is left alone.
void PrepoctiZajezd(Database &d, int InterZ);
