/*
 * Drives the review of staged web orders: opening raises the transfer flag, copies the staging
 * tables into the user's snapshots and fills the order grid. Moving in that grid refills the
 * persons grid and the tour description, and the buttons import or reject the ticked orders and
 * then list the snapshot again. The matching dialog writes its decisions into Prirazeni, which the
 * persons grid reads for its ticks and the import takes as input. Form_Load has to succeed before
 * the grids hold anything, and Form_Unload can run more than once, because both closing and
 * destruction call it.
 */
#include "frmInternet.h"
#include "frmInternetZakaz.h"
#include "core/data/Castky.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "webimport/data/ImportObjednavek.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/Sloupce.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/KelvorError.h"
#include "helpers/Prompt.h"
#include "mainwindow/OknoFormulare.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/Registr.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>
#include <list>
#include <optional>

using namespace Internet;

namespace {

using Uprava = SloupecMrizky::Druh;

const QString Titulek = QStringLiteral("Inport dat z internetu");
const QString KodZamku = QStringLiteral("II");
const QString TextZamku = QStringLiteral("Import smluv z internetu");

// Columns of the snapshots: a field name starting with "." is the snapshot's column
// ("tmp_wob" + suffix + ".id"), under which the grid keeps its layout.
const SloupecMrizky SloupceObjednavek[] = {
    {"id", 0, Zarovnani::Skryty, ".id", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Z", 450, Zarovnani::Nastred, ".znacka", TypSloupce::Zaskrtavaci, 3, Uprava::Upravitelny, true},
    {"Vzkaz", 8800, Zarovnani::Vlevo, ".vzkaz", TypSloupce::Text, 0, Uprava::Pevny},
    {"Podáno", 1150, Zarovnani::Vlevo, ".datum_podani", TypSloupce::Datum, 10, Uprava::Pevny, false, "dd.mm.yyyy"},
    {"Stornováno", 1150, Zarovnani::Vlevo, ".datum_stornovani", TypSloupce::Datum, 10, Uprava::Pevny, false,
     "dd.mm.yyyy"},
    {"Zpracováno", 1150, Zarovnani::Vlevo, ".datum_zpracovani", TypSloupce::Datum, 10, Uprava::Pevny, false,
     "dd.mm.yyyy"},
    {"Vyřízeno", 1150, Zarovnani::Vlevo, ".datum_vyrizeni", TypSloupce::Datum, 10, Uprava::Pevny, false, "dd.mm.yyyy"},
    {"id_o", 0, Zarovnani::Skryty, "id_objednavatel", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Zájezd", 1500, Zarovnani::Vlevo, "id_termin", TypSloupce::Text, 0, Uprava::Pevny},
    {"Nást.místo", 1500, Zarovnani::Vlevo, "nastupni_misto", TypSloupce::Text, 0, Uprava::Pevny},
    {"upd", 0, Zarovnani::Skryty, "upd", TypSloupce::Text, 0, Uprava::Pevny},
};
// Cells are addressed by Objednavka::Sloupec, so the table must keep the order of that enum. The
// assertion catches a missing or surplus column, but not two that are swapped.
static_assert(std::size(SloupceObjednavek) == Objednavka::PocetSloupcu);

const SloupecMrizky SloupceOsob[] = {
    {"id", 0, Zarovnani::Skryty, ".id", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"ido", 0, Zarovnani::Skryty, ".id_owner", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Z", 450, Zarovnani::Nastred, "", TypSloupce::Zaskrtavaci, 3, Uprava::Pevny},
    {"Jméno", 1500, Zarovnani::Vlevo, ".jmeno", TypSloupce::Text, 100, Uprava::Pevny},
    {"Příjmení", 1500, Zarovnani::Vlevo, ".prijmeni", TypSloupce::Text, 100, Uprava::Pevny},
    {"Rodné číslo", 1500, Zarovnani::Vlevo, ".rodne_cislo", TypSloupce::Text, 100, Uprava::Pevny},
    {"Dat.narození", 1250, Zarovnani::Vlevo, ".datum_narozeni", TypSloupce::Datum, 10, Uprava::Pevny, false,
     "dd.mm.yyyy"},
    {"Tel.domů", 2000, Zarovnani::Vlevo, ".telefon_domu", TypSloupce::Text, 100, Uprava::Pevny},
    {"Tel.zam.", 2000, Zarovnani::Vlevo, ".telefon_zamestnani", TypSloupce::Text, 100, Uprava::Pevny},
    {"Mobil", 2000, Zarovnani::Vlevo, ".telefon_mobilni", TypSloupce::Text, 100, Uprava::Pevny},
    {"E-mail", 2000, Zarovnani::Vlevo, ".email", TypSloupce::Text, 100, Uprava::Pevny},
    {"Město", 2000, Zarovnani::Vlevo, ".mesto", TypSloupce::Text, 100, Uprava::Pevny},
    {"Ulice", 2000, Zarovnani::Vlevo, ".ulice", TypSloupce::Text, 100, Uprava::Pevny},
    {"Č.domu", 1000, Zarovnani::Vlevo, ".cislo_domu", TypSloupce::Text, 100, Uprava::Pevny},
    {"PSČ", 1000, Zarovnani::Vlevo, ".psc", TypSloupce::Text, 100, Uprava::Pevny},
    {"Č.pasu", 2000, Zarovnani::Vlevo, ".cislo_pasu", TypSloupce::Text, 100, Uprava::Pevny},
    {"Č.OP", 2000, Zarovnani::Vlevo, ".cislo_obcanskeho_prukazu", TypSloupce::Text, 100, Uprava::Pevny},
    {"Místo narození", 2000, Zarovnani::Vlevo, ".misto_narozeni", TypSloupce::Text, 100, Uprava::Pevny},
};
// NactiOsoby delivers its rows in the order of Osoba::Sloupec, so a new person field needs its
// place in the enum, in this table and in that query alike.
static_assert(std::size(SloupceOsob) == Osoba::PocetSloupcu);

// Defines the grid's columns with the snapshot's name before their field names.
void definuj(KelvorEdit &Grid, std::span<const SloupecMrizky> Sloupce, const QString &Tabulka)
{
    // Owns the bytes that the rewritten c.Data pointers refer to. They are valid until this
    // function returns, so DefinujSloupce must be done with them by then.
    std::list<QByteArray> nazvy;
    QList<SloupecMrizky> s(Sloupce.begin(), Sloupce.end());
    // With the table name "tmp_wob7", ".vzkaz" becomes "tmp_wob7.vzkaz", while "id_termin" has no
    // leading dot and stays as it is. The loop changes the copy s, so the constant tables can
    // serve another user's suffix.
    for (SloupecMrizky &c : s)
        if (*c.Data == '.')
            c.Data = nazvy.emplace_back(Tabulka.toUtf8() + c.Data).constData();
    DefinujSloupce(Grid, s, {});
}

} // namespace

frmInternet::frmInternet(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Builds the widgets and their connections without touching the database; that is left to
    // Form_Load, which can report a failure.
    setObjectName("frmInternet");
    setWindowTitle(Titulek);
    // Closing deletes the window, so whoever opened it must not use a plain pointer to it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // With its title bar within the work area of a 1366 × 768 screen.
    setFixedSize(tw(14385), tw(10350));

    PEditObj = new KelvorEdit(this);
    PEditObj->setObjectName("PEditObj");
    PEditZak = new KelvorEdit(this);
    PEditZak->setObjectName("PEditZak");

    fraPopis = new QGroupBox("Popis zájezdu", this);
    fraPopis->setObjectName("fraPopis");
    auto *g = new QGridLayout(fraPopis);
    // Puts the label in the given column and the field in the next one: txtOd at column 4 has its
    // label in 4 and its text in 5. Four such pairs make up the eight columns of the first row.
    // The starting text lasts only until VyprazdniPopis first runs.
    auto box = [this, g](const char *Jmeno, const QString &Popis, int Radek, int Sloupec, const QString &Text = {},
                         Qt::Alignment Zarovnani = Qt::AlignLeft) {
        auto *t = new QLineEdit(Text, fraPopis);
        t->setObjectName(Jmeno);
        t->setReadOnly(true);
        t->setAlignment(Zarovnani | Qt::AlignVCenter);
        g->addWidget(new QLabel(Popis, fraPopis), Radek, Sloupec);
        g->addWidget(t, Radek, Sloupec + 1);
        return t;
    };
    // For longer texts: the label stays at the top of column 0 and the field spans columns 1 to 7,
    // the full width of the pairs above.
    auto text = [this, g](const char *Jmeno, const QString &Popis, int Radek) {
        auto *t = new QPlainTextEdit(fraPopis);
        t->setObjectName(Jmeno);
        t->setReadOnly(true);
        g->addWidget(new QLabel(Popis, fraPopis), Radek, 0, Qt::AlignTop);
        g->addWidget(t, Radek, 1, 1, 7);
        return t;
    };
    txtKod = box("txtKod", "Kód zájezdu", 0, 0);
    txtPocetMist = box("txtPocetMist", "Počet míst", 0, 2, "0", Qt::AlignHCenter);
    txtOd = box("txtOd", "Termín od", 0, 4);
    txtDo = box("txtDo", "Do", 0, 6);
    txtCena = box("txtCena", "Základní cena", 1, 0, "0.00", Qt::AlignRight);
    txtMisto = box("txtMisto", "Nást.místo", 1, 2);
    txtPriplatekPopis = box("txtPriplatekPopis", "Příplatek", 2, 0);
    txtPriplatekCena = box("txtPriplatekCena", "Cena", 2, 2, "0.00", Qt::AlignRight);
    txtPriplatekPocet = box("txtPriplatekPocet", "Počet", 2, 4, "0", Qt::AlignHCenter);
    txtUvod = box("txtUvod", "Úvodní text", 3, 0);
    // box() gave the field a single column. Adding a widget that is already in the layout moves
    // it, so this second call widens it to columns 1 to 7.
    g->addWidget(txtUvod, 3, 1, 1, 7);
    txtNazev = text("txtNazev", "Název", 4);
    txtPopis = text("txtPopis", "Detailní text", 5);
    txtPopis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNazev->setFixedHeight(tw(600));
    txtPopis->setFixedHeight(tw(900));

    fraBtn = new QFrame(this);
    fraBtn->setObjectName("fraBtn");
    (new QHBoxLayout(fraBtn))->setContentsMargins(0, 0, 0, 0);
    cmdZrusit = Tlacitko(fraBtn->layout(), "cmdZrusit", "Zrušit označené", "Zrušení označených objednávek");
    cmdUlozit = Tlacitko(fraBtn->layout(), "cmdUlozit", "Uložit označené", "Uložení označených objednávek");
    cmdKonec = Tlacitko(fraBtn->layout(), "cmdKonec", "&Konec", "Konec importu");

    // Spare height is shared 3 to 2 between orders and persons; the description and the buttons
    // have no stretch and keep their own height.
    auto *v = new QVBoxLayout(this);
    v->addWidget(PEditObj, 3);
    v->addWidget(PEditZak, 2);
    v->addWidget(fraPopis);
    auto *dole = new QHBoxLayout;
    dole->addStretch();
    dole->addWidget(fraBtn);
    v->addLayout(dole);

    // Only the mark can be changed: the grid's own row deletion would hide a marked order.
    connect(PEditObj, &KelvorEdit::Smazat, this, [](bool &Cancel) { Cancel = true; });
    connect(PEditObj, &KelvorEdit::RowChange, this, &frmInternet::PEditObj_RowChange);
    connect(PEditZak, &KelvorEdit::DblClick, this, &frmInternet::PEditZak_DblClick);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmInternet::cmdZrusit_Click);
    connect(cmdUlozit, &QPushButton::clicked, this, &frmInternet::cmdUlozit_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QWidget::close);
}

// Covers a form that is deleted without having been closed. After a normal close m_otevreno is
// already false, so the flag is not cleared a second time, when it might belong to another
// opening.
frmInternet::~frmInternet()
{
    Form_Unload();
}

QString frmInternet::Tabulka(Snimek S)
{
    // The qualification is needed: the bare name would find this member, which takes one argument,
    // and hide the function of the namespace.
    return Internet::Tabulka(S, App::TmpSuffix);
}

bool frmInternet::Form_Load()
{
    // The lock is taken over before anything that can fail, so that Form_Unload in the error
    // branch has it to give back.
    m_zamek = ZamekFunkce::Prevzaty(KodZamku, TextZamku);
    Prirazeni.Vyprazdni();
    try {
        NastavPrenos(db(), true);
        // Set only once the flag is really raised. If NastavPrenos throws, m_otevreno stays false
        // and Form_Unload leaves the flag alone.
        m_otevreno = true;
        // The snapshots must exist before the fill, because both lists and the surcharge lookup
        // read them and not the staging tables.
        VytvorSnimky(db(), App::TmpSuffix);
        NastavGridy();
        NaplnObjednavky();
    } catch (const KelvorError &e) {
        // Takes down an override cursor that may still be set, so that the message appears with a
        // normal pointer; Qt ignores the call when there is none.
        QApplication::restoreOverrideCursor();
        Prompt::MsgBox("Objednávky z internetu nelze načíst.\n" + e.Description, Prompt::OkOnly, Prompt::Critical,
                       Titulek);
        Form_Unload();
        return false;
    }
    return true;
}

// Every way out gives the flag and the lock back, whatever fails on the way.
void frmInternet::Form_Unload()
{
    // m_otevreno is lowered before the database call, so a clearing that fails is not tried again
    // by the destructor. The lock is returned in a step of its own, even when the flag was never
    // raised.
    if (std::exchange(m_otevreno, false))
        OknoPomoc::Uvolni([] { NastavPrenos(db(), false); });
    OknoPomoc::Uvolni([this] { m_zamek.vrat(); });
}

void frmInternet::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Centres at the first showing only; when the window is shown again it stays where the user
    // has moved it.
    if (m_umisteno)
        return;
    m_umisteno = true;
    const QRect nad = parentWidget() ? parentWidget()->window()->geometry() : screen()->availableGeometry();
    // The frame is centred rather than the client area, since move() places the frame's corner. A
    // frame of 600 × 400 over an area of 1000 × 800 at (0, 0) goes to (200, 200).
    QRect r = frameGeometry();
    r.moveCenter(nad.center());
    move(r.topLeft());
}

void frmInternet::closeEvent(QCloseEvent *e)
{
    // The grids store their column layouts themselves as the window hides.
    Form_Unload();
    QWidget::closeEvent(e);
}

void frmInternet::NastavGridy()
{
    for (KelvorEdit *g : {PEditObj, PEditZak}) {
        g->SetData(db().connection());
        g->setUserName(App::Login);
        g->setSortCol(true, 1);
    }
    PEditObj->setEdited(1);
    PEditZak->setEdited(2);
    // The names carry the user's suffix, so the columns can be defined only when App::TmpSuffix is
    // known, which is why this is not done in the constructor.
    definuj(*PEditObj, SloupceObjednavek, Tabulka(Snimek::Objednavky));
    definuj(*PEditZak, SloupceOsob, Tabulka(Snimek::Osoby));
    // The rows come from the snapshots alone, so neither grid offers its buttons for adding and
    // deleting.
    for (KelvorEdit *g : {PEditObj, PEditZak}) {
        g->setCmdAddVisible(false);
        g->setCmdDelVisible(false);
    }
}

void frmInternet::NaplnObjednavky()
{
    // Rows() counts the header: 1 means no order, 2 a single one, 3 or more several. With several,
    // setRow(1) is relied on to raise the row change that shows the first order's details.
    NaplnMrizku(*PEditObj, NactiObjednavky(db(), App::TmpSuffix));
    PEditObj->setFirstCol(1);
    // A fill that leaves the one order current shows no row change: its display runs here.
    if (PEditObj->Rows() == 2)
        PEditObj_RowChange();
    else if (PEditObj->Rows() > 2)
        PEditObj->setRow(1);
    else
        NaplnMrizku(*PEditZak, QList<QStringList>());
}

// Leaves the fields blank, not at the "0" and "0.00" they were built with, so a missing surcharge
// or tour does not look like a zero value.
void frmInternet::VyprazdniPopis()
{
    for (QLineEdit *t : {txtKod, txtPocetMist, txtOd, txtDo, txtCena, txtUvod, txtPriplatekPopis, txtPriplatekCena,
                         txtPriplatekPocet, txtMisto})
        t->clear();
    txtNazev->clear();
    txtPopis->clear();
}

void frmInternet::PEditObj_RowChange()
{
    // Row 0 is the header, and a fill can report a row that no longer exists; neither has an order
    // to show.
    const int r = PEditObj->Row();
    if (r < 1 || r >= PEditObj->Rows())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The description is emptied before the lookups, because each of them writes its fields
        // only when it finds something. An order without a surcharge would otherwise show that of
        // the order before it.
        ZobrazOsoby(r);
        VyprazdniPopis();
        if (const auto p = PrvniPriplatek(db(), App::TmpSuffix, PEditObj->TMatrix(r, Objednavka::Id).toInt())) {
            txtPriplatekPopis->setText(p->Nazev);
            txtPriplatekCena->setText(CastkaSMezerami(p->Cena));
            txtPriplatekPocet->setText(QString::number(p->Pocet));
        }
        // The lookup takes the reference as the list shows it, "ITA-1234" and not "ITAX1234". When
        // the catalogue has no such tour, even the code field stays blank.
        const QString zajezd = PEditObj->TMatrix(r, Objednavka::Zajezd);
        if (const auto z = NajdiZajezd(db(), zajezd)) {
            txtKod->setText(zajezd);
            txtPocetMist->setText(QString::number(z->PocetMist));
            txtOd->setText(TextData(z->Od));
            txtDo->setText(TextData(z->Do));
            txtNazev->setPlainText(z->Nazev);
        }
    } catch (const KelvorError &e) {
        // The wait cursor is taken down on both ways out, and here before the message, which would
        // otherwise be answered under an hourglass.
        QApplication::restoreOverrideCursor();
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
        return;
    }
    QApplication::restoreOverrideCursor();
}

