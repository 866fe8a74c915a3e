#pragma once
#include <QHash>
#include <QList>
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "catalogue/data/PravidlaZajezdu.h"
#include "catalogue/data/Zajezd.h"
#include "gridcontrol/PuvodniTexty.h"

class KontrolaPoli;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The tour editor: one tour of the catalogue with its place counters and the
// accommodations in which it has beds: a new tour, an update or a view (Rezim). The caller
// sets the members and shows it modal; a tour that cannot be read is reported and
// the editor closes at once.
class frmZajezd : public Dialog, public FormFunkce
{
    Q_OBJECT
public:
    explicit frmZajezd(QWidget *parent = nullptr);

    enum class Rezim { Novy = 0, Uprava = 1, Prohlizeni = 2 };
    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override { m_funkce = Rezim(Funkce); }
    // The kind of a new tour: "Z" own, "P" a partner agency's.
    void setTyp(const QString &Typ) { m_typ = Typ; }
    void Aktualizace(int pInter) { m_inter = pInter; }

    int InterZajezdu() const { return m_inter; }
    bool Zmeneno() const override { return m_zmena; }
    // Reads the tour into the form (done once, when it is first shown); false when it
    // could not be read, which was reported.
    bool Form_Load() override;
    bool UlozZajezd(bool BezOznameni);

    void setVisible(bool visible) override;

    QGroupBox *fraM, *fraH, *fraD, *fraU;
    QComboBox *cmbStat;
    QLineEdit *txtNazevStatu, *txtKod, *txtNazev, *txtOd, *txtDo, *txtDny, *txtUbytOd, *txtUbytDo, *txtUbytDny,
        *txtCena;
    QLineEdit *txtPocetMist, *txtObsazeno, *txtRezervace, *txtVolne;
    QLineEdit *txtPocetMistA, *txtObsazenoA, *txtRezervaceA, *txtVolneA;
    QLineEdit *txtPocetMistV, *txtObsazenoV, *txtRezervaceV, *txtVolneV;
    QCheckBox *chkPojisteni, *chkVlDoprava;
    QLineEdit *txtDopravce, *txtRidic, *txtPruvodce, *txtStav, *txtPoznamka;
    QListWidget *lstUbytovani;
    QPushButton *cmdCenik, *cmdSlevy, *cmdUlozit, *cmdOK, *cmdKonec;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void vytvorOvladace();
    void nastavPoradi();
    void cmbStat_Click();
    void nastavStat();
    bool zmenaStatu();
    void lstUbytovani_ItemCheck(QListWidgetItem *Item);
    void cmdCenik_Click(bool Slevy);
    void opusteno(QLineEdit *Pole);
    void zamerDoFormulare();
    PoleZajezdu pole() const;
    void nastavPole(const PoleZajezdu &p);

    // The field of each text of PoleZajezdu.
    struct Vazba
    {
        QLineEdit *pole;
        QString PoleZajezdu::*text;
    };
    QList<Vazba> m_vazby;
    KontrolaPoli *m_kontrola = nullptr;
    // The boxes of the tour's columns, and which the clerk changed: an update writes only those.
    PuvodniTexty m_puvodni;
    Rezim m_funkce = Rezim::Novy;
    QString m_typ;
    int m_inter = 0;
    bool m_zmena = false;
    QString m_staryStat;
    QHash<QLineEdit *, QString> m_priVstupu;   // each field's text as it last got the focus
    bool m_plnimSeznam = false;
};
