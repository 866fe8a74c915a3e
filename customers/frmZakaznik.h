#pragma once
#include "mainwindow/Adresar.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "customers/data/Zakaznici.h"
#include "gridcontrol/PuvodniTexty.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Navedení nového zákazníka", "Aktualizace zákazníka", "Prohlížení zákazníka": the card of
// one person of F_Zakaz, modal. The caller sets the members and shows it; the card loads at
// the showing. "&OK" saves, raises Selected with the person's key and closes; Konec, Esc
// and the close box leave without an event (asking first when something was changed).
// The card takes no lock: a caller that needs one holds it while the card is shown.
class frmZakaznik : public Dialog, public FormFunkce, public FormKartaZakaznika
{
    Q_OBJECT
public:
    explicit frmZakaznik(QWidget *parent = nullptr);

    // The card's modes; any other number shows the person.
    using Rezim = Adresar::Karta;
    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override;
    void Aktualizace(int pInter) override { m_inter = pInter; }
    void Smlouva(int pSmlouva, int pInter) override;
    void setPrijmeni(const QString &Prijmeni) override { m_prijmeni = Prijmeni; }
    void setRCislo(const QString &RCislo) override { m_rcislo = RCislo; }
    void PriVyberu(std::function<void(int)> Vybrano) override { connect(this, &frmZakaznik::Selected, this, Vybrano); }
    int Inter() const { return m_inter; }
    bool Zmeneno() const override { return m_zmeneno; }

    QLineEdit *txtTitul, *txtJmeno, *txtPrijmeni, *txtRCislo, *txtDatNarozeni, *txtMistoNarozeni, *txtPas;
    QLineEdit *txtUlice, *txtMesto, *txtPsc, *txtTelefon, *txtTelefon2, *txtEmail, *txtPoznamka;
    QPushButton *cmdOK, *cmdKonec;
    QCheckBox *chkSmlouva;

signals:
    void Selected(int Inter);

public slots:
    // However the card closes, it keeps the choice of the leader's details for the next one.
    void done(int r) override;

protected:
    bool Form_Load() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void NactiKartu();
    void ukaz(const Zakaznik &z);
    Zakaznik udaje() const;
    void cmdOK_Click();
    void chkSmlouva_Click();
    void txtDatNarozeni_LostFocus();
    void txtRCislo_LostFocus();
    void txtMesto_Change();
    QList<QLineEdit *> boxy() const;
    // A box with the field it shows and its column.
    struct Pole
    {
        QLineEdit *box;
        QString Zakaznik::*pole;
        const char *sloupec;
    };
    QList<Pole> pole() const;

    Rezim m_funkce = Rezim::Novy;
    int m_inter = 0;
    QString m_prijmeni, m_rcislo;
    int m_smlouva = 0;
    int m_vedouci = 0;
    bool m_nacteno = false;     // loading has ended
    bool m_zmeneno = false;
    bool m_doplnuji = false;    // the town completion writes into the boxes
    bool m_mazani = false;      // the last key in the town box deleted text
    QList<Mesto> m_mesta;
    PuvodniTexty m_puvodni;     // the person as read, and which boxes the clerk changed
};
