#pragma once
#include "VyberZeSeznamu.h"

// The account picker: the agency's three bank accounts. One instance for the whole run.
class frmUcet : public VyberZeSeznamu
{
    Q_OBJECT
public:
    static frmUcet &Instance();
    // Shows the list modal and returns when it is left. LPos, TPos: the place in global
    // pixels; FromLeftToRight puts the list's right edge there (it opens leftwards), but never
    // left of Source's main window. Majitel: the agency's own accounts, the one list offered.
    // Raises KelvorError, before showing, when the list cannot be read.
    void ZobrazUcty(QWidget *Source, bool Majitel, int LPos, int TPos, bool FromLeftToRight);

private:
    frmUcet();
};
