/*
 * Shows one tour's contracts and travellers in a grid and opens the contracts, customer cards,
 * seating, rooming, export and prints from it. The tour number in m_zajezd has to be set before
 * the window is shown, because setVisible runs NactiPrehled first and that reads the header,
 * defines the columns and fills the rows. After a contract window closes, ObnovUcastniky repeats
 * only the header and the rows. Both paths read the list under m_podminka, the condition chosen in
 * the grid, which a new showing clears. The grid's hidden columns carry the keys with which the
 * menu commands find their contract or customer. Failures of the loads and record commands arrive
 * as KelvorError and end in chyba.
 */
#include "frmZakaznici.h"
#include "frmExportZakazniku.h"
#include "contracts/data/DataRezervaci.h"
#include "core/data/Database.h"
#include "core/data/Nastaveni.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "customers/KartaZakaznika.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/Sloupce.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/Chyby.h"
#include "helpers/Clock.h"
#include "helpers/Prompt.h"
#include "mainwindow/AccesBox.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/Prava.h"
#include "mainwindow/Registr.h"
#include "mainwindow/Smlouvy.h"
#include "mainwindow/HlavniOkno.h"
#include "mainwindow/Nabidka.h"
#include <QMenu>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>

using namespace Ucastnici;

namespace {

using Uprava = SloupecMrizky::Druh;

// Columns 4 and 9 select on the name as shown: surname, a space, first name.
const SloupecMrizky Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "S.Inter", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"InterZak", 0, Zarovnani::Skryty, "S.InterZak", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Smlouva", 900, Zarovnani::Nastred, "S.Ident", TypSloupce::Cislo, 10},
    {"Var.symbol", 1100, Zarovnani::Vlevo, "S.VS", TypSloupce::Text, 15},
    {"Vedoucí skupiny", 2300, Zarovnani::Vlevo, "coalesce(A.prijmeni, '') || ' ' || coalesce(A.jmeno, '')",
     TypSloupce::Text, 35},
    {"Cena", 800, Zarovnani::Vpravo, "S.cena", TypSloupce::Cislo, 6, Uprava::Upravitelny, false, "0"},
    {"Záloha", 800, Zarovnani::Vpravo, "S.zalohakc", TypSloupce::Cislo, 6, Uprava::Upravitelny, false, "0"},
    {"Platba", 800, Zarovnani::Vpravo, "S.platba", TypSloupce::Cislo, 6, Uprava::Upravitelny, false, "0"},
    {"Doplatek", 1000, Zarovnani::Vpravo, "S.doplatekKc", TypSloupce::Cislo, 6, Uprava::Upravitelny, false, "0"},
    {"Cestující", 2300, Zarovnani::Vlevo, "coalesce(B.prijmeni, '') || ' ' || coalesce(B.jmeno, '')",
     TypSloupce::Text, 25},
    {"Rodné číslo", 1300, Zarovnani::Vlevo, "B.rcislo", TypSloupce::Text, 12},
    {"Skupina", 1100, Zarovnani::Vlevo, "C.skupina", TypSloupce::Text, 10},
    {"InterCes", 0, Zarovnani::Skryty, "C.interzak", TypSloupce::Cislo, 0},
    {"Poradi", 0, Zarovnani::Skryty, "C.Poradi", TypSloupce::Cislo, 0},
    {"Ulice", 0, Zarovnani::Skryty, "B.ulice", TypSloupce::Text, 0},
    {"Město", 0, Zarovnani::Skryty, "B.mesto", TypSloupce::Text, 0},
    {"PSČ", 0, Zarovnani::Skryty, "B.psc", TypSloupce::Text, 0},
    {"Pas/OP", 0, Zarovnani::Skryty, "B.pas", TypSloupce::Text, 0},
    {"Telefon", 0, Zarovnani::Skryty, "B.telefon", TypSloupce::Text, 0},
};
// The column names used as indexes below (Inter, Doplatek, Cestujici, Ulice) must stand in the
// same order as the rows of this table. The check catches a differing count, but not two rows
// swapped.
static_assert(std::size(Sloupce) == PocetSloupcu);

