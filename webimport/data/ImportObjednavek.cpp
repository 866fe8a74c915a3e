#include "ImportObjednavek.h"
#include "core/HodnotyDb.h"
#include "catalogue/data/Cenik.h"
#include "catalogue/data/PrepoctiZajezd.h"
#include "contracts/data/DataSmlouvy.h"
#include "core/Citace.h"
#include "core/CteniPoli.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "customers/data/Zakaznici.h"
#include "helpers/Clock.h"
#include "helpers/KelvorError.h"
#include "helpers/Lib.h"
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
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

// A web person of the order and what the user decided for it.
struct WebOsoba
{
    QSqlRecord w;
    const Rozhodnuti *r = nullptr;
    int zakaznik() const { return r->Zakaznik.toInt(); }
};

// An order of the snapshot as the checks and the import read it.
struct NactenaObjednavka
{
    QString s, i;                 // the state code and the tour ident of the reference
    int zajezd = 0;               // K_Katalog.Inter, 0 when the catalogue has no such tour
    QDate od;
    QSqlRecord radek;
    QList<WebOsoba> osoby;           // the orderer first, then the fellow travellers by key
    bool objednavatel = false;    // the orderer's row is there
    QList<std::pair<QString, QVariant>> priplatky; // as objednanePriplatky reads them
};

// The order's tour in the catalogue; Zamknout: locked until the transaction ends, what another
// station saved meanwhile read (SQLite's write transaction keeps every other station out).
void nactiZajezd(Database &d, NactenaObjednavka &o, bool Zamknout)
{
    const bool zamek = Zamknout && d.engine() == Database::PostgreSQL;
    QSqlQuery z = d.OpenRecordset(QString("SELECT Inter, Od FROM K_Katalog WHERE Stat = ? AND Ident = ?")
                                      + (zamek ? " FOR UPDATE" : ""),
                                  {o.s, o.i});
    o.zajezd = 0;
    o.od = {};
    if (z.next()) {
        o.zajezd = z.value(0).toInt();
        o.od = DatumZDb(z.value(1));
    }
}

} // namespace

struct NacteneObjednavky::Data
{
    QHash<int, QSqlRecord> objednavky;            // the snapshot's orders by key
    QHash<int, QSqlRecord> osoby;                 // their persons by key
    QHash<int, QList<QSqlRecord>> podleVlastnika; // their persons by id_owner, each list by key
    QHash<int, QList<std::pair<QString, QVariant>>> priplatky; // as objednanePriplatky reads them
    QHash<QString, std::pair<int, QDate>> zajezdy;              // by "state/ident"
    std::optional<TerminySplatnosti> terminy;
};

NacteneObjednavky::NacteneObjednavky(Database &d, const QString &Suffix) : m(std::make_unique<Data>())
{
    const QString objednavky = d.quoteId(Tabulka(Snimek::Objednavky, Suffix));
    QSqlQuery q = d.OpenRecordset("SELECT * FROM " + objednavky);
    while (q.next())
        m->objednavky.insert(q.value("id").toInt(), q.record());
    // The snapshot of the persons holds every person ever staged: only those of these orders.
    const QString objednavatele = "(SELECT id_objednavatel FROM " + objednavky + ")";
    QSqlQuery w = d.OpenRecordset("SELECT * FROM " + d.quoteId(Tabulka(Snimek::Osoby, Suffix)) + " WHERE id IN "
                                  + objednavatele + " OR id_owner IN " + objednavatele + " ORDER BY id");
    while (w.next()) {
        const QSqlRecord r = w.record();
        m->osoby.insert(r.value("id").toInt(), r);
        if (!r.value("id_owner").isNull())
            m->podleVlastnika[r.value("id_owner").toInt()] << r;
    }
    QSqlQuery p = d.OpenRecordset("SELECT o.Id_Objednavka, w.Nazev, w.Cena FROM W_ObjPriplatek o JOIN W_Priplatek w "
                                  "ON w.Id = o.Id_Priplatek WHERE o.Id_Objednavka IN (SELECT id FROM " + objednavky
                                  + ") ORDER BY o.Id");
    while (p.next())
        m->priplatky[p.value(0).toInt()].append({p.value(1).toString(), p.value(2)});
}

NacteneObjednavky::~NacteneObjednavky() = default;

