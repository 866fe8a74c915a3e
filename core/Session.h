#pragma once
#include <QString>

// The state of one run of the program, set by the start-up and read by every form.
namespace App {

extern QString AppDir;        // the program folder (KELVORCK_DIR, else the executable's folder)
extern QString Stanice;       // the station name
extern QString Login;         // the user signed in
extern QString TmpSuffix;     // suffix of the user's scratch tables
extern QString VerzeProgramu; // "7.0.0"
extern QString VerzeDat;      // the version stamped in S_Param
extern int VyskaTitulku;      // correction of window heights, in twips
extern bool SitovaInstalace;  // a network installation (else a single workstation)
extern QString SelectedPicture; // the file name chosen in the picture picker, "" for none

// The program folder as the environment or the executable gives it.
QString urciAppDir();
// A path inside the program folder.
QString cesta(const QString &name);

} // namespace App
