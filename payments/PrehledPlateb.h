#pragma once
#include <QString>
#include <QVariantList>
#include <functional>

// What the payments overview and the books share as lists on the grid.

// Runs a step that reads data; an error is shown with its description alone (OK, no icon).
void Proved(const std::function<void()> &Krok);

// The grid's selection cWhere for a list whose statement Prikaz(condition) takes the bound
// values Klice: "" brings back the whole list; a condition that matches nothing, or that the
// database refuses (said), is given back emptied so that the grid keeps its previous one;
// otherwise it becomes Podminka. Then Obnov refills the list.
void VyberPodminkou(QString &cWhere, QString &Podminka, const std::function<QString(const QString &)> &Prikaz,
                    const QVariantList &Klice, const std::function<void()> &Obnov);
