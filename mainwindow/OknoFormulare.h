#pragma once
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShowEvent>
#include <functional>
#include <type_traits>
#include <utility>

#include "gridcontrol/EditaceBunek.h"
#include "helpers/Prompt.h" // ZahoditZmeny

class QFrame;

// What OknoFormulare does apart from its kind of widget.
namespace OknoPomoc {
// Runs Nacti, saying a KelvorError it raises; false when the window cannot open.
bool Nacti(QWidget &Okno, const std::function<bool()> &Nacti);
// Closes a window that could not open, once its showing is over: a dialog is rejected,
// a window of the frame goes with its frame.
void ZavriNenactene(QWidget &Okno);
// The child window of the frame that was in front when Ram opened (the one that opened it).
QMdiSubWindow *Otevrel(QMdiSubWindow *Ram);
// Gives the front back to Otevrel once Ram, in front, has closed.
void VratPopredi(QMdiSubWindow *Ram, QMdiSubWindow *Otevrel);
// Whether the connection to the server was lost (the clerk has been told).
bool SpojeniZtraceno();
// Runs Uvolni; a lock that cannot be given back now goes with the station's sign-out. The loss
// of the connection, when this is what finds it, is told.
void Uvolni(const std::function<void()> &Uvolni);
QFrame *RamTlacitek(QWidget *Rodic, const char *Jmeno);
} // namespace OknoPomoc

// The base of the forms' windows, on the widget each is: OknoFormulare<QWidget> for a window
// of the frame (a register or list through Registr, an editor such as frmFaktura) and
// OknoFormulare<QDialog> for a modal one (through Dialog).
// - Form_Load reads the window once, at its first showing; false (after saying why) or an
//   error closes it again at once, asking nothing. Nacteno says that it has read. After
//   NactiPriAktivaci it reads at the window's activations instead, until it has read, and a
//   window that cannot read stays open.
// - Form_Activate runs each time the window becomes the active one: in the frame when its
//   child window does (also when it opens so), on its own when its window is activated; the
//   return from a message box or a dialog over the window is no activation. Form_Navrat runs
//   after it on every activation but the first: the user comes back to the window (not once
//   the connection to the server is lost).
// - Zmeneno says whether closing would lose changes: closing asks ZahoditZmeny first and
//   stays open on "Ne". UvolniZamek gives back what the window works under (its lock, its
//   scratch table), on every way out (a dialog's reject() and done() do both, see Dialog);
//   a lost connection that this finds is told.
//   A window of the frame that closes in front gives the front back to the window that was in
//   front when it opened (the list that opened an editor), not to the next one of the frame.
// - An access key of a button leaves the box that has the focus as a click would
//   (EditaceBunek::ZkratkyJakoKlik).
// - RamTlacitek makes a frame for a row of buttons (Tlacitko(ram->layout(), ...)).
template <class Widget>
class OknoFormulare : public Widget
{
public:
    // Whether there are changes that closing would lose.
    virtual bool Zmeneno() const { return false; }
    // Whether Form_Load has read the window.
    bool Nacteno() const { return m_nacteni == Nacteni::Ano; }

protected:
    explicit OknoFormulare(QWidget *parent = nullptr) : Widget(parent) { EditaceBunek::ZkratkyJakoKlik(); }

    // Reads the window's data; false when it could not (the window has said why).
    virtual bool Form_Load() { return true; }
    // Each time the window becomes the active one.
    virtual void Form_Activate() {}
    // Each time the user comes back to the window: every activation but the first.
    virtual void Form_Navrat() {}
    // Gives back what the window holds while it is open.
    virtual void UvolniZamek() {}

    // Whether the window may go: a window that could not open has nothing to lose.
    bool MuzeOdejit() { return m_nacteni == Nacteni::Chyba || !Zmeneno() || ZahoditZmeny(this->windowTitle()); }
    void Odejdi() { OknoPomoc::Uvolni([this] { UvolniZamek(); }); }
    QFrame *RamTlacitek(const char *Jmeno) { return OknoPomoc::RamTlacitek(this, Jmeno); }
    // Form_Load runs at the activations, until it reads, instead of once at the first showing;
    // a window that could not read stays open (what it lacks may be made meanwhile).
    void NactiPriAktivaci() { m_priAktivaci = true; }

