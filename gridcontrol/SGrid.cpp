#include "SGrid.h"
#include "helpers/Lib.h"
#include <QSqlError>
#include <QSqlQuery>

namespace SGrid {

static QSqlQuery spust(const QSqlDatabase &d, const QString &sql)
{
    QSqlQuery q(d);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        const QSqlError e = q.lastError();
        throw KelvorError(e.nativeErrorCode().toInt(), "KelvorEdit", e.text());
    }
    return q;
}

static QString kde(const QString &grid, const QString &login, const QString &colName)
{
    return " where gridname=" + CSQL(grid) + " and login=" + CSQL(login) + " and colname=" + CSQL(colName);
}

bool Nacti(const QSqlDatabase &d, const QString &grid, const QString &login, const QString &colName, Radek &r)
{
    QSqlQuery q = spust(d, "select nazev, zarovnani, colwidth from S_Grid" + kde(grid, login, colName));
    if (!q.next())
        return false;
    r.Nazev = q.value(0);
    r.Zarovnani = q.value(1);
    r.ColWidth = q.value(2);
    return true;
}

void Vloz(const QSqlDatabase &d, int tridit, const QString &zarovnani, int sirka, const QString &colName,
          const QString &grid, const QString &login)
{
    spust(d, "Insert into s_grid (tridit, nazev, zarovnani, colwidth, colname, gridname, login) values ("
                 + CSQL(tridit) + ", '', " + CSQL(zarovnani) + ", " + CSQL(sirka) + ", " + CSQL(colName) + ", "
                 + CSQL(grid) + ", " + CSQL(login) + ")");
}

void NastavSirku(const QSqlDatabase &d, const QString &grid, const QString &login, const QString &colName, int sirka)
{
    spust(d, "Update s_grid set colwidth=" + CSQL(sirka) + kde(grid, login, colName));
}

} // namespace SGrid
