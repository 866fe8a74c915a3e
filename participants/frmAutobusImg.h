#pragma once
#include "printing/Obrazky.h"
#include <QDialog>

class KresbaNahledu;
class QAction;
class QLabel;
class QMenuBar;

// "Zobrazení autobusu": the photo assigned to a tour's bus, stretched to the window. "Zobrazeni
// 1:1" sizes the window to the picture; "Zrušit přiřazení" clears the assignment. A click on the
// picture, Esc or Enter closes it.
class frmAutobusImg : public QDialog
{
    Q_OBJECT
public:
    explicit frmAutobusImg(QWidget *parent = nullptr);

    QLabel *img;
    QAction *MnuNormal, *mnuZrus;

    // Loads the picture Soubor of the folder "img" and shows the window modal; a picture
    // refused at once is said and no window shows.
    void LoadForm(const QString &Soubor, int InterKat);
    // Starts the picture; false after saying why it is refused. It is read off the window's
    // thread: the window shows a waiting card until it is drawn, and a picture found too large
    // only by its conversion gets the placeholder that names it.
    bool Nacti(const QString &Soubor, int InterKat);
    void MnuNormal_Click();
    void mnuZrus_Click();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void rozmisti();

    QMenuBar *m_menu;
    int m_interKat = 0;
    KresbaNahledu *m_kresba;
    Obrazek m_obrazek;   // once read
};
