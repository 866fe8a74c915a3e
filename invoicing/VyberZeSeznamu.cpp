/*
 * Shows a frameless modal list and hands back the row picked from it. Napln fills the grid and
 * sets the current row, Vyber ends the dialog with a choice and reject without one, and Radek then
 * reads the cells. The same object serves many showings, so the flag and the last position outlive
 * each one.
 */
#include "VyberZeSeznamu.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/ProstaMrizka.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

VyberZeSeznamu::VyberZeSeznamu(const char *Jmeno, const QStringList &Sloupce, const QList<int> &Sirky, int SirkaTw,
                               int VyskaTw)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(Jmeno);
    setModal(true);
    flg = ProstaMrizka("flg", Sloupce, this);
    flg->setSelectionBehavior(QAbstractItemView::SelectRows);
    flg->horizontalHeader()->setStretchLastSection(false);
    // A width of 0 hides the column but keeps its cells, so Radek still returns them at their
    // index.
    for (int c = 0; c < Sirky.size(); ++c) {
        flg->setColumnHidden(c, Sirky[c] == 0);
        flg->setColumnWidth(c, tw(Sirky[c]));
    }
    // The grid has the focus and gets the keys first, so Enter is caught here before the grid
    // handles it.
    flg->installEventFilter(this);
    connect(flg, &QTableWidget::cellDoubleClicked, this, &VyberZeSeznamu::Vyber);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(flg);
    setFixedSize(tw(SirkaTw), tw(VyskaTw));
}

void VyberZeSeznamu::Napln(const QList<QStringList> &Radky)
{
    // Dropping every row also drops the current cell, so an empty list leaves currentRow at -1,
    // which Vyber refuses.
    flg->setRowCount(0);
    for (const QStringList &r : Radky)
        PridejRadek(flg, r);
    // The last choice is kept as a position, not as a value: after row 7, a list of 5 rows starts
    // at row 0.
    if (!Radky.isEmpty())
        flg->setCurrentCell(m_posledni < Radky.size() ? m_posledni : 0, 0);
    flg->setFocus();
}

QStringList VyberZeSeznamu::Radek() const
{
    // Reads the row current at the call, so the caller takes it before the next Napln.
    QStringList r;
    for (int c = 0; c < flg->columnCount(); ++c)
        r << TextBunky(flg, flg->currentRow(), c);
    return r;
}

void VyberZeSeznamu::Vyber()
{
    // An empty list has nothing to hand back.
    if (flg->currentRow() < 0)
        return;
    m_selected = true;
    m_posledni = flg->currentRow();
    accept();
}

void VyberZeSeznamu::reject()
{
    // Clears the choice of an earlier showing, which Selected would otherwise still report.
    m_selected = false;
    QDialog::reject();
}

bool VyberZeSeznamu::eventFilter(QObject *o, QEvent *e)
{
    if (o == flg && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Vyber();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
