#pragma once
#include <QDialog>
#include <memory>
#include "helpers/VexExport.h"

class GridData;
class QPrinter;
class QPushButton;

namespace VexEdit {

class NahledStran;

// The grid's print preview: lays the grid's rows out as a plain report, shows it page by
// page, and prints it. The same layout draws the preview pages and the printed pages.
class VEXEDIT_EXPORT frmTisk : public QDialog
{
    Q_OBJECT
public:
    explicit frmTisk(QWidget *parent = nullptr);
    ~frmTisk() override;

    // Read and written by the settings dialog.
    int DefPismo = 10;      // report font size in points
    int DefOrient = 1;      // 1 portrait, 2 landscape
    QString DefNadpis;      // heading; the host's caption when empty

    // Keeps the grid, lays it out and shows the preview modal.
    void Tisk(const GridData &grid);
    // Keeps the grid and lays the preview out without showing it.
    void Nahled(const GridData &grid);

    // The printer whose printable area is the report's page.
    QPrinter &Tiskarna() { return *m_printer; }
    int PocetStranek() const;
    int AktualniStranka() const;

private:
    void VytiskniSestavu(bool tisk);
    bool VyberTiskarnu();
    void NastavOrientaci();
    void cmdNastav_Click();
    void cmdTisk_Click();

    const GridData *m_grid = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    int m_rozsahOd = 0;             // page range of the last print dialog; 0 before the first
    int m_rozsahDo = 0;

    NahledStran *m_nahled;
    QPushButton *cmdNastav;
    QPushButton *cmdTisk;
    QPushButton *cmdKonec;
};

} // namespace VexEdit
