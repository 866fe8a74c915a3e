#pragma once
#include <QList>
#include <QStringList>
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "mainwindow/Smlouvy.h"
#include "PoleZajezdu.h"
#include "contracts/data/DataRezervaci.h"

class KelvorEdit;
class KelvorError;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The place reservations of one tour: the tour's data and place figures, and a grid of its
// reservations, each of one customer until an expiry date. Funkce 0 edits them (opened under
// the tour's bookings lock, ZamkniRezervaceZajezdu), any other value shows them. Modal; set
// Funkce and the tour (Aktualizace) before showing it.
class frmRezervace : public Dialog, public PoleZajezdu, public FormFunkce, public FormAktualizace
{
    Q_OBJECT
public:
    explicit frmRezervace(QWidget *parent = nullptr);
    ~frmRezervace() override;

    KelvorEdit *PEdit;
    QFrame *fraLBtn, *fraRBtn;
    QPushButton *cmdTisk, *cmdZakaznik, *cmdOK, *cmdKonec, *cmdSave;

    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override { m_funkce = Smlouvy::RezimRezervaci(Funkce); }
    // The tour whose reservations the form shows.
    void Aktualizace(int pInter) override { m_interZajezdu = pInter; }
    bool Zmeneno() const override { return m_zmeneno; }

    // A customer picked in the pick list, or saved in a new card, for the current row.
    void frmNajdiZak_Selected(int Inter);

protected:
    bool Form_Load() override;

private:
    // The tour's data and its stored place figures; false when the catalogue no longer holds it.
    bool ZobrazZajezd();
    void NastavSloupceRezervaci();
    void NaplnRezervace();
    void Napln(const QList<QStringList> &Radky);
    void PEdit_AddRow(QString &AddString);
    void PEdit_BeforeChange(const QVariant &OldValue, const QVariant &NewValue, bool &Cancel);
    void PEdit_Change(const QVariant &OldValue, const QVariant &NewValue);
    void PEdit_RowChange();
    void PEdit_UpdateFlg(const QString &Prijmeni);
    void PEdit_Vybrano(QString &cWhere);
    void PrepoctiMista();
    void ZapisZakaznika(int Radek, int Zakaznik);
    void cmdZakaznik_Click();
    void cmdTisk_Click();
    bool KontrolaPropadlych();
    bool UlozRezervace(bool Zavrit);
    void chyba(const KelvorError &e);

    Smlouvy::RezimRezervaci m_funkce{};
    int m_interZajezdu = 0;
    bool m_zmeneno = false;
    bool m_hledaniBezi = false;
    int m_maxPoradi = -1;
    int m_obsazenoCelkem = 0;
    int m_obsazenoAutobus = 0;
    bool m_zajezdVlDoprava = false;
    LhutyRezervace m_lhuty;
    MistaRezervaci m_skryte;     // the stored places that the selection in force hides
    QString m_podminka;          // the grid's condition in force
    bool m_podlePoradi = false;  // a selection lists the rows by their numbers
};
