#pragma once
// Shared by the tests of the accommodation templates and the rooming: the participants' tour
// 100 (IT, stay 01.07.2025 to 07.07.2025) with three beds of "Hotel Roma" in two units.
#include "OdmitnutiZapisu.h"
#include "Ucastnici.h"

struct DataUbytovani : DataUcastniku
{
    DataUbytovani()
    {
        Database &d = db();
        d.Execute("delete from K_Ubytovani");
        d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak) values "
                  "(100, 'Hotel Roma', 1, 'Pokoj 1', 1, 0), (100, 'Hotel Roma', 1, 'Pokoj 1', 2, 0), "
                  "(100, 'Hotel Roma', 2, 'Pokoj 2', 3, 0)");
    }
};
