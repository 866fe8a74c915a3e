/*
 * Reads and writes two kinds of grid rows: the accommodation templates of a state and the beds of
 * a tour. Templates come from NactiDefinici, new ones may be added with GenerujUbytovani, and
 * UlozDefinici stores them after comparing the database with the rows the caller last loaded, so
 * the caller must keep that list. Beds come from NactiLuzka, which lays other tours' reservations
 * over the rows, and go back through UlozLuzka. In both halves a row's position in the list,
 * counted from 1, is its number in the table, so a caller must not drop or reorder rows without
 * meaning to renumber them.
 */
#include "Ubytovani.h"
#include "catalogue/data/PrepoctiZajezd.h"
#include "catalogue/data/Zajezd.h"
#include "core/data/Database.h"
#include "core/data/ZmenyRadku.h"
#include "helpers/Chyby.h"
#include "helpers/CteniBunek.h"
#include "helpers/SqlText.h"
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

// --- templates ---------------------------------------------------------------------------

QList<QStringList> NactiDefinici(Database &d, int InterStat)
{
    // The first four columns stand in the order of the enum, so one index serves both the query
    // and the row.
    QSqlQuery q = d.OpenRecordset("select Ubytovani, Jednotka, Luzka, Pristylky, Tridit from F_Ubytovani "
                                  "where InterStat=? order by Tridit", {InterStat});
    QList<QStringList> out;
    while (q.next()) {
        QStringList r(DefiniceUbytovani::PocetSloupcu);
        // A NULL is a null text, so that the save writes it back as NULL.
        for (int c = DefiniceUbytovani::Ubytovani; c <= DefiniceUbytovani::Pristylky; ++c)
            r[c] = TextHodnoty(q.value(c));
        // Tridit is column 4 of the query, whereas 4 in the enum is Stav, so the two are not read
        // by a common index. The mark stays empty, as UlozDefinici compares whole rows, mark
        // included.
        r[DefiniceUbytovani::Klic] = QString::number(q.value(4).toInt());
        out << r;
    }
    return out;
}

QStringList ZajezdyUbytovani(Database &d, const QString &Stat, const QString &Ubytovani, const QDate &Dnes)
{
    // A tour has one K_Ubytovani row per bed; distinct names it once however many of its beds
    // match.
    QSqlQuery q = d.OpenRecordset("select distinct K.Stat, K.Ident from K_Ubytovani U join K_Katalog K on U.InterKat=K.Inter "
                                  "where K.Stat=? and U.Ubytovani=? and U.\"do\">=?" + SeradPodle({"K.Stat", "K.Ident"}),
                                  {Stat, Ubytovani, Dnes});
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed() + "-" + q.value(1).toString().trimmed();
    return out;
}

int CeleCislo(const QString &Text)
{
    // The number is cut towards zero, so "-7.9" gives -7. It is limited before the conversion
    // because a double outside the range of int has no defined int value; a limited number such as
    // 100000 still fails the 0 to 255 check of KontrolaDefinice.
    const double n = std::trunc(CisloZTextu(Text));
    return n > 100000 ? 100000 : n < -100000 ? -100000 : int(n);
}

QList<QStringList> GenerujUbytovani(const QString &Nazev, const QString &Oznaceni, int Pocet, int Luzka,
                                    int Pristylky)
{
    QList<QStringList> out;
    // The width is that of the highest number: for Pocet 12 and Oznaceni "A" it is 2, and unit 3
    // becomes "A03". The rows get no Klic, which is how UlozDefinici knows that they are to be
    // inserted.
    const int sirka = int(QString::number(Pocet).size());
    for (int i = 1; i <= Pocet; ++i) {
        QStringList r(DefiniceUbytovani::PocetSloupcu);
        r[DefiniceUbytovani::Ubytovani] = Nazev;
        r[DefiniceUbytovani::Jednotka] = Oznaceni + QString::number(i).rightJustified(sirka, '0');
        r[DefiniceUbytovani::Luzka] = QString::number(Luzka);
        r[DefiniceUbytovani::Pristylky] = QString::number(Pristylky);
        out << r;
    }
    return out;
}

