#pragma once
#include <QDialog>
#include "helpers/VexExport.h"

class GridData;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace VexEdit {

// The small window that exports the grid into a spreadsheet workbook, with its progress and
// a stop button. The finished workbook is opened in the user's spreadsheet program.
class VEXEDIT_EXPORT frmStatus : public QDialog
{
    Q_OBJECT
public:
    explicit frmStatus(QWidget *parent = nullptr);

    // Keeps the grid and shows the window modal; the export starts once it shows and the
    // window closes when the export ends.
    void Init(const GridData &grid);

    void SaveToXLS();
    void UpdateText(const QString &Value);
    // The progress bar; with fBorderCase false 0 % shows as 1 % and 100 % as 99 %.
    void UpdateStatus(double sngPercent, bool fBorderCase);

    // The workbook that the last export wrote; empty when it wrote none.
    QString Soubor() const { return m_soubor; }

protected:
    // Escape stops the export as the stop button does; the window closes when it has ended.
    void reject() override { m_stop = true; }
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    const GridData *m_grid = nullptr;
    bool m_stop = false;
    QString m_soubor;
    QLabel *lblStatus;
    QProgressBar *picStatus;
    QPushButton *cmdStop;
    QTimer *tmr;
};

} // namespace VexEdit
