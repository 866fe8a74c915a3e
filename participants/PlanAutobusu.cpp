/*
 * Draws the bus plan as a grid of stacked widgets and lays out the window around it. Each position
 * has a white box, a seat button over it and a number label on top; showing or hiding the button
 * is what makes the position a seat, so no separate state is kept. Clicks leave the plan as
 * signals carrying the position, and the numbers are read back from the labels.
 */
#include "PlanAutobusu.h"
#include "gridcontrol/Tlacitko.h"
#include "mainwindow/Oznameni.h"
#include "participants/data/Autobusy.h"
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

const int SirkaMista = 1965, VyskaMista = 465;   // twips

// Position 7 lies in row 1 and column 1, both from 0, so its corner is at 2130, 1680 twips. The
// steps of 2010 and 480 exceed the seat's size and leave a narrow gap.
QRect Misto(int n)
{
    const int r = (n - 1) / MistVRade, c = (n - 1) % MistVRade;
    return QRect(tw(120 + 2010 * c), tw(1200 + 480 * r), tw(SirkaMista), tw(VyskaMista));
}

} // namespace

PlanAutobusu::PlanAutobusu(bool PrazdnaMista, QWidget *parent)
    : QWidget(parent)
{
    setObjectName("PlanAutobusu");
    const QRect ridic(tw(120), tw(570), tw(SirkaMista), tw(VyskaMista));
    // cmd_0 is created before cmdRidic with the same geometry, so the driver's button covers it.
    // It also fills index 0, as the null entries do in pic and txtCislo, so that the lists are
    // indexed by position.
    cmd << new QPushButton(this);
    cmd[0]->setObjectName("cmd_0");
    cmd[0]->setGeometry(ridic);
    cmdRidic = new QPushButton("ŘIDIČ", this);
    cmdRidic->setObjectName("cmdRidic");
    cmdRidic->setGeometry(ridic);
    cmdRidic->setFocusPolicy(Qt::NoFocus);
    pic << nullptr;
    txtCislo << nullptr;
    QFont tucne = font();
    tucne.setPointSizeF(8.25);
    tucne.setBold(true);
    for (int n = 1; n <= PoziceAutobusu; ++n) {
        auto *p = new QLabel(this);
        p->setObjectName(QString("pic_%1").arg(n));
        p->setGeometry(Misto(n));
        p->setAutoFillBackground(true);
        p->setStyleSheet("background: white; border: 1px solid #a0a0a0");
        p->setVisible(PrazdnaMista);
        p->installEventFilter(this);
        pic << p;

        auto *b = new QPushButton(this);
        b->setObjectName(QString("cmd_%1").arg(n));
        b->setGeometry(Misto(n));
        b->hide();
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QPushButton::clicked, this, [this, n] { emit MistoKliknuto(n); });
        connect(b, &QWidget::customContextMenuRequested, this,
                [this, n, b](const QPoint &k) { emit MistoPravymTlacitkem(n, b->mapToGlobal(k)); });
        cmd << b;

        auto *t = new QLabel(this);
        t->setObjectName(QString("txtCislo_%1").arg(n));
        t->move(Misto(n).topLeft());
        t->setAlignment(Qt::AlignCenter);
        t->setFont(tucne);
        // Lets clicks on the number reach the seat button beneath it.
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        t->setStyleSheet("background: #FFFFC0");
        t->hide();
        txtCislo << t;
        // Until a layout is loaded, a position turned into a seat shows its own position as its
        // number.
        NastavCislo(n, n);
    }
    setMinimumSize(Velikost());
}

// With 13 rows of 5 this is 10290 by 7440 twips before the conversion to pixels.
QSize PlanAutobusu::Velikost()
{
    return QSize(tw(120 + 2010 * MistVRade + 120), tw(1200 + 480 * (PoziceAutobusu / MistVRade)));
}

// Asks isHidden, not isVisible: a seat in a window that is not yet shown is not visible but still
// counts as a seat.
bool PlanAutobusu::JeMisto(int n) const
{
    return !cmd[n]->isHidden();
}

