#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include "helpers/Currency.h"

#include "core/data/Database.h"

// What the reservations of a tour (frmRezervace) and the overview of expired reservations
// (frmRezervaceProsle) read and write.

// The columns of the reservations grid: the reservation's number within its tour, the
// customer's key (empty in a new row until a customer is chosen) and person, the places, the
// expiry "dd.mm.yyyy" or empty, own transport (Zaskrtnuti), the note, the customer's address,
// passport and telephone, and the row state (StavRadku).
namespace Rezervace {
enum Sloupec {
    Poradi, InterZak, Prijmeni, Jmeno, RCislo, Mista, Expirace, VlDoprava, Poznamka, Ulice, Mesto, Psc, Pas, Telefon,
    Stav, PocetSloupcu
};
}

// The columns of the expired reservations: the tour's and the customer's keys, the person, the
// tour's places and free places, the reservation's places, expiry, the customer's telephone,
// the note, the customer's address and the tour's state, code, name and dates.
namespace Propadla {
enum Sloupec {
    InterZ, InterZak, Prijmeni, Jmeno, RCislo, PocetMist, Volne, Mista, Expirace, Telefon, Poznamka, Ulice, Mesto, Psc,
    Stat, Kod, Nazev, Od, Do, PocetSloupcu
};
}

// A tour as the reservations editor's header shows it. A counter that is not set reads 0,
// except the bus places, which stay unset.
struct ZajezdRezervaci
{
    QString stat, nazevStatu, ident, nazev;
    QString ubytovani;           // the names of its accommodation, joined by ", "
    QDate od, do_, ubytOd, ubytDo;
    int dny = 0;
    bool pojisteni = false, vlDoprava = false;
    Currency cena;
    int pocetMist = 0, obsazeno = 0, rezervace = 0, volne = 0;
    std::optional<int> pocetMistA;
    int obsazenoA = 0;           // travellers of its contracts without own transport
    int rezervaceA = 0;          // places of its reservations without own transport
};

// The tour of that key; none when the catalogue no longer holds it.
std::optional<ZajezdRezervaci> NactiZajezdRezervaci(Database &d, int Zajezd);

// The reservation terms of S_Param: the days a new reservation is held (14 when not set) and
// the days before the tour's start by which it ends at the latest (30 when not set).
struct LhutyRezervace
{
    int dny = 14;
    int predOdjezdem = 30;
};
LhutyRezervace NactiLhutyRezervace(Database &d);

// The expiry of a new reservation: Dnes + the days held, but no later than the days before the
// start, and never before Dnes. Without a start: Dnes + the days held.
QDate VychoziExpirace(const QDate &Dnes, const QDate &Zacatek, const LhutyRezervace &Lhuty);

// The reservations of a tour in the columns of Rezervace, each "X"; also those whose customer
// is gone (with empty person cells). Podminka (the grid's condition over the columns' data
// fields) narrows them when not empty. Ordered by surname and first name, or PodlePoradi by
// their numbers.
QList<QStringList> NactiRezervace(Database &d, int Zajezd, const QString &Podminka, bool PodlePoradi);

// Places of reservations: all, and those without own transport (the bus's).
struct MistaRezervaci
{
    int celkem = 0;
    int autobus = 0;
};
// The places of a tour's stored reservations whose numbers are not among the rows' (columns of
// Rezervace): those that a selection in the grid hides.
MistaRezervaci MistaSkrytychRezervaci(Database &d, int Zajezd, const QList<QStringList> &Ukazane);

// The highest number of a tour's stored reservations, shown or not; -1 when it has none.
int MaxPoradiRezervaci(Database &d, int Zajezd);

// Why the rows (columns of Rezervace) cannot be saved, or an empty text: a row with places and
// no customer, or with fewer places than none. Radek becomes the index of that row.
QString KontrolaRezervaci(const QList<QStringList> &Radky, int *Radek = nullptr);

// Writes the pending rows of a tour's reservations in one transaction, each row by its state in
// grid order: a new row with every column, a changed row with only the columns of the cells the
// clerk committed, Upravene (each row's grid columns; none given: every column), so that what
// another station or tool stored in the others stays; its expiry also when its places became 0
// (a row without places gets no expiry). Then the tour's reservations are numbered 0, 1, 2 ...
// in the order of their numbers, and last the tour's row is locked, its Rezervace becomes the sum
// of their places and its free places are recounted. A save without pending rows still numbers
// and recounts. Raises KelvorError with nothing written when the rows are refused
// (KontrolaRezervaci), the tour is gone, or the database refuses.
void UlozRezervace(Database &d, int Zajezd, const QList<QStringList> &Radky, const QList<QList<int>> &Upravene = {});

// The expired reservations: those held only until a day before Dnes whose tour and customer
// still exist, of the tour Zajezd unless it is 0. The text from " from" on, over K_Rezervace,
// K_Katalog and F_Zakaz by their names, with its values to bind.
PrikazSql ProsleRezervaceZdroj(const QDate &Dnes, int Zajezd = 0);

// Whether there are such reservations: the offer of their overview asks only then.
bool ProsleRezervace(const QDate &Dnes, int Zajezd = 0);

// The expired reservations (ProsleRezervaceZdroj) in the columns of Propadla, of one tour
// unless Zajezd is 0, narrowed by the grid's condition when not empty; ordered by expiry,
// surname and first name.
QList<QStringList> NactiProsleRezervace(Database &d, const QDate &Dnes, int Zajezd, const QString &Podminka);