namespace {

// An order of the snapshot, from N when given; ZamknoutZajezd: its tour read locked, always
// from the database.
NactenaObjednavka nacti(Database &d, const QString &Suffix, int Id, const Prirazeni &P, NacteneObjednavky *N,
                        bool ZamknoutZajezd = false)
{
    NactenaObjednavka o;
    if (N) {
        const auto r = N->data().objednavky.constFind(Id);
        if (r == N->data().objednavky.constEnd())
            throw KelvorError(3021, "ImportObjednavek", QString("Objednávka %1 již mezi načtenými není.").arg(Id));
        o.radek = *r;
    } else {
        QSqlQuery q = d.OpenRecordset("SELECT * FROM " + d.quoteId(Tabulka(Snimek::Objednavky, Suffix)) + " WHERE id = ?",
                                      {Id});
        if (!q.next())
            throw KelvorError(3021, "ImportObjednavek", QString("Objednávka %1 již mezi načtenými není.").arg(Id));
        o.radek = q.record();
    }
    const QString ref = o.radek.value("id_zajezd").toString().trimmed();
    o.s = ref.left(3);
    o.i = ref.mid(4);
    if (N && !ZamknoutZajezd) {
        const QString klic = o.s + '/' + o.i;
        const auto z = N->data().zajezdy.constFind(klic);
        if (z == N->data().zajezdy.constEnd()) {
            nactiZajezd(d, o, false);
            N->data().zajezdy.insert(klic, {o.zajezd, o.od});
        } else {
            std::tie(o.zajezd, o.od) = *z;
        }
    } else {
        nactiZajezd(d, o, ZamknoutZajezd);
    }
    o.priplatky = N ? N->data().priplatky.value(Id) : objednanePriplatky(d, Id);
    const QVariant objednavatel = o.radek.value("id_objednavatel");
    if (objednavatel.isNull())
        return o;
    // The orderer first, then the fellow travellers by key.
    const int x = objednavatel.toInt();
    const auto pridej = [&](const QSqlRecord &r) {
        const int id = r.value("id").toInt();
        if (id == x)
            o.objednavatel = true;
        o.osoby << WebOsoba{r, P.Najdi(id)};
    };
    if (N) {
        if (const auto r = N->data().osoby.constFind(x); r != N->data().osoby.constEnd())
            pridej(*r);
        for (const QSqlRecord &r : N->data().podleVlastnika.value(x))
            if (r.value("id").toInt() != x)
                pridej(r);
        return o;
    }
    QSqlQuery w = d.OpenRecordset("SELECT * FROM " + d.quoteId(Tabulka(Snimek::Osoby, Suffix))
                                      + " WHERE id = ? OR id_owner = ? ORDER BY CASE WHEN id = ? THEN 0 ELSE 1 END, id",
                                  {objednavatel, objednavatel, objednavatel});
    while (w.next())
        pridej(w.record());
    return o;
}

// A field of a staged person. The checks read every person's fields in every order: the
// field's place in the row is looked up once and checked by its name each time.
QVariant hodnota(const QSqlRecord &r, const char *Pole)
{
    static QHash<const char *, int> mista;
    const int i = mista.value(Pole, -1);
    if (i >= 0 && i < r.count() && r.fieldName(i).compare(QLatin1StringView(Pole), Qt::CaseInsensitive) == 0)
        return r.value(i);
    const int j = r.indexOf(QLatin1StringView(Pole));
    mista.insert(Pole, j);
    return r.value(j);
}

QString text(const WebOsoba &o, const char *Pole)
{
    return hodnota(o.w, Pole).toString();
}

// The fields a decision overwrites on a chosen customer: its column, the web person's and, for
// a text taken as it is, its name in a refusal.
struct Prepis
{
    Zakaz::Sloupec prvek;
    const char *sloupec;
    const char *pole;
    const char *popis = nullptr;
};
const Prepis Prepisy[] = {
    {Zakaz::Jmeno, "Jmeno", "jmeno", "jméno"},
    {Zakaz::Prijmeni, "Prijmeni", "prijmeni", "příjmení"},
    {Zakaz::RodneCislo, "RCislo", "rodne_cislo", "rodné číslo"},
    {Zakaz::DatNarozeni, "DatNarozeni", "datum_narozeni"},
    {Zakaz::TelDomu, "Telefon", "telefon_domu", "telefon domů"},
    {Zakaz::TelZam, "Firma", "telefon_zamestnani", "telefon do zaměstnání"},
    {Zakaz::Mobil, "Telefon2", "telefon_mobilni", "mobilní telefon"},
    {Zakaz::Email, "Email", "email", "e-mail"},
    {Zakaz::Mesto, "Mesto", "mesto", "město"},
    {Zakaz::Ulice, "Ulice", "ulice", "ulice"},
    {Zakaz::PSC, "Psc", "psc", "PSČ"},
    {Zakaz::Pas, "Pas", "cislo_pasu", "číslo pasu"},
    {Zakaz::OP, "Pozn", "cislo_obcanskeho_prukazu"},
    {Zakaz::MistoNarozeni, "MistoNarozeni", "misto_narozeni", "místo narození"},
};

// The first web text that the customer column it goes to cannot hold, as a reason: every
// field of a new customer, the ticked ones of a chosen one.
QString prilisDlouhy(const WebOsoba &o, bool Novy)
{
    for (const Prepis &p : Prepisy) {
        if (!p.popis || !(Novy || o.r->Prepsat[p.prvek]))
            continue;
        const int n = delka("F_Zakaz", p.sloupec);
        if (delsi(text(o, p.pole), n))
            return QString("%1 je delší než %2 znaků").arg(p.popis).arg(n);
    }
    return {};
}

// A customer of an order as the checks read it.
struct ZakaznikObjednavky
{
    bool ulozen = false;     // in the register
    bool naZajezdu = false;  // a traveller of the order's tour already
    QString prijmeni, jmeno, pozn;
};

// The order's customers by key, new persons' 0 among them, each with whether it is in the
// register and on the order's tour: one read for the whole order.
QHash<int, ZakaznikObjednavky> nactiZakazniky(Database &d, const NactenaObjednavka &o)
{
    QVariantList klice;
    for (const WebOsoba &p : o.osoby)
        klice << p.zakaznik();
    // The register's cards of the keys, then the keys travelling on the tour already (a card may
    // be gone while its traveller stays).
    QSqlQuery q = d.OpenRecordset("SELECT z.Inter, 0, z.Prijmeni, z.Jmeno, z.Pozn FROM F_Zakaz z WHERE " + d.vSeznamu("z.Inter") +
                                  " UNION ALL SELECT DISTINCT c.InterZak, 1, NULL, NULL, NULL FROM K_Smlouva s "
                                  "JOIN K_SmlouvaCestujici c ON c.Inter = s.Inter WHERE s.InterZ = ? AND " + d.vSeznamu("c.InterZak"),
                                  {klice, o.zajezd, klice});
    QHash<int, ZakaznikObjednavky> out;
    while (q.next()) {
        ZakaznikObjednavky &z = out[q.value(0).toInt()];
        if (q.value(1).toInt() == 1) {
            z.naZajezdu = true;
        } else {
            z.ulozen = true;
            z.prijmeni = q.value(2).toString();
            z.jmeno = q.value(3).toString();
            z.pozn = q.value(4).toString();
        }
    }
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
        QVariant v = hodnota(o.w, p.pole);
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

// Why the order cannot be imported, or nothing; Zakaznici: its customers as read for the checks.
QString kontrola(Database &d, const NactenaObjednavka &o, QHash<int, ZakaznikObjednavky> *Zakaznici = nullptr)
{
    const QString zajezd = o.s + " - " + o.i;
    if (o.zajezd == 0)
        return "Zájezd " + zajezd + " nebyl nalezen v katalogu. Zájezd nebude importován.";
    for (int k = 0; k < o.osoby.size(); ++k)
        if (!o.osoby[k].r)
            return "V objednávce zájezdu " + zajezd + " nejsou odsouhlaseni všichni zákazníci."
                   + (k == 0 && o.objednavatel ? " " : "  ") + "Zájezd nebude importován.";
    if (o.osoby.isEmpty())
        return "V objednávce zájezdu " + zajezd + " nejsou navedeni žádní zákazníci. Zájezd nebude importován.";

    const QHash<int, ZakaznikObjednavky> zakaznici = nactiZakazniky(d, o);
    if (Zakaznici)
        *Zakaznici = zakaznici;
    QList<int> naZajezdu;
    for (auto z = zakaznici.cbegin(); z != zakaznici.cend(); ++z)
        if (z->naZajezdu)
            naZajezdu << z.key();
    std::sort(naZajezdu.begin(), naZajezdu.end());
    QString radky;
    for (int k : naZajezdu) {
        const ZakaznikObjednavky &z = zakaznici[k];
        radky += "\r\n" + (z.ulozen ? z.prijmeni + " " + z.jmeno : "Nenaveden (" + QString::number(k) + ")");
    }
    if (!radky.isEmpty())
        return "Uvedení zákazníci jsou již v zájezdu " + zajezd + " navedeni. Zájezd nebude importován.\r\n" + radky;

    for (const WebOsoba &p : o.osoby) {
        QString duvod;
        const bool novy = p.zakaznik() == 0;
        if (!novy && !zakaznici.value(p.zakaznik()).ulozen)
            duvod = "vybraný zákazník již není v evidenci";
        else if (novy ? !PoznamkaSOP({}, text(p, "cislo_obcanskeho_prukazu"))
                      : !prepisy(p, zakaznici.value(p.zakaznik()).pozn))
            duvod = "poznámka s číslem OP by byla delší než 50 znaků";
        else
            duvod = prilisDlouhy(p, novy);
        if (!duvod.isEmpty())
            return "V objednávce zájezdu " + zajezd + " má osoba " + text(p, "prijmeni") + " " + text(p, "jmeno")
                   + " chybné údaje: " + duvod + ". Zájezd nebude importován.";
    }

    // The order's own values: the boarding place goes to the contract and its travellers, the
    // surcharges to the tour's price list.
    QString duvod;
    const int mista = std::min(delka("K_Smlouva", "Nastup"), delka("K_SmlouvaCestujici", "NastMisto"));
    const int nazvy = delka("K_Cena", "Popis");
    if (delsi(o.radek.value("nastupni_misto").toString(), mista))
        duvod = QString("nástupní místo je delší než %1 znaků").arg(mista);
    for (const auto &[nazev, cena] : o.priplatky) {
        if (!duvod.isEmpty())
            break;
        if (delsi(nazev, nazvy))
            duvod = QString("název příplatku je delší než %1 znaků").arg(nazvy);
        else if (!jeCastka(cena))
            duvod = "cena příplatku „" + nazev + "“ není číslo";
    }
    if (!duvod.isEmpty())
        return "V objednávce zájezdu " + zajezd + " jsou chybné údaje: " + duvod + ". Zájezd nebude importován.";
    return {};
}

// A new customer under the key Inter from the web person's values; a value the web left empty
// stays empty.
int zaloz(Database &d, const WebOsoba &o, int Inter)
{
    Zakaznik z;
    z.Pas = text(o, "cislo_pasu");
    z.Prijmeni = text(o, "prijmeni");
    z.Jmeno = text(o, "jmeno");
    z.Titul = QStringLiteral("");
    z.DatNarozeni = DatumZDat(hodnota(o.w, "datum_narozeni"));
    z.RCislo = text(o, "rodne_cislo");
    z.Ulice = text(o, "ulice");
    z.Mesto = text(o, "mesto");
    z.Psc = text(o, "psc");
    z.Telefon = text(o, "telefon_domu");
    z.Telefon2 = text(o, "telefon_mobilni");
    z.Firma = text(o, "telefon_zamestnani");
    z.Email = text(o, "email");
    z.Pozn = PredponaOP + text(o, "cislo_obcanskeho_prukazu");
    z.MistoNarozeni = text(o, "misto_narozeni");
    return ZalozZakaznika(d, z, Inter);
}

} // namespace

std::optional<QString> PoznamkaSOP(const QString &Pozn, const QString &Cislo)
{
    const QString zaznam = PredponaOP + Cislo;
    QString out;
    int od = Pozn.startsWith(PredponaOP) ? 0 : Pozn.indexOf("; " + PredponaOP);
    if (od > 0)
        od += 2;
    if (od >= 0) {
        const int konec = Pozn.indexOf("; ", od);
        out = Pozn;
        out.replace(od, (konec < 0 ? Pozn.size() : konec) - od, zaznam);
    } else {
        out = Pozn.trimmed().isEmpty() ? zaznam : Pozn + "; " + zaznam;
    }
    if (out.size() > 50)
        return std::nullopt;
    return out;
}

QString KontrolaObjednavky(Database &d, const QString &Suffix, int Id, const Prirazeni &P, NacteneObjednavky *N)
{
    return kontrola(d, nacti(d, Suffix, Id, P, N));
}

namespace {

CenyObjednavky ceny(Database &d, int Zajezd, const QList<std::pair<QString, QVariant>> &Priplatky)
{
    CenyObjednavky out;
    QSqlQuery z = d.OpenRecordset("SELECT Ident, Cena1 FROM K_Cena WHERE InterKat = ? AND Zaklad <> 0 ORDER BY Poradi",
                                  {Zajezd});
    while (z.next()) {
        out.Polozky << z.value(0).toInt();
        out.Cena += Currency::fromVariant(z.value(1));
    }
    for (const auto &[nazev, cena] : Priplatky) {
        const Currency c = Currency::fromVariant(cena);
        out.Polozky << PolozkaCeniku(d, Zajezd, nazev, c);
        out.Cena += c;
    }
    return out;
}

} // namespace

CenyObjednavky NactiCenyObjednavky(Database &d, int Zajezd, int Objednavka)
{
    return ceny(d, Zajezd, objednanePriplatky(d, Objednavka));
}

QString ImportujObjednavku(Database &d, const QString &Suffix, int Id, const Prirazeni &P, NacteneObjednavky *N)
{
    CastTransakce t(d);
    // The staged order is taken first: a program with an older snapshot that imported it
    // meanwhile has left no row, and this one writes nothing for it.
    d.Execute("DELETE FROM W_Objednavka WHERE id = ?", {Id});
    if (d.RecordsAffected() == 0) {
        d.Execute("DELETE FROM " + d.quoteId(Tabulka(Snimek::Objednavky, Suffix)) + " WHERE id = ?", {Id});
        t.commit();
        return ObjednavkaVyrizena(Id) + " Objednávka nebude importována.";
    }
    // The tour locked as it is read: what another station saved meanwhile counts in the checks.
    // The rest of the order was taken out of W_Objednavka above.
    const NactenaObjednavka o = nacti(d, Suffix, Id, P, N, true);
    QHash<int, ZakaznikObjednavky> zakaznici;
    const QString zprava = kontrola(d, o, &zakaznici);
    if (!zprava.isEmpty())
        return zprava;

    // The keys of the new customers and then of the contract, and the contract's number, all
    // in one update of the counters.
    const qsizetype novych = std::count_if(o.osoby.cbegin(), o.osoby.cend(), [](const WebOsoba &p) { return p.zakaznik() == 0; });
    const QList<int> cisla = DalsiCisla(d, {{"Inter", int(novych) + 1}, {"Smlouva", 1}});
    int klic = cisla[0];
    WebovaSmlouva s;
    for (int k = 0; k < o.osoby.size(); ++k) {
        const WebOsoba &p = o.osoby[k];
        int zakaznik = p.zakaznik();
        if (zakaznik == 0)
            zakaznik = zaloz(d, p, klic++);
        else
            PrepisZakaznika(d, zakaznik, *prepisy(p, zakaznici.value(zakaznik).pozn));
        s.cestujici << zakaznik;
        if ((k == 0 && o.objednavatel) || (s.vedouci == 0 && zakaznik > 0))
            s.vedouci = zakaznik;
    }
    s.inter = klic;
    s.ident = cisla[1];
    s.interZ = o.zajezd;
    s.nastup = o.radek.value("nastupni_misto").toString();
    const QString vzkaz = o.radek.value("vzkaz").toString();
    s.pozn1 = vzkaz.isEmpty() ? QString() : vzkaz;
    s.datum = Clock::today();
    TerminySplatnosti terminy;
    if (N && N->data().terminy) {
        terminy = *N->data().terminy;
    } else {
        terminy = NactiTerminySplatnosti(d);
        if (N)
            N->data().terminy = terminy;
    }
    s.zalohaDo = NavrhSplatnosti(terminy.zalohaDny, terminy.zalohaPredZacatkem, s.datum, o.od);
    s.doplatekDo = NavrhSplatnosti(terminy.doplatekDny, terminy.doplatekPredZacatkem, s.datum, o.od);
    const CenyObjednavky c = ceny(d, o.zajezd, o.priplatky);
    s.polozky = c.Polozky;
    s.cenaCestujiciho = c.Cena;
    ZapisWebovouSmlouvu(d, s);
    // Any later recount counts these travellers, so the counters follow them now; the tour is
    // locked since it was read.
    PrepoctiZajezd(d, o.zajezd, true);

    d.Execute("DELETE FROM " + d.quoteId(Tabulka(Snimek::Objednavky, Suffix)) + " WHERE id = ?", {Id});
    d.Execute("INSERT INTO W_Prenos (Id, Typ) VALUES (?, 1)", {Id});
    t.commit();
    return {};
}

} // namespace Internet
