#include "Cenik.h"
#include "core/data/CteniPoli.h"
#include "core/data/Citace.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "core/data/ZmenyRadku.h"
#include "helpers/Chyby.h"
#include "helpers/Kody.h"
#include "helpers/Lib.h"
#include "helpers/SqlText.h"
#include <QSet>
#include <QSqlQuery>

static QString tabulka(bool Slevy)
{
    return Slevy ? "K_Sleva" : "K_Cena";
}

// The text of a price as its cell shows it.
static QString textCeny(const QVariant &Cena)
{
    return Currency::fromVariant(Cena).toText();
}

QList<QStringList> NactiCenik(Database &d, bool Slevy, int Inter)
{
    QList<QStringList> radky;
    QSqlQuery q = d.OpenRecordset("select poradi, ident, popis, cena1, zaklad from " + tabulka(Slevy) +
                                  " Where Interkat=? Order by Poradi", {Inter});
    while (q.next()) {
        // An amount stored with decimals (by the web import, in old data) shows them.
        radky << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             textCeny(q.value(3)),
                             q.value(4).toInt() != 0 ? Zaskrtnuti::Ano : Zaskrtnuti::Ne, StavRadku::Beze};
    }
    return radky;
}

bool PolozkaNaSmlouve(Database &d, bool Slevy, int Ident)
{
    return d.Scalar(QString("select count(*) from ") + (Slevy ? "k_smlouvaslevy" : "k_smlouvaceny") + " where ident=?",
                    {Ident})
               .toInt() > 0;
}

QList<DalsiZajezd> DalsiZajezdy(Database &d, bool Slevy, int Inter, const QString &Stat)
{
    QList<DalsiZajezd> z;
    QSqlQuery q = d.OpenRecordset("select inter, ident, nazev from k_katalog where inter<>? and od>=? and stat=?"
                                  " and inter not in (select distinct interkat from " + tabulka(Slevy) +
                                  " where interkat is not null)" + SeradPodle({"od", "ident", "inter"}),
                                  {Inter, DatumDoDb(Clock::today()), TextDoDb(Stat)});
    while (q.next())
        z.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return z;
}

QStringList PredefinovaneTexty(Database &d)
{
    QStringList t;
    QSqlQuery q = d.OpenRecordset("select hodnota from S_CisB Where ciselnik='textycen' Order By Tridit");
    while (q.next())
        t << q.value(0).toString();
    return t;
}

// The amount of a row as the grid keeps it ("1251", "1250,5").
static Currency castka(const QStringList &r)
{
    const std::optional<Currency> c = CastkaPole(r[CenikCena]);
    if (!c)
        throw KelvorError(Chyba::Neplatne, "frmCenikDefinice",
                          QString("Cena „%1“ položky „%2“ není číslo.").arg(r[CenikCena], r[CenikPopis]));
    return *c;
}

// The table column of each grid column the clerk can edit, with the cell's value to store.
static QVariant hodnotaBunky(const QStringList &r, int Sloupec)
{
    switch (Sloupec) {
    case CenikPopis:
        return TextDoDb(r[CenikPopis]);
    case CenikCena:
        return CastkaDoDb(castka(r));
    default:
        return r[CenikZaklad] == Zaskrtnuti::Ano ? 1 : 0;
    }
}
static const std::pair<int, const char *> SloupceCeniku[] = {
    {CenikPopis, "Popis"}, {CenikCena, "Cena1"}, {CenikZaklad, "Zaklad"}};

