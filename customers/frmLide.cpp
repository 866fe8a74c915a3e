/*
 * Lists the own or the commission-sale customers, to view or to update in the rows. Form_Load
 * takes the lock, builds the statement m_sql and sets up the grid; Vybrano replaces m_sql when the
 * user selects, and NactiData runs whichever was set last, so a refill keeps the selection. Each
 * of these statements carries FiltrDruhu, which keeps the two groups of customers apart. Deleting
 * a traveller is refused twice, in Smazat when rows are marked and in PrikazZakaznika when they
 * are written.
 */
#include "frmLide.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "mainwindow/Formulare.h"
#include "core/Hlasky.h"
#include "KartaZakaznika.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Lib.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "helpers/SqlText.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "SloupceZakazniku.h"
#include "core/Stanice.h"
#include "gridcontrol/Tlacitko.h"
#include "customers/data/Zakaznici.h"
#include <QMenu>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <vector>

namespace {

using namespace SeznamZakazniku;
using namespace RegistrZakazniku;

// These follow the shared columns, so the leader flag comes right after the ten travel years and
// the row state is last.
const SloupecMrizky Konec[] = {
    {"Ved.sk.", 800, Zarovnani::Nastred, "F_Zakaz.vedouci", TypSloupce::Logicky, 1, SloupecMrizky::Pevny},
    {"Druh", 800, Zarovnani::Nastred, "F_Zakaz.druh", TypSloupce::Text, 1, SloupecMrizky::Pevny},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
};
static_assert(std::size(Konec) == PocetSloupcu - Vedouci);

// The two extra fields follow Pole, which makes their place in the query equal to their grid
// column, as radek relies on. The text ends in "where ", so a condition has to follow. Pole is a
// constant pointer, set before this string is built at start-up.
const QString Vyber = QString("select ") + Pole + ", vedouci, druh from F_Zakaz where ";

// The state is not read from the database: each loaded row starts as unchanged.
QString radek(const QSqlQuery &q)
{
    QStringList r = Udaje(q);
    r << (q.value(Vedouci).toInt() != 0 ? QString(Zaskrtnuti::Ano) : QString()) << q.value(Druh).toString()
      << StavRadku::Beze;
    return RadekMrizky(r);
}

QVariant datum(const QString &Text)
{
    // A blank cell is stored as NULL. A text that is no date raises while the statement is being
    // built, so that row is not written.
    if (Text.trimmed().isEmpty())
        return Null();
    const QDate d = TextNaDatum(Text);
    if (!d.isValid())
        throw KelvorError(Chyba::Neplatne, "frmLide", "Datum narození „" + Text + "“ není platné datum.");
    return d;
}

} // namespace

frmLide::frmLide(QWidget *parent)
    : Registr(parent)
{
    setObjectName("frmLide");
    setWindowTitle("Přehled zákazníků");
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(true);
    cmdTiskP = Tlacitko(fraLBtn->layout(), "cmdTiskP", "Tisk", "Tisk přehledu zákazníků");
    cmdZajezdyPP = Tlacitko(fraLBtn->layout(), "cmdZajezdyPP", "Prov.prodej", "Prohlížení provizního prodeje daného státu");
    cmdZajezdy = Tlacitko(fraLBtn->layout(), "cmdZajezdy", "Zá&jezdy", "Prohlížení zájezdů zákazníka");
    cmdZakaznik = Tlacitko(fraLBtn->layout(), "cmdZakaznik", "Zákazník", "Detail zákazníka");
    cmdEnd->setToolTip("Ukončení práce v evidenci zákazníků");
    // Asked once, when the window is built, for both tour buttons.
    const bool katalog = LzeZobrazitZajezdy();
    cmdZajezdy->setEnabled(katalog);
    cmdZajezdyPP->setEnabled(katalog);
    tmrActivate = new QTimer(this);
    tmrActivate->setObjectName("tmrActivate");
    // Starting a single-shot timer again restarts it, so several activations in quick succession
    // end in one refill.
    tmrActivate->setInterval(100);
    tmrActivate->setSingleShot(true);

    connect(tmrActivate, &QTimer::timeout, this, [this] { proved([this] { NactiData(); }); });
    Popup_TiskLide = NabidkaTiskuAdres(this, "Popup_TiskLide", "Seznam zákazníků", *PEdit,
                                       Dokument::StitkyZakazniku, Dokument::ObalkyZakazniku);
    connect(cmdTiskP, &QPushButton::clicked, this, &frmLide::cmdTiskP_Click);
    connect(cmdZajezdy, &QPushButton::clicked, this, &frmLide::cmdZajezdy_Click);
    connect(cmdZajezdyPP, &QPushButton::clicked, this, &frmLide::cmdZajezdyPP_Click);
    connect(cmdZakaznik, &QPushButton::clicked, this, &frmLide::cmdZakaznik_Click);
    connect(PEdit, &KelvorEdit::DblClick, this, &frmLide::cmdZakaznik_Click);
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmLide::Vybrano);
    connect(PEdit, &KelvorEdit::Smazat, this, &frmLide::Smazat);
}

