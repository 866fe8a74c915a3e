#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class KresbaNahledu;
class QFrame;
class QLabel;
class QPushButton;

// The picture picker: the files of the folder "img" as pages of 20 thumbnails. A double
// click on one, or a name chosen in the file list (frmFiles), leaves its file name in
// App::SelectedPicture and closes the picker; "Konec" leaves SelectedPicture as it was. The
// caller empties SelectedPicture and shows a new picker modal.
class frmNahledy : public QDialog
{
    Q_OBJECT
public:
    explicit frmNahledy(QWidget *parent = nullptr);

    // The thumbnails made so far, as many as the first page needed.
    QList<QLabel *> img;
    QFrame *fra;
    QPushButton *cmdZpet, *cmdFile, *cmdEnd, *cmdVpred;

    static constexpr int NaStranu = 20;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void nactiStranu(int Prvni);
    void cmdVpred_Click();
    void cmdZpet_Click();
    void cmdFile_Click();

    QWidget *m_plocha;
    QStringList m_soubory;  // the folder's files by name
    int m_prvni = 0;         // the first file of the page shown
    int m_posledni = -1;     // the last file placed on it
    QList<KresbaNahledu *> m_kresba;   // each thumbnail's picture, drawn off the window's thread
};
