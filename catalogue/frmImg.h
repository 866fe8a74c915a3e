#pragma once
#include <QDialog>

class KresbaNahledu;
class QLabel;

// One picture of the folder "img" at its own size, centred on a maximized window of its own;
// a larger picture is cut off at the edges. A click on the picture, Esc or Enter closes it.
class frmImg : public QDialog
{
    Q_OBJECT
public:
    explicit frmImg(QWidget *parent = nullptr);

    // Shows the picture of the file name modal until the window closes. A file that is not
    // there gives "Obrázek nebyl nalezen.", one that cannot be read or drawn says so with its
    // name and why; neither opens the window.
    void LoadForm(const QString &pFile);
    // Starts the picture: false after the message of a file refused at once. The picture is
    // read off the window's thread: the window shows a waiting card until it is drawn, and a
    // picture found too large only by its conversion gets the placeholder that names it.
    bool Nacti(const QString &pFile);

    QLabel *img;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void umisti();

    KresbaNahledu *m_kresba;
};
