/*
 * Shows the issued invoices in a grid and starts the invoice commands on its current row. The
 * scope of the list is kept in m_rozsah: NaplnPrehled reads by it, and once the window is loaded
 * NastavRozsah changes it and puts the old one back when the read fails. Row 0 of the model holds
 * the captions, so invoices begin at row 1 and Radek() can give 0 for none. Commands take the
 * invoice's key from the column Inter, and those that change stored invoices end by reading the
 * list again.
 */
#include "frmPrehFa.h"
#include "frmFaktura.h"
#include "frmZaplaceno.h"
#include "core/data/Database.h"
#include "core/data/ZapisovacRadku.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "gridcontrol/GridModel.h"
#include "gridcontrol/GridView.h"
#include "gridcontrol/NahledStran.h"
#include "gridcontrol/ProstyText.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/Clock.h"
#include "helpers/KelvorError.h"
#include "helpers/Lib.h"
#include "helpers/Kody.h"
#include "helpers/Prompt.h"
#include "invoicing/TiskFaktury.h"
#include "invoicing/data/PlatbaFaktury.h"
#include "invoicing/data/PrenosFaktur.h"
#include "mainwindow/Fakturace.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/Prava.h"
#include "mainwindow/Relace.h"
#include "mainwindow/Tisk.h"
#include "mainwindow/ZalohaDat.h"
#include "mainwindow/HlavniOkno.h"
#include "mainwindow/Nabidka.h"
#include <QMenu>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlDatabase>

using namespace PrehledFaktur;

namespace {

const QString VyberZaznamu = QStringLiteral("Výběr záznamů");

// The alignments of the grid: left and right, both centred in the height.
constexpr int VlevoNastred = 1;
constexpr int VpravoNastred = 7;

// The fixed columns Rok and Faktura stay in view; the header's release moves off them.
constexpr int PevneSloupce = 2;

// Amounts need the numeric order, since as text "10" would come before "9". The default takes in
// whatever is neither an amount nor a date, whereas PodminkaSloupce treats whatever is neither a
// date nor text as a number.
GridModel::Razeni razeni(DruhSloupce Druh)
{
    switch (Druh) {
    case DruhSloupce::Castka:
        return GridModel::Razeni::Cislo;
    case DruhSloupce::Datum:
        return GridModel::Razeni::Datum;
    default:
        return GridModel::Razeni::Text;
    }
}

} // namespace

// Sloupec indexes the table unchecked, so the caller tests the range first, as Vyber does with 0
// to PSC.
Podminka PodminkaSloupce(int Sloupec, const QString &Operator, const QString &Hodnota, const QString &Driver,
                         const QDate &Dnes)
{
    const SloupecPrehledu &s = Sloupce[Sloupec];
    const QString typ = s.Druh == DruhSloupce::Datum ? TypSloupce::Datum
                        : s.Druh == DruhSloupce::Text ? TypSloupce::Text
                                                      : TypSloupce::Cislo;
    return SestavPodminku(s.Pole, typ, s.Popis, Operator, Hodnota, Driver, Dnes);
}

// A column out of range gives an empty text, which for element 1 reads the same as a text column.
// Any Prvek other than 0 asks for the type.
QString frmPrehFa::SloupceVyberu(int Sloupec, int Prvek)
{
    if (Sloupec < 0 || Sloupec > PSC)
        return QString();
    const SloupecPrehledu &s = Sloupce[Sloupec];
    if (Prvek == 0)
        return s.Pole;
    return s.Druh == DruhSloupce::Datum ? QStringLiteral("D") : s.Druh == DruhSloupce::Text ? QString() : QStringLiteral("N");
}

