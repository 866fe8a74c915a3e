#include "Zajezd.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "helpers/Chyby.h"
#include "helpers/Lib.h"
#include "helpers/SqlText.h"
#include <QSqlQuery>
#include <optional>

Zajezd NactiZajezdKatalogu(Database &d, int Inter)
{
    QSqlQuery q = d.OpenRecordset("select * from K_katalog where inter=" + CSQL(Inter));
    if (!q.next())
        throw KelvorError(Chyba::ZadnyRadek, "frmZajezd", "Zájezd nebyl v katalogu nalezen.");
    Zajezd z;
    z.Inter = Inter;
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
    while (q.next())
        (q.value(0).toInt() != 0 ? o.ObsazenoV : o.ObsazenoA) += q.value(1).toInt();
    q = d.OpenRecordset("select vldoprava, sum(rezervace) as SumaRez from K_rezervace where interZ=" + CSQL(Inter) +
                        " group by vldoprava");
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
    return nazvy(d, "select ubytovani from f_ubytovani where interstat=" + CSQL(InterStat) +
                        " group by ubytovani" + SeradPodle({d.cesky("ubytovani")}));
}

QStringList UbytovaniSLuzky(Database &d, int InterKat)
{
    return nazvy(d, "select ubytovani from k_ubytovani where interkat=" + CSQL(InterKat) +
                        " group by ubytovani" + SeradPodle({d.cesky("ubytovani")}));
}

bool MaObsazeneLuzko(Database &d, int InterKat, const QString &Ubytovani)
{
    return d.Scalar("select count(*) from k_ubytovani where interkat=" + CSQL(InterKat) + " and ubytovani=" +
                    CSQL(Ubytovani) + " and interzak>0").toInt() > 0;
}

QString KontrolaZajezdu(const Zajezd &z, const Zajezd *Ulozeny)
{
    const auto zadano = [&](const auto Zajezd::*Pole) { return !Ulozeny || z.*Pole != Ulozeny->*Pole; };
    // The contract editor finds a tour by its state only.
    if (zadano(&Zajezd::Stat) && z.Stat.trimmed().isEmpty())
        return ChybaPrazdna("Stát") + " Údaje nebudou uloženy";
    if ((zadano(&Zajezd::Od) && !z.Od.isValid()) || (zadano(&Zajezd::Do) && !z.Do.isValid()))
        return "Termín zájezdu musí být vyplněn. Údaje nebudou uloženy";
    const struct { const char *nazev; int Zajezd::*pole; } pocty[] = {
        {"Počet dnů", &Zajezd::Dny}, {"Celkem", &Zajezd::PocetMist}, {"Autobus", &Zajezd::PocetMistA}};
    for (const auto &p : pocty)
        if (zadano(p.pole) && (z.*p.pole < 0 || z.*p.pole > MaxPocet))
            return ChybaCisla(p.nazev, 0, MaxPocet) + " Údaje nebudou uloženy";
    if (zadano(&Zajezd::Cena) && z.Cena < Currency())
        return ChybaZaporne("Cena zájezdu") + " Údaje nebudou uloženy";
    return {};
}

