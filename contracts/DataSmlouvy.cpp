/*
 * Reads and stores travel contracts: the tours and items on offer, the due-date terms, the save,
 * the deletion, the variable symbol and the query of the contract list. ZapisSmlouvu is the
 * centre: it checks the travellers, reads the old and the new tour in key order, rewrites the
 * traveller and item rows and stores the contract. PrepoctiDoplatek and PrepoctiZajezd then derive
 * the balance and the place counters from stored rows, so they must run after the writes they
 * depend on. ZrusSmlouvu removes the same rows and recounts as well. Each of these two encloses
 * its steps in one Transakce that is committed last.
 */
#include "DataSmlouvy.h"
#include "core/Citace.h"
#include "helpers/Clock.h"
#include "core/Database.h"
#include "core/Hlasky.h"
#include "helpers/Lib.h"
#include "PrepoctiZajezd.h"
#include <algorithm>

// Reads the columns by name from the current row, so a query passed here must select all those
// listed in SloupceZajezdu and already stand on a row.
static ZajezdSmlouvy zajezd(const QSqlQuery &q)
{
    ZajezdSmlouvy z;
    z.inter = q.value("Inter").toInt();
    z.stat = q.value("Stat").toString().trimmed();
    z.ident = q.value("Ident").toString().trimmed();
    z.nazev = q.value("Nazev").toString();
    z.od = q.value("Od").toDate();
    z.do_ = q.value("Do").toDate();
    z.dny = q.value("Dny").toInt();
    z.volne = q.value("Volne").toInt();
    z.vlDoprava = q.value("VlDoprava").toInt() != 0;
    return z;
}

// Shared by both tour queries; the trailing blank lets a where clause be appended. The column do
// is quoted because the word is reserved in SQL.
static const char *const SloupceZajezdu = "select Inter, Stat, Ident, Nazev, Od, \"do\", Dny, Volne, VlDoprava from K_Katalog ";

std::optional<ZajezdSmlouvy> NactiZajezd(Database &d, int Inter)
{
    QSqlQuery q = d.OpenRecordset(QString(SloupceZajezdu) + "where Inter=?", {Inter});
    if (!q.next())
        return std::nullopt;
    return zajezd(q);
}

QList<ZajezdSmlouvy> ZajezdyStatu(Database &d, const QString &Stat, const QDate &Od)
{
    QString sql = QString(SloupceZajezdu) + "where Stat=?";
    QVariantList hodnoty{Stat};
    // The condition and its value are added together, so the placeholders and the bound values
    // stay equal in number and order.
    if (Od.isValid()) {
        sql += " and Od>=?";
        hodnoty << Od;
    }
    QSqlQuery q = d.OpenRecordset(sql + " order by Ident", hodnoty);
    QList<ZajezdSmlouvy> out;
    while (q.next())
        out << zajezd(q);
    return out;
}

// Smlouvy chooses between the items picked on contracts and the items a tour offers; Druh chooses
// prices or surcharges and discounts.
static QString tabulka(DruhPolozky Druh, bool Smlouvy)
{
    if (Smlouvy)
        return Druh == DruhPolozky::Cena ? "K_SmlouvaCeny" : "K_SmlouvaSlevy";
    return Druh == DruhPolozky::Cena ? "K_Cena" : "K_Sleva";
}

QList<PolozkaZajezdu> PolozkyZajezdu(Database &d, DruhPolozky Druh, int Zajezd)
{
    QSqlQuery q = d.OpenRecordset("select Ident, Popis, Cena1, Zaklad from " + tabulka(Druh, false) +
                                  " where InterKat=? order by Poradi", {Zajezd});
    QList<PolozkaZajezdu> out;
    // The values are read by position, so the order of the select list must match the fields of
    // PolozkaZajezdu.
    while (q.next())
        out << PolozkaZajezdu{q.value(0).toInt(), q.value(1).toString(), Currency::fromVariant(q.value(2)),
                              q.value(3).toInt() != 0};
    return out;
}

QMap<int, QList<int>> PolozkySmlouvy(Database &d, DruhPolozky Druh, int Smlouva)
{
    QSqlQuery q = d.OpenRecordset("select InterZak, Ident from " + tabulka(Druh, true) +
                                  " where Inter=? order by Poradi", {Smlouva});
    QMap<int, QList<int>> out;
    // Rows (7,3), (9,3), (7,5) give 7: [3,5] and 9: [3]. A traveller without items gets no key in
    // the map.
    while (q.next())
        out[q.value(0).toInt()] << q.value(1).toInt();
    return out;
}

