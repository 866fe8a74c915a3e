#include "Katalog.h"
#include "Clenove.h"
#include "Formulare.h"

namespace Katalog {

namespace {

QWidget *vytvor(Rezim Rezim)
{
    QWidget *w = Formulare::Vytvor(QStringLiteral("frmKatalog"));
    if (auto *f = dynamic_cast<FormFunkce *>(w))
        f->setRezim(Rezim);
    return w;
}

} // namespace

bool LzeOtevrit()
{
    return Formulare::JeRegistrovan(QStringLiteral("frmKatalog"));
}

QWidget *Otevri(Rezim Rezim, bool Kompletni)
{
    QWidget *w = vytvor(Rezim);
    if (auto *k = dynamic_cast<FormKatalog *>(w))
        k->setKompletni(Kompletni);
    return w;
}

QWidget *Statu(Rezim Rezim, const QString &Stat)
{
    QWidget *w = vytvor(Rezim);
    if (auto *s = dynamic_cast<FormStat *>(w))
        s->setStat(Stat);
    return w;
}

QWidget *Zakaznika(Rezim Rezim, int Zakaznik, const QString &Jmeno)
{
    QWidget *w = vytvor(Rezim);
    if (auto *z = dynamic_cast<FormZakaznik *>(w))
        z->setZakaznik(Zakaznik, Jmeno);
    return w;
}

} // namespace Katalog
