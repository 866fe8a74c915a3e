#include "DataSmlouvy.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/ZmenyRadku.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/CteniBunek.h"
#include "helpers/Lib.h"
#include "helpers/SqlText.h"
#include "catalogue/data/PrepoctiZajezd.h"
#include "customers/data/Zakaznici.h"
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

static ZajezdSmlouvy zajezd(const QSqlQuery &q)
{
    ZajezdSmlouvy z;
    z.inter = q.value("Inter").toInt();
    z.stat = q.value("Stat").toString().trimmed();
    z.ident = q.value("Ident").toString().trimmed();
    z.nazev = q.value("Nazev").toString();
    z.od = DatumZDb(q.value("Od"));
    z.do_ = DatumZDb(q.value("Do"));
    z.dny = q.value("Dny").toInt();
    z.volne = q.value("Volne").toInt();
    z.vlDoprava = q.value("VlDoprava").toInt() != 0;
    return z;
}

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
    if (Od.isValid()) {
        sql += " and Od>=?";
        hodnoty << Od;
    }
    QSqlQuery q = d.OpenRecordset(sql + SeradPodle({"Ident", "Inter"}), hodnoty);
    QList<ZajezdSmlouvy> out;
    while (q.next())
        out << zajezd(q);
    return out;
}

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
    while (q.next())
        out << PolozkaZajezdu{q.value(0).toInt(), q.value(1).toString(), Currency::fromVariant(q.value(2)),
                              q.value(3).toInt() != 0};
    return out;
}

// The items of each customer of the contract, in their order. A result is read to its end
// before the next statement: the server hands rows over one at a time.
static QHash<int, QList<PolozkaSmlouvy>> polozkySmlouvy(Database &d, DruhPolozky Druh, int Smlouva)
{
    QSqlQuery q = d.OpenRecordset("select v.InterZak, v.Ident, p.Popis, p.Cena1, p.Ident from " + tabulka(Druh, true) + " v left join " +
                                      tabulka(Druh, false) + " p on p.Ident=v.Ident where v.Inter=? "
                                      "order by v.Poradi, v.InterZak",
                                  {Smlouva});
    QHash<int, QList<PolozkaSmlouvy>> out;
    while (q.next())
        out[q.value(0).toInt()].append({q.value(1).toInt(), q.value(2), Currency::fromVariant(q.value(3)), q.value(4).isNull()});
    return out;
}

PrectenaSmlouva PrectiSmlouvu(Database &d, int Smlouva)
{
    PrectenaSmlouva s;
    QSqlQuery k = d.OpenRecordset("select * from K_Smlouva where Inter=?", {Smlouva});
    if (k.next())
        s.smlouva = k.record();
    k.finish();
    const auto ceny = polozkySmlouvy(d, DruhPolozky::Cena, Smlouva);
    const auto slevy = polozkySmlouvy(d, DruhPolozky::Sleva, Smlouva);
    QSqlQuery q = d.OpenRecordset(
        "select c.Poradi, c.InterZak, c.Cena, c.Sleva, c.Skupina, c.Pojisteni, c.NastMisto, z.Inter as Zakaznik, "
        "z.Titul, z.Prijmeni, z.Jmeno, z.DatNarozeni, z.RCislo, z.Ulice, z.Mesto, z.PSC, z.Email, z.Telefon, "
        "z.Telefon2, z.Pas from K_SmlouvaCestujici c left join F_Zakaz z on z.Inter=c.InterZak where c.Inter=? "
        "order by c.Poradi", {Smlouva});
    while (q.next()) {
        CestujiciNaSmlouve c;
        c.poradi = q.value(0).toInt();
        c.interZak = q.value(1).toInt();
        c.cena = Currency::fromVariant(q.value(2));
        c.sleva = Currency::fromVariant(q.value(3));
        c.skupina = q.value(4).toString();
        c.pojisteni = q.value(5).toInt() != 0;
        c.nastMisto = q.value(6).toString();
        if (!q.value(7).isNull())
            c.zakaznik = q.record();
        c.ceny = ceny.value(c.interZak);
        c.slevy = slevy.value(c.interZak);
        s.cestujici.append(c);
    }
    return s;
}

