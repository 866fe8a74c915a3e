#include "PrepoctiZajezd.h"
#include "core/Database.h"

void PrepoctiZajezd(Database &d, int InterZ)
{
    Transakce t(d);
    // The count below is a statement of its own, so it sees what the station that held the
    // lock has committed.
    ZamkniZajezd(d, InterZ);
    d.Execute("UPDATE K_Katalog SET Obsazeno = (SELECT COUNT(*) FROM K_SmlouvaCestujici c "
              "JOIN K_Smlouva s ON s.Inter = c.Inter WHERE s.InterZ = ?) WHERE Inter = ?",
              {InterZ, InterZ});
    d.Execute("UPDATE K_Katalog SET Volne = COALESCE(PocetMist, 0) - Obsazeno - COALESCE(Rezervace, 0) "
              "WHERE Inter = ?", {InterZ});
    t.commit();
}

void ZamkniZajezd(Database &d, int InterZ)
{
    // SQLite's write transaction already keeps every other station out; the server locks the row alone.
    if (d.engine() == Database::PostgreSQL)
        d.OpenRecordset("SELECT Inter FROM K_Katalog WHERE Inter = ? FOR UPDATE", {InterZ}).finish();
}

void PrepoctiRezervaceZajezdu(Database &d, int InterZ)
{
    d.Execute("update K_Katalog set Rezervace=(select coalesce(sum(Rezervace), 0) from K_Rezervace where InterZ=?) "
              "where Inter=?", {InterZ, InterZ});
    PrepoctiZajezd(d, InterZ);
}

void UvolniLuzkaSmlouvy(Database &d, int InterZ, int Smlouva)
{
    d.Execute("update K_Ubytovani set InterZak=0 where InterKat=? and InterZak in "
              "(select InterZak from K_SmlouvaCestujici where Inter=?)", {InterZ, Smlouva});
}
