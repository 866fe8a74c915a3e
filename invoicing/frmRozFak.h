#pragma once
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "mainwindow/Fakturace.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

// "Rozbory fakturace": the period of months of an analysis, printed as often as the clerk
// likes until "Konec": the invoicing of the period, or the contracts by partner agency
// (detailed or summary, all of them or the web contracts not yet processed) of one tour or
// of all. Modal; the caller sets the analysis and the tour, shows it and deletes it.
class frmRozFak : public Dialog, public FormFunkce, public FormRozbor
{
    Q_OBJECT
public:
    explicit frmRozFak(QWidget *parent = nullptr);

    void setFunkce(int Funkce) override;
    void setInter(int Inter) override { m_inter = Inter; }

    QGroupBox *fraObdobi;
    QComboBox *comOd, *comDo;
    QSpinBox *txtOd, *txtDo;
    QPushButton *cmdTisk, *cmdKonec;

private:
    void cmdTisk_Click();

    int m_funkce = -1;
    int m_inter = 0;
};
