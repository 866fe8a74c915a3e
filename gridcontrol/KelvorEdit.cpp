#include "KelvorEdit.h"

KelvorEdit::KelvorEdit(QWidget *parent) : QWidget(parent)
{
}
