#pragma once
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;

// The accommodation templates of a state (F_Ubytovani) and the rooming of a tour's beds
// (K_Ubytovani, written through the catalogue's ZapisLuzka).

// --- templates ---------------------------------------------------------------------------

// The columns of the templates grid, one row per unit: the accommodation, the unit, its beds
// and extra beds, the mark of a row added since the last save, and the stored row's number
// (Tridit; empty for a row added).
namespace DefiniceUbytovani {
enum Sloupec { Ubytovani, Jednotka, Luzka, Pristylky, Stav, Klic, PocetSloupcu };
}

// The most characters of a name and of a unit, and the most beds or extra beds of a unit.
constexpr int MaxTextUbytovani = 30;
constexpr int MaxLuzek = 255;

// The templates of state InterStat in their order, each row as its cells (no mark) with its number.
QList<QStringList> NactiDefinici(Database &d, int InterStat);

// The tours of state Stat ("state code-tour code") that hold beds of accommodation Ubytovani
// until Dnes or later; empty when the accommodation may change. A bed without an end date
// holds nothing.
QStringList ZajezdyUbytovani(Database &d, const QString &Stat, const QString &Ubytovani, const QDate &Dnes);

// The whole part of the number a cell text begins with ("7.9" 7, "a" 0).
int CeleCislo(const QString &Text);

// The units of a new accommodation: Pocet units named Oznaceni followed by their number, padded
// with zeros to the width of Pocet (12 gives 01 to 12), each with Luzka beds and Pristylky extra
// beds. No units for a Pocet below 1.
QList<QStringList> GenerujUbytovani(const QString &Nazev, const QString &Oznaceni, int Pocet, int Luzka,
                                    int Pristylky);

// Why the rows cannot be saved ("Řádek n: ..." of the first row that fails), or "" when they can.
QString KontrolaDefinice(const QList<QStringList> &Radky);

// Stores the rows as the templates of state InterStat (code Stat), numbered in their order, in one
// transaction: a stored row (its Klic) no longer among them goes, a stored row writes only the
// columns the clerk changed (Upravene, the columns of each row) and its new number, and an added
// row writes every column (a null cell as NULL). Refused when the state's stored rows are no
// longer Nactene, the rows the form loaded (NactiDefinici) or got from its last save: a row is
// known by its number alone, so no edit lands in a row another station changed or moved. The
// marks of the rows are cleared and their Klic becomes their number; returns the rows as
// stored. Raises KelvorError with the stored rows and Radky as they were when a row fails the
// check, the state is no longer in the register (DrzStat), the stored rows changed or the
// database refuses.
QList<QStringList> UlozDefinici(Database &d, int InterStat, const QString &Stat, const QList<QStringList> &Nactene,
                                QList<QStringList> &Radky, const QList<QList<int>> &Upravene);

// --- rooming of a tour ------------------------------------------------------------------

// The columns of the beds grid, one row per bed: the accommodation and the unit's order (hidden),
// the unit, the traveller's name, his key (0 free) and the mark of a bed another tour takes.
namespace LuzkaUbytovani {
enum Sloupec { Ubytovani, TriditJednotka, Jednotka, Zakaznik, InterZak, Cizi, PocetSloupcu };
}
// The mark of a bed that another tour of the state takes.
inline const QString CiziLuzko = QStringLiteral("X");

// The tour whose beds are shown: its key, the code of its state and its accommodation period.
struct PobytZajezdu
{
    int Inter = 0;
    QString Stat;
    QDate Od, Do;
};

// A traveller of the tour's contracts, in the contracts' order and his order in his contract.
struct CestujiciUbytovani
{
    int Smlouva = 0, InterZak = 0;
    QString Prijmeni, Jmeno, RCislo, Mesto;
    // The list's caption: " surname first-name (nar.YY, town)", without the year for a birth
    // number of two characters or fewer.
    QString Popisek() const;
    QString CeleJmeno() const { return Prijmeni + " " + Jmeno; }
};
QList<CestujiciUbytovani> NactiCestujiciUbytovani(Database &d, int Zajezd);

// The beds of one accommodation of the tour by unit and running number, as grid rows, with the
// beds that another tour of the state holds with a traveller for an overlapping period shown as
// its ("Rezervace zájezdu " + its state code and code, key 0, the mark). Periods that only touch
// do not overlap. A bed of another tour whose number lies beyond these beds is left out.
// Vytlaceni: the keys of this tour's travellers whose stored bed another tour took.
struct LuzkaZajezdu
{
    QList<QStringList> Radky;
    QList<int> Vytlaceni;
};
LuzkaZajezdu NactiLuzka(Database &d, const PobytZajezdu &Pobyt, const QString &Ubytovani);

// Across all the tour's accommodations: the travellers on a bed that is theirs, and those whose
// stored bed another tour took.
struct ObsazeniCestujicich
{
    QSet<int> NaLuzku;
    QList<int> Vytlaceni;
};
ObsazeniCestujicich NactiObsazeniCestujicich(Database &d, const PobytZajezdu &Pobyt);

// Replaces the beds of one accommodation of the tour by the grid rows in one transaction: each
// bed numbered by its row from 1, with its traveller and the tour's period, and a bed another
// tour takes stored free and without a period; the unit's order as it was read (another tool's
// value in the column too). The tour's row is touched only by the last statement: a customer who
// no longer travels on the tour then (UvolniLuzkaOdjetych) gets no bed: his bed is stored free,
// and the customers left out are returned in the order of the rows. Raises KelvorError with
// nothing written, also when the accommodation's stored beds are no longer the rows' (ZapisLuzka).
QList<int> UlozLuzka(Database &d, const PobytZajezdu &Pobyt, const QString &Ubytovani, const QList<QStringList> &Radky);
