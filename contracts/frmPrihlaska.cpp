/*
 * Builds and runs the editor of one travel contract: its tour, travellers, priced items, amounts
 * and dates. The constructor makes the widgets and Form_Load fills them, choosing between new,
 * editing and viewing mode. Picking a state fills the tour list, and picking a tour fills the two
 * item grids. Ticks kept per traveller in m_zaskrtnuti turn into his price and discount, and these
 * into the contract's totals and the balance. UlozSmlouvu collects the window into one structure
 * and, for a stored contract, names the columns that changed. The flag m_nacteno tells the
 * handlers whether loading or the user is acting.
 */
#include "frmPrihlaska.h"
#include "gridcontrol/MezPsani.h"
#include "core/data/CteniPoli.h"
#include "mainwindow/KontrolaPoli.h"
#include "core/data/Castky.h"
#include "core/data/HodnotyDb.h"
#include "core/data/Citace.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "mainwindow/Adresar.h"
#include "mainwindow/Platby.h"
#include "mainwindow/Tisk.h"
#include "core/Hlasky.h"
#include "customers/KartaZakaznika.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Lib.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/PohybPoli.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "helpers/SqlText.h"
#include "core/Rutiny.h"
#include "mainwindow/SaveBox.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "core/Stanice.h"
#include "gridcontrol/Tlacitko.h"
#include "customers/data/Zakaznici.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

// The traveller's cells that the save writes, each with its column.
static const QList<std::pair<int, QString>> SloupceCestujiciho = {
    {frmPrihlaska::CCena, "Cena"}, {frmPrihlaska::CSleva, "Sleva"}, {frmPrihlaska::CSkupina, "Skupina"},
    {frmPrihlaska::CPojisteni, "Pojisteni"}, {frmPrihlaska::CNastMisto, "NastMisto"}};

namespace {

// Passed to ZamkniFunkci together with the contract's key, so the lock stands for one contract and
// not for the whole function.
const char *const KodZamku = ZamekSmlouvy;
const long BarvaVedouciho = 0xA8C9FB;
const int SirkaSeznamuZajezdu = 5250; // twips

using Uprava = SloupecMrizky::Druh;

// Cells are addressed by the C... constants of frmPrihlaska, so the order of these rows must
// follow those constants. Columns of width 0 still carry data: the sequence number links a row to
// its ticks, InterZak to its customer, and the last one holds the row's StavRadku.
const SloupecMrizky SloupceCestujicich[] = {
    {"Poradi", 0, Zarovnani::Skryty, "K_SmlouvaCestujici.Poradi", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"InterZak", 0, Zarovnani::Skryty, "K_SmlouvaCestujici.InterZak", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Příjmení", 1600, Zarovnani::Vlevo, "F_Zakaz.prijmeni", TypSloupce::Text, 25, Uprava::UpravujeHost},
    {"Jméno", 1100, Zarovnani::Vlevo, "F_Zakaz.jmeno", TypSloupce::Text, 25, Uprava::Pevny},
    {"Rodné číslo", 1300, Zarovnani::Vlevo, "F_Zakaz.rcislo", TypSloupce::Text, 12, Uprava::UpravujeHost},
    {"Cena", 800, Zarovnani::Vpravo, "K_SmlouvaCestujici.cena", TypSloupce::Cislo, 6, Uprava::Pevny, false, "0"},
    {"Sleva", 700, Zarovnani::Vpravo, "K_SmlouvaCestujici.sleva", TypSloupce::Cislo, 6, Uprava::Pevny, false, "0"},
    {"Skupina", 900, Zarovnani::Vlevo, "K_SmlouvaCestujici.skupina", TypSloupce::Text, 10},
    {"Poj.", 450, Zarovnani::Nastred, "K_SmlouvaCestujici.Pojisteni", TypSloupce::Zaskrtavaci, 3, Uprava::Upravitelny, true},
    {"Nástupní místo", 2100, Zarovnani::Vlevo, "K_SmlouvaCestujici.NastMisto", TypSloupce::Text, 50, Uprava::Upravitelny, true},
    {"Pas", 0, Zarovnani::Vlevo, "F_Zakaz.pas", TypSloupce::Text, 0},
    {"Telefon", 0, Zarovnani::Vlevo, "F_Zakaz.telefon", TypSloupce::Text, 0},
    {"Ulice", 0, Zarovnani::Vlevo, "F_Zakaz.ulice", TypSloupce::Text, 0},
    {"Město", 0, Zarovnani::Vlevo, "F_Zakaz.mesto", TypSloupce::Text, 0},
    {"PSČ", 0, Zarovnani::Vlevo, "F_Zakaz.psc", TypSloupce::Text, 0},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, Uprava::Pevny},
};
// Catches a column added on one side only. It compares just the count, so two swapped rows would
// pass and put values under the wrong constants.
static_assert(std::size(SloupceCestujicich) == frmPrihlaska::PocetSloupcuCestujicich);

const SloupecMrizky SloupceCen[] = {
    {"Ident", 0, Zarovnani::Skryty, "K_Cena.Ident", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Popis", 3200, Zarovnani::Vlevo, "K_Cena.Popis", TypSloupce::Text, 50, Uprava::Pevny},
    {"Cena", 620, Zarovnani::Vpravo, "K_Cena.Cena1", TypSloupce::Cislo, 10, Uprava::Pevny, false, "0"},
    {"A/N", 450, Zarovnani::Nastred, "K_Cena.Zaklad", TypSloupce::Zaskrtavaci, 3, Uprava::Upravitelny, true},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, Uprava::Pevny},
};
// Must keep the same column order as SloupceCen, because both grids are read and written through
// the same PIdent and PZaskrtnuto by shared methods.
const SloupecMrizky SloupceSlev[] = {
    {"Ident", 0, Zarovnani::Skryty, "K_Sleva.Ident", TypSloupce::Cislo, 0, Uprava::Pevny},
    {"Popis", 3200, Zarovnani::Vlevo, "K_Sleva.Popis", TypSloupce::Text, 50, Uprava::Pevny},
    {"Sleva", 620, Zarovnani::Vpravo, "K_Sleva.Cena1", TypSloupce::Cislo, 10, Uprava::Pevny, false, "0"},
    {"A/N", 450, Zarovnani::Nastred, "K_Sleva.Zaklad", TypSloupce::Zaskrtavaci, 3, Uprava::Upravitelny, true},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, Uprava::Pevny},
};
static_assert(std::size(SloupceCen) == frmPrihlaska::PocetSloupcuPolozek);
static_assert(std::size(SloupceSlev) == frmPrihlaska::PocetSloupcuPolozek);

// The tour list shows the code when closed and the code with the name in its popup.
const int RoleNazvu = Qt::UserRole + 1;
class PopisZajezdu : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        // The base call has to come first: it fills the option, text included, from the model, and
        // would overwrite a text set before it. The name comes from RoleNazvu, which NaplnZajezdy
        // stores with each tour.
        QStyledItemDelegate::initStyleOption(o, i);
        o->text = i.data(Qt::DisplayRole).toString() + "   " + i.data(RoleNazvu).toString();
    }
};

// An amount rounded to a whole number, halves away from zero (the pattern "0").
Currency zaokrouhleno(Currency c)
{
    // Integer division cuts towards zero, so half a unit is added in the direction of the sign
    // before dividing. 12.50 becomes 13.00 cut to 13, and -12.50 becomes -13.00 cut to -13; 12.49
    // becomes 12.99 and gives 12.
    const int64_t r = c.raw();
    return Currency::fromUnits((r >= 0 ? r + Currency::Scale / 2 : r - Currency::Scale / 2) / Currency::Scale);
}

QString cela(Currency c)
{
    // The division leaves no remainder, since the amount was rounded to whole units just before.
    // The text has neither decimals nor a currency sign.
    return QString::number(zaokrouhleno(c).raw() / Currency::Scale);
}

// The search of one typed text at a time; the modal pick list runs inside it.
class HledaniBezi
{
public:
    // The flag belongs to the caller and is only referred to, so it must outlive this object.
    // Clearing it in the destructor covers the early returns and exceptions of the search as well
    // as its normal end.
    explicit HledaniBezi(bool &Priznak) : m_priznak(Priznak) { m_priznak = true; }
    ~HledaniBezi() { m_priznak = false; }
    // A copy would clear the flag when it is destroyed, while the search that set it is still
    // running.
    HledaniBezi(const HledaniBezi &) = delete;
    HledaniBezi &operator=(const HledaniBezi &) = delete;
private:
    bool &m_priznak;
};

QLineEdit *box(QWidget *parent, const char *jmeno, bool zamceny = false, Qt::Alignment zarovnani = Qt::AlignLeft)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(jmeno);
    t->setReadOnly(zamceny);
    t->setAlignment(zarovnani | Qt::AlignVCenter);
    return t;
}

QLineEdit *castkovy(QWidget *parent, const char *jmeno, bool zamceny = false)
{
    QLineEdit *t = box(parent, jmeno, zamceny, Qt::AlignRight);
    MezPsani(t, 10);
    return t;
}

QGroupBox *ramec(QWidget *parent, const char *jmeno, const QString &titulek)
{
    auto *g = new QGroupBox(titulek, parent);
    g->setObjectName(jmeno);
    return g;
}

void cervene(QLineEdit *t)
{
    // Setting the colour without naming a colour group changes the disabled group too. That
    // matters here, because the contract number, its date and the final price all sit in disabled
    // boxes and would otherwise be drawn grey.
    QPalette p = t->palette();
    p.setColor(QPalette::Text, Qt::red);
    t->setPalette(p);
}

} // namespace

// The order of the steps matters. Rozvrh places widgets that the earlier steps have made, and
// PropojUdalosti comes last because it connects all of them. Data is loaded later, in Form_Load,
// so the handlers are already connected by then and must cope with changes made by the program.
frmPrihlaska::frmPrihlaska(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmPrihlaska");
    setWindowTitle("Cestovní smlouva");
    setModal(true);

    RamecZajezdu();
    RamecCeny();
    RamecDopravy();
    RamecZalohy();
    RamecDoplatku();
    RamecPlateb();
    PolePoznamky();
    Tlacitka();
    // Enter and the arrows move between the boxes and lists made so far; the grids, made next,
    // keep their own keys.
    PohybPoli::Nastav(this);
    RamecCestujicich();
    NabidkaZalohy();
    Rozvrh();
    PropojUdalosti();
}

