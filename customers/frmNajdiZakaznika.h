#pragma once
#include "mainwindow/Adresar.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/Registr.h"

class QGroupBox;
class QLineEdit;

// The condition on F_Zakaz of a search by surname, first name, birth date and birth number,
// "" when every field is blank. The fields take part in this order, joined by " AND ", each
// with the text as typed (blanks kept): a surname or first name with "*" in it is a pattern
// in which each "*" stands for any run of characters and everything else for itself,
// without one it is the whole name; both ignore case, Czech letters included. The birth
// date matches by the day; the birth number exactly. Raises KelvorError when the birth date
// is no date.
QString PodminkaHledani(const QString &Prijmeni, const QString &Jmeno, const QString &Narozeni, const QString &RCislo);

// "Přehled zákazníků": customers found by surname, first name, birth date and birth number,
// listed read-only, with their tours and cards, among the own or the commission-sale
// customers (Adresar::Hledani).
class frmNajdiZakaznika : public Registr, public FormFunkce
{
    Q_OBJECT
public:
    explicit frmNajdiZakaznika(QWidget *parent = nullptr);
    ~frmNajdiZakaznika() override;

    using Rezim = Adresar::Hledani;
    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override;
    // The kind filter of Funkce and the condition of the last search of that kind, also of
    // one made in an earlier window.
    QString PodminkaDruh;
    QString Podminka;

    void cmdVyber_Click();
    void cmdZajezdy_Click();
    void cmdZajezdyPP_Click();
    void cmdZakaznik_Click();

    QGroupBox *fraTxt;
    QWidget *fraTxtIn;
    QLineEdit *txtPrijmeni, *txtJmeno, *txtNarozeni, *txtRCislo;
    QPushButton *cmdVyber, *cmdZajezdy, *cmdZajezdyPP, *cmdZakaznik;

protected:
    void NactiData() override;
    bool Form_Load() override;
    // Back in the window the list takes the focus (opening, it is the surname's).
    void Form_Navrat() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Vybrano(QString &cWhere);
    void txtNarozeni_LostFocus();

    Rezim m_funkce = Rezim::Vlastni;
    QString m_sql;           // the statement of the rows shown
};
