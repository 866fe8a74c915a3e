#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>
#include "helpers/Currency.h"

class Database;

// What an invoice prints with: the template and its typed parameters, chosen from the facts of
// the invoice, the same for the editor and the overview. The templates declare every parameter
// they take; one left unsent here is handed over as Null, and the template prints its default.

// The facts that choose an invoice's template and parameters, and those its cash receipt takes.
struct FaktaFaktury
{
    int Inter = 0;
    QString TypFa;       // "K" older invoices, "Z" goods, "S" services
    QVariant DruhFa;     // the kind letter; Null prints without VAT and without a title
    QString Nazev;       // the buyer's two name lines
    QString Jmeno;
    bool PlatceDPH = false;
    double SazbaSnizena = 0;
    double SazbaZakladni = 0;
    Currency Kc;         // the total with VAT, which the receipt states in words
    QString FUhrady;     // the form of payment: a cash one offers the receipt
};

// A report to print: the template's name and its parameters in order.
struct PozadavekTisku
{
    QString Sablona;
    QList<QPair<QString, QVariant>> Parametry;
};

inline const char *ChybaTypuFaktury = "Faktura nemá typ K, Z ani S. Nelze ji vytisknout.";

// With VAT: the agency is a VAT payer and the kind is not an advance invoice ("Z"); a Null kind
// is without VAT, an empty one is not.
bool SDaniFaktury(const FaktaFaktury &F);

// The invoice: fa/fabd, faz/fabdz or fas/fabds by the type and VAT; pInter, Nadpis by the kind
// (Null for a kind without a title), the name pair of 10 points or, when either line has 46
// characters or more, of 8 points (the other pair Null), and with VAT the rates DS and DZ.
// Nothing for a type none of K, Z and S.
std::optional<PozadavekTisku> PozadavekFaktury(const FaktaFaktury &F);

// The cash receipt of the invoice: pd with VAT, pdbd without; pInter, what the receipt states
// of the invoice's total (ParametryCastkyDokladu of F.Kc), the date of the receipt and with VAT
// the rates.
PozadavekTisku PozadavekDokladu(const FaktaFaktury &F, const QList<QPair<QString, QVariant>> &Castka,
                                const QDate &Datum);

// The delivery note: dl for type "K", dls for "Z" and "S"; pInter, Nadpis "DODACÍ LIST" and the
// name pair. Nothing for another type.
std::optional<PozadavekTisku> PozadavekDodacihoListu(const FaktaFaktury &F);

// The form of payment is a cash one: the code list 'formauhrady' holds it with Ext1 "1".
bool JeHotovost(Database &d, const QString &FUhrady);

// The facts of a stored invoice as they are at print time (its total and form of payment too),
// with the agency's VAT settings;
// nothing when the invoice is not there (any more).
std::optional<FaktaFaktury> NactiFaktaFaktury(Database &d, int Inter, bool PlatceDPH, double SazbaSnizena,
                                              double SazbaZakladni);
