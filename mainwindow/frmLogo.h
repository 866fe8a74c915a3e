#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The about box: product, version, notice and contact; closes on OK, Esc or a click
// on the picture or a text.
class frmLogo : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogo(QWidget *parent = nullptr);

    // Places the box by the main window's size and shows it modal.
    void LoadForm();

    QLabel *pic;
    QLabel *lblProductName;
    QLabel *lblVer;
    QLabel *lblPlatform;
    QLabel *lblCopyright;
    QLabel *lblPhone;
    QLabel *VexLink;
    QPushButton *cmdOK;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

// "Verze 3.12.0" from a version text "3.12.0".
QString TextVerze(const QString &Verze);
