#pragma once
#include <QString>
#include <functional>

// Repairs and compacts the data (a data file: an integrity check and a compacted copy; a
// database server: VACUUM ANALYZE), drops the scratch tables, gives text columns '' for NULL,
// recomputes the customers' travel-year flags and kinds and backs the data up into
// "AutZaloha" as a data file. The database is the one KelvorCK.ini names. The caller has
// closed the database and opens it again afterwards.
// BezDotazu true skips the question "Opravit systémovou databázi?" (the periodic
// maintenance); false asks first (the Ctrl key at start). Returns whether it succeeded;
// after a failure the data file is the one the repair found.
bool OpravaDatabaze(bool BezDotazu);

// False, after telling the user, while another station that still runs is signed in to the
// open database: replacing the data file under it would corrupt it. Akce names the refused
// work at the start of the message ("Převod dat"), Titulek is the message box's title.
bool ZadnaJinaStanice(const QString &Akce, const QString &Titulek);

// Tests: called with the name of each step before it runs ("kopie", "kontrola", "komprese",
// "udrzba", "prepocet", "zaloha", "nahrazeni"; on a server "komprese" to "zaloha"); a hook
// that throws makes that step fail.
void nastavKrokOpravy(std::function<void(const QString &Krok)> Krok);
