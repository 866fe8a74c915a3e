#pragma once
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "mainwindow/Smlouvy.h"

class KelvorEdit;
class QFrame;
class QPushButton;

// "Přehled propadlých rezervací": the reservations whose expiry has passed, of all tours
// (Funkce 0) or of the tour given by Nastav (any other Funkce), with their customers and
// tours. From a row the user opens the tour's reservations (to view, or to update under the
// tour's bookings lock) or the customer's card. It reads only. Modal; set Funkce and
// the tour before showing it.
class frmRezervaceProsle : public Dialog, public FormFunkce, public FormNastav
{
    Q_OBJECT
public:
    explicit frmRezervaceProsle(QWidget *parent = nullptr);

    KelvorEdit *PEdit;
    QFrame *fraLBtn, *fraRBtn;
    QPushButton *cmdRezervace, *cmdZakaznik, *cmdTiskP, *cmdKonec;

    void setFunkce(int Funkce) override { m_funkce = Smlouvy::Prosle(Funkce); }
    void Nastav(int Zajezd) override { m_filtrZajezdu = Zajezd; }

    // The record actions: 0 view the row's tour's reservations, 1 update them, 2 the
    // customer's card.
    // The commands of the record menu, in its order.
    enum PolozkaZaznamu { ProhlizeniRezervace, UpravaRezervace, ZakaznikRezervace };
    void PEdit_Record(int Index);

protected:
    bool Form_Load() override;

private:
    void NaplnPropadle();
    void PEdit_Vybrano(QString &cWhere);
    void Rezervace(int Radek, bool Aktualizace);
    void Zakaznik(int Radek);

    Smlouvy::Prosle m_funkce{};
    int m_filtrZajezdu = 0;
    QString m_podminka;   // the grid's condition in force
};
