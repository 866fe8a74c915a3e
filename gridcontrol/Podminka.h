#pragma once
#include <QDate>
#include <QString>

// One condition on one column, built from what the user chose in the grid's column menu:
// the operator ("=", ">", "<", ">=", "<=", "<>" or "*") and the typed value.
struct Podminka
{
    QString Where;      // SQL that the host puts into its query; values only as literals
    QString WhereRep;   // the same condition for printed reports
    QString Popis;      // caption, operator and value as the user reads them
    QString Chyba;      // why nothing was built: a value that is no number or no date
    QString Operator;   // the operator the condition uses ("*" on a value of no text is "=")
};

// field: the column's data field (the host's own name); type: "C", "N", "D", "L" or "Z";
// driver: the Qt SQL driver of the host's database ("QSQLITE" or "QPSQL"); dnes: the year
// of a date typed without one.
Podminka SestavPodminku(const QString &field, const QString &type, const QString &caption, QString op,
                        const QString &value, const QString &driver, const QDate &dnes);
