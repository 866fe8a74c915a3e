/*
 * Opens a customer's card or tours from the customer lists and builds the menus those lists share.
 * For the card, the login's right, the stations at work in the register and the record lock are
 * checked in turn, and they decide whether it opens for update, view-only or not at all. The tours
 * are first looked up in the database, and a catalogue window is made only when there are some.
 */
#include "KartaZakaznika.h"
#include "mainwindow/HlavniOkno.h"
#include "mainwindow/Nabidka.h"
#include "core/data/Database.h"
#include "mainwindow/Katalog.h"
#include "gridcontrol/KelvorEdit.h"
#include "SloupceZakazniku.h"
#include "helpers/Lib.h"
#include "mainwindow/Prava.h"
#include "helpers/Prompt.h"
#include "core/Stanice.h"
#include "customers/data/Zakaznici.h"
#include "frmZakaznik.h"
#include <QDialog>
#include "core/data/Session.h"
#include <QPointer>
#include <QSqlQuery>

void OtevriKartuZakaznika(QWidget *Rodic, int Inter, const QString &Titulek, bool JenProhlizeni)
{
    bool aktualizace = !JenProhlizeni && Prava::Povoleno("mnuAktZak");
    // Declared outside the condition so that it lives until exec() returns; inside the block it
    // would end before the card opened.
    ZamekFunkce zamek;
    if (aktualizace) {
        // The surname as stored, not as a list shows it: every list then locks one card alike.
        const std::optional<Zakaznik> z = NactiZakaznika(db(), Inter);
        // A customer who is not found gives an empty surname, and the text then ends after the
        // dash.
        const QString text = "Akt.zákazníka - " + (z ? z->Prijmeni.trimmed() : QString());
        // A station that works in the update register of own customers, this one included.
        if (const QList<ZivaStanice> drzitele = ZiveStanice("AZ", "Aktualizace zákazníků"); !drzitele.isEmpty()) {
            // Only the first station found is named, even when several work there. This branch
            // takes no record lock, because the card then opens view-only.
            Prompt::MsgBox("Uživatel " + drzitele[0].Login + " na stanici " + CSQL(drzitele[0].Stanice) +
                               " pracuje v aktualizaci zákazníků.\n Povoleno pouze prohlížení zákazníka.",
                           Prompt::OkOnly, Prompt::Information, Titulek);
            aktualizace = false;
        } else if (!ZamkniFunkci(zamek, QString::number(Inter), text)) {
            return;
        }
    }
    frmZakaznik karta(Rodic);
    karta.setRezim(aktualizace ? frmZakaznik::Rezim::Uprava : frmZakaznik::Rezim::Prohlizeni);
    karta.Aktualizace(Inter);
    karta.exec();
}

bool LzeZobrazitZajezdy()
{
    return Katalog::LzeOtevrit();
}

void ZajezdyZakaznika(int Inter, const QString &Jmeno, bool Provizni)
{
    // "P" asks for commission-sale tours, "Z" for the others; the same Provizni picks the matching
    // catalogue mode below.
    if (!MaZajezdy(db(), Inter, Provizni ? "P" : "Z")) {
        Prompt::MsgBox("Zákazník není naveden v žádném zájezdu", Prompt::OkOnly);
        return;
    }
    QWidget *w = Katalog::Zakaznika(Provizni ? Katalog::Rezim::ProvizniZakaznika : Katalog::Rezim::ZajezdyZakaznika,
                                    Inter, Jmeno);
    // Without a window there is nothing to show, and the call ends without a message of its own.
    if (!w)
        return;
    HlavniOkno::ZobrazDite(w);
}

void ZajezdyZRadku(const KelvorEdit &Grid, bool Provizni)
{
    // The row is read once, so the number and both names come from the same customer. The cells
    // "Ab " and " Cd" give the caption name "Ab Cd".
    const int r = Grid.Row();
    ZajezdyZakaznika(Grid.TMatrix(r, SeznamZakazniku::Inter).toInt(),
                     Grid.TMatrix(r, SeznamZakazniku::Prijmeni).trimmed() + " " +
                         Grid.TMatrix(r, SeznamZakazniku::Jmeno).trimmed(),
                     Provizni);
}

QMenu *NabidkaTiskuAdres(QWidget *Okno, const QString &Jmeno, const QString &Seznam, KelvorEdit &Grid,
                         Dokument Stitky, Dokument Obalky)
{
    // The actions run after this function has returned. Grid is captured by reference and must
    // outlive the menu, while Stitky and Obalky are copied. Grid.Where() is read at the click, so
    // the addresses follow the condition in force then. Item names extend Jmeno: "X" gives "XSez",
    // "XSti" and "XOb".
    return Nabidky::Vytvor(Okno, Jmeno, {
        {Jmeno + "Sez", Seznam, [&Grid] { Grid.Tisk(); }},
        {Jmeno + "Sti", "Adresy na štítky", [&Grid, Stitky] { Tisk::Dokument(Stitky, Grid.Where()); }, {}, Tisk::LzeDokument},
        {Jmeno + "Ob", "Adresy na obálky", {}, {}, Tisk::LzeDokument, Nabidky::Obalky(Jmeno + "Ob", [&Grid, Obalky](int Velikost) {
             Tisk::Dokument(Obalky, Grid.Where(), Velikost);
         })},
    });
}

Nabidka NabidkaZakaznika(const std::function<void()> &Zajezdy, const std::function<void()> &ZajezdyPP,
                         const std::function<void()> &Zakaznik)
{
    Nabidka n = {{{}, "Zájezdy zákazníka", Zajezdy, {}, LzeZobrazitZajezdy},
                 {{}, "Zájezdy zákazníka prov.", ZajezdyPP, {}, LzeZobrazitZajezdy}};
    // An empty function means that the caller offers no card, so the item is left out. Unlike the
    // two tour items, it carries no condition on the catalogue.
    if (Zakaznik)
        n.append({{}, "Aktualizace zákazníka", Zakaznik});
    return n;
}
