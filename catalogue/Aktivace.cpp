/*
 * Reduces window activation, reported by the sub-window's state signal or by the form's own
 * events, to one active flag, and calls the form back when that flag turns from false to true.
 */
#include "Aktivace.h"
#include <QEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

Aktivace::Aktivace(QWidget *Form, std::function<void()> Aktivovano)
    : QObject(Form), m_form(Form), m_aktivovano(std::move(Aktivovano))
{
    Form->installEventFilter(this);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(Form->parentWidget())) {
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates, Qt::WindowStates Novy) { aktivni(Novy & Qt::WindowActive); });
        // An activation from before the connection sends no signal, so the present state is read
        // once.
        aktivni(sub->windowState() & Qt::WindowActive);
    } else {
        aktivni(Form->isActiveWindow());
    }
}

bool Aktivace::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_form && e->type() == QEvent::WindowActivate) {
        // In the frame, only the active child window is activated with the frame.
        auto *sub = qobject_cast<QMdiSubWindow *>(m_form->parentWidget());
        aktivni(!sub || (sub->windowState() & Qt::WindowActive));
    } else if (o == m_form && e->type() == QEvent::WindowDeactivate) {
        aktivni(false);
    }
    return false;
}

void Aktivace::aktivni(bool Aktivni)
{
    // The signal and the event can both report one activation; the second stops here.
    if (Aktivni == m_aktivni)
        return;
    m_aktivni = Aktivni;
    if (Aktivni)
        QTimer::singleShot(0, this, [this] { m_aktivovano(); });
}
