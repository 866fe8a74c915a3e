#pragma once
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include "core/data/CteniPoli.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

// Checks a field of a form when the focus leaves it for another control of the form: a
// refused value keeps the focus in its field, and a button that the focus went to does not
// act. Buttons ask Povolit() first, which also checks a field left by a shortcut, so a form
// saves what its field rules made of the field that had the focus. A button clicked away from
// a field whose check asked a question still acts once the question is answered.
class KontrolaPoli : public QObject
{
    Q_OBJECT
public:
    // Kontrola shows its own message and returns false to refuse the value.
    KontrolaPoli(QWidget *Formular, std::function<bool(QWidget *Pole)> Kontrola);

    void Pridej(QWidget *Pole);
    // Controls that the focus may go to without a check (the button that closes unsaved).
    void Vynech(QWidget *Cil);
    // Whether the button's click may act.
    bool Povolit(QAbstractButton *Tlacitko);

private:
    void zmenaFokusu(QWidget *Stary, QWidget *Novy);
    bool over(QWidget *Pole);
    void dokonciStisk(QAbstractButton *Tlacitko, bool Klepnout);

    QWidget *m_form;
    std::function<bool(QWidget *)> m_kontrola;
    QSet<QWidget *> m_pole;
    QSet<QWidget *> m_vynech;
    QPointer<QWidget> m_zastaveny;   // the button that a refusal stopped
    bool m_bezi = false;
};

// Reads a form's fields for its save (CteniPoli) and remembers the first field refused.
class CteniFormulare
{
public:
    QDate Datum(QLineEdit *Pole, const QString &Nazev, bool Povinne = false);
    Currency Castka(QLineEdit *Pole, const QString &Nazev, bool Zaporna = false);
    int Cislo(QLineEdit *Pole, const QString &Nazev, int Od, int Do);
    // Whether every field was read; else shows the message of the first field refused, with
    // the title Titulek, and puts the focus in that field.
    bool Precteno(const QString &Titulek);

private:
    template<class T> T zapamatuj(QLineEdit *Pole, T Hodnota);

    CteniPoli m_cteni;
    QLineEdit *m_chybne = nullptr;
};
