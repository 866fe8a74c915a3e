#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include "KelvorEdit.h"
#include "SGrid.h"
#include "helpers/VexExport.h"

class Database;
class QPushButton;

namespace VexEdit {

// The user's own set-up of a grid's columns: which are shown, their captions and alignment.
// The list is a nested grid, one row per column of the calling grid in column order (row
// k + 1 is column k). OK replaces the user's stored layout of the grid in S_Grid.
//
// The grid's command "Nastavení přehledu" runs it so:
//     VexEdit::frmShowHide f(this);
//     f.Zobraz(*this, database);
class VEXEDIT_EXPORT frmShowHide : public QDialog
{
    Q_OBJECT
public:
    explicit frmShowHide(QWidget *parent = nullptr);

    // The whole command: hands the grid's layouts to the dialog, shows it modal and, when a
    // layout was saved, applies it to the grid and raises its ChangeHeader. Returns Zmena.
    bool Zobraz(KelvorEdit &grid, const QSqlDatabase &d);

    // Applies the user's stored layout of the grid: captions, alignment and widths.
    static void PouzijRozlozeni(KelvorEdit &grid, const QSqlDatabase &d);

    // What the calling grid hands over before the dialog is shown.
    void SetData(const QSqlDatabase &d);
    void SetUserControl(KelvorEdit *grid);
    QString UserName;
    QString GridName;
    QList<ColLayout> PoleDefault;   // the host's layout
    QList<ColLayout> PoleZmen;      // the layout in force, widths as shown

    // True when the dialog saved a layout.
    bool Zmena() const { return m_zmena; }

    // Fills the list, then shows the dialog modal.
    int exec() override;

public slots:
    // Konec, Escape and the close box: asks first when the list was changed.
    void reject() override;

private:
    void pripravSeznam();
    void naplnSeznam(const QList<SGrid::Radek> &ulozene);
    void prvniBunka();
    void pridejRadek(const QString &data, int sirka, const QString &zobrazeni, const QString &nazev,
                     const QString &pismeno, bool skryty);
    void zmenaSeznamu();
    void vychoziNastaveni();
    void ok();
    // Raises KelvorError when the database refuses; nothing is written then.
    void uloz();
    Database *databaze() const;

    KelvorEdit *PSHinUC;
    QPushButton *cmdDefault;
    QPushButton *cmdOK;
    QPushButton *cmdKonec;
    QString m_connection;
    QPointer<KelvorEdit> m_grid;
    bool m_zmena = false;
    bool m_zmeneno = false;   // the list was edited since it was loaded or saved
};

} // namespace VexEdit
