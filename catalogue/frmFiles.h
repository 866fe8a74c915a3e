#pragma once
#include <QDialog>

class KresbaNahledu;
class QLabel;
class QListWidget;
class QPushButton;

// The pictures of the folder "img" by name, with a preview: "Vybrat" or a double click leaves
// the selected name in App::SelectedPicture ("" when none is selected) and closes the list;
// "Konec" closes it and leaves SelectedPicture as it was.
class frmFiles : public QDialog
{
    Q_OBJECT
public:
    explicit frmFiles(QWidget *parent = nullptr);

    QListWidget *flb;
    QLabel *img;
    QPushButton *cmdVybrat, *cmdEnd;

private:
    void flb_Click();
    void vyber();

    KresbaNahledu *m_kresba;   // the preview, drawn off the window's thread
};
