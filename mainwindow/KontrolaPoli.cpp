#include "KontrolaPoli.h"
#include "helpers/Prompt.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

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
    const bool ok = over(Stary);
    if (!ok) {
        // Back without checking the control that the focus had gone to.
        m_bezi = true;
        Stary->setFocus();
        m_bezi = false;
        m_zastaveny = Novy;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(Novy))
        QTimer::singleShot(0, b, [this, b, ok] { dokonciStisk(b, ok); });
}

// A message box shown by the check took the release of the mouse button that pressed the
// button: it stays down and would not act until clicked again. A button released as usual
// has acted (or was dragged off) already.
void KontrolaPoli::dokonciStisk(QAbstractButton *Tlacitko, bool Klepnout)
{
    if (!Tlacitko->isDown() || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // A button reached by its access key is down too, its click on its way: the button's own
    // short press gives the one click either way.
    if (Klepnout)
        Tlacitko->animateClick();
    else
        Tlacitko->setDown(false);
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

template<class T> T CteniFormulare::zapamatuj(QLineEdit *Pole, T Hodnota)
{
    if (!m_chybne && !m_cteni.Precteno())
        m_chybne = Pole;
    return Hodnota;
}

QDate CteniFormulare::Datum(QLineEdit *Pole, const QString &Nazev, bool Povinne)
{
    return zapamatuj(Pole, m_cteni.Datum(Pole->text(), Nazev, Povinne));
}

Currency CteniFormulare::Castka(QLineEdit *Pole, const QString &Nazev, bool Zaporna)
{
    return zapamatuj(Pole, m_cteni.Castka(Pole->text(), Nazev, Zaporna));
}

int CteniFormulare::Cislo(QLineEdit *Pole, const QString &Nazev, int Od, int Do)
{
    return zapamatuj(Pole, m_cteni.Cislo(Pole->text(), Nazev, Od, Do));
}

bool CteniFormulare::Precteno(const QString &Titulek)
{
    if (m_cteni.Precteno())
        return true;
    Prompt::MsgBox(m_cteni.Chyba(), Prompt::OkOnly, Prompt::Exclamation, Titulek);
    m_chybne->setFocus();
    m_chybne->selectAll();
    return false;
}