// The contract and its tour.
void frmPrihlaska::RamecZajezdu()
{
    fraZajezd = new QFrame(this);
    fraZajezd->setObjectName("fraZajezd");
    fraZajezd->setFrameShape(QFrame::StyledPanel);
    txtSmlouva = box(fraZajezd, "txtSmlouva", true);
    txtDatum = box(fraZajezd, "txtDatum", true);
    cervene(txtSmlouva);
    cervene(txtDatum);
    txtNazevStatu = box(fraZajezd, "txtNazevStatu", true);
    txtNazev = box(fraZajezd, "txtNazev", true);
    txtOd = box(fraZajezd, "txtOd", true);
    txtDo = box(fraZajezd, "txtDo", true);
    txtDny = box(fraZajezd, "txtDny", true, Qt::AlignHCenter);
    txtVolne = box(fraZajezd, "txtVolne", true, Qt::AlignHCenter);
    lblCK = new QLabel(fraZajezd);
    lblCK->setObjectName("lblCK");
    // The agency's name and town come from the database; as plain text they are shown literally,
    // even when they contain characters that Qt would take for markup.
    lblCK->setTextFormat(Qt::PlainText);
    // The frame only displays; the combos and boxes that the user sets lie beside it.
    for (QLineEdit *t : fraZajezd->findChildren<QLineEdit *>())
        t->setEnabled(false);

    // These are created as children of the window, but adding them to the grid layout below moves
    // them into fraZajezd. The loop that disables the frame's boxes must therefore stay above this
    // point and above the filling of the layout, or it could catch txtVS and txtProvize too.
    cmbStat = new QComboBox(this);
    cmbStat->setObjectName("cmbStat");
    cmbKod = new QComboBox(this);
    cmbKod->setObjectName("cmbKod");
    cmbKod->setItemDelegate(new PopisZajezdu(cmbKod));
    // The popup lists the code together with the name and needs more room than the closed box,
    // which shows only the code.
    cmbKod->view()->setMinimumWidth(tw(SirkaSeznamuZajezdu));
    // The tours come with a state.
    cmbKod->setEnabled(false);
    txtVS = box(this, "txtVS", true);
    MezPsani(txtVS, 15);
    txtVS->setToolTip("Varibilní symbol");
    cmdVS = Tlacitko(this, "cmdVS", "Očíslovat");
    cmbCK = new QComboBox(this);
    cmbCK->setObjectName("cmbCK");
    txtProvize = castkovy(this, "txtProvize");

    auto *zl = new QGridLayout(fraZajezd);
    auto *nadpis = new QLabel("Základní údaje", fraZajezd);
    QFont tucne = nadpis->font();
    tucne.setBold(true);
    nadpis->setFont(tucne);
    zl->addWidget(nadpis, 0, 0, 1, 4);
    zl->addWidget(new QLabel("Smlouva"), 1, 0);
    zl->addWidget(txtSmlouva, 1, 1);
    zl->addWidget(new QLabel("Ze dne"), 1, 2);
    zl->addWidget(txtDatum, 1, 3);
    zl->addWidget(new QLabel("VS"), 1, 4);
    zl->addWidget(txtVS, 1, 5);
    // Button and box share one cell of the layout on purpose. NastavSymbol, NastavProhlizeni and
    // cmdVS_Click see to it that only one of them is visible at a time.
    zl->addWidget(cmdVS, 1, 5);
    zl->addWidget(new QLabel("Stát"), 2, 0);
    zl->addWidget(cmbStat, 2, 1);
    zl->addWidget(txtNazevStatu, 2, 2, 1, 4);
    zl->addWidget(new QLabel("Kód"), 3, 0);
    zl->addWidget(cmbKod, 3, 1);
    zl->addWidget(txtNazev, 3, 2, 1, 4);
    zl->addWidget(new QLabel("Termín od"), 4, 0);
    zl->addWidget(txtOd, 4, 1);
    zl->addWidget(new QLabel("Do"), 4, 2);
    zl->addWidget(txtDo, 4, 3);
    zl->addWidget(new QLabel("Délka zájezdu (dny)"), 5, 0);
    zl->addWidget(txtDny, 5, 1);
    zl->addWidget(new QLabel("Počet volných míst"), 5, 2);
    zl->addWidget(txtVolne, 5, 3);
    zl->addWidget(new QLabel("Provizní cestovní kancelář"), 2, 6);
    zl->addWidget(cmbCK, 2, 7);
    zl->addWidget(lblCK, 3, 6, 1, 3);
    zl->addWidget(new QLabel("Provize pro cestovní kancelář"), 4, 6);
    zl->addWidget(txtProvize, 4, 7);
    zl->addWidget(new QLabel("Kč"), 4, 8);
    zl->setColumnStretch(2, 1);
}

// The price totals.
void frmPrihlaska::RamecCeny()
{
    Frame1 = ramec(this, "Frame1", "Cena zájezdu");
    // Nobody types into the totals: they are written by NactiCestujici and PrepoctiSmlouvu. A
    // disabled box still emits textChanged, so a new final price goes on to Zbyva and Doplatek.
    Frame1->setEnabled(false);
    txtCena = box(Frame1, "txtCena", false, Qt::AlignRight);
    txtSleva = box(Frame1, "txtSleva", false, Qt::AlignRight);
    txtCenaC = box(Frame1, "txtCenaC", false, Qt::AlignRight);
    cervene(txtCenaC);
    auto *cl = new QGridLayout(Frame1);
    cl->addWidget(new QLabel("Cena"), 0, 0);
    cl->addWidget(txtCena, 0, 1);
    cl->addWidget(new QLabel("Sleva"), 1, 0);
    cl->addWidget(txtSleva, 1, 1);
    cl->addWidget(new QLabel("Konečná cena"), 2, 0);
    cl->addWidget(txtCenaC, 2, 1);
}

// Travel by the customers' own transport.
void frmPrihlaska::RamecDopravy()
{
    fraVlDoprava = new QFrame(this);
    fraVlDoprava->setObjectName("fraVlDoprava");
    chkVlDoprava = new QCheckBox("Vlastní doprava", fraVlDoprava);
    chkVlDoprava->setObjectName("chkVlDoprava");
    chkVlDoprava->setToolTip("Cestující vlastní dopravou");
    (new QHBoxLayout(fraVlDoprava))->addWidget(chkVlDoprava);
}

// The deposit, its due date and the date it was paid.
void frmPrihlaska::RamecZalohy()
{
    fraZaloha = ramec(this, "fraZaloha", "Záloha");
    txtZaloha = castkovy(fraZaloha, "txtZaloha");
    cmdProcentoZalohy = Tlacitko(fraZaloha, "cmdProcentoZalohy", "%", "Dosazení zálohy dle zvolené výše");
    txtSplatnost = box(fraZaloha, "txtSplatnost");
    txtZaplaceno = box(fraZaloha, "txtZaplaceno");
    auto *al = new QGridLayout(fraZaloha);
    al->addWidget(new QLabel("Záloha"), 0, 0);
    al->addWidget(txtZaloha, 0, 1);
    al->addWidget(cmdProcentoZalohy, 0, 2);
    al->addWidget(new QLabel("Splatnost"), 1, 0);
    al->addWidget(txtSplatnost, 1, 1);
    al->addWidget(new QLabel("Zaplaceno"), 2, 0);
    al->addWidget(txtZaplaceno, 2, 1);
}

// The balance, its due date and the date it was paid.
void frmPrihlaska::RamecDoplatku()
{
    fraDoplatek = ramec(this, "fraDoplatek", "Doplatek");
    // Starts read-only and is opened by NastavSymbol in the editing modes. Its value is normally
    // derived by Doplatek from the final price and the deposit, and the next such calculation
    // replaces what was typed.
    txtDoplatek = castkovy(fraDoplatek, "txtDoplatek", true);
    txtSplatnostD = box(fraDoplatek, "txtSplatnostD");
    txtZaplacenoD = box(fraDoplatek, "txtZaplacenoD");
    auto *dl = new QGridLayout(fraDoplatek);
    dl->addWidget(new QLabel("Doplatek"), 0, 0);
    dl->addWidget(txtDoplatek, 0, 1);
    dl->addWidget(new QLabel("Splatnost"), 1, 0);
    dl->addWidget(txtSplatnostD, 1, 1);
    dl->addWidget(new QLabel("Zaplaceno"), 2, 0);
    dl->addWidget(txtZaplacenoD, 2, 1);
}

// The payments: paid, left to pay, the partner agency's commission.
void frmPrihlaska::RamecPlateb()
{
    fraPlatba = ramec(this, "fraPlatba", "Platby");
    txtPlatba = castkovy(fraPlatba, "txtPlatba", true);
    txtZbyva = castkovy(fraPlatba, "txtZbyva", true);
    // Mirrors txtProvize from the other frame: NactiSmlouvu copies it on loading and opustPole
    // when the commission box loses focus. Zbyva then subtracts it from what is left to pay.
    txtProvizePlatba = castkovy(fraPlatba, "txtProvizePlatba", true);
    cmdPlatby = Tlacitko(fraPlatba, "cmdPlatby", "Aktualizace plateb", "Nové platby, přehled plateb");
    cmdPlatby->setEnabled(false);
    auto *pl = new QGridLayout(fraPlatba);
    pl->addWidget(new QLabel("Zaplaceno"), 0, 0);
    pl->addWidget(txtPlatba, 0, 1);
    pl->addWidget(new QLabel("Zbývá zaplatit"), 1, 0);
    pl->addWidget(txtZbyva, 1, 1);
    pl->addWidget(new QLabel("Provize CK"), 2, 0);
    pl->addWidget(txtProvizePlatba, 2, 1);
    pl->addWidget(cmdPlatby, 3, 0, 1, 2);
}

// The note (a message).
void frmPrihlaska::PolePoznamky()
{
    txtPoznamka = new QPlainTextEdit(this);
    txtPoznamka->setObjectName("txtPoznamka");
    // Without this the Tab key would insert a tab character into the note instead of moving on to
    // the next field.
    txtPoznamka->setTabChangesFocus(true);
}

// The contract's print, and the frame of Uložit, OK and Konec.
void frmPrihlaska::Tlacitka()
{
    cmdTisk = Tlacitko(this, "cmdTisk", "&Tisk smlouvy", "Tisk smlouvy");
    cmdTisk->setEnabled(false);
    fraRBtn = RamTlacitek("fraRBtn");
    cmdUlozit = Tlacitko(fraRBtn->layout(), "cmdUlozit", "&Uložit");
    cmdOK = Tlacitko(fraRBtn->layout(), "cmdOK", "&OK");
    cmdKonec = Tlacitko(fraRBtn->layout(), "cmdKonec", "&Konec");
}

// The travellers and their items.
void frmPrihlaska::RamecCestujicich()
{
    fraZak = ramec(this, "fraZak", QString());
    PEdit = new KelvorEdit(fraZak);
    PEdit->setObjectName("PEdit");
    PEditCeny = new KelvorEdit(fraZak);
    PEditCeny->setObjectName("PEditCeny");
    PEditSlevy = new KelvorEdit(fraZak);
    PEditSlevy->setObjectName("PEditSlevy");
    cmdZakaznik = Tlacitko(fraZak, "cmdZakaznik", "Údaje zákazníka");
    auto *kl = new QGridLayout(fraZak);
    kl->addWidget(new QLabel("Zákazníci"), 0, 0);
    kl->addWidget(new QLabel("Příplatky / Slevy"), 0, 1);
    // The travellers take both rows of the left column, with the surcharges and discounts stacked
    // beside them, since those two grids always show the items of one traveller, the current one.
    kl->addWidget(PEdit, 1, 0, 2, 1);
    kl->addWidget(PEditCeny, 1, 1);
    kl->addWidget(PEditSlevy, 2, 1);
    kl->addWidget(cmdZakaznik, 3, 0, Qt::AlignLeft);
    kl->setColumnStretch(0, 3);
    kl->setColumnStretch(1, 2);
    kl->setRowStretch(1, 1);
    kl->setRowStretch(2, 1);
}

