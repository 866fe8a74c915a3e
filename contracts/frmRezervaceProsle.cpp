/*
 * Lists the reservations that have expired, for all tours or for a single one, and opens the
 * tour's reservations or the customer's card from a row. Form_Load prepares a grid for viewing
 * only, and NaplnPropadle fills it under the condition kept in m_podminka. The double click, the
 * menu and the buttons all meet in PEdit_Record, which checks the row and reports errors for the
 * methods it calls. Editing takes place in frmRezervace under the tour's lock, and the list is
 * then read again.
 */
#include "frmRezervaceProsle.h"
#include "mainwindow/Adresar.h"
#include "helpers/Clock.h"
#include "contracts/data/DataRezervaci.h"
#include "ZamekRezervaci.h"
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/Prava.h"
#include "mainwindow/Nabidka.h"
#include "mainwindow/Registr.h"
#include "helpers/Prompt.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "gridcontrol/Tlacitko.h"
#include "frmRezervace.h"
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

using namespace Propadla;

namespace {

using Uprava = SloupecMrizky::Druh;

// The order must match the column constants used with TMatrix, since the check below compares only
// the number of columns. Some columns are declared editable, yet Form_Load gives the grid the same
// state 2 that frmRezervace uses for viewing.
const SloupecMrizky Sloupce[] = {
    {"InterZ", 0, Zarovnani::Skryty, "K_Rezervace.InterZ", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"InterZak", 0, Zarovnani::Skryty, "K_Rezervace.InterZak", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Příjmení", 1800, Zarovnani::Vlevo, "F_Zakaz.prijmeni", TypSloupce::Text, 25, Uprava::UpravujeHost},
    {"Jméno", 1300, Zarovnani::Vlevo, "F_Zakaz.jmeno", TypSloupce::Text, 25, Uprava::Pevny},
    {"Rodné číslo", 1300, Zarovnani::Vlevo, "F_Zakaz.rcislo", TypSloupce::Text, 12, Uprava::Pevny},
    {"Místa", 800, Zarovnani::Vpravo, "K_Katalog.pocetmist", TypSloupce::Cislo, 3, Uprava::Upravitelny, false, "0"},
    {"Volné", 800, Zarovnani::Vpravo, "K_Katalog.volne", TypSloupce::Cislo, 3, Uprava::Pevny, false, "0"},
    {"Rezerv.", 800, Zarovnani::Vpravo, "K_Rezervace.rezervace", TypSloupce::Cislo, 3, Uprava::Upravitelny, false, "0"},
    {"Rezerv. do", 1300, Zarovnani::Vlevo, "K_Rezervace.datrezervace", TypSloupce::Datum, 10},
    {"Telefon", 2000, Zarovnani::Vlevo, "F_Zakaz.telefon", TypSloupce::Text, 30, Uprava::Upravitelny, true},
    {"Poznámka", 2000, Zarovnani::Vlevo, "K_Rezervace.poznR", TypSloupce::Text, 50},
    {"Ulice", 2000, Zarovnani::Vlevo, "F_Zakaz.ulice", TypSloupce::Text, 50},
    {"Město", 2000, Zarovnani::Vlevo, "F_Zakaz.mesto", TypSloupce::Text, 50},
    {"PSČ", 600, Zarovnani::Vlevo, "F_Zakaz.psc", TypSloupce::Text, 5},
    {"Stát", 600, Zarovnani::Vlevo, "K_Katalog.stat", TypSloupce::Text, 5},
    {"Kód", 800, Zarovnani::Vlevo, "K_Katalog.ident", TypSloupce::Text, 10},
    {"Název zájezdu", 2500, Zarovnani::Vlevo, "K_Katalog.nazev", TypSloupce::Text, 65},
    {"Od", 1100, Zarovnani::Vlevo, "K_Katalog.od", TypSloupce::Datum, 10},
    {"Do", 1100, Zarovnani::Vlevo, "K_Katalog.do", TypSloupce::Datum, 10},
};
static_assert(std::size(Sloupce) == PocetSloupcu);

} // namespace

frmRezervaceProsle::frmRezervaceProsle(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmRezervaceProsle");
    setWindowTitle("Přehled propadlých rezervací");
    setModal(true);
    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");
    PEdit->setEnableSelect(true);
    fraLBtn = RamTlacitek("fraLBtn");
    cmdRezervace = Tlacitko(fraLBtn->layout(), "cmdRezervace", "&Rezervace", "Rezervace míst");
    cmdZakaznik = Tlacitko(fraLBtn->layout(), "cmdZakaznik", "Zákazník", "Detail zákazníka");
    cmdTiskP = Tlacitko(fraLBtn->layout(), "cmdTiskP", "Tisk", "Tisk přehledu propadlých rezervací");
    fraRBtn = RamTlacitek("fraRBtn");
    cmdKonec = Tlacitko(fraRBtn->layout(), "cmdKonec", "&Konec", "Konec bez zápisu");

    // The grid takes all the spare height. Below it, the stretch between the two button groups
    // keeps one at the left edge and the other at the right.
    auto *hlavni = new QVBoxLayout(this);
    hlavni->addWidget(PEdit, 1);
    auto *dole = new QHBoxLayout;
    dole->addWidget(fraLBtn);
    dole->addStretch(1);
    dole->addWidget(fraRBtn);
    hlavni->addLayout(dole);
    resize(tw(11850), tw(7905));

    // A double click only shows the reservations; editing has to be asked for by the button or the
    // menu, because it takes a lock.
    connect(PEdit, &KelvorEdit::DblClick, this, [this] { PEdit_Record(ProhlizeniRezervace); });
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmRezervaceProsle::PEdit_Vybrano);
    connect(cmdRezervace, &QPushButton::clicked, this, [this] { PEdit_Record(UpravaRezervace); });
    connect(cmdZakaznik, &QPushButton::clicked, this, [this] { PEdit_Record(ZakaznikRezervace); });
    connect(cmdTiskP, &QPushButton::clicked, this, [this] { PEdit->Tisk(); });
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns true even when the reservations cannot be read, because NaplnPropadle reports that error
// itself and does not pass it on.
bool frmRezervaceProsle::Form_Load()
{
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, Prijmeni);
    PEdit->setEdited(2);
    // Makes the action for one menu item. The item is captured by value, since the action runs
    // long after this call has ended.
    auto zaznam = [this](PolozkaZaznamu p) { return [this, p] { PEdit_Record(p); }; };
    Nabidky::Mrizka(*PEdit, {{{}, "Prohlížení rezervace", zaznam(ProhlizeniRezervace)},
                             {{}, "Aktualizace rezervace", zaznam(UpravaRezervace)},
                             {{}, "Zákazník", zaznam(ZakaznikRezervace)}});
    DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 2});
    NaplnPropadle();
    return true;
}

