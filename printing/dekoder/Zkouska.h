#pragma once
#include "Dekoder.h"
#include <optional>
#include <sys/types.h>

// The test build of the decoder (kelvorck-obrazky-zkouska, never shipped) fails as a broken or
// taken-over decoder would, on the files the tests name in KELVORCK_ZKOUSKA_DEKODERU: "akce:soubor"
// pairs separated by commas (the file by its name), "bezlandlocku:1", the filters alone
// confining the parent and the decoder as on a kernel without Landlock, "vlakno:1" (VRodici),
// "zkoumejrodice:1" (VRodiciZamcenem), "tajny:path" (a file of the user's it tries to open), "konecrodice:ms"
// (NaKonciRodice), "hlaseni:ms" (PredHlasenim) and "hlad:ms" (VRodici).
namespace Zkouska {

// Whether the decoder goes without Landlock.
bool BezLandlocku();
// Notes the descriptors the decoder holds once forked, just before its filter, and the program
// (Program), and makes a pipe for the calls the filter must refuse on one.
void PredZamcenim(pid_t Program);
// Just before the decoder's filter, where Landlock confines it: whether its one thread can open
// the root folder by name, told as a line of piskoviste.
void PredFiltrem();
// In the parent before its filter, with "vlakno:1": a thread of its own, which the parent must
// not fork beside; with "hlad:ms", no processor for it that long, as on a busy machine.
void VRodici();
// In the parent once its filter is set, with "zkoumejrodice:1": tries each call a taken-over
// parent would make on the program (Program) and the user's files, kept for its decoders to
// answer (rodic).
void VRodiciZamcenem(pid_t Program);
// In the parent at its socket's end, with "konecrodice:ms": that long before it ends its decoders,
// as on a busy machine.
void NaKonciRodice();
// In the parent before it tells a decoder's end, with "hlaseni:ms": that long.
void PredHlasenim();
// What the decoder does with the file (Soubor: its descriptor) before decoding it: crashes (pad),
// sleeps (spanek), computes without end (smycka) or for 1.5 s of processor time and then decodes
// (pocitej), sleeps 0.3 s and then decodes (pockej), computes 30 ms every 500 ms without end (pomalu), allocates without end (pamet),
// answers a nonsense length and sleeps (delka), answers a picture a point larger than asked
// (vetsi), half the size asked (mensi), of the size asked for another place (jinde), none while
// saying it is drawn (bezobrazu), or of 4000 x 4000 points and sleeps (obri), closes its socket
// and sleeps (zavri), answers a picture and a byte out of turn before its own answer (navic);
// unless it is the first file it was given, answers "too large" with a text of its own, as answers were
// before they went as codes, and ends (vlastnitext), or "too large" by the code of its choice
// (velky); answers the descriptors it held before its filter (deskriptory: "fd -> target" a
// line), tries each call the filter must refuse (piskoviste: "call: ano" or "call: ne" a line,
// on the test's files beside the picture, the picture's descriptor and the program), reads two
// copies of a font opened before the filter apart and opens one as a folder (pismo: "what:
// answer" a line), or what the parent's calls did (rodic, VRodiciZamcenem), all as a picture whose points hold the text (their blue its UTF-8
// bytes, a zero after them), or makes a call of the x32 ABI from a thread of its own (x32). An
// answer of its own, or nothing.
std::optional<OdpovedDekoderu> Pred(const PozadavekDekoderu &p, int Soubor);
// Whether the decoder reads on after its answer, as a taken-over one would (dalsi).
bool CtiDal();

} // namespace Zkouska
