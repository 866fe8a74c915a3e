#pragma once
#include <QDate>
#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QVariant>
#include <QString>
#include <QVariantList>
#include <optional>
#include "helpers/Currency.h"

class Database;

// What the contract editor reads of the catalogue and the settings.

// A tour as the contract shows it.
struct ZajezdSmlouvy
{
    int inter = 0;
    QString stat;
    QString ident;
    QString nazev;
    QDate od;
    QDate do_;
    int dny = 0;
    int volne = 0;
    bool vlDoprava = false;
};

// The tour of that key, or none when the catalogue no longer holds it.
std::optional<ZajezdSmlouvy> NactiZajezd(Database &d, int Inter);

// The tours of a state in the order of their codes; with Od valid only those that start on
// that day or later (a tour without a start is then left out).
QList<ZajezdSmlouvy> ZajezdyStatu(Database &d, const QString &Stat, const QDate &Od = QDate());

// A price item (K_Cena) or a surcharge or discount (K_Sleva) of a tour.
struct PolozkaZajezdu
{
    int ident = 0;
    QString popis;
    Currency cena;
    bool zaklad = false;
};

enum class DruhPolozky { Cena, Sleva };

// The items of a tour in their order.
QList<PolozkaZajezdu> PolozkyZajezdu(Database &d, DruhPolozky Druh, int Zajezd);


// --- a stored contract ----------------------------------------------------------------------

// A price item or a discount ticked for a traveller; Zrusena when the tour no longer has it
// (the contract document leaves such items out).
struct PolozkaSmlouvy
{
    int ident = 0;
    QVariant popis;
    Currency cena;
    bool zrusena = false;
};

// A traveller of a stored contract. Zakaznik holds his fields (Titul, Prijmeni, Jmeno,
// DatNarozeni, RCislo, Ulice, Mesto, PSC, Email, Telefon, Telefon2, Pas; NastMisto too) and is
// empty when the customer's row is gone.
struct CestujiciNaSmlouve
{
    int poradi = 0;
    int interZak = 0;
    Currency cena, sleva;
    QString skupina, nastMisto;
    bool pojisteni = false;
    QSqlRecord zakaznik;
    QList<PolozkaSmlouvy> ceny, slevy;   // in their order
};

// A stored contract as the contract editor, the contract document and the invoices read it:
// its row of K_Smlouva (empty when the contract is gone) and its travellers in the contract's
// order, a traveller whose customer is gone included.
struct PrectenaSmlouva
{
    QSqlRecord smlouva;
    QList<CestujiciNaSmlouve> cestujici;
};
PrectenaSmlouva PrectiSmlouvu(Database &d, int Smlouva);

// The due-date terms of S_Param: days and direction (nonzero: back from the tour's start,
// zero: forward from today). A missing value takes its default (14, 0, 14, 1).
struct TerminySplatnosti
{
    int zalohaDny = 14;
    bool zalohaPredZacatkem = false;
    int doplatekDny = 14;
    bool doplatekPredZacatkem = true;
};
TerminySplatnosti NactiTerminySplatnosti(Database &d);

// A due date Dny days after Dnes, or Dny days before Zacatek. Counted back from a start that
// is not known it gives no date.
QDate NavrhSplatnosti(int Dny, bool PredZacatkem, const QDate &Dnes, const QDate &Zacatek);

// The due dates of the deposit and of the balance that the terms T propose for a contract
// made on Dnes for a tour that starts on Zacatek.
struct SplatnostiSmlouvy
{
    QDate zaloha, doplatek;
};
SplatnostiSmlouvy NavrhSplatnosti(const TerminySplatnosti &T, const QDate &Dnes, const QDate &Zacatek);

// The customer Inter travels on another contract of the tour than Smlouva.
bool NaJineSmlouveZajezdu(Database &d, int Zajezd, int Zakaznik, int Smlouva);

// --- the save ------------------------------------------------------------------------------

// The text of a contract's record lock between stations (ZaberFunkci), whose code is the
// contract's key: the contract editor holds it while it edits, the overview takes it to cancel
// the contract.
inline constexpr const char *ZamekSmlouvy = "Aktualizace smlouvy";