// A tour number of 0 means no limit to one tour and is used when all tours are listed; otherwise
// m_filtrZajezdu picks one. Today's date is asked for at each filling, so a list left open
// overnight is right after its next reading.
void frmRezervaceProsle::NaplnPropadle()
{
    try {
        NaplnMrizku(*PEdit,
                    NactiProsleRezervace(db(), Clock::today(),
                                         m_funkce == Smlouvy::Prosle::Vsechny ? 0 : m_filtrZajezdu, m_podminka),
                    Propadla::InterZak);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
    }
}

void frmRezervaceProsle::PEdit_Vybrano(QString &cWhere)
{
    Registr::PouzijVyber(
        cWhere,
        [this](const QString &w) {
            // The trial uses the same date and tour limit as NaplnPropadle, so a condition met
            // only by other tours counts as finding nothing.
            return !NactiProsleRezervace(db(), Clock::today(), m_funkce == Smlouvy::Prosle::Vsechny ? 0 : m_filtrZajezdu, w).isEmpty();
        },
        [this](const QString &w) {
            // The condition stays in force for later fillings too, such as the one after an edit.
            m_podminka = w;
            NaplnPropadle();
        },
        [this](const KelvorError &e) { Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle()); });
}

void frmRezervaceProsle::PEdit_Record(int Index)
{
    const int r = PEdit->Row();
    // The frozen rows at the top are no reservations. Standing on one, or having no row at all, as
    // in an empty list, gives only a beep.
    if (r < PEdit->FreezeRows() || r >= PEdit->Rows()) {
        Pipni(400, 150);
        return;
    }
    try {
        if (Index == ProhlizeniRezervace || Index == UpravaRezervace)
            Rezervace(r, Index == UpravaRezervace);
        else if (Index == ZakaznikRezervace)
            Zakaznik(r);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
    }
}

// The reservations of the row's tour over this overview. An update is the catalogue's: the
// right to the tour's customers for an own tour, and the tour's bookings lock, given back
// when the editor closes unless this station held it already (the participants window that
// opened this list keeps it); then the list is read again.
void frmRezervaceProsle::Rezervace(int Radek, bool Aktualizace)
{
    const int zajezd = PEdit->TMatrix(Radek, InterZ).toInt();
    // Declared outside the form's block, so that the lock outlasts the editor. For viewing it
    // stays unused.
    ZamekFunkce zamek;
    if (Aktualizace) {
        // An invalid value is taken to mean that the tour is gone, and the method ends without
        // opening anything.
        const QVariant typ = db().Scalar("select Typ from K_Katalog where Inter=?", {zajezd});
        if (!typ.isValid())
            return;
        // The right is asked for only with type Z; for other types the condition stops at its
        // first half. Trimming lets a value padded with spaces match as well.
        if (typ.toString().trimmed() == "Z" && !Prava::Pristup("mnuZajZak"))
            return;
        if (!ZamkniRezervaceZajezdu(zamek, zajezd))
            return;
    }
    {
        // The block ends the form's life before the lock is given back and the list is read.
        frmRezervace f(this);
        f.Aktualizace(zajezd);
        f.setRezim(Aktualizace ? Smlouvy::RezimRezervaci::Uprava : Smlouvy::RezimRezervaci::Prohlizeni);
        f.setGeometry(geometry());
        f.exec();
    }
    // Viewing changes nothing, so the list is not read again and the user stays on his row.
    if (!Aktualizace)
        return;
    // Given back before the reading, so that the tour is not held while the query runs.
    zamek.vrat();
    NaplnPropadle();
}

void frmRezervaceProsle::Zakaznik(int Radek)
{
    // The card opens for viewing, so the list needs no refresh afterwards, unlike the row in
    // frmRezervace, which is rewritten from the stored customer.
    Adresar::UkazKartu(PEdit->TMatrix(Radek, InterZak).toInt(), Adresar::Karta::Prohlizeni);
}
