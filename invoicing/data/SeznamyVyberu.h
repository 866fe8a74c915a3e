#pragma once
#include <QList>
#include <QStringList>

class Database;

// The lists of the invoice editor's pickers, each row as its cells; a Null value is an
// empty cell.

// The company picker: the companies register (F_Organ) by name.
namespace VyberFirmy {
enum Sloupec { ICO, Nazev, Jmeno, DIC, Ulice, Mesto, PSC, Sleva, PredUcet, Ucet, KodB, PocetSloupcu };
}
QList<QStringList> SeznamFirem(Database &d);

// The account picker: the agency's three accounts (F_Majitel) in their order, empty ones
// too; none without the agency's row.
namespace VyberUctu {
enum Sloupec { PredUcet, Ucet, KodB, Banka, Iban, Bic, PocetSloupcu };
}
QList<QStringList> UctyMajitele(Database &d);