// A traveller as the save writes him, in the order of the travellers grid.
struct CestujiciSmlouvy
{
    int radek = 0;            // the row of the grid, for messages
    int interZak = 0;
    Currency cena, sleva;
    QString skupina;
    bool pojisteni = false;
    QString nastMisto;
    QList<int> ceny, slevy;   // the items ticked for him
    // Of a traveller the editor loaded: the columns whose cells the clerk changed (Cena, Sleva,
    // Skupina, Pojisteni, NastMisto); the others keep what is stored at the save. None given: a
    // cell that reads as stored keeps its stored value.
    std::optional<QSet<QString>> zmeneno;
    QString jmeno;            // his surname and first name as the grid shows them, for messages
};

// What the contract editor hands to the save.
struct SmlouvaKUlozeni
{
    int inter = 0;
    bool nova = false;        // not stored yet: inserted with a contract number of its own
    int interZ = 0;
    QDate datum;              // the date box: empty or later than today, it becomes today
    Currency cena, zalohaKc, platba, doplatekKc, provizeCK;   // the paid sum and balance: a new contract's
    QDate zalohaDo, zalohaZ, doplatekDo, doplatekZ;
    QString pozn1, ck, vs;    // of a stored contract a null text stays NULL
    bool vlDoprava = false;
    // Of a stored contract: the columns the clerk changed (Cena, ZalohaKc, ZalohaDo, ZalohaZ, DoplatekDo,
    // DoplatekZ, Pozn1, VlDoprava, CK, ProvizeCK, VS); the save writes only these.
    QSet<QString> zmeneno;
    QList<CestujiciSmlouvy> cestujici;  // the first leads the group
};

struct UlozenaSmlouva
{
    int ident = 0;            // the number a new contract took; 0 for a stored one
    QDate datum;              // the contract's date as the box shows it afterwards
};

// The contract's price and discount: the sums of its travellers' prices and discounts; the
// contract's price to pay is their difference.
struct CenaSmlouvy
{
    Currency cena, sleva;
    Currency celkem() const { return cena - sleva; }
};
CenaSmlouvy SectiCenySmlouvy(const QList<CestujiciSmlouvy> &Cestujici);

// The message for the first traveller without a chosen customer, or an empty text.
QString KontrolaCestujicich(const QList<CestujiciSmlouvy> &Cestujici);

// The kind a customer takes from a contract: "C" on a tour that is not the agency's own,
// else from the stored kind and whether a partner agency sold the contract (an unknown kind
// counts as none, a commission customer keeps "C" without an agency and becomes "P" with one).
QString DruhZakaznika(bool VlastniZajezd, bool SAgenturou, const QString &Ulozeny);

// Writes the contract in one transaction: its travellers (the first marked leader, all with
// the travel year of the contract's date and their kind; one stored on it before keeps what
// the grid still shows of his row as stored), the contract row (a new one with the next
// contract number and today's date, its empty texts empty; of a stored one only the columns in
// zmeneno, its tour and leader when they changed, and Pozn2 and Pozn3 emptied), its balance
// (PrepoctiDoplatek, from the row as stored; a stored contract's only when its price or deposit
// is written), its items numbered 0..n-1, frees the
// beds and bus seats of those who no longer travel on its tour or on the tour it left
// (UvolniMistaOdjetych), and recounts both tours.
// Refused when the tour it is given has been cancelled, when a customer is listed twice on the
// contract, when a traveller not yet stored on it travels on another contract of the tour or his
// customer is no longer in F_Zakaz, or when the agency it writes (of a new contract, or chosen)
// is no longer in F_ProvCK.
// Raises KelvorError and writes nothing on any failure.
// Its locks, in this order: the agency it writes; the contract's own rows; at its end the tours (in the order of their
// keys, each locked and recounted), the customers' rows (in the order of their keys, as the web
// import takes tours and then customers), the beds and seats freed, the contract number. So no
// station saving on the tour waits for this save but for its last round trips, and the checks
// that another station may have made untrue (the tour still there, the travellers on no other
// contract of it, their customers still stored) are read again under those locks.
UlozenaSmlouva ZapisSmlouvu(Database &d, const SmlouvaKUlozeni &s);

