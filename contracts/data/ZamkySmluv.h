#pragma once
#include <QString>

// The lock of a tour's bookings: every window that edits the tour's reservations or
// participants, and the tour's cancellation, takes it first, so that they exclude each other.
// It is the tour's key with one fixed text, the same however the tour's state or code changed
// meanwhile. False when another station holds it, Odmitnuti then saying who. Vzat: whether
// this call took it (see ZaberFunkci); only then does the caller give it back.
bool ZaberRezervaceZajezdu(int Zajezd, QString &Odmitnuti, bool *Vzat = nullptr);
void OdemkniRezervaceZajezdu(int Zajezd);
