#pragma once
#include "mainwindow/Dialog.h"
#include "mainwindow/PoleCastky.h"
#include "payments/data/Platby.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The payment dialog: records one payment of a contract, of the kind "P" (cash receipt), "V"
// (expenditure document, money paid back), "F" (bank payment) or "B" (without document), and
// prints a new cash document. Opened by the payments overview of a contract.
class frmPlatba : public Dialog
{
    Q_OBJECT
public:
    explicit frmPlatba(QWidget *parent = nullptr);

    // Prepares the dialog for the contract InterS, the customer InterZak who pays and the kind,
    // and shows it modal; returns when it has closed.
    void Zaplat(int InterS, int InterZak, const QString &Typ);
    // The preparation alone: false (after saying why) when the contract, its tour or the
    // customer is missing; the dialog is then not to be shown.
    bool Priprav(int InterS, int InterZak, const QString &Typ);

    void cmd100_Click();
    void cmd50_Click();
    void cmdSave_Click();

    QLabel *Label1, *lblZajezd, *lblCelk, *lblZaplaceno, *lblZbyva, *lblNova, *lblVS, *Label2;
    QLineEdit *txtZakaznik, *txtZajezd, *txtKc, *txtZaplaceno, *txtZbyva, *txtVS, *txtPozn;
    PoleCastky *txtNova;
    QPushButton *cmd100, *cmd50, *cmdSave, *cmdKonec;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The date of the document, asked until one is given.
    QDate DatumDokladu() const;
    // The contract's figures in their boxes.
    void ZobrazCastky();

    QString m_typ;
    UdajePlatby m_udaje;
};
