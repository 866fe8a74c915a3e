#include "PasObrazku.h"
#include "gridcontrol/Tlacitko.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "gridcontrol/KelvorEdit.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "mainwindow/Oznameni.h"
#include "helpers/CteniBunek.h"
#include "helpers/Prompt.h"
#include "mainwindow/Registr.h"
#include "printing/KresbaNahledu.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "frmImg.h"
#include "frmNahledy.h"
#include "frmPopisKatalogu.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

// The pointer over a picture: a magnifying glass whose hot spot is the centre of its lens.
static QCursor lupa()
{
    static const QCursor c = [] {
        QPixmap p(32, 32);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(14, 13), QPointF(23, 22));
        g.setPen(QPen(Qt::black, 2));
        g.setBrush(QColor(200, 230, 255, 160));
        g.drawEllipse(QPointF(9, 8), 6, 6);
        return QCursor(p, 9, 8);
    }();
    return c;
}

PasObrazku::PasObrazku(KelvorEdit *PEdit, Druh Druh, QWidget *Host)
    : QFrame(Host), PEdit(PEdit), m_druh(Druh), m_host(Host)
{
    setObjectName("fraImg");
    // The stepping buttons are as wide as "<<<" needs in the font of the screen, and at least
    // 285 twips; the frames between them give up the room, so the strip keeps its width and
    // fits the windows it lies in.
    const int sirka = qMax(tw(285), fontMetrics().horizontalAdvance("<<<") +
                                        2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) +
                                             style()->pixelMetric(QStyle::PM_DefaultFrameWidth)));
    setFixedSize(tw(11655), tw(1725));
    const int prvni = sirka + tw(75);
    const int krok = (width() - 2 * prvni + tw(15)) / Ramu;
    for (int k = 0; k < Ramu; ++k) {
        auto *l = new QLabel(this);
        l->setObjectName(QString("img_%1").arg(k));
        l->setScaledContents(true);
        l->setGeometry(prvni + krok * k, 0, krok - tw(15), tw(1635));
        l->setProperty("Tag", QString());
        l->installEventFilter(this);
        img << l;
        m_kresba << new KresbaNahledu(l);
        connect(m_kresba.last(), &KresbaNahledu::Hotovo, l, [l](const QString &Duvod) {
            l->setToolTip(Duvod.isEmpty() ? QString() : TipTextu(l->property("Tag").toString() + "\n" + Duvod));
        });
    }
    img[0]->setCursor(lupa());
    auto tlacitko = [this, sirka](const char *jmeno, const QString &text, const QString &tip, int x, int y) {
        QPushButton *b = Tlacitko(this, jmeno, text, tip);
        b->setGeometry(x, tw(y), sirka, tw(795));
        b->hide();
        return b;
    };
    const int vpravo = width() - sirka;
    cmdZpet = tlacitko("cmdZpet", "<", "Předchozí obrázek", 0, 0);
    cmdPrvni = tlacitko("cmdPrvni", "<<<", "První obrázek", 0, 840);
    cmdVpred = tlacitko("cmdVpred", ">", "Další obrázek", vpravo, 0);
    cmdPosledni = tlacitko("cmdPosledni", ">>>", "Poslední obrázek", vpravo, 840);

    chkPic = new QCheckBox(Druh == Katalog ? "Náhledy fotografií" : "Náhledy", Host);
    chkPic->setObjectName("chkPic");
    chkPic->setChecked(true);

    // The menu lies on the host window, over whatever is below the strip.
    cmdLst = new QPushButton(Host);
    cmdLst->setObjectName("cmdLst");
    cmdLst->resize(tw(1725), tw(825));
    cmdLst->setFocusPolicy(Qt::NoFocus);
    cmdLst->hide();
    Host->installEventFilter(this);

    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    tmr->setSingleShot(true);
    tmr->setInterval(250);
    connect(tmr, &QTimer::timeout, this, &PasObrazku::Nacti);
    connect(chkPic, &QCheckBox::clicked, this, &PasObrazku::Nacti);
    // One load follows each pause in the movement through the grid. A fill signals a row
    // change (it empties the grid first), but a sort keeps the current row's number over
    // another record and signals none: the rows changing start the load too.
    connect(PEdit, &KelvorEdit::RowChange, tmr, qOverload<>(&QTimer::start));
    const QAbstractItemModel *radky = PEdit->findChild<QAbstractItemView *>()->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(radky, signal, tmr, qOverload<>(&QTimer::start));
    connect(radky, &QAbstractItemModel::layoutChanged, tmr, qOverload<>(&QTimer::start));
    connect(radky, &QAbstractItemModel::modelReset, tmr, qOverload<>(&QTimer::start));
    connect(cmdVpred, &QPushButton::clicked, this, &PasObrazku::cmdVpred_Click);
    connect(cmdZpet, &QPushButton::clicked, this, &PasObrazku::cmdZpet_Click);
    connect(cmdPrvni, &QPushButton::clicked, this, &PasObrazku::cmdPrvni_Click);
    connect(cmdPosledni, &QPushButton::clicked, this, &PasObrazku::cmdPosledni_Click);
    tmr->start();
}

