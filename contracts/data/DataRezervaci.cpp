/*
 * Reads and writes the reservations of a tour, and lists those whose expiry has passed.
 * Reservations travel as rows of text cells, indexed by the column enums, so the select lists here
 * must keep the order of those enums. A row is read as unchanged, gets another state in its last
 * cell while it is edited, and comes back to UlozRezervace, which acts on that state. The save
 * checks the rows first, then writes, renumbers and recounts in one transaction. Both
 * expired-reservation functions build on the same from-clause, so the yes-or-no question and the
 * list agree on what expired means.
 */
#include "DataRezervaci.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Database.h"
#include "core/data/ZmenyRadku.h"
#include "helpers/Chyby.h"
#include "helpers/CteniBunek.h"
#include "helpers/Kody.h"
#include "helpers/Lib.h"
#include "helpers/SqlText.h"
#include "catalogue/data/PrepoctiZajezd.h"
#include "customers/data/Zakaznici.h"
#include <QSet>
#include <QSqlQuery>

std::optional<ZajezdRezervaci> NactiZajezdRezervaci(Database &d, int Zajezd)
{
    // The values below are read by position, so a column added in the middle of this list shifts
    // every index after it.
    QSqlQuery q = d.OpenRecordset("select Stat, Ident, Nazev, Od, \"do\", Dny, Cena, PocetMist, Obsazeno, Rezervace, "
                                  "Volne, Pojisteni, VlDoprava, PocetMistA, UbytOd, UbytDo from K_Katalog where Inter=?",
                                  {Zajezd});
    if (!q.next())
        return std::nullopt;
    ZajezdRezervaci z;
    z.stat = q.value(0).toString().trimmed();
    z.ident = q.value(1).toString().trimmed();
    z.nazev = q.value(2).toString();
    z.od = DatumZDb(q.value(3));
    z.do_ = DatumZDb(q.value(4));
    z.dny = q.value(5).toInt();
    z.cena = Currency::fromVariant(q.value(6));
    z.pocetMist = q.value(7).toInt();
    z.obsazeno = q.value(8).toInt();
    z.rezervace = q.value(9).toInt();
    z.volne = q.value(10).toInt();
    z.pojisteni = q.value(11).toInt() != 0;
    z.vlDoprava = q.value(12).toInt() != 0;
    // Kept unset on NULL, so that a tour without this figure differs from one with 0 places.
    if (!q.value(13).isNull())
        z.pocetMistA = q.value(13).toInt();
    z.ubytOd = DatumZDb(q.value(14));
    z.ubytDo = DatumZDb(q.value(15));

    const QVariant popis = d.Scalar("select Popis from K_Staty where Stat=?", {z.stat});
    z.nazevStatu = popis.isValid() ? popis.toString() : "Nedefinován";
    QStringList ubytovani;
    // Each name comes once and in order; blank ones are skipped, or the joined text would show a
    // stray comma.
    QSqlQuery u = d.OpenRecordset("select distinct Ubytovani from K_Ubytovani where InterKat=? order by Ubytovani", {Zajezd});
    while (u.next())
        if (!u.value(0).toString().trimmed().isEmpty())
            ubytovani << u.value(0).toString();
    z.ubytovani = ubytovani.join(", ");
    // A flag that is not set is no own transport.
    z.obsazenoA = d.Scalar("select count(*) from K_Smlouva s join K_SmlouvaCestujici c on c.Inter=s.Inter "
                           "where s.InterZ=? and coalesce(s.VlDoprava, 0)=0", {Zajezd}).toInt();
    z.rezervaceA = d.Scalar("select coalesce(sum(Rezervace), 0) from K_Rezervace where InterZ=? "
                            "and coalesce(VlDoprava, 0)=0", {Zajezd}).toInt();
    return z;
}

LhutyRezervace NactiLhutyRezervace(Database &d)
{
    LhutyRezervace l;
    QSqlQuery q = d.OpenRecordset("select RezervaceDny, RezervaceMax from S_Param");
    // A missing row or a NULL leaves the defaults of the structure in force, each term on its own;
    // a stored 0 is a real value and replaces the default.
    if (q.next()) {
        if (!q.value(0).isNull())
            l.dny = q.value(0).toInt();
        if (!q.value(1).isNull())
            l.predOdjezdem = q.value(1).toInt();
    }
    return l;
}

