#pragma once
#include "invoicing/data/PlatbaFaktury.h"
#include "mainwindow/Dialog.h"
#include "mainwindow/PoleCastky.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Platba faktury": books a payment received on an invoice by adding it to the invoice's paid
// sum. Opened by the invoice overview for its current invoice; made afresh for each payment.
class frmZaplaceno : public Dialog
{
    Q_OBJECT
public:
    explicit frmZaplaceno(QWidget *parent = nullptr);

    // Fills the dialog for the invoice numbered Fa with the key Inter, its total Kc and the sum
    // Zaplaceno paid on it so far, and shows it modal; returns when it has closed, accepted
    // when a payment was booked. SF names the book of the invoice: "V", issued invoices, the
    // only book there is, so it changes nothing.
    void Zaplat(const QString &Fa, Currency Kc, Currency Zaplaceno, int Inter, const QString &SF);

    // Whether a refused save read the invoice again: another station changed or deleted it.
    bool Precteno() const { return m_precteno; }

    void cmdSave_Click();

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QLineEdit *txtFa, *txtKc, *txtZaplaceno, *txtZbyva;
    PoleCastky *txtNova;
    QPushButton *cmdSave, *cmdKonec;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The invoice's figures in their boxes.
    void ZobrazCastky();

    int m_inter = 0;
    StavPlatbyFaktury m_stav;
    bool m_precteno = false;
};
