#include "Citace.h"
#include "helpers/Chyby.h"
#include "Database.h"
#include "Schema.h"
#include <optional>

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
    QStringList sady, sloupce, nazvy, nastavene;
    QVariantList pocty;
    for (const auto &[nazev, pocet] : Pocitadla) {
        const SloupecDef *s = param->sloupec(nazev);
        if (!s || s->typ != TypPole::Integer || pocet < 1)
            throw KelvorError(Chyba::Neplatne, "Citace", QString("Neznámé počítadlo: %1").arg(nazev));
        const QString c = d.quoteId(s->nazev);
        sady << c + "=" + c + "+?";
        sloupce << c;
        nastavene << c + " IS NOT NULL";
        nazvy << s->nazev;
        pocty << pocet;
    }
    // A counter that is not set moves none: the update finds no row then.
    const QString zmena = "UPDATE S_Param SET " + sady.join(", ") + " WHERE " + nastavene.join(" AND ");
    // On the server one update is a transaction by itself: with none open it is committed at
    // once, without the round trips of a transaction around it.
    std::optional<Transakce> t;
    if (d.engine() == Database::SQLite)
        t.emplace(d);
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
        // Outside a transaction the other stations move it between any two calls.
        const QString vraceno = " RETURNING " + sloupce.join(", ") + ", ctid";
        QString &kde = d.RadekParametru();
        if (!kde.isEmpty() && d.inTransaction()) {
            q = d.OpenRecordset(zmena + " AND ctid = CAST(? AS tid)" + vraceno, pocty + QVariantList{kde});
            radek = q.next();
        }
        if (!radek) {
            q = d.OpenRecordset(zmena + vraceno, pocty);
            radek = q.next();
        }
        kde = radek ? q.value(Pocitadla.size()).toString() : QString();
    } else {
        d.Execute(zmena, pocty);
        radek = d.RecordsAffected() > 0;
        if (radek) {
            q = d.OpenRecordset("SELECT " + sloupce.join(", ") + " FROM S_Param");
            q.next();
        }
    }
    if (!radek) {
        // Nothing moved: no row, or a counter not set.
        QSqlQuery p = d.OpenRecordset("SELECT " + sloupce.join(", ") + " FROM S_Param");
        if (p.next())
            for (int i = 0; i < Pocitadla.size(); ++i)
                if (p.value(i).isNull())
                    throw KelvorError(94, "Citace", QString("Počítadlo %1 v tabulce S_Param není nastaveno.").arg(nazvy[i]));
        throw KelvorError(Chyba::ZadnyRadek, "Citace", "Tabulka S_Param neobsahuje žádný řádek.");
    }
    QList<int> prvni;
    for (int i = 0; i < Pocitadla.size(); ++i)
        prvni << q.value(i).toInt() - Pocitadla[i].second;
    // The update is complete only once its statement is finished.
    q.finish();
    if (t)
        t->commit();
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