TerminySplatnosti NactiTerminySplatnosti(Database &d)
{
    TerminySplatnosti t;
    QSqlQuery q = d.OpenRecordset("select SmlouvaZalohaS, SmlouvaZalohaSD, SmlouvaDoplatekS, SmlouvaDoplatekSD from S_Param");
    if (!q.next())
        return t;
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

QDate NavrhSplatnosti(int Dny, bool PredZacatkem, const QDate &Dnes, const QDate &Zacatek)
{
    if (PredZacatkem)
        return Zacatek.isValid() ? Zacatek.addDays(-Dny) : QDate();
    return Dnes.addDays(Dny);
}

SplatnostiSmlouvy NavrhSplatnosti(const TerminySplatnosti &T, const QDate &Dnes, const QDate &Zacatek)
{
    return {NavrhSplatnosti(T.zalohaDny, T.zalohaPredZacatkem, Dnes, Zacatek),
            NavrhSplatnosti(T.doplatekDny, T.doplatekPredZacatkem, Dnes, Zacatek)};
}

CenaSmlouvy SectiCenySmlouvy(const QList<CestujiciSmlouvy> &Cestujici)
{
    CenaSmlouvy c;
    for (const CestujiciSmlouvy &t : Cestujici) {
        c.cena += t.cena;
        c.sleva += t.sleva;
    }
    return c;
}

bool NaJineSmlouveZajezdu(Database &d, int Zajezd, int Zakaznik, int Smlouva)
{
    return d.Scalar("select count(*) from K_Smlouva s, K_SmlouvaCestujici c where s.Inter=c.Inter and s.InterZ=? "
                    "and c.InterZak=? and s.Inter<>?", {Zajezd, Zakaznik, Smlouva}).toInt() > 0;
}

// --- the save ------------------------------------------------------------------------------

QString KontrolaCestujicich(const QList<CestujiciSmlouvy> &Cestujici)
{
    for (const CestujiciSmlouvy &c : Cestujici)
        if (c.interZak == 0)
            return QString("Cestující na řádku %1 nemá vybraného zákazníka. Vyberte zákazníka nebo řádek zrušte.")
                .arg(c.radek);
    return QString();
}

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

namespace {

// A new contract's row, as the editor and the web import write it.
struct NovaSmlouva
{
    int inter = 0, ident = 0, interZ = 0, vedouci = 0;
    QString nastup;
    QDate datum;
    Currency cena, zalohaKc, platba, doplatekKc, provizeCK;
    QDate zalohaDo, zalohaZ, doplatekDo, doplatekZ;
    QVariant pozn1, vs;           // NULL stays NULL
    bool vlDoprava = false, internet = false;
    QString ck;
};

void vlozSmlouvu(Database &d, const NovaSmlouva &s)
{
    d.Execute("insert into K_Smlouva (Inter, Ident, InterZ, InterZak, Nastup, Datum, Cena, ZalohaKc, ZalohaDo, "
              "ZalohaZ, Platba, DoplatekKc, DoplatekDo, DoplatekZ, Pozn1, Pozn2, Pozn3, VlDoprava, CK, ProvizeCK, "
              "Internet, VS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, ?, ?)",
              {s.inter, s.ident, s.interZ, s.vedouci, TextDoDb(s.nastup), s.datum, CastkaDoDb(s.cena),
               CastkaDoDb(s.zalohaKc), DatumDoDb(s.zalohaDo), DatumDoDb(s.zalohaZ), CastkaDoDb(s.platba),
               CastkaDoDb(s.doplatekKc), DatumDoDb(s.doplatekDo), DatumDoDb(s.doplatekZ), s.pozn1,
               s.vlDoprava ? 1 : 0, TextDoDb(s.ck), CastkaDoDb(s.provizeCK), s.internet ? 1 : 0, s.vs});
}

// An amount to write where Ulozeno was stored: the stored value (a NULL, all its places) while
// the amount given reads as it, else the amount given.
QVariant castka(const QVariant &Ulozeno, Currency Castka)
{
    const Currency ulozena = Currency::fromVariant(Ulozeno);
    return PuvodniHodnota<QVariant>(Ulozeno, ulozena.toSqlText()).Hodnota(Castka.toSqlText(), CastkaDoDb(Castka));
}

// A traveller's row as it was stored on the contract.
struct UlozenyCestujici
{
    QString skupina, nastMisto;
    QVariant cena, sleva, pojisteni;
    QVariant skupinaUlozena, nastMistoUlozene;   // as stored, a NULL too
};

// The travellers of a contract, numbered from 0 in their order. A customer who travelled on it
// before keeps what the grid still shows of his row as stored (a NULL among them): his group and
// boarding place while the cells read as them (BunkaKUlozeni), his price and discount while they
// are the stored amounts, his insurance while it is ticked as stored; of a traveller whose
// changed cells the editor names (zmeneno), every other cell keeps what is stored now. Another
// value is stored as given, an empty text empty.
void vlozCestujici(Database &d, int Smlouva, const QList<CestujiciSmlouvy> &Cestujici,
                   const QHash<int, UlozenyCestujici> &Ulozene = {})
{
    QList<QVariantList> radky;
    for (const CestujiciSmlouvy &c : Cestujici) {
        const auto i = Ulozene.constFind(c.interZak);
        const bool ulozen = i != Ulozene.cend();
        const UlozenyCestujici u = ulozen ? *i : UlozenyCestujici{};
        // A cell the editor says the clerk left keeps what is stored now, another station's too.
        const auto hodnota = [&](const char *Sloupec, const QVariant &Ulozena, const QVariant &Dana) {
            return ulozen && c.zmeneno && !c.zmeneno->contains(Sloupec) ? Ulozena : Dana;
        };
        radky.append({Smlouva, int(radky.size()), c.interZak,
                      hodnota("Cena", u.cena, ulozen ? castka(u.cena, c.cena) : CastkaDoDb(c.cena)),
                      hodnota("Sleva", u.sleva, ulozen ? castka(u.sleva, c.sleva) : CastkaDoDb(c.sleva)),
                      hodnota("Skupina", u.skupinaUlozena,
                              ulozen ? QVariant(BunkaKUlozeni(u.skupina, c.skupina)) : TextDoDb(c.skupina)),
                      hodnota("Pojisteni", u.pojisteni,
                              (ulozen ? PuvodniVolba(u.pojisteni) : PuvodniVolba()).Hodnota(c.pojisteni)),
                      hodnota("NastMisto", u.nastMistoUlozene,
                              ulozen ? QVariant(BunkaKUlozeni(u.nastMisto, c.nastMisto)) : TextDoDb(c.nastMisto))});
    }
    d.VlozRadky("K_SmlouvaCestujici", {"Inter", "Poradi", "InterZak", "Cena", "Sleva", "Skupina", "Pojisteni", "NastMisto"},
                radky);
}

// Price or discount items of a contract, each {customer, ident}, numbered from Od in their order.
void vlozPolozky(Database &d, DruhPolozky Druh, int Smlouva, const QList<std::pair<int, int>> &Polozky, int Od)
{
    QList<QVariantList> radky;
    for (const auto &[zakaznik, ident] : Polozky)
        radky.append({Smlouva, zakaznik, Od + int(radky.size()), ident});
    d.VlozRadky(tabulka(Druh, true), {"Inter", "InterZak", "Poradi", "Ident"}, radky);
}

// The agency a save writes, still in the register: an abbreviation renamed or deleted since the
// clerk chose it would leave the contract without its agency. On the server its row is held to
// the commit, so that a rename or deletion under way is waited for.
void drzCK(Database &d, const QString &Zkratka)
{
    QSqlQuery q = d.OpenRecordset(QString("select Inter from F_ProvCK where trim(Zkratka)=?") +
                                      (d.zamykaRadky() ? " for share" : ""),
                                  {Zkratka.trimmed()});
    if (!q.next())
        throw KelvorError(Chyba::ZadnyRadek, "frmPrihlaska",
                          QString("Cestovní kancelář „%1“ již v číselníku není.").arg(Zkratka.trimmed()));
}

} // namespace

UlozenaSmlouva ZapisSmlouvu(Database &d, const SmlouvaKUlozeni &s)
{
    const QString chybi = KontrolaCestujicich(s.cestujici);
    if (!chybi.isEmpty())
        throw KelvorError(Chyba::Neplatne, "frmPrihlaska", chybi);
    // A customer travels once on the contract.
    QSet<int> naTeto;
    for (const CestujiciSmlouvy &c : s.cestujici) {
        if (naTeto.contains(c.interZak))
            throw KelvorError(Chyba::Neplatne, "frmPrihlaska",
                              QString("Zákazník je již naveden (cestující na řádku %1).").arg(c.radek));
        naTeto << c.interZak;
    }
    UlozenaSmlouva u;
    const QDate dnes = Clock::today();
    u.datum = !s.datum.isValid() || s.datum > dnes ? dnes : s.datum;

    Transakce t(d);
    if ((s.nova || s.zmeneno.contains("CK")) && !s.ck.trimmed().isEmpty())
        drzCK(d, s.ck);
    // The stored tour and leader: the contract's row names them only when they change.
    QSqlRecord ulozena;
    if (!s.nova) {
        QSqlQuery q = d.OpenRecordset("select InterZ, InterZak from K_Smlouva where Inter=?", {s.inter});
        if (q.next())
            ulozena = q.record();
    }
    const int puvodniZajezd = ulozena.value("InterZ").toInt();
    // The tours' rows are touched only at the end of the save, so that no station saving on the
    // tour waits for this one's round trips. What is read of them before is read as committed.
    const QVariant typ = s.interZ ? d.Scalar("select Typ from K_Katalog where Inter=?", {s.interZ}) : QVariant();
    // A tour cancelled since it was chosen takes no contract; a contract that keeps its
    // former tour keeps it. Asked again under the tour's lock at the end.
    const bool naZajezd = s.interZ != 0 && (s.nova || puvodniZajezd != s.interZ);
    static const char *const ZajezdNeni = "Zájezd již v katalogu není.";
    if (naZajezd && !typ.isValid())
        throw KelvorError(Chyba::ZadnyRadek, "frmPrihlaska", ZajezdNeni);
    const bool vlastni = !typ.isValid() || typ.toString().trimmed() == "Z";
    const bool sAgenturou = !s.ck.trimmed().isEmpty();

    QList<int> zakaznici;
    for (const CestujiciSmlouvy &c : s.cestujici)
        zakaznici << c.interZak;
    // The travellers stored on the contract, and those of them stored on this tour.
    QSet<int> ulozeni;
    QHash<int, UlozenyCestujici> radky;
    {
        QSqlQuery q = d.OpenRecordset("select InterZak, Skupina, NastMisto, Cena, Sleva, Pojisteni "
                                      "from K_SmlouvaCestujici where Inter=?", {s.inter});
        while (q.next()) {
            if (puvodniZajezd == s.interZ)
                ulozeni << q.value(0).toInt();
            radky.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString(), q.value(3), q.value(4),
                                              q.value(5), q.value(1), q.value(2)});
        }
    }
    QHash<int, QString> druhy;
    QSqlQuery z = d.OpenRecordset("select Inter, Druh from F_Zakaz where " + d.vSeznamu("Inter"),
                                  {QVariant(QVariantList(zakaznici.cbegin(), zakaznici.cend()))});
    while (z.next())
        druhy.insert(z.value(0).toInt(), z.value(1).toString());

    // The writes go to the server together, in the round trips of the reads and checks among them.
    DavkaPrikazu davka(d);
    d.Execute("delete from K_SmlouvaCestujici where Inter=?", {s.inter});
    const int vedouci = s.cestujici.isEmpty() ? 0 : s.cestujici.first().interZak;
    vlozCestujici(d, s.inter, s.cestujici, radky);

    // The balance follows the price and the deposit; while both stay as stored, so does it.
    bool doplatek = s.nova;
    if (s.nova) {
        vlozSmlouvu(d, {.inter = s.inter, .ident = u.ident, .interZ = s.interZ, .vedouci = vedouci, .nastup = {},
                        .datum = dnes, .cena = s.cena, .zalohaKc = s.zalohaKc, .platba = s.platba,
                        .doplatekKc = s.doplatekKc, .provizeCK = s.provizeCK, .zalohaDo = s.zalohaDo,
                        .zalohaZ = s.zalohaZ, .doplatekDo = s.doplatekDo, .doplatekZ = s.doplatekZ,
                        .pozn1 = TextDoDb(s.pozn1), .vs = TextDoDb(s.vs), .vlDoprava = s.vlDoprava, .internet = false,
                        .ck = s.ck});
    } else {
        // Only what the clerk changed is written: what another station stored meanwhile in the
        // other columns stays (an agency renamed there, a date in a form the boxes cannot show).
        // The paid sum belongs to the payments, and the balance to the rule that follows it from
        // the price and deposit as stored now. The boarding place is the web order's, which the
        // editor does not show. Pozn2 and Pozn3 are emptied by every save.
        ZmenyRadku z("K_Smlouva", "Inter", s.inter);
        z.Nastav("InterZ", s.interZ, s.interZ != puvodniZajezd);
        z.Nastav("InterZak", vedouci, vedouci != ulozena.value("InterZak").toInt());
        const QList<std::pair<const char *, QVariant>> pole = {
            {"Cena", CastkaDoDb(s.cena)}, {"ZalohaKc", CastkaDoDb(s.zalohaKc)}, {"ZalohaDo", DatumDoDb(s.zalohaDo)},
            {"ZalohaZ", DatumDoDb(s.zalohaZ)}, {"DoplatekDo", DatumDoDb(s.doplatekDo)},
            {"DoplatekZ", DatumDoDb(s.doplatekZ)}, {"Pozn1", s.pozn1}, {"VlDoprava", s.vlDoprava ? 1 : 0},
            {"CK", s.ck}, {"ProvizeCK", CastkaDoDb(s.provizeCK)}, {"VS", s.vs}};
        for (const auto &[sloupec, hodnota] : pole)
            z.Nastav(sloupec, hodnota, s.zmeneno.contains(sloupec));
        z.Nastav("Pozn2", QString(""));
        z.Nastav("Pozn3", QString(""));
        doplatek = z.Nastaveno("Cena") || z.Nastaveno("ZalohaKc");
        // Asked inside the batch: the writes so far go with it, and it says whether the contract is still there.
        if (!z.Uloz(d))
            throw KelvorError(Chyba::ZadnyRadek, "frmPrihlaska", "Smlouva již v databázi není.");
    }
    if (doplatek)
        PrepoctiDoplatek(d, s.inter);

    // The items of all travellers, numbered through in the order of the travellers.
    for (DruhPolozky druh : {DruhPolozky::Cena, DruhPolozky::Sleva}) {
        d.Execute("delete from " + tabulka(druh, true) + " where Inter=?", {s.inter});
        QList<std::pair<int, int>> polozky;
        for (const CestujiciSmlouvy &c : s.cestujici)
            for (int ident : druh == DruhPolozky::Cena ? c.ceny : c.slevy)
                polozky.append({c.interZak, ident});
        vlozPolozky(d, druh, s.inter, polozky, 0);
    }

    // The tours last: each locked and recounted from the stored travellers, this save's with
    // them, in the order of their keys, so that two stations never wait for each other; a
    // station that held a tour meanwhile has committed its travellers when the count runs.
    QList<int> zajezdy{s.interZ};
    if (puvodniZajezd != s.interZ)
        zajezdy << puvodniZajezd;
    zajezdy.removeAll(0);
    std::sort(zajezdy.begin(), zajezdy.end());
    for (int z : zajezdy)
        PrepoctiZajezd(d, z);
    // The customers after the tours, in the order of their keys, as the web import takes them,
    // so that two saves sharing customers never wait for each other crosswise.
    std::sort(zakaznici.begin(), zakaznici.end());
    for (int zakaznik : zakaznici) {
        if (zakaznik == vedouci)
            OznacVedouciho(d, zakaznik);
        OznacCestu(d, zakaznik, u.datum.year(), DruhZakaznika(vlastni, sAgenturou, druhy.value(zakaznik)));
    }
    // Under the tour's lock, in the round trip of the writes: whether the tour is still there
    // (kind 0), which travellers another station has put on another contract of it since they
    // were picked (1; a customer stored on the contract for the tour stays), and which customers
    // are still stored (2). Their rows, written just above, are held to the commit, and the
    // customer register locks a customer's row before it looks for his contracts: a deletion
    // under way has been waited for and is seen here, and one that follows finds him on this
    // contract.
    const QVariant seznam = QVariantList(zakaznici.cbegin(), zakaznici.cend());
    bool zajezdJe = false;
    QSet<int> naJine, ulozeniZakaznici;
    QSqlQuery jinde = d.OpenRecordset("select 1, c.InterZak from K_Smlouva s, K_SmlouvaCestujici c where s.Inter=c.Inter "
                                      "and s.InterZ=? and s.Inter<>? and " + d.vSeznamu("c.InterZak") +
                                      " union all select 0, 0 from K_Katalog where Inter=?"
                                      " union all select 2, Inter from F_Zakaz where " + d.vSeznamu("Inter"),
                                      {s.interZ, s.inter, seznam, s.interZ, seznam});
    while (jinde.next()) {
        const int zakaznik = jinde.value(1).toInt();
        switch (jinde.value(0).toInt()) {
        case 0: zajezdJe = true; break;
        case 1: naJine << zakaznik; break;
        default: ulozeniZakaznici << zakaznik;
        }
    }
    if (naZajezd && !zajezdJe)
        throw KelvorError(Chyba::ZadnyRadek, "frmPrihlaska", ZajezdNeni);
    // A traveller the clerk put on the contract whose customer was deleted meanwhile. One stored
    // on it before keeps his row as the editor showed it, even when his customer is long gone.
    for (const CestujiciSmlouvy &c : s.cestujici)
        if (!radky.contains(c.interZak) && !ulozeniZakaznici.contains(c.interZak))
            throw KelvorError(Chyba::ZadnyRadek, "frmPrihlaska",
                              QString("Zákazník %1 (cestující na řádku %2) již v databázi není.")
                                  .arg(c.jmeno, QString::number(c.radek)).simplified());
    for (const CestujiciSmlouvy &c : s.cestujici)
        if (!ulozeni.contains(c.interZak) && naJine.contains(c.interZak))
            throw KelvorError(Chyba::Neplatne, "frmPrihlaska",
                              QString("Zákazník je již naveden v zájezdu na jiné smlouvě (cestující na řádku %1).")
                                  .arg(c.radek));

    // A traveller taken off, a contract moved or gone to own transport leaves his bed and seat,
    // freed under the tour's lock, so that a rooming or seating saved meanwhile is seen.
    // Nobody leaves a tour that the contract joins.
    const bool odebran = std::any_of(radky.keyBegin(), radky.keyEnd(), [&](int k) { return !naTeto.contains(k); });
    const bool doprava = s.vlDoprava && ulozena.value("VlDoprava").toInt() == 0;
    if (puvodniZajezd != 0 && !radky.isEmpty() && (puvodniZajezd != s.interZ || odebran || doprava))
        UvolniMistaOdjetych(d, puvodniZajezd);
    // The number last, in the round trip of the writes before it, into the row written above
    // (Citace). What is written after the check goes with the commit, in its round trip.
    if (s.nova) {
        u.ident = DalsiCislo(d, "Smlouva");
        d.Execute("update K_Smlouva set Ident=? where Inter=?", {u.ident, s.inter});
    }
    davka.odesliSPotvrzenim(t);
    return u;
}

