#include "UlozeniFaktury.h"
#include "CastkyFaktury.h"
#include "core/Citace.h"
#include "core/CteniPoli.h"
#include "core/Database.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/KelvorError.h"

using namespace RadekFaktury;

namespace {

const char *const Zdroj = "UlozFakturu";

// A field's text as typed; an empty one is stored empty, not as no value.
QVariant text(const QString &t)
{
    return t.isNull() ? QString("") : t;
}

QVariant datum(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

QVariant castka(const Currency &c)
{
    return c.toSqlText();
}

// The values of one line in the order of the insert below.
QVariantList hodnotyRadku(const QStringList &r)
{
    auto radek = [&] { return "Řádek " + r[Radek] + ": "; };
    auto cislo = [&](int c, const char *pole) {
        const std::optional<Currency> v = CastkaPole(r[c]);
        if (!v)
            throw KelvorError(Chyba::Neplatne, Zdroj, radek() + ChybaCastky(pole));
        return *v;
    };
    QVariant provedeni(QMetaType::fromType<int>());
    if (!r[Provedeni].trimmed().isEmpty()) {
        const std::optional<int> p = CisloPole(r[Provedeni]);
        if (!p || *p < 0 || *p > 255)
            throw KelvorError(Chyba::Neplatne, Zdroj, radek() + ChybaCisla("Provedení", 0, 255));
        provedeni = *p;
    }
    return {r[Inter].toInt(), r[Radek].toInt(), text(r[Ident]), provedeni, text(r[Pozn]),
            cislo(Mnozstvi, "Množství").toDouble(), text(r[MJ]), castka(cislo(KcMJ, "Cena")),
            castka(cislo(KcSleva, "Cena po slevě")), SazbaBunky(r[ProcDane]), castka(cislo(KcDan, "Daň")),
            castka(cislo(Kc, "Částka"))};
}

} // namespace

QString KontrolaRadkuFaktury(const QList<QStringList> &Radky)
{
    for (const QStringList &r : Radky)
        if (!r[Ident].trimmed().isEmpty() && r[Provedeni].trimmed().isEmpty())
            return "Pozor! Pokud je naveden kód zboží je nutné zadat provední";
    return {};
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

    // The columns both statements write, in one order.
    QVariantList spolecne = {
        text(h.Faktura.value_or(QString())), castka(h.Kc), castka(h.KcDan), text(h.Ico), text(h.Dic), text(h.Nazev),
        text(h.Jmeno), text(h.Ulice), text(h.Mesto), text(h.Psc), datum(h.DVystav), datum(h.DDan), datum(h.DSplat),
        text(h.Smlouva), text(h.Ks), text(h.PredUcet), text(h.Ucet), text(h.KodB), text(h.Banka), text(h.FUhrady),
        text(h.ZpDopravy), text(h.Prijemce), text(h.MUrceni), text(h.Pozn), h.Sleva, text(h.Zaloha),
        castka(h.ZalohaKc), text(h.Skupina), h.TypFa.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : h.TypFa,
        text(h.DruhFa), text(h.Iban), text(h.Bic)};
    QStringList sloupce = QString("Faktura, Kc, KcDan, ICO, DIC, Nazev, Jmeno, Ulice, Mesto, PSC, DVystav, DDan, DSplat, "
                                  "Smlouva, KS, PredUcet, Ucet, KodB, Banka, FUhrady, ZpDopravy, Prijemce, MUrceni, "
                                  "Pozn, Sleva, Zaloha, ZalohaKc, Skupina, TypFa, DruhFa, iban, bic")
                              .split(", ");

    Transakce t(d);
    if (Nova) {
        spolecne << h.Inter << Clock::today().year() << 0 << text(h.Registrace);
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
    const QString radek = QStringLiteral("insert into F_VyfB (Inter, Radek, Ident, Provedeni, Pozn, Mnozstvi, MJ, KcMJ, "
                                         "KcSleva, ProcDane, KcDan, Kc) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QVariantList &r : radky)
        d.Execute(radek, r);
    const QString cislo = d.Scalar("select Faktura from F_VyfA where Inter=?", {h.Inter}).toString();
    t.commit();
    return cislo;
}

int VystavFakturu(Database &d, int Inter)
{
    Transakce t(d);
    const int n = DalsiCislo(d, "Faktura");
    const QString cislo = QString::number(n);
    const int rok = Clock::today().year();
    if (d.Scalar("select count(*) from F_VyfA where trim(Faktura) = ? and Rok = ?", {cislo, rok}).toInt() > 0)
        throw KelvorError(Chyba::Duplicita, "VystavFakturu",
                          "Faktura s číslem " + cislo + " již existuje. Změňte číselnou řadu v parametrech systému.");
    // An invoice saved last year and issued now is of the year its number was checked in.
    d.Execute("update F_VyfA set Faktura = ?, Rok = ? where Inter = ? and coalesce(trim(Faktura), '') = ''",
              {cislo, rok, Inter});
    if (d.RecordsAffected() != 1)
        throw KelvorError(Chyba::ZadnyRadek, "VystavFakturu",
                          d.Scalar("select count(*) from F_VyfA where Inter = ?", {Inter}).toInt() > 0
                              ? "Faktura již byla vystavena."
                              : "Faktura byla mezitím zrušena.");
    t.commit();
    return n;
}