QString KontrolaDefinice(const QList<QStringList> &Radky)
{
    using namespace DefiniceUbytovani;
    for (int i = 0; i < Radky.size(); ++i) {
        const QStringList &r = Radky[i];
        const QString radek = "Řádek " + QString::number(i + 1) + ": ";
        for (int c : {Luzka, Pristylky}) {
            // The check judges the same whole part that UlozDefinici stores, so "255.9" passes as
            // 255 and "256" is refused.
            const int n = CeleCislo(r.value(c));
            if (n < 0 || n > MaxLuzek)
                return radek + "počet lůžek musí být 0 až " + QString::number(MaxLuzek) + ".";
        }
        // Lengths are counted in code points; QString's own size would count a character outside
        // the Basic Multilingual Plane as two.
        if (r.value(Ubytovani).toUcs4().size() > MaxTextUbytovani || r.value(Jednotka).toUcs4().size() > MaxTextUbytovani)
            return radek + "text je delší než " + QString::number(MaxTextUbytovani) + " znaků.";
    }
    return {};
}

QList<QStringList> UlozDefinici(Database &d, int InterStat, const QString &Stat, const QList<QStringList> &Nactene,
                                QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    using namespace DefiniceUbytovani;
    // The check comes before the transaction, so a refused row costs no lock on the table.
    const QString chyba = KontrolaDefinice(Radky);
    if (!chyba.isEmpty())
        throw KelvorError(Chyba::Neplatne, "UlozDefinici", chyba + " Údaje nebyly uloženy.");
    // A null cell is one read as NULL and left as it was: it stays NULL.
    const auto hodnota = [](int Sloupec, const QString &Text) -> QVariant {
        if (Sloupec != Luzka && Sloupec != Pristylky)
            return Text;
        // The NULL carries the type int for the column. A cell that is empty but not null goes
        // through CeleCislo instead and is stored as a number.
        return Text.isNull() ? QVariant(QMetaType::fromType<int>()) : QVariant(CeleCislo(Text));
    };
    // Indexed by the enum's first four values; the test against Pristylky in the loop below keeps
    // the mark and the key, which have no column here, from reading past the end.
    static const char *const Sloupce[] = {"Ubytovani", "Jednotka", "Luzka", "Pristylky"};
    QVariantList zustavaji;
    for (const QStringList &r : Radky)
        if (!r.value(Klic).isEmpty())
            zustavaji << r.value(Klic).toInt();
    static const char *const Zmenena = "Definice ubytování byla mezitím změněna na jiné stanici. Údaje nebyly uloženy.";
    Transakce t(d);
    // The state before its rows, as the state register deletes them with it.
    DrzStat(d, Stat, InterStat);
    // The rows are known by their numbers alone: another station's change of the state's rows
    // (a row added, deleted, moved or edited) would put the clerk's edit into another unit.
    d.ZamkniTabulku("F_Ubytovani");
    if (NactiDefinici(d, InterStat) != Nactene)
        throw KelvorError(Chyba::ZadnyRadek, "UlozDefinici", Zmenena);
    // Rows the clerk removed go before the others move, which frees their numbers. This relies on
    // the comparison above: the numbers in zustavaji name the right units only while the stored
    // rows are those that were loaded.
    d.Execute("delete from F_Ubytovani where InterStat=? and not " + d.vSeznamu("Tridit"),
              {InterStat, QVariant(zustavaji)});
    // A stored row that moves goes first to its number negated, so that no two rows meet on a
    // number on the way.
    bool presunute = false;
    for (int i = 0; i < Radky.size(); ++i) {
        const QStringList &r = Radky[i];
        if (r.value(Klic).isEmpty())
            continue;
        ZmenyRadku z("F_Ubytovani", {{"InterStat", InterStat}, {"Tridit", r.value(Klic).toInt()}});
        for (int c : Upravene.value(i))
            if (c <= Pristylky)
                z.Nastav(Sloupce[c], hodnota(c, r.value(c)));
        // Stored rows 1, 2, 3 reordered as 3, 1, 2 are written as -1, -2, -3 here, and the single
        // update after the loop turns them into 1, 2, 3. A row already at its place keeps its
        // number and is not negated.
        if (r.value(Klic).toInt() != i + 1) {
            z.Nastav("Tridit", -(i + 1));
            presunute = true;
        }
        if (!z.Uloz(d))
            throw KelvorError(Chyba::ZadnyRadek, "UlozDefinici", Zmenena);
    }
    if (presunute)
        d.Execute("update F_Ubytovani set Tridit=-Tridit where InterStat=? and Tridit<0", {InterStat});
    // Added rows go in last, when the stored rows have left their old numbers. With a new row
    // placed between stored rows 1 and 2, the old 2 has become 3 by now and the insert takes 2.
    for (int i = 0; i < Radky.size(); ++i) {
        const QStringList &r = Radky[i];
        if (r.value(Klic).isEmpty())
            d.Execute("insert into F_Ubytovani (InterStat, Tridit, Ubytovani, Jednotka, Luzka, Pristylky) "
                      "values (?, ?, ?, ?, ?, ?)",
                      {InterStat, i + 1, r.value(Ubytovani), r.value(Jednotka), hodnota(Luzka, r.value(Luzka)),
                       hodnota(Pristylky, r.value(Pristylky))});
    }
    // Read back inside the transaction, while the table is still locked, so the result is the
    // state this save left. The caller passes it as Nactene to the next save.
    const QList<QStringList> ulozene = NactiDefinici(d, InterStat);
    t.commit();
    // Radky is changed only after the commit, so an exception above leaves the marks and old keys
    // the rows still have in the database.
    for (int i = 0; i < Radky.size(); ++i) {
        Radky[i][Stav].clear();
        Radky[i][Klic] = QString::number(i + 1);
    }
    return ulozene;
}

