#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include "helpers/Currency.h"

class Database;

// The price list of a tour (K_Cena) or its surcharges and discounts (K_Sleva): items of a
// text, an amount and the flag Zaklad (ticked at first on contracts). Contracts hold the
// items they tick by the item's key Ident, so every item keeps its key for good.

// The columns of a row of the list, as the price-list form's grid holds them: the place
// read (of a new row, its running number), the key (empty until the first save), the text, the amount, "A" or "N" for Zaklad
// and the row state (StavRadku).
enum SloupecCeniku { CenikPoradi, CenikIdent, CenikPopis, CenikCena, CenikZaklad, CenikStav, PocetSloupcuCeniku };

// A tour that a saved list can be copied to: its key, code and name as stored.
struct DalsiZajezd
{
    int Inter = 0;
    QString Ident, Nazev;
};

// The items of a tour in their order.
QList<QStringList> NactiCenik(Database &d, bool Slevy, int Inter);
// Whether a contract holds the item of this key.
bool PolozkaNaSmlouve(Database &d, bool Slevy, int Ident);
// The other tours of the state that start today or later and have no list of this kind.
QList<DalsiZajezd> DalsiZajezdy(Database &d, bool Slevy, int Inter, const QString &Stat);
// The predefined texts of items (code list 'textycen'), in their order.
QStringList PredefinovaneTexty(Database &d);

// Saves the tour's list from the rows in one transaction: a deleted row's item is deleted; a
// stored item keeps its key and place and gets only the cells the clerk committed (Upravene:
// each row's grid columns; none given for a row: all of them), so that what another station
// stored in the others stays, and an edit of one deleted there meanwhile refuses the save; a row without a key
// is a new item under a new key, on its place in the rows (1, 2, ...) or the next free one after
// the place before it. Every row not deleted is then copied, each under a new key, to every tour
// of Dalsi, as this tour holds it. A deleted row that a contract holds refuses the save. On
// success the rows hold their keys and places and every row not deleted is "X"; on failure
// everything is rolled back, KelvorError raised and the rows are as they were.
void ZapisCenik(Database &d, bool Slevy, int Inter, QList<QStringList> &Radky, const QList<int> &Dalsi,
                const QList<QList<int>> &Upravene = {});

// The key of the tour's price item of this text and amount (the first by its place, a base
// price too); when the tour has none, a new item that is no base price is added after the
// last one, inside the caller's transaction.
int PolozkaCeniku(Database &d, int Inter, const QString &Popis, Currency Cena);
