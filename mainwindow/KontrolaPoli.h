#pragma once
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QAbstractButton;
class QWidget;

// Checks a field of a form when the focus leaves it for another control of the form: a
// refused value keeps the focus in its field, and a button that the focus went to does not
// act. Buttons ask Povolit() first, which also checks a field left by a shortcut.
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

    QWidget *m_form;
    std::function<bool(QWidget *)> m_kontrola;
    QSet<QWidget *> m_pole;
    QSet<QWidget *> m_vynech;
    QPointer<QWidget> m_zastaveny;   // the button that a refusal stopped
    bool m_bezi = false;
};
