#include "frmImg.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "mainwindow/Oznameni.h"
#include "helpers/Prompt.h"
#include "printing/Obrazky.h"
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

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
}

void frmImg::LoadForm(const QString &pFile)
{
    const Obrazek obraz(SouborObrazku(pFile));
    if (obraz.isNull()) {
        Prompt::MsgBox(obraz.stav() == Obrazek::Stav::Chybi ? "Obrázek nebyl nalezen."
                                                            : "Obrázek " + pFile + " nelze načíst.\n" + obraz.Duvod(),
                       Prompt::OkOnly, Prompt::Exclamation, "Náhled");
        return;
    }
    img->setPixmap(QPixmap::fromImage(obraz.Obraz(obraz.Velikost())));
    img->resize(obraz.Velikost());
    setWindowTitle("Zobrazení:  " + pFile);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// 50 twips left of and 200 twips above the centre of the window; the edges of a larger
// picture fall outside it.
void frmImg::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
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
