#pragma once
#include <QString>

// The state of one run of the program, set by the start-up and read by every form.
namespace App {

extern QString AppDir;        // the data folder (see urciAppDir)
extern QString Stanice;       // the station name
extern QString Login;         // the user signed in
extern QString TmpSuffix;     // suffix of the user's scratch tables
extern QString VerzeProgramu; // "7.0.0"
extern QString VerzeDat;      // the version stamped in S_Param
extern int VyskaTitulku;      // correction of window heights, in twips
extern bool SitovaInstalace;  // a network installation (else a single workstation)
extern QString SelectedPicture; // the file name chosen in the picture picker, "" for none

// The data folder: KELVORCK_DIR; else the executable's folder when this user may write into it
// (a build); else, for an installed program, KelvorCK in the user's data folder
// (~/.local/share/KelvorCK, XDG_DATA_HOME moves it).
QString urciAppDir();
// A path inside the data folder.
QString cesta(const QString &name);

} // namespace App
