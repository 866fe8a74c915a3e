#pragma once
#include <QDialog>
#include "helpers/VexExport.h"

namespace VexEdit {

// Shows the sum of a number column; the user closes it with its close box.
class VEXEDIT_EXPORT frmSuma : public QDialog
{
    Q_OBJECT
public:
    frmSuma(const QString &Polozka, const QString &Suma, QWidget *parent = nullptr);
};

} // namespace VexEdit
