#include "KontrolaPoli.h"
#include <QAbstractButton>
#include <QApplication>

KontrolaPoli::KontrolaPoli(QWidget *Formular, std::function<bool(QWidget *)> Kontrola)
    : QObject(Formular), m_form(Formular), m_kontrola(std::move(Kontrola))
{
    connect(qApp, &QApplication::focusChanged, this, &KontrolaPoli::zmenaFokusu);
}

void KontrolaPoli::Pridej(QWidget *Pole)
{
    m_pole.insert(Pole);
}

void KontrolaPoli::Vynech(QWidget *Cil)
{
    m_vynech.insert(Cil);
}

bool KontrolaPoli::over(QWidget *Pole)
{
    m_bezi = true;
    const bool ok = m_kontrola(Pole);
    m_bezi = false;
    return ok;
}

// Only moves between controls of the form count: a message box or another window taking
// the focus is no leaving.
void KontrolaPoli::zmenaFokusu(QWidget *Stary, QWidget *Novy)
{
    if (m_bezi || !Stary || !Novy || !m_form->isAncestorOf(Stary) || !m_form->isAncestorOf(Novy))
        return;
    m_zastaveny = nullptr;
    if (!m_pole.contains(Stary) || m_vynech.contains(Novy))
        return;
    if (!over(Stary)) {
        // Back without checking the control that the focus had gone to.
        m_bezi = true;
        Stary->setFocus();
        m_bezi = false;
        m_zastaveny = Novy;
    }
}

bool KontrolaPoli::Povolit(QAbstractButton *Tlacitko)
{
    if (m_zastaveny == Tlacitko) {
        m_zastaveny = nullptr;
        return false;
    }
    // A shortcut acts without moving the focus: the field is left now.
    QWidget *f = QApplication::focusWidget();
    if (f && m_pole.contains(f) && !m_vynech.contains(Tlacitko))
        return over(f);
    return true;
}
