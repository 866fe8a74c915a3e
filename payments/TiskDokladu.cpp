/*
 * Turns a document's kind, key and amount into a template name and one parameter set for Tisk.
 */
#include "TiskDokladu.h"
#include "core/data/Castky.h"
#include "mainwindow/Tisk.h"

bool LzeTisknoutDoklad()
{
    return Tisk::LzeSestavu();
}

void TiskniDoklad(DruhDokladu Druh, int Inter, Currency Castka)
{
    Tisk::Sestava(Druh == DruhDokladu::Prijmovy ? "pdza" : "vdza",
                  Tisk::Parametry{{"pInter", Inter}} + ParametryCastkyDokladu(Castka));
}
