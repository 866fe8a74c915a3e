#pragma once
#include <QList>
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"

class KelvorEdit;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

// The price list or the surcharges and discounts of one tour, for update or to view (Rezim),
// in the grid. A save writes the cells the clerk committed, the new items and the deletions,
// each item keeping its key, and can copy the list to further tours of the state that have no
// such list yet. The caller
// sets Funkce and Inter and shows it modal.
class frmCenikDefinice : public Dialog, public FormFunkce
{
    Q_OBJECT
public:
    explicit frmCenikDefinice(QWidget *parent = nullptr);

    enum class Rezim { Ceny = 0, ProhlizeniCen = 1, Slevy = 2, ProhlizeniSlev = 3 };
    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override { m_funkce = Rezim(Funkce); }
    void setInter(int Inter) { m_inter = Inter; }

    bool Zmeneno() const override { return bZmena; }
    // Reads the tour and its items (once, when the form is first shown); false when they
    // could not be read, which was reported.
    bool Form_Load() override;
    bool UlozCenik(bool BezOznameni);

    QLabel *lblKod;
    KelvorEdit *PEdit;
    QPushButton *cmdText;
    QCheckBox *chkDalsiZajezdy;
    QGroupBox *fraDalsiZajezdy;
    QListWidget *lstDalsiZajezdy;
    QFrame *fraBtn;
    QPushButton *cmdUlozit, *cmdOK, *cmdKonec;
    QMenu *mnuCis;
    QList<QAction *> mnuText;

private:
    void NastavSloupce();
    void NactiData();
    void nactiDalsiZajezdy();
    void chkDalsiZajezdy_Click();
    void mnuText_Click(const QString &Text);
    void PEdit_BeforeChange(const QVariant &OldValue, const QVariant &NewValue, bool &Cancel);
    void PEdit_AddRow(QString &AddString);
    void PEdit_Smazat(bool &Cancel);
    QString novyRadek(const QString &Popis);

    Rezim m_funkce = Rezim::Ceny;
    int m_inter = 0;
    bool m_slevy = false;      // K_Sleva, else K_Cena
    QString m_statZajezdu;
    bool bZmena = false;
    int m_pocetNovych = 0;
};
