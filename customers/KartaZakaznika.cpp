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

namespace {

// The station that works in the update register of own customers (the lock "AZ"): its login
// and name. This station counts; a station that no longer runs does not.
struct DrzitelZamku
{
    QString Login, Stanice;
};

std::optional<DrzitelZamku> AktualizaceZakazniku(Database &d)
{
    QSqlQuery q = d.OpenRecordset("select login, stanice from s_kont where aplkod=? and aplikace=?",
                                  {QString("AZ"), QString("Aktualizace zákazníků")});
    QList<DrzitelZamku> drzitele;
    while (q.next())
        drzitele.append({q.value(0).toString(), q.value(1).toString()});
    for (const DrzitelZamku &z : drzitele)
        if (z.Stanice.trimmed() == App::Stanice || !MrtvaStanice(z.Stanice.trimmed()))
            return z;
    return std::nullopt;
}

}

void OtevriKartuZakaznika(QWidget *Rodic, int Inter, const QString &Titulek, bool JenProhlizeni)
{
    bool aktualizace = !JenProhlizeni && Prava::Povoleno("mnuAktZak");
    bool vzat = false;
    QString kod, text;
    if (aktualizace) {
        // The surname as stored, not as a list shows it: every list then locks one card alike.
        const std::optional<Zakaznik> z = NactiZakaznika(db(), Inter);
        kod = QString::number(Inter);
        text = "Akt.zákazníka - " + (z ? z->Prijmeni.trimmed() : QString());
        if (const std::optional<DrzitelZamku> z = AktualizaceZakazniku(db())) {
            Prompt::MsgBox("Uživatel " + z->Login.trimmed() + " na stanici " + CSQL(z->Stanice.trimmed()) +
                               " pracuje v aktualizaci zákazníků.\n Povoleno pouze prohlížení zákazníka.",
                           Prompt::OkOnly, Prompt::Information, Titulek);
            aktualizace = false;
        } else if (!ZamkniFunkci(kod, text, &vzat)) {
            return;
        }
    }
    {
        frmZakaznik karta(Rodic);
        karta.setRezim(aktualizace ? frmZakaznik::Rezim::Uprava : frmZakaznik::Rezim::Prohlizeni);
        karta.Aktualizace(Inter);
        karta.exec();
    }
    if (vzat)
        OdemkniFunkci(kod, text);
}

bool LzeZobrazitZajezdy()
{
    return Katalog::LzeOtevrit();
}

void ZajezdyZakaznika(int Inter, const QString &Jmeno, bool Provizni)
{
    if (!MaZajezdy(db(), Inter, Provizni ? "P" : "Z")) {
        Prompt::MsgBox("Zákazník není naveden v žádném zájezdu", Prompt::OkOnly);
        return;
    }
    QWidget *w = Katalog::Zakaznika(Provizni ? Katalog::Rezim::ProvizniZakaznika : Katalog::Rezim::ZajezdyZakaznika,
                                    Inter, Jmeno);
    if (!w)
        return;
    HlavniOkno::ZobrazDite(w);
}

void ZajezdyZRadku(const KelvorEdit &Grid, bool Provizni)
{
    const int r = Grid.Row();
    ZajezdyZakaznika(Grid.TMatrix(r, SeznamZakazniku::Inter).toInt(),
                     Grid.TMatrix(r, SeznamZakazniku::Prijmeni).trimmed() + " " +
                         Grid.TMatrix(r, SeznamZakazniku::Jmeno).trimmed(),
                     Provizni);
}

QMenu *NabidkaTiskuAdres(QWidget *Okno, const QString &Jmeno, const QString &Seznam, KelvorEdit &Grid,
                         Dokument Stitky, Dokument Obalky)
{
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
    if (Zakaznik)
        n.append({{}, "Aktualizace zákazníka", Zakaznik});
    return n;
}
