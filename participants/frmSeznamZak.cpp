/*
 * Lists the customers of tours in a grid, in one of two kinds, own or commission sale, and leads
 * on to a customer's card, tours and printed reports. NactiData fills the grid from the kind and
 * m_podminka; a selection made in the grid comes to Vybrano, which changes that condition and
 * loads again. The buttons and the grid's menu share the same methods, which act on the selected
 * row. The reports take the grid's own condition, so they follow what was selected.
 */
#include "frmSeznamZak.h"
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "customers/KartaZakaznika.h"
#include "customers/SloupceZakazniku.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/Sloupce.h"
#include "gridcontrol/Tlacitko.h"
#include "mainwindow/Tisk.h"
#include <QMenu>
#include "participants/data/SeznamZak.h"
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>

using namespace SeznamZak;

namespace {

using Uprava = SloupecMrizky::Druh;

// The data fields key the stored layouts, the grid's conditions and the sort choices of the
// summary report.
const SloupecMrizky Udaje[] = {
    {"InterZak", 0, Zarovnani::Skryty, "F_Zakaz.Inter", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"InterKat", 0, Zarovnani::Skryty, "K_Katalog.Inter", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Příjmení", 1500, Zarovnani::Vlevo, "F_Zakaz.prijmeni", TypSloupce::Text, 25},
    {"Jméno", 1500, Zarovnani::Vlevo, "F_Zakaz.jmeno", TypSloupce::Text, 25},
    {"Rod.číslo", 1300, Zarovnani::Vlevo, "F_Zakaz.rcislo", TypSloupce::Text, 12},
    {"Pas", 1200, Zarovnani::Vlevo, "F_Zakaz.pas", TypSloupce::Text, 10},
    {"Cena", 800, Zarovnani::Vpravo, "K_SmlouvaCestujici.Cena", TypSloupce::Cislo, 6, Uprava::Upravitelny, false, "0"},
    {"Vl.dop.", 700, Zarovnani::Nastred, "K_smlouva.VlDoprava", TypSloupce::Zaskrtavaci, 3},
    {"Smlouva", 1000, Zarovnani::Vlevo, "K_Smlouva.ident", TypSloupce::Cislo, 10},
    {"Skupina", 1000, Zarovnani::Vlevo, "K_SmlouvaCestujici.skupina", TypSloupce::Text, 10},
    {"Stát", 600, Zarovnani::Vlevo, "K_Katalog.stat", TypSloupce::Text, 5},
    {"Kód", 800, Zarovnani::Vlevo, "K_Katalog.ident", TypSloupce::Text, 10},
    {"Název zájezdu", 3000, Zarovnani::Vlevo, "K_Katalog.nazev", TypSloupce::Text, 65},
    {"Od", 1100, Zarovnani::Vlevo, "K_Katalog.od", TypSloupce::Datum, 10},
    {"Do", 1100, Zarovnani::Vlevo, "K_Katalog.do", TypSloupce::Datum, 10},
    {"Ubyt.od", 1100, Zarovnani::Vlevo, "K_Katalog.ubytod", TypSloupce::Datum, 10},
    {"Ubyt.do", 1100, Zarovnani::Vlevo, "K_Katalog.ubytdo", TypSloupce::Datum, 10},
    {"Ulice", 2000, Zarovnani::Vlevo, "F_Zakaz.ulice", TypSloupce::Text, 35},
    {"Město", 2000, Zarovnani::Vlevo, "F_Zakaz.mesto", TypSloupce::Text, 35},
    {"PSČ", 700, Zarovnani::Vlevo, "F_Zakaz.psc", TypSloupce::Text, 6},
    {"Telefon", 1500, Zarovnani::Vlevo, "F_Zakaz.telefon", TypSloupce::Text, 30},
};
// The column constants index both this table and the grid, and Rok0 is where the travel years
// begin. A column added to the table without moving the constants stops the build here.
static_assert(std::size(Udaje) == Rok0);

// The columns, then the customer's ten travel years.
std::vector<SloupecMrizky> Sloupce()
{
    std::vector<SloupecMrizky> s(std::begin(Udaje), std::end(Udaje));
    SeznamZakazniku::PridejRoky(s);
    return s;
}

// The titles serve both as the window's caption and as the heading of the reports.
const QString Titulek = QStringLiteral("Souhrnný seznam zákazníků zájezdů");
const QString TitulekProvizni = QStringLiteral("Souhrnný seznam zákazníků zájezdů - provizní prodej");

} // namespace

frmSeznamZak::frmSeznamZak(QWidget *parent)
    : Registr(parent)
{
    setObjectName("frmSeznamZak");
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(true);
    cmdOK->hide();
    cmdSave->hide();
    cmdEnd->setToolTip("Ukončení práce v evidenci zákazníků");
    cmdZakaznik = Tlacitko(fraLBtn->layout(), "cmdZakaznik", "Zákazník", "Detail zákazníka");
    cmdZajezdy = Tlacitko(fraLBtn->layout(), "cmdZajezdy", "Zá&jezdy", "Prohlížení zájezdů daného státu");
    cmdZajezdyPP = Tlacitko(fraLBtn->layout(), "cmdZajezdyPP", "Prov.prodej", "Prohlížení provizního prodeje daného státu");
    cmdTiskP = Tlacitko(fraLBtn->layout(), "cmdTiskP", "Tisk", "Tisk přehledu zákazníků");
    // Both buttons lead to the same view of tours, so one check decides for the two of them.
    const bool katalog = LzeZobrazitZajezdy();
    cmdZajezdy->setEnabled(katalog);
    cmdZajezdyPP->setEnabled(katalog);
    // Gives 798 by 556 pixels.
    resize(11970 / 15, 8340 / 15);

    connect(cmdZakaznik, &QPushButton::clicked, this, &frmSeznamZak::cmdZakaznik_Click);
    connect(cmdZajezdy, &QPushButton::clicked, this, &frmSeznamZak::cmdZajezdy_Click);
    connect(cmdZajezdyPP, &QPushButton::clicked, this, &frmSeznamZak::cmdZajezdyPP_Click);
    connect(cmdTiskP, &QPushButton::clicked, this, &frmSeznamZak::cmdTiskP_Click);
    // The actions ask for the kind and the grid's condition when they are chosen, not when the
    // menu is built, so one menu serves both kinds and any later selection.
    Popup_TiskSeznamZak = Nabidky::Vytvor(this, "Popup_TiskSeznamZak", {
        {"PopTi_SeznamSou", "Souhrnný seznam", [this] { tiskSouhrnu(); }},
        {"PopTi_SeznamZaj", "Skupiny dle zájezdů", [this] { tiskSeznamu("seznamzakz"); }},
        {"PopTi_SeznamZak", "Skupiny dle zákazníků", [this] { tiskSeznamu("seznamzakl"); }},
        {"PopTi_SeznamStitky", "Adresy na štítky", [this] {
             ::Tisk::Dokument(Dokument::StitkyPodleRC, PodminkaSeznamuZak(Provizni(), PEdit->Where()));
         }},
        Nabidky::Podmenu("PopTi_SeznamObalky", "Adresy na obálky", Nabidky::Obalky("PopTi_SeznamOb", [this](int Velikost) {
            ::Tisk::Dokument(Dokument::ObalkyPodleRC, PodminkaSeznamuZak(Provizni(), PEdit->Where()), Velikost);
        })),
    });
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmSeznamZak::Vybrano);
    setRezim(Rezim::Vlastni);
}

