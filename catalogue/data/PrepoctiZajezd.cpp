#include "PrepoctiZajezd.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/KelvorError.h"
#include <QSqlQuery>
#include <QStringList>

// The free places from the 16-bit counters as the program reads them: a real that another tool
// left in one on SQLite counts as the whole number the editor shows for it.
static const char *const VolnaMista =
    "CAST(ROUND(COALESCE(PocetMist, 0)) AS INTEGER) - %1 - CAST(ROUND(COALESCE(Rezervace, 0)) AS INTEGER)";

void PrepoctiZajezd(Database &d, int InterZ, bool Zamceno)
{
    Transakce t(d);
    // The count below is a statement of its own, so it sees what the station that held the
    // lock has committed.
    if (!Zamceno)
        ZamkniZajezd(d, InterZ);
    d.Execute("UPDATE K_Katalog SET Obsazeno = p.n, Volne = " + QString(VolnaMista).arg("p.n") +
                  " FROM (SELECT COUNT(*) AS n FROM K_SmlouvaCestujici c JOIN K_Smlouva s ON s.Inter = c.Inter "
                  "WHERE s.InterZ = ?) p WHERE Inter = ?",
              {InterZ, InterZ});
    t.commit();
}

// The lock of a save on the tour: the one its counters' update takes, which holds off the saves
// and the deletion, but not DrzZajezd.
static const char *const ZamekZajezdu = "SELECT Inter FROM K_Katalog WHERE Inter = ? FOR NO KEY UPDATE";

void ZamkniZajezd(Database &d, int InterZ)
{
    // A statement of the caller's batch, so that a save takes the lock in the round trip of its
    // last writes and holds the tour from there to its commit only.
    if (d.zamykaRadky())
        d.Execute(ZamekZajezdu, {InterZ});
}

void DrzZajezd(Database &d, int InterZ)
{
    if (d.zamykaRadky())
        d.Execute("SELECT Inter FROM K_Katalog WHERE Inter = ? FOR KEY SHARE", {InterZ});
}

void PrepoctiRezervaceZajezdu(Database &d, int InterZ)
{
    d.Execute("update K_Katalog set Rezervace=(select coalesce(sum(Rezervace), 0) from K_Rezervace where InterZ=?) "
              "where Inter=?", {InterZ, InterZ});
    PrepoctiZajezd(d, InterZ);
}

namespace {

// The travellers of the tour (the first value) who may hold a seat of its bus: those of its
// contracts without own transport.
const char *const Autobusem = "select c.InterZak from K_SmlouvaCestujici c join K_Smlouva s on s.Inter=c.Inter "
                              "where s.InterZ=? and coalesce(s.VlDoprava, 0)=0";

// The beds of the tour (the first value) held by customers who no longer travel on it.
const char *const LuzkaOdjetych =
    "InterKat=? and InterZak>0 and not exists (select 1 from K_SmlouvaCestujici c join K_Smlouva s on s.Inter=c.Inter "
    "where s.InterZ=K_Ubytovani.InterKat and c.InterZak=K_Ubytovani.InterZak)";

// Frees the seats of the tour's bus held by customers who no longer travel by it, in one
// statement: its values the tour's key twice, then those of Kde, which narrows the row.
QString uvolneniSedadel(const Database &d, const QString &Kde)
{
    QStringList sady;
    for (int n = 1; n <= PoziceAutobusu; ++n)
        sady << QString("I%1=case when cast(I%1 as integer)>0 and %2 then 0 else I%1 end")
                    .arg(n)
                    .arg(d.mimoVyberu(QString("I%1").arg(n), "select InterZak from autobusem"));
    return QString("with autobusem as (") + Autobusem + " and c.InterZak is not null) update K_Autobus set "
           + sady.join(", ") + " where InterKat=?" + Kde;
}

} // namespace

QSet<int> CestujiciAutobusem(Database &d, int InterZ)
{
    QSqlQuery q = d.OpenRecordset(Autobusem, {InterZ});
    QSet<int> out;
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

void UvolniMistaOdjetych(Database &d, int InterZ)
{
    d.Execute(QString("update K_Ubytovani set InterZak=0 where ") + LuzkaOdjetych, {InterZ});
    d.Execute(uvolneniSedadel(d, {}), {InterZ, InterZ});
}

PrikazSql UvolneniLuzek(int InterZ, const QString &Ubytovani)
{
    return {QString("update K_Ubytovani set InterZak=0 where ") + LuzkaOdjetych + " and Ubytovani=? returning Tridit",
            {InterZ, Ubytovani}};
}

PrikazSql UvolneniSedadel(const Database &d, int InterZ)
{
    QStringList sloupce;
    for (int n = 1; n <= PoziceAutobusu; ++n)
        sloupce << QString("I%1").arg(n);
    return {uvolneniSedadel(d, " returning " + sloupce.join(", ")), {InterZ, InterZ}};
}

QList<QVariantList> UlozMistaZajezdu(Database &d, int InterZ, const std::function<void()> &Zapis,
                                     const PrikazSql &Uvolneni)
{
    Transakce t(d);
    // The tour first, before this transaction holds anything another save could wait for: the
    // saves that free places (a contract's) take the tour before them too, so no two wait crosswise.
    // The writes go with the commit in one round trip. A tour cancelled meanwhile took its
    // places with it: none is written for it.
    DavkaPrikazu davka(d);
    QSqlQuery q = d.OpenRecordset(d.zamykaRadky() ? ZamekZajezdu : "SELECT Inter FROM K_Katalog WHERE Inter = ?", {InterZ});
    if (!q.next())
        throw KelvorError(Chyba::ZadnyRadek, "K_Katalog", "Zájezd již v katalogu není.");
    q.finish();
    Zapis();
    return davka.odesliSPotvrzenim(t, Uvolneni);
}
