/*
 * Asks for one condition, an operator and a value, and hands the answer to the caller through
 * App::VyberOperator and App::VyberHodnota.
 */
#include "frmVyber.h"
#include "Relace.h"
#include "gridcontrol/ProstyText.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmVyber::frmVyber(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmVyber");
    setWindowTitle(QString());

    auto *fra = new QGroupBox("Výběr záznamů dle podmínky", this);
    // The description is read while the dialog is built, so App::VyberPopis must be set before
    // that.
    lbl = ProstyPopisek(fra, "lbl", App::VyberPopis);
    cmb = new QComboBox(fra);
    cmb->setObjectName("cmb");
    cmb->addItems({"=", ">", "<", ">=", "<=", "<>", "*"});
    cmb->setCurrentIndex(0);
    txt = new QLineEdit(fra);
    txt->setObjectName("txt");

    auto *grid = new QGridLayout(fra);
    grid->addWidget(lbl, 0, 0, 1, 2);
    grid->addWidget(cmb, 1, 0);
    grid->addWidget(txt, 1, 1);
    grid->setColumnStretch(1, 1);

    cmd = new QPushButton("Vybrat", this);
    cmd->setObjectName("cmd");
    cmd->setToolTip("Provedení výběru");
    cmd->setDefault(true);
    cmdEnd = new QPushButton("Konec", this);
    cmdEnd->setObjectName("cmdEnd");
    cmdEnd->setToolTip("Konec");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd);
    buttons->addWidget(cmdEnd);
    auto *main = new QVBoxLayout(this);
    main->addWidget(fra);
    main->addLayout(buttons);

    connect(cmd, &QPushButton::clicked, this, &frmVyber::cmd_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &QDialog::reject);
    txt->setFocus();
}

void frmVyber::cmd_Click()
{
    // Both values are stored before accept(), so the caller finds them ready when the dialog ends.
    // The text goes out as typed and may be empty. Konec runs reject() and leaves both as they
    // were, so the caller must look at the dialog's result.
    App::VyberHodnota = txt->text();
    App::VyberOperator = cmb->currentText();
    accept();
}
