#include "frmVyber.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace VexEdit {

QStringList OperatoryVyberu()
{
    return {"=", ">", "<", ">=", "<=", "<>", "*"};
}

frmVyber::frmVyber(const QString &Polozka, QWidget *parent) : QDialog(parent)
{
    setObjectName("frmVyber");
    // No title bar: the frame's caption says what the window is for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);

    auto *fra = new QGroupBox("Výběr záznamů dle podmínky", this);
    fra->setObjectName("Frame1");
    lbl = new QLabel(Polozka, fra);
    lbl->setObjectName("lbl");
    lbl->setWordWrap(true);
    cmb = new QComboBox(fra);
    cmb->setObjectName("cmb");
    cmb->addItems(OperatoryVyberu());
    txt = new QLineEdit(fra);
    txt->setObjectName("txt");
    auto *podminka = new QHBoxLayout;
    podminka->addWidget(lbl, 2);
    podminka->addWidget(cmb);
    podminka->addWidget(txt, 3);
    fra->setLayout(podminka);

    cmd = new QPushButton("Vybrat", this);
    cmd->setObjectName("cmd");
    cmd->setDefault(true);
    cmdEnd = new QPushButton("Konec", this);
    cmdEnd->setObjectName("cmdEnd");
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(cmd);
    tlacitka->addWidget(cmdEnd);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fra);
    layout->addLayout(tlacitka);

    // Enter in the value acts as "Vybrat" (the default button), Esc as "Konec".
    connect(cmd, &QPushButton::clicked, this, [this] {
        Hodnota = txt->text();
        Operator = cmb->currentText();
        accept();
    });
    connect(cmdEnd, &QPushButton::clicked, this, &QDialog::reject);
    txt->setFocus();
}

} // namespace VexEdit
