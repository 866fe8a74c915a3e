/*
 * Creates the customer card and pick list by form name and drives them through their interfaces,
 * so the form classes themselves are not needed here. Each call presets the form, runs it modal
 * and deletes it on return.
 */
#include "Adresar.h"
#include "Otevirani.h"
#include <QDialog>
#include <memory>

namespace Adresar {

namespace {

const QString KartaZakaznika = QStringLiteral("frmZakaznik");

// The card or the list Jmeno preset with what was typed (through Prijmeni or RCislo), modal
// over Nad, handing the person chosen to Vybrano, then deleted.
template <typename Forma>
void ukaz(const QString &Jmeno, const Zadani &Zadani, void (Forma::*Prijmeni)(const QString &),
          void (Forma::*RCislo)(const QString &), QWidget *Nad, std::function<void(int)> Vybrano)
{
    std::unique_ptr<QWidget> w(Formulare::Vytvor(Jmeno));
    auto *f = Formulare::Clen<Forma>(w.get());
    auto *d = qobject_cast<QDialog *>(w.get());
    // A form that is not there or lacks the interface is not shown; the pointer above deletes
    // whatever was created.
    if (!f || !d)
        return;
    (f->*(Zadani.PodleRC ? RCislo : Prijmeni))(Zadani.Text);
    // The 1 marks the call as coming from a travel contract.
    if (Zadani.Vedouci)
        f->Smlouva(1, *Zadani.Vedouci);
    f->PriVyberu(std::move(Vybrano));
    // The flags are passed along because setParent() without them would turn the dialog into an
    // embedded child.
    if (Nad)
        d->setParent(Nad, d->windowFlags());
    d->exec();
}

} // namespace

void UkazKartu(int Inter, Karta Rezim)
{
    std::unique_ptr<QWidget> w(Formulare::Vytvor(KartaZakaznika));
    auto *funkce = Formulare::Clen<FormFunkce>(w.get());
    auto *karta = Formulare::Clen<FormKartaZakaznika>(w.get());
    auto *d = qobject_cast<QDialog *>(w.get());
    if (!funkce || !karta || !d)
        return;
    funkce->setRezim(Rezim);
    karta->Aktualizace(Inter);
    d->exec();
}

void NovyZakaznik(const Zadani &Zadani, QWidget *Nad, std::function<void(int)> Vybrano)
{
    ukaz(KartaZakaznika, Zadani, &FormKartaZakaznika::setPrijmeni, &FormKartaZakaznika::setRCislo, Nad,
         std::move(Vybrano));
}

void VyberZakaznika(const Zadani &Zadani, QWidget *Nad, std::function<void(int)> Vybrano)
{
    ukaz(QStringLiteral("frmZak"), Zadani, &FormVyberZakaznika::Najdi, &FormVyberZakaznika::NajdiRC, Nad,
         std::move(Vybrano));
}

} // namespace Adresar
