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
    if (d.engine() == Database::PostgreSQL && d.inTransaction())
        d.OznacDrziParametry();
}

// The counters moved in one update on d.
static QList<int> posun(Database &d, const QList<QPair<QString, int>> &Pocitadla)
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
        if (radek && d.inTransaction())
            d.OznacDrziParametry();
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

QList<int> DalsiCisla(Database &d, const QList<QPair<QString, int>> &Pocitadla)
{
    // A transaction that drew a document number holds the row already: a key drawn elsewhere
    // would wait for this very transaction.
    if (d.engine() != Database::PostgreSQL || !d.inTransaction() || d.DrziParametry())
        return posun(d, Pocitadla);
    // Every record key of every station passes through the one row of S_Param: drawn inside a
    // save, a key would hold the row for the rest of the save, and every other station's keys
    // would wait for it. So keys go on the connection of keys, committed at once; the document
    // numbers stay with the transaction, which rolls them back.
    QList<QPair<QString, int>> cisla;
    qsizetype klice = -1;
    for (qsizetype i = 0; i < Pocitadla.size(); ++i) {
        if (Pocitadla[i].first.compare("Inter", Qt::CaseInsensitive) == 0 && klice < 0)
            klice = i;
        else
            cisla << Pocitadla[i];
    }
    if (klice < 0)
        return posun(d, Pocitadla);
    int klic = 0;
    try {
        klic = posun(d.SpojeniKlicu(), {Pocitadla[klice]}).first();
    } catch (const KelvorError &) {
        // The transaction itself holds S_Param (work that rebuilds the tables), or the connection of
        // keys cannot draw: the key is drawn in the transaction, as it always may be.
        return posun(d, Pocitadla);
    }
    QList<int> prvni = cisla.isEmpty() ? QList<int>() : posun(d, cisla);
    prvni.insert(klice, klic);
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
