#pragma once
#include <QDialog>
#include "participants/data/Ucastnici.h"

class QPlainTextEdit;

// "Seznam zákazníků": the travellers of a tour as plain text in fixed-width columns, for the
// user to copy. Esc closes it.
class frmExportZakazniku : public QDialog
{
    Q_OBJECT
public:
    explicit frmExportZakazniku(QWidget *parent = nullptr);

    QPlainTextEdit *txt;

    // Builds the list of the tour under the participants window's header and shows it modal.
    void Zobraz(int Zajezd, const HlavickaZajezdu &Hlavicka);
};
