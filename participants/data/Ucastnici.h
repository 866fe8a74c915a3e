#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/data/Database.h"
#include "core/data/ZapisovacRadku.h"

class QSqlQuery;

// What the participants of a tour (frmZakaznici) and the fixed-width list of them
// (frmExportZakazniku) read.

// The columns of the participants grid, one row per traveller: the contract's key, its group
// leader's key, number, variable symbol, leader, price, deposit, paid sum and balance (the
// contract part, merged per contract), then the traveller, birth number, group, customer key,
// order in the contract, address, passport and telephone.
namespace Ucastnici {
enum Sloupec {
    Inter, InterZak, Smlouva, VS, Vedouci, Cena, Zaloha, Platba, Doplatek, Cestujici, RCislo, Skupina, InterCes,
    Poradi, Ulice, Mesto, Psc, Pas, Telefon, PocetSloupcu
};
}

// The travellers of the tour's contracts in the contract's order, each contract's rows
// together. A contract without travellers gives one row with an empty traveller part. The
// grid's condition Podminka narrows the list within the tour.
QSqlQuery OtevriUcastniky(Database &d, int Zajezd, const QString &Podminka = QString());
// How the grid writes each column of the query's records.
std::vector<BunkaSeznamu> BunkyUcastniku();

// The header texts of the participants window that the windows opened from it show.
struct HlavickaZajezdu
{
    QString stat, kod, nazev, od, do_, ubytOd, ubytDo, ubytDny;
};

// A traveller of the fixed-width list.
struct CestujiciSeznamu
{
    QString prijmeni, jmeno;
    QDate datNarozeni;
    QString rcislo;
};

// Every traveller of the tour's contracts whose customer still exists, by surname and first name.
QList<CestujiciSeznamu> NactiCestujiciSeznamu(Database &d, int Zajezd);
// The agency's name (F_Majitel), trimmed; empty without a row.
QString NazevCestovniKancelare(Database &d);
// The fixed-width list: the agency, the tour's heading and dates, the column heads and one line
// of 80 characters per traveller; lines end with CR LF. A value longer than its column is cut;
// a line break or tab within a value is a blank.
QString TextSeznamuUcastniku(const QString &NazevCK, const HlavickaZajezdu &Hlavicka,
                             const QList<CestujiciSeznamu> &Cestujici);

// Whether the tour has beds to room its travellers on (K_Ubytovani).
bool MaUbytovani(Database &d, int Zajezd);
