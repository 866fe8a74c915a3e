#pragma once
#include <sys/types.h>

// The decoder's own confinement, as a desktop's image loaders have it: a file that takes over
// the decoder finds neither the program's descriptors nor a way out.

// Closes every descriptor the decoder was given but its socket (standard input and output) and
// the standard error, ends the decoder with the program (Rodic, whose child it must still be),
// and takes from it any privileges a program it started could gain. False when the program
// is gone already.
bool OddelOdProgramu(pid_t Rodic);
// The filter of the system's calls, set once the decoder's libraries are loaded: reading files
// and memory go on; a socket, a file opened for writing or changed otherwise, another process
// or program, and a signal to another process are refused (EPERM). False when the system
// refuses the filter.
bool ZamkniVolani();