TerminySplatnosti NactiTerminySplatnosti(Database &d)
{
    TerminySplatnosti t;
    QSqlQuery q = d.OpenRecordset("select SmlouvaZalohaS, SmlouvaZalohaSD, SmlouvaDoplatekS, SmlouvaDoplatekSD from S_Param");
    if (!q.next())
        return t;
    // Each column is tested for null by itself, because toInt would turn a null into 0 and so
    // replace the default of 14 days.
    if (!q.value(0).isNull())
        t.zalohaDny = q.value(0).toInt();
    if (!q.value(1).isNull())
        t.zalohaPredZacatkem = q.value(1).toInt() != 0;
    if (!q.value(2).isNull())
        t.doplatekDny = q.value(2).toInt();
    if (!q.value(3).isNull())
        t.doplatekPredZacatkem = q.value(3).toInt() != 0;
    return t;
}

// With 14 days and a start on 20 July, counting back gives 6 July; counting forward from 1 July
// gives 15 July, whatever the start is.
QDate NavrhSplatnosti(int Dny, bool PredZacatkem, const QDate &Dnes, const QDate &Zacatek)
{
    if (PredZacatkem)
        return Zacatek.isValid() ? Zacatek.addDays(-Dny) : QDate();
    return Dnes.addDays(Dny);
}

// Looks at stored rows only. Excluding Smlouva itself lets a contract be saved again with the
// travellers it already has.
bool NaJineSmlouveZajezdu(Database &d, int Zajezd, int Zakaznik, int Smlouva)
{
    return d.Scalar("select count(*) from K_Smlouva s, K_SmlouvaCestujici c where s.Inter=c.Inter and s.InterZ=? "
                    "and c.InterZak=? and s.Inter<>?", {Zajezd, Zakaznik, Smlouva}).toInt() > 0;
}

// --- the save ------------------------------------------------------------------------------

QString KontrolaCestujicich(const QList<CestujiciSmlouvy> &Cestujici)
{
    // Stops at the first row without a customer and returns its message; an empty string means
    // that no such row was found, which also holds for an empty list.
    for (const CestujiciSmlouvy &c : Cestujici)
        if (c.interZak == 0)
            return QString("Cestující na řádku %1 nemá vybraného zákazníka. Vyberte zákazníka nebo řádek zrušte.")
                .arg(c.radek);
    return QString();
}

// Derives the customer's new kind from the stored one. On a tour that is not own it becomes C. On
// an own tour, P comes from a contract with an agency and V from one without, and a customer who
// has had both becomes O and stays so: a stored P with a contract without agency gives O, a stored
// V gives V again.
QString DruhZakaznika(bool VlastniZajezd, bool SAgenturou, const QString &Ulozeny)
{
    if (!VlastniZajezd)
        return "C";
    const QString druh = Ulozeny.trimmed();
    if (druh == "O" || druh == (SAgenturou ? "V" : "P"))
        return "O";
    if (druh == "C" && !SAgenturou)
        return "C";
    return SAgenturou ? "P" : "V";
}

// An invalid date becomes a null that still carries the date type, so the column is emptied.
static QVariant datumNeboNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

static QVariant castka(Currency c)
{
    return c.toSqlText();
}

// The travel-year flags of F_Zakaz, by the last digit of the year.
static const char *const Rocniky[] = {"Rok0", "Rok1", "Rok2", "Rok3", "Rok4", "Rok5", "Rok6", "Rok7", "Rok8", "Rok9"};

