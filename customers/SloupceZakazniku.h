#pragma once
#include "gridcontrol/Sloupce.h"
#include <QStringList>
#include <vector>

class QSqlQuery;

// The columns that the customer lists share, in this order: the key, the person's data and
// the ten travel years.
namespace SeznamZakazniku {

enum Sloupec {
    Inter, Pas, Prijmeni, Jmeno, Titul, DatNarozeni, MistoNarozeni, RCislo, Ulice, Mesto, Psc, Telefon, Telefon2,
    Email, Firma, Pozn, Rok0, PocetUdaju = Rok0 + 10
};

// The grid columns; column 16 + n is captioned with the year that ends in the digit n
// (RokZCislice). The captions live until the next call.
std::vector<SloupecMrizky> Sloupce();

// Appends the ten travel-year columns (F_Zakaz.rok0 to rok9, "A" when set), the one of the
// digit n captioned with the year that ends in n (RokZCislice). The captions live until the
// next call.
void PridejRoky(std::vector<SloupecMrizky> &Sloupce);

// The fields of these columns in their order, for "select " + Pole + " from F_Zakaz".
extern const char *const Pole;

// The texts of these columns from a query that selects Pole first: the birth date as
// "dd.mm.yyyy", a travel year "A" when set and empty when not.
QStringList Udaje(const QSqlQuery &q);

} // namespace SeznamZakazniku
