#pragma once
#include "contracts/data/DataRezervaci.h"

class QFrame;
class QGroupBox;
class QLineEdit;
class QWidget;

// Shows a count of free places, in red below zero.
void ZobrazVolna(QLineEdit *t, int Pocet);

// The header that the windows of one tour (its reservations, its participants) share: the
// tour's data, its place counts of the whole tour and of the bus, its price and accommodation
// period, and the address strip of the current row's person. The boxes only show.
class PoleZajezdu
{
public:
    QFrame *fraZajezd;
    QLineEdit *txtStat, *txtNazevStatu, *txtKod, *txtNazev, *txtUbytovani, *txtVlDoprava, *txtOd, *txtDo, *txtDny,
        *txtPojisteni;
    QGroupBox *fraCelk, *fraAuto;
    QLineEdit *txtPocetMist, *txtObsazeno, *txtRezervace, *txtVolne;
    QLineEdit *txtPocetMistA, *txtObsazenoA, *txtRezervaceA, *txtVolneA;
    QFrame *fraAdr;
    QLineEdit *txtUlice, *txtMesto, *txtPsc;
    QLineEdit *txtCena, *txtUbytOd, *txtUbytDo, *txtUbytDny;

protected:
    // Makes the boxes on the window Okno.
    explicit PoleZajezdu(QWidget *Okno);
    // The window's layout: the header over the grid Mrizka, the address strip under it, and
    // the button frames with the price and the accommodation period between them.
    void Rozvrhni(QWidget *Okno, QWidget *Mrizka, QFrame *LBtn, QFrame *RBtn);
    // Fills the header from the tour; the bus counts leave out own transport.
    void UkazZajezd(const ZajezdRezervaci &z);
};
