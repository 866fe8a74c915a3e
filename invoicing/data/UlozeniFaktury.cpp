#include "UlozeniFaktury.h"
#include "CastkyFaktury.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/KelvorError.h"
#include <QSqlQuery>

using namespace RadekFaktury;

namespace {

const char *const Zdroj = "UlozFakturu";

// The values of one line in the order of the columns of the insert below.
QVariantList hodnotyRadku(const QStringList &r)
{
    auto radek = [&] { return "Řádek " + r[Radek] + ": "; };
    auto cislo = [&](int c, const char *pole) {
        const std::optional<Currency> v = CastkaPole(r[c]);
        if (!v)
            throw KelvorError(Chyba::Neplatne, Zdroj, radek() + ChybaCastky(pole, r[c]));
        return *v;
    };
    QVariant provedeni(QMetaType::fromType<int>());
    if (!r[Provedeni].trimmed().isEmpty()) {
        const std::optional<int> p = CisloPole(r[Provedeni]);
        if (!p || *p < 0 || *p > 255)
            throw KelvorError(Chyba::Neplatne, Zdroj, radek() + ChybaCisla("Provedení", 0, 255));
        provedeni = *p;
    }
    // A null cell is one read as NULL and left as it was.
    return {r[Inter].toInt(), r[Radek].toInt(), r[Ident], provedeni, r[Pozn], cislo(Mnozstvi, "Množství").toDouble(),
            r[MJ], CastkaDoDb(cislo(KcMJ, "Cena")),
            CastkaDoDb(cislo(KcSleva, "Cena po slevě")), SazbaBunky(r[ProcDane]), CastkaDoDb(cislo(KcDan, "Daň")),
            CastkaDoDb(cislo(Kc, "Částka"))};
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

QString UlozFakturu(Database &d, const HlavickaFaktury &h, const QList<QStringList> &Radky, bool Nova)
{
    const QString chyba = KontrolaRadkuFaktury(Radky);
    if (!chyba.isEmpty())
        throw KelvorError(Chyba::Neplatne, Zdroj, chyba);
    QList<QVariantList> radky;
    radky.reserve(Radky.size());
    for (const QStringList &r : Radky)
        radky << hodnotyRadku(r);

    // The columns both statements write, in one order. A null text is a field read as NULL
    // and left as it was: it stays NULL; an empty field is stored empty.
    QVariantList spolecne = {
        h.Faktura.value_or(QString("")), CastkaDoDb(h.Kc), CastkaDoDb(h.KcDan), h.Ico, h.Dic, h.Nazev, h.Jmeno,
        h.Ulice, h.Mesto, h.Psc, DatumDoDb(h.DVystav), DatumDoDb(h.DDan), DatumDoDb(h.DSplat), h.Smlouva, h.Ks,
        h.PredUcet, h.Ucet, h.KodB, h.Banka, h.FUhrady, h.ZpDopravy, h.Prijemce, h.MUrceni, h.Pozn, h.Sleva, h.Zaloha,
        CastkaDoDb(h.ZalohaKc), h.Skupina, h.TypFa.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : h.TypFa,
        h.DruhFa, h.Iban, h.Bic};
    QStringList sloupce = QString("Faktura, Kc, KcDan, ICO, DIC, Nazev, Jmeno, Ulice, Mesto, PSC, DVystav, DDan, DSplat, "
                                  "Smlouva, KS, PredUcet, Ucet, KodB, Banka, FUhrady, ZpDopravy, Prijemce, MUrceni, "
                                  "Pozn, Sleva, Zaloha, ZalohaKc, Skupina, TypFa, DruhFa, iban, bic")
                              .split(", ");

    Transakce t(d);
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
    if (d.Scalar("select count(*) from F_VyfA where trim(Faktura) = ? and Rok = ?", {cislo, rok}).toInt() > 0)
        throw KelvorError(Chyba::Duplicita, "VystavFakturu",
                          "Faktura s číslem " + cislo + " již existuje. Změňte číselnou řadu v parametrech systému.");
    d.Execute("update F_VyfA set Faktura = ? where Inter = ?", {cislo, Inter});
    t.commit();
    return n;
}
