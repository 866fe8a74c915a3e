/*
 * Reads and writes the bus layouts and the seatings of tours, and computes the numbering and the
 * sheet cells of a plan. Both tables keep a plan in columns I1 to I65, which Pozice turns into a
 * list indexed by position and Hodnoty turns back into bound values. In S_Autobus those columns
 * hold seat numbers, in K_Autobus customer keys. Saving or deleting a layout and saving a seating
 * depend on each other through the layout's row, so their order of locking, checking and writing
 * matters.
 */
#include "Autobusy.h"
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/Lib.h"
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace {

// "I1, I2, ... I65".
QString SloupceMist()
{
    QStringList s;
    for (int n = 1; n <= PoziceAutobusu; ++n)
        s << QString("I%1").arg(n);
    return s.join(", ");
}

// Serves both tables, looking the columns up by name, so the query must select all of I1 to I65.
// NULL and negative values become 0.
QList<int> Pozice(const QSqlQuery &q)
{
    QList<int> p(PoziceAutobusu + 1, 0);
    for (int n = 1; n <= PoziceAutobusu; ++n)
        p[n] = qMax(0, q.value(QString("I%1").arg(n)).toInt());
    return p;
}

// The result has no entry for index 0: the value of position n stands at n - 1, in the order of
// SloupceMist. A missing or negative entry becomes 0.
QVariantList Hodnoty(const QList<int> &Pozice)
{
    QVariantList v;
    for (int n = 1; n <= PoziceAutobusu; ++n)
        v << qMax(0, Pozice.value(n));
    return v;
}

// Counts code points, so a character that takes two UTF-16 units counts once.
void KontrolaTypu(const QString &Typ)
{
    if (Typ.toUcs4().size() > 50)
        throw KelvorError(Chyba::Neplatne, "S_Autobus", "Název definice autobusu může mít nejvýše 50 znaků.");
}

} // namespace

QList<int> PoradiPozic(Cislovani Poradi)
{
    QList<int> p;
    // Turns a row from 0 and its columns from 0 into positions: row 1 with columns 4 and 3 appends
    // 10 and 9.
    auto rada = [&](int r, std::initializer_list<int> sloupce) {
        for (int c : sloupce)
            p << r * MistVRade + c + 1;
    };
    const int rad = PoziceAutobusu / MistVRade;
    switch (Poradi) {
    case Cislovani::RadyZleva:
        for (int r = 0; r < rad; ++r)
            rada(r, {0, 1, 2, 3, 4});
        break;
    case Cislovani::RadyZprava:
        for (int r = 0; r < rad; ++r)
            rada(r, {4, 3, 2, 1, 0});
        break;
    case Cislovani::DvaJednaDvaZleva:
    case Cislovani::DvaJednaDvaZprava: {
        // Goes through the whole bus three times: the pair of columns on the starting side, the
        // middle column, then the other pair. From the left that is 1, 2, 6, 7 to 62, then 3, 8 to
        // 63, then 4, 5, 9, 10 to 65; from the right it starts 5, 4, 10, 9.
        const bool zleva = Poradi == Cislovani::DvaJednaDvaZleva;
        for (int r = 0; r < rad; ++r)
            zleva ? rada(r, {0, 1}) : rada(r, {4, 3});
        for (int r = 0; r < rad; ++r)
            rada(r, {2});
        for (int r = 0; r < rad; ++r)
            zleva ? rada(r, {3, 4}) : rada(r, {1, 0});
        break;
    }
    case Cislovani::SloupceZleva:
    case Cislovani::SloupceZprava:
        // From the left the order is 1, 6, 11 to 61, then 2, 7; from the right it is 5, 10 to 65,
        // then 4, 9.
        for (int i = 0; i < MistVRade; ++i)
            for (int r = 0; r < rad; ++r)
                rada(r, {Poradi == Cislovani::SloupceZleva ? i : MistVRade - 1 - i});
        break;
    }
    return p;
}

// Old numbers matter only as a sign that a seat is there. With seats at positions 1, 2 and 4,
// RadyZprava visits 4 first, so 4 gets 1, 2 gets 2 and 1 gets 3.
QList<int> Precisluj(const QList<int> &Cisla, Cislovani Poradi)
{
    QList<int> nova(PoziceAutobusu + 1, 0);
    int dalsi = 0;
    for (int n : PoradiPozic(Poradi))
        if (Cisla.value(n) > 0)
            nova[n] = ++dalsi;
    return nova;
}

bool MaStejnaCisla(const QList<int> &Cisla)
{
    QSet<int> videna;
    for (int n = 1; n <= PoziceAutobusu; ++n) {
        // Positions without a seat put their 0 into the set too, but the test for c > 0 keeps them
        // from counting as equal numbers.
        const int c = Cisla.value(n);
        if (c > 0 && videna.contains(c))
            return true;
        videna.insert(c);
    }
    return false;
}