// With terms of 14 and 30 days and today 1 June: a tour starting 10 July gives a = 15 June and b =
// 10 June, so 10 June. One starting 20 June gives b = 21 May, already past, so the result is
// raised to 1 June.
QDate VychoziExpirace(const QDate &Dnes, const QDate &Zacatek, const LhutyRezervace &Lhuty)
{
    const QDate a = Dnes.addDays(Lhuty.dny);
    if (!Zacatek.isValid())
        return a;
    const QDate b = Zacatek.addDays(-Lhuty.predOdjezdem);
    return a > b ? std::max(b, Dnes) : a;
}

QList<QStringList> NactiRezervace(Database &d, int Zajezd, const QString &Podminka, bool PodlePoradi)
{
    QString sql = "select K_Rezervace.Poradi, K_Rezervace.InterZak, F_Zakaz.Prijmeni, F_Zakaz.Jmeno, F_Zakaz.RCislo, "
                  "K_Rezervace.Rezervace, K_Rezervace.DatRezervace, K_Rezervace.VlDoprava, K_Rezervace.PoznR, "
                  "F_Zakaz.Ulice, F_Zakaz.Mesto, F_Zakaz.PSC, F_Zakaz.Pas, F_Zakaz.Telefon "
                  "from K_Rezervace left join F_Zakaz on F_Zakaz.Inter=K_Rezervace.InterZak where K_Rezervace.InterZ=?";
    // The condition is joined in as SQL text, without values of its own to bind. The brackets keep
    // an "or" inside it from reaching past the tour's own condition.
    if (!Podminka.isEmpty())
        sql += " and (" + Podminka + ")";
    // The number as the last key gives customers of the same name a fixed order.
    sql += PodlePoradi ? SeradPodle({"K_Rezervace.Poradi"})
                       : SeradPodle({d.cesky("F_Zakaz.Prijmeni"), d.cesky("F_Zakaz.Jmeno"), "K_Rezervace.Poradi"});
    QSqlQuery q = d.OpenRecordset(sql, {Zajezd});
    QList<QStringList> radky;
    while (q.next()) {
        QStringList r;
        // Copies the cells up to the telephone by position; the state has no database column and
        // is appended after the loop.
        for (int c = Rezervace::Poradi; c < Rezervace::Stav; ++c)
            r << q.value(c).toString();
        // The plain copy would leave an empty cell for NULL places; through the integer it becomes
        // "0".
        r[Rezervace::Mista] = QString::number(q.value(Rezervace::Mista).toInt());
        r[Rezervace::Expirace] = DatumZDat(q.value(Rezervace::Expirace));
        r[Rezervace::VlDoprava] = q.value(Rezervace::VlDoprava).toInt() != 0 ? Zaskrtnuti::Ano : Zaskrtnuti::Ne;
        r << StavRadku::Beze;
        radky << r;
    }
    return radky;
}

int MaxPoradiRezervaci(Database &d, int Zajezd)
{
    // Over no rows max still returns one row, holding NULL. With -1 for that case, the result plus
    // one is an unused number for an empty tour as well.
    const QVariant v = d.Scalar("select max(Poradi) from K_Rezervace where InterZ=?", {Zajezd});
    return v.isNull() ? -1 : v.toInt();
}

// Rows are matched by number alone, whatever their state, so a row deleted in the grid but not yet
// saved counts as shown. With 0 (2 places), 1 (3 places, own transport) and 2 (4 places) stored
// and only 0 shown, celkem is 7 and autobus 4.
MistaRezervaci MistaSkrytychRezervaci(Database &d, int Zajezd, const QList<QStringList> &Ukazane)
{
    QSet<int> ukazane;
    for (const QStringList &r : Ukazane)
        ukazane << r[Rezervace::Poradi].toInt();
    MistaRezervaci m;
    QSqlQuery q = d.OpenRecordset("select Poradi, Rezervace, VlDoprava from K_Rezervace where InterZ=?", {Zajezd});
    while (q.next()) {
        if (ukazane.contains(q.value(0).toInt()))
            continue;
        m.celkem += q.value(1).toInt();
        if (q.value(2).toInt() == 0)
            m.autobus += q.value(1).toInt();
    }
    return m;
}

