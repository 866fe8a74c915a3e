/*
 * Builds a small fixed-size notice that ends as accepted on whichever comes first, the click on OK
 * or the tick of its timer.
 */
#include "Oznameni.h"
#include <QLabel>
#include <QPushButton>
#include <QTimer>

Oznameni::Oznameni(const QString &Text, int LeftTw, int TopTw, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Design sizes are twips at 15 to a pixel, so 3525 by 1470 becomes 235 by 98 pixels.
    setFixedSize(tw(3525), tw(1470));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);

    lbl = new QLabel(Text, this);
    lbl->setObjectName("lbl");
    QFont f = lbl->font();
    f.setBold(true);
    f.setPixelSize(11);
    lbl->setFont(f);
    QPalette lp = lbl->palette();
    lp.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
    lbl->setPalette(lp);
    lbl->move(tw(LeftTw), tw(TopTw));
    lbl->adjustSize();

    cmd = new QPushButton("OK", this);
    cmd->setObjectName("cmd");
    cmd->setGeometry(tw(1185), tw(773), tw(1245), tw(345));
    cmd->setDefault(true);
    connect(cmd, &QPushButton::clicked, this, &QDialog::accept);

    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    tmr->setInterval(1000);
    connect(tmr, &QTimer::timeout, this, [this] {
        // A QTimer repeats by default; stopped here, it cannot accept the dialog a second time.
        tmr->stop();
        accept();
    });
    tmr->start();
}
