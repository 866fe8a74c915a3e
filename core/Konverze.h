#pragma once

// Converts the open data file to the schema and version of this program.
// True when converted; false when it failed (the user has been told why and the
// data file has been put back as it was where that was possible).
bool KonverzeDat();
