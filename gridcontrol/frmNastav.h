#pragma once
#include <QDialog>
#include "helpers/VexExport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace VexEdit {

class frmTisk;

// Print settings of the grid's preview: font size, orientation and heading. It reads the
// preview's settings when it opens and writes them back only on OK.
class VEXEDIT_EXPORT frmNastav : public QDialog
{
    Q_OBJECT
public:
    explicit frmNastav(frmTisk &nahled);

    // The sizes the dialog offers; only these are accepted.
    static const QList<int> &Velikosti();

private:
    void ZobrazObrazek();
    void cmdOK_Click();

    frmTisk &m_nahled;
    QComboBox *cmbPismo;
    QRadioButton *opt0;
    QRadioButton *opt1;
    QLabel *pic;
    QLineEdit *txtNadpis;
};

} // namespace VexEdit
