#pragma once
#include <QByteArray>
#include <QList>
#include <sys/types.h>

// The decoder's own confinement, as a desktop's image loaders have it: a file that takes over
// the decoder finds neither the program's descriptors nor a way out.

// Closes every descriptor the decoder was given but its socket (standard input and output) and
// the standard error, ends the decoder with the program (Rodic, whose child it must still be),
// and takes from it any privileges a program it started could gain. False when the program
// is gone already.
bool OddelOdProgramu(pid_t Rodic);
// The filter of the system's calls, set once the decoder's libraries, plugins and fonts are
// loaded: a list of the calls it needs, every other refused (EPERM), numbers newer than the
// filter's included. Opening a file by its name, or asking its state, is refused (EACCES) but for
// Soubory, public files a library reads by name later (fonts), opened before the filter: each
// opening of one, for reading alone, gets a descriptor of its own opened then (read from its
// start, an offset of its own), and the state of a descriptor it holds is what fstat tells. No
// file is made or grown: no file in memory, no file written beyond 0 bytes, few descriptors. A
// call of another ABI ends it. Its own threads, its own memory, signals to itself, reading its
// own limits and its name. With Landlock, where the kernel has it, the file system by name is
// shut to it as well. False when the system refuses any of it.
bool ZamkniVolani(const QList<QByteArray> &Soubory, bool Landlock = true);
