/*
 * Shows the preview's font size, orientation and heading for editing and draws a small picture of
 * the paper for the chosen orientation. The constructor builds the controls, loads them from
 * m_nahled and connects the signals last. OK checks the size against Velikosti() and only then
 * writes the three settings to the preview, so closing the dialog another way changes nothing
 * there.
 */
#include "frmNastav.h"
#include "frmTisk.h"
#include "helpers/Prompt.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace VexEdit {

namespace {

// A small sheet of paper upright or lying, with a few lines of text on it.
QPixmap ObrazekPapiru(bool naSirku)
{
    const QSize papir = naSirku ? QSize(40, 28) : QSize(28, 40);
    QPixmap pm(44, 44);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Centres the sheet in the 44 x 44 picture: upright (28 x 40) it starts at 8, 2 and lying (40
    // x 28) at 2, 8.
    const QRect r(QPoint((44 - papir.width()) / 2, (44 - papir.height()) / 2), papir);
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    // drawRect with a one-pixel pen paints one pixel beyond the rectangle's width and height,
    // hence the -1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::darkGray);
    // Upright, top is 2 and bottom 41, so y runs from 7 to 35 and gives eight lines; lying, it
    // runs from 13 to 29 and gives five.
    for (int y = r.top() + 5; y < r.bottom() - 3; y += 4)
        p.drawLine(r.left() + 4, y, r.right() - 4, y);
    return pm;
}

} // namespace

const QList<int> &frmNastav::Velikosti()
{
    static const QList<int> v{5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36};
    return v;
}

frmNastav::frmNastav(frmTisk &nahled)
    : QDialog(&nahled, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_nahled(nahled)
{
    setWindowTitle(QStringLiteral("Nastavení tisku"));

    cmbPismo = new QComboBox(this);
    cmbPismo->setObjectName(QStringLiteral("cmbPismo"));
    // Editable, so that a size of the preview which is not in the list can be shown too; NoInsert
    // keeps typed text out of the list.
    cmbPismo->setEditable(true);
    cmbPismo->setInsertPolicy(QComboBox::NoInsert);
    for (int v : Velikosti())
        cmbPismo->addItem(QString::number(v));

    opt0 = new QRadioButton(QStringLiteral("Na výšku"), this);
    opt0->setObjectName(QStringLiteral("opt0"));
    opt1 = new QRadioButton(QStringLiteral("Na šířku"), this);
    opt1->setObjectName(QStringLiteral("opt1"));
    pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("pic"));
    pic->setFixedSize(44, 44);

    txtNadpis = new QLineEdit(this);
    txtNadpis->setObjectName(QStringLiteral("txtNadpis"));
    txtNadpis->setAlignment(Qt::AlignCenter);

    auto *cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto *orientace = new QGroupBox(QStringLiteral("Orientace tisku"), this);
    auto *volby = new QVBoxLayout;
    volby->addWidget(opt0);
    volby->addWidget(opt1);
    auto *o = new QHBoxLayout(orientace);
    o->addLayout(volby);
    o->addWidget(pic);

    auto *pismo = new QFormLayout;
    pismo->addRow(QStringLiteral("Velikost písma"), cmbPismo);
    auto *nahore = new QHBoxLayout;
    nahore->addLayout(pismo);
    nahore->addWidget(orientace);

    auto *nadpis = new QFormLayout;
    nadpis->addRow(QStringLiteral("Nadpis sestavy"), txtNadpis);

    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(cmdOK);

    auto *hlavni = new QVBoxLayout(this);
    hlavni->addLayout(nahore);
    hlavni->addLayout(nadpis);
    hlavni->addLayout(tlacitka);
    setFixedSize(375, sizeHint().height());

    cmbPismo->setCurrentText(QString::number(m_nahled.DefPismo));
    (m_nahled.DefOrient == 1 ? opt0 : opt1)->setChecked(true);
    txtNadpis->setText(m_nahled.DefNadpis);
    // The signal is connected below, so the first picture has to be drawn here.
    ZobrazObrazek();

    // The two options exclude each other, so opt0 toggles on either choice.
    connect(opt0, &QRadioButton::toggled, this, &frmNastav::ZobrazObrazek);
    connect(cmdOK, &QPushButton::clicked, this, &frmNastav::cmdOK_Click);
}

void frmNastav::ZobrazObrazek()
{
    pic->setPixmap(ObrazekPapiru(opt1->isChecked()));
}

void frmNastav::cmdOK_Click()
{
    bool ok = false;
    const int velikost = cmbPismo->currentText().trimmed().toInt(&ok);
    // 13 is a number but not in the list, so it is refused, and the dialog stays open with nothing
    // written.
    if (!ok || !Velikosti().contains(velikost)) {
        Prompt::MsgBox(QStringLiteral("Velikost písma vyberte ze seznamu."),
                       Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        cmbPismo->setFocus();
        return;
    }
    m_nahled.DefPismo = velikost;
    m_nahled.DefOrient = opt0->isChecked() ? 1 : 2;
    m_nahled.DefNadpis = txtNadpis->text();
    accept();
}

} // namespace VexEdit
