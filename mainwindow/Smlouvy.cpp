#include "Smlouvy.h"
#include "Clenove.h"
#include "Formulare.h"

namespace Smlouvy {

QWidget *Nova(int Zajezd, const QString &Stat)
{
    QWidget *w = Formulare::Vytvor(QStringLiteral("frmPrihlaska"));
    if (auto *f = dynamic_cast<FormFunkce *>(w))
        f->setRezim(Rezim::Nova);
    if (auto *s = dynamic_cast<FormStat *>(w); s && !Stat.isNull())
        s->setStat(Stat);
    if (auto *z = dynamic_cast<FormZajezd *>(w))
        z->setZajezd(Zajezd);
    return w;
}

QWidget *Smlouva(int Inter, Rezim Rezim)
{
    QWidget *w = Formulare::Vytvor(QStringLiteral("frmPrihlaska"));
    if (auto *f = dynamic_cast<FormFunkce *>(w))
        f->setRezim(Rezim);
    if (auto *a = dynamic_cast<FormAktualizace *>(w))
        a->Aktualizace(Inter);
    return w;
}

QWidget *ProsleZajezdu(int Zajezd)
{
    QWidget *w = Formulare::Vytvor(QStringLiteral("frmRezervaceProsle"));
    if (auto *f = dynamic_cast<FormFunkce *>(w))
        f->setRezim(Prosle::Zajezdu);
    if (auto *n = dynamic_cast<FormNastav *>(w))
        n->Nastav(Zajezd);
    return w;
}

QWidget *PrehledZajezdu(int Zajezd, QWidget *Existujici)
{
    QWidget *w = Existujici ? Existujici : Formulare::Vytvor(QStringLiteral("frmSmlouvy"));
    if (auto *f = dynamic_cast<FormFunkce *>(w))
        f->setRezim(Prehled::Smlouvy);
    if (auto *z = dynamic_cast<FormZajezd *>(w))
        z->setZajezd(Zajezd);
    return w;
}

QWidget *Rezervace(int Zajezd)
{
    QWidget *w = Formulare::Vytvor(QStringLiteral("frmRezervace"));
    if (auto *a = dynamic_cast<FormAktualizace *>(w))
        a->Aktualizace(Zajezd);
    if (auto *f = dynamic_cast<FormFunkce *>(w))
        f->setRezim(RezimRezervaci::Uprava);
    return w;
}

} // namespace Smlouvy
