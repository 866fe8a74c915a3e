#pragma once
#include <QList>
#include <QString>
#include <optional>
#include "catalogue/data/PrepoctiZajezd.h"

class Database;

// The bus seat layouts (S_Autobus) and the seating of a tour's bus (K_Autobus). A plan has 65
// positions in 13 rows of 5: position n lies in row (n - 1) / 5 from the front and column
// (n - 1) % 5 from the left. Lists of a plan are indexed by position, 1 to 65; index 0 is unused.

inline constexpr int MistVRade = 5;
// A seat number is a whole number from 1 to this (the layout's columns are 16-bit).
inline constexpr int MaxCisloMista = 32767;

// Texts the layout editor and the data functions share.
inline constexpr const char *TextStejnaCisla =
    "Některá místa mají stejné číslo. Opravte číslování a opakujte uložení údajů";
inline constexpr const char *TextAutobusNeexistuje = "Definice autobusu již neexistuje.";

// The six orders of "Přečíslovat".
enum class Cislovani { RadyZleva, RadyZprava, DvaJednaDvaZleva, DvaJednaDvaZprava, SloupceZleva, SloupceZprava };

// The positions 1 to 65 in the order in which the renumbering visits them.
QList<int> PoradiPozic(Cislovani Poradi);
// The seat numbers 1, 2, 3 ... given in that order to the positions that hold a seat
// (Cisla[n] > 0); 0 where there is none.
QList<int> Precisluj(const QList<int> &Cisla, Cislovani Poradi);
// Whether two seats carry the same number.
bool MaStejnaCisla(const QList<int> &Cisla);

struct DefiniceAutobusu
{
    int Inter = 0;
    QString Typ;
};

// Every layout, in the order the database returns them.
QList<DefiniceAutobusu> NactiAutobusy(Database &d);
// The seat numbers of a layout (0 where there is no seat: a stored 0, a negative number or
// null); nothing when the layout does not exist.
std::optional<QList<int>> NactiRozlozeni(Database &d, int Inter);
// The layout's name; nothing when it does not exist.
std::optional<QString> TypAutobusu(Database &d, int Inter);

// Saves the plan of layout Inter (0: a new one named Typ) in one transaction and returns its
// key; a stored layout's position that stays without a seat keeps what it holds. Equal seat
// numbers, numbers past MaxCisloMista and a name longer than 50 characters are refused; a layout
// deleted meanwhile raises TextAutobusNeexistuje. KelvorError, with nothing written, on failure.
int UlozAutobus(Database &d, int Inter, const QString &Typ, const QList<int> &Cisla);
void PrejmenujAutobus(Database &d, int Inter, const QString &Typ);
// Whether a tour's seating uses the layout.
bool AutobusPouzit(Database &d, int Inter);
// Deletes the layout; false, with nothing deleted, while a tour's seating uses it (checked under
// the layout's row, which a seating being saved holds).
bool SmazAutobus(Database &d, int Inter);

// The stored seating of a tour: its layout, the customer on each position (0 for none) and
// the photo's name.
struct ObsazeniAutobusu
{
    int InterAut = 0;
    QList<int> Zakaznici;
    QString PictureName;
};
std::optional<ObsazeniAutobusu> NactiObsazeniAutobusu(Database &d, int InterKat);

// A traveller who may be seated: the travellers of the tour's contracts without own transport,
// contract by contract, each in his order on the contract.
struct CestujiciAutobusu
{
    int Smlouva = 0;
    int InterZak = 0;
    QString Jmeno;   // surname, a blank, first name
};
QList<CestujiciAutobusu> NactiCestujiciAutobusu(Database &d, int InterKat);

// The tour's driver and carrier (K_Katalog), trimmed.
struct PosadkaZajezdu
{
    QString Ridic, Dopravce;
};
PosadkaZajezdu NactiPosadku(Database &d, int InterKat);

// Replaces the tour's seating on layout Autobus in one transaction, keeping the photo's name;
// with nobody seated the row goes, and the photo's name with it. The tour's row is touched only
// by the last statement: a customer who no longer travels by the tour's bus then
// (UvolniSedadlaOdjetych) is not seated: returns those left out, in the order of their
// positions. A seating is stored only while its layout is (its row held to the commit):
// KelvorError "Definice autobusu „…“ již neexistuje." with nothing written when it is gone.
QList<int> UlozObsazeni(Database &d, int InterKat, const DefiniceAutobusu &Autobus, const QList<int> &Zakaznici);
void SmazObsazeni(Database &d, int InterKat);
// The photo's name of a stored seating ("" when none is assigned); nothing without a seating.
std::optional<QString> FotoAutobusu(Database &d, int InterKat);
// Assigns a photo to the stored seating; "" clears it.
void PriradFoto(Database &d, int InterKat, const QString &PictureName);

// The exported sheet gives position n a merged block one column wide and three rows high:
// its first row and its column (both from 1), and its cells, e.g. "A12:A14".
int RadekMista(int Pozice);
int SloupecMista(int Pozice);
QString OblastMista(int Pozice);
