/*
 * Creates the registered payments form, sets its mode and only then loads the payments of Inter;
 * without a form, does neither.
 */
#include "Platby.h"
#include "Otevirani.h"

namespace Platby {

namespace {

const QString Prehled = QStringLiteral("frmPlatby");

} // namespace

bool LzeOtevrit()
{
    return Formulare::JeRegistrovan(Prehled);
}

QWidget *Otevri(int Inter, Rezim Rezim)
{
    QWidget *w = Formulare::Vytvor(Prehled, Rezim);
    if (auto *p = Formulare::Clen<FormPlatby>(w))
        p->NactiPlatby(Inter);
    return w;
}

} // namespace Platby
