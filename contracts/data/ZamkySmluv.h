#pragma once
#include "core/data/ZamkyStanic.h"

// The lock of a tour's bookings: every window that edits the tour's reservations or
// participants, and the tour's cancellation, takes it first, so that they exclude each other.
// It is the tour's key with one fixed text, the same however the tour's state or code changed
// meanwhile. Taken into Zamek (ZamekFunkce::zaber): false when another station holds it,
// Zamek.odmitnuti() then saying who.
bool ZaberRezervaceZajezdu(ZamekFunkce &Zamek, int Zajezd);