PasObrazku *PasObrazku::Pridej(Registr *Host, Druh Druh, std::function<bool()> Upravy)
{
    auto *pas = new PasObrazku(Host->PEdit, Druh, Host);
    pas->setUpravy(std::move(Upravy));
    if (auto *lay = qobject_cast<QBoxLayout *>(Host->layout()))
        lay->insertWidget(lay->indexOf(Host->PEdit) + 1, pas, 0, Qt::AlignHCenter);
    Host->fraLBtn->layout()->addWidget(pas->chkPic);
    return pas;
}

bool PasObrazku::maRadek() const
{
    return PEdit->Row() > 0 && PEdit->Row() < PEdit->Rows();
}

int PasObrazku::klic() const
{
    return PEdit->TMatrix(PEdit->Row(), 0).trimmed().toInt();
}

void PasObrazku::nastavRam(int k, const QString &Soubor, const QString &Tag)
{
    // A missing file leaves the frame empty; its Tag stays, so the menu can still remove the
    // picture. A picture that cannot be drawn (damaged, too large) shows a placeholder naming
    // the file and the reason, and its tip says why.
    // The picture is drawn off the window's thread; the frame waits meanwhile.
    img[k]->setToolTip(QString());
    img[k]->setProperty("Tag", Tag);
    img[k]->setCursor(lupa());
    m_kresba[k]->Nakresli(Soubor);
}

void PasObrazku::vycistiRam(int k)
{
    m_kresba[k]->Zrus();
    img[k]->setToolTip(QString());
    img[k]->setProperty("Tag", QString());
    img[k]->unsetCursor();
}

void PasObrazku::tlacitka(bool Zacatek, bool Konec)
{
    cmdPrvni->setVisible(Zacatek);
    cmdZpet->setVisible(Zacatek);
    cmdVpred->setVisible(Konec);
    cmdPosledni->setVisible(Konec);
}

void PasObrazku::Nacti()
{
    tmr->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int k = 1; k < Ramu; ++k)
        vycistiRam(k);
    if (!maRadek()) {
        m_inter = 0;
        vycistiRam(0);
        tlacitka(false, false);
        QApplication::restoreOverrideCursor();
        return;
    }
    m_prvni = 0;
    m_inter = klic();
    nastavRam(0, SouborPopisu(), "Popis");
    tlacitka(false, false);
    if (chkPic->isChecked()) {
        // A load never deletes: a picture whose file is missing keeps its row and an empty frame.
        try {
            for (const ObrazekVlastnika &o : NactiObrazky(db(), m_inter, 1, Ramu - 1)) {
                nastavRam(o.Poradi, SouborObrazku(o.PictureName), o.PictureName);
                m_posledni = o.Poradi;
            }
            m_pocet = ::PocetObrazku(db(), m_inter);
            tlacitka(false, m_pocet > Ramu - 1);
        } catch (const KelvorError &) {
            for (int k = 1; k < Ramu; ++k)
                vycistiRam(k);
        }
    }
    QApplication::restoreOverrideCursor();
}

// One position on or back: the frames show the positions PrvniPoradi on, the description
// picture first at position 0.
void PasObrazku::krok(bool Vpred)
{
    m_prvni += Vpred ? 1 : -1;
    m_posledni += Vpred ? 1 : -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QList<ObrazekVlastnika> o = NactiObrazky(db(), m_inter, m_prvni, m_posledni);
        int k = 0;
        if (m_prvni == 0)
            nastavRam(k++, SouborPopisu(), "Popis");
        for (const ObrazekVlastnika &r : o)
            if (k < Ramu)
                nastavRam(k++, SouborObrazku(r.PictureName), r.PictureName);
        while (k < Ramu)
            vycistiRam(k++);
    } catch (const KelvorError &) {
    }
    if (Vpred)
        tlacitka(true, m_posledni < m_pocet);
    else
        tlacitka(m_prvni > 0, true);
    QApplication::restoreOverrideCursor();
}

void PasObrazku::cmdVpred_Click()
{
    krok(true);
}

void PasObrazku::cmdZpet_Click()
{
    krok(false);
}

void PasObrazku::cmdPosledni_Click()
{
    m_prvni = m_pocet - Ramu;
    m_posledni = m_pocet - 1;
    krok(true);
}

void PasObrazku::cmdPrvni_Click()
{
    m_prvni = 1;
    m_posledni = Ramu;
    krok(false);
}

// The list of the picture's menu is made when first asked for: most windows never show it.
void PasObrazku::vytvorNabidku()
{
    lst = new QListWidget(m_host);
    lst->setObjectName("lst");
    lst->resize(tw(1605), tw(750));
    lst->addItems({"Přidat obrázek", "Změnit obrázek", "Smazat Obrázek"});
    lst->setStyleSheet("QListWidget { background: rgb(192, 192, 192); } QListWidget::item { padding: 0px; }");
    lst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lst->setFrameShape(QFrame::NoFrame);
    lst->setMouseTracking(true);
    lst->viewport()->installEventFilter(this);
    lst->installEventFilter(this);
}

