#include "frmSuma.h"
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace VexEdit {

frmSuma::frmSuma(const QString &Polozka, const QString &Suma, QWidget *parent) : QDialog(parent)
{
    setObjectName("frmSuma");
    setWindowTitle("Suma");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 192, 192));
    setPalette(p);

    auto *lbl = new QLabel(Polozka, this);
    lbl->setObjectName("lbl");
    QFont f("MS Sans Serif");
    f.setPointSizeF(9.75);
    lbl->setFont(f);
    auto *txt = new QLineEdit(Suma, this);
    txt->setObjectName("txt");
    txt->setReadOnly(true);
    txt->setAlignment(Qt::AlignRight);
    QFont b("MS Sans Serif");
    b.setPointSizeF(8.25);
    b.setBold(true);
    txt->setFont(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl);
    layout->addWidget(txt);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace VexEdit