// A web order taken over as a contract: no deposit amount, nothing paid, no agency, the full
// price as the balance, marked as a web contract not yet processed (Internet 1). Every
// traveller pays CenaCestujiciho and has every item of Polozky ticked.
struct WebovaSmlouva
{
    int inter = 0, ident = 0, interZ = 0;
    int vedouci = 0;              // the group leader's customer key
    QString nastup;               // the boarding place, also each traveller's
    QString pozn1;                // the customer's message; null for none
    QDate datum, zalohaDo, doplatekDo;
    Currency cenaCestujiciho;
    QList<int> cestujici;         // customer keys, in the contract's order
    QList<int> polozky;           // price item keys (K_Cena.Ident), in the order they are ticked
};

// Writes the contract row, its price rows (numbered 1, 2, 3 … item by item, traveller by
// traveller) and its travellers (0..n-1), inside the caller's transaction. The tour's counters
// are the caller's. A customer listed twice is refused ("Zákazník je již naveden …") and nothing
// is written.
void ZapisWebovouSmlouvu(Database &d, const WebovaSmlouva &s);

// A contract of the web booking not yet marked processed.
bool SmlouvaZInternetu(Database &d, int Smlouva);
void OznacZpracovanou(Database &d, int Smlouva);

// The contract is stored (not only entered in an editor).
bool SmlouvaUlozena(Database &d, int Smlouva);

// The contract's balance K_Smlouva.DoplatekKc from its stored figures: while nothing is paid
// (Platba 0) the price less the deposit, once anything is paid Cena - Platba. Every save that
// changes the price, the deposit or the paid sum but a cancel (the contract's save, a payment)
// calls it inside its transaction, after its own update of the row.
void PrepoctiDoplatek(Database &d, int Smlouva);

// The paid sum K_Smlouva.Platba, then the balance (PrepoctiDoplatek), inside the caller's
// transaction: a payment adds its own amount (a refund a negative one).
void PripoctiPlatbuSmlouvy(Database &d, int Smlouva, Currency Castka);
// The paid sum K_Smlouva.Platba set to Soucet, an expression of the payments that count that the
// database computes with the values Hodnoty, inside the caller's transaction: a cancel
// recomputes it and leaves the balance DoplatekKc as it is.
void NastavPlatbuSmlouvy(Database &d, int Smlouva, const QString &Soucet, const QVariantList &Hodnoty);

// The numbers (K_Smlouva.Ident) Prvni, Prvni + 1, … of the contracts Smlouvy in their order, inside
// the caller's transaction; the caller has drawn them.
void CislujSmlouvy(Database &d, int Prvni, const QList<int> &Smlouvy);

// The next variable symbol of the series S_Param.SmlouvaVS for a stored contract, written
// with the series' increment in one transaction. When another contract already carries the
// symbol, nothing is written and the series stays: Duplicita is set. A contract that is gone
// raises KelvorError, and the series stays as well.
struct VariabilniSymbol
{
    QString vs;
    bool duplicita = false;
};
VariabilniSymbol PridelVS(Database &d, int Smlouva);

// --- the overview --------------------------------------------------------------------------

// The contracts that the overview lists: of tour Zajezd when it is 1 or more, else all of
// them, or only the web contracts not yet processed (Internet). Podminka is the grid's
// condition, which searches all contracts of the mode. More than Mez contracts without a tour
// and without a condition are cut to the tours that end on or after Od: Orez is then set.
struct DotazSmluv
{
    QString sql;
    QVariantList hodnoty;
    bool orez = false;
};
DotazSmluv DotazPrehleduSmluv(Database &d, int Zajezd, bool Internet, const QString &Podminka = QString(),
                              int Mez = 0, const QDate &Od = QDate());

// Deletes a contract with its travellers and items in one transaction, frees the beds and bus
// seats of its tour that its travellers held, and recounts the tour. False when the contract is gone.
bool ZrusSmlouvu(Database &d, int Smlouva);

// Deletes the contracts of tour Zajezd with their travellers and items, inside the caller's
// transaction (the tour's cancellation, which deletes the tour after).
void SmazSmlouvyZajezdu(Database &d, int Zajezd);

// The partner agency of the contracts Smlouvy becomes Zkratka (the agency was renamed),
// inside the caller's transaction.
void NastavCKSmluv(Database &d, const QVariantList &Smlouvy, const QString &Zkratka);
