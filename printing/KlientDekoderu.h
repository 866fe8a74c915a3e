#pragma once
#include "printing/dekoder/Dekoder.h"
#include <QStringList>
#include <functional>
#include <optional>

// The program's side of the picture decoder (Dekoder.h): the decoder's processes are started
// when first needed, each in a session of its own under the limits the program sets, and kept
// for the pictures that follow, one for each thread asking at once. The program opens the
// picture's file itself and hands the decoder its descriptor. A picture is judged by its own
// work: the decoder's processor time for each picture and its memory are its limits. A decoder
// that uses no processor for CekaniMs (stuck on a file that does not come, stopped), or that has
// not answered by the caller's time (a print may wait a minute, the viewer's check seconds), is
// ended with whatever it started, and the picture said to be unreadable now. A decoder that
// crashes names the file damaged, one past its processor time too large; the file is then not
// decoded again while it stays the same file with the same time of its contents, nor one that
// the decoder refused by its bytes. An answer out of turn or of nonsense (a picture larger than
// asked) ends that decoder and is not remembered. Called on any thread; it waits for the answer
// without holding other callers.
constexpr int CekaniMs = 20000;
// Procesoru: the decoder's processor time the answer may take (ms), beyond which the picture
// is Nacten without one (the checks alone, which decoding repeats); by default a picture's own
// budget, beyond which it is too large.
OdpovedDekoderu DekodujObrazek(const PozadavekDekoderu &Pozadavek, int Procesoru = -1);
// The answer already known for a file that is not drawn, if any.
std::optional<OdpovedDekoderu> ZnamaOdpoved(const QString &Soubor);
// Ends every decoder at once, kept or decoding (the program's quit): the pictures asked for
// meanwhile are not drawn; none is waited for.
void UkonciDekodery();

// While it lives, a picture asked for on this thread is given up once Zruseno says so (no one
// waits for it any more): its decoder is ended and nothing is remembered of the file.
class PriZruseni
{
public:
    explicit PriZruseni(std::function<bool()> Zruseno);
    ~PriZruseni();
    PriZruseni(const PriZruseni &) = delete;
    PriZruseni &operator=(const PriZruseni &) = delete;

private:
    std::function<bool()> m_predchozi;
};

// The decoder that is started (tests: its test build), how long it may use no processor, each
// picture's processor time, and the callers' time when given (tests: small, for every caller).
struct NastaveniDekoderu
{
    QString program;   // empty: kelvorck-obrazky beside the program
    int cekaniMs = CekaniMs;
    int procesoruMs = VterinNaObrazek * 1000;
    int hraniceMs = 0;   // 0: each caller's own
};
void NastavDekoder(const NastaveniDekoderu &Nastaveni);
