#include "UlozeniFaktury.h"
#include "CastkyFaktury.h"
#include "DataFaktury.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/KelvorError.h"
#include <QHash>
#include <QSqlQuery>

using namespace RadekFaktury;

namespace {

const char *const Zdroj = "UlozFakturu";

// A stored line: its columns in the order of the cells.
using UlozenyRadek = QVariantList;

// The values of one line in the order of the columns of the insert below. Ulozeny: the line as
// stored, when it is one; Zobrazeny: its cells as the editor showed them for it, when given. A
// cell that still shows its stored value gives it as stored (an amount whole, a NULL as NULL);
// the amounts that the line rule computes stay as stored while its inputs and the invoice
// discount (Sleva) are unchanged, and the quantity with them.
QVariantList hodnotyRadku(const QStringList &r, const UlozenyRadek *Ulozeny, const QStringList *Zobrazeny, bool Sleva)
{
    auto radek = [&] { return "Řádek " + r[Radek] + ": "; };
    auto cislo = [&](int c, const char *pole) {
        const std::optional<Currency> v = CastkaPole(r[c]);
        if (!v)
            throw KelvorError(Chyba::Neplatne, Zdroj, radek() + ChybaCastky(pole, r[c]));
        return *v;
    };
    const auto ulozena = [&](int c) {
        return Ulozeny && r[c] == (Zobrazeny ? (*Zobrazeny)[c] : TextBunkyRadku(c, (*Ulozeny)[c]));
    };
    // The inputs of each computed amount: the price after the discount, the amount, its VAT.
    const bool slevaBezZmeny = Sleva && ulozena(KcMJ);
    const bool kcBezZmeny = slevaBezZmeny && ulozena(Mnozstvi);
    const bool danBezZmeny = kcBezZmeny && ulozena(ProcDane);
    const auto hodnota = [&](int c, auto Precti) {
        const bool vstupy = (c == KcSleva && slevaBezZmeny) || (c == Kc && kcBezZmeny) || (c == KcDan && danBezZmeny);
        // An amount computed anew was computed from the quantity as shown (a services line
        // shows 1): the line keeps the quantity its amount was made of.
        const bool vstupPrepoctu = c == Mnozstvi && !kcBezZmeny;
        if ((ulozena(c) && !vstupPrepoctu) || vstupy)
            return (*Ulozeny)[c];
        return QVariant(Precti());
    };
    const auto castka = [&](int c, const char *pole) { return hodnota(c, [&] { return CastkaDoDb(cislo(c, pole)); }); };
    const auto text = [&](int c) { return hodnota(c, [&] { return r[c]; }); };
    const QVariant provedeni = hodnota(Provedeni, [&] {
        if (r[Provedeni].trimmed().isEmpty())
            return QVariant(QMetaType::fromType<int>());
        const std::optional<int> p = CisloPole(r[Provedeni]);
        if (!p || *p < 0 || *p > 255)
            throw KelvorError(Chyba::Neplatne, Zdroj, radek() + ChybaCisla("Provedení", 0, 255));
        return QVariant(*p);
    });
    return {r[Inter].toInt(), r[Radek].toInt(), text(Ident), provedeni, text(Pozn),
            hodnota(Mnozstvi, [&] { return cislo(Mnozstvi, "Množství").toDouble(); }), text(MJ),
            castka(KcMJ, "Cena"), castka(KcSleva, "Cena po slevě"),
            hodnota(ProcDane, [&] { return SazbaBunky(r[ProcDane]); }), castka(KcDan, "Daň"), castka(Kc, "Částka")};
}

} // namespace

QString KontrolaRadkuFaktury(const QList<QStringList> &Radky)
{
    for (const QStringList &r : Radky)
        if (!r[Ident].trimmed().isEmpty() && r[Provedeni].trimmed().isEmpty())
            return "Pozor! Pokud je naveden kód zboží je nutné zadat provední";
    return {};
}

