#pragma once
#include <QLatin1StringView>
#include <QList>
#include <QStringList>
#include <span>
#include "helpers/Kody.h"
#include "helpers/VexExport.h"

class KelvorEdit;

// One column of a grid host, as KelvorEdit::SetCol takes it. A host declares its columns
// once: an enum of the columns ending in their count, and a table of these in its order,
// which DefinujSloupce hands to the grid; rows are then built and read through the enum.
//
//     enum Sloupec { Kod, Nazev, Stav, PocetSloupcu };
//     const SloupecMrizky Sloupce[] = {
//         {"Kod", 0, Zarovnani::Skryty, "Kod", TypSloupce::Text, 0, SloupecMrizky::Pevny},
//         {"Název", 3200, Zarovnani::Vlevo, "S_Stat.Nazev", TypSloupce::Text, 30},
//         {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
//     };
//     static_assert(std::size(Sloupce) == PocetSloupcu);
struct SloupecMrizky
{
    enum Druh {
        Upravitelny,    // the user edits it; the edit is written and marks the row changed
        Pevny,          // not edited (keys and the row state are such)
        UpravujeHost,   // the user edits it; the grid hands the edit to the host (UpdateFlg)
    };

    const char *Caption;
    int Width;                  // twips; 0: hidden
    QLatin1StringView Align;    // Zarovnani
    const char *Data;           // the data field ("Tabulka.Sloupec") for selection and layout
    QLatin1StringView DataType; // TypSloupce
    int MaxLen;                 // longest text typed; 0: any
    Druh Uprava = Upravitelny;
    bool Cisel = false;         // values come from a code list (KelvorEdit::Ciselnik)
    const char *Format = "";
};

// Sets the grid's column count to the table's and defines each column.
VEXEDIT_EXPORT void DefinujSloupce(KelvorEdit &Grid, std::span<const SloupecMrizky> Sloupce);

// How most hosts set their grid up around the columns.
struct UpravaMrizky
{
    int PevneSloupce = 0;   // frozen columns on the left
    int VyskaRadku = 300;   // twips
};

// The usual set-up with the columns: the header row frozen and Uprava's columns, the data
// rows gone, Uprava's row height, the columns defined, the grid drawn once at the end.
//
//     DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 1});
VEXEDIT_EXPORT void DefinujSloupce(KelvorEdit &Grid, std::span<const SloupecMrizky> Sloupce, UpravaMrizky Uprava);

// The rows below the header, each as its cells in the order of the columns.
VEXEDIT_EXPORT QList<QStringList> RadkyMrizky(const KelvorEdit &Grid);
// The cells of row Row among its first Sloupcu columns that the clerk committed (KelvorEdit::Upravena):
// a save writes only those of a stored row.
VEXEDIT_EXPORT QList<int> UpraveneBunky(const KelvorEdit &Grid, int Row, int Sloupcu);
// The same for each row below the header, in the order of RadkyMrizky.
VEXEDIT_EXPORT QList<QList<int>> UpraveneBunky(const KelvorEdit &Grid, int Sloupcu);
