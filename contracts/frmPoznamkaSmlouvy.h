#pragma once
#include "mainwindow/Dialog.h"
#include "core/data/CteniPoli.h"
#include "gridcontrol/PuvodniTexty.h"
#include <optional>

class Database;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What every printed contract carries, shared by all stations: the note and the path of the
// logo picture (S_Param).
struct PoznamkaSmlouvy
{
    QString poznamka;   // null: NULL
    QString logo;
};
PoznamkaSmlouvy NactiPoznamkuSmlouvy(Database &d);
// Writes the note and the logo path given (a null note as NULL); one not given stays as stored.
// A logo path longer than the 100 characters of its column is refused with KelvorError before
// anything is written.
void UlozPoznamkuSmlouvy(Database &d, const std::optional<QString> &Poznamka, const std::optional<QString> &Logo);

// "Poznámka k cestovní smlouvě": the note and the logo of the printed contracts, and the
// issuer's name, which each user keeps in his own settings. Modal; the main window opens it
// under the function lock "PS".
class frmPoznamkaSmlouvy : public Dialog
{
    Q_OBJECT
public:
    explicit frmPoznamkaSmlouvy(QWidget *parent = nullptr);

    QPlainTextEdit *txt;
    QLineEdit *txtVystavil, *txtLogo;
    QPushButton *cmdLogo;
    QFrame *fraRBtn;
    QPushButton *cmdUlozit, *cmdOK, *cmdKonec;

    bool Zmeneno() const override { return m_zmeneno; }

protected:
    bool Form_Load() override;

private:
    bool UlozPoznamku(bool Tiche);
    void cmdLogo_Click();

    PuvodniText m_poznamka;   // the note as read, kept byte for byte while not changed
    PuvodniTexty m_pole;      // whether the clerk edited the logo's path
    bool m_zmeneno = false;
};
