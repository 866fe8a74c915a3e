#pragma once
#include "Dialog.h"
#include "core/data/ZamkyStanic.h"
#include <QList>
#include <QStringList>

class Database;
class KelvorEdit;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The columns of the items grid: the list's code, the order as it was read (empty for a new
// row), the order shown, the item's fields and the row state (StavRadku).
namespace Polozka {
enum Sloupec { Kod, Tridit, Poradi, Hodnota, Ext1, Ext2, Popis, Stav, PocetSloupcu };
}

// Writes the changed items of a code list in one transaction; a row holds the columns of
// Polozka. Deletions run first, so that an order freed by a deleted item can be taken by
// another one in the same save. A changed row writes only the cells the clerk committed,
// Upravene (none given: every cell). On success every row is unchanged ("X") and holds its
// stored order in Tridit; a row that fails rolls everything back and raises KelvorError, the
// rows as they were.
void UlozPolozkyCiselniku(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene = {});

// "Nastavení parametrů systému": the items of the code lists (S_CisA, S_CisB), with a small
// console for a statement that opens only with the code of KelvorCK.ini. Opened modal under
// the lock "AC", which it releases when it closes.
class frmCisel : public Dialog
{
    Q_OBJECT
public:
    explicit frmCisel(QWidget *parent = nullptr);

    QLabel *lbl;
    QComboBox *Com;
    KelvorEdit *PEdit;
    QFrame *fraRBtn;
    QPushButton *cmdOK, *cmdSave, *cmdRef, *cmdEnd;
    QToolButton *picVex;
    QLineEdit *txtSQL;
    QPushButton *cmdGo;

    bool Zmeneno() const override { return m_zmeneno; }
    void cmdRef_Click();

    // The code that opens the console: Ciselniky/KodKonzole of KelvorCK.ini.
    static QString KodKonzole();

protected:
    void UvolniZamek() override;
    // At its showing: over the main window below its menu, the list of lists in focus.
    bool Form_Load() override;

private:
    void NastavPolozky();
    QString NactiCiselniky();
    void NactiPolozky();
    bool UlozPolozky();
    bool UlozZmeny();
    void Com_Click();
    void picVex_Click();
    void cmdGo_Click();

    struct Ciselnik { QString kod, nazev; };
    QList<Ciselnik> m_ciselniky;
    int m_zobrazeny = -1;      // the entry of Com whose items the grid shows
    ZamekFunkce m_zamek;   // the one its opener took
    bool m_zmeneno = false;
};
