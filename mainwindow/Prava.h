#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

// The rights of the signed-in login: S_Prist holds one row per function denied to a
// login, and each function code denies items of the main menu, which the main window
// disables. Some rights have no item and serve only as flags that other forms ask for
// here before they open a function: "mnuAktKat", "mnuZajPla", "mnuZajZak", "mnuAktPD",
// "mnuPlatbaFak", "mnuAktAut", "mnuProAut", "mnuAktUbyt", "mnuProUbyt".
namespace Prava {

// The items that one code of S_Prist denies, compared lower-cased and trimmed;
// empty for a code that is not known.
QStringList Polozky(const QString &KodFunkce);
// Every item that some code denies.
QStringList VsechnyPolozky();
// The items denied to a login by its rows of S_Prist (the login compared without
// regard to case); raises KelvorError when the table cannot be read.
QSet<QString> NactiZakazane(const QString &Login);

// The main window sets the denied items of the signed-in login when it opens.
void Nastav(const QSet<QString> &Zakazane);
bool Povoleno(const QString &Polozka);
// Whether the function may be used; when not, shows AccesBox first.
bool Pristup(const QString &Polozka);

} // namespace Prava
