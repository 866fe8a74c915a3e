#pragma once
#include "mainwindow/Clenove.h"
#include "mainwindow/Katalog.h"
#include "mainwindow/Registr.h"
#include "core/data/ZamkyStanic.h"

class Database;
class PasObrazku;
class QPushButton;

// The columns of the states grid: the key, the code, the description and the row state.
namespace Staty {
enum Sloupec { Inter, Stat, Popis, Stav, PocetSloupcu };
}

// Why the states cannot be saved: the first row not deleted that has no code. Empty when
// they can. A row holds the columns of Staty.
QString KontrolaStatu(const QList<QStringList> &Radky);

// The statement of one pending row of the states register, in the save's transaction; a changed
// row writes the columns of its committed cells (Upravene). A changed code is carried to the
// state's tours first; a deleted state takes its accommodation templates with it, and a state
// that tours use is refused.
PrikazSql PrikazStatu(Database &d, const QStringList &Radek, QLatin1StringView Stav, const QList<int> &Upravene);

// The states register "Aktualizace států" (opened under the lock "AS", which it gives back
// when it closes) or "Prohlížení států" (Katalog::Staty), an MDI child. From the
// current state it opens the catalogue of the state's own or commission-sale tours, and in
// the view a new travel contract preset to the state.
class frmStaty : public Registr, public FormFunkce
{
    Q_OBJECT
public:
    explicit frmStaty(QWidget *parent = nullptr);

    using Rezim = Katalog::Staty;
    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override { m_funkce = Rezim(Funkce); }

    void cmdZajezdy_Click();
    void cmdZajezdyPP_Click();
    // "&Uložit" (Zavrit false) and "&OK" (true): the codes are checked, then the rows saved.
    bool UlozStaty(bool Zavrit);

    QPushButton *cmdTiskP, *cmdZajezdy, *cmdZajezdyPP;
    PasObrazku *pas;

protected:
    void NactiData() override;
    PrikazSql PrikazRadku(Database &d, const QStringList &Radek, QLatin1StringView Stav,
                          const QList<int> &Upravene) override;
    bool Kontrola(const QList<QStringList> &Radky, const QList<QList<int>> &) override;
    void UvolniZamek() override;
    bool Form_Load() override;
    // The view brings its rows up to date; the update window keeps what the user did.
    bool ObnovitPriNavratu() const override { return m_funkce != Rezim::Aktualizace; }

private:
    void NastavStaty();
    void Vybrano(QString &cWhere);
    void Smazat(bool &Cancel);
    void katalog(Katalog::Rezim Rezim);
    void novaSmlouva();

    Rezim m_funkce = Rezim::Aktualizace;
    ZamekFunkce m_zamek;   // "AS", while the update window is open
    QString m_sql;
};