void ZapisWebovouSmlouvu(Database &d, const WebovaSmlouva &s)
{
    const Currency cena = s.cenaCestujiciho * double(s.cestujici.size());
    Transakce t(d);
    // A customer travels once on a contract, as the contract's own save holds.
    for (qsizetype i = 1; i < s.cestujici.size(); ++i)
        if (s.cestujici.indexOf(s.cestujici[i]) < i)
            throw KelvorError(Chyba::Neplatne, "ImportObjednavek",
                              QString("Zákazník je již naveden (cestující na řádku %1).").arg(i + 1));
    // The contract, its items and its travellers go to the server in one round trip.
    DavkaPrikazu davka(d);
    // A web order: no deposit, nothing paid, the whole price as the balance.
    vlozSmlouvu(d, {.inter = s.inter, .ident = s.ident, .interZ = s.interZ, .vedouci = s.vedouci, .nastup = s.nastup,
                    .datum = s.datum, .cena = cena, .zalohaKc = {}, .platba = {}, .doplatekKc = cena, .provizeCK = {},
                    .zalohaDo = s.zalohaDo, .zalohaZ = {}, .doplatekDo = s.doplatekDo, .doplatekZ = {},
                    .pozn1 = s.pozn1, .vs = QVariant(QMetaType::fromType<QString>()), .vlDoprava = false,
                    .internet = true, .ck = {}});
    QList<std::pair<int, int>> polozky;
    for (int ident : s.polozky)
        for (int zakaznik : s.cestujici)
            polozky.append({zakaznik, ident});
    vlozPolozky(d, DruhPolozky::Cena, s.inter, polozky, 1);
    QList<CestujiciSmlouvy> cestujici;
    for (int zakaznik : s.cestujici) {
        CestujiciSmlouvy c;
        c.interZak = zakaznik;
        c.cena = s.cenaCestujiciho;
        c.nastMisto = s.nastup;
        cestujici << c;
    }
    vlozCestujici(d, s.inter, cestujici);
    davka.odesliSPotvrzenim(t);
}