// --- rooming of a tour ------------------------------------------------------------------

namespace {

// A whole-number cell as stored: an empty one NULL, a whole number as one, and any other text (a
// real or a text another tool left in the column on SQLite) as it stands, which the column's
// affinity stores back as it was read.
QVariant CeleCisloBunky(const QString &Text)
{
    const QString t = Text.trimmed();
    bool cislo = false;
    const int n = t.toInt(&cislo);
    return t.isEmpty() ? QVariant(QMetaType::fromType<int>()) : cislo ? QVariant(n) : QVariant(Text);
}

} // namespace

QString CestujiciUbytovani::Popisek() const
{
    // The loader keeps the birth number untrimmed, so blanks are removed here before its length is
    // tested and its first two digits are taken.
    const QString rc = RCislo.trimmed();
    if (rc.size() > 2)
        return " " + Prijmeni + " " + Jmeno + " (nar." + rc.left(2) + ", " + Mesto + ")";
    return " " + Prijmeni + " " + Jmeno + " (" + Mesto + ")";
}

QList<CestujiciUbytovani> NactiCestujiciUbytovani(Database &d, int Zajezd)
{
    // The inner joins leave out an entry whose customer no longer exists. A customer entered on
    // two contracts of the tour comes twice, once with each contract's key.
    QSqlQuery q = d.OpenRecordset("select S.Inter, C.InterZak, Z.Prijmeni, Z.Jmeno, Z.RCislo, Z.Mesto from K_Smlouva S "
                                  "join K_SmlouvaCestujici C on S.Inter=C.Inter join F_Zakaz Z on C.InterZak=Z.Inter "
                                  "where S.InterZ=? order by C.Inter, C.Poradi", {Zajezd});
    QList<CestujiciUbytovani> out;
    while (q.next())
        out << CestujiciUbytovani{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                                  q.value(3).toString().trimmed(), q.value(4).toString(), q.value(5).toString().trimmed()};
    return out;
}

