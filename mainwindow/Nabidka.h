#pragma once
#include <QList>
#include <QString>
#include <functional>

class KelvorEdit;
class QMenu;
class QWidget;

// One item of a menu that a window declares as a table: its object name, its caption (with
// its & access key), what it does, the right that allows it (a Prava item, or none), and the
// condition asked each time the menu pops (none: always allowed). A caption "-" is a
// separator; an item with items of its own is a sub-menu. A row gives only the members it
// sets, up to the last one, e.g. {"PopVF_pro", "Prohlížení faktury", [this] { cmdPro_Click(); }};
// the rest stay empty.
struct PolozkaNabidky
{
    QString jmeno = {};
    QString text = {};
    std::function<void()> akce = {};
    QString pravo = {};
    std::function<bool()> povoleno = {};
    QList<PolozkaNabidky> polozky = {};
};
using Nabidka = QList<PolozkaNabidky>;

namespace Nabidky {

PolozkaNabidky Oddelovac(const QString &Jmeno = QString());
PolozkaNabidky Podmenu(const QString &Jmeno, const QString &Text, const Nabidka &Polozky);
// The four envelope sizes, named Predpona + m/d/v/x; Tiskni takes the size 1 to 4.
Nabidka Obalky(const QString &Predpona, const std::function<void(int Velikost)> &Tiskni);

// The window's context menu, owned by the window.
QMenu *Vytvor(QWidget *Okno, const QString &Jmeno, const Nabidka &Polozky);
// Pops the menu at the mouse with its items allowed as they stand now, and returns when the
// chosen command has run.
void Ukaz(QMenu *Menu);
// Runs a command: an error is said, nothing ends.
void Spust(const std::function<void()> &Akce);
// The grid's record menu: one row per item, each running its action, its right and condition
// asked each time the menu pops.
void Mrizka(KelvorEdit &Grid, const Nabidka &Polozky);

} // namespace Nabidky
