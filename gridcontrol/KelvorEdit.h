#pragma once
#include <QWidget>
#include "VexExport.h"

// The editable grid that the program's registers, lists and editors host.
class VEXEDIT_EXPORT KelvorEdit : public QWidget
{
    Q_OBJECT
public:
    explicit KelvorEdit(QWidget *parent = nullptr);
};
