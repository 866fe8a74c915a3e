#pragma once
#include "RegistrOrganizaci.h"

class Database;
class QMenu;

// The columns of the companies register; the data functions take its rows by them.
namespace Firmy {
enum Sloupec {
    Inter, Ico, Dic, Nazev, Jmeno, Ulice, Mesto, Psc, Telefon, Fax, Email, Sleva, PredUcet, Ucet, KodB, Stav, PocetSloupcu
};
}

// Whether a discount as typed can be stored: empty (stored as 0) or a whole number from 0 to 100.
bool PlatnaSleva(const QString &Sleva);
inline constexpr const char *ChybnaSleva = "Sleva musí být celé číslo od 0 do 100.";

// Writes the pending rows of the companies register in one transaction, as UlozRadky does (of
// a changed row the committed cells, Upravene); a discount entered (in a row added, or a
// committed cell) that PlatnaSleva refuses raises KelvorError before anything is written.
void UlozFirmy(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene = {});

// The companies register "Aktualizace firem" / "Prohlížení firem", an MDI child: Funkce 0
// update under the lock "AF", 1 view. It prints the list, address labels and envelopes.
class frmFirmy : public RegistrOrganizaci
{
    Q_OBJECT
public:
    explicit frmFirmy(QWidget *parent = nullptr);

    void cmdTiskP_Click();

    QPushButton *cmdTiskP;
    QMenu *Popup_TiskFirmy;

protected:
    void Uloz(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene) override;

private:
    void BeforeChange(const QVariant &OldValue, const QVariant &NewValue, bool &Cancel);
};