void PasObrazku::skryjMenu()
{
    if (lst)
        lst->hide();
    cmdLst->hide();
    QCoreApplication::processEvents();
}

void PasObrazku::img_MouseDown(int Index, Qt::MouseButton Button, QPoint Pozice)
{
    const QString tag = img[Index]->property("Tag").toString();
    if (tag.isEmpty()) {
        skryjMenu();
        Pipni(400, 150);
        return;
    }
    if (Button == Qt::RightButton) {
        if (!upravy()) {
            skryjMenu();
            Pipni(400, 150);
            return;
        }
        if (m_druh == Staty && m_inter == 0) {
            Prompt::MsgBox("Obrázky ke státu lze navést až po uložení.", Prompt::OkOnly, Prompt::Exclamation,
                           m_host->windowTitle());
            return;
        }
        m_menuObrazek = Index;
        m_menuInter = m_inter;
        m_menuPoradi = m_prvni + Index;
        App::SelectedPicture.clear();
        const QPoint p = img[Index]->mapTo(m_host, Pozice);
        if (!lst)
            vytvorNabidku();
        cmdLst->move(p);
        lst->move(p + QPoint(tw(60), tw(30)));
        cmdLst->show();
        cmdLst->raise();
        lst->show();
        lst->raise();
        lst->setFocus();
        lst->setCurrentRow(0);
        return;
    }
    if (tag != "Popis") {
        frmImg f(m_host);
        f.LoadForm(tag);
        return;
    }
    if (klic() == 0) {
        Prompt::MsgBox(m_druh == Katalog ? "Popis zájezdu v katalogu lze navést až po uložení."
                                         : "Popis státu lze navést až po uložení.",
                       Prompt::OkOnly, Prompt::Exclamation, m_host->windowTitle());
        return;
    }
    const int r = PEdit->Row();
    frmPopisKatalogu f(m_host);
    f.setWindowTitle(m_druh == Katalog ? "Popis zájezdu: " + PEdit->TMatrix(r, 1) + "  " + PEdit->TMatrix(r, 2) +
                                             "   " + PEdit->TMatrix(r, 3)
                                       : "Popis státu: " + PEdit->TMatrix(r, 1) + "   " + PEdit->TMatrix(r, 2));
    f.Zobraz(klic(), upravy());
}

// The item under the pointer, Y in twips from the top of the list; on a border the
// selection stays.
void PasObrazku::lst_MouseMove(int Y)
{
    if (Y < 250)
        lst->setCurrentRow(0);
    else if (Y > 250 && Y < 430)
        lst->setCurrentRow(1);
    else if (Y > 430)
        lst->setCurrentRow(2);
}

// The picker's choice in App::SelectedPicture; false when nothing was chosen.
bool PasObrazku::vyberObrazek()
{
    frmNahledy f(m_host);
    f.exec();
    return !App::SelectedPicture.isEmpty();
}

void PasObrazku::lst_MouseDown()
{
    const int polozka = lst->currentRow();
    const int p = m_menuPoradi;
    if (m_menuObrazek == 0 && polozka != 0) {
        Pipni(400, 150);
        return;
    }
    skryjMenu();
    const QString titulek = m_host->windowTitle();
    try {
        switch (polozka) {
        case 0:
            if (m_pocet >= MaxObrazku) {
                Prompt::MsgBox(TextMaxObrazku, Prompt::OkOnly, Prompt::Exclamation, titulek);
                return;
            }
            if (!vyberObrazek())
                return;
            PridejObrazek(db(), m_menuInter, p, App::SelectedPicture);
            Nacti();
            break;
        case 1:
            if (!vyberObrazek())
                return;
            ZmenObrazek(db(), m_menuInter, p, App::SelectedPicture);
            // The strip may have moved on while the picker was open.
            if (m_inter == m_menuInter && m_prvni + m_menuObrazek == p)
                nastavRam(m_menuObrazek, SouborObrazku(App::SelectedPicture), App::SelectedPicture);
            else
                Nacti();
            break;
        case 2:
            SmazObrazek(db(), m_menuInter, p);
            Nacti();
            break;
        }
    } catch (const KelvorError &e) {
        if (e.Description == TextMaxObrazku)
            Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, titulek);
        else
            ChybaUkladani(e.Description, titulek);
    }
}

bool PasObrazku::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (auto *l = qobject_cast<QLabel *>(o); l && img.contains(l)) {
            auto *m = static_cast<QMouseEvent *>(e);
            img_MouseDown(int(img.indexOf(l)), m->button(), m->position().toPoint());
            return true;
        }
        if (lst && o == lst->viewport()) {
            lst_MouseDown();
            return true;
        }
        // A click on the host window outside its controls.
        if (o == m_host)
            skryjMenu();
        break;
    case QEvent::MouseMove:
        if (lst && o == lst->viewport()) {
            lst_MouseMove(int(static_cast<QMouseEvent *>(e)->position().y() * 15));
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (o == lst) {
            lst->hide();
            cmdLst->hide();
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(o, e);
}
