/*
 * Shows one tour's place reservations in a grid and lets them be edited and saved. Form_Load reads
 * the tour, the deadlines and the highest row number, then fills the grid; after that the grid's
 * signals drive the work. An edited cell passes PEdit_BeforeChange and PEdit_Change, which
 * recounts the free places, while a typed surname leads to a customer search whose result comes
 * back in frmNajdiZak_Selected. m_zmeneno marks edits not yet saved. Saving checks the rows,
 * writes them and then reads the tour and its rows again.
 */
#include "frmRezervace.h"
#include "helpers/Clock.h"
#include "core/data/CteniPoli.h"
#include "helpers/CteniBunek.h"
#include "core/data/Database.h"
#include "mainwindow/Adresar.h"
#include "mainwindow/Tisk.h"
#include "core/Hlasky.h"
#include "customers/KartaZakaznika.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Lib.h"
#include "mainwindow/Oznameni.h"
#include "helpers/Prompt.h"
#include "mainwindow/Registr.h"
#include "core/Rutiny.h"
#include "mainwindow/SaveBox.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "gridcontrol/Tlacitko.h"
#include "customers/data/Zakaznici.h"
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace Rezervace;

namespace {

using Uprava = SloupecMrizky::Druh;

// The order must match the column constants such as Poradi, Mista and Stav, by which the code
// below addresses cells. The address, passport and phone columns have zero width but are still
// read: the address goes to the boxes of the current row, and all five serve the tooltip.
const SloupecMrizky Sloupce[] = {
    {"Poradi", 0, Zarovnani::Skryty, "K_Rezervace.Poradi", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"InterZak", 0, Zarovnani::Skryty, "K_Rezervace.InterZak", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Příjmení", 1800, Zarovnani::Vlevo, "F_Zakaz.prijmeni", TypSloupce::Text, 25, Uprava::UpravujeHost},
    {"Jméno", 1300, Zarovnani::Vlevo, "F_Zakaz.jmeno", TypSloupce::Text, 25, Uprava::Pevny},
    {"Rodné číslo", 1300, Zarovnani::Vlevo, "F_Zakaz.rcislo", TypSloupce::Text, 12, Uprava::Pevny},
    {"Rez.", 600, Zarovnani::Vpravo, "K_Rezervace.rezervace", TypSloupce::Cislo, 3, Uprava::Upravitelny, false, "0"},
    {"Rezerv. do", 1300, Zarovnani::Vlevo, "K_Rezervace.datrezervace", TypSloupce::Datum, 10},
    {"Vl.dop.", 700, Zarovnani::Nastred, "K_Rezervace.VlDoprava", TypSloupce::Zaskrtavaci, 3, Uprava::Upravitelny, true},
    {"Poznámka", 4300, Zarovnani::Vlevo, "K_Rezervace.poznR", TypSloupce::Text, 50},
    {"Ulice", 0, Zarovnani::Vlevo, "F_Zakaz.ulice", TypSloupce::Text, 0},
    {"Město", 0, Zarovnani::Vlevo, "F_Zakaz.mesto", TypSloupce::Text, 0},
    {"PSČ", 0, Zarovnani::Vlevo, "F_Zakaz.psc", TypSloupce::Text, 0},
    {"Pas", 0, Zarovnani::Vlevo, "F_Zakaz.pas", TypSloupce::Text, 0},
    {"Telefon", 0, Zarovnani::Vlevo, "F_Zakaz.telefon", TypSloupce::Text, 0},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, Uprava::Pevny},
};
// Catches a column added to the table or to the constants alone. Two swapped columns would still
// compile, so their order has to be kept by hand.
static_assert(std::size(Sloupce) == PocetSloupcu);

// The most places a reservation holds: what its cell shows.
constexpr int MaxMist = 999;

// The number at the start of a box's or a cell's text, 0 when there is none.
int val(const QString &Text)
{
    return int(CisloZTextu(Text));
}

} // namespace

