#pragma once
#include "RegistrOrganizaci.h"

class Database;

// The columns of the partner-agency register; the data functions take its rows by them.
namespace ProvCK {
enum Sloupec { Inter, Ico, Dic, Zkratka, Nazev, Jmeno, Ulice, Mesto, Psc, Telefon, Fax, Email, Www, Stav, PocetSloupcu };
}

// Contracts name their agency by its abbreviation (K_Smlouva.CK, case ignored), so the
// abbreviation must name one agency. Refuses the pending register rows when a new row, or a
// row whose abbreviation cell was committed with another text than stored, has no
// abbreviation or one that another agency has too (one kept as stored is not checked again),
// when a deleted agency is named on contracts, or when an agency named on contracts changes an
// abbreviation that another agency holds too (old data): KelvorError with the message for
// the user. Upravene as UlozRadky takes them (none given: every cell committed).
void KontrolaCK(Database &d, const QList<QStringList> &Radky, const QList<QList<int>> &Upravene = {});

// Writes the pending rows in one transaction after KontrolaCK, of a changed row the committed
// cells; a changed abbreviation is carried to the contracts that named the old one. The rows of
// the agencies renamed or deleted are locked first, before the check and the contracts are
// read, so that a contract saved meanwhile with the old abbreviation is waited for. As
// UlozRadky: on success every row is unchanged and holds its key, on any error nothing is
// written and the rows stay as they were.
void UlozCK(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene = {});

// Whether contracts name the agency of this key.
bool CKNaSmlouvach(Database &d, int Inter);

// The register of partner agencies "Aktualizace cestovních kanceláří" / "Prohlížení
// cestovních kanceláří", an MDI child: Funkce 0 update under the lock "ACK", 1 view.
class frmProvCK : public RegistrOrganizaci
{
    Q_OBJECT
public:
    explicit frmProvCK(QWidget *parent = nullptr);

protected:
    bool Kontrola(const QList<QStringList> &Radky, const QList<QList<int>> &Upravene) override;
    void Uloz(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene) override;

private:
    void Smazat(bool &Cancel);
};
