#pragma once
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "helpers/Currency.h"

class Database;

// One tour (a row of K_Katalog) as the tour editor loads and saves it.
struct Zajezd
{
    int Inter = 0; // 0 until the first save
    QString Stat, Ident, Nazev, Stav, Dopravce, Ridic, Pruvodce, Pozn;
    QString Typ;   // written by the insert only: "Z" own tour, "P" a partner agency's
    QDate Od, Do, UbytOd, UbytDo;
    int Dny = 0;
    Currency Cena;
    int PocetMist = 0, PocetMistA = 0;
    int Obsazeno = 0, Rezervace = 0, Volne = 0; // as stored; written by the insert only
    bool Pojisteni = false, VlDoprava = false;
    // Of a stored tour: the columns of K_Katalog the clerk changed (Stat, Ident, Nazev, Od, Do, Dny,
    // Cena, Stav, PocetMist, PocetMistA, Pojisteni, VlDoprava, Dopravce, Ridic, Pruvodce, Pozn,
    // UbytOd, UbytDo); its update writes only these.
    QSet<QString> Zmeneno;
};

// An accommodation of the tour's state in the editor's list: ticked when the tour has its beds.
struct UbytovaniZajezdu
{
    QString Nazev;
    bool Zaskrtnuto = false;
    bool ZrusitObsazene = false;   // unticked after the question: its booked beds go too
};

// The tour's travellers and reserved places split by transport: the bus (A) and own
// transport (V), by the VlDoprava flag of each contract and reservation.
struct ObsazeniZajezdu
{
    int ObsazenoA = 0, RezervaceA = 0, ObsazenoV = 0, RezervaceV = 0;
};

// A state of K_Staty by its code.
struct StatZajezdu
{
    bool Nalezen = false;
    int Inter = 0;
    QString Popis;
};

// The tour of a key; KelvorError "Zájezd nebyl v katalogu nalezen." when it has no row.
Zajezd NactiZajezdKatalogu(Database &d, int Inter);
ObsazeniZajezdu NactiObsazeni(Database &d, int Inter);

// The codes of all states, trimmed, in code order; one state by its code.
QStringList KodyStatu(Database &d);
StatZajezdu NajdiStat(Database &d, const QString &Stat);
// Holds state Stat in K_Staty until the caller's transaction ends, so that what the save writes
// (a tour of the state, its templates) is not left outside the register: on the server its row,
// so that a rename or deletion under way is waited for and one that follows sees the save's
// rows. Of a key given (Inter above 0), the state of that key, whatever its code is now.
// KelvorError "Stát „Stat“ již v číselníku není." when it is not there (any more).
void DrzStat(Database &d, const QString &Stat, int Inter = 0);
// The accommodations of a state's templates, and those in which a tour has beds, by name. A
// name is the key of its beds and templates: it comes as stored, blanks and all, and a form
// that shows it trimmed keeps it so.
QStringList UbytovaniStatu(Database &d, int InterStat);
QStringList UbytovaniSLuzky(Database &d, int InterKat);
// Whether a customer holds a bed of the accommodation on the tour.
bool MaObsazeneLuzko(Database &d, int InterKat, const QString &Ubytovani);

// The largest count of days or places a tour stores.
constexpr int MaxPocet = 32767;

// Why the tour cannot be saved, or "" when it can: no state, no dates, a count outside
// 0 to MaxPocet, a negative price. Of a stored tour only the columns the clerk changed are
// checked: a value he left is not written, whatever it holds.
QString KontrolaZajezdu(const Zajezd &z);
// Saves the tour and its beds in one transaction: a new tour (Inter 0) gets a key and is
// inserted with every column; of a stored tour only the columns in Zmeneno are written, and
// its free places follow a changed total capacity, from the occupied and reserved places
// stored now, read under the tour's lock. A ticked accommodation without beds gets them from
// the template of the tour's state as stored; an unticked one loses all of them, refused when
// some are booked (read under the tour's lock) and the clerk was not asked (ZrusitObsazene): the
// rooming booked them meanwhile; one that has beds keeps them. Raises KelvorError with the tour unchanged (a new tour keeps Inter 0) when
// anything fails, also when a stored tour is no longer there or the state it writes (of a new
// tour, or chosen) is no longer in K_Staty.
void ZapisZajezd(Database &d, Zajezd &z, const QList<UbytovaniZajezdu> &Ubytovani);
// Creates the free beds of one accommodation of a tour from the template of the state: each
// unit gives as many rows as it has beds and extra beds. An unknown state creates none.
// Runs in the caller's transaction; it does not look at the beds the tour has.
void VytvorLuzka(Database &d, int InterKat, const QString &Stat, const QString &Ubytovani);

// A bed of an accommodation of a tour as the rooming stores it.
struct LuzkoZajezdu
{
    QString Jednotka;
    QVariant TriditJednotka;   // null when the unit has no order
    int InterZak = 0;          // 0 free
    bool Cizi = false;         // another tour takes it: stored free and without a period
};
// Replaces the beds of accommodation Ubytovani of tour InterKat by Luzka, numbered 1 to n in
// their order, each held for the period Od to Do but those of another tour; inside the
// caller's transaction, under the tour's lock. Refused with KelvorError "Ubytování „…“ bylo
// mezitím změněno na jiné stanici." when the stored beds are no longer those of Luzka (their
// count, units and units' order, as NactiLuzka reads them): the tour editor took the
// accommodation off the tour or made it anew.
void ZapisLuzka(Database &d, int InterKat, const QString &Ubytovani, const QList<LuzkoZajezdu> &Luzka,
                const QDate &Od, const QDate &Do);

// Copies a tour in one transaction under a new key, taken first: the row with an empty code,
// no travellers or reservations and all places free; its beds, all free; its price items
// and then its discounts, each under a key of its own, in their order. Returns the new key.
// Raises KelvorError with nothing written.
int KopirujZajezd(Database &d, int Inter);

// Deletes a tour with its seating, price list, discounts and beds, inside the caller's
// transaction, after its contracts (the tour's cancellation, ZrusZajezd).
void SmazZajezd(Database &d, int Inter);
