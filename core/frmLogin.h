#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// True when the name and password are those of a user of S_Users (name without regard to
// case), or when S_Users has no user at all. A password that an older version kept in clear
// text is replaced by its hash once it has matched.
bool OverUzivatele(const QString &Jmeno, const QString &Heslo);

// The suffix of a user's scratch tables: the name without outer blanks, each blank "_".
QString SuffixZJmena(const QString &Jmeno);

// The login dialog of a network installation. It hides when closed; OK tells whether a user
// was accepted, and then txtUserName holds the name and App::TmpSuffix is set from it.
class frmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

    bool OK = false;
    QLineEdit *txtUserName;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdStorno;

private:
    void cmdOK_Click();
};