// Builds the widgets, their layout and their connections. The columns, the rights on the buttons
// and the first read of the list follow in Form_Load.
frmPrehFa::frmPrehFa(QWidget *parent) : OknoFormulare<QWidget>(parent)
{
    setObjectName("frmPrehFa");
    setWindowTitle("Přehled vydaných faktur");

    Model = new GridModel(this);
    flg = new GridView(Model, this);
    flg->setSelectionMode(QAbstractItemView::SingleSelection);
    flg->setSelectionColor(QColor(0, 192, 192));
    flg->setFocusRect(0);
    flg->setGridFont(PismoMrizky());
    flg->setHeaderShown(true);
    flg->setRowHeightPx(tw(300));
    // Key presses in the grid come to eventFilter first, which gathers them into the search text.
    flg->installEventFilter(this);

    lblVyber = ProstyPopisek(this, "lblVyber");
    chkAllFa = new QCheckBox("Zobrazit faktury minulých období", this);
    chkAllFa->setObjectName("chkAllFa");

    fraLBtn = RamTlacitek("fraLBtn");
    QLayout *l = fraLBtn->layout();
    cmdAkt = Tlacitko(l, "cmdAkt", "&Aktualizace", "Aktualizace faktury");
    cmdPro = Tlacitko(l, "cmdPro", "&Prohlížení", "Prohlížení faktury");
    cmdZaplat = Tlacitko(l, "cmdZaplat", "P&latba", "Zápis platby faktury");
    cmdKopie = Tlacitko(l, "cmdKopie", "K&opie", "Kopie faktury");
    cmdDel = Tlacitko(l, "cmdDel", "&Zrušení", "Zrušení faktury");
    cmdTisk = Tlacitko(l, "cmdTisk", "&Tisk", "Tisk faktury");
    cmdTiskDL = Tlacitko(l, "cmdTiskDL", "Tisk &DL", "Tisk dodacího listu");
    cmdExpFa = Tlacitko(l, "cmdExpFa", "&Export", "Export faktury na disketu");
    cmdImpFa = Tlacitko(l, "cmdImpFa", "I&mport", "Import faktury z diskety");
    fraRBtn = RamTlacitek("fraRBtn");
    cmdTiskP = Tlacitko(fraRBtn->layout(), "cmdTiskP", "T&isk", "Tisk přehledu faktur");
    cmdRef = Tlacitko(fraRBtn->layout(), "cmdRef", "&Načíst", "Nové načtení dat");
    cmdEnd = Tlacitko(fraRBtn->layout(), "cmdEnd", "&Konec", "Ukončení přehledu faktur");
    // These two depend on Tisk::LzeSestavu and not on a right of the clerk, so Form_Load leaves
    // them alone.
    for (QPushButton *b : {cmdTiskDL, cmdTiskP})
        b->setEnabled(::Tisk::LzeSestavu());
    // Twelve buttons in one row: a narrow window narrows them rather than pushing the grid aside.
    for (QPushButton *b : fraLBtn->findChildren<QPushButton *>() + fraRBtn->findChildren<QPushButton *>())
        b->setMinimumWidth(tw(600));

    auto *svisle = new QVBoxLayout(this);
    svisle->addWidget(flg, 1);
    auto *vyber = new QHBoxLayout;
    vyber->addWidget(lblVyber, 1);
    vyber->addWidget(chkAllFa);
    svisle->addLayout(vyber);
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addWidget(fraLBtn);
    tlacitka->addStretch(1);
    tlacitka->addWidget(fraRBtn);
    svisle->addLayout(tlacitka);
    setMinimumHeight(tw(4000));
    // The wider of the usual width and what the layout asks for, so that the row of buttons fits
    // when the window first opens.
    resize(std::max(tw(11940), sizeHint().width()), tw(6500));

    // This connection has to stay direct: flg_Mys answers through the reference Konec while the
    // signal is still being emitted.
    connect(flg, &GridView::mys, this,
            [this](QMouseEvent *e, int Radek, int Sloupec, QPoint, bool &Konec) { flg_Mys(e, Radek, Sloupec, Konec); });
    connect(chkAllFa, &QCheckBox::clicked, this, &frmPrehFa::chkAllFa_Click);
    connect(cmdAkt, &QPushButton::clicked, this, &frmPrehFa::cmdAkt_Click);
    connect(cmdPro, &QPushButton::clicked, this, &frmPrehFa::cmdPro_Click);
    connect(cmdZaplat, &QPushButton::clicked, this, &frmPrehFa::cmdZaplat_Click);
    connect(cmdKopie, &QPushButton::clicked, this, &frmPrehFa::cmdKopie_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmPrehFa::cmdDel_Click);
    connect(cmdTisk, &QPushButton::clicked, this, &frmPrehFa::cmdTisk_Click);
    connect(cmdTiskDL, &QPushButton::clicked, this, [this] { TiskDokladu(TiskniDodaciList); });
    connect(cmdExpFa, &QPushButton::clicked, this, &frmPrehFa::cmdExpFa_Click);
    connect(cmdImpFa, &QPushButton::clicked, this, &frmPrehFa::cmdImpFa_Click);
    connect(cmdTiskP, &QPushButton::clicked, this, &frmPrehFa::cmdTiskP_Click);
    connect(cmdRef, &QPushButton::clicked, this, &frmPrehFa::cmdRef_Click);
    // Updates, cancels and copies go with the right to new invoices, as their buttons do.
    Popup_VF = Nabidky::Vytvor(this, "Popup_VF", {
        {"PopVF_akt", "Aktualizace faktury", [this] { cmdAkt_Click(); }, "mnuNavFak"},
        {"PopVF_pro", "Prohlížení faktury", [this] { cmdPro_Click(); }},
        {"PopVF_pla", "Platba na fakturu", [this] { cmdZaplat_Click(); }, "mnuPlatbaFak"},
        {"PopVF_zru", "Zrušení faktury", [this] { cmdDel_Click(); }, "mnuNavFak"},
        Nabidky::Oddelovac("m3"),
        {"PopVF_kop", "Kopie faktury", [this] { cmdKopie_Click(); }, "mnuNavFak"},
        {"PopVF_tisk", "Tisk faktury", [this] { TiskDokladu(TiskniFakturu); }},
        {"PopVF_tdl", "Tisk dod.listu", [this] { TiskDokladu(TiskniDodaciList); }},
        Nabidky::Podmenu("PopVF_tob", "Obálky", Nabidky::Obalky("PopVF_tob", [this](int Velikost) { TiskObalky(Velikost); })),
        {"PopVF_exp", "Export faktury", [this] { cmdExpFa_Click(); }},
        {"PopVF_imp", "Import faktury", [this] { cmdImpFa_Click(); }},
    });
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
}

