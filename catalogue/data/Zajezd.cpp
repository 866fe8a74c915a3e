/*
 * Reads, checks, saves, copies and deletes the tours of K_Katalog together with their beds.
 * ZapisZajezd is the centre: it validates with KontrolaZajezdu, holds the state, inserts the tour
 * or updates its changed columns, and then brings the beds into line through VytvorLuzka. What
 * other stations saved meanwhile is respected by locking the tour before its counters are read and
 * by writing only the columns named in Zmeneno. ZapisLuzka and SmazZajezd open no transaction and
 * rely on their caller for one.
 */
#include "Zajezd.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "core/data/ZmenyRadku.h"
#include "PrepoctiZajezd.h"
#include "helpers/Chyby.h"
#include "helpers/CteniBunek.h"
#include "helpers/Lib.h"
#include "helpers/SqlText.h"
#include <QSqlQuery>

Zajezd NactiZajezdKatalogu(Database &d, int Inter)
{
    QSqlQuery q = d.OpenRecordset("select * from K_katalog where inter=" + CSQL(Inter));
    // A missing tour raises an error here, so the caller never receives a half-filled Zajezd.
    if (!q.next())
        throw KelvorError(Chyba::ZadnyRadek, "frmZajezd", "Zájezd nebyl v katalogu nalezen.");
    Zajezd z;
    z.Inter = Inter;
    // Trimmed here as in KodyStatu, so that the code read from a tour compares equal to the one in
    // the list of states.
    z.Stat = q.value("Stat").toString().trimmed();
    z.Ident = q.value("Ident").toString();
    z.Nazev = q.value("Nazev").toString();
    z.Od = DatumZDb(q.value("Od"));
    z.Do = DatumZDb(q.value("Do"));
    z.UbytOd = DatumZDb(q.value("UbytOd"));
    z.UbytDo = DatumZDb(q.value("UbytDo"));
    z.Dny = q.value("Dny").toInt();
    z.Cena = Currency::fromVariant(q.value("Cena"));
    z.Stav = q.value("Stav").toString().trimmed();
    z.PocetMist = q.value("PocetMist").toInt();
    z.PocetMistA = q.value("PocetMistA").toInt();
    z.Obsazeno = q.value("Obsazeno").toInt();
    z.Rezervace = q.value("Rezervace").toInt();
    z.Volne = q.value("Volne").toInt();
    z.Pojisteni = q.value("Pojisteni").toInt() != 0;
    z.VlDoprava = q.value("VlDoprava").toInt() != 0;
    z.Dopravce = q.value("Dopravce").toString();
    z.Ridic = q.value("Ridic").toString();
    z.Pruvodce = q.value("Pruvodce").toString();
    z.Pozn = q.value("Pozn").toString();
    z.Typ = q.value("Typ").toString();
    return z;
}

ObsazeniZajezdu NactiObsazeni(Database &d, int Inter)
{
    ObsazeniZajezdu o;
    // A contract or reservation without the flag goes by bus; a tour without any counts 0.
    QSqlQuery q = d.OpenRecordset(
        "select k_smlouva.vldoprava, count(k_smlouva.inter) as pocet from k_smlouva, k_smlouvacestujici "
        "where k_smlouva.interZ=" + CSQL(Inter) + " and k_smlouva.inter=k_smlouvacestujici.inter "
        "group by k_smlouva.vldoprava");
    // A null flag and a 0 form separate groups that both belong to the bus, hence the adding:
    // groups of 3 (null), 5 (0) and 2 (1) give ObsazenoA 8 and ObsazenoV 2.
    while (q.next())
        (q.value(0).toInt() != 0 ? o.ObsazenoV : o.ObsazenoA) += q.value(1).toInt();
    q = d.OpenRecordset("select vldoprava, sum(rezervace) as SumaRez from K_rezervace where interZ=" + CSQL(Inter) +
                        " group by vldoprava");
    // The same split for reservations, but summing their places, since one reservation can hold
    // several.
    while (q.next())
        (q.value(0).toInt() != 0 ? o.RezervaceV : o.RezervaceA) += q.value(1).toInt();
    return o;
}

QStringList KodyStatu(Database &d)
{
    QStringList kody;
    QSqlQuery q = d.OpenRecordset("select stat from k_staty order by stat");
    while (q.next())
        kody << q.value(0).toString().trimmed();
    return kody;
}

