/*
 * Asks for a condition on one item: an operator and a value. vytvorOvladaniVyberu builds the
 * controls for the dialog it is given; frmVyber places them and, on "Vybrat", stores the choice in
 * Hodnota and Operator before it accepts.
 */
#include "frmVyber.h"
#include "ProstyText.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace VexEdit {

// The combo box keeps this order and starts at the first entry, so "=" is preselected.
QStringList OperatoryVyberu()
{
    return {"=", ">", "<", ">=", "<=", "<>", "*"};
}

// The caller must still add the returned tlacitka to its own layout and connect cmd; only cmdEnd
// is connected here.
OvladaniVyberu vytvorOvladaniVyberu(QDialog *dialog, QWidget *fra, const QString &Polozka)
{
    OvladaniVyberu o;
    o.lbl = ProstyPopisek(fra, "lbl", Polozka);
    o.lbl->setWordWrap(true);
    o.cmb = new QComboBox(fra);
    o.cmb->setObjectName("cmb");
    o.cmb->addItems(OperatoryVyberu());
    o.txt = new QLineEdit(fra);
    o.txt->setObjectName("txt");
    auto *podminka = new QHBoxLayout(fra);
    podminka->addWidget(o.lbl, 2);
    podminka->addWidget(o.cmb);
    podminka->addWidget(o.txt, 3);

    // Enter in the value acts as "Vybrat" (the default button), Esc as "Konec".
    o.cmd = new QPushButton("Vybrat", dialog);
    o.cmd->setObjectName("cmd");
    o.cmd->setDefault(true);
    o.cmdEnd = new QPushButton("Konec", dialog);
    o.cmdEnd->setObjectName("cmdEnd");
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(o.cmd);
    tlacitka->addWidget(o.cmdEnd);
    o.tlacitka = tlacitka;
    QObject::connect(o.cmdEnd, &QPushButton::clicked, dialog, &QDialog::reject);
    return o;
}

frmVyber::frmVyber(const QString &Polozka, QWidget *parent) : QDialog(parent)
{
    setObjectName("frmVyber");
    // No title bar: the frame's caption says what the window is for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);

    auto *fra = new QGroupBox("Výběr záznamů dle podmínky", this);
    fra->setObjectName("Frame1");
    const OvladaniVyberu o = vytvorOvladaniVyberu(this, fra, Polozka);
    lbl = o.lbl;
    cmb = o.cmb;
    txt = o.txt;
    cmd = o.cmd;
    cmdEnd = o.cmdEnd;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fra);
    layout->addLayout(o.tlacitka);

    connect(cmd, &QPushButton::clicked, this, [this] {
        // Taken as typed, so an empty value or outer spaces pass through.
        Hodnota = txt->text();
        Operator = cmb->currentText();
        accept();
    });
    // Without this the combo box, created earlier, would come first in the focus order.
    txt->setFocus();
}

} // namespace VexEdit
