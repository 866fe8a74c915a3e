#pragma once
#include "mainwindow/Clenove.h"
#include "contracts/data/DataSmlouvy.h"
#include "mainwindow/Smlouvy.h"
#include "mainwindow/Registr.h"

class QMenu;

// "Přehled cestovních smluv", an MDI child that only lists: Funkce 1 all contracts, 2 the
// web contracts not yet processed; with Zajezd only the contracts of that tour. From a row
// the user opens the contract in the editor (update or view) or cancels it; the list prints
// the analyses of contracts by partner agency.
class frmSmlouvy : public Registr, public FormFunkce, public FormZajezd
{
    Q_OBJECT
public:
    explicit frmSmlouvy(QWidget *parent = nullptr);

    // Columns of the grid.
    enum Sloupec {
        Inter, Smlouva, VS, Stat, Kod, Nazev, Od, Do, Cena, CK, Prijmeni, Jmeno, RCislo, PocetSloupcu
    };

    QPushButton *cmdTiskP;
    QMenu *Popup_TiskSml;

    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override { m_funkce = Smlouvy::Prehled(Funkce); }
    int Zajezd() const { return m_zajezd; }
    // A loaded overview turns to the contracts of the new tour at once.
    void setZajezd(int Zajezd) override;

    // The analysis by partner agency, in detail or the summary.
    void TiskRozboru(bool Podrobne);
    void cmdTiskP_Click();
    // 0 update, 1 view, 2 cancel the contract of the current row.
    // The commands of the record menu, in its order.
    enum PolozkaZaznamu { UpravaSmlouvy, ProhlizeniSmlouvy, ZruseniSmlouvy };
    void PEdit_Record(int Index);

protected:
    bool Form_Load() override;
    void NactiData() override;
    // Every later activation reads the list again (once a mode is set).
    bool ObnovitPriNavratu() const override { return m_funkce > Smlouvy::Prehled::Zadny; }

private:
    void otevri(const QString &Podminka = QString(), bool SOrezem = false);
    void Vybrano(QString &cWhere);
    void Zrusit(int Radek);

    Smlouvy::Prehled m_funkce{};
    int m_zajezd = 0;
    DotazSmluv m_dotaz;   // the list shown, re-run by a refresh
};
