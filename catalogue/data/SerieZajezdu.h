#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// A series of tours that share everything but their dates and codes and follow one another
// through a period: the parameters as the generator's fields hold them, the tours computed
// from them, and their save.
struct ParametrySerie
{
    QString Stat, Kod, Rok, Nazev, Od, Do, Dny, UbytovaniPlus, UbytovaniMinus, Offset;
    QString PocetMist, PocetMistA, Cena, Stav, Dopravce, Pruvodce, Poznamka;
    bool Pojisteni = false, VlDoprava = false;
};

// The columns of a generated tour, as the review's grid holds them.
namespace Serie {
enum Sloupec {
    Inter, Stat, Kod, Nazev, Od, Do, Dny, UbytOd, UbytDo, Cena, Stav, PocetMist, PocetMistA, Pojisteni, VlDoprava,
    Dopravce, Pruvodce, Pozn, StavRadku, PocetSloupcu
};
}

// Why the parameters cannot generate a series, or "" when they can. A step from one tour's
// start to the next below one day is refused, so a series always ends.
QString KontrolaSerie(const ParametrySerie &p);

// The tours of the series, one row each: a tour starts where the one before ended plus the
// days between tours, and is listed while the period's end lies after the start of the tour
// that would follow it. Codes count up from Kod, each with at least two digits and "/" and
// the year's last two digits. No rows for parameters that KontrolaSerie refuses.
QList<QStringList> GenerujZajezdy(const ParametrySerie &p);

// Inserts every row not deleted as a new tour of the kind Typ ("Z" or "P"), all places free,
// with the beds of the ticked accommodations of its state, in one transaction. A row whose
// date is wrong is refused before anything is written ("Řádek n: datum není zadáno správně.
// Zájezdy nebyly uloženy."). Raises KelvorError with nothing saved when anything fails.
void UlozSerii(Database &d, const QList<QStringList> &Radky, const QString &Typ, const QStringList &Ubytovani);
