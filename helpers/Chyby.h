#pragma once
#include "KelvorError.h"

// Error numbers of KelvorError that more than one place raises or tests.
namespace Chyba {
inline constexpr int Preteceni = 6;         // a number beyond the range of its type (an amount too large)
inline constexpr int Soubor = 75;          // a file or folder cannot be made, changed or removed
inline constexpr int Neplatne = 3000;      // a value or a state the routine refuses
inline constexpr int ZadnyRadek = 3021;    // a row that must exist is missing
inline constexpr int Duplicita = 3022;     // a key or login that another row already has
inline constexpr int Pripojeni = 3049;     // the database cannot be opened or used
inline constexpr int Prevod = 10000;       // CSQL cannot write a value as SQL

// The classes of a failed statement that a caller may tell apart (ChybaPrikazu), the same on
// both engines whatever the engine's own code. Any other failure on SQLite keeps SQLite's result
// code; on the server it is Chyba::Databaze.
inline constexpr int Zamek = 3260;          // another station holds the data: a lock not granted in time
inline constexpr int Uvaznuti = 3261;       // two transactions waited for each other: this one was undone
inline constexpr int Soubeh = 3197;         // another transaction changed the row read: this one was undone
inline constexpr int KlicObsazen = 3023;    // a unique key that another row already has
inline constexpr int Databaze = 3146;       // any other failure of the server

// The first line of a failed statement's message (PopisChybyDatabaze): what happened and what to do.
inline constexpr const char *PlnyDisk =
    "Na disku s daty není místo. Uvolněte místo na disku (u serveru jeho správce) a akci opakujte.";
inline constexpr const char *DrziJinaStanice =
    "Data drží jiná stanice a neuvolnila je včas. Počkejte, až dokončí svou práci, a akci opakujte.";
inline constexpr const char *SpojeniPreruseno =
    "Spojení s databázovým serverem bylo přerušeno. Zkontrolujte síť a server a spusťte aplikaci znovu.";
// A commit whose answer did not come: the server may have stored the save.
inline constexpr const char *UlozeniNejiste =
    "Spojení s databázovým serverem bylo přerušeno během ukládání a nelze zjistit, zda server údaje uložil. "
    "Údaje mohly být uloženy: spusťte aplikaci znovu, otevřete ukládaný záznam a zkontrolujte ho; chybí-li v něm "
    "změny, zadejte je znovu.";
inline constexpr const char *SouborDat =
    "Soubor s daty nelze číst nebo do něj zapsat. Zkontrolujte disk a práva ke složce s daty, případně spusťte opravu dat.";
inline constexpr const char *DatabazeOdmitla =
    "Databáze příkaz nepřijala. Opakujte akci; trvá-li chyba, obraťte se na správce.";
}
