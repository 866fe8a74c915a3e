/*
 * Builds a dialog that shows the selection in force, offers a join word and asks for one more
 * condition. The controls for operator and value come from vytvorOvladaniVyberu, and this class
 * puts the join word above them. A click on cmd copies the entries into the public fields before
 * it accepts the dialog, so the caller can read them once the dialog has closed.
 */
#include "frmDalsiVyber.h"
#include "ProstyText.h"
#include "frmVyber.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace VexEdit {

frmDalsiVyber::frmDalsiVyber(const QString &Polozka, const QString &PopisVyberu, QWidget *parent) : QDialog(parent)
{
    setObjectName("frmDalsiVyber");
    setWindowTitle("Změna podmínky výběru");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *fraOld = new QGroupBox("Současná podmínka výběru", this);
    fraOld->setObjectName("Frame1");
    lblOld = ProstyPopisek(fraOld, "lblOld", "(" + PopisVyberu + ")");
    lblOld->setWordWrap(true);
    auto *stara = new QVBoxLayout(fraOld);
    stara->addWidget(lblOld);

    auto *lblPodminka = new QLabel("Podmínka", this);
    lblPodminka->setObjectName("Label1");
    cmbZmena = new QComboBox(this);
    cmbZmena->setObjectName("cmbZmena");
    cmbZmena->addItems({"A zároveň", "Nebo"});
    auto *spojka = new QHBoxLayout;
    spojka->addWidget(lblPodminka);
    spojka->addWidget(cmbZmena);
    spojka->addStretch();

    auto *fra = new QGroupBox(this);
    fra->setObjectName("Frame2");
    // The button row comes back in o.tlacitka and is placed in the dialog's layout below.
    const OvladaniVyberu o = vytvorOvladaniVyberu(this, fra, Polozka);
    lbl = o.lbl;
    cmb = o.cmb;
    txt = o.txt;
    cmd = o.cmd;
    cmdEnd = o.cmdEnd;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraOld);
    layout->addLayout(spojka);
    layout->addWidget(fra);
    layout->addLayout(o.tlacitka);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmd, &QPushButton::clicked, this, [this] {
        // The text compared must stay the same as the item added above; otherwise both choices
        // would give AND.
        Spojka = cmbZmena->currentText() == "Nebo" ? "OR" : "AND";
        Hodnota = txt->text();
        Operator = cmb->currentText();
        accept();
    });
    txt->setFocus();
}

} // namespace VexEdit
