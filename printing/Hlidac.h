#pragma once
#include "KlientDekoderu.h"
#include <QDeadlineTimer>
#include <functional>
#include <sys/types.h>

// The decoders' clock (ms): the steady clock, or the tests' own (NastaveniDekoderu::hodiny).
qint64 CasDekoderu(const NastaveniDekoderu &n);

// How an answer came, or why none came: the decoder ended (Konec), used its processor time (Cas),
// stood still (Stoji), was given up by the caller, at its time or no longer waiting (Vzdano), or
// said something that is no answer (Nesmysl).
enum class Prijem { Prijato, Konec, Cas, Stoji, Vzdano, Nesmysl };

// A decoder (or a parent) watched while the program waits for it: it may compute for Procesoru ms
// (-1: without end), but it may not stand still (neither compute nor wait for a processor) for the
// settings' cekaniMs, and it is given up at Konec of the decoders' clock or once Zruseno says the
// caller no longer waits. Its processor time is read from /proc only when the watcher must decide:
// every CteniProcesoruMs of the steady clock at most, and when it would stand still long enough.
class Hlidac
{
public:
    static constexpr int CteniProcesoruMs = 100;

    Hlidac(pid_t Pid, const NastaveniDekoderu &n, qint64 Procesoru, qint64 Konec, std::function<bool()> Zruseno);
    // Waits until the socket is ready for Udalost: false, with why, when the decoder is given up.
    bool cekej(int Spojeni, short Udalost, Prijem &Proc);

private:
    pid_t m_pid;
    const NastaveniDekoderu &m_n;
    qint64 m_procesoru;
    qint64 m_konec;
    std::function<bool()> m_zruseno;
    qint64 m_zacatek;
    qint64 m_znacka;          // the processor time when the decoder last moved
    qint64 m_pohyb;           // the clock's time then
    QDeadlineTimer m_cteni;   // when its processor time is read next
};
