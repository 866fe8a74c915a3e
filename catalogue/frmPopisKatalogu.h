#pragma once
#include "mainwindow/Dialog.h"
#include "core/data/CteniPoli.h"

class QPlainTextEdit;
class QPushButton;

// The long description of a tour or a state. The caller gives the window its caption (the
// heading of the title bar and of the printout), then calls Zobraz, which shows it modal.
class frmPopisKatalogu : public Dialog
{
    Q_OBJECT
public:
    explicit frmPopisKatalogu(QWidget *parent = nullptr);

    // Loads the description of the key and shows the window modal until it closes; Aktual
    // false shows the text read-only. A description that cannot be read is reported and the
    // window does not open.
    void Zobraz(int Inter, bool Aktual);

    QPlainTextEdit *txt;
    QPushButton *cmdTisk, *cmdSave, *cmdOK, *cmdKonec;

    // A description only viewed has nothing to lose.
    bool Zmeneno() const override { return !m_jenProhlizeni && m_zmena; }

private:
    bool UlozPopis(bool Tichy);
    void cmdTisk_Click();

    int m_inter = 0;
    bool m_jenProhlizeni = false;
    bool m_zmena = false;
    PuvodniText m_popis;   // the description as read: what the clerk did not touch is written as read
};