std::optional<HlavickaFaktury> NactiHlavickuFaktury(Database &d, int Inter)
{
    QSqlQuery q = d.OpenRecordset("select * from F_VyfA where Inter = ?", {Inter});
    if (!q.next())
        return std::nullopt;
    const auto t = [&q](const char *sloupec) { return q.value(sloupec).toString(); };
    // NULL stays a null text, apart from a stored empty one.
    const auto textNeboNull = [&q](const char *sloupec) {
        const QVariant v = q.value(sloupec);
        return v.isNull() ? QString() : v.toString().isNull() ? QString("") : v.toString();
    };
    const auto castka = [&q](const char *sloupec) { return Currency::fromVariant(q.value(sloupec)); };
    HlavickaFaktury h;
    h.Inter = Inter;
    h.Faktura = t("Faktura");
    h.Ico = t("ICO");
    h.Dic = t("DIC");
    h.Nazev = t("Nazev");
    h.Jmeno = t("Jmeno");
    h.Ulice = t("Ulice");
    h.Mesto = t("Mesto");
    h.Psc = t("PSC");
    h.DVystav = DatumZDb(q.value("DVystav"));
    h.DDan = DatumZDb(q.value("DDan"));
    h.DSplat = DatumZDb(q.value("DSplat"));
    h.Smlouva = t("Smlouva");
    h.Ks = t("KS");
    h.PredUcet = t("PredUcet");
    h.Ucet = t("Ucet");
    h.KodB = t("KodB");
    h.Banka = t("Banka");
    h.FUhrady = t("FUhrady");
    h.ZpDopravy = t("ZpDopravy");
    h.Prijemce = t("Prijemce");
    h.MUrceni = t("MUrceni");
    h.Pozn = t("Pozn");
    h.Sleva = q.value("Sleva").toInt();
    h.Zaloha = t("Zaloha");
    h.ZalohaKc = castka("ZalohaKc");
    h.Kc = castka("Kc");
    h.KcDan = castka("KcDan");
    h.Skupina = t("Skupina");
    h.TypFa = textNeboNull("TypFa");
    h.Registrace = t("Registrace");
    h.DruhFa = textNeboNull("DruhFa");
    h.Iban = t("iban");
    h.Bic = t("bic");
    return h;
}

