#include "Citace.h"
#include "helpers/Chyby.h"
#include "Database.h"
#include "Schema.h"
#include "ZmenyRadku.h"
#include <QSqlQuery>
#include <algorithm>
#include <optional>

void NastavParametry(Database &d, const QList<QPair<QString, QVariant>> &Hodnoty)
{
    ZmenyRadku z("S_Param");
    for (const auto &[nazev, hodnota] : Hodnoty)
        z.Nastav(nazev, hodnota);
    if (z.Prazdne())
        return;
    z.Uloz(d);
    if (d.engine() == Database::PostgreSQL && d.inTransaction())
        d.OznacDrziParametry();
    // Keys drawn ahead were taken from the counter as it stood.
    if (z.Nastaveno("Inter"))
        d.ZahodKliceNapred();
}

// The counters moved in one update on d. BezCekani (the server): nothing moves, and nothing is
// returned, while another transaction holds the row.
static QList<int> posun(Database &d, const QList<QPair<QString, int>> &Pocitadla, bool BezCekani = false)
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
        // A counter that the update would carry past its top moves none either.
        nastavene << c + " IS NOT NULL" << c + " <= " + QString::number(NejvyssiCitac - pocet);
        nazvy << s->nazev;
        pocty << pocet;
    }
    // A counter that is not set moves none: the update finds no row then.
    QString zmena = "UPDATE S_Param SET " + sady.join(", ") + " WHERE " + nastavene.join(" AND ");
    if (BezCekani)
        zmena += " AND EXISTS (SELECT 1 FROM S_Param FOR UPDATE SKIP LOCKED)";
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
    if (!radek && BezCekani)
        return {};
    if (!radek) {
        // Nothing moved: no row, a counter not set, or one at its top.
        QSqlQuery p = d.OpenRecordset("SELECT " + sloupce.join(", ") + " FROM S_Param");
        if (p.next())
            for (int i = 0; i < Pocitadla.size(); ++i) {
                if (p.value(i).isNull())
                    throw KelvorError(94, "Citace", QString("Počítadlo %1 v tabulce S_Param není nastaveno.").arg(nazvy[i]));
                if (p.value(i).toLongLong() > NejvyssiCitac - Pocitadla[i].second)
                    throw KelvorError(Chyba::Preteceni, "Citace",
                                      QString("Počítadlo %1 v tabulce S_Param dosáhlo hodnoty %2 a další číslo nepřidělí.")
                                          .arg(nazvy[i]).arg(p.value(i).toLongLong()));
            }
        throw KelvorError(Chyba::ZadnyRadek, "Citace", "Tabulka S_Param neobsahuje žádný řádek.");
    }
    QList<int> prvni;
    for (int i = 0; i < Pocitadla.size(); ++i)
        prvni << int(q.value(i).toLongLong() - Pocitadla[i].second);
    // The update is complete only once its statement is finished.
    q.finish();
    if (t)
        t->commit();
    return prvni;
}

// A station that found the row held takes a block of keys ahead, so that its next keys (a save
// draws one to a few dozen) pass the row only now and then. A small one: a key left unused is a
// gap that nobody reads, and the keys of two stations then interleave only that much.
static constexpr int BlokKlicu = 16;

// Pocet record keys on the server, committed apart from any transaction of d. While a station
// never found the row held, it draws what it needs. Once it did (and waited for it), it hands out
// keys ahead itself: the next block is drawn without waiting while half of one is left, and
// waiting, if it must, only when they ran out.
// ZNapred false: drawn from the counter, none of the keys held ahead.
static int kliceNaServeru(Database &d, int Pocet, bool ZNapred)
{
    Database::KliceNapred &napred = d.Napred();
    Database &k = d.inTransaction() ? d.SpojeniKlicu() : d;
    if (!ZNapred)
        return posun(k, {{"Inter", Pocet}}).first();
    if (napred.konec - napred.dalsi < Pocet) {
        const int pocet = napred.konec == 0 ? Pocet : Pocet + BlokKlicu;
        const QList<int> hned = posun(k, {{"Inter", pocet}}, true);
        if (!hned.isEmpty() && pocet == Pocet)
            return hned.first();
        const int prvni = !hned.isEmpty() ? hned.first() : posun(k, {{"Inter", Pocet + BlokKlicu}}).first();
        napred = {prvni, prvni + Pocet + BlokKlicu};
    }
    const int prvni = napred.dalsi;
    napred.dalsi += Pocet;
    if (napred.konec - napred.dalsi < BlokKlicu / 2 && !d.DrziParametry())
        if (const QList<int> dalsi = posun(k, {{"Inter", BlokKlicu}}, true); !dalsi.isEmpty())
            napred = {dalsi.first() == napred.konec ? napred.dalsi : dalsi.first(), dalsi.first() + BlokKlicu};
    return prvni;
}

