#pragma once
#include <QList>
#include <QString>
#include <QVariant>

class Database;

// The stored column layouts of the grids: S_Grid holds one row per grid, login and column
// (the column's data field). The grids reach it through the session's database, so that a
// failure says what happened as every statement does and a write takes its turn with the
// other stations. Failures raise KelvorError.
namespace SGrid {

struct Radek
{
    QVariant Nazev;        // caption chosen by the user; empty keeps the host's
    QVariant Zarovnani;    // alignment letter
    QVariant ColWidth;     // twips; 0 hides the column
    QString ColName;       // the column's data field
};

// The database that a grid's host names by its connection (the hosts give db()'s); nullptr
// when it is not open, or its connection to the server was lost (the clerk has been told).
Database *Databaze(const QString &Spojeni);

// The stored row of one column (the first in the grid's order when there are several); false
// when there is none.
bool Nacti(Database &d, const QString &grid, const QString &login, const QString &colName, Radek &r);
// Every stored row of the grid in its order.
QList<Radek> NactiVse(Database &d, const QString &grid, const QString &login);
void Vloz(Database &d, int tridit, const QVariant &nazev, const QVariant &zarovnani, int sirka,
          const QString &colName, const QString &grid, const QString &login);
void NastavSirku(Database &d, const QString &grid, const QString &login, const QString &colName, int sirka);
// The grid's rows go, in the caller's transaction.
void Smaz(Database &d, const QString &grid, const QString &login);

} // namespace SGrid
