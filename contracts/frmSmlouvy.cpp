/*
 * Lists contracts in a grid and starts the work on the selected one: viewing, updating or
 * cancelling. otevri builds the query from the mode, the tour and an optional condition and keeps
 * it in m_dotaz; NactiData runs that stored query and fills the grid, so a refresh repeats the
 * same list. Form_Load connects the grid and defines its columns before the first otevri fills it.
 * The row actions take the contract's key from the hidden Inter column, and cancelling happens
 * under a record lock. The print menu passes the mode and the tour on to the invoicing analyses.
 */
#include "frmSmlouvy.h"
#include "core/data/CteniPoli.h"
#include "core/data/Castky.h"
#include "core/data/ZapisovacRadku.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "mainwindow/Fakturace.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Oznameni.h"
#include "helpers/Prompt.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "core/Stanice.h"
#include "gridcontrol/Tlacitko.h"
#include "mainwindow/Nabidka.h"
#include "frmPrihlaska.h"
#include <QMenu>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Together with the row's Inter it names the lock that Zrusit takes before cancelling.
const char *const KodZamku = ZamekSmlouvy;
// More contracts than this, listed without a tour, are cut to the tours of this year on.
const int MezSmluv = 1000;

using Uprava = SloupecMrizky::Druh;

// The rows stand in the order of frmSmlouvy::Sloupec, because the grid is read by those numbers:
// Inter is 0, Smlouva 1. Inter is hidden and carries the key for the row actions. A column moved
// here must move in the enum and in Bunky too.
const SloupecMrizky Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "K_Smlouva.Inter", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Smlouva", 800, Zarovnani::Vlevo, "K_Smlouva.ident", TypSloupce::Cislo, 10, Uprava::Pevny},
    {"Var.symbol", 1100, Zarovnani::Vlevo, "K_Smlouva.vs", TypSloupce::Text, 15, Uprava::Pevny},
    {"Stát", 600, Zarovnani::Vlevo, "K_Katalog.stat", TypSloupce::Text, 5, Uprava::Pevny},
    {"Kód", 800, Zarovnani::Vlevo, "K_Katalog.ident", TypSloupce::Text, 10, Uprava::Pevny},
    {"Název zájezdu", 4000, Zarovnani::Vlevo, "K_Katalog.nazev", TypSloupce::Text, 65, Uprava::Pevny},
    {"Od", 1100, Zarovnani::Vlevo, "K_Katalog.od", TypSloupce::Datum, 10, Uprava::Pevny},
    {"Do", 1100, Zarovnani::Vlevo, "K_Katalog.do", TypSloupce::Datum, 10, Uprava::Pevny},
    {"Cena", 900, Zarovnani::Vpravo, "K_Smlouva.Cena", TypSloupce::Cislo, 12, Uprava::Pevny, false, "0.00"},
    {"CK", 700, Zarovnani::Vlevo, "K_Smlouva.ck", TypSloupce::Text, 3, Uprava::Pevny},
    {"Příjmení", 2000, Zarovnani::Vlevo, "F_Zakaz.prijmeni", TypSloupce::Text, 25, Uprava::Pevny},
    {"Jméno", 2000, Zarovnani::Vlevo, "F_Zakaz.jmeno", TypSloupce::Text, 25, Uprava::Pevny},
    {"Rod.číslo", 1300, Zarovnani::Vlevo, "F_Zakaz.rcislo", TypSloupce::Text, 12, Uprava::Pevny},
};
// Catches a column added or dropped on one side only; two swapped columns still pass.
static_assert(std::size(Sloupce) == frmSmlouvy::PocetSloupcu);

// How the list writes each column of Sloupce: the texts trimmed but the tour's name.
const BunkaSeznamu::Druh Bunky[] = {
    BunkaSeznamu::Orezany, BunkaSeznamu::Orezany, BunkaSeznamu::Orezany, BunkaSeznamu::Orezany,
    BunkaSeznamu::Orezany, BunkaSeznamu::Text,    BunkaSeznamu::Datum,   BunkaSeznamu::Datum,
    BunkaSeznamu::CastkaNula, BunkaSeznamu::Orezany, BunkaSeznamu::Orezany, BunkaSeznamu::Orezany,
    BunkaSeznamu::Orezany,
};
static_assert(std::size(Bunky) == frmSmlouvy::PocetSloupcu);

} // namespace

