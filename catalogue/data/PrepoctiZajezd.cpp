#include "PrepoctiZajezd.h"
#include "core/data/Database.h"
#include <QSqlQuery>
#include <QStringList>

void PrepoctiZajezd(Database &d, int InterZ, bool Zamceno)
{
    Transakce t(d);
    // The count below is a statement of its own, so it sees what the station that held the
    // lock has committed.
    if (!Zamceno)
        ZamkniZajezd(d, InterZ);
    d.Execute("UPDATE K_Katalog SET Obsazeno = p.n, Volne = COALESCE(PocetMist, 0) - p.n - COALESCE(Rezervace, 0) "
              "FROM (SELECT COUNT(*) AS n FROM K_SmlouvaCestujici c JOIN K_Smlouva s ON s.Inter = c.Inter "
              "WHERE s.InterZ = ?) p WHERE Inter = ?",
              {InterZ, InterZ});
    t.commit();
}

void PridejCestujici(Database &d, int InterZ, int Pocet)
{
    // Every expression of SET reads the row as it was before the update.
    d.Execute("UPDATE K_Katalog SET Obsazeno = Obsazeno + ?, "
              "Volne = COALESCE(PocetMist, 0) - (Obsazeno + ?) - COALESCE(Rezervace, 0) WHERE Inter = ?",
              {Pocet, Pocet, InterZ});
}

void ZamkniZajezd(Database &d, int InterZ)
{
    // A statement of the caller's batch, so that a save takes the lock in the round trip of its
    // last writes and holds the tour from there to its commit only.
    if (d.zamykaRadky())
        d.Execute("SELECT Inter FROM K_Katalog WHERE Inter = ? FOR UPDATE", {InterZ});
}

void PrepoctiRezervaceZajezdu(Database &d, int InterZ)
{
    d.Execute("update K_Katalog set Rezervace=(select coalesce(sum(Rezervace), 0) from K_Rezervace where InterZ=?) "
              "where Inter=?", {InterZ, InterZ});
    PrepoctiZajezd(d, InterZ);
}

static QSet<int> cestujici(Database &d, int InterZ, bool Autobusem)
{
    QSqlQuery q = d.OpenRecordset(QString("select c.InterZak from K_SmlouvaCestujici c join K_Smlouva s on s.Inter=c.Inter "
                                          "where s.InterZ=?") + (Autobusem ? " and coalesce(s.VlDoprava, 0)=0" : ""), {InterZ});
    QSet<int> out;
    while (q.next())
        out.insert(q.value(0).toInt());
    return out;
}

QSet<int> CestujiciZajezdu(Database &d, int InterZ)
{
    return cestujici(d, InterZ, false);
}

QSet<int> CestujiciAutobusem(Database &d, int InterZ)
{
    return cestujici(d, InterZ, true);
}

void UvolniMistaOdjetych(Database &d, int InterZ)
{
    d.Execute("update K_Ubytovani set InterZak=0 where InterKat=? and InterZak>0 and not exists "
              "(select 1 from K_SmlouvaCestujici c join K_Smlouva s on s.Inter=c.Inter "
              "where s.InterZ=K_Ubytovani.InterKat and c.InterZak=K_Ubytovani.InterZak)", {InterZ});

    QSqlQuery q = d.OpenRecordset("select * from K_Autobus where InterKat=?", {InterZ});
    if (!q.next())
        return;
    const QSet<int> autobusem = CestujiciAutobusem(d, InterZ);
    QStringList uvolnit;
    for (int n = 1; n <= PoziceAutobusu; ++n) {
        const int k = q.value(QString("I%1").arg(n)).toInt();
        if (k > 0 && !autobusem.contains(k))
            uvolnit << QString("I%1=0").arg(n);
    }
    q.finish();
    // Only the seats go: the tour keeps its bus layout and photo for the next booking.
    if (!uvolnit.isEmpty())
        d.Execute("update K_Autobus set " + uvolnit.join(", ") + " where InterKat=?", {InterZ});
}