bool frmLide::Form_Load()
{
    // The two update registers have locks of their own, so one does not block the other. The view
    // modes take none.
    if (m_funkce == Rezim::Aktualizace)
        m_zamek = ZamekFunkce::Prevzaty("AZ", "Aktualizace zákazníků");
    else if (m_funkce == Rezim::ProvizniAktualizace)
        m_zamek = ZamekFunkce::Prevzaty("AZp", "Aktualizace provizních zákazníků");
    Database &d = db();
    // The key as second field gives people of the same surname a fixed order.
    const QString poradi = SeradPodle({d.cesky("prijmeni"), "inter"});
    m_sql = Vyber + FiltrDruhu(provizni()) + poradi;
    // A long register starts with this and last year's travellers, when there are any.
    if (d.Scalar("select count(*) from F_Zakaz where " + FiltrDruhu(provizni())).toInt() > 1000) {
        // In 2025 the digits are 5 and (2025 + 9) % 10 = 4, so rok5 or rok4 must be set; in 2030
        // they are 0 and 9. A register of exactly 1000 people is still loaded whole.
        const int rok = Clock::today().year();
        const QString cestovali = QString(" AND (rok%1<>0 OR rok%2<>0)").arg(rok % 10).arg((rok + 9) % 10);
        if (d.Scalar("select count(*) from F_Zakaz where " + FiltrDruhu(provizni()) + cestovali).toInt() > 0) {
            m_sql = Vyber + FiltrDruhu(provizni()) + cestovali + poradi;
            // Set only together with the narrowed statement, so that the text shown tells why the
            // list is short.
            PEdit->setWhereText(QString("Výběr pro:  %1=A nebo %2=A").arg(rok).arg(rok - 1));
        }
    }
    PEdit->SetData(d.connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, Prijmeni);
    const bool aktualizace = m_funkce == Rezim::Aktualizace || m_funkce == Rezim::ProvizniAktualizace;
    setWindowTitle(aktualizace ? "Aktualizace zákazníků" : "Prohlížení zákazníků");
    PEdit->setEdited(aktualizace ? 1 : 2);
    cmdZakaznik->setVisible(!aktualizace);
    cmdOK->setVisible(aktualizace);
    cmdSave->setVisible(aktualizace);
    // The update register edits in its rows: no card from the menu.
    Nabidky::Mrizka(*PEdit, NabidkaZakaznika([this] { cmdZajezdy_Click(); }, [this] { cmdZajezdyPP_Click(); },
                                             aktualizace ? nullptr : std::function<void()>([this] { cmdZakaznik_Click(); })));
    // The columns have to be defined before the rows are filled in.
    NastavSloupce();
    NactiData();
    // Cleared last, so that nothing done while loading counts as a change by the user.
    bZmena = false;
    return true;
}

void frmLide::NastavSloupce()
{
    QStringList pridat(PocetSloupcu);
    // The ten travel years and the leader flag stand side by side, so one loop clears them all.
    for (int c = Rok0; c <= Vedouci; ++c)
        pridat[c] = Zaskrtnuti::Ne;
    // Matches the kind that PrikazZakaznika writes for a new person.
    pridat[Druh] = "V";
    pridat[Stav] = StavRadku::Novy;
    PEdit->setAddString(RadekMrizky(pridat));
    std::vector<SloupecMrizky> sloupce = Sloupce();
    sloupce.insert(sloupce.end(), std::begin(Konec), std::end(Konec));
    DefinujSloupce(*PEdit, sloupce, {.PevneSloupce = 1});
}

void frmLide::NactiData()
{
    QSqlQuery q = db().OpenRecordset(m_sql);
    NaplnMrizku(*PEdit, q, radek);
}

