#pragma once
#include "printing/dekoder/Dekoder.h"
#include <optional>

// The program's side of the picture decoder (Dekoder.h): the decoder's processes are started
// when first needed and kept for the pictures that follow, one for each thread asking at once.
// A process that crashes, answers nonsense or is stopped at a limit (its memory, its processor
// time, or the clock's KlientDekoderu waits) is ended and the file named by a reason: damaged
// where it crashed, too large where a limit stopped it. A file stopped so, or refused by the
// decoder, is not decoded again while its path, size and time stay the same. Called on any thread; it
// waits for the answer, at most CekaniMs.
constexpr int CekaniMs = 20000;
OdpovedDekoderu DekodujObrazek(const PozadavekDekoderu &Pozadavek, int Cekani = CekaniMs);
// The answer already known for a file that is not drawn, if any.
std::optional<OdpovedDekoderu> ZnamaOdpoved(const QString &Soubor);
