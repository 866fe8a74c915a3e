#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include "helpers/Currency.h"

class Database;

// The payments of travel contracts: rows of F_PrijDokl (cash receipts "P", bank payments "F",
// payments without document "B") and of F_VydDokl (expenditure documents "V", money paid back).
// A row's Doklad above 0 is its number within the calendar year of its Datum in its own table,
// 0 a bank payment, -1 a payment without document. K_Smlouva.Platba is the contract's live
// receipts minus its live refunds; a payment sets its balance DoplatekKc (PrepoctiDoplatek), a
// cancel leaves it.
// Every path that writes a document takes its locks in one order: the contract's row
// (ZamkniSmlouvu), then the document's own row (a cancel or a deletion), then the document
// table, last: its numbering lock (ZamkniCislovani) where it numbers or deletes a numbered
// document, or the write lock that a cancel's update takes. No path holds the table and then
// waits for a row, so that a contract gone (whose row locks nothing) leaves the order whole.
// Each checks against the figures read under the locks: what a dialog read when it opened is
// only a hint. A save numbers last, in its insert, which goes to the server with the table's
// lock and the commit in one round trip, so that the table, which every numbering station
// waits for, is held only while the server writes the row.

enum class DruhDokladu { Prijmovy, Vydajovy };

// "F_PrijDokl" or "F_VydDokl".
const char *TabulkaDokladu(DruhDokladu Druh);
// The table a payment kind ("P", "V", "F", "B") is written to.
DruhDokladu DruhPlatby(const QString &Typ);

// Keeps other stations from numbering in the table until the caller's transaction ends, so
// that two stations never get one number.
void ZamkniCislovani(Database &d, DruhDokladu Druh);
// The bound limits of a calendar year for "Datum>=? and Datum<?".
QVariantList MezeRoku(int Rok);

// What the payment dialog shows and writes of a contract, its tour and the customer who pays.
struct UdajePlatby
{
    int InterS = 0;
    int InterZ = 0;
    Currency Cena, ProvizeCK, Platba;
    QString Zakaznik;   // the dialog's customer box: two blanks between surname and first name
    QString Zajezd;     // state-code  name
    QString Jmeno;      // the row's name: one blank between surname and first name
    QString Ulice, Mesto, Psc;
    QString Termin;     // "Termín dd.mm.yyyy - dd.mm.yyyy"

    Currency Celkem() const { return Cena - ProvizeCK; }
    Currency Zbyva() const { return Cena - ProvizeCK - Platba; }
};

// Reads the contract InterS, its tour and the customer InterZak; raises KelvorError
// (Chyba::ZadnyRadek) when one of the three rows is missing.
UdajePlatby NactiUdajePlatby(Database &d, int InterS, int InterZak);
// Reads the tour key and the figures of the contract u.InterS again into u; false when the
// contract is gone.
bool NactiSmlouvuPlatby(Database &d, UdajePlatby &u);

// Keeps other stations' payments and cancels of contract InterS waiting until the caller's
// transaction ends.
void ZamkniSmlouvu(Database &d, int InterS);

// Why a payment of kind Typ of the amount Castka cannot be recorded on a contract with those
// figures; empty when it can.
QString KontrolaPlatby(const QString &Typ, Currency Castka, const UdajePlatby &u);

struct NovaPlatba
{
    QString Typ;
    QDate Datum;
    Currency Castka;
    QString VS, Pozn;
};

struct UlozenaPlatba
{
    int Inter = 0;
};

// Records a payment in one transaction: a new key, the document number (a cash document's:
// the year's largest Doklad above 0 in its table plus 1), the contract's paid sum and balance,
// the payment row; the number is the row's, read by its key. The composed name and tour texts
// are cut to their columns.
// The amount is checked again against the contract's figures read under its lock (another
// station may have paid meanwhile): a refusal raises KelvorError Chyba::Neplatne with the
// check's message. Raises KelvorError and writes nothing on any failure.
UlozenaPlatba UlozPlatbu(Database &d, const UdajePlatby &u, const NovaPlatba &p);

// The contract's paid sum from the payments that count: live receipts minus live refunds.
Currency SoucetPlateb(Database &d, int InterS);

// Taking a payment back. A payment without number is deleted; a numbered document is deleted
// when no document of its table has a higher number in its year (its number is then given
// again), otherwise reversed: it keeps its number in its book but leaves its contract and tour
// (InterS, InterZ 0, Storno 1). Either way the contract's paid sum and balance are recomputed.

struct DokladPlatby
{
    int Inter = 0;
    int InterS = 0;
    int Doklad = 0;
    QDate Datum;
    Currency Kc;
    bool Storno = false;

    bool operator==(const DokladPlatby &) const = default;
};

std::optional<DokladPlatby> NactiDoklad(Database &d, DruhDokladu Druh, int Inter);
// No document of its table, reversed or not, has a higher number in the year of its date.
bool JePosledniVRoce(Database &d, DruhDokladu Druh, const DokladPlatby &p);
// Deletes (Smazat) or reverses the payment read as p and recomputes its contract's paid sum (its
// balance stays), in one transaction. The row is read again first: when it has
// changed meanwhile, or a numbered document to be deleted is no longer the last of its year,
// raises KelvorError and changes nothing.
void ZrusPlatbu(Database &d, DruhDokladu Druh, const DokladPlatby &p, bool Smazat);