// The persons of the order of row Radek, marked when they have been decided.
void frmInternet::ZobrazOsoby(int Radek)
{
    // toInt() alone would turn a blank cell into 0 and ask for a person with that Id. With cislo,
    // "15" is passed on as 15 and a cell without a number as nullopt, which lists nobody.
    bool cislo = false;
    const int objednavatel = PEditObj->TMatrix(Radek, Objednavka::Objednavatel).toInt(&cislo);
    QList<QStringList> osoby = NactiOsoby(db(), App::TmpSuffix, cislo ? std::optional(objednavatel) : std::nullopt);
    // The persons arrive unmarked at each display, so the ticks are derived anew from Prirazeni
    // and survive moving to another order and back.
    for (QStringList &r : osoby)
        if (Prirazeni.Najdi(r[Osoba::Id].toInt()))
            r[Osoba::Znacka] = Zaskrtnuti::Ano;
    // Emptied first, so that the fill keeps the persons in the Czech order of their query and
    // does not sort them again by the grid's column.
    PEditZak->setRows(1);
    NaplnMrizku(*PEditZak, osoby);
}

void frmInternet::PEditZak_DblClick()
{
    const int r = PEditZak->Row();
    if (r < 1 || r >= PEditZak->Rows())
        return;
    // The Id is read before the dialog opens and serves both the search and the check afterwards.
    const int id = PEditZak->TMatrix(r, Osoba::Id).toInt();
    frmInternetZakaz dialog(this);
    dialog.Run(Tabulka(Snimek::Osoby), id, Prirazeni);
    // Run returns no result, so the store is asked. Leaving the dialog without OK keeps an earlier
    // decision, and the tick with it; a person without one stays unticked.
    if (Prirazeni.Najdi(id))
        PEditZak->setTMatrix(r, Osoba::Znacka, Zaskrtnuti::Ano);
}