// --- opening and activation -------------------------------------------------------------

bool frmPrehFa::Form_Load()
{
    // This only greys the buttons. The commands test the right again through Prava::Pristup,
    // because menus call them without going through a button.
    const bool navadeni = Prava::Povoleno("mnuNavFak");
    for (QPushButton *b : {cmdAkt, cmdDel, cmdKopie})
        b->setEnabled(navadeni);
    cmdZaplat->setEnabled(Prava::Povoleno("mnuPlatbaFak"));
    // The order matters: NaplnPrehled keeps row 0 and replaces the rest, so the captions must be
    // in place, and it reads by m_rozsah, which must be set before it runs.
    NastavSloupce();
    m_rozsah = ProstyRozsah();
    try {
        NaplnPrehled();
    } catch (const KelvorError &e) {
        chyba(e);
    }
    // A failed read is reported but still gives true, leaving a list with its captions alone that
    // the button Načíst can fill later.
    return true;
}

void frmPrehFa::Form_Activate()
{
    // The search by typing works only while the grid has the focus, as eventFilter watches the
    // grid alone.
    flg->setFocus();
}

// Each return to the list reads it again: invoices saved meanwhile, here or elsewhere, appear.
// The first activation comes as the window opens, just after Form_Load has read it.
void frmPrehFa::Form_Navrat()
{
    cmdRef_Click();
}

// Sets up the columns from the table Sloupce, whose order is the numbering used throughout: column
// c of the grid is Sloupce[c].
void frmPrehFa::NastavSloupce()
{
    Model->setCols(PocetSloupcu);
    Model->setFixedRows(1);
    QStringList popisy;
    for (const SloupecPrehledu &s : Sloupce)
        popisy << s.Popis;
    Model->setRows(0);
    // A row goes in as one text with tabs between its cells, so a caption must not contain a tab.
    Model->appendRow(popisy.join('\t'));
    Model->flush();
    // Hidden among the rows but kept in the model: Bunka(0, c) still gives the captions to the
    // list print, and the column menu takes its heading from there.
    flg->setRowHiddenAll(0, true);
    for (int c = 0; c < PocetSloupcu; ++c) {
        // Without App::PlatceDPH the columns KcDan and DDan shrink to width 0 instead of being
        // left out, so the numbers of the columns after them do not shift.
        const bool skryty = !App::PlatceDPH && (c == KcDan || c == DDan);
        flg->setColumnWidthPx(c, skryty ? 0 : tw(Sloupce[c].Sirka));
        // Columns after PSC keep the model's default alignment; the filter and the sort orders of
        // the print stop at PSC too.
        if (c <= PSC)
            Model->setColAlign(c, Sloupce[c].Druh == DruhSloupce::Castka ? VpravoNastred : VlevoNastred);
    }
    flg->setFixedCols(PevneSloupce);
}

// --- the list -----------------------------------------------------------------------------

Rozsah frmPrehFa::ProstyRozsah() const
{
    // The condition starts empty. Vyber adds its own to the copy it gets here, so taking this
    // scope again is also the way to drop a filter.
    return {chkAllFa->isChecked(), Clock::today().year(), {}};
}

