#pragma once
#include <QString>
#include "invoicing/data/PozadavkyTisku.h"

// The prints of one invoice through the report front end, shown modal, for the editor and the
// overview alike; Titulek is the caller's caption, the title of every question. Nothing is
// written: the cash receipt is a print of the invoice alone.

// The invoice, then, when its form of payment is a cash one, the offer of its cash receipt.
// An invoice of a type none of K, Z and S is refused with a message.
void TiskniFakturu(const FaktaFaktury &F, const QString &Titulek);

// The offer of the cash receipt alone: "Tisk příjmového dokladu?", then its date (today
// proposed; a text that is no date asks again, Cancel prints no receipt); the words state the
// total rounded to tenths and then as the settings say.
void NabidniDoklad(const FaktaFaktury &F, const QString &Titulek);

// The delivery note; a type none of K, Z and S is refused with a message.
void TiskniDodaciList(const FaktaFaktury &F, const QString &Titulek);
