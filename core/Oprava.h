#pragma once

// Repairs and compacts the data file, drops scratch tables, recomputes the customers'
// flags and backs the file up into "AutZaloha". The caller has closed the database.
// BezDotazu true skips the question "Opravit systémovou databázi?" (the periodic
// maintenance); false asks first (the Ctrl key at start). Returns whether it succeeded.
bool OpravaDatabaze(bool BezDotazu);
