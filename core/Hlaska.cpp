/*
 * Builds a small fixed-size window around one centred label, which alone holds the message that
 * setText writes and text reads.
 */
#include "Hlaska.h"
#include "gridcontrol/ProstyText.h"
#include <QLabel>
#include <QVBoxLayout>

// With these hints the title bar has no close button.
Hlaska::Hlaska(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("Hlaska");
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);

    // A message may name the version of the data, as stored.
    lbl = ProstyPopisek(this, "lbl", "Moment prosím...");
    lbl->setAlignment(Qt::AlignCenter);
    lbl->setWordWrap(true);
    QFont f = lbl->font();
    f.setBold(true);
    lbl->setFont(f);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(lbl);
    // Less the margins, the label gets 272 by 54 pixels; longer text wraps without enlarging the
    // window.
    setFixedSize(320, 90);
}

void Hlaska::setText(const QString &text)
{
    lbl->setText(text);
}

QString Hlaska::text() const
{
    return lbl->text();
}
