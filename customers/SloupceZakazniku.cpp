/*
 * Describes the columns that customer lists have in common in three parallel shapes: grid columns,
 * the select list Pole and the cell texts of a record. The enumeration Sloupec is the index into
 * all three, so a field added or moved has to change in each of them at once. A list puts its own
 * columns behind the ten travel years, in the grid and in the query alike, as frmLide does with
 * vedouci and druh.
 */
#include "SloupceZakazniku.h"
#include "core/data/HodnotyDb.h"
#include "core/Rutiny.h"
#include "customers/data/Zakaznici.h"
#include <QByteArray>
#include <QSqlQuery>

namespace SeznamZakazniku {

namespace {
// The rows stand in the order of Sloupec. The key is hidden, and marked Pevny as the travel years
// are.
const SloupecMrizky Osobni[] = {
    {"Inter", 0, Zarovnani::Skryty, "F_Zakaz.Inter", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"Pas", 1200, Zarovnani::Vlevo, "F_Zakaz.pas", TypSloupce::Text, 10},
    {"Příjmení", 2000, Zarovnani::Vlevo, "F_Zakaz.prijmeni", TypSloupce::Text, 25},
    {"Jméno", 2000, Zarovnani::Vlevo, "F_Zakaz.jmeno", TypSloupce::Text, 25},
    {"Titul", 600, Zarovnani::Vlevo, "F_Zakaz.titul", TypSloupce::Text, 4},
    {"D.narození", 1100, Zarovnani::Vlevo, "F_Zakaz.datnarozeni", TypSloupce::Datum, 10},
    {"Místo narození", 2000, Zarovnani::Vlevo, "F_Zakaz.mistonarozeni", TypSloupce::Text, 35},
    {"Rod.číslo", 1300, Zarovnani::Vlevo, "F_Zakaz.rcislo", TypSloupce::Text, 12},
    {"Ulice", 2000, Zarovnani::Vlevo, "F_Zakaz.ulice", TypSloupce::Text, 35},
    {"Město", 2000, Zarovnani::Vlevo, "F_Zakaz.mesto", TypSloupce::Text, 35},
    {"PSČ", 700, Zarovnani::Vlevo, "F_Zakaz.psc", TypSloupce::Text, 5},
    {"Telefon", 1500, Zarovnani::Vlevo, "F_Zakaz.telefon", TypSloupce::Text, 30},
    {"Mobil", 1500, Zarovnani::Vlevo, "F_Zakaz.telefon2", TypSloupce::Text, 30},
    {"Email", 2000, Zarovnani::Vlevo, "F_Zakaz.email", TypSloupce::Text, 35},
    {"Firma", 2000, Zarovnani::Vlevo, "F_Zakaz.firma", TypSloupce::Text, 35},
    {"Poznámka", 5000, Zarovnani::Vlevo, "F_Zakaz.pozn", TypSloupce::Text, 50},
};
// Catches a row added or left out, but not two rows swapped.
static_assert(std::size(Osobni) == Rok0);
const char *const Roky[10] = {"F_Zakaz.rok0", "F_Zakaz.rok1", "F_Zakaz.rok2", "F_Zakaz.rok3", "F_Zakaz.rok4",
                              "F_Zakaz.rok5", "F_Zakaz.rok6", "F_Zakaz.rok7", "F_Zakaz.rok8", "F_Zakaz.rok9"};
} // namespace

// Field n of the select list is column n of the grid, because Udaje reads by position and not by
// name.
const char *const Pole = "inter, pas, prijmeni, jmeno, titul, datnarozeni, mistonarozeni, rcislo, ulice, mesto, psc, "
                         "telefon, telefon2, email, firma, pozn, rok0, rok1, rok2, rok3, rok4, rok5, rok6, rok7, rok8, rok9";

std::vector<SloupecMrizky> Sloupce()
{
    std::vector<SloupecMrizky> s(std::begin(Osobni), std::end(Osobni));
    PridejRoky(s);
    return s;
}

void PridejRoky(std::vector<SloupecMrizky> &Sloupce)
{
    // The columns get bare pointers into these arrays, so the arrays must outlive the call; the
    // next call overwrites them.
    static QByteArray roky[10];
    for (int n = 0; n < 10; ++n) {
        roky[n] = QByteArray::number(RokZCislice(n));
        Sloupce.push_back({roky[n].constData(), 550, Zarovnani::Nastred, Roky[n], TypSloupce::Logicky, 1, SloupecMrizky::Pevny});
    }
}

QStringList Udaje(const QSqlQuery &q)
{
    QStringList r;
    r.reserve(PocetUdaju);
    // Reading stops at PocetUdaju, so whatever a query selects after Pole is left to its caller.
    for (int c = Inter; c < Rok0; ++c)
        r << (c == DatNarozeni ? DatumZDat(q.value(c)) : q.value(c).toString());
    // A NULL flag converts to 0 and shows as an unset one.
    for (int c = Rok0; c < PocetUdaju; ++c)
        r << (q.value(c).toInt() != 0 ? QString(Zaskrtnuti::Ano) : QString());
    return r;
}

} // namespace SeznamZakazniku
