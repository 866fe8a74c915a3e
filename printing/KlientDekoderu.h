#pragma once
#include "printing/dekoder/Dekoder.h"
#include <QStringList>
#include <functional>
#include <optional>

// The program's side of the picture decoder (Dekoder.h): each picture is decoded by a decoder
// process of its own, which ends with its answer, so that what one file did to a decoder never
// reaches another picture. The decoders are forked by a parent of their kind, started once (in a
// session of its own) with the libraries and fonts loaded; a few decoders of each kind are forked
// ahead and get ready while the pictures before them decode: at most that many wait, besides the
// one each asking thread holds. A parent that has gone is started again. The program opens the
// picture's file itself and hands the decoder its descriptor. A picture is judged by its own
// work: the decoder's processor time and its memory are its limits. A decoder that uses no
// processor for CekaniMs and does not wait for one (stuck on a file that does not come,
// stopped), or that has not answered
// by the caller's time (a print may wait a minute, the viewer's check 2 s, a picture on the
// screen 30 s from when it was asked), is ended with whatever it started, and the picture said
// to be unreadable now. A decoder that crashes names the file damaged, one past its processor
// time too large; the file is then not decoded again while it stays the same file with the same
// time of its contents, nor one that the decoder refused by its bytes. A decoder's answer is
// checked against what was asked (the place, the size, a picture when it says drawn), and one
// of nonsense is not remembered; it says why a picture is not drawn by a code, which the program
// says in its own words (TextDuvodu). Called on any thread; it waits for the answer without
// holding other callers.
constexpr int CekaniMs = 20000;
// Procesoru: the decoder's processor time the answer may take (ms), beyond which the picture
// is Nacten without one (the checks alone, which decoding repeats); by default a picture's own
// budget, beyond which it is too large.
OdpovedDekoderu DekodujObrazek(const PozadavekDekoderu &Pozadavek, int Procesoru = -1);
// The program's sentence for why a picture is not drawn (the answer's code and figures).
QString TextDuvodu(const OdpovedDekoderu &Odpoved);
// The decoders' clock (ms), by which the callers' time is counted.
qint64 HodinyDekoderu();
// The answer already known for a file that is not drawn, if any.
std::optional<OdpovedDekoderu> ZnamaOdpoved(const QString &Soubor);
// How many decoders have been forked since the program started (the benchmarks count them).
quint64 DekoderuVytvoreno();
// Starts the parent of each kind and forks its decoders ahead, off the calling thread (once the
// main window is shown): the first picture of each kind finds a decoder ready.
void PripravDekodery();
// Ends every decoder at once, kept or decoding (the program's quit): the pictures asked for
// meanwhile are not drawn; none is waited for.
void UkonciDekodery();

// While it lives, a picture asked for on this thread is given up once Zruseno says so (no one
// waits for it any more): its decoder is ended and nothing is remembered of the file. Zadano, when
// given, is the time of the decoders' clock at which the picture was asked for, from which its
// caller's time counts.
class PriZruseni
{
public:
    explicit PriZruseni(std::function<bool()> Zruseno, qint64 Zadano = -1);
    ~PriZruseni();
    PriZruseni(const PriZruseni &) = delete;
    PriZruseni &operator=(const PriZruseni &) = delete;

private:
    std::function<bool()> m_predchozi;
    qint64 m_zadano;
};

// The decoder that is started (tests: its test build), how long it may use no processor, each
// picture's processor time, the callers' time when given (tests: small, for every caller), the
// clock these are counted by (tests: one of their own, which decides by its state) and how many
// decoders of each kind are forked ahead (tests: none, so that a test sees the callers' own).
struct NastaveniDekoderu
{
    QString program;   // empty: kelvorck-obrazky beside the program
    int cekaniMs = CekaniMs;
    int procesoruMs = VterinNaObrazek * 1000;
    int hraniceMs = 0;   // 0: each caller's own
    std::function<qint64()> hodiny;   // empty: the steady clock (ms)
    int pripravenych = -1;            // -1: the program's own numbers
};
void NastavDekoder(const NastaveniDekoderu &Nastaveni);
