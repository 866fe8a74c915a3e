#pragma once
#include <QCloseEvent>
#include <QDialog>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <functional>
#include <type_traits>

#include "helpers/Prompt.h" // ZahoditZmeny

class QFrame;

// What OknoFormulare does apart from its kind of widget.
namespace OknoPomoc {
// Runs Nacti, saying a KelvorError it raises; false when the window cannot open.
bool Nacti(QWidget &Okno, const std::function<bool()> &Nacti);
// Closes a window that could not open, once its showing is over: a dialog is rejected,
// a window of the frame goes with its frame.
void ZavriNenactene(QWidget &Okno);
// Runs Uvolni; a lock that cannot be given back now goes with the station's sign-out.
void Uvolni(const std::function<void()> &Uvolni);
QFrame *RamTlacitek(QWidget *Rodic, const char *Jmeno);
} // namespace OknoPomoc

// The base of the forms' windows, on the widget each is: OknoFormulare<QWidget> for a window
// of the frame (a register or list through Registr, an editor such as frmFaktura) and
// OknoFormulare<QDialog> for a modal one (through Dialog).
// - Form_Load reads the window once, at its first showing; false (after saying why) or an
//   error closes it again at once, asking nothing.
// - Form_Activate runs each time the window becomes the active one: in the frame when its
//   child window does (also when it opens so), not when a dialog over the frame closes;
//   on its own when its window is activated.
// - Zmeneno says whether closing would lose changes: closing asks ZahoditZmeny first and
//   stays open on "Ne". UvolniZamek gives back the lock the window works under, on every
//   way out (a dialog's reject() and done() do both, see Dialog).
// - RamTlacitek makes a frame for a row of buttons (Tlacitko(ram->layout(), ...)).
template <class Widget>
class OknoFormulare : public Widget
{
public:
    // Whether there are changes that closing would lose.
    virtual bool Zmeneno() const { return false; }

protected:
    explicit OknoFormulare(QWidget *parent = nullptr) : Widget(parent) {}

    // Reads the window's data; false when it could not (the window has said why).
    virtual bool Form_Load() { return true; }
    // Each time the window becomes the active one.
    virtual void Form_Activate() {}
    // Gives back the lock the window holds.
    virtual void UvolniZamek() {}

    // Whether the window may go: a window that could not open has nothing to lose.
    bool MuzeOdejit() { return m_nacteni == Nacteni::Chyba || !Zmeneno() || ZahoditZmeny(this->windowTitle()); }
    void Odejdi() { OknoPomoc::Uvolni([this] { UvolniZamek(); }); }
    QFrame *RamTlacitek(const char *Jmeno) { return OknoPomoc::RamTlacitek(this, Jmeno); }

    void showEvent(QShowEvent *e) override
    {
        Widget::showEvent(e);
        QMdiSubWindow *ram = oknoRamu();
        if (ram && !m_vRamu) {
            m_vRamu = true;
            QObject::connect(ram, &QMdiSubWindow::windowStateChanged, this,
                             [this](Qt::WindowStates Stary, Qt::WindowStates Novy) {
                                 if ((Novy & Qt::WindowActive) && !(Stary & Qt::WindowActive)
                                     && m_nacteni == Nacteni::Ano)
                                     Form_Activate();
                             });
        }
        if (m_nacteni != Nacteni::Ne)
            return;
        m_nacteni = OknoPomoc::Nacti(*this, [this] { return Form_Load(); }) ? Nacteni::Ano : Nacteni::Chyba;
        if (m_nacteni == Nacteni::Chyba)
            OknoPomoc::ZavriNenactene(*this);
        else if (ram && (ram->windowState() & Qt::WindowActive))
            // The frame makes a new child window the active one before its form is shown.
            Form_Activate();
    }

    bool event(QEvent *e) override
    {
        // In the frame the child window's state says when the window becomes the active one.
        if (e->type() == QEvent::WindowActivate && m_nacteni == Nacteni::Ano && !oknoRamu())
            Form_Activate();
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
        }
    }

private:
    QMdiSubWindow *oknoRamu() const { return qobject_cast<QMdiSubWindow *>(this->parentWidget()); }

    enum class Nacteni { Ne, Ano, Chyba };
    Nacteni m_nacteni = Nacteni::Ne;
    bool m_vRamu = false;
};
