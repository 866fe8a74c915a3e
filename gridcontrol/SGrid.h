#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The stored column layouts of the grids: S_Grid holds one row per grid, login and column
// (the column's data field). Failures raise KelvorError.
namespace SGrid {

struct Radek
{
    QVariant Nazev;        // caption chosen by the user; empty keeps the host's
    QVariant Zarovnani;    // alignment letter
    QVariant ColWidth;     // twips; 0 hides the column
};

// The stored row of one column (the first one read when there are several); false when
// there is none.
bool Nacti(const QSqlDatabase &d, const QString &grid, const QString &login, const QString &colName, Radek &r);
void Vloz(const QSqlDatabase &d, int tridit, const QString &zarovnani, int sirka, const QString &colName,
          const QString &grid, const QString &login);
void NastavSirku(const QSqlDatabase &d, const QString &grid, const QString &login, const QString &colName, int sirka);

} // namespace SGrid