StatZajezdu NajdiStat(Database &d, const QString &Stat)
{
    StatZajezdu s;
    QSqlQuery q = d.OpenRecordset("select inter, popis from k_staty where stat=" + CSQL(Stat));
    if (q.next()) {
        // Set only when a row was found, so a caller tests Nalezen before it uses Inter;
        // VytvorLuzka does so.
        s.Nalezen = true;
        s.Inter = q.value(0).toInt();
        s.Popis = q.value(1).toString();
    }
    return s;
}

// The names of a statement's first column, in its order.
static QStringList nazvy(Database &d, const QString &sql)
{
    QStringList n;
    QSqlQuery q = d.OpenRecordset(sql);
    while (q.next())
        n << q.value(0).toString();
    return n;
}

QStringList UbytovaniStatu(Database &d, int InterStat)
{
    // The table holds a row for each kind of room, so the grouping is what lists each
    // accommodation once.
    return nazvy(d, "select ubytovani from f_ubytovani where interstat=" + CSQL(InterStat) +
                        " group by ubytovani" + SeradPodle({d.cesky("ubytovani")}));
}

QStringList UbytovaniSLuzky(Database &d, int InterKat)
{
    // The tour has one row per bed; grouped, an accommodation appears once however many beds it
    // has.
    return nazvy(d, "select ubytovani from k_ubytovani where interkat=" + CSQL(InterKat) +
                        " group by ubytovani" + SeradPodle({d.cesky("ubytovani")}));
}

bool MaObsazeneLuzko(Database &d, int InterKat, const QString &Ubytovani)
{
    // A free bed carries 0 in interzak, so only values above 0 count as booked.
    return d.Scalar("select count(*) from k_ubytovani where interkat=" + CSQL(InterKat) + " and ubytovani=" +
                    CSQL(Ubytovani) + " and interzak>0").toInt() > 0;
}

QString KontrolaZajezdu(const Zajezd &z)
{
    // A new tour is checked in full, a stored one only in the columns changed. An old value
    // outside the limits therefore does not block the save of another field.
    const auto zadano = [&](const char *Sloupec) { return z.Inter < 1 || z.Zmeneno.contains(Sloupec); };
    // The contract editor finds a tour by its state only.
    if (zadano("Stat") && z.Stat.trimmed().isEmpty())
        return ChybaPrazdna("Stát") + " Údaje nebudou uloženy";
    if ((zadano("Od") && !z.Od.isValid()) || (zadano("Do") && !z.Do.isValid()))
        return "Termín zájezdu musí být vyplněn. Údaje nebudou uloženy";
    // Each entry ties a column to its label in the message and to its member of Zajezd. The column
    // name must be spelled as in Zmeneno, or the check is skipped for stored tours.
    const struct { const char *sloupec, *nazev; int Zajezd::*pole; } pocty[] = {
        {"Dny", "Počet dnů", &Zajezd::Dny}, {"PocetMist", "Celkem", &Zajezd::PocetMist},
        {"PocetMistA", "Autobus", &Zajezd::PocetMistA}};
    for (const auto &p : pocty)
        if (zadano(p.sloupec) && (z.*p.pole < 0 || z.*p.pole > MaxPocet))
            return ChybaCisla(p.nazev, 0, MaxPocet) + " Údaje nebudou uloženy";
    if (zadano("Cena") && z.Cena < Currency())
        return ChybaZaporne("Cena zájezdu") + " Údaje nebudou uloženy";
    return {};
}

// The columns the editor writes of a tour, each with its value in z.
static QList<std::pair<QString, QVariant>> sloupceZajezdu(const Zajezd &z)
{
    // ZapisZajezd looks these names up in Zmeneno, so both must use the same spelling. Obsazeno,
    // Rezervace, Volne and Typ are left out because ZapisZajezd treats them separately: the first
    // two are never overwritten on a stored tour.
    return {{"Stat", z.Stat},
            {"Ident", z.Ident},
            {"Nazev", z.Nazev},
            {"Od", DatumDoDb(z.Od)},
            {"Do", DatumDoDb(z.Do)},
            {"Dny", z.Dny},
            {"Cena", CastkaDoDb(z.Cena)},
            {"Stav", z.Stav},
            {"PocetMist", z.PocetMist},
            {"PocetMistA", z.PocetMistA},
            {"Pojisteni", z.Pojisteni ? 1 : 0},
            {"VlDoprava", z.VlDoprava ? 1 : 0},
            {"Dopravce", z.Dopravce},
            {"Ridic", z.Ridic},
            {"Pruvodce", z.Pruvodce},
            {"Pozn", z.Pozn},
            {"UbytOd", DatumDoDb(z.UbytOd)},
            {"UbytDo", DatumDoDb(z.UbytDo)}};
}