bool SmlouvaZInternetu(Database &d, int Smlouva)
{
    return d.Scalar("select Internet from K_Smlouva where Inter=?", {Smlouva}).toInt() != 0;
}

void OznacZpracovanou(Database &d, int Smlouva)
{
    d.Execute("update K_Smlouva set Internet=0 where Inter=?", {Smlouva});
}

bool SmlouvaUlozena(Database &d, int Smlouva)
{
    return d.Scalar("select count(*) from K_Smlouva where Inter=?", {Smlouva}).toInt() > 0;
}

void PrepoctiDoplatek(Database &d, int Smlouva)
{
    // Rounded as an amount holds it: SQLite computes in binary reals, and 1 000,30 less 1 000,30
    // paid in parts must be 0, not a trace of the binary fractions.
    d.Execute("update K_Smlouva set DoplatekKc=round(case when COALESCE(Platba,0)=0 then COALESCE(Cena,0)-COALESCE(ZalohaKc,0) "
              "else COALESCE(Cena,0)-Platba end, 4) where Inter=?", {Smlouva});
}

void PripoctiPlatbuSmlouvy(Database &d, int Smlouva, Currency Castka)
{
    d.Execute("update K_Smlouva set Platba=round(COALESCE(Platba,0)+?, 4) where Inter=?", {Castka.toSqlText(), Smlouva});
    PrepoctiDoplatek(d, Smlouva);
}