// Builds the widgets and connects the signals only. The tour and the mode are set after
// construction, so everything that depends on them waits for Form_Load.
frmRezervace::frmRezervace(QWidget *parent)
    : Dialog(parent), PoleZajezdu(this)
{
    setObjectName("frmRezervace");
    setWindowTitle("Aktualizace rezervací zájezdu");
    setModal(true);

    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(false);

    // --- buttons ---
    fraLBtn = RamTlacitek("fraLBtn");
    cmdTisk = Tlacitko(fraLBtn->layout(), "cmdTisk", "Tisk", "Tisk seznamu rezervací");
    cmdZakaznik = Tlacitko(fraLBtn->layout(), "cmdZakaznik", "Zákazník", "Detail zákazníka");
    fraRBtn = RamTlacitek("fraRBtn");
    cmdOK = Tlacitko(fraRBtn->layout(), "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(fraRBtn->layout(), "cmdKonec", "&Konec", "Konec bez zápisu");
    cmdSave = Tlacitko(fraRBtn->layout(), "cmdSave", "&Uložit", "Uložení změn");
    Rozvrhni(this, PEdit, fraLBtn, fraRBtn);
    resize(tw(11850), tw(7905));

    // The report front end prints the stored reservations; without it there is no print.
    cmdTisk->setEnabled(Tisk::LzeSestavu());

    connect(PEdit, &KelvorEdit::AddRow, this, &frmRezervace::PEdit_AddRow);
    connect(PEdit, &KelvorEdit::BeforeChange, this, &frmRezervace::PEdit_BeforeChange);
    connect(PEdit, &KelvorEdit::Change, this, &frmRezervace::PEdit_Change);
    connect(PEdit, &KelvorEdit::RowChange, this, &frmRezervace::PEdit_RowChange);
    connect(PEdit, &KelvorEdit::UpdateFlg, this, &frmRezervace::PEdit_UpdateFlg);
    // A double click in the surname's text box starts the same customer search as a typed surname;
    // in the other columns it does nothing.
    connect(PEdit, &KelvorEdit::TxtDblClick, this, [this](const QString &Text) {
        if (PEdit->Col() == Prijmeni)
            PEdit_UpdateFlg(Text);
    });
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmRezervace::PEdit_Vybrano);
    connect(cmdTisk, &QPushButton::clicked, this, &frmRezervace::cmdTisk_Click);
    connect(cmdZakaznik, &QPushButton::clicked, this, &frmRezervace::cmdZakaznik_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { UlozRezervace(false); });
    // The form closes only when the save succeeded, so rows that were refused stay on the screen
    // to be corrected.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozRezervace(true))
            accept();
    });
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
}

frmRezervace::~frmRezervace() = default;

// Reports a failed database step and lets the form go on. Failures in Form_Load have their own
// message there, because they stop the form from opening.
void frmRezervace::chyba(const KelvorError &e)
{
    Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
}

// --- opening ---------------------------------------------------------------------------