// The contract part, shown once per contract.
constexpr int SloupcuSmlouvy = Doplatek + 1;

// A form of another subsystem shown modal over Nad, then deleted.
void ukazModalne(QWidget *w, QWidget *Nad)
{
    // The form may delete itself while it runs, for example when it is set to be deleted on
    // closing. The QPointer is then null and the delete below does nothing; with the plain pointer
    // it would be a second delete. A null w passes through harmlessly as well.
    QPointer<QWidget> form = w;
    if (auto *d = qobject_cast<QDialog *>(w)) {
        // The flags are passed again because setParent with the parent alone clears the window
        // type, and the dialog would become an embedded child of Nad instead of a window. A widget
        // that is not a QDialog is not shown, only deleted.
        d->setParent(Nad, d->windowFlags());
        d->exec();
    }
    delete form.data();
}

const QString NikdoNeni = QStringLiteral("Není naveden žádný zákazník.");

} // namespace

frmZakaznici::frmZakaznici(QWidget *parent)
    : Dialog(parent), PoleZajezdu(this)
{
    setObjectName("frmZakaznici");
    setWindowTitle("Přehled zákazníků zájezdu");
    setModal(true);

    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");
    PEdit->setEnableSelect(true);

    // --- buttons ---
    fraLBtn = RamTlacitek("fraLBtn");
    cmdSmlouva = Tlacitko(fraLBtn->layout(), "cmdSmlouva", "Smlouva", "Navedení nové cest.smlouvy k zájezdu");
    cmdAutobus = Tlacitko(fraLBtn->layout(), "cmdAutobus", "Autobus", "Rozmístění cestujících");
    cmdUbytovani = Tlacitko(fraLBtn->layout(), "cmdUbytovani", "Ubytování", "Rozmístění cestujících");
    cmdExp = Tlacitko(fraLBtn->layout(), "cmdExp", "Export", "Export seznamu účastníků zájezdu");
    fraRBtn = RamTlacitek("fraRBtn");
    cmdTisk = Tlacitko(fraRBtn->layout(), "cmdTisk", "Tisk", "Tisk seznamu účastníků zájezdu");
    cmdKonec = Tlacitko(fraRBtn->layout(), "cmdKonec", "&Konec", "Konec bez zápisu");
    Rozvrhni(this, PEdit, fraLBtn, fraRBtn);
    resize(tw(11940), tw(8280));

    connect(PEdit, &KelvorEdit::DblClick, this, &frmZakaznici::PEdit_DblClick);
    connect(PEdit, &KelvorEdit::RowChange, this, &frmZakaznici::PEdit_RowChange);
    connect(PEdit, &KelvorEdit::BeforeSort, this, [this](int Col) { m_posledniRazeni = Col; });
    connect(PEdit, &KelvorEdit::AfterSort, this, &frmZakaznici::PEdit_AfterSort);
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmZakaznici::PEdit_Vybrano);
    connect(cmdSmlouva, &QPushButton::clicked, this, &frmZakaznici::cmdSmlouva_Click);
    connect(cmdAutobus, &QPushButton::clicked, this, &frmZakaznici::cmdAutobus_Click);
    connect(cmdUbytovani, &QPushButton::clicked, this, &frmZakaznici::cmdUbytovani_Click);
    connect(cmdExp, &QPushButton::clicked, this, &frmZakaznici::cmdExp_Click);
    const QString seznam = "Seznam účastníků zájezdu";
    // The returned function copies Sablona and Nadpis but reaches m_zajezd through this. The menu
    // is built once here, before a tour is set, so the tour must be read when the item is chosen.
    auto sestava = [this](const char *Sablona, const QString &Nadpis) { return [=, this] { TiskSestavy(Sablona, Nadpis); }; };
    // The list "seznam": every traveller (0), those without own transport (1), those with it (2).
    auto cestujici = [this, seznam](int Doprava) {
        return [=, this] { TiskSestavy("seznam", seznam, {{"pDoprava", Doprava}}); };
    };
    // Labels and envelopes: every traveller of the tour's contracts, or the holder of each.
    auto adresy = [this](Dokument Druh) { return [this, Druh] { ::Tisk::Dokument(Druh, m_zajezd, this); }; };
    // Here the returned function takes an argument of its own: the envelope size comes with the
    // choice in the submenu, while the kind of document is fixed here.
    auto obalky = [this](Dokument Druh) {
        return [this, Druh](int Velikost) { ::Tisk::Dokument(Druh, m_zajezd, this, Velikost); };
    };
    Popup_Tisk = Nabidky::Vytvor(this, "Popup_Tisk", {
        {"PopTi_Vsichni", "Všichni účastníci", cestujici(0)},
        {"PopTi_SkupJednotlive", "Jednotlivě dle skupin", sestava("seznamsj", seznam)},
        {"PopTi_SkupSouhrnne", "Souhrnně dle skupin", sestava("seznamss", seznam)},
        {"PopTi_NastMista", "Nástupní místa", sestava("nastmista", "Nástupní místa")},
        {"PopTi_Autobus", "Cestující v autobusu", cestujici(1)},
        {"PopTi_VlDoprava", "Cestující vl.dopravou", cestujici(2)},
        {"PopTi_Vyuctovani", "Vyúčtování zájezdu", sestava("vyuctovani", "Vyúčtování zájezdu")},
        {"PopTi_Pojistovna", "Seznam pro pojišťovnu", sestava("seznamp", "Seznam pro pojišťovnu")},
        Nabidky::Podmenu("PopTi_Stitky", "Adresy na štítky", {
            {"PopTi_StitkyAll", "Všichni účastníci", adresy(Dokument::StitkyCestujicich)},
            {"PopTi_StitkyVed", "Vedoucí skupin", adresy(Dokument::StitkyDrzitelu)},
        }),
        Nabidky::Podmenu("PopTi_Obalky", "Adresy na obálky", {
            Nabidky::Podmenu("PopTi_ObalkyAll", "Všichni účastníci",
                             Nabidky::Obalky("PopTiA_tob", obalky(Dokument::ObalkyCestujicich))),
            Nabidky::Podmenu("PopTi_ObalkyVed", "Vedoucí skupin",
                             Nabidky::Obalky("PopTiV_tob", obalky(Dokument::ObalkyDrzitelu))),
        }),
    });
    connect(cmdTisk, &QPushButton::clicked, this, [this] { Nabidky::Ukaz(Popup_Tisk); });
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
}

