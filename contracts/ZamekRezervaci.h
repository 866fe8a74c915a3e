#pragma once

// The lock of a tour's bookings between stations (ZamkniFunkci): every window that edits the
// tour's reservations or participants, and the tour's cancellation, takes it first, so that
// they exclude each other. It is the tour's key with one fixed text, the same however the
// tour's state or code changed meanwhile. False when another station holds it; the user has
// been told who. Vzat: whether this call took it (see ZamkniFunkci); only then does the caller
// give it back.
bool ZamkniRezervaceZajezdu(int Zajezd, bool *Vzat = nullptr);
void OdemkniRezervaceZajezdu(int Zajezd);
