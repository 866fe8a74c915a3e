/*
 * Turns tables of menu items into Qt menus or into the record menu of a grid. Both ways ask lze()
 * whether an item is allowed, at set-up and again whenever the menu pops, and run the chosen
 * action through Spust, which turns a KelvorError into a message.
 */
#include "Nabidka.h"
#include "Prava.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Prompt.h"
#include "helpers/KelvorError.h"
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

namespace Nabidky {

namespace {

const char *const KlicPolozky = "PolozkaNabidky";

bool lze(const PolozkaNabidky &p)
{
    // The condition is called only once the right is granted; an item with neither is allowed.
    return (p.pravo.isEmpty() || Prava::Povoleno(p.pravo)) && (!p.povoleno || p.povoleno());
}

void pridej(QMenu *Menu, const Nabidka &Polozky)
{
    for (const PolozkaNabidky &p : Polozky) {
        QAction *a;
        if (p.text == "-") {
            a = Menu->addSeparator();
        } else if (!p.polozky.isEmpty()) {
            QMenu *sub = Menu->addMenu(p.text);
            sub->setObjectName(p.jmeno);
            // The sub-menu is filled by the same function, so tables may nest to any depth, and
            // its items refresh when the sub-menu itself pops.
            pridej(sub, p.polozky);
            a = sub->menuAction();
        } else {
            a = Menu->addAction(p.text);
            if (p.akce)
                QObject::connect(a, &QAction::triggered, Menu, [f = p.akce] { Spust(f); });
        }
        a->setObjectName(p.jmeno);
        if (!p.pravo.isEmpty() || p.povoleno) {
            a->setEnabled(lze(p));
            // The item is captured by value, since the caller's table may be gone by the time the
            // menu pops.
            QObject::connect(Menu, &QMenu::aboutToShow, a, [a, p] { a->setEnabled(lze(p)); });
        }
    }
}

} // namespace

PolozkaNabidky Oddelovac(const QString &Jmeno)
{
    return {Jmeno, "-"};
}

PolozkaNabidky Podmenu(const QString &Jmeno, const QString &Text, const Nabidka &Polozky)
{
    return {Jmeno, Text, {}, {}, {}, Polozky};
}

Nabidka Obalky(const QString &Predpona, const std::function<void(int Velikost)> &Tiskni)
{
    static const char *const Texty[4] = {"Malá     (162 x 115)", "Dlouhá (221 x 110)", "Velká    (228 x 160)", "Vlastní"};
    static const char *const Pripony[4] = {"m", "d", "v", "x"};
    // The size is the index plus one: i = 0 gives the suffix "m" and calls Tiskni(1), i = 3 gives
    // "x" and Tiskni(4).
    Nabidka n;
    for (int i = 0; i < 4; ++i)
        n.append({Predpona + Pripony[i], Texty[i], [Tiskni, i] { Tiskni(i + 1); }});
    return n;
}

QMenu *Vytvor(QWidget *Okno, const QString &Jmeno, const Nabidka &Polozky)
{
    auto *m = new QMenu(Okno);
    m->setObjectName(Jmeno);
    pridej(m, Polozky);
    return m;
}

void Ukaz(QMenu *Menu)
{
    Menu->exec(QCursor::pos());
}

void Spust(const std::function<void()> &Akce)
{
    try {
        Akce();
    } catch (const KelvorError &e) {
        // An action that threw may have left its wait cursor set; it is taken off before the
        // message shows.
        QApplication::restoreOverrideCursor();
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical);
    }
}

void Mrizka(KelvorEdit &Grid, const Nabidka &Polozky)
{
    auto nastav = [&Grid, Polozky] {
        for (int i = 0; i < Polozky.size(); ++i)
            Grid.SetMenu(i, Polozky.at(i).text, lze(Polozky.at(i)));
    };
    nastav();
    // The table of the last set-up answers; the one before goes with its holder.
    delete Grid.findChild<QObject *>(KlicPolozky, Qt::FindDirectChildrenOnly);
    // Both connections below have this object as their context, so deleting it cuts them. Without
    // that, a second set-up of the same grid would run two actions for one click.
    auto *drzitel = new QObject(&Grid);
    drzitel->setObjectName(KlicPolozky);
    // The rights and conditions are asked again each time the menu pops.
    if (auto *menu = Grid.findChild<QMenu *>("Popup_Record", Qt::FindDirectChildrenOnly))
        QObject::connect(menu, &QMenu::aboutToShow, drzitel, nastav);
    // Index is the item's position in the table, as given to SetMenu; a row without an action does
    // nothing.
    QObject::connect(&Grid, &KelvorEdit::Record, drzitel, [Polozky](int Index) {
        if (Index >= 0 && Index < Polozky.size() && Polozky.at(Index).akce)
            Spust(Polozky.at(Index).akce);
    });
}

} // namespace Nabidky
