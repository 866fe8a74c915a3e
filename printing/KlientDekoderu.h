#pragma once
#include "printing/dekoder/Dekoder.h"
#include <QStringList>
#include <optional>

// The program's side of the picture decoder (Dekoder.h): the decoder's processes are started
// when first needed and kept for the pictures that follow, one for each thread asking at once.
// A picture is judged by its own work, never by the machine's load: the decoder's processor
// time and memory are its limits, and the program waits as long as the decoder computes. A
// decoder that uses no processor for CekaniMs (stuck on a file that does not come, stopped)
// is ended and the picture said to be unreadable now. A decoder that crashes or answers
// nonsense (a picture larger than asked) names the file damaged, one stopped at its limit too
// large; the file is then not decoded again while it stays the same file with the same time of
// its contents, nor one that the decoder refused by its bytes. Called on any thread; it waits
// for the answer without holding other callers.
constexpr int CekaniMs = 20000;
// Procesoru: the decoder's processor time the answer may take (ms), beyond which the picture
// is Nacten without one (the checks alone, which decoding repeats); by default the decoder's own
// limit.
OdpovedDekoderu DekodujObrazek(const PozadavekDekoderu &Pozadavek, int Procesoru = -1);
// The answer already known for a file that is not drawn, if any.
std::optional<OdpovedDekoderu> ZnamaOdpoved(const QString &Soubor);
// Ends every decoder at once, kept or decoding (the program's quit): the pictures asked for
// meanwhile are not drawn; none is waited for.
void UkonciDekodery();

// The decoder that is started (tests: its test build) and how long it may use no processor.
struct NastaveniDekoderu
{
    QString program;   // empty: kelvorck-obrazky beside the program
    int cekaniMs = CekaniMs;
};
void NastavDekoder(const NastaveniDekoderu &Nastaveni);
