#pragma once
#include <QString>

// Sends a key to the focus widget as if typed: KeyCode is a virtual key code (9 Tab,
// 13 Enter, 38 Up, 40 Down, letters and digits as their capitals), ShiftState the modifiers
// times 256 (Shift 1, Ctrl 2, Alt 4). The key arrives with exactly these modifiers, whatever
// the user holds; Tab and Shift+Tab move the focus. Enter moves to the next field by (9, 0).
void PosliKlavesu(int KeyCode, int ShiftState = 0);

// The warning beep.
void Pipni(int Frequency = 400, int Duration = 150);

// Checks a Czech bank account number (prefix or number, "-" allowed):
// 0 valid, 1 more than ten digits, 2 empty, 4 a character other than a digit or "-",
// 8 wrong check sum. The first problem from the right decides.
int KontrolaUctu(const QString &Ucet);

// The full year of a last digit: this decade up to one year ahead, else the decade before.
int RokZCislice(int Cislice);

// The major and minor number of a version text such as "3.14.0"; -1 when there is none.
// A count of characters with its Czech plural: "1 znak", "4 znaky", "6 znaků".
QString PocetZnaku(int Pocet);

int VerzeMajor(const QString &Verze);
int VerzeMinor(const QString &Verze);

// A tokenizer with memory. A non-empty Text is remembered with its delimiter (and Pocet 0
// returns ""); an empty Text with Pocet 0 returns the next token, with Pocet n the n-th token
// from the start. An empty field gives one blank; after the last token "" comes.
// Pocet is changed: it is 0 after a token that ended at a delimiter.
QString DalsiSlovo(const QString &Text, const QString &Oddelovac, int &Pocet);

// The date rule of a date field that is left: a text of one or two characters is a day of
// the current month, anything else is read as a typed date (day before month). Gives
// "dd.mm.yyyy", or the text as it was when it is no real date, for the save to refuse
// (see CteniPoli.h). Today comes from the clock.
QString DoplnDatum(const QString &Text);