void frmLide::Vybrano(QString &cWhere)
{
    const QString poradi = SeradPodle({db().cesky("prijmeni"), "inter"});
    // The user's condition goes in brackets: one such as "a or b" would otherwise reach past the
    // kind filter and bring in customers of the other group.
    auto podminka = [this](const QString &w) {
        return FiltrDruhu(provizni()) + (w.isEmpty() ? QString() : " AND (" + w + ")");
    };
    // The first function tells whether a condition finds anyone, the second loads it. Both build
    // it with podminka, so the test and the rows agree.
    PouzijVyber(
        cWhere, [&](const QString &w) { return db().Scalar("select count(*) from F_Zakaz where " + podminka(w)).toInt() != 0; },
        [&](const QString &w) {
            // Kept in m_sql so that a later refill shows the same selection.
            m_sql = Vyber + podminka(w) + poradi;
            NactiData();
        });
}

// Every marked row is checked: one traveller among them keeps them all.
void frmLide::Smazat(bool &Cancel)
{
    HlidejMazani(Cancel, [](int Klic) { return JeCestujici(db(), Klic); }, "Zákazník je zapsán v zájezdech. Nelze smazat.");
}

// Only builds the statement; the caller runs it. For a deleted row the lock on the customer must
// last until then, so the call and the returned delete belong in one transaction.
PrikazSql PrikazZakaznika(Database &d, const QStringList &r, QLatin1StringView Stav, const QList<int> &Upravene)
{
    const QVariant klic = r[Inter].toInt();
    if (Stav == StavRadku::Smazany) {
        // Checked again here: a contract may have been written since the row was deleted. Under
        // the customer's row, which a contract's save holds to its commit: a save under way is
        // waited for and its traveller found, and one that follows finds the customer gone.
        d.ZamkniRadek("F_Zakaz", klic.toInt());
        if (JeCestujici(d, klic.toInt()))
            throw KelvorError(Chyba::Neplatne, "frmLide", "Zákazník " + r[Prijmeni].trimmed() + " je zapsán v zájezdech. Nelze smazat.");
        return {"delete from F_Zakaz where inter=?", {klic}};
    }
    // Just the shared columns are described to UpravaRadku; vedouci, druh and the row state from
    // Konec are not among them. The birth date is the one cell converted from its text to a date.
    if (Stav == StavRadku::Zmeneny)
        return UpravaRadku(d, Sloupce(), Upravene, [&](int c) {
            return c == Inter ? klic : c == DatNarozeni ? datum(r[c]) : QVariant(r[c]);
        });
    // A new person is an own customer, without travel or leader flags, whichever register added it.
    return {"Insert into F_Zakaz (inter,pas,prijmeni,jmeno,titul,datnarozeni,rcislo,ulice,mesto,psc,telefon,telefon2,"
            "firma,pozn,rok1,rok2,rok3,rok4,rok5,rok6,rok7,rok8,rok9,rok0,vedouci,mistonarozeni,email,druh) "
            "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,0,0,0,0,0,0,?,?,'V')",
            {klic, r[Pas], r[Prijmeni], r[Jmeno], r[Titul], datum(r[DatNarozeni]), r[RCislo], r[Ulice], r[Sloupec::Mesto],
             r[Psc], r[Telefon], r[Telefon2], r[Firma], r[Pozn], r[MistoNarozeni], r[Email]}};
}

PrikazSql frmLide::PrikazRadku(Database &d, const QStringList &Radek, QLatin1StringView Stav, const QList<int> &Upravene)
{
    return PrikazZakaznika(d, Radek, Stav, Upravene);
}

void frmLide::UvolniZamek()
{
    // In the view modes m_zamek was never taken and is still as constructed.
    m_zamek.vrat();
}

// A view brings its rows up to date whenever the user comes back to it (the own customers'
// view only when it shows some); the refill waits until the activation is over.
void frmLide::Form_Navrat()
{
    // The count includes the heading, so more than 1 means at least one customer. The update modes
    // are left out because a refill would replace rows the user has edited but not saved.
    if ((m_funkce == Rezim::Prohlizeni && PEdit->Rows() > 1) || m_funkce == Rezim::ProvizniProhlizeni)
        tmrActivate->start();
}

void frmLide::cmdZakaznik_Click()
{
    // Without a positive key there is no stored customer to show, so nothing happens.
    if (const int klic = VybranyKlic(); klic > 0)
        proved([&] { OtevriKartuZakaznika(this, klic, windowTitle()); });
}

void frmLide::cmdZajezdy_Click()
{
    // The last argument picks the tours to show: false here, and true for the commission sales in
    // cmdZajezdyPP_Click.
    if (VybranyKlic() > 0)
        proved([this] { ZajezdyZRadku(*PEdit, false); });
}

void frmLide::cmdZajezdyPP_Click()
{
    if (VybranyKlic() > 0)
        proved([this] { ZajezdyZRadku(*PEdit, true); });
}

void frmLide::cmdTiskP_Click()
{
    Nabidky::Ukaz(Popup_TiskLide);
}