void DrzStat(Database &d, const QString &Stat, int Inter)
{
    // A key above 0 finds the state even after its code was renamed; otherwise the code is used.
    // On an engine with row locks, "for share" keeps others from changing or deleting the state
    // until the transaction ends, so this must be called inside one.
    QSqlQuery q = d.OpenRecordset(QString("select Inter from K_Staty where ") + (Inter > 0 ? "Inter=?" : "Stat=?")
                                      + (d.zamykaRadky() ? " for share" : ""),
                                  {Inter > 0 ? QVariant(Inter) : QVariant(Stat)});
    if (!q.next())
        throw KelvorError(Chyba::ZadnyRadek, "K_Staty", QString("Stát „%1“ již v číselníku není.").arg(Stat.trimmed()));
}

void ZapisZajezd(Database &d, Zajezd &z, const QList<UbytovaniZajezdu> &Ubytovani)
{
    // Checked before the transaction opens, so a refused tour takes no lock and uses up no key.
    if (const QString chyba = KontrolaZajezdu(z); !chyba.isEmpty())
        throw KelvorError(Chyba::Neplatne, "frmZajezd", chyba);
    const auto chybi = [] { return KelvorError(Chyba::ZadnyRadek, "frmZajezd", "Zájezd nebyl v katalogu nalezen."); };
    Transakce t(d);
    int inter = z.Inter;
    QString stat = z.Stat;
    // The state is held only when its code is about to be written. It is taken before the tour's
    // lock, and a different order elsewhere could make two saves wait for each other.
    if (inter < 1 || z.Zmeneno.contains("Stat"))
        DrzStat(d, z.Stat);
    if (inter < 1) {
        inter = NoveInter(d);
        ZmenyRadku n("K_Katalog", "Inter", inter);
        for (const auto &[sloupec, hodnota] : sloupceZajezdu(z))
            n.Nastav(sloupec, hodnota);
        n.Nastav("Obsazeno", z.Obsazeno);
        n.Nastav("Rezervace", z.Rezervace);
        // Computed from the parts, not taken from z.Volne: 50 places with 4 occupied and 6
        // reserved store 40.
        n.Nastav("Volne", z.PocetMist - z.Obsazeno - z.Rezervace);
        n.Nastav("Nahradnici", 0);
        n.Nastav("Typ", z.Typ);
        const PrikazSql p = n.Vlozeni(d);
        d.Execute(p.Sql, p.Hodnoty);
    } else {
        // Only what the clerk changed: what another station stored in the other columns
        // meanwhile stays (a state renamed there, a contract's count of places). The occupied
        // and reserved places belong to the contracts and reservations: read under the tour's
        // lock, so that none saved meanwhile is missed by the free places.
        ZmenyRadku u("K_Katalog", "Inter", inter);
        // The third argument tells whether the column was changed; the others are handed over with
        // false.
        for (const auto &[sloupec, hodnota] : sloupceZajezdu(z))
            u.Nastav(sloupec, hodnota, z.Zmeneno.contains(sloupec));
        // Must come before the select below. Read without the lock, the counters could be changed
        // by another save before Volne is written from them.
        ZamkniZajezd(d, inter);
        QSqlQuery q = d.OpenRecordset("select stat, obsazeno, rezervace from k_katalog where inter=?", {inter});
        if (!q.next())
            throw chybi();
        // The beds below are looked up by state code. When the clerk left the state alone, the
        // stored code counts, since it may have been renamed after the window read it.
        if (!u.Nastaveno("Stat"))
            stat = q.value(0).toString().trimmed();
        // Written only together with PocetMist, because otherwise z.PocetMist may be older than
        // the stored capacity. With 45 places entered, 30 occupied and 5 reserved in the row just
        // read, Volne becomes 10.
        u.Nastav("Volne", z.PocetMist - q.value(1).toInt() - q.value(2).toInt(), u.Nastaveno("PocetMist"));
        if (!u.Uloz(d))
            throw chybi();
    }
    // Read once the tour is locked or newly inserted. An accommodation listed here and still
    // ticked is left alone, so its bookings survive the save; making its beds again would double
    // them.
    const QStringList maLuzka = UbytovaniSLuzky(d, inter);
    for (const UbytovaniZajezdu &u : Ubytovani) {
        if (!u.Zaskrtnuto) {
            // Booked beds go only when the clerk was asked: those the rooming booked meanwhile
            // are not his to delete.
            if (!u.ZrusitObsazene && MaObsazeneLuzko(d, inter, u.Nazev))
                throw KelvorError(Chyba::Neplatne, "frmZajezd",
                                  QString("Někteří zákazníci mezitím dostali rezervaci ubytování „%1“ na jiné stanici.")
                                      .arg(u.Nazev.trimmed()));
            // Removes the accommodation's beds whether free or booked; the test above is what
            // protects booked ones unless ZrusitObsazene is set. For an accommodation without beds
            // it deletes nothing.
            d.Execute("Delete from k_ubytovani where InterKat=" + CSQL(inter) + " and Ubytovani=" + CSQL(u.Nazev));
        } else if (!maLuzka.contains(u.Nazev))
            VytvorLuzka(d, inter, stat, u.Nazev);
    }
    t.commit();
    // Set after the commit, so when a new tour fails to save, z still counts as new and can be
    // saved again.
    z.Inter = inter;
}

