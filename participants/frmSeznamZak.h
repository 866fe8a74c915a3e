#pragma once
#include "mainwindow/Adresar.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/Registr.h"
#include "mainwindow/Tisk.h"

class QMenu;

// "Souhrnný seznam zákazníků zájezdů": every traveller entry of every contract of the own
// tours (Adresar::Seznam::Vlastni, Tag "Z") or of the commission tours (Provizni, Tag "P"),
// read-only, with the customer's card and tours, and its eight prints. The main window holds
// one of each kind.
class frmSeznamZak : public Registr, public FormFunkce
{
    Q_OBJECT
public:
    explicit frmSeznamZak(QWidget *parent = nullptr);

    using Rezim = Adresar::Seznam;
    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override;

    void cmdZakaznik_Click();
    void cmdZajezdy_Click();
    void cmdZajezdyPP_Click();
    void cmdTiskP_Click();

    QPushButton *cmdZakaznik, *cmdZajezdy, *cmdZajezdyPP, *cmdTiskP;
    QMenu *Popup_TiskSeznamZak;

protected:
    void NactiData() override;
    bool Form_Load() override;
    // The return to this window (the frame's active child again; the frame itself coming
    // back from a modal card or another program is none) reads the list again; an empty
    // list takes the focus instead.
    bool ObnovitPriNavratu() const override { return true; }
    void Form_Navrat() override;

private:
    bool Provizni() const { return m_funkce != Rezim::Vlastni; }
    void Vybrano(QString &cWhere);
    void Zajezdy(bool Provizni);
    // The reports of the list, of what the grid's condition leaves of the kind; the summary
    // with the choice of its sort.
    void tiskSeznamu(const char *Sablona, const ::Tisk::Razeni &Razeni = {});
    void tiskSouhrnu();

    Rezim m_funkce = Rezim::Vlastni;
    QString m_podminka;   // the grid's condition in force
};