LuzkaZajezdu NactiLuzka(Database &d, const PobytZajezdu &Pobyt, const QString &Ubytovani)
{
    using namespace LuzkaUbytovani;
    LuzkaZajezdu out;
    // The left join keeps beds without a customer. Dropping them would shift the rows, and both
    // the reservations below and the numbering in UlozLuzka go by position.
    QSqlQuery q = d.OpenRecordset("select U.Ubytovani, U.TriditJednotka, U.Jednotka, Z.Prijmeni, Z.Jmeno, U.InterZak "
                                  "from K_Ubytovani U left join F_Zakaz Z on U.InterZak=Z.Inter "
                                  "where U.InterKat=? and U.Ubytovani=?"
                                      + SeradPodle({"U.TriditJednotka", "U.Tridit", "U.Jednotka", "U.InterZak"}),
                                  {Pobyt.Inter, Ubytovani});
    while (q.next()) {
        QStringList r(PocetSloupcu);
        r[LuzkaUbytovani::Ubytovani] = q.value(0).toString();
        r[TriditJednotka] = TextHodnoty(q.value(1));   // a NULL empty on either engine
        r[Jednotka] = q.value(2).toString();
        r[Zakaznik] = q.value(3).toString().trimmed() + " " + q.value(4).toString().trimmed();
        r[InterZak] = QString::number(q.value(5).toInt());
        out.Radky << r;
    }
    // Another tour's bed holds this period when the two overlap by at least a night: it
    // begins or ends inside it, begins on its first day, ends on its last, or spans it.
    QSqlQuery c = d.OpenRecordset(
        "select U.Tridit, K.Stat, K.Ident from K_Ubytovani U join K_Katalog K on U.InterKat=K.Inter "
        "where K.Stat=? and U.InterZak>0 and U.InterKat<>? and U.Ubytovani=? and ("
        "(U.Od>? and U.Od<?) or (U.\"do\">? and U.\"do\"<?) or (U.Od=? and U.\"do\">?) or (U.\"do\"=? and U.Od<?) "
        "or (U.Od<? and U.\"do\">?))" + SeradPodle({"U.TriditJednotka", "U.Tridit", "U.InterKat"}),
        {Pobyt.Stat, Pobyt.Inter, Ubytovani, Pobyt.Od, Pobyt.Do, Pobyt.Od, Pobyt.Do, Pobyt.Od, Pobyt.Od, Pobyt.Do,
         Pobyt.Do, Pobyt.Od, Pobyt.Do});
    // The other tour's bed number is used as a position in this list: its bed 3 marks the third
    // row, whatever unit name it has there.
    while (c.next()) {
        const int radek = c.value(0).toInt();
        if (radek < 1 || radek > out.Radky.size())
            continue;
        QStringList &r = out.Radky[radek - 1];
        // The key is read before the row is overwritten. The first reservation sets it to 0, so a
        // second tour overlapping the same bed does not report the traveller again; it only
        // replaces the caption.
        const int vlastni = r[InterZak].toInt();
        if (vlastni > 0 && r[Cizi].isEmpty())
            out.Vytlaceni << vlastni;
        r[Zakaznik] = "Rezervace zájezdu " + c.value(1).toString().trimmed() + "-" + c.value(2).toString().trimmed();
        r[InterZak] = "0";
        r[Cizi] = CiziLuzko;
    }
    return out;
}

ObsazeniCestujicich NactiObsazeniCestujicich(Database &d, const PobytZajezdu &Pobyt)
{
    using namespace LuzkaUbytovani;
    ObsazeniCestujicich out;
    // Going through NactiLuzka applies the reservations first, so a taken bed has key 0 and does
    // not count as occupied. A traveller with beds in two accommodations can still appear in both
    // results, displaced from one and placed in the other.
    for (const QString &u : UbytovaniSLuzky(d, Pobyt.Inter)) {
        const LuzkaZajezdu l = NactiLuzka(d, Pobyt, u);
        out.Vytlaceni << l.Vytlaceni;
        for (const QStringList &r : l.Radky)
            if (r[InterZak].toInt() > 0)
                out.NaLuzku << r[InterZak].toInt();
    }
    return out;
}

QList<int> UlozLuzka(Database &d, const PobytZajezdu &Pobyt, const QString &Ubytovani, const QList<QStringList> &Radky)
{
    using namespace LuzkaUbytovani;
    QList<LuzkoZajezdu> luzka;
    for (const QStringList &r : Radky)
        luzka << LuzkoZajezdu{r.value(Jednotka), CeleCisloBunky(r.value(TriditJednotka)), r.value(InterZak).toInt(),
                              r.value(Cizi) == CiziLuzko};
    // The rows are passed in grid order because the bed number is the position. The write runs as
    // a callback inside UlozMistaZajezdu, together with the release of beds whose customers no
    // longer travel.
    const QList<QVariantList> uvolnena =
        UlozMistaZajezdu(d, Pobyt.Inter, [&] { ZapisLuzka(d, Pobyt.Inter, Ubytovani, luzka, Pobyt.Od, Pobyt.Do); },
                         UvolneniLuzek(Pobyt.Inter, Ubytovani));
    QList<int> tridit;
    for (const QVariantList &r : uvolnena)
        tridit << r.value(0).toInt();
    // Sorting the freed bed numbers gives the row order promised to the caller, whatever order
    // they were returned in.
    std::sort(tridit.begin(), tridit.end());
    QList<int> vynechani;
    // Bed t is element t - 1. The customer is taken from the rows that were sent, as the stored
    // bed is already free.
    for (int t : tridit)
        vynechani << luzka.value(t - 1).InterZak;
    return vynechani;
}
