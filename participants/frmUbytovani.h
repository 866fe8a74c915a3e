#pragma once
#include <QDialog>
#include "mainwindow/Clenove.h"
#include "participants/OknoZajezdu.h"
#include "participants/data/Ubytovani.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTableWidget;

// "Ubytování zákazníků zájezdu": puts the travellers of one tour on the beds of one of its
// accommodations at a time, dragged from the list onto a free bed; a double click empties a
// bed. Beds that a traveller of another tour of the state holds for an overlapping stay are
// shown as that tour's and cannot be used. Opened modal from the tour's participants, under
// their lock "Uby_" in update mode; one instance serves the program, so that the print menu
// reaches it. It closes without a question: unsaved beds are lost.
class frmUbytovani : public QDialog, public OknoZajezdu
{
    Q_OBJECT
public:
    explicit frmUbytovani(QWidget *parent = nullptr);

    QListWidget *lstCestujici;
    QLineEdit *txtKod, *txtNazev, *txtOd, *txtDo, *txtDny;
    QComboBox *cmbUbytovani;
    QTableWidget *flg;
    QFrame *fraLBtn, *fraRBtn;
    QPushButton *cmdTisk, *cmdUlozit, *cmdOK, *cmdKonec;
    QMenu *Popup_TiskUbytovani;

    using Rezim = Rozmisteni::Rezim;
    void Otevri(Rezim Funkce, int InterKat, const HlavickaZajezdu &Hlavicka) override;
    // Loads the rooming of tour Inter under the header given and shows it modal.
    void Zobraz(int Inter);
    // The rooming list Sablona ("seznamuj" a page per accommodation, "seznamus" one list of
    // them); refused while the beds are changed.
    void Tisk(const char *Sablona);
    bool Zmeneno() const { return m_zmeneno; }

    // A traveller dropped at point Bod of the grid's viewport; false (a beep) when no free bed
    // of this tour lies there.
    bool flg_DragDrop(QListWidgetItem *Zdroj, const QPoint &Bod);
    // A double click on grid row Radek.
    void flg_DblClick(int Radek);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool nactiCestujici(QString Ubytovani);
    void cmbUbytovani_Click();
    void ObarviJednotky(int Radek);
    void obnovCestujici();
    // False when it wrote nothing, or left out travellers who no longer go: it names them and
    // shows the beds as stored.
    bool UlozLuzka(bool Zavrit);
    void chyba(const KelvorError &e);
    QString text(int Radek, int Sloupec) const;
    QListWidgetItem *cestujici(const QString &InterZak) const;

    Rezim m_funkce = Rezim::Prohlizeni;
    PobytZajezdu m_pobyt;
    HlavickaZajezdu m_hlavicka;
    QString m_ubytovani;   // the accommodation whose beds are shown
    bool m_zmeneno = false;
};
