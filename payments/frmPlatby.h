#pragma once
#include <QVariantList>
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "mainwindow/Platby.h"

class KelvorEdit;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

// The payments overview "Platby zákazníků", modal. Funkce 0: the payments of one contract, where
// payments are recorded and cancelled; Funkce 1: the payments of every contract of a tour, with
// the contract's columns, the header showing the contract of the current row. The caller sets
// the mode, hands the key to NactiPlatby and shows the form; it loads when it is first shown.
class frmPlatby : public Dialog, public FormFunkce, public FormPlatby
{
    Q_OBJECT
public:
    // The columns of the tour mode; the contract mode has no InterS and no contract columns.
    enum Sloupec {
        Inter, InterS, Typ, Doklad, VS, Datum, Nazev, Jmeno, Platba, Smlouva, ZeDne, Cena, Zaloha, Platby,
        Doplatek, Poznamka, PocetSloupcu
    };

    explicit frmPlatby(QWidget *parent = nullptr);

    void setFunkce(int Funkce) override { m_funkce = ::Platby::Rezim(Funkce); }
    int Funkce() const { return int(m_funkce); }
    void NactiPlatby(int Inter) override { InterPlatby = Inter; }

    // The grid column of a column in the form's mode.
    int sloupec(Sloupec s) const;

    void NaplnPrehled();
    void ObnovPrehled();
    void cmdNew_Click(const QString &Typ);
    void cmdStorno_Click();
    void cmdTiskP_Click();
    void cmpTisk_Click();

    QFrame *fraTopL, *fraTopR, *fraLBtn, *FraRBtn;
    QLineEdit *txtStat, *txtNazevStatu, *txtKod, *txtNazev;
    QLineEdit *txtCena, *txtZaloha, *txtZaplaceno, *txtNedoplatek;
    QComboBox *cmbZakaznik;
    KelvorEdit *PEdit;
    QPushButton *cmdNewPD, *cmdNewVD, *cmdNewFA, *cmdNewBez, *cmdStorno, *cmpTisk, *cmdTiskP, *cmdEnd;

    int InterPlatby = 0;
    int InterZajezdu = 0;
    int InterZakaznika = 0;

protected:
    bool Form_Load() override;

private:
    void NastavSloupce();
    // The header's figures of a contract; false when it no longer exists.
    bool ZobrazSmlouvu(int InterS);
    void ZobrazZajezd(int InterZ);
    void PEdit_RowChange();
    void Vybrano(QString &cWhere);
    // The statement of the mode, restricted by a selection condition when one is given.
    QString Prikaz(const QString &Podminka, bool Razeni) const;
    QVariantList Klice() const { return {InterPlatby, InterPlatby}; }

    ::Platby::Rezim m_funkce{};
    QString m_podminka; // the selection in force
};
