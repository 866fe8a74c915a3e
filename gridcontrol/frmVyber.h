#pragma once
#include <QDialog>
#include "helpers/VexExport.h"

class QComboBox;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace VexEdit {

// Asks for a condition on one column of the grid: an operator and a value.
class VEXEDIT_EXPORT frmVyber : public QDialog
{
    Q_OBJECT
public:
    // Polozka: the caption of the column.
    explicit frmVyber(const QString &Polozka, QWidget *parent = nullptr);

    // What "Vybrat" took; both stay empty after "Konec".
    QString Hodnota;
    QString Operator;

private:
    QLabel *lbl;
    QComboBox *cmb;
    QLineEdit *txt;
    QPushButton *cmd;
    QPushButton *cmdEnd;
};

// The operators of a condition, in the order the lists offer them.
QStringList OperatoryVyberu();

// The controls that both selection dialogs share: the column caption, the operator and the
// value in the frame fra, and the buttons "Vybrat" and "Konec".
struct OvladaniVyberu
{
    QLabel *lbl;
    QComboBox *cmb;
    QLineEdit *txt;
    QPushButton *cmd;
    QPushButton *cmdEnd;
    QLayout *tlacitka;  // the row of the two buttons, for the dialog's layout
};
OvladaniVyberu vytvorOvladaniVyberu(QDialog *dialog, QWidget *fra, const QString &Polozka);

} // namespace VexEdit
