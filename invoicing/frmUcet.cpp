/*
 * Fills the shared account list, widens it to its contents and shows it modal beside a given
 * point. Instance() creates the list on first use; ZobrazUcty() refills it for every showing.
 */
#include "frmUcet.h"
#include "core/data/Database.h"
#include "invoicing/data/SeznamyVyberu.h"
#include "mainwindow/Oznameni.h"
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace {
frmUcet *instance = nullptr;
}

frmUcet &frmUcet::Instance()
{
    if (!instance) {
        instance = new frmUcet;
        // Deleted while the application object is being destroyed, since a widget must not outlive
        // it.
        qAddPostRoutine([] { delete instance; instance = nullptr; });
    }
    return *instance;
}

frmUcet::frmUcet()
    : VyberZeSeznamu("frmUcet", {"Předč.", "Účet", "Banka", "Název banky", "", ""}, {650, 1200, 650, 3150, 0, 0}, 5700,
                     2865)
{
    static_assert(VyberUctu::PocetSloupcu == 6);
}

void frmUcet::ZobrazUcty(QWidget *Source, bool Majitel, int LPos, int TPos, bool FromLeftToRight)
{
    Q_UNUSED(Majitel);
    Napln(UctyMajitele(db()));
    // Account numbers and bank names are as long as they are: each column at least as wide as
    // its contents, and the list as wide as its columns.
    int sirka = 2 * flg->frameWidth() + flg->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < flg->columnCount(); ++c) {
        if (flg->isColumnHidden(c))
            continue;
        const int pred = flg->columnWidth(c);
        flg->resizeColumnToContents(c);
        flg->setColumnWidth(c, std::max(pred, flg->columnWidth(c)));
        sirka += flg->columnWidth(c);
    }
    setFixedWidth(std::max(width(), sirka));
    // Uses the width just set, so it has to follow the resizing. With LPos 300 and a width of 400
    // the left edge would be -100; a main window starting at 0 moves it to tw(100).
    int left = LPos - (FromLeftToRight ? width() : 0);
    const int hlavni = Source ? Source->window()->frameGeometry().left() : 0;
    if (Source && left < hlavni)
        left = hlavni + tw(100);
    move(left, TPos);
    exec();
}
