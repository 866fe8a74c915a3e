#pragma once
#include <QSqlQuery>
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"

class KelvorEdit;
class QPushButton;
class QTimer;

// "Vyhledání zákazníka": the people whose surname (else birth number) begins with the text
// typed in a booking editor, to pick one (Selected with the key, then the list closes) or to
// enter a new one on the card and pick that from the list read again. Modal.
class frmZak : public Dialog, public FormVyberZakaznika
{
    Q_OBJECT
public:
    explicit frmZak(QWidget *parent = nullptr);

    void Najdi(const QString &pPrijmeni) override { m_prijmeni = pPrijmeni; }
    void NajdiRC(const QString &pRCislo) override { m_rcislo = pRCislo; }
    void Smlouva(int pSmlouva, int pInter) override;
    void PriVyberu(std::function<void(int)> Vybrano) override { connect(this, &frmZak::Selected, this, Vybrano); }

    KelvorEdit *PEdit;
    QPushButton *cmdNew, *cmdOK, *cmdKonec;
    QTimer *tmr;

signals:
    void Selected(int Inter);

protected:
    bool Form_Load() override;

private:
    void NaplnSeznam();
    void vyber();
    void cmdNew_Click();

    QString m_prijmeni, m_rcislo;
    int m_smlouva = 0;
    int m_vedouci = 0;
};
