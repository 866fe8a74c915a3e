/*
 * Reads what the invoice editor needs: invoice lines, code lists, the agency's own row and a
 * buyer. Lines become rows of display texts through TextBunkyRadku, while the agency and the buyer
 * go through radek into maps keyed by column name. Each function runs one select and writes
 * nothing.
 */
#include "DataFaktury.h"
#include "CastkyFaktury.h"
#include "core/data/Database.h"
#include "helpers/CteniBunek.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Keys are lowered so that a lookup does not depend on the case in which the engine reports column
// names. A typed NULL is replaced by an invalid QVariant, so callers have one test for a missing
// value.
QVariantMap radek(const QSqlQuery &q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i).toLower(), q.value(i).isNull() ? QVariant() : q.value(i));
    return m;
}

} // namespace

QString TextBunkyRadku(int Sloupec, const QVariant &Hodnota)
{
    using namespace RadekFaktury;
    switch (Sloupec) {
    case Mnozstvi: case KcMJ: case KcSleva: case KcDan: case Kc:
        return Currency::fromVariant(Hodnota).toDisplay();
    case ProcDane:
        return Hodnota.isNull() ? QString() : TextSazby(Hodnota.toDouble());
    default:
        // A NULL is an empty cell on both engines (the server's typed NULL would read as 0).
        return TextHodnoty(Hodnota);
    }
}

QList<QStringList> NactiRadkyFaktury(Database &d, int pInter)
{
    using namespace RadekFaktury;
    // The position in the select is the cell index, so SloupceRadkuFaktury and the enum Sloupec
    // must change together; a column moved in one alone would put values in the wrong cells.
    QSqlQuery q = d.OpenRecordset(QString("select ") + SloupceRadkuFaktury + " from F_VyfB where Inter = ? order by Radek",
                                  {pInter});
    QList<QStringList> radky;
    while (q.next()) {
        QStringList r(PocetSloupcu);
        for (int c = 0; c < PocetSloupcu; ++c)
            r[c] = TextBunkyRadku(c, q.value(c));
        radky << r;
    }
    return radky;
}

QString TypPosledniFaktury(Database &d)
{
    // Only the first row is fetched; the descending order makes it the one with the highest key.
    QSqlQuery q = d.OpenRecordset("select TypFa from F_VyfA order by Inter desc");
    if (!q.next() || q.value(0).isNull())
        return "S";
    return q.value(0).toString().trimmed().left(1);
}

QStringList HodnotyCiselniku(Database &d, const QString &Ciselnik)
{
    // No order is asked for, so a caller that needs the first value by Tridit uses
    // PrvniHodnotaCiselniku.
    QSqlQuery q = d.OpenRecordset("select Hodnota from S_CisB where Ciselnik = ?", {Ciselnik});
    QStringList h;
    while (q.next())
        h << q.value(0).toString();
    return h;
}

QString PrvniHodnotaCiselniku(Database &d, const QString &Ciselnik)
{
    QSqlQuery q = d.OpenRecordset("select Hodnota from S_CisB where Ciselnik = ? order by Tridit", {Ciselnik});
    return q.next() ? q.value(0).toString() : QString();
}

QVariantMap NactiMajitele(Database &d)
{
    QSqlQuery q = d.OpenRecordset("select * from F_Majitel");
    return q.next() ? radek(q) : QVariantMap();
}

std::optional<QVariantMap> NajdiOdberatele(Database &d, const QString &Ico)
{
    QSqlQuery q = d.OpenRecordset("select ICO, DIC, Nazev, Jmeno, Ulice, Mesto, PSC, Sleva from F_Organ where ICO = ?", {Ico});
    // An unknown number gives nullopt, distinct from a company found whose columns are Null.
    if (!q.next())
        return std::nullopt;
    return radek(q);
}
