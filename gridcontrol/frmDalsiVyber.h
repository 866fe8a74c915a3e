#pragma once
#include <QDialog>
#include "helpers/VexExport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace VexEdit {

// Asks for a further condition that extends the current selection with "and" or "or".
class VEXEDIT_EXPORT frmDalsiVyber : public QDialog
{
    Q_OBJECT
public:
    // Polozka: the caption of the column; PopisVyberu: the selection in force.
    frmDalsiVyber(const QString &Polozka, const QString &PopisVyberu, QWidget *parent = nullptr);

    // What "Vybrat" took: the join word "AND" or "OR", the value and the operator; all
    // stay empty after "Konec".
    QString Spojka;
    QString Hodnota;
    QString Operator;

private:
    QLabel *lblOld;
    QComboBox *cmbZmena;
    QLabel *lbl;
    QComboBox *cmb;
    QLineEdit *txt;
    QPushButton *cmd;
    QPushButton *cmdEnd;
};

} // namespace VexEdit
