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
#include <functional>
#include <tuple>
#include <QSqlQuery>

using namespace RadekFaktury;

namespace {

const char *const Zdroj = "UlozFakturu";

// A stored line: its columns in the order of the cells.
using UlozenyRadek = QVariantList;

// The values of one line in the order of the columns of the insert below. Ulozeny: the line as
// stored now, when it is one; Upravena: whether the clerk edited a cell of it. A cell not edited
// keeps its stored value (an amount whole, a NULL as NULL). The amounts of the line rule are
// computed anew when one of their inputs was edited or the discount (Sleva, when Prepocet) changed,
// from the inputs as written: a quantity not edited as stored now (the editor marks a services
// line's shown 1 edited when it recomputes the line); a new line gives them as its cells show them.
QVariantList hodnotyRadku(const QStringList &r, const UlozenyRadek *Ulozeny, const std::function<bool(int)> &Upravena,
                          bool Prepocet, int Sleva)
{
    auto radek = [&] { return "Řádek " + r[Radek] + ": "; };
    auto cislo = [&](int c, const char *pole) {
        const std::optional<Currency> v = CastkaPole(r[c]);
        if (!v)
            throw KelvorError(Chyba::Neplatne, Zdroj, radek() + ChybaCastky(pole, r[c]));
        return *v;
    };
    const auto hodnota = [&](int c, auto Precti) {
        return Ulozeny && !Upravena(c) ? (*Ulozeny)[c] : QVariant(Precti());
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
    const QVariant kcMJ = castka(KcMJ, "Cena");
    const QVariant procDane = hodnota(ProcDane, [&] { return SazbaBunky(r[ProcDane]); });
    QVariant mnozstvi, kcSleva, kcDan, kc;
    if (Ulozeny && (Prepocet || Upravena(Mnozstvi) || Upravena(KcMJ) || Upravena(ProcDane))) {
        const bool zadane = Upravena(Mnozstvi);
        const Currency m = zadane ? cislo(Mnozstvi, "Množství") : Currency::fromVariant((*Ulozeny)[Mnozstvi]);
        const CastkyRadku k = SpoctiRadek(Currency::fromVariant(kcMJ), m, Sleva, procDane.toDouble());
        mnozstvi = zadane ? QVariant(m.toDouble()) : (*Ulozeny)[Mnozstvi];
        // The price after the discount follows the price and the discount alone.
        kcSleva = Prepocet || Upravena(KcMJ) ? CastkaDoDb(k.KcSleva) : (*Ulozeny)[KcSleva];
        kcDan = CastkaDoDb(k.KcDan);
        kc = CastkaDoDb(k.Kc);
    } else {
        mnozstvi = hodnota(Mnozstvi, [&] { return cislo(Mnozstvi, "Množství").toDouble(); });
        kcSleva = castka(KcSleva, "Cena po slevě");
        kcDan = castka(KcDan, "Daň");
        kc = castka(Kc, "Částka");
    }
    return {r[Inter].toInt(), r[Radek].toInt(), text(Ident), provedeni, text(Pozn), mnozstvi, text(MJ), kcMJ, kcSleva,
            procDane, kcDan, kc};
}

// The places of the line's VAT and amount in hodnotyRadku.
constexpr int HodnotaDane = 10, HodnotaCastky = 11;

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
                    const UpravyFaktury *Upravy)
{
    const QString chyba = KontrolaRadkuFaktury(Radky);
    if (!chyba.isEmpty())
        throw KelvorError(Chyba::Neplatne, Zdroj, chyba);
    Transakce t(d);
    // The stored lines by their numbers and the stored discount, read before they are replaced.
    QHash<int, UlozenyRadek> ulozene;
    QVariant sleva;
    if (!Nova) {
        QSqlQuery a = d.OpenRecordset("select Sleva from F_VyfA where Inter=?", {h.Inter});
        if (!a.next())
            throw KelvorError(Chyba::ZadnyRadek, Zdroj, "Faktura byla mezitím zrušena. Údaje nebyly uloženy.");
        sleva = a.value(0);
        a.finish();
        QSqlQuery q = d.OpenRecordset(QString("select ") + SloupceRadkuFaktury + " from F_VyfB where Inter=?", {h.Inter});
        while (q.next()) {
            UlozenyRadek u;
            for (int c = 0; c < PocetSloupcu; ++c)
                u << q.value(c);
            ulozene.insert(u[Radek].toInt(), u);
        }
    }
    // The discount the lines are computed with: the clerk's when he edited it, else the stored one.
    const bool novaSleva = Upravy ? Upravy->Hlavicka.Nastaveno("Sleva") : !Nova && h.Sleva != sleva.toInt();
    const int platnaSleva = Nova || novaSleva ? h.Sleva : sleva.toInt();

    // The lines as written, and whether any differs from the stored ones: then the totals follow
    // from exactly these values.
    QList<QVariantList> radky;
    radky.reserve(Radky.size());
    bool zmenaRadku = Nova || novaSleva || ulozene.size() != Radky.size();
    Currency kc, kcDan;
    for (const QStringList &r : Radky) {
        const int cislo = r[Radek].toInt();
        const auto u = ulozene.constFind(cislo);
        const UlozenyRadek *ulozeny = u == ulozene.cend() ? nullptr : &*u;
        const std::function<bool(int)> upravena = [&](int c) {
            if (Upravy)
                return Upravy->VsechnyRadky || Upravy->Bunky.value(cislo).contains(c);
            return r[c] != TextBunkyRadku(c, (*ulozeny)[c]);
        };
        QVariantList v = hodnotyRadku(r, ulozeny, upravena, novaSleva, platnaSleva);
        if (!zmenaRadku && ulozeny)
            for (int c = Ident; c < RadekFaktury::Inter; ++c)
                zmenaRadku = zmenaRadku || upravena(c);
        zmenaRadku = zmenaRadku || !ulozeny;
        const Currency dan = Currency::fromVariant(v[HodnotaDane]);
        kc += dan + Currency::fromVariant(v[HodnotaCastky]);
        kcDan += dan;
        radky << std::move(v);
    }

    if (Nova) {
        QVariantList hodnoty = {h.Faktura.value_or(QString("")), CastkaDoDb(kc), CastkaDoDb(kcDan), h.Ico, h.Dic,
                                h.Nazev, h.Jmeno, h.Ulice, h.Mesto, h.Psc, DatumDoDb(h.DVystav), DatumDoDb(h.DDan),
                                DatumDoDb(h.DSplat), h.Smlouva, h.Ks, h.PredUcet, h.Ucet, h.KodB, h.Banka, h.FUhrady,
                                h.ZpDopravy, h.Prijemce, h.MUrceni, h.Pozn, h.Sleva, h.Zaloha, CastkaDoDb(h.ZalohaKc),
                                h.Skupina, h.TypFa.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : h.TypFa,
                                h.DruhFa, h.Iban, h.Bic, h.Inter, Clock::today().year(), 0, TextDoDb(h.Registrace)};
        d.Execute("insert into F_VyfA (Faktura, Kc, KcDan, ICO, DIC, Nazev, Jmeno, Ulice, Mesto, PSC, DVystav, DDan, "
                  "DSplat, Smlouva, KS, PredUcet, Ucet, KodB, Banka, FUhrady, ZpDopravy, Prijemce, MUrceni, Pozn, Sleva, "
                  "Zaloha, ZalohaKc, Skupina, TypFa, DruhFa, iban, bic, Inter, Rok, Zaplaceno, Registrace) values (" +
                      QString("?, ").repeated(hodnoty.size() - 1) + "?)",
                  hodnoty);
    } else {
        // The header's fields the clerk edited; a caller that names none gives every field.
        ZmenyRadku z = Upravy ? Upravy->Hlavicka : ZmenyRadku("F_VyfA", "Inter", h.Inter);
        if (!Upravy) {
            // A caller that names no edits: each field that differs from the stored one.
            const HlavickaFaktury u = *NactiHlavickuFaktury(d, h.Inter);
            const auto nastav = [&z](const char *Sloupec, bool Jine, const QVariant &Hodnota) {
                z.Nastav(Sloupec, Hodnota, Jine);
            };
            // The number of an issue, also one made at another station meanwhile, stays.
            if (h.Faktura)
                nastav("Faktura", *h.Faktura != u.Faktura, *h.Faktura);
            const QList<std::tuple<const char *, QString, QString>> texty = {
                {"ICO", h.Ico, u.Ico}, {"DIC", h.Dic, u.Dic}, {"Nazev", h.Nazev, u.Nazev}, {"Jmeno", h.Jmeno, u.Jmeno},
                {"Ulice", h.Ulice, u.Ulice}, {"Mesto", h.Mesto, u.Mesto}, {"PSC", h.Psc, u.Psc},
                {"Smlouva", h.Smlouva, u.Smlouva}, {"KS", h.Ks, u.Ks}, {"PredUcet", h.PredUcet, u.PredUcet},
                {"Ucet", h.Ucet, u.Ucet}, {"KodB", h.KodB, u.KodB}, {"Banka", h.Banka, u.Banka},
                {"FUhrady", h.FUhrady, u.FUhrady}, {"ZpDopravy", h.ZpDopravy, u.ZpDopravy},
                {"Prijemce", h.Prijemce, u.Prijemce}, {"MUrceni", h.MUrceni, u.MUrceni}, {"Pozn", h.Pozn, u.Pozn},
                {"Zaloha", h.Zaloha, u.Zaloha}, {"Skupina", h.Skupina, u.Skupina}, {"DruhFa", h.DruhFa, u.DruhFa},
                {"iban", h.Iban, u.Iban}, {"bic", h.Bic, u.Bic}};
            for (const auto &[sloupec, nova, stara] : texty)
                nastav(sloupec, nova != stara, nova);
            nastav("DVystav", h.DVystav != u.DVystav, DatumDoDb(h.DVystav));
            nastav("DDan", h.DDan != u.DDan, DatumDoDb(h.DDan));
            nastav("DSplat", h.DSplat != u.DSplat, DatumDoDb(h.DSplat));
            nastav("Sleva", h.Sleva != u.Sleva, h.Sleva);
            nastav("ZalohaKc", h.ZalohaKc != u.ZalohaKc, CastkaDoDb(h.ZalohaKc));
            // A type the editor did not show keeps the stored one.
            nastav("TypFa", !h.TypFa.isEmpty() && h.TypFa != u.TypFa, h.TypFa);
        }
        if (zmenaRadku) {
            z.Nastav("Kc", CastkaDoDb(kc));
            z.Nastav("KcDan", CastkaDoDb(kcDan));
        }
        if (!z.Uloz(d))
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
