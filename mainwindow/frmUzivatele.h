#pragma once
#include "OknoFormulare.h"
#include <QList>
#include <QStringList>
#include <QWidget>

class Database;
class EditorMrizky;
class KelvorEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The columns of the users grid: the login and the password as typed (a password only where
// it is to change), the name, the login as stored (the key; empty for a new user) and the
// row state (StavRadku).
namespace Uzivatele {
enum Sloupec { Login, Heslo, Jmeno, Klic, Stav, PocetSloupcu };
}

// The columns of the rights grid: the function's name, "ANO" or "NE", its code and the
// change (Zaskrtnuti::Ano allowed now, Zaskrtnuti::Ne denied now, StavRadku::Beze as read).
namespace Pristupy {
enum Sloupec { Funkce, Pristup, KodFunkce, Zmena, PocetSloupcu };
}

// The first cell of the users rows that cannot be saved as typed: a new or changed row
// without a login, a new one without a password. Radek is -1 when all can be saved.
struct ChybaBunky
{
    int Radek = -1;
    int Sloupec = -1;
    QString Text;
};
ChybaBunky KontrolaUzivatelu(const QList<QStringList> &Uzivatele);

// Writes the users rows (columns of Uzivatele) and, when RadekPristupu >= 0, the changed
// rights (columns of Pristupy) of the login in that row, in one transaction. A changed user
// writes only the cells the clerk committed, Upravene (none given: every cell), a password as
// its hash. Logins are unique without regard to case, and the last user stays. On success
// every users row is unchanged, holds its stored login as the key and no password, and every
// rights row is unchanged; on any error everything rolls back and KelvorError is raised, the
// rows as they were.
void UlozUzivateleAPristupy(Database &d, QList<QStringList> &Uzivatele, int RadekPristupu,
                            QList<QStringList> &Pristupy, const QList<QList<int>> &Upravene = {});

// "Aktualizace uživatelů a přístupů": the logins with their passwords (kept only as salted
// hashes, never shown), the functions denied to each login, and the stations signed in,
// from where a dead station is signed off. A child window of the main window.
class frmUzivatele : public OknoFormulare<QWidget>
{
    Q_OBJECT
public:
    explicit frmUzivatele(QWidget *parent = nullptr);

    KelvorEdit *PEdit;               // the stations signed in
    QGroupBox *fraUzivatele, *fraPristupy;
    QTableWidget *flg;               // users: Login, Heslo, Jméno, key, state
    QLineEdit *txtedit;
    QTableWidget *flgF;              // rights: Funkce, Přístup, KodFunkce, Zmena
    QPushButton *cmdAdd, *cmdDel, *cmdSave, *cmdOK, *cmdRef, *cmdEnd;
    EditorMrizky *Editor;

    // Unsaved rights alone go without a question.
    bool Zmeneno() const override { return m_zmenaUzivatelu; }
    bool UzivateleZmeneni() const { return m_zmenaUzivatelu; }
    bool PristupyZmeneny() const { return m_zmenaPristupu; }
    void cmdRef_Click();
    // The scratch table of the rights editor.
    QString TabulkaPristupu() const;

protected:
    // Every activation gives the users grid the focus.
    void Form_Activate() override;
    // The scratch table of the rights editor goes.
    void UvolniZamek() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void NactiStanice();
    void NactiUzivatele();
    void NastavMrizky();
    void NactiPristupy(int Radek);
    bool UlozUzivatele(bool Zprava);
    void cmdAdd_Click();
    void cmdDel_Click();
    void PrepniPristup();
    void Seradit(int Sloupec);
    void ZrusStanici();
    void zmenaRadku(int Radek, int Sloupec, int Predtim, int SloupecPredtim);
    void ukazPristupy(int Radek, int Zpet, int SloupecZpet);
    int viditelnychUzivatelu() const;

    int m_radekPristupu = -1;   // the users row whose rights are shown
    int m_tridenySloupec = -1;
    bool m_vzestupne = false;
    bool m_zmenaUzivatelu = false;
    bool m_zmenaPristupu = false;
    bool m_vraci = false;
};