// The deposit's percentages under the button %.
void frmPrihlaska::NabidkaZalohy()
{
    mnuPrZalohy = new QMenu("%", this);
    mnuPrZalohy->setObjectName("mnuPrZalohy");
    QAction *titulek = mnuPrZalohy->addAction("% zálohy z konečné ceny");
    titulek->setObjectName("mnupr");
    titulek->setData(0);
    // The first entry is only a heading, so it is disabled and has no handler.
    titulek->setEnabled(false);
    for (int p : {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100}) {
        QAction *a = mnuPrZalohy->addAction(QString("%1%").arg(p));
        a->setObjectName("mnupr");
        a->setData(p);
        // Each entry captures its own percentage by value, so the handler gets the number itself
        // and need not look at the menu, where the entries share one object name.
        connect(a, &QAction::triggered, this, [this, p] { mnupr_Click(p); });
    }
}

// The bands in the window.
void frmPrihlaska::Rozvrh()
{
    // Everything above the buttons scrolls on a screen lower than the form: the buttons stay.
    auto *obsah = new QWidget;
    obsah->setObjectName("obsah");
    auto *hlavni = new QVBoxLayout(obsah);
    // The boxes at the right stand clear of the scroll bar, which would read as cutting them.
    hlavni->setContentsMargins(0, 0, hlavni->spacing(), 0);
    hlavni->addWidget(fraZajezd);
    hlavni->addWidget(fraZak, 1);
    auto *dole = new QHBoxLayout;
    auto *vlevo = new QVBoxLayout;
    vlevo->addWidget(Frame1);
    vlevo->addWidget(fraVlDoprava);
    dole->addLayout(vlevo);
    dole->addWidget(fraZaloha);
    dole->addWidget(fraDoplatek);
    dole->addWidget(fraPlatba);
    auto *poznamka = new QVBoxLayout;
    poznamka->addWidget(new QLabel("Poznámka (vzkaz)"));
    poznamka->addWidget(txtPoznamka);
    dole->addLayout(poznamka, 1);
    hlavni->addLayout(dole);
    auto *posuv = new QScrollArea(this);
    posuv->setObjectName("scrObsah");
    posuv->setFrameShape(QFrame::NoFrame);
    // Lets the content widen and grow with the window. The minimum height set further down is what
    // makes the scroll bar appear once the window gets lower than that.
    posuv->setWidgetResizable(true);
    posuv->setWidget(obsah);
    auto *okno = new QVBoxLayout(this);
    okno->addWidget(posuv, 1);
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addWidget(cmdTisk);
    tlacitka->addStretch();
    tlacitka->addWidget(fraRBtn);
    okno->addLayout(tlacitka);
    // The content keeps the height it has in the form's full size; a lower screen scrolls it.
    const QMargins m = okno->contentsMargins();
    // The full height of 12600 twips less all that is not content: the margins, the gap and the
    // row of buttons. At full size the content then fits exactly without scrolling. The row's size
    // hint is usable here because its buttons have already been added.
    obsah->setMinimumHeight(tw(12600) - m.top() - m.bottom() - okno->spacing() - tlacitka->sizeHint().height());
    resize(tw(14400), tw(12600));
}

// The handlers of the boxes, lists, buttons and grids.
void frmPrihlaska::PropojUdalosti()
{
    // The signal activated comes only from a choice by the user, not from setCurrentIndex. Code
    // that selects an entry itself must therefore call the handler as well, as vyberStat,
    // vyberZajezd and NactiSmlouvu do.
    connect(cmbStat, &QComboBox::activated, this, &frmPrihlaska::cmbStat_Click);
    connect(cmbKod, &QComboBox::activated, this, &frmPrihlaska::cmbKod_Click);
    connect(cmbCK, &QComboBox::activated, this, &frmPrihlaska::cmbCK_Click);
    connect(chkVlDoprava, &QCheckBox::toggled, this, [this] { m_zmeneno = true; });
    // Unlike textEdited, this signal also fires when the program fills the boxes. Loading thus
    // raises m_zmeneno too, and Form_Load has to clear it at its end.
    for (QLineEdit *t : {txtProvize, txtZaloha, txtSplatnost, txtSplatnostD, txtZaplaceno, txtZaplacenoD})
        connect(t, &QLineEdit::textChanged, this, [this] { m_zmeneno = true; });
    connect(txtPoznamka, &QPlainTextEdit::textChanged, this, [this] { m_zmeneno = true; });
    // A symbol typed by hand; the one that cmdVS writes is stored already.
    connect(txtVS, &QLineEdit::textEdited, this, [this] { m_zmeneno = true; });
    // One place from which a new final price reaches both amounts derived from it, whichever
    // method wrote the price.
    connect(txtCenaC, &QLineEdit::textChanged, this, [this] {
        Zbyva();
        Doplatek();
    });
    connect(txtPlatba, &QLineEdit::textChanged, this, &frmPrihlaska::Zbyva);
    connect(txtProvizePlatba, &QLineEdit::textChanged, this, &frmPrihlaska::Zbyva);
    // The filter lets opustPole complete or reformat the text when the box loses focus, not while
    // the user is still typing.
    for (QLineEdit *t : {txtZaloha, txtProvize, txtSplatnost, txtZaplaceno, txtSplatnostD, txtZaplacenoD})
        t->installEventFilter(this);
    connect(cmdProcentoZalohy, &QPushButton::clicked, this, [this] { mnuPrZalohy->popup(QCursor::pos()); });
    connect(cmdZakaznik, &QPushButton::clicked, this, &frmPrihlaska::cmdZakaznik_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdUlozit, &QPushButton::clicked, this, &frmPrihlaska::cmdUlozit_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrihlaska::cmdOK_Click);
    connect(cmdVS, &QPushButton::clicked, this, &frmPrihlaska::cmdVS_Click);
    connect(cmdTisk, &QPushButton::clicked, this, &frmPrihlaska::cmdTisk_Click);
    connect(cmdPlatby, &QPushButton::clicked, this, &frmPrihlaska::cmdPlatby_Click);

    connect(PEdit, &KelvorEdit::AddRow, this, &frmPrihlaska::PEdit_AddRow);
    connect(PEdit, &KelvorEdit::UpdateFlg, this, &frmPrihlaska::PEdit_UpdateFlg);
    connect(PEdit, &KelvorEdit::Change, this, &frmPrihlaska::PEdit_Change);
    connect(PEdit, &KelvorEdit::RowChange, this, &frmPrihlaska::PEdit_RowChange);
    connect(PEdit, &KelvorEdit::Smazat, this, &frmPrihlaska::PEdit_Smazat);
    connect(PEdit, &KelvorEdit::Smazano, this, &frmPrihlaska::PEdit_Smazano);
    connect(PEditCeny, &KelvorEdit::Change, this, [this] { Polozky_Change(DruhPolozky::Cena); });
    connect(PEditSlevy, &KelvorEdit::Change, this, [this] { Polozky_Change(DruhPolozky::Sleva); });
    connect(PEditCeny, &KelvorEdit::GotFocus, this, [this] { Polozky_GotFocus(PEditCeny); });
    connect(PEditSlevy, &KelvorEdit::GotFocus, this, [this] { Polozky_GotFocus(PEditSlevy); });
}

frmPrihlaska::~frmPrihlaska() = default;

void frmPrihlaska::chyba(const KelvorError &e)
{
    Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
}

// --- opening -------------------------------------------------------------------------