    void showEvent(QShowEvent *e) override
    {
        Widget::showEvent(e);
        QMdiSubWindow *ram = oknoRamu();
        if (ram && !m_vRamu) {
            m_vRamu = true;
            m_otevrel = OknoPomoc::Otevrel(ram);
            QObject::connect(ram, &QMdiSubWindow::windowStateChanged, this,
                             [this](Qt::WindowStates Stary, Qt::WindowStates Novy) {
                                 if ((Novy & Qt::WindowActive) && !(Stary & Qt::WindowActive))
                                     aktivuj();
                             });
        }
        if (m_nacteni != Nacteni::Ne)
            return;
        if (!m_priAktivaci) {
            // A window shown anew while it reads (its frame maximised by Form_Load) reads once.
            m_nacteni = Nacteni::Cte;
            m_nacteni = OknoPomoc::Nacti(*this, [this] { return Form_Load(); }) ? Nacteni::Ano : Nacteni::Chyba;
            if (m_nacteni == Nacteni::Chyba) {
                OknoPomoc::ZavriNenactene(*this);
                return;
            }
        }
        if (ram && (ram->windowState() & Qt::WindowActive))
            // The frame makes a new child window the active one before its form is shown.
            aktivuj();
    }

    bool event(QEvent *e) override
    {
        // In the frame the child window's state says when the window becomes the active one.
        if (!oknoRamu()) {
            if (e->type() == QEvent::WindowDeactivate) {
                // A message box or dialog over the shown window took the activation.
                const QWidget *modalni = QApplication::activeModalWidget();
                m_podDialogem = this->isVisible() && modalni && modalni != this;
            } else if (e->type() == QEvent::WindowActivate && !std::exchange(m_podDialogem, false)) {
                aktivuj();
            }
        }
        return Widget::event(e);
    }

    void closeEvent(QCloseEvent *e) override
    {
        // A dialog's close comes to reject(), which asks; done() gives the lock back.
        if constexpr (std::is_base_of_v<QDialog, Widget>) {
            Widget::closeEvent(e);
        } else {
            if (!MuzeOdejit()) {
                e->ignore();
                return;
            }
            Odejdi();
            e->accept();
            if (QMdiSubWindow *ram = oknoRamu())
                OknoPomoc::VratPopredi(ram, m_otevrel);
        }
    }

private:
    QMdiSubWindow *oknoRamu() const { return qobject_cast<QMdiSubWindow *>(this->parentWidget()); }

    void aktivuj()
    {
        if (m_nacteni == Nacteni::Ne && m_priAktivaci) {
            // After the activation, so that the load's messages stand over the window shown.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_nacteni != Nacteni::Ne)
                        return;
                    m_nacteni = Nacteni::Cte;
                    m_nacteni = OknoPomoc::Nacti(*this, [this] { return Form_Load(); }) ? Nacteni::Ano : Nacteni::Ne;
                    if (m_nacteni == Nacteni::Ano)
                        aktivuj();
                },
                Qt::QueuedConnection);
            return;
        }
        if (m_nacteni != Nacteni::Ano)
            return;
        Form_Activate();
        // After a lost connection a return reads nothing again: each reading would only tell
        // the loss once more.
        if (std::exchange(m_aktivovano, true) && !OknoPomoc::SpojeniZtraceno())
            Form_Navrat();
    }

    enum class Nacteni { Ne, Cte, Ano, Chyba };
    Nacteni m_nacteni = Nacteni::Ne;
    bool m_vRamu = false;
    bool m_priAktivaci = false;  // NactiPriAktivaci
    QPointer<QMdiSubWindow> m_otevrel;  // in front when this window opened in the frame
    bool m_aktivovano = false;   // Form_Activate has run
    bool m_podDialogem = false;  // a message box or dialog over the window took its activation
};