QString UlozFakturu(Database &d, const HlavickaFaktury &h, const QList<QStringList> &Radky, bool Nova,
                    const QList<QStringList> &Zobrazene)
{
    const QString chyba = KontrolaRadkuFaktury(Radky);
    if (!chyba.isEmpty())
        throw KelvorError(Chyba::Neplatne, Zdroj, chyba);
    Transakce t(d);
    // The stored lines by their numbers and the stored header's numbers, read before they are
    // replaced.
    QHash<int, UlozenyRadek> ulozene;
    QVariant sleva, kc, kcDan, zalohaKc;
    if (!Nova) {
        QSqlQuery q = d.OpenRecordset(QString("select ") + SloupceRadkuFaktury + " from F_VyfB where Inter=?", {h.Inter});
        while (q.next()) {
            UlozenyRadek u;
            for (int c = 0; c < PocetSloupcu; ++c)
                u << q.value(c);
            ulozene.insert(u[Radek].toInt(), u);
        }
        QSqlQuery a = d.OpenRecordset("select Sleva, Kc, KcDan, ZalohaKc from F_VyfA where Inter=?", {h.Inter});
        if (a.next()) {
            sleva = a.value(0);
            kc = a.value(1);
            kcDan = a.value(2);
            zalohaKc = a.value(3);
        }
    }
    const bool stejnaSleva = !Nova && h.Sleva == sleva.toInt();
    // An amount of the same value is written as stored: a NULL stays NULL.
    const auto castka = [Nova](const QVariant &Ulozena, Currency Castka) {
        return !Nova && Currency::fromVariant(Ulozena) == Castka ? Ulozena : CastkaDoDb(Castka);
    };
    QHash<int, const QStringList *> zobrazene;
    for (const QStringList &r : Zobrazene)
        zobrazene.insert(r[Radek].toInt(), &r);
    QList<QVariantList> radky;
    radky.reserve(Radky.size());
    for (const QStringList &r : Radky) {
        const auto u = ulozene.constFind(r[Radek].toInt());
        radky << hodnotyRadku(r, u == ulozene.cend() ? nullptr : &*u, zobrazene.value(r[Radek].toInt()), stejnaSleva);
    }

    // The columns both statements write, in one order. A null text is a field read as NULL
    // and left as it was: it stays NULL; an empty field is stored empty.
    QVariantList spolecne = {
        h.Faktura.value_or(QString("")), castka(kc, h.Kc), castka(kcDan, h.KcDan), h.Ico, h.Dic, h.Nazev, h.Jmeno,
        h.Ulice, h.Mesto, h.Psc, DatumDoDb(h.DVystav), DatumDoDb(h.DDan), DatumDoDb(h.DSplat), h.Smlouva, h.Ks,
        h.PredUcet, h.Ucet, h.KodB, h.Banka, h.FUhrady, h.ZpDopravy, h.Prijemce, h.MUrceni, h.Pozn,
        stejnaSleva ? sleva : QVariant(h.Sleva), h.Zaloha,
        castka(zalohaKc, h.ZalohaKc), h.Skupina, h.TypFa.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : h.TypFa,
        h.DruhFa, h.Iban, h.Bic};
    QStringList sloupce = QString("Faktura, Kc, KcDan, ICO, DIC, Nazev, Jmeno, Ulice, Mesto, PSC, DVystav, DDan, DSplat, "
                                  "Smlouva, KS, PredUcet, Ucet, KodB, Banka, FUhrady, ZpDopravy, Prijemce, MUrceni, "
                                  "Pozn, Sleva, Zaloha, ZalohaKc, Skupina, TypFa, DruhFa, iban, bic")
                              .split(", ");

    if (Nova) {
        spolecne << h.Inter << Clock::today().year() << 0 << TextDoDb(h.Registrace);
        sloupce << "Inter" << "Rok" << "Zaplaceno" << "Registrace";
        d.Execute("insert into F_VyfA (" + sloupce.join(", ") + ") values ("
                      + QString("?, ").repeated(spolecne.size() - 1) + "?)",
                  spolecne);
    } else {
        // The number of an issue, also one made at another station meanwhile, stays.
        if (!h.Faktura) {
            sloupce.removeFirst();
            spolecne.removeFirst();
        }
        QString sady = sloupce.join("=?, ") + "=?";
        // A type the editor did not show keeps the stored one.
        sady.replace("TypFa=?", "TypFa=coalesce(?, TypFa)");
        spolecne << h.Inter;
        d.Execute("update F_VyfA set " + sady + " where Inter=?", spolecne);
        if (d.RecordsAffected() == 0)
            throw KelvorError(Chyba::ZadnyRadek, Zdroj, "Faktura byla mezitím zrušena. Údaje nebyly uloženy.");
        d.Execute("delete from F_VyfB where Inter=?", {h.Inter});
    }
    d.VlozRadky("F_VyfB", {"Inter", "Radek", "Ident", "Provedeni", "Pozn", "Mnozstvi", "MJ", "KcMJ", "KcSleva", "ProcDane",
                           "KcDan", "Kc"},
                radky);
    const QString cislo = d.Scalar("select Faktura from F_VyfA where Inter=?", {h.Inter}).toString();
    t.commit();
    return cislo;
}

int VystavFakturu(Database &d, int Inter)
{
    Transakce t(d);
    const int rok = Clock::today().year();
    // The invoice's row first, the number last (Citace). An invoice saved last year and issued
    // now is of the year its number is checked in.
    d.Execute("update F_VyfA set Rok = ? where Inter = ? and coalesce(trim(Faktura), '') = ''", {rok, Inter});
    if (d.RecordsAffected() != 1)
        throw KelvorError(Chyba::ZadnyRadek, "VystavFakturu",
                          d.Scalar("select count(*) from F_VyfA where Inter = ?", {Inter}).toInt() > 0
                              ? "Faktura již byla vystavena."
                              : "Faktura byla mezitím zrušena.");
    const int n = DalsiCislo(d, "Faktura");
    const QString cislo = QString::number(n);
    // The number checked and written in one statement, which the commit follows at once.
    d.Execute("update F_VyfA set Faktura = ? where Inter = ? and not exists "
              "(select 1 from F_VyfA where trim(Faktura) = ? and Rok = ?)", {cislo, Inter, cislo, rok});
    if (d.RecordsAffected() != 1)
        throw KelvorError(Chyba::Duplicita, "VystavFakturu",
                          "Faktura s číslem " + cislo + " již existuje. Změňte číselnou řadu v parametrech systému.");
    t.commit();
    return n;
}
