/*
 * Shows one picture in a window and scales it to the window's size. LoadForm calls Nacti, which
 * refuses a bad file at once or hands it to KresbaNahledu; the Nacteno signal later delivers the
 * picture. m_obrazek is null until then, and the resizing and the 1:1 command check for that. Each
 * new size is drawn from m_obrazek, not from the pixmap on the label.
 */
#include "frmAutobusImg.h"
#include "catalogue/data/ObrazkyKatalogu.h"
#include "core/data/Database.h"
#include "helpers/Prompt.h"
#include "mainwindow/Oznameni.h"
#include "participants/data/Autobusy.h"
#include "printing/KresbaNahledu.h"
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>

frmAutobusImg::frmAutobusImg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmAutobusImg");
    setWindowTitle("Zobrazení autobusu");
    m_menu = new QMenuBar(this);
    MnuNormal = m_menu->addAction("Zobrazeni 1:1", this, &frmAutobusImg::MnuNormal_Click);
    mnuZrus = m_menu->addAction("Zrušit přiřazení", this, &frmAutobusImg::mnuZrus_Click);
    img = new QLabel(this);
    img->setObjectName("img");
    img->setScaledContents(true);
    // A QLabel has no signal for a click, so eventFilter watches for the released button.
    img->installEventFilter(this);
    m_kresba = new KresbaNahledu(img, KresbaNahledu::Prednostne);
    connect(m_kresba, &KresbaNahledu::Nacteno, this, [this](const Obrazek &Obraz) {
        m_obrazek = Obraz;
        img->setPixmap(QPixmap::fromImage(m_obrazek.Obraz(img->size())));
    });
    resize(tw(9600), tw(7200));
}

bool frmAutobusImg::Nacti(const QString &Soubor, int InterKat)
{
    m_interKat = InterKat;
    // Only a plain name of the folder "img" is opened; any other is a file that is not there.
    const QString cesta = SouborObrazku(Soubor);
    // Holds a value only when the file is refused. A missing file gets its own text; other
    // refusals add the reason from Duvod.
    if (const auto o = Obrazek::Odmitnuty(cesta)) {
        const QString popis = o->stav() == Obrazek::Stav::Chybi
                                  ? "Soubor " + Soubor + " nebyl nalezen."
                                  : "Soubor " + Soubor + " nelze načíst jako obrázek.\n" + o->Duvod();
        Prompt::MsgBox("Při zobrazení náhledu došlo k chybě.\n" + popis, Prompt::OkOnly, Prompt::Exclamation,
                       windowTitle());
        return false;
    }
    // Drops an earlier picture, so that a resize during the reading does not draw it over the
    // waiting card.
    m_obrazek = Obrazek();
    rozmisti();   // the waiting card at the picture's size, before the window shows
    // Drawn for the largest the window can be, so that a metafile stays sharp at any size of it.
    m_kresba->Nacti(cesta, {Misto::Obrazovka, screen()->availableGeometry().size()});
    return true;
}

void frmAutobusImg::LoadForm(const QString &Soubor, int InterKat)
{
    if (Nacti(Soubor, InterKat))
        exec();
}

void frmAutobusImg::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    rozmisti();
    // Drawn anew from the kept picture, so shrinking and then enlarging the window does not blur
    // it.
    if (!m_obrazek.isNull())
        img->setPixmap(QPixmap::fromImage(m_obrazek.Obraz(img->size())));
}

// The menu on top, the picture over the rest of the window.
void frmAutobusImg::rozmisti()
{
    // The menu bar is in no layout, so its height is taken from its size hint; MnuNormal_Click
    // adds the same height.
    const int nahore = m_menu->sizeHint().height();
    m_menu->setGeometry(0, 0, width(), nahore);
    img->setGeometry(0, nahore, width(), height() - nahore);
}

void frmAutobusImg::MnuNormal_Click()
{
    if (m_obrazek.isNull())
        return;   // not read yet
    // With a picture of 800 by 600 and a menu 22 high, the window becomes 800 by 622 and rozmisti
    // leaves the label 600.
    const QSize s = m_obrazek.Velikost();
    resize(s.width(), s.height() + m_menu->sizeHint().height());
}

void frmAutobusImg::mnuZrus_Click()
{
    if (Prompt::MsgBox("Zrušit přiřazení náhledu u autobusu?", Prompt::YesNo, Prompt::NoIcon, windowTitle())
        != Prompt::Yes)
        return;
    try {
        PriradFoto(db(), m_interKat, QString());
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        // After an error the window stays open, so the clerk can try again.
        return;
    }
    accept();
}

void frmAutobusImg::keyPressEvent(QKeyEvent *e)
{
    // Esc is handled here too, so it accepts the dialog like Enter, where QDialog would reject it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmAutobusImg::eventFilter(QObject *o, QEvent *e)
{
    if (o == img && e->type() == QEvent::MouseButtonRelease)
        accept();
    // The event goes on to the base class even when the window is closing.
    return QDialog::eventFilter(o, e);
}
