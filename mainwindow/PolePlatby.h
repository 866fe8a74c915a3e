#pragma once
#include <QPalette>

class QLabel;
class QLineEdit;
class QWidget;

// The fields of the payment dialogs (frmPlatba, frmZaplaceno), made alike.

// A caption named Jmeno.
QLabel *PopisPole(QWidget *Okno, const char *Jmeno, const QString &Text);

// A box named Jmeno of what the clerk reads and does not type: read only, on the background of
// the role Pozadi (the one that is grey in the dialog, whose own background may be coloured),
// taking the focus as Fokus says.
QLineEdit *PoleUdaje(QWidget *Okno, const char *Jmeno, QPalette::ColorRole Pozadi, Qt::FocusPolicy Fokus);
