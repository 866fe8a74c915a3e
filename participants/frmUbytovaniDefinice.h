#pragma once
#include <QStringList>
#include <QWidget>
#include "mainwindow/Clenove.h"
#include "mainwindow/Katalog.h"
#include "mainwindow/OknoFormulare.h"
#include "core/data/ZamkyStanic.h"

class EditorMrizky;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

// "Aktualizace definice ubytování" / "Prohlížení definice ubytování": the accommodation
// templates of one state at a time (F_Ubytovani), one row per unit, the rows of one
// accommodation merged under its name. Units are added and deleted at a cell, edited in the
// cell, or generated for a whole accommodation at once; the save writes the cells the clerk
// typed into, the rows he added or took out and the rows' new order. A child window of the main
// window; the update instance works under the lock "AU", which the main window takes and this
// form gives back when it closes.
class frmUbytovaniDefinice : public OknoFormulare<QWidget>, public FormFunkce
{
    Q_OBJECT
public:
    using Rezim = Katalog::Ubytovani;
    explicit frmUbytovaniDefinice(QWidget *parent = nullptr);

    QComboBox *cmbStat;
    QLineEdit *txtNazevStatu;
    QTableWidget *flg;
    QLineEdit *txtedit;
    QPushButton *cmdAdd, *cmdAddJedn, *cmdDel;
    QGroupBox *fraNovy;
    QLineEdit *txtUbytovani, *txtNazevJednotky, *txtJednotky, *txtLuzka, *txtPristylky;
    QFrame *fraPristylky;
    QPushButton *cmdPridat, *cmdUlozit, *cmdOK, *cmdKonec;
    QMenu *Popup_Ubytovani;
    EditorMrizky *Editor;

    void setFunkce(int Funkce) override { m_funkce = Rezim(Funkce); }
    // At the pending cell: a new accommodation (column 0) or unit (other columns) / deletes the
    // accommodation (column 0), the unit (column 1) or the row (the beds).
    void Pridat();
    void Smazat();
    bool Zmeneno() const override { return m_zmeneno; }
    // The pending cell, as the buttons and a mouse press on the grid set it.
    void setPolozka(int Radek, int Sloupec) { m_radek = Radek; m_sloupec = Sloupec; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool Form_Load() override;
    // Only the update instance works under the lock; the view instance leaves it to it.
    void UvolniZamek() override;

private:
    void NactiDefinici();
    bool UlozDefinici(bool Tiche);
    void cmbStat_Click();
    void cmdPridat_Click();
    void tlacitko(int Sloupec, void (frmUbytovaniDefinice::*Akce)());
    void normalizuj(QLineEdit *t);
    void vlozRadek(int Radek, const QStringList &Bunky);
    void sluc();
    QString text(int Radek, int Sloupec) const;
    // The tours that keep accommodation Ubytovani from changing; said, with the verb of the refusal.
    bool VPouziti(const QString &Ubytovani, const QString &Sloveso);
    bool lzeUpravit() const { return m_funkce == Rezim::Aktualizace && m_stat != 0; }

    Rezim m_funkce = Rezim::Prohlizeni;
    ZamekFunkce m_zamek;   // the update window's, while it is open
    int m_stat = 0;        // Inter of the state shown, 0 while there is none
    QList<QStringList> m_nactene;   // its rows as loaded or last saved: the save checks them
    QString m_kodStatu;
    bool m_zmeneno = false;
    int m_radek = -1, m_sloupec = 0;
};
