/*
 * Books a payment by raising the paid sum in the invoice header. ZaplatFakturu locks the row,
 * reads it through NactiPlatbuFaktury, lets Platba judge the amount and writes the new sum, all in
 * one transaction.
 */
#include "PlatbaFaktury.h"
#include "core/data/Castky.h"
#include "core/data/Database.h"
#include <QSqlQuery>

std::optional<Currency> StavPlatbyFaktury::Platba(Currency Castka) const
{
    const Currency zbyva = Zbyva();
    // Must come before the limit test: a remainder of 99.9960 shows as 100.00, and a payment of
    // 100.00 would be refused as too large. Returning the exact remainder brings the balance to
    // zero.
    if (Castka == NaHalere(zbyva))
        return zbyva;
    if (zbyva - Castka < Currency())
        return std::nullopt;
    return Castka;
}

std::optional<StavPlatbyFaktury> NactiPlatbuFaktury(Database &d, int Inter)
{
    QSqlQuery q = d.OpenRecordset("select Kc, Zaplaceno from F_VyfA where Inter=?", {Inter});
    if (!q.next())
        return std::nullopt;
    return StavPlatbyFaktury{Currency::fromVariant(q.value(0)), Currency::fromVariant(q.value(1))};
}

bool ZaplatFakturu(Database &d, int Inter, Currency Castka)
{
    Transakce t(d);
    // Locked before the read, so the sum checked is the sum the update adds to.
    d.ZamkniRadek("F_VyfA", Inter);
    const std::optional<StavPlatbyFaktury> s = NactiPlatbuFaktury(d, Inter);
    const std::optional<Currency> platba = s ? s->Platba(Castka) : std::nullopt;
    if (!platba)
        return false;
    // Written whole, as a text: added in SQL, SQLite would keep the sum of two reals.
    d.Execute("update F_VyfA set Zaplaceno=? where Inter=?", {(s->Zaplaceno + *platba).toSqlText(), Inter});
    t.commit();
    return true;
}
