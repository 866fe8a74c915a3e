#pragma once
#include "OknoFormulare.h"

class QPushButton;

// The base of the record editors and lists that are modal dialogs: an OknoFormulare (read once at
// its first showing, closed again at once when it cannot be read). Esc, Konec and the
// window's close button come to reject(), which asks about unsaved changes (Zmeneno) and
// keeps the form open on "Ne"; every way out ends in done(), which gives back the lock the
// form was opened under (UvolniZamek).
class Dialog : public OknoFormulare<QDialog>
{
    Q_OBJECT
public slots:
    void reject() override;
    void done(int r) override;

protected:
    explicit Dialog(QWidget *parent = nullptr);

    // Enter saves wherever the focus is: it clicks Ulozit (a button of the form kit takes no
    // Enter itself).
    void EnterUklada(QPushButton *Ulozit) { m_ulozit = Ulozit; }
    void keyPressEvent(QKeyEvent *e) override;

private:
    QPushButton *m_ulozit = nullptr;
};
