#pragma once
#include "mainwindow/Clenove.h"
#include "mainwindow/Dialog.h"
#include "participants/data/Autobusy.h"

class PlanAutobusu;
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTimer;

// "Definice autobusu": the agency's bus seat layouts. The list chooses a layout (or "Nový
// autobus"), loaded 300 ms after the choice; a click on a position adds or removes a seat, a
// right click on a seat offers its number and the renumbering of all seats.
class frmAutobusDef : public Dialog, public FormZobraz
{
    Q_OBJECT
public:
    explicit frmAutobusDef(QWidget *parent = nullptr);

    void Zobraz() override;
    bool Zmeneno() const override { return m_zmeneno; }

    QComboBox *com;
    PlanAutobusu *plan;
    QTimer *tmr;
    QPushButton *cmdRen, *cmdDel, *cmdSave, *cmdOK, *cmdEnd;
    QMenu *mnuCisla;
    QAction *mnuCislaZ;
    // The six orders of "Přečíslovat", in the order of Cislovani.
    QList<QAction *> mnuCislaP;

    // The deferred load of the layout chosen in the list.
    void tmr_Timer();
    // The seat menu for seat n, as a right click pops it up.
    void cmd_MouseUp(int n, const QPoint &Kde);
    void mnuCislaZ_Click();
    void Precislovat(Cislovani Poradi);
    void cmdRen_Click();
    void cmdDel_Click();
    bool UlozAutobus(bool Zavrit);

protected:
    bool Form_Load() override;

private:
    void NactiAutobusy(int Vybrat);
    void com_Click(int Index);
    void VyberBezOtazky(int Index);
    int Klic() const;
    void Zmena();

    bool m_zmeneno = false;
    bool m_strazce = false;
    bool m_pripraven = false;
    int m_predchozi = 0;
    int m_misto = 0;   // the seat whose menu is shown
};