UlozenaSmlouva ZapisSmlouvu(Database &d, const SmlouvaKUlozeni &s)
{
    // Runs before the transaction and before any write. The save relies on it later: vedouci uses
    // 0 for "none yet", so no traveller may have the key 0.
    const QString chybi = KontrolaCestujicich(s.cestujici);
    if (!chybi.isEmpty())
        throw KelvorError(Chyba::Neplatne, "frmPrihlaska", chybi);
    UlozenaSmlouva u;
    const QDate dnes = Clock::today();
    // A missing or future date is replaced by today; an earlier one is kept. Its year selects the
    // flag set on the travellers below.
    u.datum = !s.datum.isValid() || s.datum > dnes ? dnes : s.datum;

    Transakce t(d);
    // The tour the contract is stored under now, which may differ from the one being saved; 0 for
    // a new contract.
    const int puvodniZajezd = s.nova ? 0 : d.Scalar("select InterZ from K_Smlouva where Inter=?", {s.inter}).toInt();
    // Both tours locked first, in the order of their keys, so two stations never wait for
    // each other; the checks below then see what the other station has committed.
    QList<int> zajezdy{s.interZ};
    if (puvodniZajezd != s.interZ)
        zajezdy << puvodniZajezd;
    // Key 0 means no tour, so there is nothing to lock or recount. A contract moved from tour 12
    // to tour 5 leaves the list 5, 12.
    zajezdy.removeAll(0);
    std::sort(zajezdy.begin(), zajezdy.end());
    // The row lock is requested on PostgreSQL only; with another engine the same query just reads
    // the type.
    const QString zamek = d.engine() == Database::PostgreSQL ? " for update" : "";
    QVariant typ;
    for (int z : zajezdy) {
        const QVariant typZajezdu = d.Scalar("select Typ from K_Katalog where Inter=?" + zamek, {z});
        // Only the type of the tour being saved counts for the customers' kind; the former tour is
        // read for its lock.
        if (z == s.interZ)
            typ = typZajezdu;
    }
    // A tour cancelled since it was chosen takes no contract; a contract that keeps its
    // former tour keeps it.
    if (s.interZ != 0 && !typ.isValid() && (s.nova || puvodniZajezd != s.interZ))
        throw KelvorError(Chyba::ZadnyRadek, "frmPrihlaska", "Zájezd již v katalogu není.");
    // Without a type, that is with no tour or with a kept tour that has left the catalogue, the
    // contract is treated like one for an own tour.
    const bool vlastni = !typ.isValid() || typ.toString().trimmed() == "Z";
    const bool sAgenturou = !s.ck.trimmed().isEmpty();

    // The check made when a customer was picked, again on the stored rows: another station
    // may have put him on another contract of the tour since.
    QList<int> ulozeni;
    // Travellers already stored on this contract for the same tour are exempt from the check.
    // After a change of tour the list stays empty, so everyone is checked against the new tour.
    if (puvodniZajezd == s.interZ) {
        QSqlQuery q = d.OpenRecordset("select InterZak from K_SmlouvaCestujici where Inter=?", {s.inter});
        while (q.next())
            ulozeni << q.value(0).toInt();
    }
    for (const CestujiciSmlouvy &c : s.cestujici)
        if (!ulozeni.contains(c.interZak) && NaJineSmlouveZajezdu(d, s.interZ, c.interZak, s.inter))
            throw KelvorError(Chyba::Neplatne, "frmPrihlaska",
                              QString("Zákazník je již naveden v zájezdu na jiné smlouvě (cestující na řádku %1).")
                                  .arg(c.radek));

    // The rows are replaced as a whole, so removed and reordered travellers need no special
    // handling. The stored travellers must have been read before this.
    d.Execute("delete from K_SmlouvaCestujici where Inter=?", {s.inter});
    // The last digit of the year picks the column: 2027 gives Rok7, and 2037 would give the same
    // one.
    const QString rok = Rocniky[u.datum.year() % 10];
    int vedouci = 0;
    for (int poradi = 0; poradi < s.cestujici.size(); ++poradi) {
        const CestujiciSmlouvy &c = s.cestujici[poradi];
        // True for the first traveller only; he becomes the leader, and his key goes into InterZak
        // of the contract. With no travellers it stays 0.
        if (vedouci == 0) {
            d.Execute("update F_Zakaz set Vedouci=1 where Inter=?", {c.interZak});
            vedouci = c.interZak;
        }
        d.Execute("insert into K_SmlouvaCestujici (Inter, Poradi, InterZak, Cena, Sleva, Skupina, Pojisteni, NastMisto) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?)",
                  {s.inter, poradi, c.interZak, castka(c.cena), castka(c.sleva), c.skupina.isNull() ? "" : c.skupina,
                   c.pojisteni ? 1 : 0, c.nastMisto.isNull() ? "" : c.nastMisto});
        // The stored kind is read before the update, because DruhZakaznika builds the new kind on
        // it.
        const QString druh = d.Scalar("select Druh from F_Zakaz where Inter=?", {c.interZak}).toString();
        d.Execute("update F_Zakaz set " + rok + "=1, Druh=? where Inter=?",
                  {DruhZakaznika(vlastni, sAgenturou, druh), c.interZak});
    }

    // Turns a null string into an empty one, so these columns receive empty text.
    auto text = [](const QString &t) { return t.isNull() ? QString("") : t; };
    if (s.nova) {
        // A number is drawn for new contracts only; for a changed one u.ident stays unset.
        u.ident = DalsiCislo(d, "Smlouva");
        d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Nastup, Datum, Cena, ZalohaKc, ZalohaDo, "
                  "ZalohaZ, Platba, DoplatekKc, DoplatekDo, DoplatekZ, Pozn1, Pozn2, Pozn3, VlDoprava, CK, ProvizeCK, "
                  "Internet, VS) values (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, 0, ?)",
                  {s.inter, u.ident, s.interZ, vedouci, dnes, castka(s.cena), castka(s.zalohaKc),
                   datumNeboNull(s.zalohaDo), datumNeboNull(s.zalohaZ), castka(s.platba), castka(s.doplatekKc),
                   datumNeboNull(s.doplatekDo), datumNeboNull(s.doplatekZ), text(s.pozn1), s.vlDoprava ? 1 : 0,
                   text(s.ck), castka(s.provizeCK), text(s.vs)});
    } else {
        // The paid sum belongs to the payments, which may have changed it meanwhile.
        d.Execute("update K_Smlouva set InterZ=?, InterZak=?, Nastup='', Cena=?, ZalohaKc=?, ZalohaDo=?, ZalohaZ=?, "
                  "DoplatekKc=?, DoplatekDo=?, DoplatekZ=?, Pozn1=?, Pozn2='', Pozn3='', VlDoprava=?, CK=?, "
                  "ProvizeCK=?, VS=? where Inter=?",
                  {s.interZ, vedouci, castka(s.cena), castka(s.zalohaKc), datumNeboNull(s.zalohaDo),
                   datumNeboNull(s.zalohaZ), castka(s.doplatekKc), datumNeboNull(s.doplatekDo),
                   datumNeboNull(s.doplatekZ), text(s.pozn1), s.vlDoprava ? 1 : 0, text(s.ck), castka(s.provizeCK),
                   text(s.vs), s.inter});
        // No row changed means the contract has been deleted meanwhile; the throw leaves before
        // the commit.
        if (d.RecordsAffected() == 0)
            throw KelvorError(Chyba::ZadnyRadek, "frmPrihlaska", "Smlouva již v databázi není.");
    }
    // Replaces the balance just written from s, since the stored Platba may differ from the one
    // the caller holds.
    PrepoctiDoplatek(d, s.inter);

    // The items of all travellers, numbered through in the order of the travellers.
    for (DruhPolozky druh : {DruhPolozky::Cena, DruhPolozky::Sleva}) {
        const QString tab = tabulka(druh, true);
        d.Execute("delete from " + tab + " where Inter=?", {s.inter});
        // Each of the two tables counts from 0. Items 3, 5 of the first traveller and 3 of the
        // second get Poradi 0, 1, 2, the order in which PolozkySmlouvy reads them back.
        int poradi = 0;
        for (const CestujiciSmlouvy &c : s.cestujici)
            for (int ident : druh == DruhPolozky::Cena ? c.ceny : c.slevy)
                d.Execute("insert into " + tab + " (Inter, InterZak, Poradi, Ident) values (?, ?, ?, ?)",
                          {s.inter, c.interZak, poradi++, ident});
    }

    // Both the tour left and the tour joined are recounted, in ascending key order as
    // PrepoctiZajezd asks, and after the traveller rows and InterZ are in place.
    for (int z : zajezdy)
        PrepoctiZajezd(d, z);
    t.commit();
    return u;
}