void PlanAutobusu::UkazMisto(int n, bool Ukaz)
{
    cmd[n]->setVisible(Ukaz);
    txtCislo[n]->setVisible(Ukaz);
    if (Ukaz)
        txtCislo[n]->raise();
}

// The number box of a position without a seat keeps its former text, which UkazMisto shows again
// if the position later becomes a seat. A list that is too short reads as 0, no seat.
void PlanAutobusu::NastavRozlozeni(const QList<int> &Cisla)
{
    for (int n = 1; n <= PoziceAutobusu; ++n) {
        const bool misto = Cisla.value(n) > 0;
        if (misto)
            NastavCislo(n, Cisla[n]);
        UkazMisto(n, misto);
    }
}

QList<int> PlanAutobusu::Cisla() const
{
    QList<int> c(PoziceAutobusu + 1, 0);
    for (int n = 1; n <= PoziceAutobusu; ++n)
        if (JeMisto(n))
            c[n] = txtCislo[n]->text().toInt();
    return c;
}

void PlanAutobusu::NastavCislo(int n, int Cislo)
{
    const QString t = QString::number(Cislo);
    txtCislo[n]->setText(t);
    // As wide as a long number needs.
    txtCislo[n]->resize(qMax(tw(225), txtCislo[n]->fontMetrics().horizontalAdvance(t) + 4),
                         qMax(tw(195), txtCislo[n]->fontMetrics().height()));
}

// A hidden widget cannot take the focus, hence show() first.
void PlanAutobusu::UvolniFokus()
{
    cmd[0]->show();
    cmd[0]->setFocus();
}

// The filter is installed on the pic boxes alone, so the watched object is looked up there for its
// position. The event is passed on in either case.
bool PlanAutobusu::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        const int n = int(pic.indexOf(static_cast<QLabel *>(o)));
        if (n > 0)
            emit PrazdneKliknuto(n);
    }
    return QWidget::eventFilter(o, e);
}

OknoPlanu RozvrhniOknoPlanu(QDialog *Okno, bool PrazdnaMista, const std::function<bool(bool Zavrit)> &Uloz)
{
    OknoPlanu o;
    o.plan = new PlanAutobusu(PrazdnaMista, Okno);
    const QSize velikost = PlanAutobusu::Velikost();
    o.plan->setGeometry(QRect(QPoint(0, 0), velikost));
    Okno->setFixedSize(velikost.width(), velikost.height() + tw(720));
    o.com = new QComboBox(Okno);
    o.com->setObjectName("com");
    o.com->setGeometry(tw(120), tw(120), tw(3975), tw(330));
    o.tmr = new QTimer(Okno);
    o.tmr->setSingleShot(true);
    o.tmr->setInterval(300);
    o.Dole = velikost.height() + tw(150);
    o.cmdSave = Tlacitko(Okno, "cmdSave", "&Uložit", "Uložení změn");
    o.cmdOK = Tlacitko(Okno, "cmdOK", "&OK", "Uložení změn a zavření okna");
    o.cmdEnd = Tlacitko(Okno, "cmdEnd", "&Konec", "Zavření okna");
    // Starts the row so that the last button ends 120 twips before the right edge: three steps of
    // 1320, each a button of 1200 and a gap of 120.
    int x = velikost.width() - 3 * tw(1320);
    for (QPushButton *b : {o.cmdSave, o.cmdOK, o.cmdEnd}) {
        b->setGeometry(x, o.Dole, tw(1200), tw(400));
        x += tw(1320);
    }
    // The result is ignored because the window stays open either way; only cmdOK needs it, to
    // close after a successful save.
    QObject::connect(o.cmdSave, &QPushButton::clicked, Okno, [Uloz] { Uloz(false); });
    QObject::connect(o.cmdOK, &QPushButton::clicked, Okno, [Okno, Uloz] {
        if (Uloz(true))
            Okno->accept();
    });
    QObject::connect(o.cmdEnd, &QPushButton::clicked, Okno, &QDialog::reject);
    return o;
}
