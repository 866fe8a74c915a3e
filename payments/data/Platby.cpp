#include "Platby.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "contracts/data/DataSmlouvy.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include <QSqlQuery>

const char *TabulkaDokladu(DruhDokladu Druh)
{
    return Druh == DruhDokladu::Prijmovy ? "F_PrijDokl" : "F_VydDokl";
}

DruhDokladu DruhPlatby(const QString &Typ)
{
    return Typ == "V" ? DruhDokladu::Vydajovy : DruhDokladu::Prijmovy;
}

void ZamkniCislovani(Database &d, DruhDokladu Druh)
{
    // Two numbering transactions never share it; plain readers still read.
    d.ZamkniTabulku(TabulkaDokladu(Druh));
}

QVariantList MezeRoku(int Rok)
{
    return {QDate(Rok, 1, 1), QDate(Rok + 1, 1, 1)};
}

static QSqlQuery radek(Database &d, const QString &sql, int Inter, const QString &Chybi)
{
    QSqlQuery q = d.OpenRecordset(sql, {Inter});
    if (!q.next())
        throw KelvorError(Chyba::ZadnyRadek, "frmPlatba", Chybi);
    return q;
}

static const char *const SmlouvaNenalezena = "Smlouva nebyla nalezena.";

bool NactiSmlouvuPlatby(Database &d, UdajePlatby &u)
{
    QSqlQuery s = d.OpenRecordset("select InterZ, Cena, ProvizeCK, Platba from K_Smlouva where Inter=?", {u.InterS});
    if (!s.next())
        return false;
    u.InterZ = s.value(0).toInt();
    u.Cena = Currency::fromVariant(s.value(1));
    u.ProvizeCK = Currency::fromVariant(s.value(2));
    u.Platba = Currency::fromVariant(s.value(3));
    return true;
}

void ZamkniSmlouvu(Database &d, int InterS)
{
    d.ZamkniRadek("K_Smlouva", InterS);
}

UdajePlatby NactiUdajePlatby(Database &d, int InterS, int InterZak)
{
    UdajePlatby u;
    u.InterS = InterS;
    if (!NactiSmlouvuPlatby(d, u))
        throw KelvorError(Chyba::ZadnyRadek, "frmPlatba", SmlouvaNenalezena);
    QSqlQuery z = radek(d, "select Stat, Ident, Nazev, Od, " + d.quoteId("Do") + " from K_Katalog where Inter=?",
                        u.InterZ, "Zájezd smlouvy nebyl nalezen.");
    u.Zajezd = z.value(0).toString().trimmed() + "-" + z.value(1).toString().trimmed() + "  "
               + z.value(2).toString().trimmed();
    u.Termin = "Termín " + DatumZDat(z.value(3)) + " - " + DatumZDat(z.value(4));
    QSqlQuery c = radek(d, "select Titul, Prijmeni, Jmeno, RCislo, Ulice, Mesto, PSC from F_Zakaz where Inter=?",
                        InterZak, "Zákazník, který platí, nebyl nalezen.");
    const QString titul = c.value(0).toString().trimmed().isEmpty() ? QString() : c.value(0).toString() + " ";
    u.Zakaznik = titul + c.value(1).toString() + "  " + c.value(2).toString() + "  (" + c.value(3).toString() + ")";
    u.Jmeno = titul + c.value(1).toString() + " " + c.value(2).toString();
    u.Ulice = c.value(4).toString();
    u.Mesto = c.value(5).toString();
    u.Psc = c.value(6).toString();
    return u;
}

QString KontrolaPlatby(const QString &Typ, Currency Castka, const UdajePlatby &u)
{
    if (Typ != "B" && Castka <= Currency())
        return "Částka platby musí být vyšší než nula.";
    if (Typ == "V") {
        // A refund is limited by what was paid, not by what remains.
        if (u.Platba < Castka)
            return "Částka platby je vyšší něž částka jež byla uhrazena.";
    } else if (u.Zbyva() - Castka < Currency()) {
        return "Částka platby je vyšší něž částka jenž zbývá zaplatit.";
    }
    return {};
}

