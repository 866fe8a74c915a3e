/*
 * Shows the picture files of the folder "img" as pages of thumbnails and leaves the chosen file's
 * name in App::SelectedPicture, closing with accept. The constructor reads the file names once and
 * shows the first page; the buttons move by whole pages through nactiStranu, which keeps the range
 * shown in m_prvni and m_posledni. A choice comes from a double click, caught by eventFilter, or
 * from the list frmFiles.
 */
#include "frmNahledy.h"
#include "gridcontrol/Tlacitko.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "mainwindow/Oznameni.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "helpers/CteniBunek.h"
#include "printing/KresbaNahledu.h"
#include "frmFiles.h"
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmNahledy::frmNahledy(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmNahledy");
    setWindowTitle("Přiřazení obrázku");
    setModal(true);
    m_plocha = new QWidget(this);
    // Five columns of 1735 twips, a picture of 1635 and a gap of 100, after a left margin of 100;
    // the height is the top of the last row, 4350, plus a picture of 1245 and a margin of 120.
    m_plocha->setFixedSize(tw(100 + 5 * 1735), tw(4350 + 1245 + 120));
    fra = new QFrame(this);
    fra->setObjectName("fra");
    cmdZpet = Tlacitko(fra, "cmdZpet", "<<  Předchozí", "Předchozí stránka s náhledy");
    cmdFile = Tlacitko(fra, "cmdFile", "Soubory", "Výběr dle názvu");
    cmdEnd = Tlacitko(fra, "cmdEnd", "Konec", "Konec");
    cmdVpred = Tlacitko(fra, "cmdVpred", "Následující  >>", "Další stránka s náhledy");
    auto *fl = new QHBoxLayout(fra);
    fl->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {cmdZpet, cmdFile, cmdEnd, cmdVpred})
        fl->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_plocha);
    lay->addWidget(fra);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdVpred, &QPushButton::clicked, this, &frmNahledy::cmdVpred_Click);
    connect(cmdZpet, &QPushButton::clicked, this, &frmNahledy::cmdZpet_Click);
    connect(cmdFile, &QPushButton::clicked, this, &frmNahledy::cmdFile_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);

    // Ordinary files only, whatever their kind; a listing's own order is arbitrary here.
    m_soubory = QDir(App::cesta("img")).entryList(QDir::Files, QDir::Name);
    nactiStranu(0);
}

// Fills the thumbnails from the file Prvni on; those past the last file are hidden. Each is
// drawn off the window's thread and takes its place when ready, so the page fills in
// progressively and the window answers meanwhile.
void frmNahledy::nactiStranu(int Prvni)
{
    const QSize velikost(tw(1635), tw(1245));
    m_prvni = Prvni;
    for (int i = 0; i < NaStranu; ++i) {
        const int f = Prvni + i;
        if (f >= m_soubory.size()) {
            // A short first page never made labels for the later places, so there may be nothing
            // to hide.
            if (i < img.size()) {
                m_kresba[i]->Zrus();
                img[i]->hide();
            }
            continue;
        }
        // Labels are made when first needed and reused by later pages. Places fill from 0 up, so
        // at most the next one is missing, and img and m_kresba grow together.
        if (i == img.size()) {
            auto *l = new QLabel(m_plocha);
            l->setObjectName(QString("img_%1").arg(i));
            l->setScaledContents(true);
            // Place 7 is column 2 of row 1: left 100 + 2 * 1735 = 3570, top 1530. Four rows of
            // five allow at most 20 places.
            l->setGeometry(tw(100 + (i % 5) * 1735), tw(QList<int>{120, 1530, 2940, 4350}[i / 5]), velikost.width(),
                           velikost.height());
            l->installEventFilter(this);
            img << l;
            m_kresba << new KresbaNahledu(l);
        }
        img[i]->setToolTip(TipTextu(m_soubory[f]));
        img[i]->show();
        m_posledni = f;
        m_kresba[i]->Nakresli(SouborObrazku(m_soubory[f]));
    }
}

void frmNahledy::cmdVpred_Click()
{
    // With 45 files the last index is 44, so once m_posledni is 44 there is only a beep.
    if (m_soubory.size() <= NaStranu || m_posledni >= m_soubory.size() - 1) {
        Pipni(400, 150);
        return;
    }
    nactiStranu(m_posledni + 1);
}

void frmNahledy::cmdZpet_Click()
{
    if (m_soubory.size() <= NaStranu || m_prvni == 0) {
        Pipni(400, 150);
        return;
    }
    // A step forward is made only from a full page, so m_prvni is a multiple of NaStranu and this
    // cannot fall below 0.
    nactiStranu(m_prvni - NaStranu);
}

void frmNahledy::cmdFile_Click()
{
    // Closing the list with "Konec" leaves the name as it was; clearing it first makes any name
    // found afterwards a new choice.
    App::SelectedPicture.clear();
    frmFiles f(this);
    f.exec();
    if (!App::SelectedPicture.isEmpty())
        accept();
}

bool frmNahledy::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (auto *l = qobject_cast<QLabel *>(o); l && img.contains(l)) {
            // The tooltip set by nactiStranu is also what is handed over as the name, so changing
            // its text changes the result.
            App::SelectedPicture = l->toolTip();
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