void ZapisCenik(Database &d, bool Slevy, int Inter, QList<QStringList> &Radky, const QList<int> &Dalsi,
                const QList<QList<int>> &Upravene)
{
    QList<QStringList> radky = Radky;
    Transakce t(d);
    // Deleted again here: a contract may have ticked an item since the delete was allowed.
    for (const QStringList &r : radky)
        if (r[CenikStav] == StavRadku::Smazany && !r[CenikIdent].isEmpty() &&
            PolozkaNaSmlouve(d, Slevy, r[CenikIdent].toInt()))
            throw KelvorError(Chyba::Neplatne, "frmCenikDefinice",
                              QString("Položka „%1“ je uvedena u zákazníků zájezdu. Nelze smazat.").arg(r[CenikPopis]));
    // Every new key in one update before any item's row is written: the counters come before
    // every other lock (core/data/Citace.h).
    int novych = 0, zustava = 0;
    for (const QStringList &r : radky)
        if (r[CenikStav] != StavRadku::Smazany) {
            ++zustava;
            novych += r[CenikIdent].isEmpty();
        }
    novych += zustava * int(Dalsi.size());
    int klic = novych > 0 ? DalsiCisla(d, {{"Inter", novych}}).first() : 0;
    for (const QStringList &r : std::as_const(radky))
        if (r[CenikStav] == StavRadku::Smazany && !r[CenikIdent].isEmpty())
            d.Execute("Delete from " + tabulka(Slevy) + " where InterKat=? and Ident=?", {Inter, r[CenikIdent].toInt()});
    // The places of the tour's items now, another station's new ones too.
    QSet<int> zabrana;
    QSqlQuery q = d.OpenRecordset("select Poradi from " + tabulka(Slevy) + " where InterKat=?", {Inter});
    while (q.next())
        zabrana.insert(q.value(0).toInt());
    // A stored item keeps its place and gets only the cells the clerk committed, so that what
    // another station wrote in the others stays; a new one takes its row's place, or the next
    // free one after the place before it.
    int misto = 0;
    for (int i = 0; i < radky.size(); ++i) {
        QStringList &r = radky[i];
        if (r[CenikStav] == StavRadku::Smazany)
            continue;
        if (!r[CenikIdent].isEmpty()) {
            misto = std::max(misto, r[CenikPoradi].toInt());
            if (r[CenikStav] == StavRadku::Beze)
                continue;
            ZmenyRadku z(tabulka(Slevy), {{"InterKat", Inter}, {"Ident", r[CenikIdent].toInt()}});
            for (const auto &[sloupec, nazev] : SloupceCeniku)
                z.Nastav(nazev, hodnotaBunky(r, sloupec), i >= Upravene.size() || Upravene[i].contains(sloupec));
            // An item another station deleted meanwhile: the clerk's edit is told, never lost.
            if (!z.Uloz(d))
                throw KelvorError(Chyba::ZadnyRadek, "frmCenikDefinice",
                                  QString("Položka „%1“ byla mezitím smazána na jiné stanici. Údaje nebyly uloženy.")
                                      .arg(r[CenikPopis]));
            continue;
        }
        misto = std::max(i + 1, misto + 1);
        while (zabrana.contains(misto))
            ++misto;
        zabrana.insert(misto);
        r[CenikPoradi] = QString::number(misto);
        r[CenikIdent] = QString::number(klic++);
        d.Execute("Insert into " + tabulka(Slevy) + " (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) values (?, ?, ?, ?, ?, ?)",
                  {Inter, misto, r[CenikIdent].toInt(), hodnotaBunky(r, CenikPopis), hodnotaBunky(r, CenikCena),
                   hodnotaBunky(r, CenikZaklad)});
    }
    // The further tours get the items as this tour now holds them.
    for (int cil : Dalsi)
        for (const QStringList &r : std::as_const(radky))
            if (r[CenikStav] != StavRadku::Smazany)
                d.Execute(QString("insert into %1 (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) select ?, ?, ?, Popis, "
                                  "Cena1, Zaklad from %1 where InterKat=? and Ident=?")
                              .arg(tabulka(Slevy)),
                          {cil, r[CenikPoradi].toInt(), klic++, Inter, r[CenikIdent].toInt()});
    t.commit();
    for (QStringList &r : radky)
        if (r[CenikStav] != StavRadku::Smazany)
            r[CenikStav] = StavRadku::Beze;
    Radky = radky;
}

int PolozkaCeniku(Database &d, int Inter, const QString &Popis, Currency Cena)
{
    const QString hledej = "select Ident from K_Cena where InterKat=? and Popis=? and Cena1=? order by Poradi";
    const QVariantList hodnoty{Inter, Popis, Cena.toSqlText()};
    QVariant ident = d.Scalar(hledej, hodnoty);
    if (ident.isValid() && !ident.isNull())
        return ident.toInt();
    Transakce t(d);
    const int novy = NoveInter(d);
    // The place after the last one taken by the insert itself: no read, so that on the server
    // it goes with the caller's batch.
    d.Execute("insert into K_Cena (InterKat, Poradi, Ident, Popis, Cena1, Zaklad) "
              "select ?, coalesce(max(Poradi), 0) + 1, ?, ?, ?, 0 from K_Cena where InterKat=?",
              {Inter, novy, Popis, Cena.toSqlText(), Inter});
    t.commit();
    return novy;
}