frmSmlouvy::frmSmlouvy(QWidget *parent)
    : Registr(parent)
{
    setObjectName("frmSmlouvy");
    setWindowTitle("Přehled cestovních smluv");
    cmdOK->hide();
    cmdSave->hide();
    cmdTiskP = Tlacitko(fraLBtn->layout(), "cmdTiskP", "Tisk", "Tisk rozboru smluv");
    resize(tw(11970), tw(8340));
    connect(cmdTiskP, &QPushButton::clicked, this, &frmSmlouvy::cmdTiskP_Click);
    // A double click only views, so the list is not read again after it.
    connect(PEdit, &KelvorEdit::DblClick, this, [this] { PEdit_Record(ProhlizeniSmlouvy); });
    Popup_TiskSml = Nabidky::Vytvor(this, "Popup_TiskSml", {
        {"PopTi_SmlDet", "Smlouvy dle CK - detailně", [this] { TiskRozboru(true); }},
        {"PopTi_SmlSou", "Smlouvy dle CK - souhrnně", [this] { TiskRozboru(false); }},
    });
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmSmlouvy::Vybrano);
}

bool frmSmlouvy::Form_Load()
{
    // The analyses come with the invoicing.
    cmdTiskP->setEnabled(Fakturace::LzeRozbor());
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, Smlouva);
    PEdit->setEdited(2);
    // Makes the menu handler of one action; p is copied into it, as the handler runs after this
    // call has ended.
    auto zaznam = [this](PolozkaZaznamu p) { return [this, p] { PEdit_Record(p); }; };
    Nabidky::Mrizka(*PEdit, {{{}, "Aktualizace smlouvy", zaznam(UpravaSmlouvy)},
                             {{}, "Prohlížení smlouvy", zaznam(ProhlizeniSmlouvy)},
                             {{}, "Zrušení smlouvy", zaznam(ZruseniSmlouvy)}});
    DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 1});
    // The list opens with no condition, so a long one may be cut by MezSmluv.
    otevri(QString(), true);
    return true;
}

// The list of the mode and the tour, or of the grid's condition; then the fill.
void frmSmlouvy::otevri(const QString &Podminka, bool SOrezem)
{
    const QDate od(Clock::today().year(), 1, 1);
    m_dotaz = DotazPrehleduSmluv(db(), m_zajezd, m_funkce == Smlouvy::Prehled::Internet, Podminka, SOrezem ? MezSmluv : 0, od);
    // The cut is shown only when the query reports it: during 2025 the text ends with
    // Do>=1.1.2025.
    PEdit->setWhereText(m_dotaz.orez ? "Výběr pro:  Do>=" + od.toString("d.M.yyyy") : QString());
    NactiData();
}

// Runs m_dotaz as it stands; a changed mode, tour or condition shows only after otevri has built
// the query anew.
void frmSmlouvy::NactiData()
{
    // Built for each fill, since the vector is moved into NaplnMrizku.
    std::vector<BunkaSeznamu> bunky;
    for (int c = 0; c < PocetSloupcu; ++c)
        bunky.push_back({Bunky[c], c});
    QSqlQuery q = db().OpenSeznam(m_dotaz.sql, m_dotaz.hodnoty);
    NaplnMrizku(*PEdit, q, std::move(bunky));
}

// Before loading, the number is only stored and Form_Load opens the list with it. Later the list
// is opened again without a condition, so one chosen in the grid is dropped and the cut may apply
// again.
void frmSmlouvy::setZajezd(int Zajezd)
{
    m_zajezd = Zajezd;
    if (Nacteno())
        proved([this] { otevri(QString(), true); });
}