bool frmRezervace::Form_Load()
{
    setWindowTitle(m_funkce == Smlouvy::RezimRezervaci::Uprava ? "Aktualizace rezervací zájezdu" : "Prohlížení rezervací zájezdu");
    // Qt keeps override cursors on a stack, so each way out below must restore this one exactly
    // once. The failing ways do it before their message box, so that the box does not appear under
    // a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Database &d = db();
        if (!ZobrazZajezd()) {
            QApplication::restoreOverrideCursor();
            Prompt::MsgBox("Zájezd již v katalogu není.", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
            return false;
        }
        PEdit->SetData(d.connection());
        PEdit->setUserName(App::Login);
        PEdit->setSortCol(true, InterZak);
        PEdit->setEdited(m_funkce == Smlouvy::RezimRezervaci::Uprava ? 0 : 2);
        // Only the tour's bookings lock keeps its numbering safe: a view saves nothing.
        cmdOK->setEnabled(m_funkce == Smlouvy::RezimRezervaci::Uprava);
        cmdSave->setEnabled(m_funkce == Smlouvy::RezimRezervaci::Uprava);
        // Kept for the life of the form: PEdit_Change works out the default expiry from these
        // deadlines.
        m_lhuty = NactiLhutyRezervace(d);
        // New rows are numbered above every stored reservation, also those not shown.
        m_maxPoradi = std::max(m_maxPoradi, MaxPoradiRezervaci(d, m_interZajezdu));
        NastavSloupceRezervaci();
        NaplnRezervace();
        // Cleared last, so that a change signalled while the grid was being filled does not count
        // as the user's edit.
        m_zmeneno = false;
    } catch (const KelvorError &e) {
        QApplication::restoreOverrideCursor();
        Prompt::MsgBox("Rezervace nelze otevřít.\n" + e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

// Shows the tour and keeps the figures of taken places that PrepoctiMista subtracts. When the tour
// is not found, the boxes and members stay as they were.
bool frmRezervace::ZobrazZajezd()
{
    const std::optional<ZajezdRezervaci> z = NactiZajezdRezervaci(db(), m_interZajezdu);
    if (!z)
        return false;
    UkazZajezd(*z);
    // Becomes the initial tick of the rows added later in PEdit_AddRow.
    m_zajezdVlDoprava = z->vlDoprava;
    m_obsazenoCelkem = z->obsazeno;
    m_obsazenoAutobus = z->obsazenoA;
    return true;
}

void frmRezervace::NastavSloupceRezervaci()
{
    // An empty default row: the add button asks for the new row (AddRow).
    PEdit->setAddString(QString());
    PEdit->setToolTip(QList<int>{Pas, Telefon, Ulice, Rezervace::Mesto, Psc});
    // The two fixed columns are the first two of the table, Poradi and InterZak, which hold
    // numbers for the code and not for the user.
    DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 2});
}

// Uses the condition and the order in force, so a reload after saving keeps the user's selection.
void frmRezervace::NaplnRezervace()
{
    Napln(NactiRezervace(db(), m_interZajezdu, m_podminka, m_podlePoradi));
}

// The rows that the selection in force shows; the places of those it hides still count in the
// recount.
void frmRezervace::Napln(const QList<QStringList> &Radky)
{
    // If the tour has reservations for 12 places and the rows passed here hold 8 of them, this
    // keeps 4, from which PrepoctiMista starts its total.
    m_skryte = MistaSkrytychRezervaci(db(), m_interZajezdu, Radky);
    // The counter only rises. A number given to an added row is therefore not given again while
    // the form lives, even if that row is deleted.
    for (const QStringList &r : Radky)
        m_maxPoradi = std::max(m_maxPoradi, r[Poradi].toInt());
    NaplnMrizku(*PEdit, Radky, Rezervace::InterZak);
}

// A condition applied or cancelled in the grid: the tour's reservations under it, by their
// numbers. Unsaved edits would be lost, so the closing question comes first.
void frmRezervace::PEdit_Vybrano(QString &cWhere)
{
    // When the user keeps his edits, the condition is emptied and nothing is read: m_podminka, the
    // rows and the edits stay.
    if (m_zmeneno && !ZahoditZmeny(windowTitle())) {
        cWhere.clear();
        return;
    }
    // The first function tells whether the condition finds any reservation, the second puts it in
    // force and the third reports an error.
    Registr::PouzijVyber(
        cWhere, [this](const QString &w) { return !NactiRezervace(db(), m_interZajezdu, w, true).isEmpty(); },
        [this](const QString &w) {
            m_podminka = w;
            m_podlePoradi = true;
            // The discarded edits have already altered the totals on the form, so the tour's
            // stored figures are shown again before the rows are loaded.
            if (m_zmeneno) {
                ZobrazZajezd();
                m_zmeneno = false;
                PEdit->setIsChanged(false);
            }
            NaplnRezervace();
        },
        [this](const KelvorError &e) { chyba(e); });
}

// --- the rows --------------------------------------------------------------------------

void frmRezervace::PEdit_AddRow(QString &AddString)
{
    // Free places are taken from the box that PrepoctiMista keeps up to date. At 0 or below the
    // user may still overbook; if he declines, AddString stays as it came and no number is used
    // up.
    if (val(txtVolne->text()) <= 0 &&
        Prompt::MsgBox("Již nejsou volná místa u zájezdu. Pokračovat?", Prompt::YesNo, Prompt::NoIcon, windowTitle()) !=
            Prompt::Yes)
        return;
    // With 7 as the highest number so far, the new row gets 8. Its InterZak stays empty, which
    // reads as 0 and means no customer until one is picked.
    ++m_maxPoradi;
    QStringList r(PocetSloupcu);
    r[Poradi] = QString::number(m_maxPoradi);
    r[Mista] = "0";
    r[VlDoprava] = m_zajezdVlDoprava ? Zaskrtnuti::Ano : Zaskrtnuti::Ne;
    r[Stav] = StavRadku::Novy;
    AddString = RadekMrizky(r);
}

// A count that the cell cannot store is refused as typed; the cell keeps its value. (The grid
// refuses a text in the date column that is no date itself.)
void frmRezervace::PEdit_BeforeChange(const QVariant &, const QVariant &NewValue, bool &Cancel)
{
    if (PEdit->Col() != Mista)
        return;
    // 0 and 999 pass; -1, 1000 and a text from which CisloPole gets no number are refused.
    const std::optional<int> n = CisloPole(NewValue.toString());
    if (n && *n >= 0 && *n <= MaxMist)
        return;
    Prompt::MsgBox(ChybaCisla("Rez.", 0, MaxMist), Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    Cancel = true;
    PEdit->SetFocus();
}

// Serves both an edited cell and an added or deleted row. The first keeps the expiry in step with
// the places, the second only refreshes what belongs to the current row; both end with a recount
// and mark the form as changed.
void frmRezervace::PEdit_Change(const QVariant &OldValue, const QVariant &NewValue)
{
    const int r = PEdit->Row();
    // Added and deleted rows come with two empty values: only the figures change. A cell
    // committed as it was changes nothing.
    const bool upravaBunky = !OldValue.toString().isEmpty() || !NewValue.toString().isEmpty();
    if (upravaBunky && OldValue.toString() == NewValue.toString())
        return;
    if (upravaBunky && r >= 1 && r < PEdit->Rows()) {
        // The expiry follows the places the clerk typed: it is his edit too.
        const auto expirace = [&](const QString &Text) {
            PEdit->setTMatrix(r, Expirace, Text);
            PEdit->OznacUpravu(r, Expirace);
        };
        // Going from 4 places to 0 clears the expiry and locks its column. Going from 0 to 4
        // unlocks it and, if it is empty, fills in a default from today, the tour's start and the
        // deadlines. Going from 4 to 6 leaves the date as it is.
        if (PEdit->Col() == Mista) {
            if (val(OldValue.toString()) > 0 && val(NewValue.toString()) == 0)
                expirace(QString());
            const bool mista = val(PEdit->TMatrix(r, Mista)) > 0;
            PEdit->setColEditable(Expirace, mista);
            if (mista && PEdit->TMatrix(r, Expirace).trimmed().isEmpty())
                expirace(TextData(VychoziExpirace(Clock::today(), TextNaDatum(txtOd->text()), m_lhuty)));
        } else if (PEdit->Col() == Expirace && val(PEdit->TMatrix(r, Mista)) == 0) {
            // An expiry makes sense only with at least one reserved place, so a date entered
            // beside 0 places is wiped again.
            Prompt::MsgBox("Není navedena rezervace (Rezervace=0)", Prompt::OkOnly, Prompt::Information, windowTitle());
            expirace(QString());
        }
    } else if (!upravaBunky) {
        // The grid does not always report the row it moved to after adding or deleting one.
        PEdit_RowChange();
    }
    PrepoctiMista();
    m_zmeneno = true;
}

// Brings the address boxes and the expiry column in line with the current row. Data rows start at
// 1; outside them, or on a deleted row, the boxes are emptied and the expiry is locked.
void frmRezervace::PEdit_RowChange()
{
    const int r = PEdit->Row();
    if (r < 1 || r >= PEdit->Rows() || PEdit->DeletedRow(r)) {
        txtUlice->clear();
        txtMesto->clear();
        txtPsc->clear();
        PEdit->setColEditable(Expirace, false);
        return;
    }
    txtUlice->setText(PEdit->TMatrix(r, Ulice));
    txtMesto->setText(PEdit->TMatrix(r, Rezervace::Mesto));
    txtPsc->setText(PEdit->TMatrix(r, Psc));
    // The permission belongs to the whole column and not to a cell, so it has to be set again
    // whenever the current row changes.
    PEdit->setColEditable(Expirace, val(PEdit->TMatrix(r, Mista)) > 0);
}

// A surname typed into the row: the pick list of those whose surname begins with it, or a
// new card when nobody's does.
void frmRezervace::PEdit_UpdateFlg(const QString &Text)
{
    if (m_hledaniBezi)
        return;
    // The list or card opened below may set off the grid's signals again, and a search started
    // inside this one is ignored. The rollback resets the flag on each way out, also after an
    // exception.
    const QScopedValueRollback<bool> hledani(m_hledaniBezi, true);
    const int r = PEdit->Row();
    if (r < 1 || r >= PEdit->Rows())
        return;
    const QString bunka = PEdit->TMatrix(r, Prijmeni);
    // A surname confirmed without change starts no search. In a row without a surname the search
    // goes ahead, even with an empty text.
    if (!bunka.trimmed().isEmpty() && Text == bunka)
        return;
    try {
        // Both the new card and the pick list hand the customer's number back through this
        // callback.
        const auto vybrano = [this](int Inter) { frmNajdiZak_Selected(Inter); };
        if (db().Scalar("select count(*) from F_Zakaz where " + PodminkaZacatku(Text, QString())).toInt() == 0)
            Adresar::NovyZakaznik({Text, false, std::nullopt}, nullptr, vybrano);
        else
            Adresar::VyberZakaznika({Text, false, std::nullopt}, nullptr, vybrano);
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmRezervace::frmNajdiZak_Selected(int Inter)
{
    // A customer may have only one live row in the grid. Deleted rows do not count, so someone
    // just removed can be entered again; picking the customer already in the current row is
    // refused too.
    for (int r = 1; r < PEdit->Rows(); ++r) {
        if (PEdit->TMatrix(r, InterZak).toInt() == Inter && !PEdit->DeletedRow(r)) {
            Prompt::MsgBox("Zákazník je již naveden v tomto zájezdu.", Prompt::OkOnly, Prompt::Information, windowTitle());
            return;
        }
    }
    const int r = PEdit->Row();
    if (r < 1 || r >= PEdit->Rows())
        return;
    try {
        ZapisZakaznika(r, Inter);
        // The user cannot edit this column himself, so the code has to mark the new customer
        // number as an edit.
        PEdit->OznacUpravu(r, InterZak);
        m_zmeneno = true;
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

// The stored customer into a row and the address boxes; a loaded row becomes changed.
void frmRezervace::ZapisZakaznika(int Radek, int Zakaznik)
{
    QSqlQuery q = db().OpenRecordset("select Prijmeni, Jmeno, RCislo, Ulice, Mesto, PSC from F_Zakaz where Inter=?",
                                     {Zakaznik});
    // A customer who is no longer stored leaves the row and the boxes untouched.
    if (!q.next())
        return;
    PEdit->setTMatrix(Radek, InterZak, QString::number(Zakaznik));
    int i = 0;
    // The columns follow the order of the fields in the query, with i running from 0 for the
    // surname to 5 for the postcode. Both lists must be changed together.
    for (int c : {Prijmeni, Jmeno, RCislo, Ulice, Rezervace::Mesto, Psc})
        PEdit->setTMatrix(Radek, c, q.value(i++).toString());
    txtUlice->setText(PEdit->TMatrix(Radek, Ulice));
    txtMesto->setText(PEdit->TMatrix(Radek, Rezervace::Mesto));
    txtPsc->setText(PEdit->TMatrix(Radek, Psc));
    // A row in another state keeps it: an added row must stay Novy, or it would pass for one
    // already stored.
    if (PEdit->TMatrix(Radek, Stav) == StavRadku::Beze)
        PEdit->setTMatrix(Radek, Stav, StavRadku::Zmeneny);
}

// The card of the current row's customer, opened as every customer list opens it; afterwards
// the row shows the person as stored.
void frmRezervace::cmdZakaznik_Click()
{
    const int r = PEdit->Row();
    // No valid row and a row without a customer both give 0 and end in the same message.
    const int zakaznik = r >= 1 && r < PEdit->Rows() ? PEdit->TMatrix(r, InterZak).toInt() : 0;
    if (zakaznik == 0) {
        Pipni(400, 150);
        Prompt::MsgBox("Zadejte jméno zákazníka", Prompt::OkOnly, Prompt::Information, "Aktualizace zákazníka zájezdu");
        return;
    }
    PEdit->HighlightRow();
    try {
        OtevriKartuZakaznika(this, zakaznik, windowTitle());
        ZapisZakaznika(r, zakaznik);
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

// With 45 places, 30 taken, 4 hidden by the selection and rows of 2 and 3, the total is 9 and 6
// places stay free. The second pair of boxes is counted alike, but only from rows whose VlDoprava
// is not ticked. Deleted rows are left out, and the result may fall below zero.
void frmRezervace::PrepoctiMista()
{
    int celkem = m_skryte.celkem, autobus = m_skryte.autobus;
    for (int r = 1; r < PEdit->Rows(); ++r) {
        if (PEdit->DeletedRow(r))
            continue;
        const int mista = val(PEdit->TMatrix(r, Mista));
        celkem += mista;
        if (PEdit->TMatrix(r, VlDoprava) == Zaskrtnuti::Ne)
            autobus += mista;
    }
    txtRezervace->setText(QString::number(celkem));
    ZobrazVolna(txtVolne, val(txtPocetMist->text()) - m_obsazenoCelkem - celkem);
    txtRezervaceA->setText(QString::number(autobus));
    ZobrazVolna(txtVolneA, val(txtPocetMistA->text()) - m_obsazenoAutobus - autobus);
}

// --- print, save and closing -----------------------------------------------------------

// The report of the stored reservations of the tour.
void frmRezervace::cmdTisk_Click()
{
    // The report gets only the tour's number, so neither the selection in force nor unsaved edits
    // affect it.
    Tisk::Sestava("rezervace", {{"pInter", m_interZajezdu}}, "Rezervace míst zájezdu");
}

// True unless a reservation shown has expired and the user does not go on.
bool frmRezervace::KontrolaPropadlych()
{
    const QDate dnes = Clock::today();
    for (int r = 1; r < PEdit->Rows(); ++r) {
        if (PEdit->TMatrix(r, Stav) == StavRadku::Smazany)
            continue;
        const QDate d = TextNaDatum(PEdit->TMatrix(r, Expirace).trimmed());
        // A reservation that ends today still holds; one that ended yesterday brings the question.
        // It is asked once, at the first such row, and the answer decides for all. An empty or
        // unreadable date is passed over.
        if (d.isValid() && d < dnes)
            return Prompt::MsgBox("Některé rezervace jsou již propadlé. Pokračovat?", Prompt::YesNo, Prompt::Information,
                                  windowTitle()) == Prompt::Yes;
    }
    return true;
}

// Returns true once the reservations are written, even if reading them back fails afterwards. A
// refused row, an expiry the user does not accept or a failed write gives false and leaves the
// edits in the grid.
bool frmRezervace::UlozRezervace(bool Zavrit)
{
    const QList<QStringList> radky = RadkyMrizky(*PEdit);
    const QList<QList<int>> upravene = UpraveneBunky(*PEdit, Stav);
    int radek = -1;
    const QString odmitnuti = KontrolaRezervaci(radky, &radek);
    if (!odmitnuti.isEmpty()) {
        Prompt::MsgBox(odmitnuti, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        // The index counts the gathered rows from 0, while the grid's data begin at row 1: index 2
        // is grid row 3.
        PEdit->setRow(radek + 1);
        PEdit->setCol(Prijmeni);
        return false;
    }
    if (!KontrolaPropadlych())
        return false;
    // The leading colons call the free function of the data layer; without them the name would
    // mean this method.
    try {
        ::UlozRezervace(db(), m_interZajezdu, radky, upravene);
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return false;
    }
    // Cleared before the reload, so that an error there does not leave written edits marked as
    // unsaved.
    m_zmeneno = false;
    PEdit->setIsChanged(false);
    try {
        // Reading back replaces the edited rows by their stored form, so the next save starts from
        // fresh row states.
        ZobrazZajezd();
        NaplnRezervace();
    } catch (const KelvorError &e) {
        chyba(e);
    }
    if (!Zavrit)
        SaveBox::Zobraz();
    return true;
}