bool frmPrihlaska::Form_Load()
{
    // While this is false, the handlers called by the loading ask no questions, do not refill the
    // tour list and ignore row changes in the travellers' grid.
    m_nacteno = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Database &d = db();
        {
            const QSignalBlocker bs(cmbStat), bc(cmbCK);
            QSqlQuery q = d.OpenRecordset("select Stat from K_Staty order by Stat");
            while (q.next())
                cmbStat->addItem(q.value(0).toString().trimmed());
            // Adding the first entry to an empty list box selects it. Clearing the selection keeps
            // the first state from looking like the contract's choice.
            cmbStat->setCurrentIndex(-1);
            q = d.OpenRecordset("select Zkratka from F_ProvCK" + SeradPodle({"Zkratka", "Inter"}));
            while (q.next())
                cmbCK->addItem(q.value(0).toString().trimmed());
            cmbCK->setCurrentIndex(-1);
        }

        std::optional<ZajezdSmlouvy> predvolenyZajezd;
        if (m_funkce == Smlouvy::Rezim::Nova) {
            m_novaSmlouva = true;
            setWindowTitle("Navedení nové cestovní smlouvy");
            if (!m_predvolenyStat.isEmpty()) {
                // Raised just for this call, because cmbStat_Click fills the tour list only when
                // m_nacteno is true. No question about losing prices can come up, as that also
                // requires an earlier chosen state.
                m_nacteno = true;
                vyberStat(m_predvolenyStat);
                m_nacteno = false;
            }
            // The key is taken before Zamkni, which builds the lock from it. It is also the key
            // under which the new contract will be saved.
            m_interSmlouvy = NoveInter(d);
            Zamkni();
            if (m_interZajezdu >= 1)
                predvolenyZajezd = NactiZajezd(d, m_interZajezdu);
            if (m_interZajezdu < 1)
                txtDatum->setText(TextData(Clock::today()));
            cmbStat->setEnabled(true);
            cmbKod->setEnabled(predvolenyZajezd || (m_interZajezdu < 1 && !m_predvolenyStat.isEmpty()));
            // Without a preset tour there are no items to offer, so both item grids stay closed
            // for editing until NaplnPolozky finds some. With one, only the state is selected
            // here; the tour has to wait until the grids have their columns.
            if (!predvolenyZajezd) {
                m_interZajezdu = 0;
                PEditCeny->setEdited(2);
                PEditSlevy->setEdited(2);
            } else {
                vyberStat(predvolenyZajezd->stat);
            }
        } else {
            // Zamkni may turn editing into viewing, and NactiSmlouvu picks the title and the state
            // of the controls by the mode, so the lock must be tried first. The data is then also
            // read after the lock was taken and not before it.
            Zamkni();
            NactiSmlouvu();
        }
        // Comparisons like this rely on the order of the modes: new, then editing, then viewing
        // and whatever follows it. A mode inserted between them would change the meaning of these
        // tests.
        if (m_funkce < Smlouvy::Rezim::Prohlizeni)
            NastavSymbol();
        else
            cmdVS->hide();
        // The print and the payments come with their subsystems.
        cmdTisk->setEnabled(Tisk::LzeDokument());
        cmdPlatby->setEnabled(Platby::LzeOtevrit());

        for (KelvorEdit *g : {PEdit, PEditCeny, PEditSlevy}) {
            g->SetData(d.connection());
            g->setUserName(App::Login);
        }
        // Columns come before any rows: NactiCestujici and later NaplnPolozky add rows whose cells
        // are laid out by them.
        NastavSloupce();
        NactiCestujici();

        // Only now can the preset tour be chosen, because cmbKod_Click fills the item grids. As
        // m_nacteno is still false, the list has to be filled here, and it is asked for without a
        // starting date, whereas cmbStat_Click passes today's. A tour that is not in the list is
        // left unchosen.
        if (predvolenyZajezd) {
            NaplnZajezdy(QDate());
            vyberZajezd(predvolenyZajezd->inter);
        }
        if (m_funkce >= Smlouvy::Rezim::Uprava) {
            const std::optional<ZajezdSmlouvy> z = NactiZajezd(d, m_interZajezdu);
            if (!z) {
                const QString zprava = "Zájezd byl smazán z katalogu - údaje smlouvy nebudou úplné.";
                if (m_funkce == Smlouvy::Rezim::Uprava) {
                    // Agreeing keeps the editing mode and sets m_cenyVymazany, so the next choice
                    // of a tour recalculates every row from base items. Declining turns the window
                    // into a view, and NastavProhlizeni gives the lock back.
                    if (Prompt::MsgBox(zprava + "\nOpravit smlouvu?", Prompt::YesNo, Prompt::Exclamation,
                                       windowTitle()) == Prompt::Yes) {
                        // The tour chosen next gives every traveller its base items.
                        m_cenyVymazany = true;
                    } else {
                        m_funkce = Smlouvy::Rezim::Prohlizeni;
                        NastavProhlizeni();
                    }
                } else {
                    Prompt::MsgBox(zprava, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
                }
            } else {
                vyberStat(z->stat);
                NaplnZajezdy(QDate());
                // The tour is selected without going through cmbKod_Click. The stored prices, the
                // own transport tick and the travellers' items remain as loaded, and only the
                // display and m_zvolenyZajezd are set.
                const QSignalBlocker b(cmbKod);
                cmbKod->setCurrentIndex(cmbKod->findData(z->inter));
                zobrazZajezd(&*z);
                m_zvolenyZajezd = z->inter;
            }
            // The items of the contract's tour with the ticks of the first traveller.
            NaplnPolozky(false);
            if (m_funkce == Smlouvy::Rezim::Prohlizeni && PEdit->Rows() > 1)
                PEdit->HighlightRow(PEdit->Row());
        }

        if (QWidget *h = parentWidget())
            move(h->window()->pos() + QPoint(tw(50), tw(350)));
        // PEdit_RowChange does nothing during loading, so the current traveller has to be recorded
        // by hand. Zero stays in place when the contract has no travellers.
        if (PEdit->Rows() > 1)
            m_aktualniRadek = 1;
        // Watched from here on: what the loading wrote into the boxes is no edit.
        for (const auto &[w, sloupec] : PoleSmlouvy())
            m_puvodni.Sleduj(w, sloupec);
        ZapamatujCestujici();
        m_nacteno = true;
        // Cleared after all the loading, since the handlers of the boxes, the state, the tour and
        // the agency have raised it on the way. Moving it higher would open an untouched contract
        // as changed.
        m_zmeneno = false;
        m_predvolenyStat.clear();
    } catch (const KelvorError &e) {
        QApplication::restoreOverrideCursor();
        Prompt::MsgBox("Smlouvu nelze otevřít.\n" + e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

// Modes 0 and 1 edit under the lock of the contract's key; when another station holds it,
// the contract opens for viewing.
void frmPrihlaska::Zamkni()
{
    if (m_funkce >= Smlouvy::Rezim::Prohlizeni)
        return;
    // A refused lock is no error: the result is passed on through m_funkce alone, so callers must
    // read the mode after this call. A lock that was obtained is held in m_zamek until
    // UvolniZamek.
    if (!ZamkniFunkci(m_zamek, QString::number(m_interSmlouvy), KodZamku))
        m_funkce = Smlouvy::Rezim::Prohlizeni;
}

void frmPrihlaska::NactiSmlouvu()
{
    m_novaSmlouva = false;
    setWindowTitle(m_funkce == Smlouvy::Rezim::Uprava ? "Aktualizace cestovní smlouvy" : "Prohlížení cestovní smlouvy");
    const QSqlRecord q = PrectiSmlouvu(db(), m_interSmlouvy).smlouva;
    // The contract may have been deleted since the list was read. The exception is caught in
    // Form_Load, which shows its text and refuses to open the window.
    if (q.isEmpty())
        throw KelvorError(Chyba::ZadnyRadek, "frmPrihlaska", "Smlouva již v databázi není.");
    auto penize = [&](const char *sloupec) { return CastkaNaText(Currency::fromVariant(q.value(sloupec))); };
    txtSmlouva->setText(q.value("Ident").toString());
    txtDatum->setText(DatumZDat(q.value("Datum")));
    m_puvodni.Ukaz(txtVS, q.value("VS").toString());
    txtPoznamka->setPlainText(q.value("Pozn1").toString());
    // Keeps two texts, the stored one and the one the box gives back, because the text box may
    // return other line ends than it was given. Comparing with the second tells whether the user
    // changed anything; an untouched note can then be saved exactly as it was stored.
    m_poznamka = {q.value("Pozn1").toString(), txtPoznamka->toPlainText()};
    txtZaloha->setText(penize("ZalohaKc"));
    txtSplatnost->setText(DatumZDat(q.value("ZalohaDo")));
    txtZaplaceno->setText(DatumZDat(q.value("ZalohaZ")));
    txtPlatba->setText(penize("Platba"));
    txtDoplatek->setText(penize("DoplatekKc"));
    txtSplatnostD->setText(DatumZDat(q.value("DoplatekDo")));
    txtZaplacenoD->setText(DatumZDat(q.value("DoplatekZ")));
    // An agency that is no longer in the list leaves the box without a choice. The handler is
    // called by hand for a found one, as setCurrentIndex does not trigger it.
    const int ck = cmbCK->findText(q.value("CK").toString().trimmed());
    if (ck >= 0 && !q.value("CK").toString().trimmed().isEmpty()) {
        cmbCK->setCurrentIndex(ck);
        cmbCK_Click();
    }
    txtProvize->setText(penize("ProvizeCK"));
    txtProvizePlatba->setText(txtProvize->text());
    chkVlDoprava->setChecked(q.value("VlDoprava").toInt() != 0);
    m_interZajezdu = q.value("InterZ").toInt();
    if (m_funkce == Smlouvy::Rezim::Uprava)
        PEdit->setEdited(0);
    else
        NastavProhlizeni();
}

// Can follow either from the loading of the contract or later in Form_Load, when its tour is gone
// and the user declines to edit. It therefore sets every control itself and does not count on how
// NastavSymbol left them.
void frmPrihlaska::NastavProhlizeni()
{
    for (QWidget *w : {static_cast<QWidget *>(cmdUlozit), static_cast<QWidget *>(cmdOK), static_cast<QWidget *>(cmdZakaznik)})
        w->hide();
    for (QWidget *w : {static_cast<QWidget *>(cmbStat), static_cast<QWidget *>(cmbKod), static_cast<QWidget *>(cmbCK),
                       static_cast<QWidget *>(txtVS), static_cast<QWidget *>(txtProvize),
                       static_cast<QWidget *>(fraVlDoprava), static_cast<QWidget *>(fraZaloha),
                       static_cast<QWidget *>(fraPlatba), static_cast<QWidget *>(fraDoplatek)})
        w->setEnabled(false);
    // The grids get the non-editing state 2 instead of being disabled like the boxes above, and
    // the same value is used wherever ticking must be prevented.
    for (KelvorEdit *g : {PEdit, PEditCeny, PEditSlevy})
        g->setEdited(2);
    txtPoznamka->setReadOnly(true);
    txtVS->setReadOnly(true);
    txtDoplatek->setReadOnly(true);
    cmdVS->hide();
    txtVS->show();
    // Nothing is edited here, so the lock goes to whoever wants to edit.
    UvolniZamek();
}

// The variable symbol: numbered by the button while a series is set, else typed. The other
// boxes take typing in modes 0 and 1, except the payments summary.
void frmPrihlaska::NastavSymbol()
{
    // Runs after NactiSmlouvu, since it looks at the symbol already shown. With a series set and
    // no symbol the button appears; with a series and a symbol, the box is shown but cannot be
    // typed in; without a series the box takes typing. A NULL parameter converts to 0 and so
    // counts as no series.
    m_symbolCislovan = db().Scalar("select SmlouvaVS from S_Param").toInt() > 0;
    const bool tlacitko = m_symbolCislovan && txtVS->text().trimmed().isEmpty();
    cmdVS->setVisible(tlacitko);
    txtVS->setVisible(!tlacitko);
    txtVS->setReadOnly(m_symbolCislovan);
    txtDoplatek->setReadOnly(false);
    for (QLineEdit *t : {txtPlatba, txtZbyva, txtProvizePlatba})
        t->setReadOnly(true);
}

// --- the grids -------------------------------------------------------------------------

void frmPrihlaska::NastavSloupce()
{
    PEdit->setToolTip(QList<int>{CNastMisto, CPas, CTelefon, CUlice, CMesto});
    DefinujSloupce(*PEdit, SloupceCestujicich, {.PevneSloupce = 2});
    // The limit of 50 matches the length given to this column in SloupceCestujicich.
    PEdit->Ciselnik(CNastMisto, "Select hodnota from s_cisb where ciselnik='nastmista'" + SeradPodle({"hodnota", "tridit"}),
                    50);

    for (DruhPolozky druh : {DruhPolozky::Cena, DruhPolozky::Sleva}) {
        KelvorEdit *g = mrizka(druh);
        DefinujSloupce(*g, druh == DruhPolozky::Cena ? SloupceCen : SloupceSlev, {});
        // The items belong to the tour and are only ticked here, so the grids offer no adding or
        // deleting of rows.
        g->setCmdAddVisible(false);
        g->setCmdDelVisible(false);
    }
}

void frmPrihlaska::NactiCestujici()
{
    PEdit->setRedraw(false);
    // One row remains, the header, which is why data rows are counted from 1 throughout and Rows()
    // > 1 means that there is at least one traveller row.
    PEdit->setRows(1);
    auto klice = [](const QList<PolozkaSmlouvy> &polozky) {
        QList<int> l;
        for (const PolozkaSmlouvy &p : polozky)
            l << p.ident;
        return l;
    };
    Currency cena, sleva;
    // A traveller whose customer is gone keeps his row.
    const PrectenaSmlouva smlouva = PrectiSmlouvu(db(), m_interSmlouvy);
    for (const CestujiciNaSmlouve &c : smlouva.cestujici) {
        auto pole = [&c](const char *nazev) { return c.zakaznik.value(nazev).toString(); };
        // The list is made one short, for the columns before CStav; the row's state is appended
        // after the cells are filled and so lands exactly in CStav. That works only while CStav is
        // the last column.
        QStringList r(CStav);
        r[CPoradi] = QString::number(c.poradi);
        r[CInterZak] = QString::number(c.interZak);
        r[CPrijmeni] = pole("Prijmeni");
        r[CJmeno] = pole("Jmeno");
        r[CRCislo] = pole("RCislo");
        r[CCena] = c.cena.toText();
        r[CSleva] = c.sleva.toText();
        r[CSkupina] = c.skupina;
        r[CPojisteni] = c.pojisteni ? Zaskrtnuti::Ano : Zaskrtnuti::Ne;
        r[CNastMisto] = c.nastMisto;
        r[CPas] = pole("Pas");
        r[CTelefon] = pole("Telefon");
        r[CUlice] = pole("Ulice");
        r[CMesto] = pole("Mesto");
        r[CPSC] = pole("PSC");
        r << StavRadku::Beze;
        PEdit->AddData(RadekMrizky(r));
        cena += c.cena;
        sleva += c.sleva;
        // Keeps the highest number in use, so that PEdit_AddRow can number new travellers above it
        // and their ticks cannot fall on an entry of somebody loaded.
        m_maxPoradi = std::max(m_maxPoradi, c.poradi);
        // Ticks are kept under the traveller's sequence number and not under the grid row, so they
        // do not depend on where in the grid his row stands.
        m_zaskrtnuti[c.poradi] = PolozkyCestujiciho{klice(c.ceny), klice(c.slevy)};
        // The number 0 marks the leader of the group. His row has to be made current first,
        // because the colouring takes only columns, and Cols() - 2 leaves out the last one, which
        // holds the row's state.
        if (c.poradi == 0) {
            PEdit->setRow(PEdit->Rows() - 1);
            PEdit->HighlightCols(CInterZak, PEdit->Cols() - 2, BarvaVedouciho);
        }
    }
    // The totals come from the travellers' stored amounts, not from the tour's present prices:
    // opening a contract must not reprice it. The amounts are summed first and rounded only for
    // display.
    txtCena->setText(cela(cena));
    txtSleva->setText(cela(sleva));
    txtCenaC->setText(cela(cena - sleva));
    // The price shown is that of the travellers; while it stays, the stored price stays.
    if (!smlouva.smlouva.isEmpty())
        m_cena = {Currency::fromVariant(smlouva.smlouva.value("Cena")), txtCenaC->text()};
    PEdit->setFirstCol(CPrijmeni);
    if (PEdit->Rows() > 1) {
        PEdit->setRow(PEdit->FreezeRows());
        PEdit->setCol(PEdit->FreezeCols());
    }
    PEdit->setRedraw(true);
    // The starting count for PEdit_Change, which recognises an added or deleted row by a
    // difference from it.
    m_zivych = zivychRadku();
}

// --- the state and the tour ------------------------------------------------------------

void frmPrihlaska::NaplnZajezdy(const QDate &Od)
{
    // Refilling would otherwise send signals about selections the user never made. The list ends
    // with nothing selected, and the caller picks the tour if there is one.
    const QSignalBlocker b(cmbKod);
    cmbKod->clear();
    for (const ZajezdSmlouvy &z : ZajezdyStatu(db(), cmbStat->currentText(), Od)) {
        cmbKod->addItem(z.ident, z.inter);
        cmbKod->setItemData(cmbKod->count() - 1, z.nazev, RoleNazvu);
    }
    cmbKod->setCurrentIndex(-1);
}

// A state chosen by the loading, as the user would.
void frmPrihlaska::vyberStat(const QString &Stat)
{
    const int i = cmbStat->findText(Stat.trimmed());
    // A state missing from the list leaves the selection as it was and runs no handler.
    if (i < 0)
        return;
    {
        const QSignalBlocker b(cmbStat);
        cmbStat->setCurrentIndex(i);
    }
    cmbStat_Click();
}

void frmPrihlaska::vyberZajezd(int Inter)
{
    const int i = cmbKod->findData(Inter);
    if (i < 0)
        return;
    {
        const QSignalBlocker b(cmbKod);
        cmbKod->setCurrentIndex(i);
    }
    cmbKod_Click();
}

void frmPrihlaska::zobrazZajezd(const ZajezdSmlouvy *z)
{
    txtNazev->setText(z ? z->nazev : QString());
    txtNazev->setCursorPosition(0);   // a long name shows its start
    txtOd->setText(z ? TextData(z->od) : QString());
    txtDo->setText(z ? TextData(z->do_) : QString());
    txtDny->setText(z ? QString::number(z->dny) : QString());
    txtVolne->setText(z ? QString::number(z->volne) : QString());
}

bool frmPrihlaska::otazkaZmeny(const QString &Co)
{
    return Prompt::MsgBox("Pokud změníte " + Co + " budou všechny ceny uvedené na smlouvě vymazány.\n\nPokračovat?",
                          Prompt::YesNo, Prompt::Exclamation, "Změna státu smlouvy", 2) == Prompt::Yes;
}

// The prices of every traveller go; the tour chosen next gives them its base items.
void frmPrihlaska::VymazCeny()
{
    // Rows marked as deleted are cleared too, which does no harm since the totals skip them.
    // Group, insurance and boarding place are kept, as they do not depend on the tour. The flag
    // set at the end stays up until cmbKod_Click has assigned the new base items.
    for (int r = 1; r < PEdit->Rows(); ++r) {
        PEdit->setTMatrix(r, CCena, "0");
        PEdit->setTMatrix(r, CSleva, "0");
    }
    for (PolozkyCestujiciho &z : m_zaskrtnuti)
        z = PolozkyCestujiciho{};
    m_cenyVymazany = true;
}

void frmPrihlaska::cmbStat_Click()
{
    try {
        const QString stat = cmbStat->currentText();
        // The question comes only when the user really replaces one state by another. The first
        // choice, a repeated choice of the same state and the calls made by the loading pass
        // without it.
        if (m_nacteno && !m_zvolenyStat.isEmpty() && stat != m_zvolenyStat) {
            if (!otazkaZmeny("stát")) {
                // Refusing puts the previous state back with signals blocked, and nothing else has
                // been touched by then.
                const QSignalBlocker b(cmbStat);
                cmbStat->setCurrentIndex(cmbStat->findText(m_zvolenyStat));
                PEdit->setFocus();
                return;
            }
            VymazCeny();
            // The contract has no tour until the next choice.
            m_interZajezdu = 0;
            m_zvolenyZajezd = 0;
            m_ceny.clear();
            m_slevy.clear();
            PEditCeny->setRows(1);
            PEditSlevy->setRows(1);
            zobrazZajezd(nullptr);
            PrepoctiSmlouvu();
        }
        const QVariant popis = db().Scalar("select Popis from K_Staty where Stat=?", {stat});
        if (popis.isValid())
            txtNazevStatu->setText(popis.toString());
        if (m_funkce < Smlouvy::Rezim::Prohlizeni)
            cmbKod->setEnabled(true);
        // Compares with the old m_zvolenyStat, so it must come before the assignment below.
        // Choosing the same state again keeps the tour list and the selected tour.
        if (m_nacteno && stat != m_zvolenyStat) {
            NaplnZajezdy(Clock::today());
            txtNazev->clear();
        }
        m_zvolenyStat = stat;
        m_zmeneno = true;
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmPrihlaska::cmbKod_Click()
{
    try {
        const int klic = cmbKod->currentData().toInt();
        // Returns the list to the last confirmed tour. If there was none, the key 0 is normally
        // not found, the index becomes -1 and the box is left empty.
        auto vratVyber = [this] {
            const QSignalBlocker b(cmbKod);
            cmbKod->setCurrentIndex(cmbKod->findData(m_zvolenyZajezd));
        };
        // The tour is read again by its key, because the list may be older than the catalogue and
        // the free places change as other contracts are saved.
        const std::optional<ZajezdSmlouvy> z = NactiZajezd(db(), klic);
        if (!z) {
            // Deleted at another station since the list was read.
            Prompt::MsgBox("Zvolený zájezd již v katalogu není. Seznam zájezdů bude obnoven.", Prompt::OkOnly,
                           Prompt::Exclamation, windowTitle());
            NaplnZajezdy(Clock::today());
            vratVyber();
            return;
        }
        if (m_nacteno && m_zvolenyZajezd != 0 && klic != m_zvolenyZajezd) {
            if (!otazkaZmeny("zájezd")) {
                vratVyber();
                PEdit->setFocus();
                return;
            }
            VymazCeny();
        }
        // Remembered before the items are filled, as it covers two cases: prices cleared just
        // above, and those cleared earlier by a change of state or because the contract's tour was
        // gone.
        const bool zakladni = m_cenyVymazany;
        m_interZajezdu = klic;
        zobrazZajezd(&*z);
        if (m_nacteno) {
            // A tour chosen by the user brings its own setting of own transport. Marking the box
            // as edited makes a stored contract write the value even though the user did not click
            // it. During loading this is skipped, so the stored setting survives.
            chkVlDoprava->setChecked(z->vlDoprava);
            m_puvodni.Uprav(chkVlDoprava);
        }
        // Base items are ticked when the prices were cleared or there is no traveller yet;
        // otherwise the grids show the current traveller's own ticks. This call also fills m_ceny
        // and m_slevy, which Zakladni and SectiPolozky read below, so it cannot be moved after
        // them.
        NaplnPolozky(zakladni || PEdit->Rows() <= 1);
        if (zakladni) {
            // Every traveller starts again from the new tour's base items. With base prices of
            // 5000 and 300 and a base discount of 200, each row gets a price of 5300 and a
            // discount of 200, and the totals follow once after the loop.
            for (int r = 1; r < PEdit->Rows(); ++r) {
                m_zaskrtnuti[poradi(r)] = PolozkyCestujiciho{Zakladni(DruhPolozky::Cena), Zakladni(DruhPolozky::Sleva)};
                SectiPolozky(r);
            }
            PrepoctiSmlouvu();
            m_cenyVymazany = false;
        }
        m_zvolenyZajezd = klic;
        if (m_nacteno)
            PEdit->setFocus();
        m_zmeneno = true;
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmPrihlaska::cmbCK_Click()
{
    try {
        QSqlQuery q = db().OpenRecordset("select Nazev, Mesto from F_ProvCK where Zkratka=?", {cmbCK->currentText()});
        // An unknown or empty abbreviation finds no row and clears the label and its tip, so the
        // name of an agency chosen before does not linger.
        const QString ck = q.next() ? q.value(0).toString() + ", " + q.value(1).toString() : QString();
        cmbCK->setToolTip(TipTextu(ck));
        lblCK->setText(ck);
        m_zmeneno = true;
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

// --- the items -------------------------------------------------------------------------

KelvorEdit *frmPrihlaska::mrizka(DruhPolozky d) const
{
    return d == DruhPolozky::Cena ? PEditCeny : PEditSlevy;
}

// Both item grids filled with the items of the tour: ticked as the tour's base items, or
// as the current traveller has them.
void frmPrihlaska::NaplnPolozky(bool Zakladni)
{
    // The parameter hides the method of the same name inside this body. Besides showing the rows,
    // the loop stores the tour's offer in m_ceny and m_slevy, from which the later sums and base
    // items are taken.
    for (DruhPolozky druh : {DruhPolozky::Cena, DruhPolozky::Sleva}) {
        QList<PolozkaZajezdu> &polozky = druh == DruhPolozky::Cena ? m_ceny : m_slevy;
        polozky = PolozkyZajezdu(db(), druh, m_interZajezdu);
        KelvorEdit *g = mrizka(druh);
        g->setRows(1);
        // A tour without items of this kind leaves an empty grid closed for editing, and the other
        // kind is still filled.
        if (polozky.isEmpty()) {
            g->setEdited(2);
            continue;
        }
        g->setEdited(m_funkce == Smlouvy::Rezim::Prohlizeni ? 2 : 0);
        g->setRedraw(false);
        for (const PolozkaZajezdu &p : polozky)
            g->AddData(RadekMrizky({QString::number(p.ident), p.popis, cela(p.cena),
                                    Zakladni && p.zaklad ? Zaskrtnuti::Ano : Zaskrtnuti::Ne, StavRadku::Beze}));
        // The rows were added unticked, so the traveller's ticks are put on afterwards. Without a
        // current data row they stay unticked.
        if (!Zakladni && PEdit->Row() > 0)
            OznacRadek(druh, m_zaskrtnuti.value(poradi(PEdit->Row()))[druh]);
        g->setCol(PIdent);
        g->setRedraw(true);
    }
}

void frmPrihlaska::OznacRadek(DruhPolozky d, const QList<int> &Idents)
{
    KelvorEdit *g = mrizka(d);
    // Writes every row, ticked or not, so nothing remains from the traveller shown before. Idents
    // that the grid does not contain are passed over.
    for (int r = 1; r < g->Rows(); ++r)
        g->setTMatrix(r, PZaskrtnuto, Idents.contains(g->TMatrix(r, PIdent).toInt()) ? Zaskrtnuti::Ano : Zaskrtnuti::Ne);
    g->ResetImg(PZaskrtnuto);
}

// The item grids show the ticks of the current traveller.
void frmPrihlaska::Preoznac()
{
    // Reads with value(), which gives empty ticks for an unknown traveller and adds no entry to
    // the map.
    const PolozkyCestujiciho z = PEdit->Row() > 0 ? m_zaskrtnuti.value(poradi(PEdit->Row())) : PolozkyCestujiciho{};
    for (DruhPolozky druh : {DruhPolozky::Cena, DruhPolozky::Sleva})
        OznacRadek(druh, z[druh]);
}

QList<int> frmPrihlaska::Zakladni(DruhPolozky d) const
{
    QList<int> out;
    for (const PolozkaZajezdu &p : d == DruhPolozky::Cena ? m_ceny : m_slevy)
        if (p.zaklad)
            out << p.ident;
    return out;
}

QList<int> frmPrihlaska::Oznacene(DruhPolozky d) const
{
    // Reads the ticks from the grid as shown, whereas Polozky reads those kept for a given
    // traveller. The two agree only for the traveller whose items are on display.
    KelvorEdit *g = mrizka(d);
    QList<int> out;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TMatrix(r, PZaskrtnuto) == Zaskrtnuti::Ano)
            out << g->TMatrix(r, PIdent).toInt();
    return out;
}

QList<int> frmPrihlaska::Polozky(int Radek, DruhPolozky Druh) const
{
    return m_zaskrtnuti.value(poradi(Radek))[Druh];
}

void frmPrihlaska::Polozky_Change(DruhPolozky d)
{
    KelvorEdit *g = mrizka(d);
    const int radek = PEdit->Row();
    // Only a change in the tick column counts, and only with a data row current in both grids;
    // otherwise there is no traveller to assign the item to.
    if (g->Col() != PZaskrtnuto || radek < 1 || g->Row() < 1)
        return;
    QList<int> &ticks = m_zaskrtnuti[poradi(radek)][d];
    const int ident = g->TMatrix(g->Row(), PIdent).toInt();
    // Removing first and adding back only when ticked keeps each ident at most once. From 3 and 7,
    // unticking 7 leaves 3; ticking 7 again gives 3 and 7, even if the event arrives twice.
    ticks.removeAll(ident);
    if (g->TMatrix(g->Row(), PZaskrtnuto) == Zaskrtnuti::Ano)
        ticks << ident;
    // Zero stands for the current traveller's row. His cells must be rewritten before
    // PrepoctiSmlouvu, which adds up the grid's cells and not the ticks.
    SectiPolozky(0);
    PrepoctiSmlouvu();
    m_zmeneno = true;
}

void frmPrihlaska::Polozky_GotFocus(KelvorEdit *Mrizka)
{
    // With no traveller there is nobody to tick items for, so the grid is closed. Otherwise it
    // takes over the editing state of the travellers' grid, which is 2 in viewing mode and so
    // keeps the items closed there too.
    if (PEdit->ActiveRows() == 0) {
        Mrizka->setEdited(2);
        return;
    }
    Mrizka->setEdited(PEdit->Edited());
    PEdit->HighlightRow();
}

// The traveller of AktualniRadek gets the items that the item grids show ticked.
void frmPrihlaska::VlozZakladniPolozky()
{
    if (m_aktualniRadek < 1)
        return;
    m_zaskrtnuti[poradi(m_aktualniRadek)] = PolozkyCestujiciho{Oznacene(DruhPolozky::Cena), Oznacene(DruhPolozky::Sleva)};
}

// A traveller's price and discount: the sums of the items kept for him, with the amounts as
// the item grids show them. Items the tour no longer offers go, so that the items saved for
// him are the ones his price is made of.
void frmPrihlaska::SectiPolozky(int Radek)
{
    if (Radek == 0)
        Radek = PEdit->Row();
    if (Radek < 1)
        return;
    // A reference, so the removal below changes the ticks that will be saved, not a copy.
    PolozkyCestujiciho &z = m_zaskrtnuti[poradi(Radek)];
    for (DruhPolozky druh : {DruhPolozky::Cena, DruhPolozky::Sleva}) {
        QList<int> nabizene;
        Currency suma;
        for (const PolozkaZajezdu &p : druh == DruhPolozky::Cena ? m_ceny : m_slevy) {
            nabizene << p.ident;
            // Each item is rounded before adding, to agree with the amounts displayed. Items of
            // 1000.50 and 250.00 count as 1001 and 250 and give 1251, not the 1250.50 of the exact
            // sum. This overwrites the price in the row, so it runs after a change and not while
            // the travellers are being loaded.
            if (z[druh].contains(p.ident))
                suma += zaokrouhleno(p.cena);
        }
        z[druh].removeIf([&](int ident) { return !nabizene.contains(ident); });
        PEdit->setTMatrix(Radek, druh == DruhPolozky::Cena ? CCena : CSleva, suma.toText());
    }
}

// --- the travellers --------------------------------------------------------------------

int frmPrihlaska::poradi(int Radek) const
{
    return PEdit->TMatrix(Radek, CPoradi).toInt();
}

void frmPrihlaska::PEdit_AddRow(QString &AddString)
{
    // Base items and the proposed due dates need a tour with its dates, so no row is prepared
    // before one is chosen. On refusal AddString is left as it came.
    if (cmbKod->currentText().trimmed().isEmpty() || m_interZajezdu == 0 || txtOd->text().trimmed().isEmpty()) {
        Prompt::MsgBox("Vyberte stát a zájezd smlouvy. Termíny zájezdu musí být vyplněny.", Prompt::OkOnly,
                       Prompt::Exclamation, windowTitle());
        return;
    }
    // Numbers only go up, and one freed by a deletion is not used again in this window. The ticks
    // of a deleted traveller therefore cannot pass to a new one.
    ++m_maxPoradi;
    QStringList r(PocetSloupcuCestujicich);
    r[CPoradi] = QString::number(m_maxPoradi);
    // Zero means that no customer has been assigned yet; cmdZakaznik_Click tests for it before
    // opening a card.
    r[CInterZak] = "0";
    r[CCena] = "0";
    r[CSleva] = "0";
    r[CPojisteni] = Zaskrtnuti::Ne;
    r[CStav] = StavRadku::Novy;
    AddString = RadekMrizky(r);
    // A new traveller starts with the tour's base items.
    m_zaskrtnuti[m_maxPoradi] = PolozkyCestujiciho{Zakladni(DruhPolozky::Cena), Zakladni(DruhPolozky::Sleva)};
    PEdit->setCol(CInterZak);
}

void frmPrihlaska::PEdit_UpdateFlg(const QString &Text)
{
    // The search opens modal windows, during which the grid can report the same cell again. The
    // flag stops a second search from starting inside the first.
    if (m_hledaniBezi)
        return;
    HledaniBezi hledani(m_hledaniBezi);
    const int col = PEdit->Col();
    if (col != CPrijmeni && col != CRCislo)
        return;
    const QString bunka = PEdit->TMatrix(PEdit->Row(), col);
    // Leaving a filled cell with its text unchanged is no request for a search. An empty cell does
    // not stop here, so the search can also start from it.
    if (!bunka.trimmed().isEmpty() && Text == bunka)
        return;
    try {
        const bool prijmeni = col == CPrijmeni;
        const QString podminka = prijmeni ? PodminkaZacatku(Text, QString()) : PodminkaZacatku(QString(), Text);
        // The customer in the grid's first row is handed over as the leader, or 0 when there is no
        // such row.
        const int vedouci = PEdit->FirstRow() > 0 ? PEdit->TMatrix(PEdit->FirstRow(), CInterZak).toInt() : 0;
        const Adresar::Zadani zadani{Text, !prijmeni, vedouci};
        // The choice comes back through this callback, so a pick list closed without a choice
        // leaves the row as it is, and an existing and a newly created customer pass the same
        // checks.
        const auto vybrano = [this](int Inter) { frmNajdiZak_Selected(Inter); };
        // Nobody of that name yet: a new card, which may take the leader's address.
        if (db().Scalar("select count(*) from F_Zakaz where " + podminka).toInt() == 0)
            Adresar::NovyZakaznik(zadani, this, vybrano);
        else
            Adresar::VyberZakaznika(zadani, this, vybrano);
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmPrihlaska::frmNajdiZak_Selected(int Inter)
{
    try {
        for (int r = 1; r < PEdit->Rows(); ++r) {
            // The same person may stand on the contract only once, but a row marked as deleted
            // does not count, so somebody removed can be entered again.
            if (PEdit->TMatrix(r, CInterZak).toInt() == Inter && !PEdit->DeletedRow(r)) {
                Prompt::MsgBox("Zákazník je již naveden", Prompt::OkOnly, Prompt::Information, windowTitle());
                return;
            }
        }
        if (NaJineSmlouveZajezdu(db(), m_interZajezdu, Inter, m_interSmlouvy)) {
            Prompt::MsgBox("Zákazník je již naveden v zájezdu na jiné smlouvě", Prompt::OkOnly, Prompt::Information,
                           windowTitle());
            return;
        }
        const int r = PEdit->Row();
        // The customer's key is written only after his details were found. If he has been deleted
        // in the meantime, the row keeps its former person and key together.
        if (r < 1 || !ZapisOsobu(r, Inter))
            return;
        PEdit->setTMatrix(r, CInterZak, QString::number(Inter));
        if (!txtOd->text().isEmpty()) {
            if (m_aktualniRadek == 0)
                m_aktualniRadek = r;
            // Gives the traveller the items now ticked in the item grids. The order is fixed:
            // ticks first, then the row's sums made from them, then the contract's totals made
            // from the rows.
            VlozZakladniPolozky();
            SectiPolozky(0);
            PrepoctiSmlouvu();
        }
        // Only a row loaded and untouched becomes a changed one. A new row must remain marked as
        // new.
        if (PEdit->TMatrix(r, CStav) == StavRadku::Beze)
            PEdit->setTMatrix(r, CStav, StavRadku::Zmeneny);
        m_zmeneno = true;
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

int frmPrihlaska::zivychRadku() const
{
    int n = 0;
    for (int r = 1; r < PEdit->Rows(); ++r)
        n += PEdit->DeletedRow(r) ? 0 : 1;
    return n;
}

void frmPrihlaska::PEdit_Change(const QVariant &OldValue, const QVariant &NewValue)
{
    // A cell committed as it was is no edit. An added or deleted row comes with two equal
    // (empty) values too, and changes the number of travellers.
    const int zivych = zivychRadku();
    const bool beze = OldValue.toString() == NewValue.toString() && zivych == m_zivych;
    // The count is stored before the early return, so the next call compares with the current
    // state. Adding a third row brings two empty values but a count of 3 against 2, and so is
    // treated as a change.
    m_zivych = zivych;
    if (beze)
        return;
    // The grid makes an added row current without RowChange (it has a check-box column):
    // the item grids move to the new traveller here.
    if (m_nacteno && PEdit->Row() != m_aktualniRadek)
        PEdit_RowChange();
    PrepoctiSmlouvu();
    const int vedouci = PEdit->FirstRow();
    // The colour is put back on the leader's row when it is the current one, which also covers a
    // first traveller added to an empty contract.
    if (vedouci > 0 && PEdit->Row() == vedouci)
        PEdit->HighlightCols(CInterZak, PEdit->Cols() - 2, BarvaVedouciho);
    if (m_nacteno)
        m_zmeneno = true;
}

void frmPrihlaska::PEdit_RowChange()
{
    if (!m_nacteno)
        return;
    Preoznac();
    // Remembered for PEdit_Change, which compares it with the grid's row to find out whether the
    // item grids still show somebody else, and for VlozZakladniPolozky.
    m_aktualniRadek = PEdit->Row();
}

void frmPrihlaska::PEdit_Smazat(bool &Cancel)
{
    const int vedouci = PEdit->FirstRow();
    // Only the deletion of the leader needs confirming here; for others Cancel is left as it came.
    if (vedouci > 0 && PEdit->Row() == vedouci &&
        Prompt::MsgBox("Rušíte vedoucího skupiny. Pokračovat?", Prompt::YesNo, Prompt::Exclamation, windowTitle()) !=
            Prompt::Yes)
        Cancel = true;
}

// The deleted traveller's items go with him.
void frmPrihlaska::PEdit_Smazano()
{
    // The ticks are found through the current row, so this counts on the deleted row still being
    // the current one when the signal arrives.
    m_zaskrtnuti.remove(poradi(PEdit->Row()));
}

// The card of the current traveller's customer, opened as every customer list opens it;
// afterwards the row shows the person as stored.
void frmPrihlaska::cmdZakaznik_Click()
{
    const int r = PEdit->Row();
    const int zakaznik = PEdit->Rows() > 1 && r > 0 ? PEdit->TMatrix(r, CInterZak).toInt() : 0;
    if (zakaznik == 0) {
        Pipni(400, 150);
        return;
    }
    PEdit->HighlightRow();
    try {
        OtevriKartuZakaznika(this, zakaznik, windowTitle());
        // The person may have been renamed or moved in the card, so all his cells are read again.
        // If the customer no longer exists, the row stays as it was.
        ZapisOsobu(r, zakaznik);
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

bool frmPrihlaska::ZapisOsobu(int Radek, int Zakaznik)
{
    QSqlQuery q = db().OpenRecordset("select Prijmeni, Jmeno, RCislo, Pas, Telefon, Ulice, Mesto, PSC from F_Zakaz "
                                     "where Inter=?", {Zakaznik});
    if (!q.next())
        return false;
    int i = 0;
    // Values are taken by position, so this list must keep the same order as the columns of the
    // select. Changing only one of them would silently put, say, a phone number into the passport
    // cell.
    for (int c : {CPrijmeni, CJmeno, CRCislo, CPas, CTelefon, CUlice, CMesto, CPSC})
        PEdit->setTMatrix(Radek, c, q.value(i++).toString());
    return true;
}

// --- the amounts -----------------------------------------------------------------------

void frmPrihlaska::PrepoctiSmlouvu()
{
    QList<CestujiciSmlouvy> cestujici;
    for (int r = 1; r < PEdit->Rows(); ++r) {
        // Deleted rows remain in the grid until the save, and must not count towards the price.
        if (PEdit->DeletedRow(r))
            continue;
        CestujiciSmlouvy c;
        c.cena = TextNaCastku(PEdit->TMatrix(r, CCena));
        c.sleva = TextNaCastku(PEdit->TMatrix(r, CSleva));
        cestujici << c;
    }
    const CenaSmlouvy c = SectiCenySmlouvy(cestujici);
    txtCena->setText(cela(c.cena));
    txtSleva->setText(cela(c.sleva));
    // Writing the final price sets off Zbyva and Doplatek through textChanged, but only when the
    // text really differs.
    txtCenaC->setText(cela(c.celkem()));
    try {
        // Due dates are worked out from the configured terms, today and the tour's start, and only
        // fill empty boxes: a date already loaded or typed is never replaced. An invalid proposal
        // leaves its box empty.
        const SplatnostiSmlouvy n =
            NavrhSplatnosti(NactiTerminySplatnosti(db()), Clock::today(), TextNaDatum(txtOd->text()));
        // A proposed date is written as the clerk's: it follows his choice of the tour.
        for (const auto &[t, datum] : {std::pair{txtSplatnost, n.zaloha}, std::pair{txtSplatnostD, n.doplatek}})
            if (t->text().trimmed().isEmpty() && datum.isValid()) {
                t->setText(TextData(datum));
                m_puvodni.Uprav(t);
            }
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

void frmPrihlaska::Zbyva()
{
    // The final price less what was paid and less the agency's commission: 20000 with 5000 paid
    // and a commission of 2000 leaves 13000. An overpaid contract shows a negative amount.
    txtZbyva->setText(CastkaNaText(TextNaCastku(txtCenaC->text()) - TextNaCastku(txtPlatba->text()) -
                                   TextNaCastku(txtProvizePlatba->text())));
}

void frmPrihlaska::Doplatek()
{
    // The balance depends on the agreed deposit and not on payments received: 20000 with a deposit
    // of 6000 gives 14000, whether or not anything has been paid.
    txtDoplatek->setText(CastkaNaText(TextNaCastku(txtCenaC->text()) - TextNaCastku(txtZaloha->text())));
}

void frmPrihlaska::mnupr_Click(int Index)
{
    // Dividing by 100.0 keeps the fraction, while a whole-number division would give 0 for all
    // entries below 100. For a price of 12500, the entry 30 sets a deposit of 3750.
    txtZaloha->setText(CastkaNaText(TextNaCastku(txtCenaC->text()) * (Index / 100.0)));
    // The text was set by the program, so the box must be marked as edited for the save to write
    // it. The balance is called directly because a change in the deposit box does not recalculate
    // it; otherwise that happens only when the box loses focus.
    m_puvodni.Uprav(txtZaloha);
    Doplatek();
}

void frmPrihlaska::ZapamatujCestujici()
{
    m_nacteniCestujici.clear();
    // A new contract has nothing stored to compare with. The empty list makes UlozSmlouvu leave
    // the set of changed columns unset for each traveller.
    if (m_novaSmlouva)
        return;
    for (int r = 1; r < PEdit->Rows(); ++r) {
        if (PEdit->DeletedRow(r))
            continue;
        QStringList bunky;
        // Cells are kept in the order of SloupceCestujiciho, and the save compares them by the
        // same index.
        for (const auto &[sloupec, nazev] : SloupceCestujiciho)
            bunky << PEdit->TMatrix(r, sloupec);
        m_nacteniCestujici.insert(PEdit->TMatrix(r, CInterZak).toInt(), bunky);
    }
}

QList<std::pair<QWidget *, QString>> frmPrihlaska::PoleSmlouvy() const
{
    // Names the boxes watched by m_puvodni and the columns they belong to. The names must match
    // those asked for in UlozSmlouvu, which looks them up as text. The price and the note are not
    // here, since m_cena and m_poznamka compare them.
    return {{txtZaloha, "ZalohaKc"},    {txtSplatnost, "ZalohaDo"},   {txtZaplaceno, "ZalohaZ"},
            {txtSplatnostD, "DoplatekDo"}, {txtZaplacenoD, "DoplatekZ"}, {chkVlDoprava, "VlDoprava"},
            {cmbCK, "CK"},              {txtProvize, "ProvizeCK"},    {txtVS, "VS"}};
}

void frmPrihlaska::opustPole(QLineEdit *Pole)
{
    try {
        // An amount that is no amount stays as typed, for the save to refuse.
        if (Pole == txtZaloha) {
            if (const std::optional<Currency> c = CastkaPole(txtZaloha->text()))
                txtZaloha->setText(CastkaNaText(*c));
            Doplatek();
        } else if (Pole == txtProvize) {
            if (const std::optional<Currency> c = CastkaPole(txtProvize->text()))
                txtProvize->setText(CastkaNaText(*c));
            // Copying the commission to the payments frame also refreshes the amount left to pay,
            // through the textChanged of that box.
            txtProvizePlatba->setText(txtProvize->text());
        } else {
            // The remaining watched boxes are all dates, so a new box given this event filter
            // would be treated as a date unless it gets its own branch. The text is written back
            // only when DoplnDatum changed it.
            const QString t = DoplnDatum(Pole->text());
            if (t != Pole->text())
                Pole->setText(t);
        }
    } catch (const KelvorError &e) {
        chyba(e);
    }
}

bool frmPrihlaska::eventFilter(QObject *o, QEvent *e)
{
    // The event is only observed: it goes on to the base class, and the box still handles its loss
    // of focus.
    if (e->type() == QEvent::FocusOut)
        if (auto *t = qobject_cast<QLineEdit *>(o))
            opustPole(t);
    return QDialog::eventFilter(o, e);
}

// --- the save ------------------------------------------------------------------------

bool frmPrihlaska::UlozSmlouvu(bool Tiche)
{
    // Returns true only when the contract has been written. The window is first read and checked,
    // and a failed check leaves before anything is stored. After the write, the remembered
    // originals are renewed from what was saved, and the later steps can fail without turning the
    // result into a failure.
    SmlouvaKUlozeni s;
    s.inter = m_interSmlouvy;
    s.nova = m_novaSmlouva;
    s.interZ = m_interZajezdu;
    s.datum = TextNaDatum(txtDatum->text());
    s.cena = TextNaCastku(txtCenaC->text());
    // Of a stored contract, what the clerk changed; an amount is read only then, and refused.
    if (!s.nova) {
        for (const auto &[w, sloupec] : PoleSmlouvy())
            if (m_puvodni.Upraveno(w))
                s.zmeneno << sloupec;
        if (m_poznamka.Zmeneno(txtPoznamka->toPlainText()))
            s.zmeneno << "Pozn1";
        // The price follows the travellers' prices and discounts.
        if (m_cena.Zmeneno(txtCenaC->text()))
            s.zmeneno << "Cena";
    }
    // A new contract has all its amounts read. For a stored one, an amount nobody touched is not
    // parsed, so it cannot block the saving of an unrelated change.
    const auto cist = [&](const char *Sloupec) { return s.nova || s.zmeneno.contains(Sloupec); };
    CteniFormulare c;
    if (cist("ZalohaKc"))
        s.zalohaKc = c.Castka(txtZaloha, "Záloha");
    if (cist("ProvizeCK"))
        s.provizeCK = c.Castka(txtProvize, "Provize pro cestovní kancelář");
    s.zalohaDo = c.Datum(txtSplatnost, "Splatnost zálohy");
    s.zalohaZ = c.Datum(txtZaplaceno, "Datum zaplacení zálohy");
    s.doplatekDo = c.Datum(txtSplatnostD, "Splatnost doplatku");
    s.doplatekZ = c.Datum(txtZaplacenoD, "Datum zaplacení doplatku");
    // Asked once after all the fields were read, so this one test stops the save whichever field
    // could not be read.
    if (!c.Precteno(windowTitle()))
        return false;
    s.platba = TextNaCastku(txtPlatba->text());
    s.doplatekKc = TextNaCastku(txtDoplatek->text());
    s.pozn1 = m_poznamka.Text(txtPoznamka->toPlainText());
    const QString ck = cmbCK->currentText();
    s.ck = ck.isNull() ? QString("") : ck;
    s.vs = m_puvodni.Text(txtVS);
    s.vlDoprava = chkVlDoprava->isChecked();
    for (int r = 1; r < PEdit->Rows(); ++r) {
        if (PEdit->DeletedRow(r))
            continue;
        // The items come from the map and not from the item grids, which show just one traveller.
        const PolozkyCestujiciho p = m_zaskrtnuti.value(poradi(r));
        const int zakaznik = PEdit->TMatrix(r, CInterZak).toInt();
        // Of a traveller loaded, the cells that no longer show what they were loaded with.
        std::optional<QSet<QString>> zmeneno;
        // Looked up by customer and not by row. If another person was put into a loaded row, his
        // key is not found, zmeneno stays unset and he is not taken for a traveller with a few
        // changed cells.
        if (const auto n = m_nacteniCestujici.constFind(zakaznik); n != m_nacteniCestujici.cend()) {
            zmeneno.emplace();
            for (qsizetype i = 0; i < SloupceCestujiciho.size(); ++i)
                if (PEdit->TMatrix(r, SloupceCestujiciho[i].first) != n->at(i))
                    zmeneno->insert(SloupceCestujiciho[i].second);
        }
        // The grid row goes in first: it is needed after the write to reset that row's state, and
        // it cannot be replaced by the position in the list, since deleted rows are left out.
        s.cestujici << CestujiciSmlouvy{r, zakaznik, TextNaCastku(PEdit->TMatrix(r, CCena)),
                                        TextNaCastku(PEdit->TMatrix(r, CSleva)), PEdit->TMatrix(r, CSkupina),
                                        PEdit->TMatrix(r, CPojisteni) == Zaskrtnuti::Ano,
                                        PEdit->TMatrix(r, CNastMisto), p.ceny, p.slevy, zmeneno,
                                        PEdit->TMatrix(r, CPrijmeni) + " " + PEdit->TMatrix(r, CJmeno)};
    }
    const QString chybi = KontrolaCestujicich(s.cestujici);
    if (!chybi.isEmpty()) {
        Prompt::MsgBox(chybi, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return false;
    }
    UlozenaSmlouva u;
    try {
        // The database may fail or refuse here. The window then keeps all its texts and m_zmeneno,
        // so the user can try again.
        u = ZapisSmlouvu(db(), s);
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return false;
    }
    txtDatum->setText(TextData(u.datum));
    // What is now in the boxes becomes the new original. Without this and the two lines below, the
    // next save would report the same columns as changed once more.
    m_puvodni.Ulozeno();
    m_poznamka = {s.pozn1, txtPoznamka->toPlainText()};
    m_cena = {s.cena, txtCenaC->text()};
    if (s.nova)
        txtSmlouva->setText(QString::number(u.ident));
    for (const CestujiciSmlouvy &c : s.cestujici)
        PEdit->setTMatrix(c.radek, CStav, StavRadku::Beze);
    ZapamatujCestujici();
    m_zmeneno = false;
    PEdit->setIsChanged(false);
    m_novaSmlouva = false;
    // The save recounted the tour's places.
    try {
        // Has its own try, because the contract is already stored: if the tour cannot be read,
        // only the number of free places is cleared and the save still counts as successful.
        const std::optional<ZajezdSmlouvy> z = NactiZajezd(db(), m_interZajezdu);
        txtVolne->setText(z ? QString::number(z->volne) : QString());
    } catch (const KelvorError &) {
        txtVolne->clear();
    }

    // The contract is stored; what follows no longer changes that.
    try {
        if (SmlouvaZInternetu(db(), m_interSmlouvy) &&
            Prompt::MsgBox("Smlouva nebyla dosud zpracovaná. Chcete ji označit jako zpracovanou?", Prompt::YesNo,
                           Prompt::Question) == Prompt::Yes)
            OznacZpracovanou(db(), m_interSmlouvy);
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Smlouva byla uložena, ale nebyla označena jako zpracovaná.\n" + e.Description, Prompt::OkOnly,
                       Prompt::Exclamation, windowTitle());
    }
    // The quiet variant is for OK, where the window closes at once; Uložit confirms the save.
    if (!Tiche)
        SaveBox::Zobraz();
    return true;
}

void frmPrihlaska::cmdUlozit_Click()
{
    UlozSmlouvu(false);
}

void frmPrihlaska::cmdOK_Click()
{
    // A refused or failed save keeps the window open with the entered data.
    if (UlozSmlouvu(true))
        accept();
}

static const char *const NeniUlozena = "Údaje smlouvy dosud nebyly uloženy. Uložte změny a akci opakujte.";

void frmPrihlaska::cmdVS_Click()
{
    const QString titulek = windowTitle();
    if (!txtVS->text().trimmed().isEmpty()) {
        Prompt::MsgBox("Variabilní symbol již byl přidělen.", Prompt::OkOnly, Prompt::Information, titulek);
        return;
    }
    if (m_zmeneno) {
        if (Prompt::MsgBox("Údaje byly změněny. Uložit změny a přidělit smlouvě nový variabilní symbol?",
                           Prompt::YesNo, Prompt::NoIcon, titulek) != Prompt::Yes)
            return;
        // The symbol is assigned in the database to the stored contract, so pending changes are
        // saved first. The button's handler returns no result; m_zmeneno still being true is the
        // sign that the save did not go through.
        cmdUlozit_Click();
        if (m_zmeneno) {
            Prompt::MsgBox("Uložení změn neproběhlo. Nelze pokračovat.", Prompt::OkOnly, Prompt::Exclamation, titulek);
            return;
        }
    } else if (Prompt::MsgBox("Přidělit smlouvě nový variabilní symbol?", Prompt::YesNo, Prompt::NoIcon, titulek) !=
               Prompt::Yes) {
        return;
    }
    try {
        // A new contract in which nothing was changed passes the test above and yet has no row in
        // the database to take a symbol.
        if (!SmlouvaUlozena(db(), m_interSmlouvy)) {
            Prompt::MsgBox(NeniUlozena, Prompt::OkOnly, Prompt::Information, titulek);
            return;
        }
        const VariabilniSymbol v = PridelVS(db(), m_interSmlouvy);
        // On a duplicate the box stays empty and the button visible, so the user can try again
        // after the series has been changed.
        if (v.duplicita) {
            Prompt::MsgBox("Smlouva s variabilním symbolem " + CSQL(v.vs) +
                               " již existuje. Změňte číselnou řadu v parametrech systému.",
                           Prompt::OkOnly, Prompt::Exclamation, titulek);
            return;
        }
        // Writing the text from the program does not emit textEdited, so the contract does not
        // become changed by a symbol that is already stored.
        txtVS->setText(v.vs);
        cmdVS->hide();
        txtVS->show();
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Při zápisu var.symbolu došlo k chybě!\n" + e.Description, Prompt::OkOnly, Prompt::Critical,
                       titulek);
    }
}

// Print and payments work on the stored contract: refused while changes are pending outside
// view mode, and for a contract never stored.
bool frmPrihlaska::lzeTisknout()
{
    // In viewing mode m_zmeneno is ignored, because nothing can be saved there and the stored
    // contract is what gets printed.
    if (m_funkce != Smlouvy::Rezim::Prohlizeni && m_zmeneno) {
        Prompt::MsgBox("Byly provedeny změny. Uložte změny a akci opakujte.", Prompt::OkOnly, Prompt::Information,
                       windowTitle());
        return false;
    }
    try {
        if (SmlouvaUlozena(db(), m_interSmlouvy))
            return true;
        Prompt::MsgBox(NeniUlozena, Prompt::OkOnly, Prompt::Information, windowTitle());
    } catch (const KelvorError &e) {
        chyba(e);
    }
    return false;
}

// A form of another subsystem shown modal over the editor.
static void ukazModalne(QWidget *Formular, QWidget *Nad)
{
    if (auto *d = qobject_cast<QDialog *>(Formular)) {
        // The window flags are passed along because setParent without them would turn the dialog
        // into a plain child widget drawn inside the editor. A form that is not a QDialog is not
        // shown at all.
        d->setParent(Nad, d->windowFlags());
        d->exec();
    }
}

void frmPrihlaska::cmdTisk_Click()
{
    if (!lzeTisknout())
        return;
    Tisk::Dokument(Dokument::Smlouva, m_interSmlouvy, this);
}

void frmPrihlaska::cmdPlatby_Click()
{
    // Only the header row is left, so there is nobody to take payments for. This is checked before
    // lzeTisknout, which queries the database.
    if (PEdit->Rows() == 1) {
        Prompt::MsgBox("Není naveden žádný zákazník.", Prompt::OkOnly, Prompt::Information, windowTitle());
        return;
    }
    if (!lzeTisknout())
        return;
    std::unique_ptr<QWidget> w(Platby::Otevri(m_interSmlouvy, Platby::Rezim::Smlouvy));
    if (!w)
        return;
    ukazModalne(w.get(), this);
    // The form has become a child of this window, but it is deleted here and not left until the
    // editor closes. Deleting a child also removes it from its parent, so it is not freed twice.
    w.reset();
    try {
        // Payments are recorded by the other form straight in the database, so the sum is read
        // again. Writing it into the box recalculates the amount left to pay.
        txtPlatba->setText(CastkaNaText(Currency::fromVariant(
            db().Scalar("select Platba from K_Smlouva where Inter=?", {m_interSmlouvy}))));
    } catch (const KelvorError &e) {
        chyba(e);
    }
    m_zmeneno = false;
}

// --- closing ---------------------------------------------------------------------------

void frmPrihlaska::UvolniZamek()
{
    // Called by NastavProhlizeni as soon as the window becomes a view, so another station need not
    // wait until it is closed.
    m_zamek.vrat();
}
