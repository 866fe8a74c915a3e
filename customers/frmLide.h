#pragma once
#include "mainwindow/Adresar.h"
#include "mainwindow/Clenove.h"
#include "mainwindow/Registr.h"
#include "core/data/ZamkyStanic.h"
#include "SloupceZakazniku.h"

class Database;
class QMenu;
class QTimer;

// The columns of the customer register: those the customer lists share, then the leader flag,
// the kind and the row state.
namespace RegistrZakazniku {
enum { Vedouci = SeznamZakazniku::PocetUdaju, Druh, Stav, PocetSloupcu };
}

// The statement of one pending row of the customer register, in the save's transaction; a changed
// row writes the columns of its committed cells (Upravene). A deleted customer's row is locked
// before his contracts are looked for, as a contract's save holds the rows of its customers: a
// customer who travels on a contract, one saved meanwhile too, is refused.
PrikazSql PrikazZakaznika(Database &d, const QStringList &Radek, QLatin1StringView Stav, const QList<int> &Upravene);

// The customer register "Aktualizace zákazníků" / "Prohlížení zákazníků", an MDI child: the
// own or the commission-sale customers, for update or to view (Adresar::Lide). The update modes are opened under the register lock
// that the main window takes ("AZ", "AZp") and give it back when they close.
class frmLide : public Registr, public FormFunkce
{
    Q_OBJECT
public:
    explicit frmLide(QWidget *parent = nullptr);

    using Rezim = Adresar::Lide;
    int Funkce() const { return int(m_funkce); }
    void setFunkce(int Funkce) override { m_funkce = Rezim(Funkce); }

    void cmdTiskP_Click();
    void cmdZajezdy_Click();
    void cmdZajezdyPP_Click();
    void cmdZakaznik_Click();

    QPushButton *cmdTiskP, *cmdZajezdyPP, *cmdZajezdy, *cmdZakaznik;
    QMenu *Popup_TiskLide;
    QTimer *tmrActivate;

protected:
    void NactiData() override;
    PrikazSql PrikazRadku(Database &d, const QStringList &Radek, QLatin1StringView Stav,
                          const QList<int> &Upravene) override;
    void UvolniZamek() override;
    bool Form_Load() override;
    void Form_Navrat() override;

private:
    void NastavSloupce();
    void otevri(const QString &Podminka);
    void Vybrano(QString &cWhere);
    void Smazat(bool &Cancel);

    bool provizni() const { return m_funkce >= Rezim::ProvizniAktualizace; }

    Rezim m_funkce = Rezim::Aktualizace;
    ZamekFunkce m_zamek;   // the update register's, while it is open
    QString m_sql;                // the statement of the rows shown, re-run by a refresh
};