// The window loads afresh each time it is shown, before it appears.
void frmZakaznici::setVisible(bool visible)
{
    // Only the change from hidden to shown loads. A repeated setVisible(true) on an open window
    // would otherwise clear the user's selection and read everything again.
    if (visible && !isVisible())
        NactiPrehled();
    Dialog::setVisible(visible);
}

void frmZakaznici::NactiPrehled()
{
    // The window can be shown again for another tour, so a condition left from the last showing
    // must not narrow the new list.
    m_podminka.clear();
    // The three buttons are set outside the try, so they follow the current permissions even when
    // the load below fails.
    cmdSmlouva->setEnabled(Smlouvy::LzeSmlouvu());
    cmdAutobus->setEnabled(Rozmisteni::LzeOtevrit(Rozmisteni::Okno::Autobus));
    cmdUbytovani->setEnabled(Rozmisteni::LzeOtevrit(Rozmisteni::Okno::Ubytovani));
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, InterZak);
    m_posledniRazeni = InterZak;
    PEdit->setEdited(2);
    // Turns a record command into a menu action; PEdit_Record then works out the row and the key
    // from the grid's current cell.
    auto zaznam = [this](PolozkaZaznamu p) { return [this, p] { PEdit_Record(p); }; };
    Nabidky::Mrizka(*PEdit, {{{}, "Aktualizace smlouvy", zaznam(UpravaSmlouvy)},
                             {{}, "Prohlížení smlouvy", zaznam(ProhlizeniSmlouvy)},
                             {{}, "Tisk smlouvy", zaznam(TiskSmlouvy)},
                             {{}, "Prohlížení údajů zákazníka", zaznam(ProhlizeniZakaznika)},
                             {{}, "Aktualizace údajů zákazníka", zaznam(UpravaZakaznika)}});
    // The order matters: ZobrazZajezd throws when the tour is gone, and then neither the list is
    // read nor the question about expired reservations asked. The error is shown and the window
    // still appears, with an empty header.
    try {
        ZobrazZajezd();
        NastavSloupce();
        NactiUcastniky();
        ProsleRezervace();
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmZakaznici::ZobrazZajezd()
{
    const std::optional<ZajezdRezervaci> z = NactiZajezdRezervaci(db(), m_zajezd);
    // A tour another station has deleted meanwhile: no header of the tour shown before.
    UkazZajezd(z.value_or(ZajezdRezervaci{}));
    // Thrown as a KelvorError so that both callers, NactiPrehled and ObnovUcastniky, report it
    // through the same catch as a database failure.
    if (!z)
        throw KelvorError(Chyba::ZadnyRadek, "frmZakaznici", "Zájezd již v katalogu není.");
}

HlavickaZajezdu frmZakaznici::Hlavicka() const
{
    // The texts come from the fields on the window, so they are as fresh as the last ZobrazZajezd.
    // All are strings and are matched by position, so a swapped pair would compile without a
    // complaint.
    return {txtStat->text(), txtKod->text(), txtNazev->text(), txtOd->text(), txtDo->text(),
            txtUbytOd->text(), txtUbytDo->text(), txtUbytDny->text()};
}

void frmZakaznici::NastavSloupce()
{
    // The passport, phone and address columns have width 0 in the table; the tooltip is given them
    // by index, so they must stay in the grid although they are hidden. The two fixed columns are
    // the keys Inter and InterZak.
    PEdit->setAddString(QString());
    PEdit->setToolTip(QList<int>{Pas, Telefon, Ulice, Mesto, Psc});
    DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 2});
}