QList<int> frmInternet::Oznacene() const
{
    QList<int> out;
    const int radku = PEditObj->Rows();
    // Starts below the header. The Id column is hidden but still holds its text.
    for (int i = 1; i < radku; ++i)
        if (PEditObj->TMatrix(i, Objednavka::Znacka) == Zaskrtnuti::Ano)
            out << PEditObj->TMatrix(i, Objednavka::Id).toInt();
    return out;
}

// Every marked order is checked first (in one read) and each refusal said; after one question the orders are
// written, each as a part of its own that a refusal or a failure undoes alone (ImportujObjednavku).
// They are committed together for at most a quarter of a second and before anything is said: a
// commit of each order would cost most of the click, and no other station waits longer than that
// for the data. A failure is said and stops the pass; the orders before it stay imported.
void frmInternet::cmdUlozit_Click()
{
    // Read once, so the check and the import work on the same orders in the same sequence,
    // whatever the dialogs between them do to the grid.
    const QList<int> oznacene = Oznacene();
    // The marked orders read once for both passes.
    std::optional<NacteneObjednavky> nactene;
    try {
        nactene.emplace(db(), App::TmpSuffix);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
        return;
    }
    QStringList zpravy;
    try {
        zpravy = KontrolaObjednavek(db(), App::TmpSuffix, oznacene, Prirazeni, &*nactene);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
        return;
    }
    // zpravy runs parallel to oznacene, an empty text meaning no objection. For orders 12, 15 and
    // 20 with a text for the second alone, one message appears and varovani holds 15.
    QSet<int> varovani;
    for (qsizetype k = 0; k < oznacene.size(); ++k) {
        if (zpravy[k].isEmpty())
            continue;
        Prompt::MsgBox(zpravy[k], Prompt::OkOnly, Prompt::Exclamation, Titulek);
        varovani << oznacene[k];
    }
    // A warning does not bar an order: the user may go on, and varovani tells the import which
    // orders were already objected to.
    const QString otazka = varovani.isEmpty() ? "Uložit označené záznamy?" : "Uložit záznamy i přes uvedená varování?";
    if (Prompt::MsgBox(otazka, Prompt::YesNo, Prompt::Question, Titulek) != Prompt::Yes)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback speaks for the import while it runs: Chyba picks the critical icon for a
    // failure and the exclamation for a refusal.
    const bool importovano = ImportujObjednavky(db(), App::TmpSuffix, oznacene, Prirazeni, &*nactene, varovani,
                                                [](const QString &Text, bool Chyba) {
                                                    Prompt::MsgBox(Text, Prompt::OkOnly,
                                                                   Chyba ? Prompt::Critical : Prompt::Exclamation,
                                                                   Titulek);
                                                });
    QApplication::restoreOverrideCursor();
    // Must come before the relisting, which ticks persons from Prirazeni. When the import returns
    // false the decisions are kept, so the user need not match the persons again.
    if (importovano)
        Prirazeni.Vyprazdni();
    ObnovObjednavky();
}