void NastavPlatbuSmlouvy(Database &d, int Smlouva, const QString &Soucet, const QVariantList &Hodnoty)
{
    d.Execute("update K_Smlouva set Platba=round(" + Soucet + ", 4) where Inter=?", Hodnoty + QVariantList{Smlouva});
}

void CislujSmlouvy(Database &d, int Prvni, const QList<int> &Smlouvy)
{
    for (qsizetype k = 0; k < Smlouvy.size(); ++k)
        d.Execute("update K_Smlouva set Ident=? where Inter=?", {Prvni + int(k), Smlouvy[k]});
}

VariabilniSymbol PridelVS(Database &d, int Smlouva)
{
    Transakce t(d);
    VariabilniSymbol v;
    v.vs = QString::number(std::max(DalsiCislo(d, "SmlouvaVS"), 0));
    v.duplicita = d.Scalar("select count(*) from K_Smlouva where VS=?", {v.vs}).toInt() > 0;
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
    if (!Podminka.isEmpty()) {
        kde << "(" + Podminka + ")";
    } else if (Zajezd >= 1) {
        kde << "K_Smlouva.InterZ=?";
        q.hodnoty << Zajezd;
    }
    if (Internet && (Zajezd < 1 || !Podminka.isEmpty()))
        kde << "K_Smlouva.Internet<>0";
    if (Podminka.isEmpty() && Zajezd < 1 && Mez > 0) {
        const QString pocet = "select count(*) from K_Smlouva" +
                              QString(kde.isEmpty() ? "" : " where " + kde.join(" and "));
        if (d.Scalar(pocet).toInt() > Mez) {
            kde << "K_Katalog.\"do\">=?";
            q.hodnoty << Od;
            q.orez = true;
        }
    }
    if (!kde.isEmpty())
        q.sql += "where " + kde.join(" and ") + " ";
    q.sql += SeradPodle({"K_Smlouva.Ident", "K_Smlouva.Inter"});
    return q;
}

