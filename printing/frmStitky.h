#pragma once
#include "mainwindow/Dialog.h"
#include "core/data/ZamkyStanic.h"
#include "printing/data/ArchStitku.h"

class QCheckBox;
class QFrame;
class QPushButton;
class QSpinBox;

// "Štítky": the geometry of the label sheet on which addresses are printed, in whole
// millimetres, shown on a sketch of the sheet's top-left corner. Opened modal under the
// lock "NT", which it gives back when it closes.
class frmStitky : public Dialog
{
    Q_OBJECT
public:
    explicit frmStitky(QWidget *parent = nullptr);

    QSpinBox *txtSH, *txtSL, *txtSpaceT, *txtSpaceL, *txtSpaceH, *txtSpaceV, *txtWidth, *txtHeight;
    QCheckBox *chk;
    QFrame *Lin[4];
    QPushButton *cmdSave, *cmdOK, *cmdKonec;

    bool Zmeneno() const override { return m_zmeneno; }

protected:
    void UvolniZamek() override;

private:
    bool UlozStitky(bool quiet);
    void chk_Click();
    // The sheet as the boxes show it.
    ArchStitku zobrazeno() const;

    ZamekFunkce m_zamek;   // the one its opener took
    ArchStitku m_zobrazeno;   // what the boxes showed of the stored row, or of the last save
    bool m_zmeneno = false;
};