void frmZakaznici::NactiUcastniky()
{
    // The query is opened before the grid is touched. If it throws, the old rows stay and drawing
    // has not been switched off.
    QSqlQuery q = OtevriUcastniky(db(), m_zajezd, m_podminka);
    // Merged while the grid is not drawn: the fill works the spans out once, over the new rows.
    PEdit->setRedraw(false);
    PEdit->setMergeCells(2);
    // Covers the nine columns from Inter (0) to Doplatek (8). The traveller's columns, from
    // Cestujici (9) on, differ from row to row and are left unmerged.
    for (int c = 0; c < SloupcuSmlouvy; ++c)
        PEdit->setMergeCol(c, true);
    NaplnMrizku(*PEdit, q, BunkyUcastniku(), InterZak);
    // After a refill the same row number can hold another traveller, or there may be no row left,
    // so the address fields are set here explicitly.
    PEdit_RowChange();
}

// After an editor: the counts and the list again, the selection and the current row kept.
void frmZakaznici::ObnovUcastniky()
{
    // The columns are not defined again and m_podminka is left alone, which is what keeps the
    // user's selection over the refresh.
    try {
        ZobrazZajezd();
        NactiUcastniky();
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmZakaznici::ProsleRezervace()
{
    // The setting is tested first, so the search for expired reservations runs only when it is
    // "3"; a missing setting counts as "0" and ends here. The leading :: picks the global
    // function, since the method of the same name hides it.
    if (NactiNastaveni("Rezervace", "0") != "3" || !::ProsleRezervace(Clock::today(), m_zajezd))
        return;
    if (Prompt::MsgBox("Byly nalezeny propadlé rezervace. Zobrazit?", Prompt::YesNo, Prompt::Exclamation,
                       windowTitle()) != Prompt::Yes)
        return;
    QWidget *w = Smlouvy::ProsleZajezdu(m_zajezd);
    // The form is placed over the main window only when both exist; otherwise it keeps its own
    // geometry.
    if (QWidget *m = HlavniOkno::Okno(); w && m) {
        const QRect r = m->frameGeometry();
        w->setGeometry(r.left() + tw(30), r.top() + tw(300), r.width() - tw(150), r.height() - tw(150));
    }
    ukazModalne(w, this);
}

void frmZakaznici::PEdit_RowChange()
{
    const int r = PEdit->Row();
    // Header rows and a missing current row do not count as data. With one header row and no
    // travellers Rows() is 1, so no row passes and the three fields are emptied.
    const bool radek = r >= PEdit->FreezeRows() && r < PEdit->Rows();
    txtUlice->setText(radek ? PEdit->TMatrix(r, Ulice) : QString());
    txtMesto->setText(radek ? PEdit->TMatrix(r, Mesto) : QString());
    txtPsc->setText(radek ? PEdit->TMatrix(r, Psc) : QString());
}

void frmZakaznici::PEdit_DblClick()
{
    // A double click on a contract column (up to Doplatek, 8) opens the contract for update; on a
    // traveller's column, from 9 on, it prints the contract.
    PEdit_Record(PEdit->Col() <= Doplatek ? UpravaSmlouvy : TiskSmlouvy);
}

// A sort by a traveller's column breaks the grouping by contracts.
void frmZakaznici::PEdit_AfterSort(int Col)
{
    if (Col == m_posledniRazeni)
        return;
    if (Col > Vedouci) {
        PEdit->setMergeCells(0);
        Prompt::MsgBox("Pozor! Zvolené třídění záznamů ruší seskupení po smlouvách", Prompt::OkOnly,
                       Prompt::Information, windowTitle());
    } else {
        PEdit->setMergeCells(2);
    }
}

void frmZakaznici::PEdit_Vybrano(QString &cWhere)
{
    // Three steps are handed over: a trial that tells whether the condition yields a row, the
    // takeover that stores it and refills the grid, and the error report. The trial leaves
    // m_podminka untouched, so a rejected condition does not affect later refreshes.
    Registr::PouzijVyber(
        cWhere, [this](const QString &w) { return OtevriUcastniky(db(), m_zajezd, w).next(); },
        [this](const QString &w) {
            m_podminka = w;
            NactiUcastniky();
        },
        [this](const KelvorError &e) { chyba(e); });
}

void frmZakaznici::PEdit_Record(int Index)
{
    const int r = PEdit->Row();
    if (r < PEdit->FreezeRows() || r >= PEdit->Rows()) {
        Pipni();
        return;
    }
    try {
        // Relies on the order of PolozkaZaznamu: the values 0 to 2 concern the contract, 3 and 4
        // the customer. A new command put in between would shift this border.
        if (Index <= TiskSmlouvy) {
            OtevriSmlouvu(Index);
            return;
        }
        // From a contract column the group leader, from a traveller column the traveller.
        const bool vedouci = PEdit->Col() < Cestujici;
        const int klic = PEdit->TMatrix(r, vedouci ? InterZak : InterCes).toInt();
        // An empty or non-numeric cell converts to 0, so a row without a key for the chosen person
        // beeps instead of opening a card.
        if (klic < 1) {
            Pipni();
            return;
        }
        OtevriKartuZakaznika(this, klic, windowTitle(), Index == ProhlizeniZakaznika);
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmZakaznici::OtevriSmlouvu(int Index)
{
    const int smlouva = PEdit->TMatrix(PEdit->Row(), Inter).toInt();
    // Printing returns without a refresh, as the list stays as it was. The update and the view
    // both reload it after the window closes.
    if (Index == TiskSmlouvy) {
        ::Tisk::Dokument(Dokument::Smlouva, smlouva, this);
        return;
    }
    ukazModalne(Smlouvy::Smlouva(smlouva, Index == UpravaSmlouvy ? Smlouvy::Rezim::Uprava : Smlouvy::Rezim::Prohlizeni), this);
    ObnovUcastniky();
}

void frmZakaznici::cmdSmlouva_Click()
{
    // The list is reloaded whether or not a contract was saved. The selection in force still
    // applies, so a new contract that does not meet it will not appear.
    QWidget *w = Smlouvy::Nova(m_zajezd);
    if (QWidget *m = HlavniOkno::Okno(); w && m)
        w->move(m->frameGeometry().topLeft() + QPoint(tw(50), tw(350)));
    ukazModalne(w, this);
    ObnovUcastniky();
}

bool frmZakaznici::MaCestujici()
{
    // Rows() counts the header row too, so 2 means at least one row of data. It tells about the
    // list as shown, under the current selection.
    if (PEdit->Rows() >= 2)
        return true;
    Prompt::MsgBox(NikdoNeni, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    return false;
}

void frmZakaznici::cmdAutobus_Click()
{
    if (!MaCestujici())
        return;
    OknoZajezdu(Rozmisteni::Okno::Autobus, "Atb_", "Autobus - ", "mnuAktAut", "mnuProAut");
}

void frmZakaznici::cmdUbytovani_Click()
{
    // The checks go from the cheapest: the dates in the header, a row in the grid, then the
    // accommodation in the database. Only the last one is in the try, because it queries the
    // database.
    if (txtUbytOd->text().isEmpty() || txtUbytDo->text().isEmpty()) {
        Prompt::MsgBox("Zájezd nemá definováno období ubytování.\n"
                       "V aktualizaci zájezdu naveďte termín ubytování a akci opakujte.",
                       Prompt::OkOnly, Prompt::Information, "Ubytování");
        return;
    }
    if (!MaCestujici())
        return;
    try {
        if (!MaUbytovani(db(), m_zajezd)) {
            Prompt::MsgBox("Ubytování zájezdu není definováno.", Prompt::OkOnly, Prompt::Information, windowTitle());
            return;
        }
    } catch (const KelvorError &e) {
        chyba(e);
        return;
    }
    OknoZajezdu(Rozmisteni::Okno::Ubytovani, "Uby_", "Ubytování - ", "mnuAktUbyt", "mnuProUbyt");
}

void frmZakaznici::OknoZajezdu(Rozmisteni::Okno Okno, const QString &Kod, const QString &Text,
                               const QString &PravoAkt, const QString &PravoPro)
{
    // The right to update goes first; the right to view is asked for only without it, and with
    // neither the refusal is shown.
    const bool aktualizace = Prava::Povoleno(PravoAkt);
    if (!aktualizace && !Prava::Povoleno(PravoPro)) {
        AccesBox::Zobraz();
        return;
    }
    // The code joins the kind of window and the tour, for example "Atb_125" for tour 125, so the
    // seating and rooming of one tour, or the seating of two tours, are locked separately.
    const QString kod = Kod + QString::number(m_zajezd);
    const QString text = Text + (txtStat->text() + "-" + txtKod->text()).trimmed();
    ZamekFunkce zamek;
    // Viewing skips the lock altogether. When the lock is refused for an update, nothing opens;
    // there is no fall back to viewing.
    if (aktualizace && !ZamkniFunkci(zamek, kod, text))
        return;
    Rozmisteni::Otevri(Okno, aktualizace ? Rozmisteni::Rezim::Aktualizace : Rozmisteni::Rezim::Prohlizeni, m_zajezd,
                       Hlavicka());
}

void frmZakaznici::cmdExp_Click()
{
    // Created at the first use and kept, with this window as its parent, which deletes it. The
    // tour and header are passed at each click because the kept form may still hold those of an
    // earlier tour.
    if (!m_export)
        m_export = new frmExportZakazniku(this);
    m_export->Zobraz(m_zajezd, Hlavicka());
}

void frmZakaznici::TiskSestavy(const char *Sablona, const QString &Nadpis, const ::Tisk::Parametry &Dalsi)
{
    ::Tisk::Sestava(Sablona, ::Tisk::Parametry{{"pInter", m_zajezd}} + Dalsi, Nadpis);
}

void frmZakaznici::chyba(const KelvorError &e)
{
    // The error may come while a wait cursor is set, and the message should not appear under it.
    // With no override in force the call does nothing.
    QApplication::restoreOverrideCursor();
    Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
}
