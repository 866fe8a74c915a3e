#pragma once

// The lock of a tour's bookings between stations (ZamkniFunkci): every window that edits the
// tour's reservations or participants, and the tour's cancellation, takes it first, so that
// they exclude each other. It is the tour's key with one fixed text, the same however the
// tour's state or code changed meanwhile. False when another station holds it; the user has
// been told who.
bool ZamkniRezervaceZajezdu(int Zajezd);
void OdemkniRezervaceZajezdu(int Zajezd);