// Gives PouzijVyber two steps: a test whether a condition yields at least one contract, and the
// opening of the list with it. The opening leaves SOrezem false, so the limit goes as 0 and older
// tours are not cut off.
void frmSmlouvy::Vybrano(QString &cWhere)
{
    PouzijVyber(
        cWhere,
        [this](const QString &w) {
            // A local query, so that the test leaves m_dotaz describing the list still shown.
            const DotazSmluv dotaz = DotazPrehleduSmluv(db(), m_zajezd, m_funkce == Smlouvy::Prehled::Internet, w);
            return db().OpenRecordset(dotaz.sql, dotaz.hodnoty).next();
        },
        [this](const QString &w) { otevri(w); });
}

// Runs one action on the current row. After an update or a cancellation the list is read again
// even if the user changed nothing, because neither step reports its outcome here.
void frmSmlouvy::PEdit_Record(int Index)
{
    // The heading counts as a row, so 1 means an empty list.
    if (PEdit->Rows() == 1) {
        Pipni(400, 150);
        Prompt::MsgBox("Není navedena žádná smlouva", Prompt::OkOnly, Prompt::Information, windowTitle());
        return;
    }
    const int r = PEdit->Row();
    if (Index == UpravaSmlouvy || Index == ProhlizeniSmlouvy) {
        frmPrihlaska f(this);
        f.setRezim(Index == UpravaSmlouvy ? Smlouvy::Rezim::Uprava : Smlouvy::Rezim::Prohlizeni);
        f.Aktualizace(PEdit->TMatrix(r, Inter).toInt());
        f.exec();
    } else if (Index == ZruseniSmlouvy) {
        Zrusit(r);
    }
    // After a lost connection, which the step has told, the list is not read again.
    if (Index != ProhlizeniSmlouvy && PEdit->Rows() > 1 && m_funkce > Smlouvy::Prehled::Zadny &&
        !OknoPomoc::SpojeniZtraceno())
        proved([this] { NactiData(); });
}

// The contract goes under its record lock, so that no editor holds it meanwhile.
void frmSmlouvy::Zrusit(int Radek)
{
    // The question names the visible contract number; the lock and the cancellation go by Inter.
    if (Prompt::MsgBox("Zrušit smlouvu " + PEdit->TMatrix(Radek, Smlouva) + "?", Prompt::YesNo, Prompt::Exclamation,
                       windowTitle()) != Prompt::Yes)
        return;
    const QString klic = PEdit->TMatrix(Radek, Inter);
    try {
        ZamekFunkce zamek;
        if (!ZamkniFunkci(zamek, klic, KodZamku))
            return;
        // Errors of the cancellation are caught here, so the flow still reaches zamek.vrat(). The
        // outer catch tells those of taking or returning the lock.
        try {
            if (!ZrusSmlouvu(db(), klic.toInt()))
                Prompt::MsgBox("Smlouva již v databázi není.", Prompt::OkOnly, Prompt::Information, windowTitle());
        } catch (const KelvorError &e) {
            Prompt::MsgBox("Smlouvu se nepodařilo zrušit.\n" + e.Description, Prompt::OkOnly, Prompt::Critical,
                           windowTitle());
        }
        zamek.vrat();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
    }
}

void frmSmlouvy::cmdTiskP_Click()
{
    Nabidky::Ukaz(Popup_TiskSml);
}

// The analysis in detail or the summary; of the web contracts not yet processed when this
// overview shows them.
void frmSmlouvy::TiskRozboru(bool Podrobne)
{
    using Fakturace::Rozbor;
    const Rozbor r = m_funkce == Smlouvy::Prehled::Internet
                         ? (Podrobne ? Rozbor::NezpracovanePodrobne : Rozbor::NezpracovaneSouhrnne)
                         : (Podrobne ? Rozbor::SmlouvyPodrobne : Rozbor::SmlouvySouhrnne);
    // A negative tour, say -1, goes as 0, the value m_zajezd starts with.
    Fakturace::UkazRozbor(r, std::max(m_zajezd, 0), this);
}
