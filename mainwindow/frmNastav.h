#pragma once
#include "Dialog.h"
#include "gridcontrol/PuvodniTexty.h"
#include "core/data/ZamkyStanic.h"
#include <QList>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class KontrolaPoli;
class Database;

// A number as the boxes show it, with the decimal comma: 12.5 gives "12,5".
QString CisloDoTextu(double Cislo);

// A number box's text as the box shows it when the focus leaves it: a number in the form of
// CisloDoTextu, "0" for an empty box; a text that is no number stays as typed, for the save
// to refuse.
QString UpravCisloPole(const QString &Text);

// Writes the settings of S_Param that the clerk changed (NastavParametry) in one transaction. A
// contract number among them (Smlouva) is checked under the counters' row lock against the
// highest contract stored at that moment: when that is as high or higher, nothing is written and
// its number is returned; else a null value.
QVariant UlozParametry(Database &d, const QList<QPair<QString, QVariant>> &Hodnoty);

// "Nastavení systému": the system-wide settings of S_Param and the user's own setting
// of where expired reservations are offered. Opened modal under the lock "NS", which it
// releases when it closes.
class frmNastav : public Dialog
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

    bool Zmeneno() const override { return m_zmeneno; }

protected:
    void UvolniZamek() override;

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
    ZamekFunkce m_zamek;   // the one its opener took
    bool m_zmeneno = false;
    PuvodniTexty m_pole;   // which columns the clerk changed: only those are written
};