// DalsiCisla; ZNapred false: record keys drawn from the counter, none of those held ahead.
static QList<int> dalsiCisla(Database &d, const QList<QPair<QString, int>> &Pocitadla, bool ZNapred)
{
    qsizetype klice = -1;
    QList<QPair<QString, int>> cisla;
    for (qsizetype i = 0; i < Pocitadla.size(); ++i) {
        if (Pocitadla[i].first.compare("Inter", Qt::CaseInsensitive) == 0 && klice < 0 && Pocitadla[i].second > 0)
            klice = i;
        else
            cisla << Pocitadla[i];
    }
    // SQLite's writers take turns on the whole file anyway. Outside a transaction, keys and
    // numbers asked for together move together, or none.
    if (d.engine() != Database::PostgreSQL || klice < 0 || (!d.inTransaction() && !cisla.isEmpty()))
        return posun(d, Pocitadla);
    // A transaction that drew a document number holds the row already: keys it lacks ahead are
    // drawn in it, as a key drawn elsewhere would wait for this very transaction.
    if (d.DrziParametry() && (!ZNapred || d.Napred().konec - d.Napred().dalsi < Pocitadla[klice].second))
        return posun(d, Pocitadla);
    // Every record key of every station passes through the one row of S_Param: drawn inside a
    // save, a key would hold the row for the rest of the save, and every other station's keys
    // would wait for it. So keys are drawn apart, committed at once; the document numbers stay
    // with the transaction, which rolls them back.
    int klic = 0;
    try {
        klic = kliceNaServeru(d, Pocitadla[klice].second, ZNapred);
    } catch (const KelvorError &) {
        // The transaction itself holds S_Param (work that rebuilds the tables), or the connection of
        // keys cannot draw: the key is drawn in the transaction, as it always may be.
        if (!d.inTransaction())
            throw;
        return posun(d, Pocitadla);
    }
    QList<int> prvni = cisla.isEmpty() ? QList<int>() : posun(d, cisla);
    prvni.insert(klice, klic);
    return prvni;
}

QList<int> DalsiCisla(Database &d, const QList<QPair<QString, int>> &Pocitadla)
{
    return dalsiCisla(d, Pocitadla, true);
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

int NoveInterVPoradi(Database &d)
{
    return dalsiCisla(d, {{"Inter", 1}}, false).first();
}

int NoveInter()
{
    return NoveInter(db());
}

QList<QPair<QString, qint64>> KliceCitace(Database &d)
{
    static const char *const klice[][2] = {
        {"K_Staty", "Inter"}, {"K_Katalog", "Inter"}, {"K_Smlouva", "Inter"}, {"F_PrijDokl", "Inter"},
        {"F_VydDokl", "Inter"}, {"F_VyfA", "Inter"}, {"F_Zakaz", "Inter"}, {"F_Organ", "Inter"},
        {"F_ProvCK", "Inter"}, {"S_Autobus", "Inter"}, {"K_Cena", "Ident"}, {"K_Sleva", "Ident"}};
    QStringList dotazy;
    for (const auto &k : klice)
        dotazy << QString("SELECT '%1', max(%2) FROM %1").arg(k[0], k[1]);
    QList<QPair<QString, qint64>> out;
    QSqlQuery q = d.OpenRecordset(dotazy.join(" UNION ALL "));
    while (q.next())
        if (!q.value(1).isNull())
            out.append({q.value(0).toString(), q.value(1).toLongLong()});
    return out;
}

void ZvedniCitacKlicu(Database &d)
{
    qint64 nejvetsi = 0;
    for (const auto &[tabulka, klic] : KliceCitace(d))
        nejvetsi = std::max(nejvetsi, klic);
    const QVariant citac = d.Scalar("SELECT inter FROM s_param");
    if (citac.isNull() || citac.toLongLong() <= nejvetsi)
        NastavParametry(d, {{"Inter", nejvetsi + 1}});
}