// Any value other than that of Vlastni is taken as Provizni, so m_funkce holds one of the two.
void frmSeznamZak::setFunkce(int Funkce)
{
    m_funkce = Rezim(Funkce) == Rezim::Vlastni ? Rezim::Vlastni : Rezim::Provizni;
    setWindowTitle(Provizni() ? TitulekProvizni : Titulek);
}

bool frmSeznamZak::Form_Load()
{
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, Prijmeni);
    PEdit->setEdited(2);
    Nabidky::Mrizka(*PEdit, NabidkaZakaznika([this] { cmdZajezdy_Click(); }, [this] { cmdZajezdyPP_Click(); },
                                             [this] { cmdZakaznik_Click(); }));
    // The columns must be defined before NactiData, which fills the rows by them.
    DefinujSloupce(*PEdit, Sloupce(), {.PevneSloupce = 1});
    NactiData();
    return true;
}

// Serves the first load and each reload after a selection; m_podminka carries the condition
// between them.
void frmSeznamZak::NactiData()
{
    QSqlQuery q = OtevriSeznamZak(db(), Provizni(), m_podminka);
    NaplnMrizku(*PEdit, q, BunkySeznamuZak(), InterZak);
}

// The grid's selection narrows the list of the kind; none found leaves it as it is.
void frmSeznamZak::Vybrano(QString &cWhere)
{
    // The first function only tests the condition, the second stores it and reloads. Storing it in
    // the second alone keeps a condition that finds nobody out of m_podminka and so out of later
    // loads.
    PouzijVyber(
        cWhere, [this](const QString &w) { return NajdeSeznamZak(db(), Provizni(), w); },
        [this](const QString &w) {
            m_podminka = w;
            NactiData();
        });
}

