/*
 * Runs the S_Grid statements that read, add, resize and delete the stored column rows of one grid
 * and login. Databaze picks the connection; the other functions take it as a parameter and keep no
 * state between calls. Kde and Poradi are the shared ends of the statements, so the values bound
 * have to follow the order of the question marks.
 */
#include "SGrid.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "helpers/SqlText.h"
#include <QSqlQuery>

namespace SGrid {

static const QString Kde = " where gridname=? and login=?";
// The table has no key: rows of one place come in the order of what they hold.
static const QString Poradi = SeradPodle({"tridit", "colname", "nazev", "zarovnani", "colwidth"});

Database *Databaze(const QString &Spojeni)
{
    // db() is reached only after dbOtevrena() has agreed.
    return !Spojeni.isEmpty() && dbOtevrena() && db().connectionName() == Spojeni && !db().Ztraceno() ? &db() : nullptr;
}

bool Nacti(Database &d, const QString &grid, const QString &login, const QString &colName, Radek &r)
{
    QSqlQuery q = d.OpenRecordset("select nazev, zarovnani, colwidth from S_Grid" + Kde + " and colname=?" + Poradi,
                                  {grid, login, colName});
    // Without a match r keeps what the caller had in it.
    if (!q.next())
        return false;
    r = {q.value(0), q.value(1), q.value(2), colName};
    return true;
}

QList<Radek> NactiVse(Database &d, const QString &grid, const QString &login)
{
    QList<Radek> l;
    QSqlQuery q = d.OpenRecordset("select nazev, zarovnani, colwidth, colname from S_Grid" + Kde + Poradi,
                                  {grid, login});
    while (q.next())
        l.append({q.value(0), q.value(1), q.value(2), q.value(3).toString()});
    return l;
}

void Vloz(Database &d, int tridit, const QVariant &nazev, const QVariant &zarovnani, int sirka,
          const QString &colName, const QString &grid, const QString &login)
{
    // Nothing is replaced: a second row for the same column would just be added, so
    // frmShowHide::uloz calls Smaz first.
    d.Execute("insert into S_Grid (tridit, nazev, zarovnani, colwidth, colname, gridname, login) "
              "values (?, ?, ?, ?, ?, ?, ?)",
              {tridit, nazev, zarovnani, sirka, TextDoDb(colName), TextDoDb(grid), TextDoDb(login)});
}

void NastavSirku(Database &d, const QString &grid, const QString &login, const QString &colName, int sirka)
{
    // The width is bound first because set stands before Kde.
    d.Execute("update S_Grid set colwidth=?" + Kde + " and colname=?", {sirka, grid, login, colName});
}

void Smaz(Database &d, const QString &grid, const QString &login)
{
    d.Execute("delete from S_Grid" + Kde, {grid, login});
}

} // namespace SGrid
