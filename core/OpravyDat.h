#pragma once
#include <QString>

class Database;

// The fix-ups that a freshly converted data file needs, and the customer kinds that the
// repair recomputes too. All of them work on the database given and raise KelvorError at the first
// statement that fails.

// True when the data version Verze lies below 3.Minor, so that the block of fix-ups of
// that version runs. A version without a dot passes every gate, one without a minor number
// ("3.5") every gate of major 3.
bool PodVerzi(const QString &Verze, int Minor);

// Lifts the key counter above every key in use, makes sure of the code lists that must
// exist and turns the data of versions before VerzeDat into their present form.
void OpravyDat(Database &d, const QString &VerzeDat);

// Sets every customer's kind Druh from the tours he or she travels on (as a traveller of a
// contract): "O" own tours both through a partner agency and directly, else "P" an own tour
// through an agency, else "C" a commission tour, else "V".
void PrepocetDruhuZakazniku(Database &d);