// Stops at the first bad row. The text counts visible rows from 1, while Radek is the index in the
// list: with a deleted row at 0 and a bad one at 1, the text says row 1 and Radek is 1. Radek is
// left untouched when nothing is wrong. A row with 0 places needs no customer.
QString KontrolaRezervaci(const QList<QStringList> &Radky, int *Radek)
{
    int poradi = 0; // the row as the user counts them: deleted rows are not shown
    for (int i = 0; i < Radky.size(); ++i) {
        const QStringList &r = Radky[i];
        if (r[Rezervace::Stav] == StavRadku::Smazany)
            continue;
        ++poradi;
        QString text;
        const int mista = r[Rezervace::Mista].toInt();
        if (mista < 0)
            text = QString("Počet míst rezervace na řádku %1 nesmí být záporný.").arg(poradi);
        else if (mista > 0 && r[Rezervace::InterZak].toInt() == 0)
            text = QString("Rezervace na řádku %1 nemá vybraného zákazníka. Vyberte zákazníka nebo řádek zrušte.").arg(poradi);
        if (!text.isEmpty()) {
            if (Radek)
                *Radek = i;
            return text;
        }
    }
    return {};
}

void UlozRezervace(Database &d, int Zajezd, const QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    // Checked before the transaction opens, so refused rows cost no statement.
    const QString chyba = KontrolaRezervaci(Radky);
    if (!chyba.isEmpty())
        throw KelvorError(Chyba::Neplatne, "frmRezervace", chyba);
    Transakce t(d);
    // The rows' writes go to the server together, with the read of the numbers. The tour is
    // kept from its deletion first, and its row written only with the commit.
    DavkaPrikazu davka(d);
    DrzZajezd(d, Zajezd);
    for (qsizetype i = 0; i < Radky.size(); ++i) {
        const QStringList &r = Radky[i];
        const QString stav = r[Rezervace::Stav];
        // The number is half of the row's key; without it there is nothing to address.
        if (stav == StavRadku::Beze || r[Rezervace::Poradi].trimmed().isEmpty())
            continue;
        const int poradi = r[Rezervace::Poradi].toInt();
        if (stav == StavRadku::Smazany) {
            d.Execute("delete from K_Rezervace where InterZ=? and Poradi=?", {Zajezd, poradi});
            continue;
        }
        const bool nova = stav == StavRadku::Novy;
        // Upravene runs parallel to Radky by index. A row beyond its end counts as changed in
        // every column, while an empty entry means that no cell was changed.
        const auto upravena = [&](int Sloupec) { return nova || i >= Upravene.size() || Upravene[i].contains(Sloupec); };
        const int mista = r[Rezervace::Mista].toInt();
        const QDate expirace = TextNaDatum(r[Rezervace::Expirace].trimmed());
        // A row without places holds no expiry.
        const QVariant datum = mista > 0 && expirace.isValid() ? QVariant(expirace) : Null();
        ZmenyRadku z("K_Rezervace", {{"InterZ", Zajezd}, {"Poradi", poradi}});
        z.Nastav("InterZak", r[Rezervace::InterZak].toInt(), upravena(Rezervace::InterZak));
        z.Nastav("Rezervace", mista, upravena(Rezervace::Mista));
        // Places cut from 3 to 0 clear the expiry even if its cell was never touched; cut from 3
        // to 2, they leave the stored date alone.
        z.Nastav("DatRezervace", datum, upravena(Rezervace::Expirace) || (upravena(Rezervace::Mista) && mista == 0));
        z.Nastav("VlDoprava", r[Rezervace::VlDoprava] == Zaskrtnuti::Ano ? 1 : 0, upravena(Rezervace::VlDoprava));
        z.Nastav("PoznR", r[Rezervace::Poznamka], upravena(Rezervace::Poznamka));
        const PrikazSql p = nova ? z.Vlozeni(d) : z.Uprava(d);
        // A changed row with no column to write yields no statement.
        if (!p.Sql.isEmpty())
            d.Execute(p.Sql, p.Hodnoty);
    }
    // The numbers, and whether the tour is still there (the row marked 1): a tour deleted
    // before it was kept takes no reservation.
    QList<int> cisla;
    bool zajezdJe = false;
    // The renumbering below relies on this ascending order: stored 0, 2, 5 become 0, 1, 2 by
    // moving 2 to 1 and only then 5 to 2. Moving 5 first would collide with the row still numbered
    // 2.
    QSqlQuery q = d.OpenRecordset("select 0, Poradi from K_Rezervace where InterZ=? "
                                  "union all select 1, 0 from K_Katalog where Inter=? order by 1, 2",
                                  {Zajezd, Zajezd});
    while (q.next()) {
        if (q.value(0).toInt() == 1)
            zajezdJe = true;
        else
            cisla << q.value(1).toInt();
    }
    // Raised before the commit at the end, so the row writes above do not take effect.
    if (!zajezdJe)
        throw KelvorError(Chyba::ZadnyRadek, "frmRezervace", "Zájezd již v katalogu není.");
    // Each number is lowered in ascending order to one that no other row holds by then.
    for (int n = 0; n < cisla.size(); ++n)
        if (cisla[n] != n)
            d.Execute("update K_Rezervace set Poradi=? where InterZ=? and Poradi=?", {n, Zajezd, cisla[n]});
    // The tour's row only now, with the commit: its counts are taken under its lock, so a
    // station that saves on the tour meanwhile never waits for this save's rows.
    PrepoctiRezervaceZajezdu(d, Zajezd);
    // The only commit of the save; it also sends the statements still waiting in the batch.
    davka.odesliSPotvrzenim(t);
}

