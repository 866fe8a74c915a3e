#include "PlatbaFaktury.h"
#include "core/Database.h"
#include <QSqlQuery>

std::optional<StavPlatbyFaktury> NactiPlatbuFaktury(Database &d, int Inter)
{
    QSqlQuery q = d.OpenRecordset("select Kc, Zaplaceno from F_VyfA where Inter=?", {Inter});
    if (!q.next())
        return std::nullopt;
    return StavPlatbyFaktury{Currency::fromVariant(q.value(0)), Currency::fromVariant(q.value(1))};
}

bool ZaplatFakturu(Database &d, int Inter, Currency Castka)
{
    // SQLite keeps the amounts in reals: the remainder is compared at the four places of a
    // currency column, so a payment of exactly the remainder is never refused by a last bit.
    const QString castka = Castka.toSqlText();
    d.Execute("update F_VyfA set Zaplaceno=COALESCE(Zaplaceno,0)+? "
              "where Inter=? and round(COALESCE(Kc,0)-COALESCE(Zaplaceno,0)-?, 4)>=0",
              {castka, Inter, castka});
    return d.RecordsAffected() > 0;
}
