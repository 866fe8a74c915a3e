#pragma once
#include <QString>
#include "helpers/Currency.h"

// The tour editor's dates, price and place counters as the texts of its fields. The field
// rules below run when a field is left in the editing modes; they never show a message: a
// text that is no date or number of its field stays as typed, changes nothing else, and is
// refused by the save.
struct PoleZajezdu
{
    bool Novy = false; // a new tour: the total capacity fills an empty bus capacity
    QString Od, Do, Dny, UbytOd, UbytDo, UbytDny, Cena;
    QString PocetMist, Obsazeno, Rezervace, Volne;        // "Celkem"
    QString PocetMistA, ObsazenoA, RezervaceA, VolneA;    // "Autobus"
    QString PocetMistV, ObsazenoV, RezervaceV, VolneV;    // "Vl.doprava"
};

enum class DatumZajezdu { Od, Do, UbytOd, UbytDo };

// The number at the start of a field's text ("," or "." as the decimal point, 0 when none),
// as a count of places or days (rounded) or as a price: what the counters shown are
// computed from. The save reads the fields with the readers of CteniPoli.h.
int CtiPocet(const QString &Text);
Currency CtiCenu(const QString &Text);
// A count as its field shows it ("#0"); a price with the decimals it has, empty for 0.
QString TextPoctu(int Pocet);
QString TextCeny(Currency Cena);
// Days from one date field to another, both ends counted; empty unless both hold dates.
QString PocetDnu(const QString &Od, const QString &Do);

// A date field left: completed or emptied; a valid tour date recounts the tour's days and
// fills an empty accommodation date of its end; an accommodation date recounts its days.
void OpustenoDatum(PoleZajezdu &p, DatumZajezdu Pole);
// The day count left: its number.
void OpustenyDny(PoleZajezdu &p);
// The price left: its number, empty for 0.
void OpustenaCena(PoleZajezdu &p);
// The total capacity left: its number and the free places; a new tour's bus takes it.
void OpustenPocetMist(PoleZajezdu &p);
// The bus capacity left: its number and the two groups it splits.
void OpustenPocetMistA(PoleZajezdu &p);
// The free places of the bus and the places and free places of own transport.
void PrepoctiSkupiny(PoleZajezdu &p);
// A place count shown red: a negative number.
bool Zaporne(const QString &Pocet);