// The comparison is strict: a reservation held until today is not yet expired, and one without an
// expiry never matches. Callers put their select list in front and further conditions behind; the
// values are bound in the order date, tour, so added text must not bring placeholders of its own.
PrikazSql ProsleRezervaceZdroj(const QDate &Dnes, int Zajezd)
{
    PrikazSql p{" from K_Rezervace join K_Katalog on K_Katalog.Inter=K_Rezervace.InterZ "
                "join F_Zakaz on F_Zakaz.Inter=K_Rezervace.InterZak where K_Rezervace.DatRezervace < ?",
                {Dnes}};
    if (Zajezd != 0) {
        p.Sql += " and K_Rezervace.InterZ=?";
        p.Hodnoty << Zajezd;
    }
    return p;
}

// Asks over the connection of db(), unlike the functions that are handed a Database.
bool ProsleRezervace(const QDate &Dnes, int Zajezd)
{
    const PrikazSql p = ProsleRezervaceZdroj(Dnes, Zajezd);
    return db().Scalar("select count(*)" + p.Sql, p.Hodnoty).toInt() > 0;
}

QList<QStringList> NactiProsleRezervace(Database &d, const QDate &Dnes, int Zajezd, const QString &Podminka)
{
    const PrikazSql zdroj = ProsleRezervaceZdroj(Dnes, Zajezd);
    QString sql = "select K_Rezervace.InterZ, K_Rezervace.InterZak, F_Zakaz.Prijmeni, F_Zakaz.Jmeno, F_Zakaz.RCislo, "
                  "K_Katalog.PocetMist, K_Katalog.Volne, K_Rezervace.Rezervace, K_Rezervace.DatRezervace, "
                  "F_Zakaz.Telefon, K_Rezervace.PoznR, F_Zakaz.Ulice, F_Zakaz.Mesto, F_Zakaz.PSC, K_Katalog.Stat, "
                  "K_Katalog.Ident, K_Katalog.Nazev, K_Katalog.Od, K_Katalog.\"do\"" + zdroj.Sql;
    if (!Podminka.isEmpty())
        sql += " and (" + Podminka + ")";
    // Tour and number settle ties, so equal dates and names still come in a fixed order.
    sql += SeradPodle({"K_Rezervace.DatRezervace", d.cesky("F_Zakaz.Prijmeni"), d.cesky("F_Zakaz.Jmeno"), "K_Rezervace.InterZ",
                      "K_Rezervace.Poradi"});
    QSqlQuery q = d.OpenRecordset(sql, zdroj.Hodnoty);
    QList<QStringList> radky;
    while (q.next()) {
        QStringList r;
        // Every column of Propadla comes from the select list, in the same order; there is no
        // state cell, as these rows are not saved back here.
        for (int c = 0; c < Propadla::PocetSloupcu; ++c)
            r << q.value(c).toString();
        // Dates are first copied as the database's text and then replaced by the form the grid
        // shows.
        for (int c : {Propadla::Expirace, Propadla::Od, Propadla::Do})
            r[c] = DatumZDat(q.value(c));
        r[Propadla::Stat] = r[Propadla::Stat].trimmed();
        radky << r;
    }
    return radky;
}
