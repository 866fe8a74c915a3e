/*
 * Lets the user pick a picture from the program's img folder by its file name, with a preview of
 * the one clicked. The list is filled once, in the constructor. A double click or the Vybrat
 * button puts the name into App::SelectedPicture and accepts the dialog, while Konec closes it and
 * leaves that value as it was.
 */
#include "frmFiles.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "mainwindow/Oznameni.h"
#include "core/data/Session.h"
#include "printing/KresbaNahledu.h"
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmFiles::frmFiles(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmFiles");
    setWindowTitle("Výběr obrázku dle názvu");
    setModal(true);
    flb = new QListWidget(this);
    flb->setObjectName("flb");
    img = new QLabel(this);
    img->setObjectName("img");
    img->setScaledContents(true);
    img->setFixedSize(tw(3000), tw(2300));
    img->setFrameShape(QFrame::Box);
    cmdVybrat = new QPushButton("Vybrat", this);
    cmdVybrat->setObjectName("cmdVybrat");
    cmdVybrat->setToolTip("Vybrat obrázek");
    cmdEnd = new QPushButton("Konec", this);
    cmdEnd->setObjectName("cmdEnd");
    cmdEnd->setToolTip("Konec bez zápisu");
    for (QPushButton *b : {cmdVybrat, cmdEnd})
        b->setAutoDefault(false);

    auto *vpravo = new QVBoxLayout;
    vpravo->addWidget(img);
    vpravo->addStretch();
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(cmdVybrat);
    tlacitka->addWidget(cmdEnd);
    vpravo->addLayout(tlacitka);
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(flb, 1);
    lay->addLayout(vpravo);

    // entryList returns bare names without the folder, and it is such a name that vyber hands
    // over.
    flb->addItems(QDir(App::cesta("img"))
                      .entryList({"*.bmp", "*.gif", "*.jpg", "*.wmf"}, QDir::Files, QDir::Name));

    m_kresba = new KresbaNahledu(img, KresbaNahledu::Prednostne);
    connect(flb, &QListWidget::itemClicked, this, &frmFiles::flb_Click);
    connect(flb, &QListWidget::itemDoubleClicked, this, &frmFiles::vyber);
    connect(cmdVybrat, &QPushButton::clicked, this, &frmFiles::vyber);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
}

// A file that cannot be drawn shows the placeholder with its reason. The preview is drawn off the window's
// thread, before the picker's thumbnails still waiting.
void frmFiles::flb_Click()
{
    // The previous request is dropped even when nothing new is drawn.
    m_kresba->Zrus();
    // The current item need not be selected: a click with Ctrl can deselect it.
    if (QListWidgetItem *i = flb->currentItem(); i && i->isSelected())
        m_kresba->Nakresli(SouborObrazku(i->text()));
}

void frmFiles::vyber()
{
    QListWidgetItem *i = flb->currentItem();
    // With nothing selected the name becomes empty, yet the dialog is still accepted, so
    // acceptance alone does not mean that a picture was chosen.
    App::SelectedPicture = i && i->isSelected() ? i->text() : QString();
    accept();
}
