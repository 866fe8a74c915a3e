#pragma once
#include <QDialog>

class Database;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What every printed contract carries, shared by all stations: the note and the path of the
// logo picture (S_Param).
struct PoznamkaSmlouvy
{
    QString poznamka;
    QString logo;
};
PoznamkaSmlouvy NactiPoznamkuSmlouvy(Database &d);
// Writes both; a logo path longer than the 100 characters of its column is refused with
// KelvorError before anything is written.
void UlozPoznamkuSmlouvy(Database &d, const PoznamkaSmlouvy &p);

// "Poznámka k cestovní smlouvě": the note and the logo of the printed contracts, and the
// issuer's name, which each user keeps in his own settings. Modal; the main window opens it
// under the function lock "PS".
class frmPoznamkaSmlouvy : public QDialog
{
    Q_OBJECT
public:
    explicit frmPoznamkaSmlouvy(QWidget *parent = nullptr);

    QPlainTextEdit *txt;
    QLineEdit *txtVystavil, *txtLogo;
    QPushButton *cmdLogo;
    QFrame *fraRBtn;
    QPushButton *cmdUlozit, *cmdOK, *cmdKonec;

    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Form_Load();
    bool UlozPoznamku(bool Tiche);
    void cmdLogo_Click();

    bool m_zmeneno = false;
    bool m_nacteno = false;
};