// Reads the list afresh and puts the current row back on the same invoice while it is listed.
void frmPrehFa::NaplnPrehled()
{
    // The rows shown now, but the captions' row, are shared by those read again.
    std::shared_ptr<ZdrojVysledku> radky =
        NactiPrehled(db(), m_rozsah, {Model->rows() - 1, [this](int i) { return Model->radekUtf8(i + 1); }});
    // The read above comes before the wait cursor and before any change to the grid: if it throws,
    // the old rows stay and no cursor is left overridden.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int r = Radek();
    // The place is remembered by the invoice's key and not by its row number, since the new rows
    // may differ. If one invoice is added above row 5, the same key is found on row 6.
    const QString klic = r ? Bunka(r, Inter) : QString();
    const QModelIndex aktualni = flg->currentIndex();
    const int sloupec = aktualni.isValid() ? aktualni.column() : PevneSloupce;
    flg->setUpdatesEnabled(false);
    // Cuts the model back to the captions; the rows just read are appended behind them.
    Model->setRows(1);
    Model->appendRows(*radky);
    radky.reset();
    Model->flush();
    // 0 stands for not found, which cannot be mistaken for an invoice because row 0 holds the
    // captions.
    const int novy = klic.isEmpty() ? 0 : Model->najdiRadek(Inter, klic);
    flg->setUpdatesEnabled(true);
    // When the invoice is no longer listed, the cursor keeps the row it has now, or goes to row 1
    // if Radek() gives 0. An empty list has Rows() equal to 1 and gets no current row.
    if (Rows() > 1)
        setRadek(novy ? novy : std::max(Radek(), 1), sloupec);
    QApplication::restoreOverrideCursor();
}

// Another scope of the list; when it cannot be read, the one before stays.
void frmPrehFa::NastavRozsah(const Rozsah &Rozsah)
{
    // The parameter Rozsah hides the type of the same name, hence the qualified name here.
    const PrehledFaktur::Rozsah pred = m_rozsah;
    m_rozsah = Rozsah;
    try {
        NaplnPrehled();
    } catch (...) {
        // The scope must match the rows on screen, because cmdRef_Click reads by it and
        // FormuleVyberu prints by it. Throwing on lets the caller skip its own change of the label
        // and show the error.
        m_rozsah = pred;
        throw;
    }
}

