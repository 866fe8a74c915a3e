#include "frmUcet.h"
#include "core/Database.h"
#include "invoicing/data/SeznamyVyberu.h"
#include "mainwindow/Oznameni.h"
#include <QCoreApplication>

namespace {
frmUcet *instance = nullptr;
}

frmUcet &frmUcet::Instance()
{
    if (!instance) {
        instance = new frmUcet;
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
    int left = LPos - (FromLeftToRight ? width() : 0);
    const int hlavni = Source ? Source->window()->frameGeometry().left() : 0;
    if (Source && left < hlavni)
        left = hlavni + tw(100);
    move(left, TPos);
    exec();
}
