#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The selection condition of the column menu: shows the column's caption, lets the user
// pick an operator and type a value, and hands both back in VyberOperator and
// VyberHodnota when the user confirms.
class frmVyber : public QDialog
{
    Q_OBJECT
public:
    explicit frmVyber(QWidget *parent = nullptr);

    QLabel *lbl;
    QComboBox *cmb;
    QLineEdit *txt;
    QPushButton *cmd;
    QPushButton *cmdEnd;

private:
    void cmd_Click();
};
