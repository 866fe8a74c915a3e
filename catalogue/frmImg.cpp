#include "frmImg.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "mainwindow/Oznameni.h"
#include "helpers/Prompt.h"
#include "printing/KresbaNahledu.h"
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

frmImg::frmImg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmImg");
    setWindowTitle("Zobrazení");
    setModal(true);
    img = new QLabel(this);
    img->setObjectName("img");
    img->setToolTip("Kliknutím na obrázek se zavře náhled");
    img->installEventFilter(this);
    m_kresba = new KresbaNahledu(img, KresbaNahledu::Prednostne);
    connect(m_kresba, &KresbaNahledu::Nacteno, this, [this](const Obrazek &Obraz) {
        img->setPixmap(QPixmap::fromImage(Obraz.Obraz()));
        img->resize(Obraz.Obraz().size());
        umisti();
    });
}

void frmImg::LoadForm(const QString &pFile)
{
    if (!Nacti(pFile))
        return;
    // What a window manager gives a maximized window, also without one.
    setGeometry(screen()->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

bool frmImg::Nacti(const QString &pFile)
{
    const QString cesta = SouborObrazku(pFile);
    if (const auto o = Obrazek::Odmitnuty(cesta)) {
        Prompt::MsgBox(o->stav() == Obrazek::Stav::Chybi ? "Obrázek nebyl nalezen."
                                                         : "Obrázek " + pFile + " nelze načíst.\n" + o->Duvod(),
                       Prompt::OkOnly, Prompt::Exclamation, "Náhled");
        return false;
    }
    img->resize(tw(6000), tw(4500));
    // The picture at its own size, of which a larger one shows only the part around its centre
    // that the screen holds: that part is all that is decoded for it.
    const QSize obrazovka = screen()->availableGeometry().size() + QSize(tw(100), tw(400));
    m_kresba->Nacti(cesta, {Misto::Zobrazeni, obrazovka});
    umisti();
    setWindowTitle("Zobrazení:  " + pFile);
    return true;
}

void frmImg::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    umisti();
}

// 50 twips left of and 200 twips above the centre of the window; the edges of a larger
// picture fall outside it.
void frmImg::umisti()
{
    img->move((width() - img->width()) / 2 - tw(50), (height() - img->height()) / 2 - tw(200));
}

bool frmImg::eventFilter(QObject *o, QEvent *e)
{
    if (o == img && e->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmImg::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        break;
    default:
        e->accept();
    }
}
