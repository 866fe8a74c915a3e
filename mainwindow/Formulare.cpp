/*
 * Keeps three tables keyed by name: the makers of forms, the shared instances and the menu
 * commands. Vytvor runs a maker anew at each call, while Jedina goes through it only when its
 * table holds no living widget.
 */
#include "Formulare.h"
#include <QHash>
#include <QPointer>

namespace Formulare {

namespace {
QHash<QString, Tvurce> &tvurci()
{
    static QHash<QString, Tvurce> h;
    return h;
}
// A QPointer turns null when its widget is deleted, which is how Jedina knows to make the form
// again.
QHash<QString, QPointer<QWidget>> &jedine()
{
    static QHash<QString, QPointer<QWidget>> h;
    return h;
}
QHash<QString, Prikaz> &prikazy()
{
    static QHash<QString, Prikaz> h;
    return h;
}
} // namespace

void Registruj(const QString &Jmeno, Tvurce Tvurce)
{
    // A second registration under the same name replaces the first.
    tvurci().insert(Jmeno, std::move(Tvurce));
}

bool JeRegistrovan(const QString &Jmeno)
{
    return tvurci().contains(Jmeno);
}

QStringList Registrovane()
{
    QStringList l = tvurci().keys();
    l.sort();
    return l;
}

QWidget *Vytvor(const QString &Jmeno)
{
    const auto it = tvurci().constFind(Jmeno);
    return it == tvurci().constEnd() ? nullptr : (*it)();
}

QWidget *Jedina(const QString &Jmeno)
{
    QPointer<QWidget> &w = jedine()[Jmeno];
    if (!w)
        w = Vytvor(Jmeno);
    return w;
}

QWidget *Existujici(const QString &Jmeno)
{
    return jedine().value(Jmeno);
}

void RegistrujPrikaz(const QString &Polozka, Prikaz Prikaz)
{
    prikazy().insert(Polozka, std::move(Prikaz));
}

bool JePrikaz(const QString &Polozka)
{
    return prikazy().contains(Polozka);
}

void SpustPrikaz(const QString &Polozka)
{
    const auto it = prikazy().constFind(Polozka);
    if (it != prikazy().constEnd())
        (*it)();
}

void ZrusVse()
{
    tvurci().clear();
    // Drops only the pointers: the widgets themselves are not deleted here.
    jedine().clear();
    prikazy().clear();
}

} // namespace Formulare
