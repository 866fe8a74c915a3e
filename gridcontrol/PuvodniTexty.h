#pragma once
#include "helpers/VexExport.h"
#include <QHash>
#include <QString>
#include <utility>

class QLineEdit;

// What a form's boxes were loaded with, so that its save writes a box the clerk did not
// change back exactly as it was stored: whole, with its blanks and line breaks, a NULL (a
// null text) as NULL, whatever the box made of it to show it. A box the form never loaded
// through here gives its text.
class VEXEDIT_EXPORT PuvodniTexty
{
public:
    // Puts Zobrazeno into the box and remembers Ulozeno for as long as the box shows it.
    void Ukaz(QLineEdit *Box, const QString &Ulozeno, const QString &Zobrazeno);
    void Ukaz(QLineEdit *Box, const QString &Ulozeno) { Ukaz(Box, Ulozeno, Ulozeno); }
    // The stored text while the box shows what it was loaded with, else what the box holds.
    QString Text(const QLineEdit *Box) const;
    // After a save: what each box gave (Text) is what is stored now.
    void Ulozeno();

private:
    QHash<const QLineEdit *, std::pair<QString, QString>> m_pole;   // stored, shown
};