// Creates the beds of one accommodation for a tour from the state's template rows in f_ubytovani.
// It does not look for beds already there, so the caller must make sure there are none, as
// ZapisZajezd does with maLuzka.
void VytvorLuzka(Database &d, int InterKat, const QString &Stat, const QString &Ubytovani)
{
    const StatZajezdu s = NajdiStat(d, Stat);
    // An unknown state leaves the tour without these beds and raises no error.
    if (!s.Nalezen)
        return;
    QSqlQuery q = d.OpenRecordset("select ubytovani, tridit, jednotka, luzka, pristylky from f_ubytovani where "
                                  "InterStat=" + CSQL(s.Inter) + " and Ubytovani=" + CSQL(Ubytovani) +
                                  " Order by tridit");
    // All beds of the accommodation in one statement.
    QStringList radky;
    while (q.next()) {
        const QString radek = "(" + CSQL(InterKat) + ", " + CSQL(q.value(0).toString()) + ", " +
                              CSQL(q.value(1).toInt()) + ", " + CSQL(q.value(2).toString()) + ", 0)";
        // One row per sleeping place: a room kind with luzka 2 and pristylky 1 gives three equal
        // rows, each with InterZak 0, that is free.
        const int n = q.value(3).toInt() + q.value(4).toInt();
        for (int i = 0; i < n; ++i)
            radky << radek;
    }
    // Without template rows the statement would end after "Values", which is a syntax error.
    if (!radky.isEmpty())
        d.Execute("insert into k_ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, InterZak) Values " +
                  radky.join(", "));
}

// Replaces all beds of one accommodation with those of the window, after checking that the stored
// set is still the one the window was showing. The delete and the inserts belong together, so it
// needs an open transaction around it, such as the one UlozMistaZajezdu holds while it runs Zapis.
void ZapisLuzka(Database &d, int InterKat, const QString &Ubytovani, const QList<LuzkoZajezdu> &Luzka,
                const QDate &Od, const QDate &Do)
{
    // The beds are written by their rows: an accommodation the tour editor took off the tour or
    // made anew meanwhile would come back as the window shows it. Who lies on a bed is not
    // compared: the window writes that.
    QSqlQuery q = d.OpenRecordset("select Jednotka, TriditJednotka from K_Ubytovani where InterKat=? and Ubytovani=?"
                                      + SeradPodle({"TriditJednotka", "Tridit", "Jednotka", "InterZak"}),
                                  {InterKat, Ubytovani});
    bool stejne = true;
    qsizetype n = 0;
    // Stops at the first difference. If 4 beds are stored and the window has 3, the fourth fails n
    // < 3; if 3 are stored and the window has 4, n ends at 3 and the size test below refuses.
    for (; stejne && q.next(); ++n)
        stejne = n < Luzka.size() && q.value(0).toString() == Luzka[n].Jednotka
                 && TextHodnoty(q.value(1)) == TextHodnoty(Luzka[n].TriditJednotka);
    // Ends the read before the same rows are deleted.
    q.finish();
    if (!stejne || n != Luzka.size())
        throw KelvorError(Chyba::ZadnyRadek, "frmUbytovani",
                          QString("Ubytování „%1“ bylo mezitím změněno na jiné stanici.").arg(Ubytovani.trimmed()));
    d.Execute("delete from K_Ubytovani where InterKat=? and Ubytovani=?", {InterKat, Ubytovani});
    // A hundred beds a statement keeps within the bound values an engine takes at once.
    constexpr int Davka = 100;
    // 250 beds go in as 100, 100 and 50. With eight values a bed, a statement binds 800 at most;
    // an empty list only deletes.
    for (int zacatek = 0; zacatek < Luzka.size(); zacatek += Davka) {
        QStringList radky;
        QVariantList hodnoty;
        for (int i = zacatek; i < qMin(zacatek + Davka, int(Luzka.size())); ++i) {
            const LuzkoZajezdu &l = Luzka[i];
            radky << "(?, ?, ?, ?, ?, ?, ?, ?)";
            // Tridit is numbered afresh as i + 1 over the whole list, not per batch, so the second
            // batch starts at 101. A bed marked Cizi is stored with customer 0 and null dates in
            // place of the period.
            hodnoty << InterKat << Ubytovani << l.TriditJednotka << l.Jednotka << i + 1 << (l.Cizi ? 0 : l.InterZak)
                    << (l.Cizi ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(Od))
                    << (l.Cizi ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(Do));
        }
        d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak, Od, \"do\") "
                  "values " + radky.join(", "), hodnoty);
    }
}

