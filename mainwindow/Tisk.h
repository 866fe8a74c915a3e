#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QWidget;

// The documents of the document engine "frmTisk", by the numbers they have always had.
enum class Dokument {
    StitkyCestujicich = 1,   // address labels: every traveller on the contracts of a tour
    StitkyZakazniku = 2,     // the customers under the grid's condition
    Smlouva = 3,             // the travel contract
    StitkyFirem = 4,         // the companies under the grid's condition
    StitkyDrzitelu = 5,      // the holders of the contracts of a tour
    ObalkaFaktury = 6,       // envelopes: the customer of an invoice
    ObalkyCestujicich = 7,
    ObalkyDrzitelu = 8,
    StitkyPodleRC = 9,       // the travellers of the tours under a condition, by birth number
    ObalkyPodleRC = 10,
    ObalkyZakazniku = 11,
    ObalkyFirem = 12,
    Autobus = 13,            // the seats of a tour's bus
    Platby = 14              // the payments of a tour's customers
};

bool JsouStitky(Dokument Druh);
bool JsouObalky(Dokument Druh);

// The prints that any form opens. Nothing happens while the printing forms are not registered.
namespace Tisk {

bool LzeDokument();
bool LzeSestavu();

// The document Druh of the record Inter (the contract, the tour), its preview shown modal over
// Nad (none: as a window of its own); envelopes of the kind pTyp.
void Dokument(::Dokument Druh, int Inter, QWidget *Nad = nullptr, int pTyp = 0);
// Labels or envelopes of the rows that the grid's condition Where selects (all without one);
// envelopes of the kind pTyp (1 small, 2 long, 3 large, 4 of a size the user gives).
void Dokument(::Dokument Druh, const QString &Where, int pTyp = 0);

// The report template Jmeno through the report front end, shown modal: its typed parameters in
// order, then the parameter "Nadpis" when one is given, the grid's condition Vyber and the
// sort choices (the caption shown and the report field; Prvni the one chosen).
using Parametry = QList<QPair<QString, QVariant>>;
struct Razeni
{
    QList<QPair<QString, QString>> Volby;
    int Prvni = 0;
};
void Sestava(const QString &Jmeno, const Parametry &Parametry, const QString &Nadpis = QString(),
             const QString &Vyber = QString(), const Razeni &Razeni = {});

} // namespace Tisk