QList<DefiniceAutobusu> NactiAutobusy(Database &d)
{
    QSqlQuery q = d.OpenRecordset("select Inter, Typ from S_Autobus");
    QList<DefiniceAutobusu> out;
    while (q.next())
        out << DefiniceAutobusu{q.value(0).toInt(), q.value(1).toString()};
    return out;
}

std::optional<QList<int>> NactiRozlozeni(Database &d, int Inter)
{
    QSqlQuery q = d.OpenRecordset("select * from S_Autobus where Inter=?", {Inter});
    if (!q.next())
        return std::nullopt;
    return Pozice(q);
}

std::optional<QString> TypAutobusu(Database &d, int Inter)
{
    const QVariant v = d.Scalar("select Typ from S_Autobus where Inter=?", {Inter});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

// The checks come before the transaction, so refused input does not reach the database. Typ is
// stored only for a new layout; for an existing one it is merely checked, and PrejmenujAutobus
// changes the name.
int UlozAutobus(Database &d, int Inter, const QString &Typ, const QList<int> &Cisla)
{
    for (int n = 1; n <= PoziceAutobusu; ++n)
        if (Cisla.value(n) > MaxCisloMista)
            throw KelvorError(Chyba::Neplatne, "S_Autobus", "Číslo místa musí být celé číslo od 1 do 32767.");
    KontrolaTypu(Typ);
    if (MaStejnaCisla(Cisla))
        throw KelvorError(Chyba::Duplicita, "S_Autobus", TextStejnaCisla);
    Transakce t(d);
    int klic = Inter;
    if (Inter == 0) {
        klic = NoveInter(d);
        // The 67 placeholders are the key, the name and the 65 positions, in the order of the
        // column list.
        d.Execute("insert into S_Autobus (Inter, Typ, " + SloupceMist() + ") values (?, ?" + QString(", ?").repeated(PoziceAutobusu) + ")",
                  QVariantList{klic, Typ} + Hodnoty(Cisla));
    } else {
        // A position that stays without a seat keeps what it holds (0, a negative number or NULL).
        QStringList sloupce;
        QVariantList hodnoty;
        for (int n = 1; n <= PoziceAutobusu; ++n) {
            const QString i = QString("I%1").arg(n);
            if (Cisla.value(n) > 0) {
                sloupce << i + "=?";
                hodnoty << Cisla.value(n);
            } else {
                // Clears a former seat but leaves the other values alone; NULL fails the
                // comparison and falls to the else branch. This column binds no value, so hodnoty
                // holds only the seats' numbers, followed by Inter for the where clause. With 5 on
                // position 1 alone, the values are 5 and Inter.
                sloupce << i + "=case when " + i + ">0 then 0 else " + i + " end";
            }
        }
        d.Execute("update S_Autobus set " + sloupce.join(", ") + " where Inter=?", hodnoty << Inter);
        // No row matched, so the layout was deleted after it was loaded. The throw leaves before
        // the commit.
        if (d.RecordsAffected() == 0)
            throw KelvorError(Chyba::ZadnyRadek, "S_Autobus", TextAutobusNeexistuje);
    }
    t.commit();
    return klic;
}

void PrejmenujAutobus(Database &d, int Inter, const QString &Typ)
{
    KontrolaTypu(Typ);
    d.Execute("update S_Autobus set Typ=? where Inter=?", {Typ, Inter});
    if (d.RecordsAffected() == 0)
        throw KelvorError(Chyba::ZadnyRadek, "S_Autobus", TextAutobusNeexistuje);
}

bool AutobusPouzit(Database &d, int Inter)
{
    return d.Scalar("select count(*) from K_Autobus where InterAut=?", {Inter}).toInt() > 0;
}

// The row must be locked before the use is counted; counting first would let a seating be stored
// between the check and the delete.
bool SmazAutobus(Database &d, int Inter)
{
    Transakce t(d);
    // Under the layout's row, which a seating being saved holds: it is waited for and seen here.
    d.ZamkniRadek("S_Autobus", Inter);
    if (AutobusPouzit(d, Inter))
        return false;
    d.Execute("delete from S_Autobus where Inter=?", {Inter});
    t.commit();
    return true;
}

std::optional<ObsazeniAutobusu> NactiObsazeniAutobusu(Database &d, int InterKat)
{
    QSqlQuery q = d.OpenRecordset("select * from K_Autobus where InterKat=?", {InterKat});
    if (!q.next())
        return std::nullopt;
    return ObsazeniAutobusu{q.value("InterAut").toInt(), Pozice(q), q.value("PictureName").toString()};
}

// The inner joins drop a traveller whose customer record is missing.
QList<CestujiciAutobusu> NactiCestujiciAutobusu(Database &d, int InterKat)
{
    QSqlQuery q = d.OpenRecordset("select S.Inter, C.InterZak, Z.Prijmeni, Z.Jmeno from K_Smlouva S "
                                  "join K_SmlouvaCestujici C on C.Inter=S.Inter join F_Zakaz Z on Z.Inter=C.InterZak "
                                  "where S.VlDoprava=0 and S.InterZ=? order by C.Inter, C.Poradi",
                                  {InterKat});
    QList<CestujiciAutobusu> out;
    while (q.next())
        out << CestujiciAutobusu{q.value(0).toInt(), q.value(1).toInt(),
                                 q.value(2).toString() + " " + q.value(3).toString()};
    return out;
}

PosadkaZajezdu NactiPosadku(Database &d, int InterKat)
{
    QSqlQuery q = d.OpenRecordset("select Ridic, Dopravce from K_Katalog where Inter=?", {InterKat});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

// The callback does the replacing inside UlozMistaZajezdu, and the result is then compared with
// what was asked for. With nobody seated the layout is not checked, so a seating can be cleared
// even after its layout has gone.
QList<int> UlozObsazeni(Database &d, int InterKat, const DefiniceAutobusu &Autobus, const QList<int> &Zakaznici)
{
    const QVariantList mista = Hodnoty(Zakaznici);
    const bool nekdoSedi = std::any_of(mista.begin(), mista.end(), [](const QVariant &v) { return v.toInt() > 0; });
    const QList<QVariantList> sedi = UlozMistaZajezdu(
        d, InterKat,
        [&] {
            // The layout is kept from its deletion to the commit (its edits go on): a deletion
            // under way is waited for, and one that follows finds this seating and is refused.
            if (nekdoSedi
                && !d.OpenRecordset(QString("select Inter from S_Autobus where Inter=?")
                                        + (d.zamykaRadky() ? " for key share" : ""),
                                    {Autobus.Inter})
                        .next())
                throw KelvorError(Chyba::ZadnyRadek, "K_Autobus",
                                  QString("Definice autobusu „%1“ již neexistuje.").arg(Autobus.Typ.trimmed()));
            // Must be read before the delete, which removes the row holding it; the insert below
            // puts it back as the last value.
            const QString foto = d.Scalar("select PictureName from K_Autobus where InterKat=?", {InterKat}).toString();
            d.Execute("delete from K_Autobus where InterKat=?", {InterKat});
            // Binds 68 values: the tour, the layout, the 65 positions and the photo's name, hence
            // the repeat of one more than PoziceAutobusu.
            if (nekdoSedi)
                d.Execute("insert into K_Autobus (InterKat, InterAut, " + SloupceMist() + ", PictureName) values (?, ?"
                              + QString(", ?").repeated(PoziceAutobusu + 1) + ")",
                          QVariantList{InterKat, Autobus.Inter} + mista << foto);
        },
        UvolneniSedadel(d, InterKat));
    // Those the clerk seated whose seat the save found freed.
    QList<int> vynechani;
    // Both lists start with position 1 at index 0. If customer 812 was asked for on position 7 and
    // the first returned row holds 0 at index 6, then 812 is reported. An empty result reports
    // nobody, and the size test keeps the loop within a shorter row.
    for (int n = 1; !sedi.isEmpty() && n <= PoziceAutobusu && n <= sedi.first().size(); ++n)
        if (mista[n - 1].toInt() > 0 && sedi.first().value(n - 1).toInt() == 0)
            vynechani << mista[n - 1].toInt();
    return vynechani;
}

void SmazObsazeni(Database &d, int InterKat)
{
    d.Execute("delete from K_Autobus where InterKat=?", {InterKat});
}

// An empty string means a seating without a photo, while nullopt means there is no seating row.
std::optional<QString> FotoAutobusu(Database &d, int InterKat)
{
    QSqlQuery q = d.OpenRecordset("select PictureName from K_Autobus where InterKat=?", {InterKat});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

void PriradFoto(Database &d, int InterKat, const QString &PictureName)
{
    d.Execute("update K_Autobus set PictureName=? where InterKat=?", {PictureName, InterKat});
}

// Position 1 starts in row 12, position 7 in row 15 and position 65 in row 48, since five
// neighbouring positions share a row of blocks.
int RadekMista(int Pozice)
{
    return 12 + 3 * ((Pozice - 1) / MistVRade);
}

// The step of two leaves a gap column between seats: position 7 gives 3 and position 65 gives 9.
// ZapisListAutobusu sets widths for exactly these nine columns.
int SloupecMista(int Pozice)
{
    return ((Pozice - 1) % MistVRade) * 2 + 1;
}

// Position 7 gives "C15:C17".
QString OblastMista(int Pozice)
{
    const QString sloupec = ExcelSloupec(SloupecMista(Pozice));
    const int prvni = RadekMista(Pozice);
    return QString("%1%2:%1%3").arg(sloupec).arg(prvni).arg(prvni + 2);
}
