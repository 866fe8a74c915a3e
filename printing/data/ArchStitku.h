#pragma once
#include <optional>

class Database;

// The label sheet: the one row of S_Stitky, in whole millimetres. The label in column i and
// row j (both from 0) has its top-left corner at SL + SpaceL + i * (Width + SpaceH),
// SH + SpaceT + j * (Height + SpaceV); Cary prints a frame around each label.
struct ArchStitku
{
    int SH = 5;
    int SL = 5;
    int SpaceT = 0;
    int SpaceL = 0;
    int SpaceH = 0;
    int SpaceV = 0;
    int Width = 70;
    int Height = 36;
    bool Cary = false;
};

// The stored sheet; nullopt when the table holds no row.
std::optional<ArchStitku> NactiArchStitku(Database &d);
// The stored sheet; an empty table first gets the default row.
ArchStitku OtevriArchStitku(Database &d);
// Writes over every row present the fields of a that differ from Zobrazeno, what the form
// showed of the stored row (a NULL as 0, a value beyond a box as the box's limit): a field the
// clerk left keeps what is stored.
void UlozArchStitku(Database &d, const ArchStitku &a, const ArchStitku &Zobrazeno);
