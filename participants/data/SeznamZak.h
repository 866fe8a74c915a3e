#pragma once
#include <QString>

#include "core/data/Database.h"
#include "core/data/ZapisovacRadku.h"
#include <vector>

class QSqlQuery;

// What the customers-by-tour lists (frmSeznamZak) read: every traveller entry of every
// contract of the own tours (K_Katalog.Typ 'Z') or of the commission tours ('P'), each joined
// with its customer, contract and tour; a customer who travelled five times has five rows.
// Entries whose customer, contract or tour is gone are left out. The tables keep their own
// names in the statement, so the grid's condition (written with the columns' data fields)
// and a report's selection read alike.

// The columns of the list: the customer's and the tour's keys, the person, the traveller's
// price, own transport, the contract and group, the tour, the address and telephone, then the
// ten travel years (Rok0 + n for the year ending in the digit n).
namespace SeznamZak {
enum Sloupec {
    InterZak, InterKat, Prijmeni, Jmeno, RCislo, Pas, Cena, VlDoprava, Smlouva, Skupina, Stat, Kod, Nazev, Od, Do,
    UbytOd, UbytDo, Ulice, Mesto, Psc, Telefon, Rok0, PocetSloupcu = Rok0 + 10
};
}

// The tours of one kind in SQL: "k_katalog.typ='Z'" (own) or 'P' (commission), followed by
// " AND (" + Podminka + ")" when the grid's condition is not blank.
QString PodminkaSeznamuZak(bool Provizni, const QString &Podminka = QString());

// The list of that kind narrowed by the grid's condition, by surname, first name and tour code.
QSqlQuery OtevriSeznamZak(Database &d, bool Provizni, const QString &Podminka = QString());
// Whether the narrowed list has a row at all.
bool NajdeSeznamZak(Database &d, bool Provizni, const QString &Podminka);
// The cells of the list's grid row, in column order: dates "dd.mm.yyyy" (empty when none), own
// transport "A" or "N", a travel year "A" when set and empty when not.
std::vector<BunkaSeznamu> BunkySeznamuZak();
// The grid row of the query's current record, joined by tabs, written from those cells.
QString RadekSeznamuZak(const QSqlQuery &q);