bool SmlouvaZInternetu(Database &d, int Smlouva)
{
    return d.Scalar("select Internet from K_Smlouva where Inter=?", {Smlouva}).toInt() != 0;
}

// After this, DotazPrehleduSmluv no longer lists the contract when it filters by Internet.
void OznacZpracovanou(Database &d, int Smlouva)
{
    d.Execute("update K_Smlouva set Internet=0 where Inter=?", {Smlouva});
}

bool SmlouvaUlozena(Database &d, int Smlouva)
{
    return d.Scalar("select count(*) from K_Smlouva where Inter=?", {Smlouva}).toInt() > 0;
}

// Once something has been paid, the balance is price less payments; before that, price less
// deposit. Price 10000 and deposit 3000 give 7000; after a payment of 4000 it is 6000.
void PrepoctiDoplatek(Database &d, int Smlouva)
{
    d.Execute("update K_Smlouva set DoplatekKc=case when COALESCE(Platba,0)=0 then COALESCE(Cena,0)-COALESCE(ZalohaKc,0) "
              "else COALESCE(Cena,0)-Platba end where Inter=?", {Smlouva});
}

VariabilniSymbol PridelVS(Database &d, int Smlouva)
{
    Transakce t(d);
    VariabilniSymbol v;
    v.vs = QString::number(std::max(DalsiCislo(d, "SmlouvaVS"), 0));
    v.duplicita = d.Scalar("select count(*) from K_Smlouva where VS=?", {v.vs}).toInt() > 0;
    // The symbol is already on a contract: it is returned with duplicita set, but is neither
    // stored nor committed.
    if (v.duplicita)
        return v;
    d.Execute("update K_Smlouva set VS=? where Inter=?", {v.vs, Smlouva});
    if (d.RecordsAffected() == 0)
        throw KelvorError(Chyba::ZadnyRadek, "frmPrihlaska", "Smlouva již v databázi není.");
    t.commit();
    return v;
}

