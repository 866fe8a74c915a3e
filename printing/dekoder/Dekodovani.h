#pragma once
#include "Dekoder.h"

// What the decoder does with a request, in its own process: the checks before anything is
// decoded (a file that cannot be read, damaged or declaring more than a picture may cost is
// refused at once, with why), then Qt's image readers for a bitmap and the converters libwmf
// (WMF) and libemf2svg (EMF) to SVG, drawn by Qt SVG, for a metafile; the picture is drawn for
// its place.
OdpovedDekoderu Dekoduj(const PozadavekDekoderu &Pozadavek);
// The answer for a picture beyond a bound: Proc says which.
OdpovedDekoderu PrilisVelky(const QString &Proc);
