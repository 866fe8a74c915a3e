/*
 * Shows a modal box with a drawn picture, the program's name and version, and contact lines. The
 * constructor builds the widgets and sets the dialog as event filter on the picture and the plain
 * labels, so a click there closes it just as OK does. LoadForm sizes and places the finished box,
 * then blocks in exec until it is closed.
 */
#include "frmLogo.h"
#include "helpers/Clock.h"
#include "core/data/Session.h"
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// The product picture: a sun over hills and a road leading away.
static QPixmap obrazek()
{
    // A new pixmap has undefined content; the sky fills all of it first, and the order sun, hills,
    // road then decides what covers what.
    QPixmap pm(120, 120);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(40, 110, 200));
    sky.setColorAt(1, QColor(170, 215, 250));
    p.fillRect(pm.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(QPointF(82, 38), 18, 18);
    p.setBrush(QColor(60, 150, 70));
    QPainterPath hills;
    hills.moveTo(0, 85);
    hills.quadTo(35, 55, 70, 80);
    hills.quadTo(95, 62, 120, 78);
    hills.lineTo(120, 120);
    hills.lineTo(0, 120);
    p.drawPath(hills);
    p.setBrush(QColor(235, 225, 200));
    // The road is 3 pixels wide at y 82 and 35 at the lower edge (x 45 to 80), which makes it
    // recede. Filling closes the path.
    QPainterPath road;
    road.moveTo(45, 120);
    road.quadTo(62, 98, 60, 82);
    road.lineTo(63, 82);
    road.quadTo(72, 100, 80, 120);
    p.drawPath(road);
    return pm;
}

QString TextVerze(const QString &Verze)
{
    const QStringList c = Verze.split('.');
    auto cislo = [&](int i) { return QString::number(i < c.size() ? c.at(i).trimmed().toInt() : 0); };
    return "Verze " + cislo(0) + "." + cislo(1) + "." + cislo(2);
}

frmLogo::frmLogo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("frmLogo");

    pic = new QLabel(this);
    pic->setObjectName("pic");
    pic->setPixmap(obrazek());
    lblProductName = new QLabel("Informační systém pro cestovní kanceláře", this);
    lblProductName->setObjectName("lblProductName");
    QFont big = lblProductName->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblProductName->setFont(big);
    lblVer = new QLabel(TextVerze(App::VerzeProgramu), this);
    lblVer->setObjectName("lblVer");
    // The platform this program is built for.
    lblPlatform = new QLabel("Linux", this);
    lblPlatform->setObjectName("lblPlatform");
    lblCopyright = new QLabel("Copyright © autoři programu Kelvor CK 2026-" + QString::number(Clock::today().year()), this);
    lblCopyright->setObjectName("lblCopyright");
    lblPhone = new QLabel("Kontakt: podpora@kelvor-ck.example", this);
    lblPhone->setObjectName("lblPhone");
    VexLink = new QLabel("<a href=\"https://kelvor-ck.example/\">kelvor-ck.example</a>", this);
    VexLink->setObjectName("VexLink");
    VexLink->setOpenExternalLinks(true);
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setFrameShape(QFrame::Box);
    auto *texts = new QVBoxLayout;
    for (QLabel *l : {lblProductName, lblVer, lblPlatform, lblCopyright, lblPhone, VexLink})
        texts->addWidget(l);
    texts->addStretch();
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdOK);
    texts->addLayout(row);
    auto *inner = new QHBoxLayout(Shape1);
    inner->addWidget(pic, 0, Qt::AlignTop);
    inner->addSpacing(12);
    inner->addLayout(texts, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Shape1);

    // VexLink is left out so that a click on it opens the page instead of closing the box.
    for (QWidget *w : std::initializer_list<QWidget *>{pic, lblProductName, lblVer, lblPlatform, lblCopyright, lblPhone})
        w->installEventFilter(this);
}

bool frmLogo::eventFilter(QObject *o, QEvent *e)
{
    // The release of whichever mouse button closes the box; returning true keeps the event from
    // the label.
    if (e->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmLogo::LoadForm()
{
    // The size has to be settled before the move, which computes with it: a box of 400 by 200 for
    // a main window of 1000 by 700 goes to 300, 250. Without a parent no position is set.
    adjustSize();
    // By the main window's size only, in screen coordinates.
    if (QWidget *main = parentWidget())
        move(main->width() / 2 - width() / 2, main->height() / 2 - height() / 2);
    exec();
}
