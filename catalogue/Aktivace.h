#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Tells a list form each time it becomes the active window again: as a child window of the
// main window when its frame becomes the active child, as a top-level window when the window
// system activates it. The call comes once the activation is over, so a refill does not run
// inside it. Made by the form when it is first shown, inside its frame.
class Aktivace : public QObject
{
public:
    Aktivace(QWidget *Form, std::function<void()> Aktivovano);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aktivni(bool Aktivni);

    QWidget *m_form;
    std::function<void()> m_aktivovano;
    bool m_aktivni = false;
};
