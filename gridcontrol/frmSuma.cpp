/*
 * Builds a small window with a caption above a sum. Both texts are shown as handed over; nothing
 * is calculated here.
 */
#include "frmSuma.h"
#include "GridView.h"
#include "ProstyText.h"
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

    QLabel *lbl = ProstyPopisek(this, "lbl", Polozka);
    lbl->setFont(PismoOvladace(9.75, false));
    auto *txt = new QLineEdit(Suma, this);
    txt->setObjectName("txt");
    // Read-only, not disabled, so the sum can still be selected and copied.
    txt->setReadOnly(true);
    txt->setAlignment(Qt::AlignRight);
    txt->setFont(PismoOvladace(8.25, true));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl);
    layout->addWidget(txt);
    // The window follows the size its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace VexEdit
