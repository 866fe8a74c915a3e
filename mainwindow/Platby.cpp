#include "Platby.h"
#include "Clenove.h"
#include "Formulare.h"

namespace Platby {

QWidget *Otevri(int Inter, Rezim Rezim)
{
    QWidget *w = Formulare::Vytvor(QStringLiteral("frmPlatby"));
    if (auto *f = dynamic_cast<FormFunkce *>(w))
        f->setRezim(Rezim);
    if (auto *p = dynamic_cast<FormPlatby *>(w))
        p->NactiPlatby(Inter);
    return w;
}

} // namespace Platby
