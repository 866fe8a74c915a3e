#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include "helpers/Currency.h"

// The cells of one invoice line, as the lines grid holds them and the save reads them.
namespace RadekFaktury {
enum Sloupec { Ident, Provedeni, Pozn, Mnozstvi, MJ, KcMJ, ProcDane, KcSleva, KcDan, Kc, Inter, Radek, PocetSloupcu };
}

// The amounts of one line derived from its price, quantity, VAT rate and the invoice discount.
struct CastkyRadku
{
    Currency KcSleva;   // price per unit after the discount
    Currency Kc;        // amount without VAT
    Currency KcDan;     // VAT of the line
};

// The line rule. Each amount is rounded to two places before the next one is taken from it,
// as the cells show them: the amount is the rounded unit price times the quantity.
CastkyRadku SpoctiRadek(Currency KcMJ, Currency Mnozstvi, int SlevaOdb, double ProcDane);

// The line rule on a row of cell texts (RadekFaktury): reads the price, quantity and rate,
// writes the unit price after discount, the amount and the VAT.
void PrepoctiRadek(QStringList &Radek, int SlevaOdb);

// The VAT rate a cell holds: the number at its start, a decimal comma or point ("12,5").
double SazbaBunky(const QString &Text);
// A rate as a cell shows it: "22", "12,5".
QString TextSazby(double Sazba);
// A typed rate only chooses: above 0 and below 15 the reduced rate, 15 and more the standard
// rate, anything else (0, negative, no number) "0".
QString ZadanaSazba(const QString &Text, double SazbaSnizena, double SazbaZakladni);

// The invoice discount typed: the whole number nearest to the number at the start of the
// text (a comma ends it, a half goes to the even one), 0 without a number; nothing when it
// falls outside 0 to 100.
std::optional<int> SlevaZTextu(const QString &Text);
inline const char *ChybaSlevy = "Sleva musí být celé číslo od 0 do 100.";

// The advance paid as its field shows it: the number at the start, without its sign, "#0.00".
QString ZalohaZTextu(const QString &Text);

// A date field of the invoice when it is left: a day alone is of the current month, a typed
// date is written "dd.mm.yyyy", and what is no date at all goes.
QString DatumFaktury(const QString &Text);
