#pragma once
#include "Dialog.h"
#include "gridcontrol/PuvodniTexty.h"
#include <QVector>

class KontrolaPoli;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Údaje majitele": the agency's own company data, the one row of F_Majitel.
// Opened modal under the lock "AM".
class frmMajitel : public Dialog
{
    Q_OBJECT
public:
    explicit frmMajitel(QWidget *parent = nullptr);

    // The text boxes by their index: txt[0] IČO ... txt[29] Fax (object names "txt_0" ...).
    QVector<QLineEdit *> txt;
    QCheckBox *chkDph;
    QComboBox *cmbMena;
    QLabel *lblMena;
    QPushButton *cmdSave, *cmdOK, *cmdEnd;

    bool Zmeneno() const override { return m_zmeneno; }

    // The DIČ of an agency that is not a VAT payer.
    static constexpr const char *Neplatce = "Neplátci DPH";

private:
    void Nacti();
    bool Uloz();
    void chkDph_Click();
    bool KontrolaUctu(QWidget *Pole);

    KontrolaPoli *m_kontrola;
    PuvodniTexty m_puvodni;   // the boxes as read, and which the clerk changed
    bool m_zmeneno = false;
};