bool ZrusSmlouvu(Database &d, int Smlouva)
{
    Transakce t(d);
    const QVariant zajezd = d.Scalar("select InterZ from K_Smlouva where Inter=?", {Smlouva});
    if (!zajezd.isValid())
        return false;
    // Locked before the travellers go, so that a rooming or seating saved meanwhile is freed too;
    // all of it goes with the commit, in its round trip, so the tour is held only while the
    // server runs it.
    DavkaPrikazu davka(d);
    ZamkniZajezd(d, zajezd.toInt());
    for (const char *tabulka : {"K_Smlouva", "K_SmlouvaCeny", "K_SmlouvaSlevy", "K_SmlouvaCestujici"})
        d.Execute(QString("delete from %1 where Inter=?").arg(tabulka), {Smlouva});
    UvolniMistaOdjetych(d, zajezd.toInt());
    PrepoctiZajezd(d, zajezd.toInt(), true);
    davka.odesliSPotvrzenim(t);
    return true;
}

void SmazSmlouvyZajezdu(Database &d, int Zajezd)
{
    for (const char *tabulka : {"K_SmlouvaCestujici", "K_SmlouvaCeny", "K_SmlouvaSlevy"})
        d.Execute(QString("delete from %1 where inter in (select inter from K_Smlouva where interz=?)").arg(tabulka), {Zajezd});
    d.Execute("delete from K_Smlouva where interz=?", {Zajezd});
}

void NastavCKSmluv(Database &d, const QVariantList &Smlouvy, const QString &Zkratka)
{
    for (const QVariant &s : Smlouvy)
        d.Execute("update K_Smlouva set CK=? where inter=?", {Zkratka, s});
}
