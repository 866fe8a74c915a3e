#pragma once
#include <QHash>
#include <QList>
#include <optional>
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "catalogue/data/PravidlaZajezdu.h"
#include "catalogue/data/Zajezd.h"
#include "core/data/CteniPoli.h"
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
    // Remembers the tour as stored, with what its boxes show of it now.
    void zapamatuj(const Zajezd &z);

    // The field of each text of PoleZajezdu.
    struct Vazba
    {
        QLineEdit *pole;
        QString PoleZajezdu::*text;
    };
    QList<Vazba> m_vazby;
    KontrolaPoli *m_kontrola = nullptr;
    PuvodniTexty m_puvodni;        // the tour's texts as read
    // The tour as read or last saved, and what the boxes of its dates, counts and price showed
    // of it: a value kept as shown is saved as stored and not checked again.
    std::optional<Zajezd> m_ulozeny;
    PuvodniHodnota<QDate> m_od, m_do, m_ubytOd, m_ubytDo;
    PuvodniHodnota<int> m_dny, m_pocetMist, m_pocetMistA;
    PuvodniHodnota<Currency> m_cena;
    QString m_stat;                // the state as read
    int m_indexStatu = -2;         // the item the state showed as read
    Rezim m_funkce = Rezim::Novy;
    QString m_typ;
    int m_inter = 0;
    bool m_zmena = false;
    QString m_staryStat;
    QHash<QLineEdit *, QString> m_priVstupu;   // each field's text as it last got the focus
    bool m_plnimSeznam = false;
};
