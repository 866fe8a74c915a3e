#pragma once
#include <QtGlobal>

// KelvorHelpers is a shared library, so the clock that tests fix is one for the program,
// the grid and the data libraries.
#if defined(KELVOR_HELPERS_BUILD)
#  define KELVOR_HELPERS_EXPORT Q_DECL_EXPORT
#else
#  define KELVOR_HELPERS_EXPORT Q_DECL_IMPORT
#endif
