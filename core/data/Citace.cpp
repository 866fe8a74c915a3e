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
        const bool prazdnyText = hodnota.typeId() == QMetaType::QString && hodnota.toString().isNull();
        hodnoty << (prazdnyText ? QVariant(QString("")) : hodnota);
    }
    d.Execute("UPDATE S_Param SET " + sloupce.join(", "), hodnoty);
}

QList<int> DalsiCisla(Database &d, const QList<QPair<QString, int>> &Pocitadla)
{
    const TabulkaDef *param = najdiTabulku("S_Param");
    QStringList sady, sloupce, nazvy;
    QVariantList pocty;
    for (const auto &[nazev, pocet] : Pocitadla) {
        const SloupecDef *s = param->sloupec(nazev);
        if (!s || s->typ != TypPole::Integer || pocet < 1)
            throw KelvorError(Chyba::Neplatne, "Citace", QString("Neznámé počítadlo: %1").arg(nazev));
        const QString c = d.quoteId(s->nazev);
        sady << c + "=" + c + "+?";
        sloupce << c;
        nazvy << s->nazev;
        pocty << pocet;
    }
    const QString zmena = "UPDATE S_Param SET " + sady.join(", ");
    Transakce t(d);
    // One round trip to the server. SQLite keeps the rows of RETURNING in a table of its own
    // that it makes and frees each time, and a fresh process returns that memory to the system
    // on every call: there the update and a read in the same write transaction do the same.
    QSqlQuery q;
    bool radek = false;
    if (d.engine() == Database::PostgreSQL) {
        // The row has no key, so an update reads the whole table, and a long transaction that
        // takes many numbers (an import) leaves the row's versions in it, which the server clears
        // only later: the update goes straight to the version this connection saw last, and
        // reads the table only when that is no longer the row (another station moved it since).
        const QString vraceno = " RETURNING " + sloupce.join(", ") + ", ctid";
        QString &kde = d.RadekParametru();
        if (!kde.isEmpty()) {
            q = d.OpenRecordset(zmena + " WHERE ctid = CAST(? AS tid)" + vraceno, pocty + QVariantList{kde});
            radek = q.next();
        }
        if (!radek) {
            q = d.OpenRecordset(zmena + vraceno, pocty);
            radek = q.next();
        }
        kde = radek ? q.value(Pocitadla.size()).toString() : QString();
    } else {
        d.Execute(zmena, pocty);
        q = d.OpenRecordset("SELECT " + sloupce.join(", ") + " FROM S_Param");
        radek = q.next();
    }
    if (!radek)
        throw KelvorError(Chyba::ZadnyRadek, "Citace", "Tabulka S_Param neobsahuje žádný řádek.");
    QList<int> prvni;
    for (int i = 0; i < Pocitadla.size(); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull())
            throw KelvorError(94, "Citace", QString("Počítadlo %1 v tabulce S_Param není nastaveno.").arg(nazvy[i]));
        prvni << v.toInt() - Pocitadla[i].second;
    }
    // The update is complete only once its statement is finished.
    q.finish();
    t.commit();
    return prvni;
}

int DalsiCislo(Database &d, const QString &column)
{
    return DalsiCisla(d, {{column, 1}}).first();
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
