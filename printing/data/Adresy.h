#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class Database;

// The recipients of address labels and envelopes, and the lines of their addresses.

enum class Adresati {
    Cestujici = 1,   // every traveller on the contracts of a tour
    Zakaznici = 2,   // the customers under the grid's condition
    Firmy = 4,       // the companies under the grid's condition
    Drzitele = 5,    // the holders of the contracts of a tour
    Faktura = 6,     // the customer of an invoice
    PodleRC = 9      // the travellers of the tours under a condition, with every customer of their birth number
};

// The rows of the recipients, in the order in which they are printed. Inter is the tour's or
// the invoice's key; Where a condition from the grid (only PodleRC always has one). The
// condition stands in parentheses, so that it cannot undo the joins.
QSqlQuery VyberAdresatu(Database &d, Adresati Vyber, int Inter, const QString &Where);

// "Vážená paní" or "Vážený pan" by the third character of a birth number of at least six
// characters (women's months are raised by 50); "" for a shorter one.
QString Osloveni(const QVariant &RCislo);

// The name of a person: the title when there is one, the first name and the surname.
QString JmenoOsoby(const QVariant &Titul, const QVariant &Jmeno, const QVariant &Prijmeni);
