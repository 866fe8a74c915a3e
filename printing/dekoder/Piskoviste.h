#pragma once
#include <QByteArray>
#include <QList>
#include <sys/types.h>

// The decoder's own confinement, as a desktop's image loaders have it: a file that takes over
// the decoder finds neither the program's descriptors nor a way out.

// Closes every descriptor the parent was given but its socket (standard input and output) and
// the standard error, gives up the program's controlling terminal and takes from it any
// privileges a program it started could gain. False when the program (Rodic, whose child it must
// still be) is gone already, or the terminal cannot be given up; the parent ends at its socket's
// end, the program's.
bool OddelOdProgramu(pid_t Rodic);
// The parent's own confinement, set once the libraries, plugins and fonts are loaded. Where the
// kernel has Landlock (Landlock), it reads by name only beneath Slozky (the fonts its decoders
// open before their own filter, the libraries) and its own /proc; its filter lets through what
// its decoders need (ZamkniVolani), each under the filter of its own then, and what the parent
// needs to fork them, give each its socket, limits and processor, and wait for them. It signals
// only itself and, through the pidfds their forks give it (clone with CLONE_PIDFD), its
// decoders; it sets no limit of another process, reads or writes no other's memory and keeps its
// death signal. It starts threads, which it keeps from doing itself: it forks only while it has
// one thread. False when the system refuses it.
bool ZamkniRodice(const QList<QByteArray> &Slozky, bool Landlock = true);
// Builds the decoders' filter of the system's calls once, in the parent before its own filter,
// so that each decoder forked only loads it (ZamkniVolani). False when the library cannot build it.
bool PripravVolani();
// Set by a decoder just forked before it starts its thread: opens Soubory, public files a library
// reads by name later (fonts), for its filter to hand out (ZamkniVolani), and with Landlock, where
// the kernel has it, shuts the file system by name to it. Landlock binds the thread that sets it
// and the threads it starts later, not those started before. False when the system refuses it.
bool OmezSoubory(const QList<QByteArray> &Soubory, bool Landlock = true);
// The filter of the system's calls, set by a decoder just forked after OmezSoubory, before it
// reads anything, binding every thread: a list of the calls it needs, every other refused (EPERM),
// numbers newer than the filter's included. Opening a file by its name, or asking its state, is
// refused (EACCES) but for the files OmezSoubory opened: each opening of one, for reading alone,
// gets a descriptor of its own opened then (read from its start, an offset of its own), and the
// state of a descriptor it holds is what fstat tells. No file is made or grown: no file in memory,
// no file written beyond 0 bytes, few descriptors. A call of another ABI ends it. Its own threads,
// its own memory, reading its own limits and its name; no signal. False when the system refuses
// any of it.
bool ZamkniVolani();
