/*
 * Copies the staged web tables into tables of one suffix and reads orders, persons and surcharges
 * back from those copies as rows of display texts. VytvorSnimky has to run for a suffix before the
 * functions that take that suffix can read anything. NajdiKandidaty compares one staged person
 * with the customer register, and Prirazeni keeps the decisions on such persons in memory only.
 * ZrusObjednavku is the one place here that changes the live staging: it removes an order from the
 * copy and from W_Objednavka and records the answer in W_Prenos, in one transaction.
 */
#include "Internet.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Castky.h"
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "customers/data/Zakaznici.h"
#include "helpers/Kody.h"
#include "helpers/Lib.h"
#include "helpers/SqlText.h"
#include <QSqlQuery>
#include <algorithm>

namespace Internet {

namespace {

// One staged table and the prefix of its copy; the suffix appended to the prefix tells one set of
// copies from another.
struct Zdroj
{
    const char *Predpona;
    const char *Tabulka;
    const char *Odkaz = nullptr; // the column by which the import looks rows up besides the key
};
// Tabulka indexes this array by the numeric value of Snimek, so the entries must stay in the order
// of that enum; a new kind needs its entry at the same position.
const Zdroj Zdroje[] = {
    {"tmp_wob", "W_Objednavka"}, {"tmp_wos", "W_Osoba", "id_owner"}, {"tmp_wop", "W_ObjPriplatek", "id_objednavka"},
    {"tmp_wpr", "W_Priplatek"},  {"tmp_wmi", "W_Misto"},             {"tmp_wte", "W_Termin"},
    {"tmp_wza", "W_Zajezd"},
};

// The quoted name of a copy, ready to be put into SQL text, where a table name cannot be a bound
// value.
QString snimek(Database &d, Snimek S, const QString &Suffix)
{
    return d.quoteId(Tabulka(S, Suffix));
}

// A stored text as a bound value: NULL stays NULL, an empty text stays an empty text.
QVariant textHodnota(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    // A default QString counts as null in Qt and could be bound as NULL; the literal keeps an
    // empty text distinct from a missing one.
    return QVariant(v.toString().isEmpty() ? QStringLiteral("") : v.toString());
}

} // namespace

// The bare table name, unquoted; a caller that puts it into SQL has to quote it, as snimek does.
QString Tabulka(Snimek S, const QString &Suffix)
{
    return QString(Zdroje[int(S)].Predpona) + Suffix;
}

void NastavPrenos(Database &d, bool Probiha)
{
    NastavParametry(d, {{"WPrenos", Probiha ? 1 : 0}});
}

// Drops and rebuilds all the copies of the suffix, so whatever was changed in the earlier copies
// is lost.
void VytvorSnimky(Database &d, const QString &Suffix)
{
    Transakce t(d);
    for (const Zdroj &z : Zdroje) {
        const QString nazev = d.quoteId(z.Predpona + Suffix);
        d.Execute("DROP TABLE IF EXISTS " + nazev);
        d.Execute("CREATE TABLE " + nazev + " AS SELECT * FROM " + z.Tabulka);
        // Keyed as the staged table is, so that a look-up of one order reads no other.
        d.Execute("CREATE UNIQUE INDEX " + d.quoteId(z.Predpona + Suffix + "_pk") + " ON " + nazev + " (id)");
        // CREATE TABLE AS copies rows but no indexes, so the look-ups by owner or by order need
        // their own. This one is not unique, since several rows may share an owner or an order.
        if (z.Odkaz)
            d.Execute("CREATE INDEX " + d.quoteId(z.Predpona + Suffix + "_" + z.Odkaz) + " ON " + nazev + " ("
                      + z.Odkaz + ")");
    }
    t.commit();
}

// Replaces the fourth character, whatever it is, by a hyphen: "ABC/123" gives "ABC-123". An empty
// key gives an empty text, not a lone hyphen.
QString TextZajezdu(const QString &IdZajezd)
{
    if (IdZajezd.isEmpty())
        return {};
    return IdZajezd.left(3) + "-" + IdZajezd.mid(4);
}

QList<QStringList> NactiObjednavky(Database &d, const QString &Suffix)
{
    using namespace Objednavka;
    QList<QStringList> out;
    QSqlQuery q = d.OpenRecordset("SELECT * FROM " + snimek(d, Snimek::Objednavky, Suffix) + " ORDER BY id");
    while (q.next()) {
        QStringList r(PocetSloupcu);
        r[Id] = q.value("id").toString();
        r[Znacka] = Zaskrtnuti::Ne;
        r[Vzkaz] = q.value("vzkaz").toString();
        r[Podano] = DatumZDat(q.value("datum_podani"));
        r[Stornovano] = DatumZDat(q.value("datum_stornovani"));
        r[Zpracovano] = DatumZDat(q.value("datum_zpracovani"));
        r[Vyrizeno] = DatumZDat(q.value("datum_vyrizeni"));
        r[Objednavatel] = q.value("id_objednavatel").toString();
        r[Zajezd] = TextZajezdu(q.value("id_zajezd").toString());
        r[NastupniMisto] = q.value("nastupni_misto").toString();
        r[Upd] = StavRadku::Beze;
        out << r;
    }
    return out;
}

// Finds the orderer's own row and the rows he owns, both by the same id, so the orderer is listed
// among the travellers by name. Without an orderer the list is empty and nothing is queried.
QList<QStringList> NactiOsoby(Database &d, const QString &Suffix, std::optional<int> Objednavatel)
{
    using namespace Osoba;
    QList<QStringList> out;
    if (!Objednavatel)
        return out;
    QSqlQuery q = d.OpenRecordset("SELECT * FROM " + snimek(d, Snimek::Osoby, Suffix)
                                      + " WHERE id = ? OR id_owner = ?"
                                      + SeradPodle({d.cesky("prijmeni"), d.cesky("jmeno"), "id"}),
                                  {*Objednavatel, *Objednavatel});
    // The position in this array is the column of the row, so it must follow the order of the
    // Osoba columns. The null entries have no text to copy; the mark and the birth date are set
    // after the loop.
    static const char *const Pole[PocetSloupcu] = {
        "id", "id_owner", nullptr, "jmeno", "prijmeni", "rodne_cislo", nullptr, "telefon_domu", "telefon_zamestnani",
        "telefon_mobilni", "email", "mesto", "ulice", "cislo_domu", "psc", "cislo_pasu", "cislo_obcanskeho_prukazu",
        "misto_narozeni"};
    while (q.next()) {
        QStringList r(PocetSloupcu);
        for (int c = 0; c < PocetSloupcu; ++c)
            if (Pole[c])
                r[c] = q.value(Pole[c]).toString();
        r[Znacka] = Zaskrtnuti::Ne;
        r[DatumNarozeni] = DatumZDat(q.value("datum_narozeni"));
        out << r;
    }
    return out;
}

// Takes the surcharge row with the lowest id and looks up its name and price. When that price row
// is missing the result is empty; later surcharges of the order are not tried.
std::optional<Priplatek> PrvniPriplatek(Database &d, const QString &Suffix, int Objednavka)
{
    QSqlQuery o = d.OpenRecordset("SELECT id_priplatek, pocet FROM " + snimek(d, Snimek::ObjPriplatky, Suffix)
                                      + " WHERE id_objednavka = ? ORDER BY id",
                                  {Objednavka});
    if (!o.next())
        return std::nullopt;
    QSqlQuery p = d.OpenRecordset("SELECT nazev, cena FROM " + snimek(d, Snimek::Priplatky, Suffix) + " WHERE id = ?",
                                  {o.value(0)});
    if (!p.next())
        return std::nullopt;
    return Priplatek{p.value(0).toString().trimmed(), Currency::fromVariant(p.value(1)), o.value(1).toInt()};
}

// Takes the text apart as TextZajezdu put it together: "ABC-123" is looked up as stat "ABC" and
// ident "123". The character between them is not checked.
std::optional<ZajezdKatalogu> NajdiZajezd(Database &d, const QString &TextZajezdu)
{
    // The parts are cut by position, so a leading space would shift both of them.
    const QString text = TextZajezdu.trimmed();
    QSqlQuery q = d.OpenRecordset("SELECT pocetmist, od, \"do\", nazev FROM K_Katalog WHERE stat = ? AND ident = ?",
                                  {text.left(3), text.mid(4)});
    if (!q.next())
        return std::nullopt;
    return ZajezdKatalogu{q.value(0).toInt(), DatumZDb(q.value(1)), DatumZDb(q.value(2)),
                          q.value(3).toString().trimmed()};
}

// The pointer leads into m_polozky and holds only until the next Uloz, which may move or remove
// the entries. Null means that the person has no decision yet.
const Rozhodnuti *Prirazeni::Najdi(int Osoba) const
{
    const auto i = m_mista.constFind(Osoba);
    return i == m_mista.cend() ? nullptr : &m_polozky.at(*i);
}

// Keeps one decision for each person, the newest last. With persons 5, 7, 9 at places 0, 1, 2,
// storing 5 again leaves 7 at 0, 9 at 1 and 5 at 2.
void Prirazeni::Uloz(const Rozhodnuti &R)
{
    if (const auto i = m_mista.constFind(R.Osoba); i != m_mista.cend()) {
        m_polozky.removeAt(*i);
        // The decisions after it move up.
        m_mista.clear();
        for (qsizetype k = 0; k < m_polozky.size(); ++k)
            m_mista.insert(m_polozky.at(k).Osoba, k);
    }
    // The size before the append is the place the new decision gets, so the map has to be filled
    // first.
    m_mista.insert(R.Osoba, m_polozky.size());
    m_polozky << R;
}

// Builds the person's row in the Zakaz columns and the register rows in the same columns, so that
// the two can be compared field by field. Empty when the person is not in the table; a person
// without matches comes back with no candidates.
std::optional<OsobaKPrirazeni> NajdiKandidaty(Database &d, const QString &TabulkaOsob, int Id)
{
    using namespace Zakaz;
    QSqlQuery w = d.OpenRecordset("SELECT * FROM " + d.quoteId(TabulkaOsob) + " WHERE id = ?", {Id});
    if (!w.next())
        return std::nullopt;
    OsobaKPrirazeni out;
    QStringList &r = out.Radek;
    r = QStringList(PocetSloupcu);
    // Qualified because the parameter Id hides the column of the same name.
    r[Zakaz::Id] = w.value("id").toString();
    r[IdO] = w.value("id_owner").toString();
    r[Jmeno] = w.value("jmeno").toString();
    r[Prijmeni] = w.value("prijmeni").toString();
    r[RodneCislo] = w.value("rodne_cislo").toString();
    r[DatNarozeni] = DatumZDat(w.value("datum_narozeni"));
    r[TelDomu] = w.value("telefon_domu").toString();
    r[TelZam] = w.value("telefon_zamestnani").toString();
    r[Mobil] = w.value("telefon_mobilni").toString();
    r[Email] = w.value("email").toString();
    r[Mesto] = w.value("mesto").toString();
    // Street and house number become one text, as the register row has a single column for them;
    // the postcode below loses its spaces, "110 00" becoming "11000".
    r[Ulice] = w.value("ulice").toString() + " " + w.value("cislo_domu").toString();
    r[PSC] = w.value("psc").toString().remove(' ');
    r[Pas] = w.value("cislo_pasu").toString();
    r[OP] = w.value("cislo_obcanskeho_prukazu").toString();
    r[MistoNarozeni] = w.value("misto_narozeni").toString();

    // Each search adds at most one customer, the one with the lowest inter. If that customer is
    // listed already, the search adds nobody and does not go on to the next match.
    auto hledej = [&](const QString &Podminka, const QVariantList &Hodnoty, bool Predvybrat) {
        // A staged text with a NUL is no customer's (the program stores none), and the database
        // would refuse to look it up.
        const auto nul = [](const QVariant &v) { return v.toString().contains(QChar(0)); };
        if (std::any_of(Hodnoty.cbegin(), Hodnoty.cend(), nul))
            return;
        QSqlQuery q = d.OpenRecordset("SELECT * FROM F_Zakaz WHERE " + Podminka + " ORDER BY inter", Hodnoty);
        if (!q.next())
            return;
        const QString inter = q.value("inter").toString();
        // The first find decides Predvybrat. The birth date search runs last and passes false, so
        // it cannot take the preselection from a customer found by number or name.
        for (const Kandidat &k : out.Kandidati)
            if (k.Radek[Zakaz::Id] == inter)
                return;
        QStringList c(PocetSloupcu);
        c[Zakaz::Id] = inter;
        c[Jmeno] = q.value("jmeno").toString();
        c[Prijmeni] = q.value("prijmeni").toString();
        c[RodneCislo] = q.value("rcislo").toString();
        c[DatNarozeni] = DatumZDat(q.value("datnarozeni"));
        c[TelDomu] = q.value("telefon").toString();
        c[TelZam] = q.value("firma").toString();
        c[Mobil] = q.value("telefon2").toString();
        c[Email] = q.value("email").toString();
        c[Mesto] = q.value("mesto").toString();
        c[Ulice] = q.value("ulice").toString();
        c[PSC] = q.value("psc").toString();
        c[Pas] = q.value("pas").toString();
        // The register's note stands in the identity card column, because the card number is kept
        // as an entry in that note (see PoznamkaSOP).
        c[OP] = q.value("pozn").toString();
        c[MistoNarozeni] = q.value("mistonarozeni").toString();
        out.Kandidati << Kandidat{c, Predvybrat};
    };
    // The numbers only when the web gave one: a blank number is no person's.
    auto cislo = [&](const char *Pole, const char *Sloupec) {
        const QVariant v = w.value(Pole);
        if (!v.toString().trimmed().isEmpty())
            hledej(QString(Sloupec) + " = ?", {v.toString()}, true);
    };
    cislo("rodne_cislo", "rcislo");
    cislo("cislo_pasu", "pas");
    cislo("cislo_obcanskeho_prukazu", "pas");
    // A missing name matches nobody; an empty one matches a customer stored with an empty one.
    const QVariant jmeno = textHodnota(w.value("jmeno")), prijmeni = textHodnota(w.value("prijmeni"));
    if (!jmeno.isNull() && !prijmeni.isNull())
        hledej("jmeno = ? AND prijmeni = ?", {jmeno, prijmeni}, true);
    // The birth date by whole day, whatever time of day a date was stored with.
    const QDate narozen = DatumZDb(w.value("datum_narozeni"));
    // A half-open range: for 1 May 1980 it takes everything from that midnight up to, but not
    // including, 2 May. A missing or invalid date starts no search.
    if (narozen.isValid())
        hledej("datnarozeni >= ? AND datnarozeni < ?", {narozen, narozen.addDays(1)}, false);
    return out;
}

QString ObjednavkaVyrizena(int Id)
{
    return QString("Objednávka %1 již mezi objednávkami z internetu není, mezitím byla importována nebo zrušena.").arg(Id);
}

// Returns an empty text when the rejection was recorded, else the message that the order has been
// dealt with already.
QString ZrusObjednavku(Database &d, const QString &Suffix, int Id)
{
    Transakce t(d);
    d.Execute("DELETE FROM " + snimek(d, Snimek::Objednavky, Suffix) + " WHERE id = ?", {Id});
    // Has to stay the last statement before RecordsAffected, which is to count the live order and
    // not the row of the copy.
    d.Execute("DELETE FROM W_Objednavka WHERE id = ?", {Id});
    // An order another program has imported or rejected meanwhile has its answer already.
    if (d.RecordsAffected() == 0 && d.Scalar("SELECT count(*) FROM W_Prenos WHERE Id = ?", {Id}).toInt() > 0) {
        // Committed here too, so that the order already answered disappears from the user's copy.
        t.commit();
        return ObjednavkaVyrizena(Id) + " Objednávka nebude zrušena.";
    }
    // Typ 0 records a rejection, where an import records 1. An order gone from W_Objednavka
    // without any answer in W_Prenos gets this row as well.
    d.Execute("INSERT INTO W_Prenos (Id, Typ) VALUES (?, 0)", {Id});
    t.commit();
    return {};
}

} // namespace Internet
