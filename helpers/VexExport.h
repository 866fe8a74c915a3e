#pragma once
#include <QtGlobal>

// The prompt and printer seams live once, in the VexEdit library, so that the program and
// the grid control share one state.
#if defined(VEXEDIT_BUILD)
#  define VEXEDIT_EXPORT Q_DECL_EXPORT
#else
#  define VEXEDIT_EXPORT Q_DECL_IMPORT
#endif