// Reads by the stored scope, so a column filter stays in force; chkAllFa_Click and ZrusVyber are
// the ones that drop it.
void frmPrehFa::cmdRef_Click()
{
    try {
        NaplnPrehled();
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmPrehFa::chkAllFa_Click()
{
    try {
        // The plain scope carries no condition, so a click on the box ends a column filter as
        // well. The label is cleared only after the read has succeeded.
        NastavRozsah(ProstyRozsah());
        lblVyber->clear();
    } catch (const KelvorError &e) {
        // The click has already flipped the box. After a failed read it is flipped back, with its
        // signals held off, to agree with the rows that stayed.
        const QSignalBlocker b(chkAllFa);
        chkAllFa->setChecked(!chkAllFa->isChecked());
        chyba(e);
    }
}

// Drops the column filter and its label but leaves the box for past periods as the clerk set it.
void frmPrehFa::ZrusVyber()
{
    try {
        NastavRozsah(ProstyRozsah());
        lblVyber->clear();
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

// Counts the captions' row as well: 1 means an empty list, 2 a single invoice.
int frmPrehFa::Rows() const
{
    return Model->rows();
}

QString frmPrehFa::Bunka(int Radek, int Sloupec) const
{
    return Model->cell(Radek, Sloupec);
}

// A current index on the captions' row or past the end counts as none, so callers can use the
// result as a condition.
int frmPrehFa::Radek() const
{
    const QModelIndex i = flg->currentIndex();
    return i.isValid() && i.row() >= 1 && i.row() < Rows() ? i.row() : 0;
}

// Keeps the current column; when there is none it takes the first column after the fixed ones.
void frmPrehFa::setRadek(int Radek)
{
    const QModelIndex i = flg->currentIndex();
    setRadek(Radek, i.isValid() ? i.column() : PevneSloupce);
}

// Moves the current cell and the selection together. The commands go by the current index, so the
// two must not part.
void frmPrehFa::setRadek(int Radek, int Sloupec)
{
    flg->selectionModel()->setCurrentIndex(Model->index(Radek, Sloupec), QItemSelectionModel::ClearAndSelect);
}

// --- the grid: sort, filter, menus, search ---------------------------------------------------

void frmPrehFa::Seradit(int Sloupec)
{
    if (Rows() < 2 || Sloupec < 0 || Sloupec >= PocetSloupcu)
        return;
    // A new column starts ascending, a repeated one turns round. At the start m_trideny is 0 and
    // m_vzestupne false, so the first click on column 0 sorts ascending, the second descending and
    // the third ascending again.
    const bool vzestupne = !(Sloupec == m_trideny && m_vzestupne);
    // Sorting begins at row 1 to keep the captions in row 0. The column stored below is also the
    // one HledejRadek searches.
    Model->sortRows(1, Sloupec, razeni(Sloupce[Sloupec].Druh), vzestupne);
    m_vzestupne = vzestupne;
    m_trideny = Sloupec;
    setRadek(std::max(Radek(), 1), Sloupec);
}

// Sets Konec for the clicks it deals with itself and leaves the others to the grid. Radek 0 is the
// header, and a negative row or column means that the mouse is over none.
void frmPrehFa::flg_Mys(QMouseEvent *e, int Radek, int Sloupec, bool &Konec)
{
    const QEvent::Type t = e->type();
    const bool seznam = Rows() > 1 && Sloupec >= 0;
    if (t == QEvent::MouseButtonPress && e->button() == Qt::LeftButton && Radek == 0) {
        Konec = true;
        if (seznam)
            Seradit(Sloupec);
    } else if (t == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton && Radek == 0) {
        Konec = true;
        // The press has already made the sorted column current. The release goes to the first
        // invoice, and off the fixed columns: after a click on column 1 the cursor ends in column
        // 2, after one on column 6 it stays in 6.
        if (seznam)
            setRadek(1, Sloupec < PevneSloupce ? PevneSloupce : flg->currentIndex().column());
    } else if (t == QEvent::MouseButtonPress && e->button() == Qt::RightButton) {
        Konec = true;
        if (!seznam || Radek < 0)
            return;
        if (Radek == 0) {
            // The column menu leaves its choice in App::VyberHodnota and App::VyberOperator, so
            // Vyber has to follow it. An empty value there means that no filter is wanted.
            HlavniOkno::PopupFce(this, Model->cell(0, Sloupec));
            Vyber(Sloupec);
        } else {
            // The row under the mouse becomes current before the menu opens, because the menu's
            // commands act on the current row.
            setRadek(Radek, std::max(Sloupec, PevneSloupce));
            PopupFaktury();
        }
    } else if (t == QEvent::MouseButtonDblClick && e->button() == Qt::LeftButton && Radek > 0) {
        Konec = true;
        cmdPro_Click();
    }
}

void frmPrehFa::Vyber(int Sloupec)
{
    if (App::VyberHodnota.isEmpty() || Sloupec < 0 || Sloupec > PSC)
        return;
    try {
        // The scope changes only at the end: a value that makes no condition stops at p.Chyba, and
        // a condition without a match stops at the question to the database.
        const Podminka p = PodminkaSloupce(Sloupec, App::VyberOperator, App::VyberHodnota,
                                           db().connection().driverName(), Clock::today());
        if (!p.Chyba.isEmpty()) {
            Prompt::MsgBox(p.Chyba, Prompt::OkOnly, Prompt::Exclamation, VyberZaznamu);
            return;
        }
        // Takes over the operator the condition was built with, so that the label below names the
        // one in use.
        App::VyberOperator = p.Operator;
        // Starts from the plain scope, so a new filter replaces the one before and does not narrow
        // it further.
        Rozsah r = ProstyRozsah();
        r.Podminka = p.Where;
        // With no match the list, its label and its condition all stay as they were.
        if (!MaFaktury(db(), r)) {
            Prompt::MsgBox("Zadané podmínce neodpovídá žádný záznam.", Prompt::OkOnly, Prompt::Information,
                           VyberZaznamu);
            return;
        }
        NastavRozsah(r);
        lblVyber->setText("Výběr pro:  " + App::VyberPopis + " " + App::VyberOperator + " " + App::VyberHodnota);
    } catch (const KelvorError &e) {
        chyba(e, VyberZaznamu);
    }
}

void frmPrehFa::PopupFaktury()
{
    Nabidky::Ukaz(Popup_VF);
}

// The button opens the whole invoice menu, where the clerk picks the invoice, the delivery note or
// an envelope, instead of printing at once.
void frmPrehFa::cmdTisk_Click()
{
    PopupFaktury();
}

// Tiskni is a plain function pointer, so a lambda with a capture cannot be passed. With no current
// row nothing happens and no message appears, unlike in the commands that ask MaFakturu.
void frmPrehFa::TiskDokladu(void (*Tiskni)(const FaktaFaktury &, const QString &))
{
    const int r = Radek();
    if (!r)
        return;
    try {
        // The invoice as it is stored now: it may have changed, or gone, since the list was read.
        const std::optional<FaktaFaktury> f =
            NactiFaktaFaktury(db(), Bunka(r, Inter).toInt(), App::PlatceDPH, App::SazbaSnizena, App::SazbaZakladni);
        if (!f) {
            Prompt::MsgBox("Žádný záznam", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
            return;
        }
        Tiskni(*f, windowTitle());
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmPrehFa::TiskObalky(int Velikost)
{
    if (const int r = Radek())
        ::Tisk::Dokument(Dokument::ObalkaFaktury, Bunka(r, Inter).toInt(), this, Velikost);
}

namespace {

// The report fields by which the list sorts, one for each column of the overview up to PSČ.
const char *const PoleRazeni[] = {
    "F_VyfA.Rok", "F_VyfA.Faktura", "F_VyfA.Kc", "F_VyfA.KcDan", "F_VyfA.Zaplaceno", "@Zbyva", "F_VyfA.Skupina",
    "F_VyfA.Nazev", "F_VyfA.DVystav", "F_VyfA.DSplat", "F_VyfA.DDan", "F_VyfA.Pozn", "F_VyfA.FUhrady",
    "F_VyfA.Smlouva", "F_VyfA.Ks", "F_VyfA.ZpDopravy", "F_VyfA.Prijemce", "F_VyfA.ICO", "F_VyfA.DIC",
    "F_VyfA.Ulice", "F_VyfA.Mesto", "F_VyfA.PSC"};
// Position c must hold the field of grid column c, since cmdTiskP_Click pairs them by index. The
// assertion catches an entry added or left out, but not two that are swapped.
static_assert(std::size(PoleRazeni) == PSC + 1);

} // namespace

void frmPrehFa::cmdTiskP_Click()
{
    ::Tisk::Razeni razeni{{}, Faktura};
    // Pairs each caption with its report field, for example column 2 with F_VyfA.Kc. The column by
    // which the grid is sorted at the moment is not passed on.
    for (int c = 0; c <= PSC; ++c)
        razeni.Volby << qMakePair(Bunka(0, c), QString(PoleRazeni[c]));
    ::Tisk::Sestava("Faktury", {}, {}, FormuleVyberu().trimmed(), razeni);
}

// The search text changes only through here, so that the main window's status text keeps showing
// what has been typed.
void frmPrehFa::setHledany(const QString &Text)
{
    m_hledany = Text;
    HlavniOkno::NastavStav(Text);
}

void frmPrehFa::HledejRadek()
{
    flg->setUpdatesEnabled(false);
    for (int r = 1; r < Rows(); ++r) {
        // Compares with regard to case and against the text as the cell gives it. The first match
        // from the top wins: "12" stops at "125" if that row stands above "12".
        if (Bunka(r, m_trideny).startsWith(m_hledany)) {
            setRadek(r);
            flg->scrollTo(Model->index(r, flg->currentIndex().column()));
            break;
        }
    }
    Pipni();
    // The typed text is spent whether or not a row was found, so the next key begins a new search.
    setHledany(QString());
    flg->setUpdatesEnabled(true);
}

// Returning true keeps a key from the grid; only key presses in the grid are looked at.
bool frmPrehFa::eventFilter(QObject *o, QEvent *e)
{
    if (o != flg || e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    switch (k->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        HledejRadek();
        return true;
    case Qt::Key_Backspace:
        // The test also makes sure that there is a character to chop. The key is taken even when
        // nothing is left to delete.
        if (!m_hledany.trimmed().isEmpty())
            setHledany(m_hledany.chopped(1));
        return true;
    default:
        // Keys without a printable character, such as the arrows, go on to the grid so that it can
        // still be moved through.
        if (k->text().isEmpty() || !k->text().at(0).isPrint())
            return QWidget::eventFilter(o, e);
        setHledany(m_hledany + k->text());
        return true;
    }
}

// --- commands -------------------------------------------------------------------------------

bool frmPrehFa::MaFakturu()
{
    // Rows alone are not enough: with no current row Radek() gives 0, and both cases end in the
    // same message.
    if (Rows() >= 2 && Radek())
        return true;
    Prompt::MsgBox("Žádný záznam", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    return false;
}

// The invoice editor of this station that holds the invoice's lock, if one is open.
static frmFaktura *otevrenyEditor(const QString &Klic)
{
    // Looks only at windows of this running program. The code compared is the key as text, the
    // same that Aktualizuj hands to an editor through setZamek.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *f = qobject_cast<frmFaktura *>(w); f && f->ZamekKod() == Klic)
            return f;
    return nullptr;
}

void frmPrehFa::cmdAkt_Click()
{
    if (!Prava::Pristup("mnuNavFak") || !MaFakturu())
        return;
    try {
        Aktualizuj(Bunka(Radek(), Inter).toInt());
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

// The invoice Klic in an editor for update under its record lock: refused while another station
// holds the lock; an editor of this station that has the invoice open already comes to the front,
// so that no second one writes over it or gives its lock away.
void frmPrehFa::Aktualizuj(int Klic)
{
    const QString kod = QString::number(Klic), text = ZamekFaktury;
    ZamekFunkce zamek;
    if (!ZamkniFunkci(zamek, kod, text))
        return;
    // The lock can be granted without being newly taken. Then vzat() is false and the editor that
    // has the invoice open is looked for; after a fresh lock the search is skipped.
    if (frmFaktura *otevreny = zamek.vzat() ? nullptr : otevrenyEditor(kod)) {
        HlavniOkno::ZobrazDite(otevreny);
        return;
    }
    auto *f = qobject_cast<frmFaktura *>(Fakturace::Otevri(Klic, Fakturace::Faktura::Uprava));
    if (!f)
        return;
    // Until here the lock belongs to the local zamek, so a return above never leaves it with an
    // editor. predej() makes zamek give it up and setZamek makes the editor its holder; the two
    // belong together.
    if (zamek.vzat()) {
        zamek.predej();
        f->setZamek(kod, text);
    }
    HlavniOkno::ZobrazDite(f);
}

// Viewing asks for no right and takes no lock here, which is why a double click in the list leads
// to it and not to an update.
void frmPrehFa::cmdPro_Click()
{
    if (!MaFakturu())
        return;
    if (QWidget *w = Fakturace::Otevri(Bunka(Radek(), Inter).toInt(), Fakturace::Faktura::Prohlizeni))
        HlavniOkno::ZobrazDite(w);
}

void frmPrehFa::cmdDel_Click()
{
    if (!Prava::Pristup("mnuNavFak") || !MaFakturu())
        return;
    const int r = Radek();
    // Taken once before the questions, so that the invoice confirmed is the one deleted even if
    // the current row moves meanwhile.
    const QString klic = Bunka(r, Inter), cislo = Bunka(r, Faktura);
    // A number in the column Faktura marks an invoice as issued; only one without a number may be
    // deleted.
    if (!cislo.trimmed().isEmpty()) {
        Prompt::MsgBox("Vystavenou fakturu nelze zrušit.", Prompt::OkOnly, Prompt::Information, windowTitle());
        return;
    }
    if (Prompt::MsgBox("Opravdu zrušit fakturu?", Prompt::YesNo, Prompt::NoIcon, windowTitle()) != Prompt::Yes)
        return;
    // An invoice open for update at another station is not deleted under it.
    try {
        QString odmitnuti;
        // The lambda answers whether an editor of this station holds the invoice. A refusal comes
        // back as false with its reason in odmitnuti, a failure as KelvorError.
        if (!SmazFakturuPodZamkem(db(), klic.toInt(), odmitnuti, [&] { return otevrenyEditor(klic) != nullptr; })) {
            Prompt::MsgBox(odmitnuti);
            return;
        }
    } catch (const KelvorError &e) {
        chyba(e);
        return;
    }
    Prompt::MsgBox("Faktura byla zrušena.", Prompt::OkOnly, Prompt::Information, windowTitle());
    cmdRef_Click();
    flg->setFocus();
}

void frmPrehFa::cmdZaplat_Click()
{
    if (!Prava::Pristup("mnuPlatbaFak") || !MaFakturu())
        return;
    const int r = Radek();
    const int inter = Bunka(r, Inter).toInt();
    // The amounts as stored, whole: the list's cells show them rounded and grouped.
    std::optional<StavPlatbyFaktury> stav;
    try {
        stav = NactiPlatbuFaktury(db(), inter);
    } catch (const KelvorError &e) {
        chyba(e);
        return;
    }
    // An empty result means that the invoice has gone since the list was read, so the list is
    // brought up to date instead of opening the dialog.
    if (!stav) {
        Prompt::MsgBox("Faktura již v přehledu není.", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        cmdRef_Click();
        return;
    }
    frmZaplaceno f(this);
    f.Zaplat(Bunka(r, Faktura), stav->Kc, stav->Zaplaceno, inter, "V");
    // A payment, or figures that the dialog found changed by another station: the list as it is now.
    if (f.result() == QDialog::Accepted || f.Precteno())
        cmdRef_Click();
}

void frmPrehFa::cmdKopie_Click()
{
    if (!Prava::Pristup("mnuNavFak") || !MaFakturu())
        return;
    const int r = Radek();
    if (Prompt::MsgBox("Kopírovat fakturu č." + Bunka(r, Faktura).trimmed() + "  z roku  " + Bunka(r, Rok).trimmed()
                           + "  ?",
                       Prompt::YesNo, Prompt::NoIcon, windowTitle())
        != Prompt::Yes)
        return;
    int kopie = 0;
    try {
        // Gives the key of the new invoice, by which Aktualizuj can open it before the list has
        // been read again.
        kopie = KopirujFakturu(db(), Bunka(r, Inter).toInt(), Clock::today());
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Při kopírování faktury došlo k chybě.\n" + e.Description, Prompt::OkOnly, Prompt::Critical,
                       windowTitle());
        return;
    }
    if (Prompt::MsgBox("Faktura byla zkopírována. Chcete ji nyní aktualizovat?", Prompt::YesNo, Prompt::Information,
                       windowTitle())
        == Prompt::Yes) {
        // Under its lock as an update: no other station opens or deletes the copy meanwhile.
        try {
            Aktualizuj(kopie);
        } catch (const KelvorError &e) {
            chyba(e);
        }
    }
    // Reached whatever the answer and even when opening failed, because the copy is stored by now
    // and belongs in the list.
    cmdRef_Click();
}

namespace {

// The folder of the diskette; empty after saying that there is none.
QString slozkaDiskety(const QString &Titulek)
{
    // A missing path and one that is not a folder both count as no diskette. The message is shown
    // here, so callers just stop on the empty result.
    const QString slozka = ZalohaDat::Slozka(ZalohaDat::Disketa);
    if (QFileInfo(slozka).isDir())
        return slozka;
    Prompt::MsgBox("Disketa není vložena", Prompt::OkOnly, Prompt::Exclamation, Titulek);
    return {};
}

} // namespace

// The transfer files take no right of their own: every clerk may move invoices.
void frmPrehFa::cmdExpFa_Click()
{
    const QString titulek = "Export faktury na disketu";
    if (!MaFakturu())
        return;
    const int r = Radek();
    // Trimmed because they make up the file name as well as the question.
    const QString rok = Bunka(r, Rok).trimmed(), cislo = Bunka(r, Faktura).trimmed();
    if (Prompt::MsgBox("Exportovat fakturu č." + cislo + "  z roku  " + rok + " na disketu?", Prompt::YesNo,
                       Prompt::NoIcon, windowTitle())
        != Prompt::Yes)
        return;
    const QString slozka = slozkaDiskety(titulek);
    if (slozka.isEmpty())
        return;
    // Two invoices not yet issued in one year share the year alone as their name.
    const QString zaklad = PrenosFaktur::ZakladJmena(rok, cislo);
    if (PrenosFaktur::ExistujiSoubory(slozka, zaklad)
        && Prompt::MsgBox("Soubory faktury " + zaklad + " na disketě již jsou. Přepsat je?", Prompt::YesNo,
                          Prompt::Question, titulek)
               != Prompt::Yes)
        return;
    try {
        // The hourglass lasts as long as this object. Its block ends before either message is
        // shown, so the clerk answers with the normal cursor.
        VexEdit::Presypaci hodiny;
        PrenosFaktur::ExportujFakturu(db(), Bunka(r, Inter).toInt(), slozka, zaklad);
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Chyba při exportu faktury.\n" + e.Description, Prompt::OkOnly, Prompt::Critical, titulek);
        return;
    }
    Prompt::MsgBox("Faktura byla úspěšně exportována.", Prompt::OkOnly, Prompt::Information, titulek);
}

void frmPrehFa::cmdImpFa_Click()
{
    const QString titulek = "Import faktur";
    // No current invoice is needed, so MaFakturu is not asked and the import works from an empty
    // list too.
    if (Prompt::MsgBox("Importovat faktury z diskety?", Prompt::YesNo, Prompt::NoIcon, titulek) != Prompt::Yes)
        return;
    const QString slozka = slozkaDiskety(titulek);
    if (slozka.isEmpty())
        return;
    try {
        VexEdit::Presypaci hodiny;
        PrenosFaktur::ImportujFaktury(db(), slozka);
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Chyba při importu.\n" + e.Description, Prompt::OkOnly, Prompt::Critical, titulek);
        // The list is not read again after a failure: the import is all or none, so nothing was
        // added.
        return;
    }
    cmdRef_Click();
}

void frmPrehFa::chyba(const KelvorError &e, const QString &Titulek)
{
    Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, Titulek.isEmpty() ? windowTitle() : Titulek);
}
