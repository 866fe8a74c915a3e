#pragma once
#include <QWidget>
#include "webimport/data/Internet.h"
#include "core/data/ZamkyStanic.h"

class KelvorEdit;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Inport dat z internetu": the web orders that the transfer program has staged, as a
// snapshot taken at opening. The user marks orders, matches each order's persons with
// customers (frmInternetZakaz) and imports or rejects the marked orders. One instance for the
// whole program, a window of its own beside the main window. While it is open it holds the
// function lock "II" (taken by the menu) and keeps S_Param.WPrenos raised; closing gives
// both back.
class frmInternet : public QWidget
{
    Q_OBJECT
public:
    explicit frmInternet(QWidget *parent = nullptr);
    ~frmInternet() override;

    // Raises the flag, takes the snapshot and lists the orders; false after saying why it
    // could not (the flag is then cleared again).
    bool Form_Load();

    KelvorEdit *PEditObj, *PEditZak;
    QGroupBox *fraPopis;
    QLineEdit *txtKod, *txtPocetMist, *txtOd, *txtDo, *txtCena, *txtUvod, *txtPriplatekPopis, *txtPriplatekCena,
        *txtPriplatekPocet, *txtMisto;
    QPlainTextEdit *txtNazev, *txtPopis;
    QFrame *fraBtn;
    QPushButton *cmdZrusit, *cmdUlozit, *cmdKonec;

    // The decisions of the matching dialog since the opening.
    Internet::Prirazeni Prirazeni;

    // The name of one of the user's snapshot tables.
    static QString Tabulka(Internet::Snimek S);

    // Lists the snapshot's orders unmarked and makes the first one current (its display runs).
    void NaplnObjednavky();
    // Shows the current order's persons, first surcharge and tour.
    void PEditObj_RowChange();
    void PEditZak_DblClick();
    void cmdZrusit_Click();
    void cmdUlozit_Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void NastavGridy();
    void VyprazdniPopis();
    void ZobrazOsoby(int Radek);
    void Form_Unload();
    // The Ids of the marked orders, in grid order.
    QList<int> Oznacene() const;
    // The orders listed again after an import or a rejection; a failure is said. With none
    // left the description is emptied.
    void ObnovObjednavky();

    bool m_otevreno = false;   // the flag raised for this form
    ZamekFunkce m_zamek;       // the one its opener took
    bool m_umisteno = false;
};
