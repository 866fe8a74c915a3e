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

// The price list (Funkce 0 update, 1 view) or the surcharges and discounts (2 update, 3 and
// above view) of one tour, in the grid. A save rewrites the whole list, keeping each item's
// key, and can copy it to further tours of the state that have no such list yet. The caller
// sets Funkce and Inter and shows it modal.
class frmCenikDefinice : public Dialog, public FormFunkce
{
    Q_OBJECT
public:
    explicit frmCenikDefinice(QWidget *parent = nullptr);

    int Funkce() const { return m_funkce; }
    void setFunkce(int Funkce) override { m_funkce = Funkce; }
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

    int m_funkce = 0;
    int m_inter = 0;
    bool m_slevy = false;      // K_Sleva, else K_Cena
    QString m_statZajezdu;
    bool bZmena = false;
    int m_pocetNovych = 0;
};