void ZapisZajezd(Database &d, Zajezd &z, const QList<UbytovaniZajezdu> &Ubytovani)
{
    Transakce t(d);
    const std::optional<Zajezd> ulozeny =
        z.Inter < 1 ? std::nullopt : std::optional<Zajezd>(NactiZajezdKatalogu(d, z.Inter));
    const QString chyba = KontrolaZajezdu(z, ulozeny ? &*ulozeny : nullptr);
    if (!chyba.isEmpty())
        throw KelvorError(Chyba::Neplatne, "frmZajezd", chyba);
    int inter = z.Inter;
    if (inter < 1) {
        inter = NoveInter(d);
        d.Execute("Insert into k_katalog (inter,stat,ident,nazev,od,\"do\",dny,cena,stav,"
                  "pocetmist,obsazeno,rezervace,volne,nahradnici,pojisteni,dopravce,ridic,pruvodce,"
                  "pozn,typ,pocetmista,vldoprava,ubytod,ubytdo) values (" +
                  QStringList{CSQL(inter), CSQL(z.Stat), CSQL(z.Ident), CSQL(z.Nazev), CSQL(z.Od), CSQL(z.Do),
                              CSQL(z.Dny), CSQL(QVariant::fromValue(z.Cena)), CSQL(z.Stav), CSQL(z.PocetMist),
                              CSQL(z.Obsazeno), CSQL(z.Rezervace), CSQL(z.PocetMist - z.Obsazeno - z.Rezervace),
                              "0", CSQL(z.Pojisteni), CSQL(z.Dopravce), CSQL(z.Ridic), CSQL(z.Pruvodce),
                              CSQL(z.Pozn), CSQL(z.Typ), CSQL(z.PocetMistA), CSQL(z.VlDoprava), CSQL(z.UbytOd),
                              CSQL(z.UbytDo)}
                      .join(", ") +
                  ")");
    } else {
        // The free places follow a new total capacity, from the counts stored now: a contract
        // or reservation saved since the editor read them has changed them. A null text is a
        // field read as NULL and left as it was: it stays NULL. A value that reads as the stored
        // one (a NULL read as 0, a state or code read without its blanks) is written back as stored.
        QVariantList u;
        {
            QSqlQuery q = d.OpenRecordset("select stat, stav, dny, cena, pocetmist, pocetmista, pojisteni, vldoprava "
                                          "from k_katalog where inter=?", {inter});
            if (q.next())
                for (int i = 0; i < 8; ++i)
                    u << q.value(i);
        }
        const auto text = [](const QString &t) { return t.isNull() ? QString("NULL") : CSQL(t); };
        const auto jakoUlozeny = [&](int Sloupec, bool Stejny, const QString &Sql) {
            if (u.isEmpty() || !Stejny)
                return Sql;
            return u[Sloupec].isNull() ? QString("NULL") : CSQL(u[Sloupec]);
        };
        const auto kod = [&](int Sloupec, const QString &t) {
            return jakoUlozeny(Sloupec, !t.isNull() && u.value(Sloupec).toString().trimmed() == t, text(t));
        };
        const auto nula = [&](int Sloupec, bool Nula, const QString &Sql) {
            return jakoUlozeny(Sloupec, Nula && u.value(Sloupec).isNull(), Sql);
        };
        d.Execute("Update k_katalog set stat=" + kod(0, z.Stat) + ", ident=" + text(z.Ident) + ", nazev=" +
                  text(z.Nazev) + ", od=" + CSQL(z.Od) + ", \"do\"=" + CSQL(z.Do) +
                  ", dny=" + nula(2, z.Dny == 0, CSQL(z.Dny)) + ", ubytod=" + CSQL(z.UbytOd) + ", ubytdo=" +
                  CSQL(z.UbytDo) + ", cena=" + nula(3, z.Cena == Currency(), CSQL(QVariant::fromValue(z.Cena))) +
                  ", stav=" + kod(1, z.Stav) + ", pocetmist=" + nula(4, z.PocetMist == 0, CSQL(z.PocetMist)) +
                  ", pocetmista=" + nula(5, z.PocetMistA == 0, CSQL(z.PocetMistA)) +
                  (z.PocetMist == ulozeny->PocetMist
                       ? QString()
                       : ", volne=" + CSQL(z.PocetMist) + "-coalesce(obsazeno,0)-coalesce(rezervace,0)") +
                  ", pojisteni=" +
                  nula(6, !z.Pojisteni, CSQL(z.Pojisteni)) + ", vldoprava=" + nula(7, !z.VlDoprava, CSQL(z.VlDoprava)) +
                  ", dopravce=" + text(z.Dopravce) + ", pruvodce=" + text(z.Pruvodce) + ", pozn=" + text(z.Pozn) +
                  ", ridic=" + text(z.Ridic) + " where inter=" + CSQL(inter));
        if (d.RecordsAffected() == 0)
            throw KelvorError(Chyba::ZadnyRadek, "frmZajezd", "Zájezd nebyl v katalogu nalezen.");
    }
    const QStringList maLuzka = UbytovaniSLuzky(d, inter);
    for (const UbytovaniZajezdu &u : Ubytovani) {
        if (!u.Zaskrtnuto)
            d.Execute("Delete from k_ubytovani where InterKat=" + CSQL(inter) + " and Ubytovani=" + CSQL(u.Nazev));
        else if (!maLuzka.contains(u.Nazev))
            VytvorLuzka(d, inter, z.Stat, u.Nazev);
    }
    t.commit();
    z.Inter = inter;
}

void VytvorLuzka(Database &d, int InterKat, const QString &Stat, const QString &Ubytovani)
{
    const StatZajezdu s = NajdiStat(d, Stat);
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
        const int n = q.value(3).toInt() + q.value(4).toInt();
        for (int i = 0; i < n; ++i)
            radky << radek;
    }
    if (!radky.isEmpty())
        d.Execute("insert into k_ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, InterZak) Values " +
                  radky.join(", "));
}

void ZapisLuzka(Database &d, int InterKat, const QString &Ubytovani, const QList<LuzkoZajezdu> &Luzka,
                const QDate &Od, const QDate &Do)
{
    d.Execute("delete from K_Ubytovani where InterKat=? and Ubytovani=?", {InterKat, Ubytovani});
    // A hundred beds a statement keeps within the bound values an engine takes at once.
    constexpr int Davka = 100;
    for (int zacatek = 0; zacatek < Luzka.size(); zacatek += Davka) {
        QStringList radky;
        QVariantList hodnoty;
        for (int i = zacatek; i < qMin(zacatek + Davka, int(Luzka.size())); ++i) {
            const LuzkoZajezdu &l = Luzka[i];
            radky << "(?, ?, ?, ?, ?, ?, ?, ?)";
            hodnoty << InterKat << Ubytovani << l.TriditJednotka << l.Jednotka << i + 1 << (l.Cizi ? 0 : l.InterZak)
                    << (l.Cizi ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(Od))
                    << (l.Cizi ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(Do));
        }
        d.Execute("insert into K_Ubytovani (InterKat, Ubytovani, TriditJednotka, Jednotka, Tridit, InterZak, Od, \"do\") "
                  "values " + radky.join(", "), hodnoty);
    }
}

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
    if (d.RecordsAffected() == 0)
        throw KelvorError(Chyba::ZadnyRadek, "frmKatalog", "Zájezd nebyl v katalogu nalezen.");
    d.Execute("insert into k_ubytovani (interkat, ubytovani, triditjednotka, jednotka, tridit, interzak, od, \"do\") "
              "select ?, ubytovani, triditjednotka, jednotka, tridit, 0, od, \"do\" from k_ubytovani where interkat=?",
              {novy, Inter});
    // Each item gets a key of its own: contracts of the source never point at the copy's.
    for (const char *tabulka : {"k_cena", "k_sleva"}) {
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

void SmazZajezd(Database &d, int Inter)
{
    for (const char *tabulka : {"K_Autobus", "K_Cena", "K_Sleva", "K_Ubytovani"})
        d.Execute(QString("delete from %1 where interkat=?").arg(tabulka), {Inter});
    d.Execute("delete from K_Katalog where inter=?", {Inter});
}
