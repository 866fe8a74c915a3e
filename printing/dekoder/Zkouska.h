#pragma once
#include "Dekoder.h"
#include <optional>
#include <sys/resource.h>

// The test build of the decoder (kelvorck-obrazky-zkouska, never shipped) fails as a broken or
// taken-over decoder would, on the files the tests name in KELVORCK_ZKOUSKA_DEKODERU: "akce:soubor"
// pairs separated by commas (the file by its name), and "procesor:N", N seconds of processor
// time for each picture instead of the decoder's own.
namespace Zkouska {

// The processor time of each picture, or Vychozi.
rlim_t VterinProcesoru(rlim_t Vychozi);
// What the decoder does with the file before decoding it: crashes (pad), sleeps (spanek),
// computes without end (smycka) or for 1.5 s of processor time and then decodes (pocitej),
// allocates without end (pamet), answers a nonsense length and sleeps (delka), answers a picture
// a point larger than asked (vetsi) or of 4000 x 4000 points and sleeps (obri), closes its socket and sleeps
// (zavri), tries what the decoder may not (piskoviste: a socket, writing the file's name with
// ".zapis", starting a program and a process) and answers what it could, as the reason of a
// damaged file ("socket: ano", "... ne", and the descriptors open beside the standard ones).
// A decoder that ran out of memory crashes at its next picture. An answer of its own, or nothing.
std::optional<OdpovedDekoderu> Pred(const PozadavekDekoderu &p, bool PametDosla);

} // namespace Zkouska
