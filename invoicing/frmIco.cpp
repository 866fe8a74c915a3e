/*
 * Fills the company picker from the database and places it under the IČO field of the form that
 * opened it, then leaves the modal run to the base class.
 */
#include "frmIco.h"
#include "core/data/Database.h"
#include "invoicing/data/SeznamyVyberu.h"
#include "mainwindow/Oznameni.h"
#include <QCoreApplication>
#include <QTableWidget>

namespace {
frmIco *instance = nullptr;
}

frmIco &frmIco::Instance()
{
    if (!instance) {
        instance = new frmIco;
        // Runs from the application object's destructor, as a widget must not outlive it.
        qAddPostRoutine([] { delete instance; instance = nullptr; });
    }
    return *instance;
}

frmIco::frmIco()
    : VyberZeSeznamu("frmIco", {"IČO", "Název", "", "", "", "", "", "", "", "", ""},
                     {1600, 3000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4905, 2865)
{
    static_assert(VyberFirmy::PocetSloupcu == 11);
}

int frmIco::exec()
{
    Napln(SeznamFirem(db()));
    if (m_source)
        if (const QWidget *ico = m_source->findChild<QWidget *>("txtIcoOdb"))
            move(ico->mapToGlobal(QPoint(tw(150), ico->height())));
    return VyberZeSeznamu::exec();
}
