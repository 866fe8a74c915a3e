#pragma once
#include "helpers/VexExport.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <concepts>
#include <utility>

class QComboBox;
class QLineEdit;
class QWidget;
class ZmenyRadku;

// What a form's boxes were loaded with and which the clerk edited, so that its save names only
// the columns he changed (ZmenyRadku): a box is edited when the clerk typed into it, clicked it
// (a check box, an option), also back to what it showed, or chose another item of a list than
// the one it showed when it was watched or saved (the one it showed again, picked or put back
// after a refused pick, is no edit); what the program writes into a box is no edit, unless the
// form marks it as one (Uprav) because it follows a clerk's action elsewhere. A text box loaded here gives its stored text whole while it
// is not edited (a NULL as a null text, blanks and line breaks as stored), whatever the box made
// of it to show it.
//
//     m_pole.Ukaz(txtNazev, ulozeny, BezMezer(ulozeny), "Nazev");
//     m_pole.Sleduj(chkDph, "Dph");
//     ...
//     ZmenyRadku z("F_Majitel");
//     m_pole.Zapis(z, txtNazev, txtNazev->text());
//     m_pole.Zapis(z, chkDph, chkDph->isChecked() ? 1 : 0);
//     z.Uloz(d);
//     m_pole.Ulozeno();
class VEXEDIT_EXPORT PuvodniTexty
{
public:
    // Puts Zobrazeno into the box, remembers Ulozeno and the box's column (none: the box stands
    // for itself), and watches the box.
    void Ukaz(QLineEdit *Box, const QString &Ulozeno, const QString &Zobrazeno, const QString &Sloupec = QString());
    void Ukaz(QLineEdit *Box, const QString &Ulozeno) { Ukaz(Box, Ulozeno, Ulozeno); }
    // Watches a box of a column (a text box, check box, option, list); the boxes of an option
    // pair share their column. Loading it again is no edit. A list is watched once it shows
    // what was loaded.
    void Sleduj(QWidget *Box, const QString &Sloupec = QString());
    // Whether the clerk edited the box's column since it was loaded or saved.
    bool Upraveno(const QWidget *Box) const;
    // Marks the box's column edited.
    void Uprav(const QWidget *Box);
    // The columns edited since the boxes were loaded or saved.
    const QSet<QString> &Upravene() const { return m_upravene; }
    // Sets the box's column in Zmeny to Hodnota when it was edited.
    void Zapis(ZmenyRadku &Zmeny, const QWidget *Box, const QVariant &Hodnota) const;
    // The same with the value read by Cti only then (a reading that refuses what is no value).
    template<std::invocable F>
    void Zapis(ZmenyRadku &Zmeny, const QWidget *Box, F Cti) const
    {
        if (Upraveno(Box))
            Zapis(Zmeny, Box, QVariant(Cti()));
    }
    // The stored text while the box is not edited, else what the box holds. A box without a
    // column (a form that still writes every box) gives the stored text while it shows what it
    // was loaded with, whoever wrote into it.
    QString Text(const QLineEdit *Box) const;
    // After a save: nothing is edited, and what each text box gave (Text) is stored.
    void Ulozeno();

private:
    QHash<const QWidget *, QString> m_sloupce;         // each box's column
    QSet<QString> m_upravene;                          // the columns edited
    QSet<const QWidget *> m_upraveneBoxy;              // the boxes edited that have no column
    QHash<const QLineEdit *, std::pair<QString, QString>> m_ulozene;   // each text box's stored and shown text
    QHash<const QComboBox *, QString> m_volby;          // each list's entry when watched or saved

    void zvoleno(const QComboBox *Box, bool Klerk);
};
