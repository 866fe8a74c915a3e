#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include "Currency.h"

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

// The item keys of each traveller of a stored contract, by customer key, in item order.
QMap<int, QList<int>> PolozkySmlouvy(Database &d, DruhPolozky Druh, int Smlouva);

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

// The customer Inter travels on another contract of the tour than Smlouva.
bool NaJineSmlouveZajezdu(Database &d, int Zajezd, int Zakaznik, int Smlouva);