UlozenaPlatba UlozPlatbu(Database &d, const UdajePlatby &u, const NovaPlatba &p)
{
    if (p.Typ != "P" && p.Typ != "V" && p.Typ != "F" && p.Typ != "B")
        throw KelvorError(Chyba::Neplatne, "frmPlatba", "Neznámý druh platby: " + p.Typ);
    if (!p.Datum.isValid())
        throw KelvorError(Chyba::Neplatne, "frmPlatba", "Špatně zadané datum.");
    const DruhDokladu druh = DruhPlatby(p.Typ);
    // Cut to its column, counted in characters as the engines count them: a character beyond the
    // basic plane is two units of the text and is never split.
    auto text = [](const QString &s, int delka) {
        qsizetype i = 0;
        for (int znaku = 0; znaku < delka && i < s.size(); ++znaku)
            i += s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
        return s.isNull() ? QString("") : s.left(i);
    };
    UlozenaPlatba v;
    // The key before the transaction (Citace).
    v.Inter = NoveInter(d);
    // A cash document's number is drawn by its insert: the year's largest number above 0 in its
    // table plus 1; a bank payment is 0, one without document -1.
    const bool cislovany = p.Typ == "P" || p.Typ == "V";
    const QString tabulka = TabulkaDokladu(druh);
    const QString doklad = cislovany ? "(select COALESCE(max(Doklad),0)+1 from " + tabulka
                                           + " where Doklad>0 and Datum>=? and Datum<?)"
                                     : QString("?");
    const QVariantList hodnotyDokladu = cislovany ? MezeRoku(p.Datum.year()) : QVariantList{p.Typ == "F" ? 0 : -1};
    Transakce t(d);
    ZamkniSmlouvu(d, u.InterS);
    UdajePlatby ted = u;
    if (!NactiSmlouvuPlatby(d, ted))
        throw KelvorError(Chyba::ZadnyRadek, "frmPlatba", SmlouvaNenalezena);
    if (const QString chyba = KontrolaPlatby(p.Typ, p.Castka, ted); !chyba.isEmpty())
        throw KelvorError(Chyba::Neplatne, "frmPlatba", chyba);
    const Currency zmena = druh == DruhDokladu::Vydajovy ? -p.Castka : p.Castka;
    // The contract's sums, the table's lock, the row with its number and the commit go to the
    // server in one round trip: the table, which every numbering station waits for, is held only
    // while the server runs them. The contract's row is locked before it.
    DavkaPrikazu davka(d);
    PripoctiPlatbuSmlouvy(d, u.InterS, zmena);
    if (cislovany)
        ZamkniCislovani(d, druh);
    d.Execute("insert into " + tabulka
                  + " (Inter, Datum, Doklad, InterS, Kc, KcDan, ICO, DIC, Nazev, Jmeno, Ulice, Mesto, PSC, Zajezd,"
                    " Termin, InterZ, Pozn, Storno, VS) values (?, ?, " + doklad
                  + ", ?, ?, 0, '', '', '', ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)",
              QVariantList{v.Inter, p.Datum} + hodnotyDokladu
                  + QVariantList{u.InterS, p.Castka.toSqlText(), text(u.Jmeno, 60), u.Ulice, u.Mesto, u.Psc,
                                 text(u.Zajezd, 80), text(u.Termin, 50), u.InterZ, text(p.Pozn, 50), text(p.VS, 10)});
    davka.odesliSPotvrzenim(t);
    return v;
}

// The payments that count of the contract given twice: live receipts minus live refunds.
static const char *const SoucetPlatebSql =
    "(select COALESCE(sum(Kc),0) from F_PrijDokl where COALESCE(Storno,0)=0 and InterS=?) - "
    "(select COALESCE(sum(Kc),0) from F_VydDokl where COALESCE(Storno,0)=0 and InterS=?)";

Currency SoucetPlateb(Database &d, int InterS)
{
    return Currency::fromVariant(d.Scalar(QString("select ") + SoucetPlatebSql, {InterS, InterS}));
}

std::optional<DokladPlatby> NactiDoklad(Database &d, DruhDokladu Druh, int Inter)
{
    QSqlQuery q = d.OpenRecordset(QString("select Inter, InterS, Doklad, Datum, Kc, Storno from ")
                                      + TabulkaDokladu(Druh) + " where Inter=?",
                                  {Inter});
    if (!q.next())
        return std::nullopt;
    DokladPlatby p;
    p.Inter = q.value(0).toInt();
    p.InterS = q.value(1).toInt();
    p.Doklad = q.value(2).toInt();
    p.Datum = DatumZDb(q.value(3));
    p.Kc = Currency::fromVariant(q.value(4));
    p.Storno = q.value(5).toInt() != 0;
    return p;
}

bool JePosledniVRoce(Database &d, DruhDokladu Druh, const DokladPlatby &p)
{
    return d.Scalar(QString("select count(*) from ") + TabulkaDokladu(Druh)
                        + " where Doklad>? and Datum>=? and Datum<?",
                    QVariantList{p.Doklad} + MezeRoku(p.Datum.year()))
               .toInt()
           == 0;
}

void ZrusPlatbu(Database &d, DruhDokladu Druh, const DokladPlatby &p, bool Smazat)
{
    const QString tabulka = TabulkaDokladu(Druh);
    static const char *const Zmenen = "Doklad byl mezitím změněn na jiné stanici. Nic nebylo změněno, obnovte přehled.";
    Transakce t(d);
    // In the order of every path that writes documents (Platby.h): the contract's row, the
    // document's row, the table. A document whose contract is gone is serialised by its own row.
    if (p.InterS != 0)
        ZamkniSmlouvu(d, p.InterS);
    d.ZamkniRadek(tabulka, p.Inter);
    const std::optional<DokladPlatby> ted = NactiDoklad(d, Druh, p.Inter);
    if (!ted || *ted != p)
        throw KelvorError(Chyba::Neplatne, "Storno", Zmenen);
    // The table last, held only from the round trip of its check (a deletion) or of the commit
    // (a cancel's write): every station that numbers in it waits for it.
    DavkaPrikazu davka(d);
    if (Smazat && p.Doklad > 0) {
        // A deletion frees a number: no other station may number in this table meanwhile.
        ZamkniCislovani(d, Druh);
        if (!JePosledniVRoce(d, Druh, p))
            throw KelvorError(Chyba::Neplatne, "Storno",
                              "Doklad již není poslední v řadě (mezitím byl vystaven další doklad jeho roku), "
                              "a proto jej nelze zrušit. Nic nebylo změněno, obnovte přehled.");
    }
    if (Smazat)
        d.Execute("delete from " + tabulka + " where Inter=?", {p.Inter});
    else
        d.Execute("update " + tabulka + " set InterS=0, InterZ=0, Storno=1 where Inter=?", {p.Inter});
    // The contract's paid sum from the payments that still count, computed by the server.
    if (p.InterS != 0)
        NastavPlatbuSmlouvy(d, p.InterS, SoucetPlatebSql, {p.InterS, p.InterS});
    davka.odesliSPotvrzenim(t);
}
