#pragma once
#include <QDialog>
#include <QList>
#include "helpers/CteniBunek.h" // CisloZTextu: the boxes read numbers as the grid does

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class KontrolaPoli;

// A number as the boxes show it, with the decimal comma: 12.5 gives "12,5".
QString CisloDoTextu(double Cislo);

// "Nastavení systému": the system-wide settings of S_Param and the user's own setting
// of where expired reservations are offered. Opened modal under the lock "NS", which it
// releases when it closes.
class frmNastav : public QDialog
{
    Q_OBJECT
public:
    explicit frmNastav(QWidget *parent = nullptr);

    QLineEdit *txtSmlouva, *txtVS, *txtZalohaP, *txtZalohaS, *txtDoplatekS, *txtFa, *txtRezDny, *txtRezMax;
    QLineEdit *txtRazitko;
    QComboBox *cmbZalohaS, *cmbDoplatekS, *cmbRezervace;
    QCheckBox *chkFa, *chkKopie;
    QRadioButton *optOkr1, *optOkr05, *optOkrDole, *optOkrAri;
    QToolButton *picR;
    QPushButton *cmdOK, *cmdEnd;

    bool Zmeneno() const { return m_zmeneno; }

public slots:
    void reject() override;
    void done(int r) override;

private:
    void Nacti();
    bool Uloz();
    void cmdOK_Click();
    void picR_Click();
    void chkFa_Click();
    // The checks that run when the focus leaves the contract number or the variable symbol.
    bool Kontrola(QWidget *Pole);
    void zmenaFokusu(QWidget *Stary, QWidget *Novy);
    void zmena() { m_zmeneno = true; }

    QList<QLineEdit *> m_cisla;   // the number boxes
    KontrolaPoli *m_kontrola;
    bool m_zmeneno = false;
};
