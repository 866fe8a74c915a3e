#include "SystemTest.h"
#include "gridcontrol/KelvorEdit.h"
#include "Session.h"
#include <QLabel>
#include <QMdiSubWindow>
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

    // The forms are windows of the MDI area; at their least height one keeps only its title
    // bar and frame.
    App::VyskaTitulku = vyskaTitulku(QMdiSubWindow().minimumSizeHint().height() * 15);
}

int SystemTest::vyskaTitulku(int nejmensiVyskaTwips)
{
    if (nejmensiVyskaTwips <= 0)
        return 0;
    return nejmensiVyskaTwips - 405;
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
