#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include "helpers/Currency.h"
#include "Internet.h"

class Database;
class Transakce;

// The import of marked web orders: the checks of an order, then its writing as a contract of
// the web booking with its travellers and price items.
namespace Internet {

// The marked orders of one click as the checks and the writing read them: the user's snapshot
// of the orders and of their persons, the orders' surcharges and each tour read once for all of
// them, and the payment terms once. The snapshot is the user's own and nothing else changes it;
// the writing still reads each order's tour again.
class NacteneObjednavky
{
public:
    NacteneObjednavky(Database &d, const QString &Suffix);
    ~NacteneObjednavky();
    struct Data;
    Data &data() { return *m; }

private:
    std::unique_ptr<Data> m;
};

// Why an order of the user's snapshot cannot be imported (the text the user is shown), or an
// empty text when it can: the tour, the decisions on its persons, customers already on the
// tour, and staged values that the customer register, the contract or the tour's price list
// would not take (a text longer than its column or holding a NUL, a surcharge price that is no
// number). Reads only; with N, what N has read already is not read again.
QString KontrolaObjednavky(Database &d, const QString &Suffix, int Id, const Prirazeni &P,
                           NacteneObjednavky *N = nullptr);
// The same for the orders Ids, a text for each in their order: the register and the tours'
// travellers are read once for all of them.
QStringList KontrolaObjednavek(Database &d, const QString &Suffix, const QList<int> &Ids, const Prirazeni &P,
                               NacteneObjednavky *N = nullptr);

// Imports one order: the order taken out of W_Objednavka and the snapshot and W_Prenos told
// (Typ 1) first, the checks again, the new persons into the register, the contract with its
// travellers and price items; nothing locks its tour. Inside an open transaction it is a part of
// it and one order of a group, which N (required then) keeps until UzavriObjednavky ends it;
// else a group of its own, ended so before it returns. Returns a refusal (nothing written): the
// order is no longer in W_Objednavka (imported or removed since the snapshot; its snapshot row
// goes), that of KontrolaObjednavky, or, alone, that of the group's end; else an empty text.
// Raises KelvorError, the order's part rolled back, when the database refuses. With N, the order
// and its persons as N read them.
QString ImportujObjednavku(Database &d, const QString &Suffix, int Id, const Prirazeni &P,
                           NacteneObjednavky *N = nullptr);

// Ends the group of orders that ImportujObjednavku wrote with N into the open transaction T: its
// tours locked in the order of their keys, then its chosen customers' cards, the checks of every
// order again on what is stored then, the cards given their ticked fields and the tours counted,
// all with T's commit, so nothing is held between the orders. Returns the refusal of the first
// order that fails the checks then (nothing committed; T is the caller's to roll back), else an
// empty text.
QString UzavriObjednavky(Database &d, NacteneObjednavky &N, Transakce &T);

// Imports the orders Ids one by one (ImportujObjednavku) and commits them in groups
// (UzavriObjednavky; a group one of whose orders fails the checks at its end is imported again):
// what was written is committed at least every quarter of a second (on SQLite of the group's own
// processor time, see DobaSkupiny), after an order while another station
// waits to write (Database::CekaJinaStanice), and before anything is said, so that another
// station waiting for the data gets in between and no message waits with the data held.
// Zprava is told, after that commit, the refusal of an order that is not among Varovani (whose
// warnings the clerk has seen before) with Chyba false, and a failure with Chyba true, which
// ends the import: a group the database would not commit (its orders named; they stay staged),
// or an order the database refused (its part rolled back). True when any order was imported.
bool ImportujObjednavky(Database &d, const QString &Suffix, const QList<int> &Ids, const Prirazeni &P,
                        NacteneObjednavky *N, const QSet<int> &Varovani,
                        const std::function<void(const QString &Text, bool Chyba)> &Zprava);

// The price items an order ticks for each traveller: the tour's base prices, then the
// surcharges ordered (live W_ObjPriplatek with W_Priplatek; one missing there is left out),
// each found in the tour's list by text and amount or added to it; and the price of one
// traveller, their sum (an empty amount counts 0).
struct CenyObjednavky
{
    QList<int> Polozky;
    Currency Cena;
};
CenyObjednavky NactiCenyObjednavky(Database &d, int Zajezd, int Objednavka);

// The customer's note with the identity card entry "Číslo OP: " + Cislo: an entry already
// there is replaced, else it is added after "; ". Nothing when the note would pass 50 characters.
std::optional<QString> PoznamkaSOP(const QString &Pozn, const QString &Cislo);

} // namespace Internet
