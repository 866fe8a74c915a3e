#pragma once
#include "helpers/Currency.h"
#include "payments/data/Platby.h"

// A cash document is printed by the report front end "frmPrint": the template "pdza" (receipt) or
// "vdza" (expenditure document) with the key pInter and what it states of its amount
// (ParametryCastkyDokladu: the rounding, the rounded amount and that amount in words).

// The report front end is registered; without it the document prints stay disabled.
bool LzeTisknoutDoklad();

// Shows the report front end modal for the document Inter of the amount Castka: the rounded
// amount and its words are of the amount rounded to tenths and then as the settings of S_Param
// say. Raises KelvorError.
void TiskniDoklad(DruhDokladu Druh, int Inter, Currency Castka);
