/*
 * Checks a name and password against s_users and wraps that check in a modal dialog. A click on OK
 * passes the typed values to OverUzivatele; a refusal or a database error leaves the dialog open
 * for another try. On success the scratch table suffix and the OK flag are set before the dialog
 * closes, so the caller can read both once it ends.
 */
#include "frmLogin.h"
#include "core/data/Database.h"
#include "core/data/Heslo.h"
#include "helpers/Prompt.h"
#include "core/data/Session.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

bool OverUzivatele(const QString &Jmeno, const QString &Heslo)
{
    Database &d = db();
    if (d.Scalar("select count(*) from s_users").toInt() == 0)
        return true;
    // Logins that differ only in case can all match here, so the loop tries the password against
    // each row until one fits.
    QSqlQuery q = d.OpenRecordset("select login, pristup from s_users where lower(login)=lower(?)", {Jmeno});
    while (q.next()) {
        const QVariant ulozene = q.value(1);
        // A user with no stored password is passed over, whatever was typed.
        if (ulozene.isNull() || !OverHeslo(Heslo, ulozene.toString()))
            continue;
        // The login is read as stored, and before finish(), after which the row can no longer be
        // read. The update below then finds its row by that exact spelling. Ending the query first
        // keeps an open read out of the way of the write.
        const QString login = q.value(0).toString();
        const bool zastarale = !JeHash(ulozene.toString());
        q.finish();
        // The password as it was kept, which is what matched.
        if (zastarale)
            d.Execute("update s_users set pristup=? where login=?", {HashHesla(ulozene.toString().trimmed()), login});
        return true;
    }
    return false;
}

// For example " ab cd " gives "ab_cd"; two blanks inside the name give two underscores.
QString SuffixZJmena(const QString &Jmeno)
{
    return Jmeno.trimmed().replace(' ', '_');
}

frmLogin::frmLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmLogin");
    setWindowTitle("Login");
    // CustomizeWindowHint drops the default window buttons, so only the title and the close box
    // named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *lblUzivatel = new QLabel("Uživatel:", this);
    lblUzivatel->setObjectName("lblLabels0");
    auto *lblHeslo = new QLabel("Heslo:", this);
    lblHeslo->setObjectName("lblLabels1");
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName("txtUserName");
    txtUserName->setMaxLength(20);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "*".
    txtPassword->setStyleSheet("lineedit-password-character: 42");
    lblUzivatel->setBuddy(txtUserName);
    lblHeslo->setBuddy(txtPassword);

    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    // Enter in either text field thus works as a click on OK.
    cmdOK->setDefault(true);
    cmdStorno = new QPushButton("&Storno", this);
    cmdStorno->setObjectName("cmdStorno");

    auto *pole = new QGridLayout;
    pole->addWidget(lblUzivatel, 0, 0);
    pole->addWidget(txtUserName, 0, 1);
    pole->addWidget(lblHeslo, 1, 0);
    pole->addWidget(txtPassword, 1, 1);
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(cmdOK);
    tlacitka->addWidget(cmdStorno);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pole);
    layout->addLayout(tlacitka);
    // Keeps the dialog at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The order starts at the password, where the focus is set, and reaches the user name last.
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdStorno);
    setTabOrder(cmdStorno, txtUserName);

    // The name is offered from the environment, so usually only the password is left to type;
    // without USER the field stays empty.
    txtUserName->setText(qEnvironmentVariable("USER"));
    txtPassword->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    // Storno, Esc and the close box all leave OK false.
    connect(cmdStorno, &QPushButton::clicked, this, &QDialog::reject);
}

void frmLogin::cmdOK_Click()
{
    bool prijat = false;
    try {
        // The password as typed, as the users form keeps it.
        prijat = OverUzivatele(txtUserName->text().trimmed(), txtPassword->text());
    } catch (const KelvorError &e) {
        // The error is caught here because an exception must not pass from a slot into Qt's event
        // loop.
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, "Login");
        return;
    }
    if (!prijat) {
        Prompt::MsgBox("Špatně zadané heslo.", Prompt::OkOnly, Prompt::NoIcon, "Login");
        txtPassword->setFocus();
        // With the old text selected, the next key typed replaces it.
        txtPassword->selectAll();
        return;
    }
    // Made from the name as typed, not from the login stored in s_users, so it keeps the case the
    // user typed.
    App::TmpSuffix = SuffixZJmena(txtUserName->text());
    OK = true;
    accept();
}