void frmSeznamZak::Form_Navrat()
{
    Registr::Form_Navrat();
    // Row 0 holds the captions, so one row or fewer means that no customer is listed.
    if (PEdit->Rows() <= 1)
        PEdit->SetFocus();
}

void frmSeznamZak::cmdZakaznik_Click()
{
    const int klic = VybranyKlic();
    // A key below 1 means there is no customer to open, as when the list is empty.
    if (klic < 1)
        return;
    proved([&] { OtevriKartuZakaznika(this, klic, windowTitle()); });
}

// The parameter hides the method of the same name: the button pressed decides which tours are
// shown, not the kind of this window. So the own list can open a customer's commission sales and
// the other way round.
void frmSeznamZak::Zajezdy(bool Provizni)
{
    const int klic = VybranyKlic();
    if (klic < 1)
        return;
    const int r = PEdit->Row();
    // The parts are trimmed before joining, so "Novák " and "Jan" give "Novák Jan".
    const QString jmeno = PEdit->TMatrix(r, Prijmeni).trimmed() + " " + PEdit->TMatrix(r, Jmeno).trimmed();
    proved([&] { ZajezdyZakaznika(klic, jmeno, Provizni); });
}

void frmSeznamZak::cmdZajezdy_Click()
{
    Zajezdy(false);
}

void frmSeznamZak::cmdZajezdyPP_Click()
{
    Zajezdy(true);
}

void frmSeznamZak::cmdTiskP_Click()
{
    Nabidky::Ukaz(Popup_TiskSeznamZak);
}

// The reports take the kind from the Tag, the addresses (labels, envelopes) from Funkce; the
// main window sets both together.
void frmSeznamZak::tiskSeznamu(const char *Sablona, const ::Tisk::Razeni &Razeni)
{
    // The tag goes to the report as pTyp and also picks the heading: "Z" gives the own title, any
    // other value that of the commission sale.
    const QString tag = property("Tag").toString();
    ::Tisk::Sestava(Sablona, {{"pTyp", tag}}, tag == "Z" ? Titulek : TitulekProvizni, PEdit->Where().trimmed(), Razeni);
}

// The summary sorts by any visible data column but the state, under its caption as the grid
// shows it now.
void frmSeznamZak::tiskSouhrnu()
{
    ::Tisk::Razeni razeni;
    // The range leaves out the two hidden keys before the surname and the travel years after the
    // telephone. Column c of the grid is entry c of Udaje, so the surname's caption is paired with
    // "F_Zakaz.prijmeni"; the two must keep the same order.
    for (int c = Prijmeni; c <= Telefon; ++c)
        if (c != Stat)
            razeni.Volby.append({PEdit->TMatrix(0, c), QString(Udaje[c].Data)});
    tiskSeznamu("seznamzak", razeni);
}