// Each marked order alone: a failure keeps it staged, says so and stops; those before it stay rejected.
void frmInternet::cmdZrusit_Click()
{
    if (Prompt::MsgBox("Zrušit označené záznamy?", Prompt::YesNo, Prompt::Question, Titulek) != Prompt::Yes)
        return;
    // The marks are collected once before the first rejection, and the grid is not refilled until
    // the loop has ended, so the list cannot shift under it.
    for (int id : Oznacene()) {
        try {
            const QString zprava = ZrusObjednavku(db(), App::TmpSuffix, id);
            // A text here is no failure: the order was settled elsewhere and has left the
            // snapshot, so the loop goes on to the next one.
            if (!zprava.isEmpty())
                Prompt::MsgBox(zprava, Prompt::OkOnly, Prompt::Exclamation, Titulek);
        } catch (const KelvorError &e) {
            Prompt::MsgBox(QString("Při rušení objednávky %1 došlo k chybě. Objednávka nebyla zrušena.\n").arg(id)
                               + e.Description,
                           Prompt::OkOnly, Prompt::Critical, Titulek);
            break;
        }
    }
    // Also runs after a break, because the orders rejected before the failure have to disappear
    // from the list.
    ObnovObjednavky();
}

void frmInternet::ObnovObjednavky()
{
    // Both callers are slots, and Qt does not support exceptions that leave a slot, so a failed
    // relisting ends here as a message.
    try {
        NaplnObjednavky();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
    }
    // With no order left, nothing of the last one stays described.
    if (PEditObj->Rows() == 1)
        VyprazdniPopis();
}
