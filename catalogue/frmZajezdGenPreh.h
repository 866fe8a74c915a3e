#pragma once
#include "mainwindow/Dialog.h"
#include <QStringList>
#include "catalogue/data/SerieZajezdu.h"

class KelvorEdit;
class QPushButton;

// The review of a generated series: one tour per row, which the user may correct or delete;
// "&Uložit zájezdy" inserts the tours with the beds of the ticked accommodations and closes.
class frmZajezdGenPreh : public Dialog
{
    Q_OBJECT
public:
    // The series' parameters, the kind of its tours and the accommodations ticked.
    frmZajezdGenPreh(const ParametrySerie &Parametry, const QString &Typ, const QStringList &Ubytovani,
                     QWidget *parent = nullptr);

    KelvorEdit *PEdit;
    QPushButton *cmdSave, *cmdEnd;

    bool Zmeneno() const override { return bZmena; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void NastavSloupce();
    void GenerujZajezdy(const ParametrySerie &Parametry);
    void cmdSave_Click();

    QString m_typ;
    QStringList m_ubytovani;
    bool bZmena = false;
};
