#include "SystemTest.h"
#include "gridcontrol/KelvorEdit.h"
#include "core/data/Session.h"
#include <QLabel>
#include <QVBoxLayout>

SystemTest::SystemTest(QWidget *parent) : QWidget(parent)
{
    setObjectName("SystemTest");
    setWindowTitle("Test kompatibility komponent");
    auto *VexLink1 = new QLabel(this);
    VexLink1->setObjectName("VexLink1");
    VexLink1->setOpenExternalLinks(true);
    auto *KelvorEdit1 = new KelvorEdit(this);
    KelvorEdit1->setObjectName("KelvorEdit1");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(VexLink1);
    layout->addWidget(KelvorEdit1);

    // The forms' layouts place their controls inside the frame of their MDI sub-window, below
    // its title bar, whatever its height: no form has an offset to correct.
    App::VyskaTitulku = 0;
}

bool KomponentyVPoradku()
{
    try {
        SystemTest test;
    } catch (...) {
        return false;
    }
    return true;
}

void RegistrujKomponentu(const QString &)
{
}
