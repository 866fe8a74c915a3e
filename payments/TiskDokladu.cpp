#include "TiskDokladu.h"
#include "core/Castky.h"
#include "mainwindow/Tisk.h"

bool LzeTisknoutDoklad()
{
    return Tisk::LzeSestavu();
}

void TiskniDoklad(DruhDokladu Druh, int Inter, Currency Castka)
{
    Currency castka = NaDesetiny(Castka);
    const QString slova = CastkaSlovy(castka, "Kč", true);
    Tisk::Sestava(Druh == DruhDokladu::Prijmovy ? "pdza" : "vdza", {{"pInter", Inter}, {"castslovy", slova}});
}
