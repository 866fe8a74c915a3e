/*
 * Opens the invoicing forms by their registered names, so callers need no form class, and sets
 * each one through the interfaces it implements.
 */
#include "Fakturace.h"
#include "Otevirani.h"
#include <QDialog>
#include <memory>

namespace Fakturace {

QWidget *Otevri(int Inter, Faktura Rezim)
{
    QWidget *w = Formulare::Vytvor(QStringLiteral("frmFaktura"), Rezim);
    if (auto *a = Formulare::Clen<FormAktualizace>(w))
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
    auto *f = Formulare::Clen<FormFunkce>(w.get());
    auto *rozbor = Formulare::Clen<FormRozbor>(w.get());
    auto *d = qobject_cast<QDialog *>(w.get());
    if (!f || !rozbor || !d)
        return;
    f->setRezim(Druh);
    rozbor->setInter(Inter);
    // The dialog's own flags are passed along because setParent() without them would make it a
    // plain child widget instead of a window.
    d->setParent(Nad, d->windowFlags());
    d->exec();
}

} // namespace Fakturace