// Copies a tour under a new key with its beds and its price and discount items, and returns that
// key. Bookings are not taken over: the counters start at 0, Volne equals the full capacity, and
// ident is left empty.
int KopirujZajezd(Database &d, int Inter)
{
    Transakce t(d);
    const int novy = NoveInter(d);
    d.Execute("insert into k_katalog (inter, stat, ident, nazev, od, \"do\", dny, cena, stav, pocetmist, obsazeno, "
              "rezervace, volne, nahradnici, pojisteni, dopravce, pruvodce, pozn, typ, pocetmista, vldoprava, ubytod, "
              "ubytdo) select ?, stat, '', nazev, od, \"do\", dny, cena, stav, pocetmist, 0, 0, pocetmist, nahradnici, "
              "pojisteni, dopravce, pruvodce, pozn, typ, pocetmista, vldoprava, ubytod, ubytdo from k_katalog "
              "where inter=?",
              {novy, Inter});
    // No row inserted means the source tour no longer exists. The exception leaves before the
    // commit, so nothing of the copy is kept.
    if (d.RecordsAffected() == 0)
        throw KelvorError(Chyba::ZadnyRadek, "frmKatalog", "Zájezd nebyl v katalogu nalezen.");
    // The copied beds keep their order and period but are all free, with interzak 0.
    d.Execute("insert into k_ubytovani (interkat, ubytovani, triditjednotka, jednotka, tridit, interzak, od, \"do\") "
              "select ?, ubytovani, triditjednotka, jednotka, tridit, 0, od, \"do\" from k_ubytovani where interkat=?",
              {novy, Inter});
    // Each item gets a key of its own: contracts of the source never point at the copy's.
    for (const char *tabulka : {"k_cena", "k_sleva"}) {
        // The positions are read into a list first, as each item is then inserted by a statement
        // of its own with its own key from NoveInter. A single insert for all of them would give
        // every item the same bound key.
        QList<int> poradi;
        QSqlQuery q = d.OpenRecordset(QString("select poradi from %1 where interkat=? order by poradi").arg(tabulka), {Inter});
        while (q.next())
            poradi << q.value(0).toInt();
        for (const int p : poradi)
            d.Execute(QString("insert into %1 (interkat, poradi, ident, popis, cena1, zaklad) select ?, poradi, ?, popis, "
                              "cena1, zaklad from %1 where interkat=? and poradi=?")
                          .arg(tabulka),
                      {novy, NoveInter(d), Inter, p});
    }
    t.commit();
    return novy;
}

// Deletes the rows that hang on the tour before the tour itself. These are five separate
// statements without a transaction here, so the caller must hold one for a failure halfway to undo
// the earlier deletes.
void SmazZajezd(Database &d, int Inter)
{
    for (const char *tabulka : {"K_Autobus", "K_Cena", "K_Sleva", "K_Ubytovani"})
        d.Execute(QString("delete from %1 where interkat=?").arg(tabulka), {Inter});
    d.Execute("delete from K_Katalog where inter=?", {Inter});
}
