#pragma once
#include "OknoZajezdu.h"
#include "mainwindow/Dialog.h"
#include "participants/data/Autobusy.h"
#include <QHash>

class PlanAutobusu;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

// "Rozmístění cestujících v autobusu": the travellers of one tour on the seats of a layout. A
// click on a seat offers the travellers who travel by the agency's transport; the layout can be
// changed only while nobody is seated. Opened from the tour's participants, in update mode under
// their lock "Atb_" or for viewing; it loads at its activation, and without any layout stays
// open, says so and tries again at each activation.
class frmAutobus : public Dialog, public OknoZajezdu
{
    Q_OBJECT
public:
    using Rezim = Rozmisteni::Rezim;

    explicit frmAutobus(QWidget *parent = nullptr);

    void Otevri(Rezim Funkce, int InterKat, const HlavickaZajezdu &Hlavicka) override;
    // Sets the window up for the tour before it is shown.
    void Nastav(Rezim Funkce, int InterKat, const HlavickaZajezdu &Hlavicka);
    bool Zmeneno() const override { return m_funkce == Rezim::Aktualizace && m_zmeneno; }

    QComboBox *com;
    QLabel *lblZajezd, *lblDopravce;
    PlanAutobusu *plan;
    QTimer *tmr;
    QPushButton *cmdAut, *cmdXls, *cmdTisk, *cmdSave, *cmdOK, *cmdEnd;
    // The traveller menu: its heading, "Zrušit přiřazení" and one action per traveller, whose
    // data is the customer's key.
    QMenu *mnuC;
    QAction *mnuNadpis, *mnuZrus;

    void tmr_Timer();
    // The traveller menu for seat n.
    void cmd_Click(int n);
    void mnu_Click(QAction *a);
    // The action of the traveller with the customer key, or nullptr.
    QAction *Cestujici(int InterZak) const;
    // The customer seated at position n, 0 for none.
    int Sedi(int n) const { return m_sedi.value(n); }
    // False when it wrote nothing, or left out travellers who no longer go by the bus: it names
    // them and shows the seating as stored.
    bool UlozObsazeni(bool Zavrit);
    void cmdTisk_Click();
    void cmdXls_Click();
    void cmdAut_Click();

protected:
    // False, with a beep and the message, while no layout is defined.
    bool Form_Load() override;

private:
    void com_Click();
    // Empties the seats and offers the tour's travellers by bus again.
    void NactiCestujici(Database &d);
    // Seats the customers at their positions, those still offered on a seat of the layout.
    void Rozsad(const QList<int> &Zakaznici);
    bool NactiRozlozeni();
    void Posad(int n, QAction *a);
    void Uvolni(int n);
    void ChybaDat(const QString &Popis);

    Rezim m_funkce = Rezim::Aktualizace;
    int m_interKat = 0;
    HlavickaZajezdu m_hlavicka;
    bool m_zmeneno = false;
    bool m_strazce = false;
    int m_misto = 0;           // the seat whose menu is shown
    QList<int> m_sedi;         // the customer on each position
    QHash<int, QString> m_jmena;   // the travellers' names by customer key
    QString m_ridic;               // the tour's driver, "" without one
};
