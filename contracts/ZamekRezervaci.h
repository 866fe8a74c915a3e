#pragma once
#include "contracts/data/ZamkySmluv.h"

// The lock of a tour's bookings (ZaberRezervaceZajezdu), a refusal told to the user.
bool ZamkniRezervaceZajezdu(ZamekFunkce &Zamek, int Zajezd);
