#include "Fakturace.h"
#include "Clenove.h"
#include "Formulare.h"
#include <QDialog>
#include <memory>

namespace Fakturace {

QWidget *Otevri(int Inter, Faktura Rezim)
{
    QWidget *w = Formulare::Vytvor(QStringLiteral("frmFaktura"));
    if (auto *f = dynamic_cast<FormFunkce *>(w))
        f->setRezim(Rezim);
    if (auto *a = dynamic_cast<FormAktualizace *>(w))
        a->Aktualizace(Inter);
    return w;
}

bool LzeRozbor()
{
    return Formulare::JeRegistrovan(QStringLiteral("frmRozFak"));
}

void UkazRozbor(Rozbor Druh, int Inter, QWidget *Nad)
{
    std::unique_ptr<QWidget> w(Formulare::Vytvor(QStringLiteral("frmRozFak")));
    auto *f = dynamic_cast<FormFunkce *>(w.get());
    auto *rozbor = dynamic_cast<FormRozbor *>(w.get());
    auto *d = qobject_cast<QDialog *>(w.get());
    if (!f || !rozbor || !d)
        return;
    f->setRezim(Druh);
    rozbor->setInter(Inter);
    d->setParent(Nad, d->windowFlags());
    d->exec();
}

} // namespace Fakturace
