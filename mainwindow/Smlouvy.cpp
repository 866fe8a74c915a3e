/*
 * Opens the contract and reservation forms by their registered names, without knowing their
 * classes. Each opener obtains a form from Formulare, asks through Clen whether it offers a given
 * interface, and passes the tour, contract or mode through it. A form lacking an interface is
 * still returned, just without that setting. Showing the form is left to the caller.
 */
#include "Smlouvy.h"
#include "Otevirani.h"

namespace Smlouvy {

namespace {

const QString Editor = QStringLiteral("frmPrihlaska");
const QString PrehledSmluv = QStringLiteral("frmSmlouvy");
const QString Rezervaci = QStringLiteral("frmRezervace");
const QString ProslychRezervaci = QStringLiteral("frmRezervaceProsle");

} // namespace

bool LzeSmlouvu()
{
    return Formulare::JeRegistrovan(Editor);
}

bool LzePrehled()
{
    return Formulare::JeRegistrovan(PrehledSmluv);
}

bool LzeRezervace()
{
    return Formulare::JeRegistrovan(Rezervaci);
}

bool LzeProsle()
{
    return Formulare::JeRegistrovan(ProslychRezervaci);
}

QWidget *Nova(int Zajezd, const QString &Stat)
{
    QWidget *w = Formulare::Vytvor(Editor, Rezim::Nova);
    // Only a null Stat is skipped; an empty but non-null string is still passed on.
    if (auto *s = Formulare::Clen<FormStat>(w); s && !Stat.isNull())
        s->setStat(Stat);
    if (auto *z = Formulare::Clen<FormZajezd>(w))
        z->setZajezd(Zajezd);
    return w;
}

QWidget *Smlouva(int Inter, Rezim Rezim)
{
    // The parameter Rezim hides the enum of the same name here, so this passes the caller's mode.
    QWidget *w = Formulare::Vytvor(Editor, Rezim);
    if (auto *a = Formulare::Clen<FormAktualizace>(w))
        a->Aktualizace(Inter);
    return w;
}

QWidget *ProsleVsech()
{
    return Formulare::Vytvor(ProslychRezervaci, Prosle::Vsechny);
}

QWidget *ProsleZajezdu(int Zajezd)
{
    QWidget *w = Formulare::Vytvor(ProslychRezervaci, Prosle::Zajezdu);
    if (auto *n = Formulare::Clen<FormNastav>(w))
        n->Nastav(Zajezd);
    return w;
}

QWidget *PrehledZajezdu(int Zajezd, QWidget *Existujici)
{
    // A form passed in is reused and merely switched to the given tour; otherwise a new one is
    // created.
    QWidget *w = Existujici ? Existujici : Formulare::Vytvor(PrehledSmluv);
    // The mode is set before the tour here, while Rezervace loads the tour first and sets the mode
    // afterwards.
    if (auto *f = Formulare::Clen<FormFunkce>(w))
        f->setRezim(Prehled::Smlouvy);
    if (auto *z = Formulare::Clen<FormZajezd>(w))
        z->setZajezd(Zajezd);
    return w;
}

QWidget *Rezervace(int Zajezd)
{
    QWidget *w = Formulare::Vytvor(Rezervaci);
    if (auto *a = Formulare::Clen<FormAktualizace>(w))
        a->Aktualizace(Zajezd);
    if (auto *f = Formulare::Clen<FormFunkce>(w))
        f->setRezim(RezimRezervaci::Uprava);
    return w;
}

} // namespace Smlouvy