DotazSmluv DotazPrehleduSmluv(Database &d, int Zajezd, bool Internet, const QString &Podminka, int Mez,
                              const QDate &Od)
{
    DotazSmluv q;
    // The grid's conditions name the columns by their tables.
    q.sql = "select K_Smlouva.Inter, K_Smlouva.Ident, K_Smlouva.VS, K_Katalog.Stat, K_Katalog.Ident as IK, "
            "K_Katalog.Nazev, K_Katalog.Od, K_Katalog.\"do\", K_Smlouva.Cena, K_Smlouva.CK, F_Zakaz.Prijmeni, "
            "F_Zakaz.Jmeno, F_Zakaz.RCislo from (K_Smlouva left outer join K_Katalog on K_Smlouva.InterZ=K_Katalog.Inter) "
            "left outer join F_Zakaz on K_Smlouva.InterZak=F_Zakaz.Inter ";
    QStringList kde;
    // A condition from the grid takes precedence over the tour. Its parentheses keep an "or"
    // inside it from mixing with the conditions joined by "and".
    if (!Podminka.isEmpty()) {
        kde << "(" + Podminka + ")";
    } else if (Zajezd >= 1) {
        kde << "K_Smlouva.InterZ=?";
        q.hodnoty << Zajezd;
    }
    // For the list of a single tour the Internet filter is not applied.
    if (Internet && (Zajezd < 1 || !Podminka.isEmpty()))
        kde << "K_Smlouva.Internet<>0";
    // Only the unrestricted list is cut. At this point kde can hold just the Internet condition,
    // which has no placeholder, so the count needs no values.
    if (Podminka.isEmpty() && Zajezd < 1 && Mez > 0) {
        const QString pocet = "select count(*) from K_Smlouva" +
                              QString(kde.isEmpty() ? "" : " where " + kde.join(" and "));
        if (d.Scalar(pocet).toInt() > Mez) {
            // Keeps contracts whose tour ends on Od or later; those without a tour drop out too,
            // as their end is null. orez tells the caller that the list was shortened.
            kde << "K_Katalog.\"do\">=?";
            q.hodnoty << Od;
            q.orez = true;
        }
    }
    if (!kde.isEmpty())
        q.sql += "where " + kde.join(" and ") + " ";
    q.sql += "order by K_Smlouva.Ident";
    return q;
}

bool ZrusSmlouvu(Database &d, int Smlouva)
{
    Transakce t(d);
    const QVariant zajezd = d.Scalar("select InterZ from K_Smlouva where Inter=?", {Smlouva});
    // No such contract: nothing has been changed yet, and false reports it.
    if (!zajezd.isValid())
        return false;
    for (const char *tabulka : {"K_Smlouva", "K_SmlouvaCeny", "K_SmlouvaSlevy"})
        d.Execute(QString("delete from %1 where Inter=?").arg(tabulka), {Smlouva});
    // Frees the beds of this contract's travellers on its tour. The subquery needs the traveller
    // rows, so they are deleted only afterwards, and the recount follows that.
    d.Execute("update K_Ubytovani set InterZak=0 where InterKat=? and InterZak in "
              "(select InterZak from K_SmlouvaCestujici where Inter=?)", {zajezd.toInt(), Smlouva});
    d.Execute("delete from K_SmlouvaCestujici where Inter=?", {Smlouva});
    PrepoctiZajezd(d, zajezd.toInt());
    t.commit();
    return true;
}
