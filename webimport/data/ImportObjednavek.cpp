#include "ImportObjednavek.h"
#include "core/data/HodnotyDb.h"
#include "catalogue/data/Cenik.h"
#include "catalogue/data/PrepoctiZajezd.h"
#include "contracts/data/DataSmlouvy.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "customers/data/Zakaznici.h"
#include "helpers/Clock.h"
#include "helpers/KelvorError.h"
#include "helpers/Lib.h"
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <tuple>

namespace Internet {

namespace {

const QString PredponaOP = QStringLiteral("Číslo OP: ");
// Amounts stay below this: fourteen whole digits.
constexpr double MaxCastka = 1e14;

// The length of a text column as the schema declares it. The checks ask for the lengths of
// every person's fields in every order: each is looked up in the schema once.
int delka(const char *Tabulka, const char *Sloupec)
{
    static QHash<std::pair<const char *, const char *>, int> delky;
    auto d = delky.constFind({Tabulka, Sloupec});
    if (d == delky.constEnd())
        d = delky.insert({Tabulka, Sloupec}, najdiTabulku(Tabulka)->sloupec(Sloupec)->delka);
    return *d;
}

// Longer than a column of that length holds, counted in characters as the engines count them
// (a character beyond the basic plane is two units of the text).
bool delsi(const QString &Text, int Delka)
{
    if (Text.size() <= Delka)
        return false;
    qsizetype znaku = 0;
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (!Text.at(i).isLowSurrogate())
            ++znaku;
    return znaku > Delka;
}

// A staged amount the import can take: none (it counts 0) or a number within the range of
// amounts. The transfer program may leave any text in an amount column of SQLite.
bool jeCastka(const QVariant &v)
{
    if (v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        Currency c;
        return Currency::parse(v.toString(), &c);
    }
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok && std::abs(x) < MaxCastka;
}

// The surcharges an order asks for, live from W_ObjPriplatek with W_Priplatek (one missing
// there is left out): their names and amounts as staged.
QList<std::pair<QString, QVariant>> objednanePriplatky(Database &d, int Objednavka)
{
    QList<std::pair<QString, QVariant>> out;
    QSqlQuery p = d.OpenRecordset("SELECT w.Nazev, w.Cena FROM W_ObjPriplatek o JOIN W_Priplatek w ON w.Id = o.Id_Priplatek "
                                  "WHERE o.Id_Objednavka = ? ORDER BY o.Id",
                                  {Objednavka});
    while (p.next())
        out.append({p.value(0).toString(), p.value(1)});
    return out;
}

// The fields of a staged person that the import reads, and their columns in the snapshot.
namespace Web {
enum Pole { Jmeno, Prijmeni, RodneCislo, DatumNarozeni, TelefonDomu, TelefonZamestnani, TelefonMobilni, Email, Mesto,
            Ulice, Psc, CisloPasu, CisloOP, MistoNarozeni, PocetPoli };
const char *const Sloupce[PocetPoli] = {"jmeno", "prijmeni", "rodne_cislo", "datum_narozeni", "telefon_domu",
                                        "telefon_zamestnani", "telefon_mobilni", "email", "mesto", "ulice", "psc",
                                        "cislo_pasu", "cislo_obcanskeho_prukazu", "misto_narozeni"};
}

// A staged person: its key, its orderer's and its fields.
struct OsobaSnimku
{
    int id = 0;
    QVariant vlastnik;
    std::array<QVariant, Web::PocetPoli> pole;
};

// The persons of a statement over the snapshot of persons, in its order. The checks read every
// person's fields in every order: each column is looked up by its name once a statement.
QList<OsobaSnimku> ctiOsoby(QSqlQuery &q)
{
    QList<OsobaSnimku> out;
    const QSqlRecord r = q.record();
    const int id = r.indexOf("id"), vlastnik = r.indexOf("id_owner");
    std::array<int, Web::PocetPoli> mista;
    for (int k = 0; k < Web::PocetPoli; ++k)
        mista[k] = r.indexOf(QLatin1StringView(Web::Sloupce[k]));
    while (q.next()) {
        OsobaSnimku o{q.value(id).toInt(), q.value(vlastnik), {}};
        for (int k = 0; k < Web::PocetPoli; ++k)
            o.pole[k] = mista[k] < 0 ? QVariant() : q.value(mista[k]);
        out << o;
    }
    return out;
}

// A web person of the order and what the user decided for it, with the customer it chose read
// once (the checks ask for it many times).
struct WebOsoba
{
    OsobaSnimku w;
    const Rozhodnuti *r = nullptr;
    int klic = 0;
    int zakaznik() const { return klic; }
};

// A staged order of the snapshot: the columns the import reads.
struct ObjednavkaSnimku
{
    QVariant zajezd, objednavatel, nastup, vzkaz;
};

// The orders of a statement over the snapshot of orders, by key. The checks and the import read
// every order more than once: each column is looked up by its name once a statement.
QHash<int, ObjednavkaSnimku> ctiObjednavky(QSqlQuery &q)
{
    QHash<int, ObjednavkaSnimku> out;
    const QSqlRecord r = q.record();
    const int id = r.indexOf("id"), zajezd = r.indexOf("id_zajezd"), objednavatel = r.indexOf("id_objednavatel"),
              nastup = r.indexOf("nastupni_misto"), vzkaz = r.indexOf("vzkaz");
    const auto hodnota = [&q](int Misto) { return Misto < 0 ? QVariant() : q.value(Misto); };
    while (q.next())
        out.insert(hodnota(id).toInt(), {hodnota(zajezd), hodnota(objednavatel), hodnota(nastup), hodnota(vzkaz)});
    return out;
}

// An order of the snapshot as the checks and the import read it.
struct NactenaObjednavka
{
    QString s, i;                 // the state code and the tour ident of the reference
    int zajezd = 0;               // K_Katalog.Inter, 0 when the catalogue has no such tour
    QDate od;
    ObjednavkaSnimku radek;
    QList<WebOsoba> osoby;           // the orderer first, then the fellow travellers by key
    bool objednavatel = false;    // the orderer's row is there
    QList<std::pair<QString, QVariant>> priplatky; // as objednanePriplatky reads them
};

// The order's tour in the catalogue.
void nactiZajezd(Database &d, NactenaObjednavka &o)
{
    QSqlQuery z = d.OpenRecordset("SELECT Inter, Od FROM K_Katalog WHERE Stat = ? AND Ident = ?", {o.s, o.i});
    o.zajezd = 0;
    o.od = {};
    if (z.next()) {
        o.zajezd = z.value(0).toInt();
        o.od = DatumZDb(z.value(1));
    }
}

// The orders that the open transaction (Database::cisloTransakce) has written: checked again,
// their cards written and their tours counted at its end.
struct Skupina
{
    int transakce = -1;
    QList<NactenaObjednavka> objednavky;
    QList<int> smlouvy;
};

} // namespace

struct NacteneObjednavky::Data
{
    QHash<int, ObjednavkaSnimku> objednavky;      // the snapshot's orders by key
    QHash<int, OsobaSnimku> osoby;                 // their persons by key
    QHash<int, QList<OsobaSnimku>> podleVlastnika; // their persons by id_owner, each list by key
    QHash<int, QList<std::pair<QString, QVariant>>> priplatky; // as objednanePriplatky reads them
    QHash<QString, std::pair<int, QDate>> zajezdy;              // by "state/ident"
    std::optional<TerminySplatnosti> terminy;
    // The contracts' date: one for the click, and the system's time zone is looked up once.
    QDate dnes = Clock::today();
    // The customers chosen for the orders' persons, by "state/ident" of the order's tour: made
    // when first asked for, as the decisions stay for the click.
    std::optional<QHash<QString, QSet<int>>> zakaznici;
    // The customers asked about who travel on each tour, as a kept part of the open transaction
    // (cisloTransakce) read them, with those its orders added since (on SQLite across the groups
    // of a click no one else wrote between). Read without a lock: the group's end checks again.
    struct Precteny
    {
        int transakce = -1;
        QSet<int> cestujici;
    };
    QHash<int, Precteny> prectene;
    Skupina skupina;
};

NacteneObjednavky::NacteneObjednavky(Database &d, const QString &Suffix) : m(std::make_unique<Data>())
{
    const QString objednavky = d.quoteId(Tabulka(Snimek::Objednavky, Suffix));
    QSqlQuery q = d.OpenRecordset("SELECT * FROM " + objednavky);
    m->objednavky = ctiObjednavky(q);
    // The snapshot of the persons holds every person ever staged: only those of these orders.
    const QString objednavatele = "(SELECT id_objednavatel FROM " + objednavky + ")";
    QSqlQuery w = d.OpenRecordset("SELECT * FROM " + d.quoteId(Tabulka(Snimek::Osoby, Suffix)) + " WHERE id IN "
                                  + objednavatele + " OR id_owner IN " + objednavatele + " ORDER BY id");
    for (const OsobaSnimku &o : ctiOsoby(w)) {
        m->osoby.insert(o.id, o);
        if (!o.vlastnik.isNull())
            m->podleVlastnika[o.vlastnik.toInt()] << o;
    }
    QSqlQuery p = d.OpenRecordset("SELECT o.Id_Objednavka, w.Nazev, w.Cena FROM W_ObjPriplatek o JOIN W_Priplatek w "
                                  "ON w.Id = o.Id_Priplatek WHERE o.Id_Objednavka IN (SELECT id FROM " + objednavky
                                  + ") ORDER BY o.Id");
    while (p.next())
        m->priplatky[p.value(0).toInt()].append({p.value(1).toString(), p.value(2)});
}

NacteneObjednavky::~NacteneObjednavky() = default;

namespace {

// An order of the snapshot (from N when given) with its persons and surcharges; nothing when the
// snapshot no longer holds it. Its tour is the caller's to read.
std::optional<NactenaObjednavka> nacti(Database &d, const QString &Suffix, int Id, const Prirazeni &P,
                                       NacteneObjednavky *N)
{
    NactenaObjednavka o;
    if (N) {
        const auto r = N->data().objednavky.constFind(Id);
        if (r == N->data().objednavky.constEnd())
            return std::nullopt;
        o.radek = *r;
    } else {
        QSqlQuery q = d.OpenRecordset("SELECT * FROM " + d.quoteId(Tabulka(Snimek::Objednavky, Suffix)) + " WHERE id = ?",
                                      {Id});
        const QHash<int, ObjednavkaSnimku> r = ctiObjednavky(q);
        if (!r.contains(Id))
            return std::nullopt;
        o.radek = r.value(Id);
    }
    const QString ref = o.radek.zajezd.toString().trimmed();
    o.s = ref.left(3);
    o.i = ref.mid(4);
    o.priplatky = N ? N->data().priplatky.value(Id) : objednanePriplatky(d, Id);
    const QVariant objednavatel = o.radek.objednavatel;
    if (objednavatel.isNull())
        return o;
    // The orderer first, then the fellow travellers by key.
    const int x = objednavatel.toInt();
    const auto pridej = [&](const OsobaSnimku &r) {
        if (r.id == x)
            o.objednavatel = true;
        const Rozhodnuti *rozhodnuti = P.Najdi(r.id);
        o.osoby << WebOsoba{r, rozhodnuti, rozhodnuti ? rozhodnuti->Zakaznik.toInt() : 0};
    };
    if (N) {
        if (const auto r = N->data().osoby.constFind(x); r != N->data().osoby.constEnd())
            pridej(*r);
        for (const OsobaSnimku &r : N->data().podleVlastnika.value(x))
            if (r.id != x)
                pridej(r);
        return o;
    }
    QSqlQuery w = d.OpenRecordset("SELECT * FROM " + d.quoteId(Tabulka(Snimek::Osoby, Suffix))
                                      + " WHERE id = ? OR id_owner = ? ORDER BY CASE WHEN id = ? THEN 0 ELSE 1 END, id",
                                  {objednavatel, objednavatel, objednavatel});
    for (const OsobaSnimku &r : ctiOsoby(w))
        pridej(r);
    return o;
}

// The tour of an order of the window's check: from N when it read it for an earlier order.
void nactiZajezd(Database &d, NactenaObjednavka &o, NacteneObjednavky *N)
{
    if (!N) {
        nactiZajezd(d, o);
        return;
    }
    const QString klic = o.s + '/' + o.i;
    const auto z = N->data().zajezdy.constFind(klic);
    if (z == N->data().zajezdy.constEnd()) {
        nactiZajezd(d, o);
        N->data().zajezdy.insert(klic, {o.zajezd, o.od});
    } else {
        std::tie(o.zajezd, o.od) = *z;
    }
}

QString neniMeziNactenymi(int Id)
{
    return QString("Objednávka %1 již mezi načtenými není.").arg(Id);
}

QString text(const WebOsoba &o, Web::Pole Pole)
{
    return o.w.pole[Pole].toString();
}

// The fields a decision overwrites on a chosen customer: its column, the web person's and, for
// a text, its name in a refusal.
struct Prepis
{
    Zakaz::Sloupec prvek;
    const char *sloupec;
    Web::Pole pole;
    QString popis = {};   // made once: the checks pass it for every field of every person
};
const Prepis Prepisy[] = {
    {Zakaz::Jmeno, "Jmeno", Web::Jmeno, QStringLiteral("jméno")},
    {Zakaz::Prijmeni, "Prijmeni", Web::Prijmeni, QStringLiteral("příjmení")},
    {Zakaz::RodneCislo, "RCislo", Web::RodneCislo, QStringLiteral("rodné číslo")},
    {Zakaz::DatNarozeni, "DatNarozeni", Web::DatumNarozeni},
    {Zakaz::TelDomu, "Telefon", Web::TelefonDomu, QStringLiteral("telefon domů")},
    {Zakaz::TelZam, "Firma", Web::TelefonZamestnani, QStringLiteral("telefon do zaměstnání")},
    {Zakaz::Mobil, "Telefon2", Web::TelefonMobilni, QStringLiteral("mobilní telefon")},
    {Zakaz::Email, "Email", Web::Email, QStringLiteral("e-mail")},
    {Zakaz::Mesto, "Mesto", Web::Mesto, QStringLiteral("město")},
    {Zakaz::Ulice, "Ulice", Web::Ulice, QStringLiteral("ulice")},
    {Zakaz::PSC, "Psc", Web::Psc, QStringLiteral("PSČ")},
    {Zakaz::Pas, "Pas", Web::CisloPasu, QStringLiteral("číslo pasu")},
    {Zakaz::OP, "Pozn", Web::CisloOP, QStringLiteral("číslo OP")},
    {Zakaz::MistoNarozeni, "MistoNarozeni", Web::MistoNarozeni, QStringLiteral("místo narození")},
};

// Why a staged text cannot go into a column of Delka characters (0: of any length): longer, or
// holding a NUL, which no column of the program holds; empty when it can.
QString chybaTextu(const QString &Popis, const QString &Text, int Delka)
{
    if (Text.contains(QChar(0)))
        return Popis + " obsahuje neplatný znak NUL";
    if (Delka > 0 && delsi(Text, Delka))
        return QString("%1 je delší než %2 znaků").arg(Popis).arg(Delka);
    return {};
}

// The first web text that the customer column it goes to cannot hold, as a reason: every
// field of a new customer, the ticked ones of a chosen one.
QString chybaUdaju(const WebOsoba &o, bool Novy)
{
    for (const Prepis &p : Prepisy) {
        if (p.popis.isEmpty() || !(Novy || o.r->Prepsat[p.prvek]))
            continue;
        if (const QString duvod = chybaTextu(p.popis, text(o, p.pole), delka("F_Zakaz", p.sloupec)); !duvod.isEmpty())
            return duvod;
    }
    return {};
}

// An item of a tour's price list.
struct PolozkaCeny
{
    int ident = 0;
    QVariant popis, cena;
    bool zaklad = false;
};

// A customer's card as the checks read it.
struct Karta
{
    QString prijmeni, jmeno, pozn;
};

// What the checks of orders read of the register, the contracts and the price list, in one read.
struct Precteno
{
    QHash<int, Karta> karty;                                    // the customers in the register
    QSet<std::pair<int, int>> naZajezdu;                        // (tour, customer) travelling already
    QSet<int> zajezdy;                                          // the tours asked about still in the catalogue
    QList<PolozkaCeny> cenik;                                   // the price list of one tour, by Poradi
};

// For the orders O: the cards of their persons' customers and which of them travel on the
// order's tour already (a card may be gone while its traveller stays); with Cenik, also the
// price list of tour Cenik. One read, whatever the number of orders. With Zajezdy, instead of
// which travel on the orders' tours: which of the customers and of Dalsi travel on those tours,
// and which of those tours are still in the catalogue. The contracts Krome are left out.
Precteno precti(Database &d, const QList<const NactenaObjednavka *> &O, int Cenik = 0,
                const std::optional<QList<int>> &Zajezdy = std::nullopt, const QSet<int> &Dalsi = {},
                const QList<int> &Krome = {})
{
    QSet<int> klice, zajezdy;
    for (const NactenaObjednavka *o : O) {
        if (o->zajezd == 0)
            continue;
        zajezdy << o->zajezd;
        for (const WebOsoba &p : o->osoby)
            if (p.r)
                klice << p.zakaznik();
    }
    QStringList casti;
    QVariantList hodnoty;
    // Typed nulls: the server takes each column's type from the first part.
    if (!klice.isEmpty()) {
        casti << "SELECT 0, Inter, CAST(NULL AS INTEGER), Prijmeni, Jmeno, Pozn, CAST(NULL AS NUMERIC), "
                 "CAST(NULL AS INTEGER) FROM F_Zakaz WHERE " + d.vSeznamu("Inter");
        hodnoty << QVariant(QVariantList(klice.cbegin(), klice.cend()));
    }
    // The tours asked about: Zajezdy, else the orders' own.
    const QList<int> naZajezdech = Zajezdy ? *Zajezdy : QList<int>(zajezdy.cbegin(), zajezdy.cend());
    const QVariant z(QVariantList(naZajezdech.cbegin(), naZajezdech.cend()));
    if (Zajezdy && !Zajezdy->isEmpty()) {
        casti << "SELECT 3, Inter, CAST(NULL AS INTEGER), CAST(NULL AS VARCHAR), CAST(NULL AS VARCHAR), "
                 "CAST(NULL AS VARCHAR), CAST(NULL AS NUMERIC), CAST(NULL AS INTEGER) FROM K_Katalog WHERE "
                 + d.vSeznamu("Inter");
        hodnoty << z;
    }
    // Which of the customers asked about travel on those tours: they may be those of a whole click.
    const QSet<int> hledani = Zajezdy ? klice + Dalsi : klice;
    if (!naZajezdech.isEmpty() && !hledani.isEmpty()) {
        casti << "SELECT 1, c.InterZak, s.InterZ, CAST(NULL AS VARCHAR), CAST(NULL AS VARCHAR), CAST(NULL AS VARCHAR), "
                 "CAST(NULL AS NUMERIC), CAST(NULL AS INTEGER) FROM K_Smlouva s JOIN K_SmlouvaCestujici c "
                 "ON c.Inter = s.Inter WHERE " + d.vSeznamu("s.InterZ") + " AND " + d.vSeznamuKlicu("c.InterZak")
                 + (Krome.isEmpty() ? QString() : " AND NOT (" + d.vSeznamu("s.Inter") + ")");
        hodnoty << z << QVariant(QVariantList(hledani.cbegin(), hledani.cend()));
        if (!Krome.isEmpty())
            hodnoty << QVariant(QVariantList(Krome.cbegin(), Krome.cend()));
    }
    if (Cenik) {
        casti << "SELECT 2, Ident, Poradi, Popis, NULL, NULL, Cena1, Zaklad FROM K_Cena WHERE InterKat = ?";
        hodnoty << Cenik;
    }
    Precteno out;
    if (casti.isEmpty())
        return out;
    QList<std::pair<int, PolozkaCeny>> cenik;
    QSqlQuery q = d.OpenRecordset(casti.join(" UNION ALL "), hodnoty);
    while (q.next()) {
        const int klic = q.value(1).toInt();
        switch (q.value(0).toInt()) {
        case 0:
            out.karty.insert(klic, Karta{q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
            break;
        case 1:
            out.naZajezdu.insert({q.value(2).toInt(), klic});
            break;
        case 3:
            out.zajezdy.insert(klic);
            break;
        default:
            cenik.append({q.value(2).toInt(), {klic, q.value(3), q.value(6), !q.value(7).isNull() && q.value(7).toInt() != 0}});
        }
    }
    std::stable_sort(cenik.begin(), cenik.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[poradi, p] : cenik)
        out.cenik << p;
    return out;
}

// What a decision writes onto a chosen customer (its note as read, Pozn); nothing when the note
// would be too long.
std::optional<QList<std::pair<QString, QVariant>>> prepisy(const WebOsoba &o, const QString &Pozn)
{
    QList<std::pair<QString, QVariant>> out;
    for (const Prepis &p : Prepisy) {
        if (!o.r->Prepsat[p.prvek])
            continue;
        QVariant v = o.w.pole[p.pole];
        if (p.prvek == Zakaz::DatNarozeni) {
            v = DatumDoDb(DatumZDb(v));
        } else if (p.prvek == Zakaz::OP) {
            const auto pozn = PoznamkaSOP(Pozn, v.toString());
            if (!pozn)
                return std::nullopt;
            v = *pozn;
        } else if (v.isNull() || v.toString().isEmpty()) {
            v = QVariant(QMetaType::fromType<QString>());
        }
        out.append({p.sloupec, v});
    }
    return out;
}

// Why the order cannot be imported, or nothing; R: what precti read for it.
QString kontrola(const NactenaObjednavka &o, const Precteno &R)
{
    // Named only in a refusal: the checks pass most orders twice a click.
    const auto zajezd = [&o] { return o.s + " - " + o.i; };
    if (o.zajezd == 0)
        return "Zájezd " + zajezd() + " nebyl nalezen v katalogu. Zájezd nebude importován.";
    for (int k = 0; k < o.osoby.size(); ++k)
        if (!o.osoby[k].r)
            return "V objednávce zájezdu " + zajezd() + " nejsou odsouhlaseni všichni zákazníci."
                   + (k == 0 && o.objednavatel ? " " : "  ") + "Zájezd nebude importován.";
    if (o.osoby.isEmpty())
        return "V objednávce zájezdu " + zajezd() + " nejsou navedeni žádní zákazníci. Zájezd nebude importován.";

    QList<int> naZajezdu;
    for (const WebOsoba &p : o.osoby)
        if (R.naZajezdu.contains({o.zajezd, p.zakaznik()}) && !naZajezdu.contains(p.zakaznik()))
            naZajezdu << p.zakaznik();
    std::sort(naZajezdu.begin(), naZajezdu.end());
    const auto jmeno = [&R](int Zakaznik) {
        const auto z = R.karty.constFind(Zakaznik);
        return z != R.karty.cend() ? z->prijmeni + " " + z->jmeno : "Nenaveden (" + QString::number(Zakaznik) + ")";
    };
    QString radky;
    for (int k : naZajezdu)
        radky += "\r\n" + jmeno(k);
    if (!radky.isEmpty())
        return "Uvedení zákazníci jsou již v zájezdu " + zajezd() + " navedeni. Zájezd nebude importován.\r\n" + radky;

    // One customer is one traveller of a contract; new customers (0) are each their own.
    QSet<int> vybrani;
    for (const WebOsoba &p : o.osoby) {
        if (p.zakaznik() == 0)
            continue;
        if (vybrani.contains(p.zakaznik()))
            return "V objednávce zájezdu " + zajezd() + " je zákazník " + jmeno(p.zakaznik())
                   + " přiřazen více osobám. Zájezd nebude importován.";
        vybrani << p.zakaznik();
    }

    for (const WebOsoba &p : o.osoby) {
        QString duvod;
        const bool novy = p.zakaznik() == 0;
        if (!novy && !R.karty.contains(p.zakaznik()))
            duvod = "vybraný zákazník již není v evidenci";
        else if (novy ? !PoznamkaSOP({}, text(p, Web::CisloOP))
                      : !prepisy(p, R.karty.value(p.zakaznik()).pozn))
            duvod = "poznámka s číslem OP by byla delší než 50 znaků";
        else
            duvod = chybaUdaju(p, novy);
        if (!duvod.isEmpty())
            return "V objednávce zájezdu " + zajezd() + " má osoba " + text(p, Web::Prijmeni) + " " + text(p, Web::Jmeno)
                   + " chybné údaje: " + duvod + ". Zájezd nebude importován.";
    }

    // The order's own values: the boarding place and the message go to the contract (the place to
    // its travellers too), the surcharges to the tour's price list.
    const int mista = std::min(delka("K_Smlouva", "Nastup"), delka("K_SmlouvaCestujici", "NastMisto"));
    const int nazvy = delka("K_Cena", "Popis");
    QString duvod = chybaTextu(QStringLiteral("nástupní místo"), o.radek.nastup.toString(), mista);
    if (duvod.isEmpty())
        duvod = chybaTextu(QStringLiteral("vzkaz"), o.radek.vzkaz.toString(), delka("K_Smlouva", "Pozn1"));
    for (const auto &[nazev, cena] : o.priplatky) {
        if (!duvod.isEmpty())
            break;
        duvod = chybaTextu(QStringLiteral("název příplatku"), nazev, nazvy);
        if (duvod.isEmpty() && !jeCastka(cena))
            duvod = "cena příplatku „" + nazev + "“ není číslo";
    }
    if (!duvod.isEmpty())
        return "V objednávce zájezdu " + zajezd() + " jsou chybné údaje: " + duvod + ". Zájezd nebude importován.";
    return {};
}

// A new customer under the key Inter from the web person's values; a value the web left empty
// stays empty.
int zaloz(Database &d, const WebOsoba &o, int Inter)
{
    Zakaznik z;
    z.Pas = text(o, Web::CisloPasu);
    z.Prijmeni = text(o, Web::Prijmeni);
    z.Jmeno = text(o, Web::Jmeno);
    z.Titul = QStringLiteral("");
    z.DatNarozeni = DatumZDat(o.w.pole[Web::DatumNarozeni]);
    z.RCislo = text(o, Web::RodneCislo);
    z.Ulice = text(o, Web::Ulice);
    z.Mesto = text(o, Web::Mesto);
    z.Psc = text(o, Web::Psc);
    z.Telefon = text(o, Web::TelefonDomu);
    z.Telefon2 = text(o, Web::TelefonMobilni);
    z.Firma = text(o, Web::TelefonZamestnani);
    z.Email = text(o, Web::Email);
    z.Pozn = PredponaOP + text(o, Web::CisloOP);
    z.MistoNarozeni = text(o, Web::MistoNarozeni);
    return ZalozZakaznika(d, z, Inter);
}

} // namespace

std::optional<QString> PoznamkaSOP(const QString &Pozn, const QString &Cislo)
{
    const QString zaznam = PredponaOP + Cislo;
    QString out;
    static const QString Oddelene = "; " + PredponaOP;
    int od = Pozn.startsWith(PredponaOP) ? 0 : Pozn.indexOf(Oddelene);
    if (od > 0)
        od += 2;
    if (od >= 0) {
        const int konec = Pozn.indexOf(u"; ", od);
        out = Pozn;
        out.replace(od, (konec < 0 ? Pozn.size() : konec) - od, zaznam);
    } else {
        out = Pozn.trimmed().isEmpty() ? zaznam : Pozn + "; " + zaznam;
    }
    if (delsi(out, 50))
        return std::nullopt;
    return out;
}

QStringList KontrolaObjednavek(Database &d, const QString &Suffix, const QList<int> &Ids, const Prirazeni &P,
                               NacteneObjednavky *N)
{
    QList<std::optional<NactenaObjednavka>> objednavky;
    QList<const NactenaObjednavka *> nactene;
    for (int id : Ids) {
        objednavky << nacti(d, Suffix, id, P, N);
        if (objednavky.last())
            nactiZajezd(d, *objednavky.last(), N);
    }
    for (const auto &o : objednavky)
        if (o)
            nactene << &*o;
    const Precteno r = precti(d, nactene);
    QStringList out;
    for (qsizetype k = 0; k < Ids.size(); ++k)
        out << (objednavky[k] ? kontrola(*objednavky[k], r) : neniMeziNactenymi(Ids[k]));
    return out;
}

QString KontrolaObjednavky(Database &d, const QString &Suffix, int Id, const Prirazeni &P, NacteneObjednavky *N)
{
    return KontrolaObjednavek(d, Suffix, {Id}, P, N).constFirst();
}

namespace {

// The price items of an order from its tour's price list Cenik (Poradi order): the base prices,
// then each surcharge found in the list by text and amount or added to it.
CenyObjednavky ceny(Database &d, int Zajezd, QList<PolozkaCeny> Cenik,
                    const QList<std::pair<QString, QVariant>> &Priplatky)
{
    CenyObjednavky out;
    for (const PolozkaCeny &p : std::as_const(Cenik))
        if (p.zaklad) {
            out.Polozky << p.ident;
            out.Cena += Currency::fromVariant(p.cena);
        }
    for (const auto &[nazev, cena] : Priplatky) {
        const Currency c = Currency::fromVariant(cena);
        // As the database compares them: an item without a text or an amount matches nothing.
        const auto p = std::find_if(Cenik.cbegin(), Cenik.cend(), [&](const PolozkaCeny &p) {
            return !nazev.isNull() && !p.popis.isNull() && !p.cena.isNull() && p.popis.toString() == nazev
                   && Currency::fromVariant(p.cena) == c;
        });
        if (p != Cenik.cend()) {
            out.Polozky << p->ident;
        } else {
            out.Polozky << PolozkaCeniku(d, Zajezd, nazev, c);
            Cenik.append({out.Polozky.last(), nazev, c.toSqlText(), false});
        }
        out.Cena += c;
    }
    return out;
}

// Takes order Id out of the staging as its import begins: out of W_Objednavka and of the
// snapshot, W_Prenos told (Typ 1), and its tour read into O. False when W_Objednavka no longer
// holds the order: then only the snapshot's row goes. A refusal after it rolls the order's part
// back, all this with it. The order's row is held before it is read, so that of two stations
// taking it only one finds it; inside a batch the writes go with the next round trip.
bool vyjmi(Database &d, const QString &Suffix, int Id, NactenaObjednavka &O)
{
    if (d.zamykaRadky())
        d.Execute("SELECT id FROM W_Objednavka WHERE id = ? FOR UPDATE", {Id});
    QSqlQuery q = d.OpenRecordset("SELECT (SELECT count(*) FROM W_Objednavka WHERE id = ?), z.Inter, z.Od "
                                  "FROM (SELECT 1 AS j) j LEFT JOIN (SELECT Inter, Od FROM K_Katalog "
                                  "WHERE Stat = ? AND Ident = ?) z ON 1 = 1",
                                  {Id, O.s, O.i});
    q.next();
    const bool vyjmuta = q.value(0).toInt() > 0;
    O.zajezd = q.value(1).toInt();
    O.od = DatumZDb(q.value(2));
    d.Execute("DELETE FROM " + d.quoteId(Tabulka(Snimek::Objednavky, Suffix)) + " WHERE id = ?", {Id});
    if (!vyjmuta)
        return false;
    d.Execute("DELETE FROM W_Objednavka WHERE id = ?", {Id});
    d.Execute("INSERT INTO W_Prenos (Id, Typ) VALUES (?, 1)", {Id});
    return true;
}

// The customers chosen for the persons of N's orders of the tour Zajezd ("state/ident"): the
// first order of the tour in a transaction asks whether these travel on it, and the later ones
// ask no more.
QSet<int> zakazniciZajezdu(NacteneObjednavky &N, const Prirazeni &P, const QString &Zajezd)
{
    std::optional<QHash<QString, QSet<int>>> &z = N.data().zakaznici;
    if (!z) {
        z.emplace();
        for (const ObjednavkaSnimku &o : std::as_const(N.data().objednavky)) {
            const QVariant &x = o.objednavatel;
            if (x.isNull())
                continue;
            const QString ref = o.zajezd.toString().trimmed();
            QSet<int> &zakaznici = (*z)[ref.left(3) + '/' + ref.mid(4)];
            const auto pridej = [&](int Osoba) {
                if (const Rozhodnuti *r = P.Najdi(Osoba); r && r->Zakaznik.toInt() > 0)
                    zakaznici << r->Zakaznik.toInt();
            };
            pridej(x.toInt());
            for (const OsobaSnimku &p : N.data().podleVlastnika.value(x.toInt()))
                pridej(p.id);
        }
    }
    return z->value(Zajezd);
}

// The tours of the window's check (N) whose travellers the open transaction has not read yet, by
// "state/ident", O's tour among them: the first order of a transaction reads them all at once.
QHash<int, QString> zajezdySkupiny(NacteneObjednavky *N, const NactenaObjednavka &O, int Transakce)
{
    QHash<int, QString> out{{O.zajezd, O.s + '/' + O.i}};
    if (!N)
        return out;
    for (auto z = N->data().zajezdy.cbegin(); z != N->data().zajezdy.cend(); ++z)
        if (z->first != 0 && N->data().prectene.value(z->first).transakce != Transakce)
            out.insert(z->first, z.key());
    return out;
}

QList<int> serazene(const QSet<int> &Klice)
{
    QList<int> out(Klice.cbegin(), Klice.cend());
    std::sort(out.begin(), out.end());
    return out;
}

// The end of group S, in the open transaction T: its tours taken in the order of their keys, as
// every save takes them, then its chosen customers' cards, each wait within the transaction's
// bound; every order checked again on what is stored then, the cards written and the tours
// counted, with the commit. The refusal of the first order that fails (nothing written, T is the
// caller's to roll back), else an empty text.
QString uzavri(Database &d, Skupina &S, Transakce &T)
{
    QSet<int> zajezdy, karty;
    QList<const NactenaObjednavka *> objednavky;
    for (const NactenaObjednavka &o : std::as_const(S.objednavky)) {
        objednavky << &o;
        zajezdy << o.zajezd;
        for (const WebOsoba &p : o.osoby)
            if (p.zakaznik() > 0)
                karty << p.zakaznik();
    }
    const QList<int> poradi = serazene(zajezdy);
    DavkaPrikazu zamky(d);
    if (d.zamykaRadky()) {
        d.Execute("SELECT Inter FROM K_Katalog WHERE " + d.vSeznamu("Inter") + " ORDER BY Inter FOR NO KEY UPDATE",
                  {QVariant(QVariantList(poradi.cbegin(), poradi.cend()))});
        if (!karty.isEmpty()) {
            const QList<int> k = serazene(karty);
            d.Execute("SELECT Inter FROM F_Zakaz WHERE " + d.vSeznamuKlicu("Inter") + " ORDER BY Inter FOR NO KEY UPDATE",
                      {QVariant(QVariantList(k.cbegin(), k.cend()))});
        }
    }
    const Precteno r = precti(d, objednavky, 0, poradi, {}, S.smlouvy);
    zamky.odesli();
    for (NactenaObjednavka o : std::as_const(S.objednavky)) {
        if (!r.zajezdy.contains(o.zajezd))
            o.zajezd = 0;
        const QString zprava = kontrola(o, r);
        if (!zprava.isEmpty())
            return zprava;
    }
    DavkaPrikazu davka(d);
    for (const NactenaObjednavka &o : std::as_const(S.objednavky))
        for (const WebOsoba &p : o.osoby)
            if (p.zakaznik() != 0)
                PrepisZakaznika(d, p.zakaznik(), *prepisy(p, r.karty.value(p.zakaznik()).pozn));
    // The contracts' numbers last of the locks, in the order of their orders (Citace).
    CislujSmlouvy(d, DalsiCisla(d, {{"Smlouva", int(S.smlouvy.size())}}).constFirst(), S.smlouvy);
    for (int z : poradi)
        PrepoctiZajezd(d, z, true);
    davka.odesliSPotvrzenim(T);
    S = {};
    return {};
}

} // namespace

CenyObjednavky NactiCenyObjednavky(Database &d, int Zajezd, int Objednavka)
{
    return ceny(d, Zajezd, precti(d, {}, Zajezd).cenik, objednanePriplatky(d, Objednavka));
}

namespace {

// The order Id written into the open transaction as a part of it, and added to group S.
QString importuj(Database &d, const QString &Suffix, int Id, const Prirazeni &P, NacteneObjednavky *N, Skupina &S)
{
    CastTransakce t(d);
    std::optional<NactenaObjednavka> nactena = nacti(d, Suffix, Id, P, N);
    NactenaObjednavka o = nactena.value_or(NactenaObjednavka{});
    // The writes of taking the order out go in the read's round trip.
    DavkaPrikazu cteni(d);
    // The staged order is taken first: a program with an older snapshot that imported it
    // meanwhile has left no row, and this one writes nothing for it but the snapshot's row gone.
    if (!vyjmi(d, Suffix, Id, o)) {
        cteni.odesli();
        t.commit();
        return ObjednavkaVyrizena(Id) + " Objednávka nebude importována.";
    }
    if (!nactena)
        throw KelvorError(3021, "ImportObjednavek", neniMeziNactenymi(Id));
    // The checks and the tour's price list in one read. The first order of a tour in the
    // transaction reads the travellers of the window's check's tours not read yet; a later one
    // asks only about those and the orders imported since. The group's end checks again.
    using Precteny = NacteneObjednavky::Data::Precteny;
    const int transakce = d.cisloTransakce();
    if (S.transakce != transakce)
        S = {transakce, {}, {}};
    Precteny precteny;
    if (N)
        precteny = N->data().prectene.value(o.zajezd);
    const bool znamy = precteny.transakce == transakce;
    QHash<int, Precteny> precteno;
    QList<int> zajezdy;
    QSet<int> dalsi;
    if (!znamy) {
        const QHash<int, QString> skupina = zajezdySkupiny(N, o, transakce);
        zajezdy = skupina.keys();
        std::sort(zajezdy.begin(), zajezdy.end());
        if (N)
            for (const QString &z : skupina)
                dalsi += zakazniciZajezdu(*N, P, z);
    }
    Precteno r = precti(d, {&o}, o.zajezd, zajezdy, dalsi);
    cteni.odesli();
    if (znamy) {
        for (const WebOsoba &p : o.osoby)
            if (precteny.cestujici.contains(p.zakaznik()))
                r.naZajezdu.insert({o.zajezd, p.zakaznik()});
    } else {
        for (int z : std::as_const(zajezdy))
            precteno.insert(z, {transakce, {}});
        for (const auto &[zajezd, zakaznik] : std::as_const(r.naZajezdu))
            if (const auto z = precteno.find(zajezd); z != precteno.end())
                z->cestujici << zakaznik;
        precteny = precteno.value(o.zajezd);
    }
    const QString zprava = kontrola(o, r);
    if (!zprava.isEmpty())
        return zprava;

    // The keys of the new customers and then of the contract. The new customers and the contract
    // then go to the server together, with what the order reads meanwhile; the chosen customers'
    // cards and the contract's number at the group's end.
    const qsizetype novych = std::count_if(o.osoby.cbegin(), o.osoby.cend(),
                                           [](const WebOsoba &p) { return !p.r || p.zakaznik() == 0; });
    int klic = DalsiCisla(d, {{"Inter", int(novych) + 1}}).constFirst();
    DavkaPrikazu davka(d);
    WebovaSmlouva s;
    for (int k = 0; k < o.osoby.size(); ++k) {
        const WebOsoba &p = o.osoby[k];
        const int zakaznik = p.zakaznik() == 0 ? zaloz(d, p, klic++) : p.zakaznik();
        s.cestujici << zakaznik;
        if ((k == 0 && o.objednavatel) || (s.vedouci == 0 && zakaznik > 0))
            s.vedouci = zakaznik;
    }
    s.inter = klic;
    s.interZ = o.zajezd;
    s.nastup = o.radek.nastup.toString();
    const QString vzkaz = o.radek.vzkaz.toString();
    s.pozn1 = vzkaz.isEmpty() ? QString() : vzkaz;
    s.datum = N ? N->data().dnes : Clock::today();
    TerminySplatnosti terminy;
    if (N && N->data().terminy) {
        terminy = *N->data().terminy;
    } else {
        terminy = NactiTerminySplatnosti(d);
        if (N)
            N->data().terminy = terminy;
    }
    const SplatnostiSmlouvy splatnosti = NavrhSplatnosti(terminy, s.datum, o.od);
    s.zalohaDo = splatnosti.zaloha;
    s.doplatekDo = splatnosti.doplatek;
    const CenyObjednavky c = ceny(d, o.zajezd, r.cenik, o.priplatky);
    s.polozky = c.Polozky;
    s.cenaCestujiciho = c.Cena;
    ZapisWebovouSmlouvu(d, s);
    davka.odesli();
    t.commit();
    S.objednavky << o;
    S.smlouvy << s.inter;
    // Only a kept part keeps what it read: one undone read it for nothing.
    if (N) {
        for (int zakaznik : std::as_const(s.cestujici))
            precteny.cestujici << zakaznik;
        precteno.insert(o.zajezd, precteny);
        for (auto z = precteno.cbegin(); z != precteno.cend(); ++z)
            N->data().prectene.insert(z.key(), *z);
    }
    return {};
}

} // namespace

QString ImportujObjednavku(Database &d, const QString &Suffix, int Id, const Prirazeni &P, NacteneObjednavky *N)
{
    if (d.inTransaction())
        return importuj(d, Suffix, Id, P, N, N->data().skupina);
    Transakce t(d);
    Skupina s;
    const QString zprava = importuj(d, Suffix, Id, P, N, s);
    if (s.objednavky.isEmpty()) {
        t.commit();
        return zprava;
    }
    return uzavri(d, s, t);
}

QString UzavriObjednavky(Database &d, NacteneObjednavky &N, Transakce &T)
{
    Skupina &s = N.data().skupina;
    if (s.transakce != d.cisloTransakce() || s.objednavky.isEmpty()) {
        s = {};
        T.commit();
        return {};
    }
    return uzavri(d, s, T);
}

// How long a group has held the data, in ms. On SQLite a station that comes to wait ends the
// group itself (Database::CekaJinaStanice), so the group's own work is counted, the processor time
// of this thread: on a busy machine the clock would cut the same work into more groups, each with
// its checks, counts and commit again. On the server its locks are held on the clock.
class DobaSkupiny
{
public:
    explicit DobaSkupiny(const Database &d) : m_procesor(d.engine() == Database::SQLite) {}
    void start()
    {
        m_hodiny.start();
        m_zacatek = m_procesor ? procesor() : 0;
    }
    // The processor time, a system call, is asked only once the clock has passed the bound:
    // the thread cannot have worked longer than the clock ran.
    bool uplynulo(qint64 Ms) const
    {
        return m_hodiny.elapsed() >= Ms && (!m_procesor || (procesor() - m_zacatek) / 1000000 >= Ms);
    }

private:
    static qint64 procesor()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    bool m_procesor;
    QElapsedTimer m_hodiny;
    qint64 m_zacatek = 0;
};

bool ImportujObjednavky(Database &d, const QString &Suffix, const QList<int> &Ids, const Prirazeni &P,
                        NacteneObjednavky *N, const QSet<int> &Varovani,
                        const std::function<void(const QString &Text, bool Chyba)> &Zprava)
{
    std::optional<NacteneObjednavky> vlastni;
    if (!N)
        N = &vlastni.emplace(d, Suffix);
    bool importovano = false;
    std::optional<Transakce> skupina;
    QStringList veSkupine;
    DobaSkupiny doba(d);
    enum class Konec { Dal, Potvrzeno, Znovu, Chyba };
    // Ends the group: its orders committed, or, when one of them fails the checks again at the
    // end (another station saved on its tour meanwhile), none of them, and the group is imported
    // again, that order refused as its checks find then. A failure of the database is said.
    const auto potvrd = [&] {
        if (!skupina)
            return Konec::Potvrzeno;
        QString odmitnuti;
        try {
            odmitnuti = UzavriObjednavky(d, *N, *skupina);
        } catch (const KelvorError &e) {
            skupina.reset();
            Zprava("Při ukládání objednávek došlo k chybě. Objednávky " + veSkupine.join(", ")
                       + " nebyly importovány.\n" + e.Description,
                   true);
            return Konec::Chyba;
        }
        skupina.reset();
        const bool znovu = !odmitnuti.isEmpty();
        importovano = importovano || (!znovu && !veSkupine.isEmpty());
        veSkupine.clear();
        return znovu ? Konec::Znovu : Konec::Potvrzeno;
    };
    for (qsizetype k = 0, zacatek = 0; k < Ids.size() || skupina;) {
        Konec konec = Konec::Dal;
        if (k == Ids.size()) {
            konec = potvrd();
        } else {
            const int id = Ids[k];
            try {
                if (!skupina) {
                    skupina.emplace(d);
                    doba.start();
                    zacatek = k;
                }
                const QString zprava = ImportujObjednavku(d, Suffix, id, P, N);
                if (zprava.isEmpty())
                    veSkupine << QString::number(id);
                else if (!Varovani.contains(id)) {
                    konec = potvrd();
                    if (konec == Konec::Potvrzeno)
                        Zprava(zprava, false);
                }
            } catch (const KelvorError &e) {
                potvrd();
                Zprava(QString("Při ukládání objednávky %1 došlo k chybě. Objednávka nebyla importována.\n").arg(id)
                           + e.Description,
                       true);
                break;
            }
            // A group ends after a quarter of a second, sooner when another station waits to write
            // (on SQLite the group holds the whole data file).
            if (konec == Konec::Dal && (doba.uplynulo(250) || d.CekaJinaStanice()))
                konec = potvrd();
        }
        if (konec == Konec::Chyba)
            break;
        k = konec == Konec::Znovu ? zacatek : k + 1;
    }
    return importovano;
}

} // namespace Internet
