/*
 * Makes the catalogue form in a given mode, then hands it the one filter that the call is about,
 * and leaves showing it to the caller. The picture choice differs: it runs its dialog to the end
 * and takes the result from the shared App::SelectedPicture.
 */
#include "Katalog.h"
#include "Otevirani.h"
#include "core/data/Session.h"
#include <QDialog>
#include <memory>

namespace Katalog {

namespace {

const QString Prehled = QStringLiteral("frmKatalog");

} // namespace

bool LzeOtevrit()
{
    return Formulare::JeRegistrovan(Prehled);
}

QWidget *Otevri(Rezim Rezim, bool Kompletni)
{
    QWidget *w = Formulare::Vytvor(Prehled, Rezim);
    if (auto *k = Formulare::Clen<FormKatalog>(w))
        k->setKompletni(Kompletni);
    return w;
}

QWidget *Statu(Rezim Rezim, const QString &Stat)
{
    QWidget *w = Formulare::Vytvor(Prehled, Rezim);
    if (auto *s = Formulare::Clen<FormStat>(w))
        s->setStat(Stat);
    return w;
}

QWidget *Zakaznika(Rezim Rezim, int Zakaznik, const QString &Jmeno)
{
    QWidget *w = Formulare::Vytvor(Prehled, Rezim);
    if (auto *z = Formulare::Clen<FormZakaznik>(w))
        z->setZakaznik(Zakaznik, Jmeno);
    return w;
}

QString VyberNahled()
{
    // Emptied first, so that a dialog closed without a choice does not return the picture of an
    // earlier call.
    App::SelectedPicture.clear();
    std::unique_ptr<QWidget> w(Formulare::Vytvor(QStringLiteral("frmNahledy")));
    if (auto *d = qobject_cast<QDialog *>(w.get()))
        d->exec();
    return App::SelectedPicture;
}

} // namespace Katalog
