/*
 * Writes parameters and draws numbers from the single row of S_Param. Column names are looked up
 * in the schema before they enter a statement, and the shorter overloads work on the program's
 * open database.
 */
#include "Citace.h"
#include "helpers/Chyby.h"
#include "Database.h"
#include "Schema.h"

void NastavParametry(Database &d, const QList<QPair<QString, QVariant>> &Hodnoty)
{
    const TabulkaDef *param = najdiTabulku("S_Param");
    QStringList sloupce;
    QVariantList hodnoty;
    for (const auto &[nazev, hodnota] : Hodnoty) {
        const SloupecDef *s = param->sloupec(nazev);
        if (!s)
            throw KelvorError(Chyba::Neplatne, "Citace", QString("Neznámý parametr: %1").arg(nazev));
        sloupce << d.quoteId(s->nazev) + "=?";
        // A null text is stored as '' and not as NULL; nulls of other types stay.
        const bool prazdnyText = hodnota.typeId() == QMetaType::QString && hodnota.toString().isNull();
        hodnoty << (prazdnyText ? QVariant(QString("")) : hodnota);
    }
    d.Execute("UPDATE S_Param SET " + sloupce.join(", "), hodnoty);
}

int DalsiCislo(Database &d, const QString &column)
{
    const SloupecDef *s = najdiTabulku("S_Param")->sloupec(column);
    if (!s || s->typ != TypPole::Integer)
        throw KelvorError(Chyba::Neplatne, "Citace", QString("Neznámé počítadlo: %1").arg(column));
    const QString c = d.quoteId(s->nazev);
    Transakce t(d);
    // With 41 stored, the row becomes 42 and the caller gets 41.
    QSqlQuery q = d.OpenRecordset("UPDATE S_Param SET " + c + "=" + c + "+1 RETURNING " + c + "-1");
    if (!q.next())
        throw KelvorError(Chyba::ZadnyRadek, "Citace", "Tabulka S_Param neobsahuje žádný řádek.");
    const QVariant v = q.value(0);
    // The update is complete only once its statement is finished.
    q.finish();
    // NULL plus 1 stays NULL, so an unset counter shows here; toInt would turn it into 0.
    if (v.isNull())
        throw KelvorError(94, "Citace", QString("Počítadlo %1 v tabulce S_Param není nastaveno.").arg(s->nazev));
    t.commit();
    return v.toInt();
}

int DalsiCislo(const QString &column)
{
    return DalsiCislo(db(), column);
}

int NoveInter(Database &d)
{
    return DalsiCislo(d, "Inter");
}

int NoveInter()
{
    return NoveInter(db());
}
