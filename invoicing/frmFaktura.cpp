/*
 * Runs the window in which a clerk enters, edits, views, issues and prints one invoice. The
 * constructor builds the widgets and connects them; Form_Load then fills them from defaults or
 * from the stored header and lines, and starts watching for edits. Changes pass through the cell
 * editor and the field handlers, which mark what was edited and recompute line amounts and totals.
 * UlozFakturu gathers the live lines, the header and those marks and hands them to the database
 * save; issuing and printing refuse to run while m_zmeneno is set. Deleted lines stay in the grid
 * as hidden rows, so loops over live lines test Zive.
 */
#include "frmFaktura.h"
#include "core/data/Castky.h"
#include "core/data/Citace.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/data/HodnotyDb.h"
#include "core/Hlasky.h"
#include "customers/data/Firmy.h"
#include "core/Rutiny.h"
#include "core/Stanice.h"
#include "gridcontrol/MezPsani.h"
#include "gridcontrol/ProstyText.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/KelvorError.h"
#include "helpers/Clock.h"
#include "helpers/CteniBunek.h"
#include "helpers/Prompt.h"
#include "invoicing/data/CastkyFaktury.h"
#include "invoicing/data/DataFaktury.h"
#include "invoicing/data/PrehledFaktur.h"
#include "invoicing/data/SeznamyVyberu.h"
#include "invoicing/data/UlozeniFaktury.h"
#include "invoicing/TiskFaktury.h"
#include "invoicing/frmIco.h"
#include "invoicing/frmUcet.h"
#include "mainwindow/KontrolaPoli.h"
#include "mainwindow/EditorMrizky.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/PohybPoli.h"
#include "mainwindow/ProstaMrizka.h"
#include "mainwindow/Relace.h"
#include "mainwindow/SeznamPismen.h"
#include "mainwindow/Tisk.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace RadekFaktury;

namespace {

// NastavMrizku compares the agency's DIC label with this text to recognise a non-payer, so it must
// match the stored text exactly or the taxable supply date stays visible.
const char *const NeplatceDPH = "Neplátci DPH";

// The widths of the line columns by type, in twips (0 hides); the rate's column apart.
struct SirkySloupcu
{
    // The order must follow the line columns from Ident to KcMJ, because NastavMrizku lists these
    // widths in that order and indexes them by column number.
    int Ident, Provedeni, Pozn, Mnozstvi, MJ, KcMJ;
};
// Both types add up to the same width: 7900 + 900 + 500 + 1250 = 10550 for goods and 9300 + 1250 =
// 10550 for services. The name takes over the 1400 twips of the quantity and unit that services
// hide.
const SirkySloupcu SirkyZbozi = {0, 0, 7900, 900, 500, 1250};
const SirkySloupcu SirkySluzeb = {0, 0, 9300, 0, 0, 1250};

QLineEdit *pole(QWidget *parent, const char *jmeno, int delka)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(jmeno);
    MezPsani(t, delka);
    return t;
}

// The registration and the agency's address are stored texts.
QLabel *popisek(QWidget *parent, const char *jmeno, const QString &text = "0,00")
{
    // The default text suits the labels of amounts; labels that wait for a stored text are given
    // an empty one instead.
    return ProstyPopisek(parent, jmeno, text);
}

// A column missing from the map gives an invalid QVariant, whose text is empty, so an absent owner
// row leaves blank fields and needs no check by the caller.
QString hodnota(const QVariantMap &m, const char *sloupec)
{
    return m.value(sloupec).toString();
}

// A list item whose first character is the letter; -1 when none is.
int polozka(const QComboBox *c, const QString &pismeno)
{
    // An empty letter has to be refused explicitly: startsWith with an empty text is true for any
    // item, and the first one would be chosen for a value that is not there. The result -1 can go
    // straight to setCurrentIndex, which then shows no item.
    for (int i = 0; i < c->count(); ++i)
        if (!pismeno.isEmpty() && c->itemText(i).startsWith(pismeno))
            return i;
    return -1;
}

} // namespace

// The order of the calls matters: the frames and buttons must exist before Rozvrh places them, and
// the grid and its edit box before NastavEditor uses them. No data is read here; that is left to
// Form_Load.
frmFaktura::frmFaktura(QWidget *parent) : OknoFormulare<QWidget>(parent)
{
    setObjectName("frmFaktura");
    setWindowTitle("Faktura");

    Hlavicka();
    RamecOdberatele();
    RamecDodavatele();
    RamecObjednavky();
    RamecUhrady();
    RamecRadku();
    Tlacitka();
    Rozvrh();
    NastavEditor();
    PropojUdalosti();
    PohybPoli::Nastav(this);
}

// Header strip: number, type, kind, total, note.
void frmFaktura::Hlavicka()
{
    txtFa = pole(this, "txtFa", 10);
    txtFa->setStyleSheet("color: red; background: white;");
    // Closed, the lists show the letter alone; their popups show the whole item.
    txtTypFa = new SeznamPismen({"Z  -  Faktura za zboží", "S  -  Faktura za služby"}, tw(3500), this);
    txtTypFa->setObjectName("txtTypFa");
    txtDruhFa = new SeznamPismen({"F  -  Faktura", "Z  -  Zálohová faktura", "P  -  Proforma faktura",
                                  "S  -  Storno faktura", "D  -  Dobropis"},
                                 tw(2500), this);
    txtDruhFa->setObjectName("txtDruhFa");
    for (QComboBox *c : {txtTypFa, txtDruhFa})
        c->setFixedWidth(tw(555) + 20);
    lblKc = popisek(this, "lblKc");
    lblKcDan = popisek(this, "lblKcDan");
    lblKcDan->hide();
    txtPozn = pole(this, "txtPozn", 50);
}

// The customer.
void frmFaktura::RamecOdberatele()
{
    fraOdb = new QGroupBox(" Odběratel: ", this);
    txtIcoOdb = pole(fraOdb, "txtIcoOdb", 10);
    cmdIco = Tlacitko(fraOdb, "cmdIco", "...", "Výběr odběratele ze seznamu firem");
    txtDicOdb = pole(fraOdb, "txtDicOdb", 15);
    txtNazevOdb = pole(fraOdb, "txtNazevOdb", 60);
    txtJmenoOdb = pole(fraOdb, "txtJmenoOdb", 60);
    txtUliceOdb = pole(fraOdb, "txtUliceOdb", 40);
    txtPscOdb = pole(fraOdb, "txtPscOdb", 5);
    txtMestoOdb = pole(fraOdb, "txtMestoOdb", 40);
    txtSleva = pole(fraOdb, "txtSleva", 3);
    txtSkupina = pole(fraOdb, "txtSkupina", 5);
    cmdAddICO = Tlacitko(fraOdb, "cmdAddICO", "Přidat do odběratelů");
    cmdAddICO->hide();
    auto *go = new QGridLayout(fraOdb);
    go->addWidget(new QLabel("IČO", fraOdb), 0, 0);
    go->addWidget(txtIcoOdb, 0, 1);
    go->addWidget(cmdIco, 0, 2);
    go->addWidget(new QLabel("DIČ", fraOdb), 0, 3);
    go->addWidget(txtDicOdb, 0, 4);
    go->addWidget(new QLabel("Název", fraOdb), 1, 0);
    go->addWidget(txtNazevOdb, 1, 1, 1, 4);
    go->addWidget(txtJmenoOdb, 2, 1, 1, 4);
    go->addWidget(new QLabel("Adresa", fraOdb), 3, 0);
    go->addWidget(txtUliceOdb, 3, 1, 1, 4);
    go->addWidget(txtPscOdb, 4, 1);
    go->addWidget(txtMestoOdb, 4, 2, 1, 3);
    go->addWidget(new QLabel("Sleva", fraOdb), 5, 0);
    go->addWidget(txtSleva, 5, 1);
    go->addWidget(new QLabel("Skupina", fraOdb), 5, 3);
    go->addWidget(txtSkupina, 5, 4);
    go->addWidget(cmdAddICO, 6, 1, 1, 4);
}

// The supplier: the agency itself, and the account and registration of this invoice.
void frmFaktura::RamecDodavatele()
{
    fraDod = new QGroupBox(" Dodavatel: ", this);
    lblICO = popisek(fraDod, "lblICO", {});
    lblDIC = popisek(fraDod, "lblDIC", {});
    lblNazev = popisek(fraDod, "lblNazev", {});
    lblUlice = popisek(fraDod, "lblUlice", {});
    lblPSC = popisek(fraDod, "lblPSC", {});
    lblMesto = popisek(fraDod, "lblMesto", {});
    lblRegistrace = popisek(fraDod, "lblRegistrace", {});
    lblRegistrace->setWordWrap(true);
    txtPU = pole(fraDod, "txtPU", 6);
    txtU = pole(fraDod, "txtU", 15);
    txtKU = pole(fraDod, "txtKU", 4);
    txtUstav = pole(fraDod, "txtUstav", 40);
    txtIban = pole(fraDod, "txtIban", 40);
    txtBic = pole(fraDod, "txtBic", 40);
    // The two boxes are not shown but still carry the IBAN and BIC: loading and the account picker
    // fill them, and TextovaPole includes them, so the save reads them like the visible fields.
    txtIban->hide();
    txtBic->hide();
    // The parts of an account belong together, so they cannot be typed one by one; cmdUcet_Click
    // replaces them all with one chosen account.
    for (QLineEdit *t : {txtPU, txtU, txtKU, txtUstav}) {
        t->setReadOnly(true);
        t->setStyleSheet("background: palette(button);");
    }
    cmdUcet = Tlacitko(fraDod, "cmdUcet", "...", "Výběr účtu dodavatele");
    auto *gd = new QGridLayout(fraDod);
    gd->addWidget(new QLabel("IČO", fraDod), 0, 0);
    gd->addWidget(lblICO, 0, 1);
    gd->addWidget(new QLabel("DIČ", fraDod), 0, 2);
    gd->addWidget(lblDIC, 0, 3, 1, 3);
    gd->addWidget(new QLabel("Název", fraDod), 1, 0);
    gd->addWidget(lblNazev, 1, 1, 1, 5);
    gd->addWidget(new QLabel("Adresa", fraDod), 2, 0);
    gd->addWidget(lblUlice, 2, 1, 1, 5);
    gd->addWidget(lblPSC, 3, 1);
    gd->addWidget(lblMesto, 3, 2, 1, 4);
    gd->addWidget(new QLabel("Účet", fraDod), 4, 0);
    gd->addWidget(txtPU, 4, 1);
    gd->addWidget(txtU, 4, 2);
    gd->addWidget(txtKU, 4, 3);
    gd->addWidget(txtUstav, 4, 4);
    gd->addWidget(cmdUcet, 4, 5);
    gd->addWidget(lblRegistrace, 5, 0, 1, 6);
    // The account's parts as wide as their digits, so that the bank's name keeps the rest.
    for (auto [t, cislic] : {std::pair{txtPU, 6}, std::pair{txtU, 10}, std::pair{txtKU, 4}})
        t->setFixedWidth(t->fontMetrics().horizontalAdvance(QString(cislic, '0')) + 12);
    gd->setColumnStretch(4, 1);
}

// Order and delivery.
void frmFaktura::RamecObjednavky()
{
    fraObj = new QGroupBox(this);
    txtKSmlouva = pole(fraObj, "txtKSmlouva", 12);
    txtKSymbol = pole(fraObj, "txtKSymbol", 6);
    txtPrijemce = pole(fraObj, "txtPrijemce", 40);
    txtZpDopr = pole(fraObj, "txtZpDopr", 40);
    txtMUrceni = pole(fraObj, "txtMUrceni", 40);
    auto *gob = new QGridLayout(fraObj);
    int r = 0;
    for (auto [text, t] : {std::pair<const char *, QLineEdit *>{"Objednávka", txtKSmlouva}, {"Konst. symbol", txtKSymbol},
                           {"Příjemce", txtPrijemce}, {"Zp.dopravy", txtZpDopr}, {"Místo určení", txtMUrceni}}) {
        gob->addWidget(new QLabel(text, fraObj), r, 0);
        gob->addWidget(t, r++, 1);
    }
}

// Payment and dates.
void frmFaktura::RamecUhrady()
{
    fraPla = new QGroupBox(this);
    txtFUhrady = new QComboBox(fraPla);
    txtFUhrady->setObjectName("txtFUhrady");
    txtFUhrady->setEditable(true);
    // A form of payment typed by hand stays in the edit line for this invoice and is not added to
    // the list.
    txtFUhrady->setInsertPolicy(QComboBox::NoInsert);
    MezPsani(txtFUhrady->lineEdit(), 25);
    txtDVystaveni = pole(fraPla, "txtDVystaveni", 10);
    txtDUZP = pole(fraPla, "txtDUZP", 10);
    txtDSplatnosti = pole(fraPla, "txtDSplatnosti", 10);
    txtZaloha = pole(fraPla, "txtZaloha", 50);
    txtZalKc = pole(fraPla, "txtZalKc", 25);
    txtZalKc->setAlignment(Qt::AlignRight);
    lblDUZP = popisek(fraPla, "lblDUZP", "Datum zd.plnění");
    auto *gp = new QGridLayout(fraPla);
    gp->addWidget(new QLabel("Forma úhrady", fraPla), 0, 0);
    gp->addWidget(txtFUhrady, 0, 1, 1, 2);
    gp->addWidget(new QLabel("Datum vystavení", fraPla), 1, 0);
    gp->addWidget(txtDVystaveni, 1, 1);
    gp->addWidget(lblDUZP, 2, 0);
    gp->addWidget(txtDUZP, 2, 1);
    gp->addWidget(new QLabel("Datum splatnosti", fraPla), 3, 0);
    gp->addWidget(txtDSplatnosti, 3, 1);
    gp->addWidget(new QLabel("Zálohová platba", fraPla), 4, 0);
    gp->addWidget(txtZaloha, 4, 1);
    gp->addWidget(txtZalKc, 4, 2);
}

// The lines, with their buttons and sums.
void frmFaktura::RamecRadku()
{
    fraRadky = new QGroupBox(this);
    flg = ProstaMrizka("flg", QStringList(PocetSloupcu), fraRadky);
    flg->verticalHeader()->setDefaultSectionSize(tw(300));
    flg->horizontalHeader()->setStretchLastSection(false);
    // This first layout shows the columns from the name to the tax rate. It remains in force for a
    // type other than goods or services, because NastavMrizku sets the widths and visibility of
    // those columns for these two types alone.
    for (int c = 0; c < PocetSloupcu; ++c)
        flg->setColumnHidden(c, c >= KcSleva || c <= Provedeni);
    txtedit = new QLineEdit(fraRadky);
    txtedit->setObjectName("txtedit");
    cmdAdd = Tlacitko(fraRadky, "cmdAdd", "&Přidat");
    cmdDel = Tlacitko(fraRadky, "cmdDel", "&Zrušit");
    lblS = popisek(fraRadky, "lblS");
    lblZD = popisek(fraRadky, "lblZD");
    lblD = popisek(fraRadky, "lblD");
    lblC = popisek(fraRadky, "lblC");
    auto *castky = new QHBoxLayout;
    castky->addWidget(cmdAdd);
    castky->addWidget(cmdDel);
    castky->addStretch();
    for (auto [text, l] : {std::pair<const char *, QLabel *>{"Kč/MJ/sleva", lblS}, {"Základ daně", lblZD}, {"Daň", lblD},
                           {"Celkem", lblC}}) {
        castky->addWidget(new QLabel(text, fraRadky));
        castky->addWidget(l);
    }
    auto *lr = new QVBoxLayout(fraRadky);
    lr->addWidget(flg, 1);
    lr->addLayout(castky);
}

// The buttons at the bottom.
void frmFaktura::Tlacitka()
{
    cmdTisk = Tlacitko(this, "cmdTisk", "&Tisk", "Tisk faktury");
    cmdVystavit = Tlacitko(this, "cmdVystavit", "&Vystavit", "Vystavení faktury");
    // Form_Load shows the button again under automatic numbering, unless the invoice is just
    // viewed; with numbers typed by hand there is nothing to issue.
    cmdVystavit->hide();
    cmdUlozit = Tlacitko(this, "cmdUlozit", "&Uložit", "Uložení změn");
    cmdOK = Tlacitko(this, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(this, "cmdKonec", "&Konec", "Ukončení práce s fakturou");
    cmdTisk->setEnabled(Tisk::LzeSestavu());
}

// The bands in the window: the header, customer beside supplier, order beside payment, the
// lines, the buttons.
void frmFaktura::Rozvrh()
{
    auto *lay = new QVBoxLayout(this);
    auto *horni = new QHBoxLayout;
    horni->addWidget(new QLabel("Faktura", this));
    horni->addWidget(txtFa);
    horni->addWidget(new QLabel("Typ", this));
    horni->addWidget(txtTypFa);
    horni->addWidget(new QLabel("Druh", this));
    horni->addWidget(txtDruhFa);
    horni->addWidget(new QLabel("Celkem", this));
    horni->addWidget(lblKc);
    horni->addWidget(new QLabel("Kč", this));
    horni->addWidget(lblKcDan);
    horni->addWidget(new QLabel("Poznámka", this));
    horni->addWidget(txtPozn, 1);
    lay->addLayout(horni);
    auto *stred = new QHBoxLayout;
    stred->addWidget(fraOdb, 1);
    stred->addWidget(fraDod, 1);
    lay->addLayout(stred);
    auto *udaje = new QHBoxLayout;
    udaje->addWidget(fraObj, 1);
    udaje->addWidget(fraPla, 1);
    lay->addLayout(udaje);
    lay->addWidget(fraRadky, 1);
    auto *dole = new QHBoxLayout;
    dole->addWidget(cmdTisk);
    dole->addWidget(cmdVystavit);
    dole->addStretch();
    dole->addWidget(cmdUlozit);
    dole->addWidget(cmdOK);
    dole->addWidget(cmdKonec);
    lay->addLayout(dole);
    resize(tw(12600), tw(10000));
}

// The editor of the lines' cells: what a cell takes and where a value goes.
void frmFaktura::NastavEditor()
{
    Editor = new EditorMrizky(flg, txtedit, -1);
    Editor->SloupecDalsihoRadku = Pozn;
    // Returning false keeps a cell from being edited. The columns from KcSleva on are results or
    // keys of the line, so a value typed there would contradict the inputs they are computed from.
    Editor->Pravidlo = [this](int, int c) {
        if (m_funkce == Rezim::Prohlizeni || c >= KcSleva)
            return false;
        if (c == ProcDane && !App::PlatceDPH) {
            Prompt::MsgBox("DPH nelze zapsat pokud je nastaveno 'Neplátce DPH'", Prompt::OkOnly, Prompt::Information,
                           windowTitle());
            return false;
        }
        return true;
    };
    Editor->MaxDelka = [this](int c) {
        switch (c) {
        // The limit of 70 for goods has to agree with the cut in NastavMrizku and the question in
        // txtTypFa_Click; a name typed under another type may reach 90 and is then shortened when
        // the type becomes goods.
        case Pozn: return Typ() == "Z" ? 70 : 90;
        case Mnozstvi:
        case KcMJ: return 12;
        case MJ: return 3;
        case ProcDane: return 2;
        default: return 0;
        }
    };
    Editor->Zapis = [this](int Radek, int Sloupec, const QString &Text) { ZapisBunku(Radek, Sloupec, Text); };
    connect(Editor, &EditorMrizky::Zmena, this, [this] { m_zmeneno = true; });
    connect(flg, &QTableWidget::currentCellChanged, this, &frmFaktura::flg_RowColChange);
}

// A change in a field marks the invoice changed; the buttons and lists to their handlers.
void frmFaktura::PropojUdalosti()
{
    // textChanged also fires when the program sets a text, which is why Form_Load clears m_zmeneno
    // as its last step. The account boxes are not in this list, so cmdUcet_Click sets the flag
    // itself.
    for (QLineEdit *t : {txtKSymbol, txtMestoOdb, txtMUrceni, txtIcoOdb, txtNazevOdb, txtJmenoOdb, txtPozn, txtPrijemce,
                         txtPscOdb, txtSleva, txtSkupina, txtDicOdb, txtDSplatnosti, txtDUZP, txtDVystaveni, txtKSmlouva,
                         txtUliceOdb, txtZalKc, txtZaloha, txtZpDopr, txtFa})
        connect(t, &QLineEdit::textChanged, this, [this, t] {
            // The number under automatic numbering is the program's, not a change.
            if (t != txtFa || !App::CislovatFa)
                m_zmeneno = true;
        });
    connect(txtFUhrady, &QComboBox::editTextChanged, this, [this] { m_zmeneno = true; });
    connect(txtFUhrady, &QComboBox::activated, this, [this] { m_zmeneno = true; });
    // activated comes from the user's choice and not from setCurrentIndex, so loading an invoice
    // or putting the old type back does not run these handlers. It also comes when the same item
    // is chosen again, so the handlers have to cope with no real change.
    connect(txtTypFa, &QComboBox::activated, this, &frmFaktura::txtTypFa_Click);
    connect(txtDruhFa, &QComboBox::activated, this, &frmFaktura::txtDruhFa_Click);
    // These fields are checked or reformatted when the focus leaves them; eventFilter tells them
    // apart by their address.
    for (QWidget *w : {static_cast<QWidget *>(txtDVystaveni), static_cast<QWidget *>(txtDUZP), static_cast<QWidget *>(txtDSplatnosti),
                       static_cast<QWidget *>(txtSleva), static_cast<QWidget *>(txtIcoOdb), static_cast<QWidget *>(txtZalKc)})
        w->installEventFilter(this);
    connect(cmdTisk, &QPushButton::clicked, this, &frmFaktura::cmdTisk_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmFaktura::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmFaktura::cmdDel_Click);
    connect(cmdKonec, &QPushButton::clicked, this, [this] { ZavriOkno(this); });
    connect(cmdUlozit, &QPushButton::clicked, this, &frmFaktura::cmdUlozit_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmFaktura::cmdOK_Click);
    connect(cmdVystavit, &QPushButton::clicked, this, &frmFaktura::cmdVystavit_Click);
    connect(cmdIco, &QPushButton::clicked, this, &frmFaktura::cmdIco_Click);
    connect(cmdAddICO, &QPushButton::clicked, this, &frmFaktura::cmdAddICO_Click);
    connect(cmdUcet, &QPushButton::clicked, this, &frmFaktura::cmdUcet_Click);
}

// Takes over a lock the caller already holds for this invoice. Without one, the first save of a
// new invoice takes its own, and UvolniZamek gives back whichever is held.
void frmFaktura::setZamek(const QString &Kod, const QString &Aplikace)
{
    m_zamek = ZamekFunkce::Prevzaty(Kod, Aplikace);
}

// The list shows a single letter when closed, but its current text is the whole item, so "Z  -
// Faktura za zboží" gives "Z". With no item selected the result is empty, which the callers treat
// as a type outside the list.
QString frmFaktura::Typ() const
{
    return txtTypFa->currentText().left(1);
}

// Mind that the letters overlap with those of the type: a kind "Z" is an advance invoice, while a
// type "Z" means goods.
QString frmFaktura::Druh() const
{
    return txtDruhFa->currentText().left(1);
}

// The stored form of payment while its box still shows it, else what the box holds.
QString frmFaktura::FormaUhrady() const
{
    return BunkaKUlozeni(m_fUhrady, txtFUhrady->currentText());
}

// The one list that pairs text boxes with their columns: Form_Load watches the boxes by it and
// UlozFakturu writes the edited ones by it. A new plain text field added here is covered by both,
// but still needs loading and its place in the header structure. Dates, amounts, the discount and
// the lists are handled separately because they need converting.
QList<std::pair<QLineEdit *, QString>> frmFaktura::TextovaPole() const
{
    QList<std::pair<QLineEdit *, QString>> p = {
        {txtIcoOdb, "ICO"}, {txtDicOdb, "DIC"}, {txtNazevOdb, "Nazev"}, {txtJmenoOdb, "Jmeno"}, {txtUliceOdb, "Ulice"},
        {txtMestoOdb, "Mesto"}, {txtPscOdb, "PSC"}, {txtKSmlouva, "Smlouva"}, {txtKSymbol, "KS"}, {txtPU, "PredUcet"},
        {txtU, "Ucet"}, {txtKU, "KodB"}, {txtUstav, "Banka"}, {txtZpDopr, "ZpDopravy"}, {txtPrijemce, "Prijemce"},
        {txtMUrceni, "MUrceni"}, {txtPozn, "Pozn"}, {txtZaloha, "Zaloha"}, {txtSkupina, "Skupina"}, {txtIban, "iban"},
        {txtBic, "bic"}};
    // Under automatic numbering the number is the alone.
    if (!App::CislovatFa)
        p.append({txtFa, "Faktura"});
    return p;
}

// A hidden row means a deleted line. Hiding rows of the grid for another purpose would drop them
// from the totals and from the next save.
bool frmFaktura::Zive(int Radek) const
{
    return !flg->isRowHidden(Radek);
}

// Expects the mode and, for a stored invoice, m_inter to be set beforehand. It fills the fields,
// lays out the grid, starts watching for edits and then applies the mode, in this order. False
// means the invoice no longer exists and there is nothing to show.
bool frmFaktura::Form_Load()
{
    Database &d = db();
    txtFUhrady->clear();
    txtFUhrady->addItems(HodnotyCiselniku(d, "formauhrady"));
    flg->setRowCount(0);

    const QVariantMap majitel = NactiMajitele(d);
    if (m_funkce == Rezim::Nova) {
        const QDate dnes = Clock::today();
        txtDVystaveni->setText(TextData(dnes));
        txtDUZP->setText(TextData(dnes));
        // The due date is two weeks after the issue: an invoice dated 3 March gets 17 March.
        txtDSplatnosti->setText(TextData(dnes.addDays(14)));
        txtZalKc->setText(CastkaNaText(Currency()));
        // The type of the last invoice is offered again; if its letter is not in the list, polozka
        // returns -1 and the clerk has to choose.
        txtTypFa->setCurrentIndex(polozka(txtTypFa, TypPosledniFaktury(d)));
        txtDruhFa->setCurrentIndex(polozka(txtDruhFa, "F"));
        txtKSymbol->setText(PrvniHodnotaCiselniku(d, "ks"));
        txtFUhrady->setCurrentText(PrvniHodnotaCiselniku(d, "formauhrady"));
        // The default is also kept as the reference text, so that FormaUhrady can tell an
        // untouched box from one the clerk has changed.
        m_fUhrady = txtFUhrady->currentText();
        // A new invoice starts with the first of the agency's accounts; the picker can replace it.
        txtPU->setText(hodnota(majitel, "preducet1").trimmed());
        txtU->setText(hodnota(majitel, "ucet1"));
        txtKU->setText(hodnota(majitel, "kodb1").trimmed());
        txtUstav->setText(hodnota(majitel, "banka1"));
        txtIban->setText(hodnota(majitel, "iban1").trimmed());
        txtBic->setText(hodnota(majitel, "bic1"));
        lblRegistrace->setText(hodnota(majitel, "registrace"));
    } else {
        const std::optional<HlavickaFaktury> h = NactiHlavickuFaktury(d, m_inter);
        if (!h) {
            Prompt::MsgBox("Faktura již v databázi není.", Prompt::OkOnly, Prompt::Exclamation, "Faktura");
            return false;
        }
        // Every field shows its value whole; a trimmed one without the blanks at its ends.
        m_puvodni.Ukaz(txtPU, h->PredUcet, BezMezer(h->PredUcet));
        m_puvodni.Ukaz(txtU, h->Ucet, BezMezer(h->Ucet));
        m_puvodni.Ukaz(txtKU, h->KodB, BezMezer(h->KodB));
        m_puvodni.Ukaz(txtUstav, h->Banka, BezMezer(h->Banka));
        m_puvodni.Ukaz(txtIban, h->Iban, BezMezer(h->Iban));
        m_puvodni.Ukaz(txtBic, h->Bic, BezMezer(h->Bic));
        // The number is dereferenced without a test because NactiHlavickuFaktury fills it in for
        // any header it returns, with an empty text for an invoice not issued.
        m_puvodni.Ukaz(txtFa, *h->Faktura, BezMezer(*h->Faktura));
        lblKc->setText(h->Kc.toDisplay());
        lblKcDan->setText(h->KcDan.toDisplay());
        m_puvodni.Ukaz(txtPozn, h->Pozn);
        m_puvodni.Ukaz(txtIcoOdb, h->Ico, BezMezer(h->Ico));
        m_puvodni.Ukaz(txtDicOdb, h->Dic);
        m_puvodni.Ukaz(txtNazevOdb, h->Nazev);
        m_puvodni.Ukaz(txtJmenoOdb, h->Jmeno);
        m_puvodni.Ukaz(txtUliceOdb, h->Ulice);
        m_puvodni.Ukaz(txtMestoOdb, h->Mesto);
        m_puvodni.Ukaz(txtPscOdb, h->Psc, BezMezer(h->Psc));
        // The discount in force is held as a number beside its box. Line amounts are computed from
        // m_slevaOdb, and the box is just compared with it when it is left.
        m_slevaOdb = h->Sleva;
        txtSleva->setText(QString::number(m_slevaOdb));
        m_puvodni.Ukaz(txtSkupina, h->Skupina, BezMezer(h->Skupina));
        lblRegistrace->setText(BezMezer(h->Registrace));
        // A type or kind outside its list shows no item and is kept as stored while none is chosen.
        txtTypFa->setCurrentIndex(polozka(txtTypFa, h->TypFa.isNull() ? "S" : h->TypFa.left(1)));
        m_typUlozeny = h->TypFa;
        txtDruhFa->setCurrentIndex(polozka(txtDruhFa, h->DruhFa.isNull() ? "F" : h->DruhFa.left(1)));
        m_puvodni.Ukaz(txtKSmlouva, h->Smlouva);
        m_puvodni.Ukaz(txtKSymbol, h->Ks, BezMezer(h->Ks));
        m_puvodni.Ukaz(txtPrijemce, h->Prijemce);
        m_puvodni.Ukaz(txtZpDopr, h->ZpDopravy);
        m_puvodni.Ukaz(txtMUrceni, h->MUrceni);
        // The stored text is kept whole, because the box has one line and may show it in a changed
        // form; FormaUhrady returns this original while the box still shows it.
        m_fUhrady = h->FUhrady;
        txtFUhrady->setCurrentText(JednoradkovyText(m_fUhrady));
        txtDVystaveni->setText(TextData(h->DVystav));
        txtDUZP->setText(TextData(h->DDan));
        txtDSplatnosti->setText(TextData(h->DSplat));
        m_puvodni.Ukaz(txtZaloha, h->Zaloha);
        txtZalKc->setText(h->ZalohaKc.toDisplay());
        NactiRadky(NactiRadkyFaktury(d, m_inter));
    }
    // The customer number just loaded counts as already looked up, so merely passing through its
    // field does not overwrite the customer's stored name and address.
    m_hledaneIco = txtIcoOdb->text();
    // txtTypFa_Click compares with this type and returns to it when the clerk declines the change.
    m_puvodniTyp = Typ();

    // The agency as it is now, for old invoices too; a missing row leaves the block empty.
    lblICO->setText(hodnota(majitel, "ico"));
    lblDIC->setText(hodnota(majitel, "dic"));
    lblNazev->setText(hodnota(majitel, "nazev"));
    lblUlice->setText(hodnota(majitel, "ulice"));
    lblPSC->setText(hodnota(majitel, "psc"));
    lblMesto->setText(hodnota(majitel, "mesto"));
    // Runs after the lines, the type and the DIC label are in place, since it reads all three: the
    // DIC decides whether the taxable supply date is shown. It also runs before the watching
    // starts, because it may rewrite cells.
    NastavMrizku();
    // Watched from here on: what the program wrote into the boxes and cells while loading is no edit.
    for (const auto &[t, sloupec] : TextovaPole())
        m_puvodni.Sleduj(t, sloupec);
    // The form of payment is watched twice under the same column, as the list and as its edit
    // line, because it can be either chosen or typed.
    const std::pair<QWidget *, const char *> dalsi[] = {
        {txtDVystaveni, "DVystav"}, {txtDUZP, "DDan"}, {txtDSplatnosti, "DSplat"}, {txtZalKc, "ZalohaKc"},
        {txtSleva, "Sleva"}, {txtTypFa, "TypFa"}, {txtDruhFa, "DruhFa"}, {txtFUhrady, "FUhrady"},
        {txtFUhrady->lineEdit(), "FUhrady"}};
    for (const auto &[w, sloupec] : dalsi)
        m_puvodni.Sleduj(w, sloupec);
    m_upraveneBunky.clear();
    m_vsechnyRadky = false;

    switch (m_funkce) {
    case Rezim::Nova:
        setWindowTitle("Navádění faktury");
        // The key is taken on opening, before anything is stored: added lines carry it, and the
        // first save locks the invoice under it.
        m_inter = NoveInterVPoradi(d);
        break;
    case Rezim::Uprava:
        setWindowTitle("Aktualizace faktury");
        break;
    case Rezim::Prohlizeni:
        setWindowTitle("Prohlížení faktury");
        // Printing and closing stay available in a viewed invoice. Hiding the customer button also
        // turns off the Page Down key in eventFilter, which tests its visibility.
        for (QWidget *w : std::initializer_list<QWidget *>{cmdAdd, cmdDel, cmdUlozit, cmdVystavit, cmdOK, cmdIco, cmdUcet})
            w->hide();
        for (QLineEdit *t : {txtFa, txtPozn, txtIcoOdb, txtDicOdb, txtNazevOdb, txtJmenoOdb, txtUliceOdb, txtMestoOdb,
                             txtPscOdb, txtSleva, txtSkupina, txtKSmlouva, txtKSymbol, txtPrijemce, txtZpDopr, txtMUrceni,
                             txtDVystaveni, txtDUZP, txtDSplatnosti, txtZaloha, txtZalKc})
            t->setReadOnly(true);
        for (QComboBox *c : {txtTypFa, txtDruhFa, txtFUhrady})
            c->setEnabled(false);
        flg->setSelectionBehavior(QAbstractItemView::SelectRows);
        break;
    }
    if (m_funkce != Rezim::Prohlizeni && App::CislovatFa) {
        // The number comes from issuing alone.
        cmdVystavit->show();
        txtFa->setReadOnly(true);
    }
    // Filling the boxes above has set the flag through their change signals; without this reset a
    // freshly opened invoice would refuse to print or be issued.
    m_zmeneno = false;
    return true;
}

// The number of the last line read becomes m_posledniRadek, from which cmdAdd_Click counts on. The
// lines therefore have to come in ascending order of their numbers, or an added line could repeat
// one.
void frmFaktura::NactiRadky(const QList<QStringList> &Radky)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    flg->setUpdatesEnabled(false);
    for (const QStringList &r : Radky) {
        PridejRadek(flg, r);
        m_posledniRadek = r[Radek].toInt();
    }
    for (int r = 0; r < flg->rowCount(); ++r)
        for (int c : {Mnozstvi, KcMJ, ProcDane})
            flg->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    flg->setUpdatesEnabled(true);
    if (flg->rowCount() > 0)
        flg->setCurrentCell(0, m_funkce == Rezim::Prohlizeni ? Ident : Pozn);
    flg_RowColChange();
    QApplication::restoreOverrideCursor();
}

// Lays out the grid and the supply date for the current type and kind. It does more than change
// the look: it may zero the tax, shorten names, set quantities and recompute amounts. Callers
// reacting to the clerk must therefore record which cells are to be written, as txtTypFa_Click and
// txtDruhFa_Click do in their own ways.
void frmFaktura::NastavMrizku()
{
    const QString typ = Typ();
    QStringList nadpisy = {"Kód", "Prov.", "Název", "Množství", "MJ", typ == "Z" ? "Cena/MJ" : typ == "S" ? "Cena" : "",
                           "%Dph"};
    while (nadpisy.size() < PocetSloupcu)
        nadpisy << QString();
    flg->setHorizontalHeaderLabels(nadpisy);
    const int radku = flg->rowCount();
    if (typ == "Z" || typ == "S") {
        const SirkySloupcu &s = typ == "Z" ? SirkyZbozi : SirkySluzeb;
        // Indexed directly by the column number, so Ident has to be 0 and the columns up to KcMJ
        // have to follow without a gap.
        const int sirky[] = {s.Ident, s.Provedeni, s.Pozn, s.Mnozstvi, s.MJ, s.KcMJ};
        for (int c = Ident; c <= KcMJ; ++c) {
            flg->setColumnHidden(c, sirky[c] == 0);
            if (sirky[c])
                flg->setColumnWidth(c, tw(sirky[c]));
        }
        // Tax applies to a VAT payer except on an advance invoice, which is the kind "Z".
        // Otherwise the rate column is hidden and the rate and tax are zeroed in all rows, deleted
        // ones too, so that no hidden rate enters a computation.
        const bool dph = App::PlatceDPH && Druh() != "Z";
        flg->setColumnHidden(ProcDane, !dph);
        flg->setColumnWidth(ProcDane, tw(600));
        if (!dph)
            for (int r = 0; r < radku; ++r) {
                NastavBunku(flg, r, ProcDane, "0");
                NastavBunku(flg, r, KcDan, "0");
            }
        if (typ == "Z") {
            // A goods name holds 70 characters: one of 85 loses its last 15 here. During a change
            // of type the clerk has agreed to this in txtTypFa_Click.
            for (int r = 0; r < radku; ++r)
                NastavBunku(flg, r, Pozn, TextBunky(flg, r, Pozn).left(70));
            // The line amounts are not computed again for goods; the totals are just summed from
            // the amounts in the grid.
            SpoctiCelkem();
            flg->setCurrentCell(-1, -1);
        } else {
            int prvni = -1;
            for (int r = 0; r < radku; ++r)
                if (Zive(r)) {
                    // Services hide the quantity column, so the quantity is fixed at one and the
                    // price alone decides the amount. A line of 3 pieces at 100,00 changed to
                    // services thus counts as 100,00 before any discount.
                    NastavBunku(flg, r, Mnozstvi, "1,00");
                    if (prvni < 0)
                        prvni = r;
                }
            PrepoctiRadky();
            // The cursor goes to the first live line; with no live line both indexes are -1 and no
            // cell is current.
            flg->setCurrentCell(prvni, prvni < 0 ? -1 : Pozn);
        }
        // Called explicitly because the grid signals a change of the current cell alone: if the
        // same cell stays current, the sums below the grid would keep the amounts from before the
        // recomputation.
        flg_RowColChange();
    }
    for (int c = KcSleva; c < PocetSloupcu; ++c)
        flg->setColumnHidden(c, true);

    // A proforma has no taxable supply date. Its box is emptied as well as hidden, as the save
    // reads it even when it is not visible; choosing another kind later shows the box again, but
    // empty.
    if (Druh() == "P") {
        lblDUZP->hide();
        txtDUZP->hide();
        txtDUZP->clear();
    } else {
        const bool platce = lblDIC->text() != NeplatceDPH;
        lblDUZP->setVisible(platce);
        txtDUZP->setVisible(platce);
    }
}

// Shows the amounts of the current line under the grid, or those of an empty text when no cell is
// current. It does not follow changes in the cells by itself, so code that alters amounts has to
// call it.
void frmFaktura::flg_RowColChange()
{
    const int r = flg->currentRow();
    auto bunka = [&](int c) {
        QString t = r >= 0 ? TextBunky(flg, r, c) : QString();
        return FormatCastky(t);
    };
    lblS->setText(bunka(KcSleva));
    lblZD->setText(bunka(Kc));
    lblD->setText(bunka(KcDan));
    // The line's total is put together from the two labels just set: a base of 1 000,00 and a tax
    // of 210,00 show 1 210,00.
    lblC->setText(CastkaNaText(TextNaCastku(lblZD->text()) + TextNaCastku(lblD->text())));
}

// Sums the live lines into the header: lblKc gets the amounts with tax, the hidden lblKcDan the
// tax alone. Lines of 100,00 + 21,00 and 200,00 + 42,00 give 363,00 and 63,00. With no live line
// both are zero.
void frmFaktura::SpoctiCelkem()
{
    Currency celkem, dan;
    for (int r = 0; r < flg->rowCount(); ++r) {
        if (!Zive(r))
            continue;
        const Currency dr = TextNaCastku(TextBunky(flg, r, KcDan));
        celkem += dr + TextNaCastku(TextBunky(flg, r, Kc));
        dan += dr;
    }
    lblKc->setText(CastkaNaText(celkem));
    lblKcDan->setText(CastkaNaText(dan));
}

// The line rule on one row of the grid.
static void prepoctiRadek(QTableWidget *flg, int r, int Sleva)
{
    // The whole row is copied out for the shared line rule, but just the discounted price, the
    // base and the tax go back into the grid, so the clerk's inputs stay as he entered them.
    QStringList bunky(PocetSloupcu);
    for (int c = 0; c < PocetSloupcu; ++c)
        bunky[c] = TextBunky(flg, r, c);
    PrepoctiRadek(bunky, Sleva);
    for (int c : {KcSleva, Kc, KcDan})
        NastavBunku(flg, r, c, bunky[c]);
}

// Receives a cell committed in the grid's editor. Quantity, price and rate are normalised and
// drive a recomputation; other cells are stored as typed. The mark uses the number of the line and
// not its grid row, because the save identifies lines by that number.
void frmFaktura::ZapisBunku(int Radek, int Sloupec, const QString &Text)
{
    // A committed cell is edited, also when it was typed back as it showed (a price then rounded).
    m_upraveneBunky[TextBunky(flg, Radek, RadekFaktury::Radek).toInt()].insert(Sloupec);
    QString t = Text;
    switch (Sloupec) {
    case Mnozstvi:
    case KcMJ:
    case ProcDane:
        break;
    default:
        NastavBunku(flg, Radek, Sloupec, Text);
        return;
    }
    // Kept so that the line can be put back if the new value cannot be computed with.
    const QString stary = TextBunky(flg, Radek, Sloupec);
    // The line's amounts have to be ready before the labels and the totals read them. The same
    // steps serve both the new value and the return to the old one.
    auto prepocti = [&] {
        SMnozstvimSluzeb(Radek);
        prepoctiRadek(flg, Radek, m_slevaOdb);
        flg_RowColChange();
        SpoctiCelkem();
    };
    try {
        // This may throw as well as the recomputation after it, so both stand inside the try. A
        // rate goes through ZadanaSazba with the two current rates, the other inputs through the
        // format of amounts.
        NastavBunku(flg, Radek, Sloupec, Sloupec == ProcDane ? ZadanaSazba(Text, App::SazbaSnizena, App::SazbaZakladni)
                                                             : FormatCastky(t));
        prepocti();
    } catch (const KelvorError &e) {
        // An amount of the line or a total beyond what an amount holds: the cell keeps its value.
        NastavBunku(flg, Radek, Sloupec, stary);
        prepocti();
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    }
}

// A services line computes with the quantity 1 it shows: recomputed by the clerk's edit, the line
// is written with that quantity, not with the one stored.
void frmFaktura::SMnozstvimSluzeb(int Radek)
{
    if (Typ() == "S")
        m_upraveneBunky[TextBunky(flg, Radek, RadekFaktury::Radek).toInt()].insert(Mnozstvi);
}

// The discount step: every live line again with the invoice discount, and the totals.
void frmFaktura::PrepoctiRadky()
{
    for (int r = 0; r < flg->rowCount(); ++r)
        if (Zive(r))
            prepoctiRadek(flg, r, m_slevaOdb);
    flg_RowColChange();
    SpoctiCelkem();
}

void frmFaktura::cmdAdd_Click()
{
    // The limit applies to the line number, not to the count of live lines: deleting a line does
    // not lower m_posledniRadek, so numbers given to deleted lines stay used up while the form is
    // open. This also keeps the edit marks of two lines from mixing.
    if (m_posledniRadek >= 32767) {
        Prompt::MsgBox("Faktura může mít nejvýše 32767 řádků.", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return;
    }
    ++m_posledniRadek;
    const QString typ = Typ();
    QString sazba = "0";
    // Services start with the reduced rate, goods and other types with the standard one; a
    // non-payer or an advance invoice keeps 0, in line with NastavMrizku.
    if (App::PlatceDPH && Druh() != "Z")
        sazba = TextSazby(typ == "S" ? App::SazbaSnizena : App::SazbaZakladni);
    QStringList r(PocetSloupcu, QString(""));   // a new line's texts are empty, not NULL
    r[Mnozstvi] = typ == "S" ? "1,00" : "0,00";
    r[KcMJ] = r[KcSleva] = r[KcDan] = r[Kc] = "0,00";
    r[ProcDane] = sazba;
    // The hidden keys of the line: the invoice it belongs to and the number under which its edited
    // cells are recorded.
    r[RadekFaktury::Inter] = QString::number(m_inter);
    r[Radek] = QString::number(m_posledniRadek);
    PridejRadek(flg, r);
    // The new row is the last one in the grid, so its index is the count less one, also when
    // deleted rows are hidden among the others.
    const int n = flg->rowCount() - 1;
    for (int c : {Mnozstvi, KcMJ, ProcDane})
        flg->item(n, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    flg->setCurrentCell(n, Pozn);
    flg->setFocus();
    m_zmeneno = true;
}

void frmFaktura::cmdDel_Click()
{
    const int r = flg->currentRow();
    // After a deletion the current cell can still lie in the hidden row, for instance when no
    // visible row is above it; the test stops that line from being deleted again.
    if (r < 0 || !Zive(r)) {
        Pipni();
        return;
    }
    if (Prompt::MsgBox("Zrušit řádek " + TextBunky(flg, r, Ident) + "?", Prompt::YesNo, Prompt::NoIcon, windowTitle())
        != Prompt::Yes)
        return;
    // The row is hidden, not removed. ZiveRadky leaves it out, and because the save replaces the
    // stored lines with the live ones, it disappears from the database then and not before.
    flg->setRowHidden(r, true);
    flg->setFocus();
    // The other lines keep their amounts; the totals follow.
    flg_RowColChange();
    SpoctiCelkem();
    // The grid handles an Up key as if the clerk had pressed it, which moves the cursor from the
    // hidden row to a visible one above, if there is one.
    QKeyEvent nahoru(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(flg, &nahoru);
    m_zmeneno = true;
}

// Takes over the discount typed in its box. Besides the loss of focus, the save and both customer
// buttons call it, as a clicked button need not take the focus first. False means the text was
// refused and the previous discount is back in the box; the caller then decides whether to go on.
bool frmFaktura::txtSleva_LostFocus()
{
    // The discount as shown: a stored one outside the range stays; the lines change only with it.
    const std::optional<int> sleva =
        txtSleva->text() == QString::number(m_slevaOdb) ? m_slevaOdb : SlevaZTextu(txtSleva->text());
    if (!sleva) {
        Prompt::MsgBox(ChybaSlevy, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        txtSleva->setText(QString::number(m_slevaOdb));
        return false;
    }
    const bool jina = *sleva != m_slevaOdb;
    // Has to be set before PrepoctiRadky below, which computes the lines from this member and not
    // from the box.
    m_slevaOdb = *sleva;
    txtSleva->setText(QString::number(m_slevaOdb));
    // Leaving the box with the same discount must not touch the lines, whose stored amounts may
    // differ from what the rule would give now.
    if (jina) {
        m_puvodni.Uprav(txtSleva);
        for (int r = 0; r < flg->rowCount(); ++r)
            if (Zive(r))
                SMnozstvimSluzeb(r);
        PrepoctiRadky();
    }
    return true;
}

// Copies all columns of the live lines, hidden columns included, since the save needs the line
// number and the amounts too. Both the check and the save take their lines from here.
QList<QStringList> frmFaktura::ZiveRadky() const
{
    QList<QStringList> radky;
    for (int r = 0; r < flg->rowCount(); ++r)
        if (Zive(r)) {
            QStringList bunky(PocetSloupcu);
            for (int c = 0; c < PocetSloupcu; ++c)
                bunky[c] = TextBunky(flg, r, c);
            radky << bunky;
        }
    return radky;
}

// Checks, reads and saves the form. The outcome is left in m_ulozeno, which is cleared first, so
// each early return counts as not saved for cmdUlozit_Click and cmdOK_Click. Until the database
// call succeeds the edit marks stay untouched, and a refused save can simply be repeated.
void frmFaktura::UlozFakturu()
{
    m_ulozeno = false;
    const QString odmitnuti = KontrolaRadkuFaktury(ZiveRadky());
    if (!odmitnuti.isEmpty()) {
        Prompt::MsgBox(odmitnuti, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return;
    }
    // The discount as its field shows it now, typed and not yet left too.
    if (!txtSleva_LostFocus())
        return;

    HlavickaFaktury h;
    CteniFormulare c;
    h.DVystav = c.Datum(txtDVystaveni, "Datum vystavení");
    h.DDan = c.Datum(txtDUZP, lblDUZP->text());
    h.DSplat = c.Datum(txtDSplatnosti, "Datum splatnosti");
    h.ZalohaKc = c.Castka(txtZalKc, "Zálohová platba");
    // The dates and the advance are read first and judged together here; if one of them cannot be
    // read, the save ends before anything is locked or written.
    if (!c.Precteno(windowTitle()))
        return;
    h.Inter = m_inter;
    // A field not changed is written back as it was read.
    const auto text = [this](const QLineEdit *t) { return m_puvodni.Text(t); };
    // Left without a value under automatic numbering, which is different from an empty text: an
    // empty text would be a number the clerk has deleted.
    if (!App::CislovatFa)
        h.Faktura = text(txtFa);
    h.Ico = text(txtIcoOdb);
    h.Dic = text(txtDicOdb);
    h.Nazev = text(txtNazevOdb);
    h.Jmeno = text(txtJmenoOdb);
    h.Ulice = text(txtUliceOdb);
    h.Mesto = text(txtMestoOdb);
    h.Psc = text(txtPscOdb);
    h.Smlouva = text(txtKSmlouva);
    h.Ks = text(txtKSymbol);
    h.PredUcet = text(txtPU);
    h.Ucet = text(txtU);
    h.KodB = text(txtKU);
    h.Banka = text(txtUstav);
    h.FUhrady = FormaUhrady();
    h.ZpDopravy = text(txtZpDopr);
    h.Prijemce = text(txtPrijemce);
    h.MUrceni = text(txtMUrceni);
    h.Pozn = text(txtPozn);
    // Taken from the member, which the call of txtSleva_LostFocus above has just brought into line
    // with the box.
    h.Sleva = m_slevaOdb;
    h.Zaloha = text(txtZaloha);
    h.Skupina = text(txtSkupina);
    h.TypFa = Typ();
    h.Registrace = lblRegistrace->text();
    h.DruhFa = Druh();
    h.Iban = text(txtIban);
    h.Bic = text(txtBic);
    // An update writes what the clerk edited.
    UpravyFaktury u{ZmenyRadku("F_VyfA", "Inter", m_inter), m_upraveneBunky, m_vsechnyRadky};
    for (const auto &[t, sloupec] : TextovaPole())
        m_puvodni.Zapis(u.Hlavicka, t, t->text());
    m_puvodni.Zapis(u.Hlavicka, txtDVystaveni, DatumDoDb(h.DVystav));
    m_puvodni.Zapis(u.Hlavicka, txtDUZP, DatumDoDb(h.DDan));
    m_puvodni.Zapis(u.Hlavicka, txtDSplatnosti, DatumDoDb(h.DSplat));
    m_puvodni.Zapis(u.Hlavicka, txtZalKc, CastkaDoDb(h.ZalohaKc));
    m_puvodni.Zapis(u.Hlavicka, txtSleva, h.Sleva);
    m_puvodni.Zapis(u.Hlavicka, txtTypFa, h.TypFa);
    m_puvodni.Zapis(u.Hlavicka, txtDruhFa, h.DruhFa);
    m_puvodni.Zapis(u.Hlavicka, txtFUhrady, h.FUhrady);
    QString cislo;
    try {
        // A new invoice is locked as the overview locks one for update, so that no other station
        // opens, issues or deletes it while it is open here.
        if (m_funkce == Rezim::Nova && !m_zamek.vzat()
            && !ZamkniFunkci(m_zamek, QString::number(m_inter), PrehledFaktur::ZamekFaktury))
            return;
        // The leading :: is needed, because inside the class the plain name means this method,
        // which hides the database function.
        cislo = ::UlozFakturu(db(), h, ZiveRadky(), m_funkce == Rezim::Nova, &u);
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Při ukládání údajů došlo k chybě.\n" + e.Description, Prompt::OkOnly, Prompt::Information,
                       windowTitle());
        return;
    }
    // Stands before m_funkce changes below, as it asks whether the invoice was new. An older type
    // such as "K" shows no item and gives an empty letter; m_typUlozeny then keeps "K", which
    // printing falls back on.
    if (m_funkce == Rezim::Nova || m_puvodni.Upraveno(txtTypFa))
        m_typUlozeny = h.TypFa;
    m_puvodni.Ulozeno();
    m_upraveneBunky.clear();
    m_vsechnyRadky = false;
    // The save returns the number as it is stored, which can differ from the box, for example when
    // it was issued meanwhile; the box then shows the stored one.
    if (m_puvodni.Text(txtFa) != cislo)
        m_puvodni.Ukaz(txtFa, cislo, BezMezer(cislo), "Faktura");
    // Only a committed save makes a new invoice a stored one.
    m_funkce = Rezim::Uprava;
    // Cleared after the number is shown, because with manual numbering a change of that box sets
    // the flag again.
    m_zmeneno = false;
    m_ulozeno = true;
}

// Confirms the save and leaves the window open for further work.
void frmFaktura::cmdUlozit_Click()
{
    UlozFakturu();
    if (m_ulozeno)
        ZmenyUlozeny(windowTitle());
}

void frmFaktura::cmdOK_Click()
{
    // A refused or failed save keeps the window open with the clerk's entries in it.
    UlozFakturu();
    if (m_ulozeno)
        ZavriOkno(this);
}

// Gives the stored invoice its number. The change flag and the mode are tested first, since
// VystavFakturu works with the row in the database and knows nothing of what the form shows.
void frmFaktura::cmdVystavit_Click()
{
    if (!txtFa->text().trimmed().isEmpty()) {
        Prompt::MsgBox("Faktura již byla vystavena.", Prompt::OkOnly, Prompt::Information, windowTitle());
        return;
    }
    // A number for an invoice never written would be spent on nothing.
    if (m_zmeneno || m_funkce == Rezim::Nova) {
        Prompt::MsgBox("Před vystavením faktury musí být uloženy údaje.", Prompt::OkOnly, Prompt::Information,
                       windowTitle());
        return;
    }
    if (Prompt::MsgBox("Vystavit fakturu?", Prompt::YesNo, Prompt::NoIcon, windowTitle()) != Prompt::Yes)
        return;
    try {
        // The box is set after the number has been committed; if the call throws, it stays empty
        // and the invoice can be issued again. Under automatic numbering this change does not set
        // m_zmeneno, so the invoice can be printed at once.
        txtFa->setText(QString::number(VystavFakturu(db(), m_inter)));
    } catch (const KelvorError &e) {
        // A number already used this year comes with a message that stands by itself; other
        // failures are introduced as an error of the issue.
        if (e.Number == Chyba::Duplicita)
            Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        else
            Prompt::MsgBox("Při vystavení faktury došlo k chybě! (" + e.Description + ")", Prompt::OkOnly,
                           Prompt::Critical, windowTitle());
    }
}

// An issued invoice: the issue date is required, and the taxable supply date may not come after
// it; one more than 15 days before it is only pointed out. No taxable supply date: nothing to compare.
bool frmFaktura::KontrolaDatTisku()
{
    if (txtDVystaveni->text().trimmed().isEmpty()) {
        Pipni();
        Prompt::MsgBox("Datum vystavení musí být vyplněno.", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return false;
    }
    const std::optional<QDate> vystaveni = DatumPole(txtDVystaveni->text()), duzp = DatumPole(txtDUZP->text());
    // A date that cannot be read, or an empty supply date, leaves nothing to compare and does not
    // stop the print.
    if (!vystaveni || !duzp || !duzp->isValid())
        return true;
    // Supply on 1 March and issue on 17 March are 16 days apart and bring the notice; exactly 15
    // days pass silently. The print goes on either way.
    if (duzp->daysTo(*vystaveni) > 15) {
        Pipni();
        Prompt::MsgBox("UPOZORNĚNÍ: Datum zdanitelného plnění předchází datum vystavení faktury o více jak 15 dní.",
                       Prompt::OkOnly, Prompt::Information, windowTitle());
    }
    // Supply on 5 March with an issue on 3 March stops the print; the same day for both is
    // accepted.
    if (*duzp > *vystaveni) {
        Pipni();
        Prompt::MsgBox("Datum zdanitelného plnění nemůže být vyšší než datum vystavení.", Prompt::OkOnly,
                       Prompt::Exclamation, windowTitle());
        return false;
    }
    return true;
}

void frmFaktura::cmdTisk_Click()
{
    // The report prints the invoice as stored: unsaved changes, or an invoice never saved, would be missing.
    if (m_zmeneno || m_funkce == Rezim::Nova) {
        Prompt::MsgBox("Údaje faktury byly změněny. Uložte změny a tisk opakujte.", Prompt::OkOnly,
                       Prompt::Information, windowTitle());
        return;
    }
    // An invoice without a number is printed without the check of dates, which is meant for issued
    // ones.
    if (!txtFa->text().trimmed().isEmpty() && !KontrolaDatTisku())
        return;
    // The type list shows no item for an older invoice of type "K".
    const QString typ = Typ().isEmpty() ? m_typUlozeny : Typ();
    try {
        // The amount passed on is read back from the label of the total; the test of m_zmeneno
        // above makes sure that no unsaved change is in it.
        TiskniFakturu({m_inter, typ, QVariant(Druh()), txtNazevOdb->text(), txtJmenoOdb->text(), App::PlatceDPH,
                       App::SazbaSnizena, App::SazbaZakladni, TextNaCastku(lblKc->text()), FormaUhrady()},
                      windowTitle());
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
    }
}

// Shows a picker; false, after saying why, when its list cannot be read.
bool frmFaktura::ZobrazVyber(const std::function<void()> &Ukaz)
{
    // The result tells whether the picker could be shown, not whether something was chosen; the
    // callers ask Selected() for that.
    try {
        Ukaz();
        return true;
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return false;
    }
}

void frmFaktura::cmdIco_Click()
{
    frmIco &v = frmIco::Instance();
    v.setSource(this);
    if (!ZobrazVyber([&v] { v.exec(); }))
        return;
    if (v.Selected()) {
        using namespace VyberFirmy;
        const QStringList r = v.Radek();
        txtIcoOdb->setText(r[ICO]);
        // Marks the chosen number as looked up, so that leaving its field does not search again
        // and replace the values just taken over.
        m_hledaneIco = txtIcoOdb->text();
        txtNazevOdb->setText(r[Nazev]);
        txtJmenoOdb->setText(r[Jmeno]);
        txtDicOdb->setText(r[DIC]);
        txtUliceOdb->setText(r[Ulice]);
        txtMestoOdb->setText(r[Mesto]);
        txtPscOdb->setText(r[PSC]);
        // The texts were set by the program and not typed, so the fields are marked as edited
        // explicitly for the save to write them. The discount is missing here because
        // txtSleva_LostFocus marks it if it differs.
        for (QLineEdit *t : {txtIcoOdb, txtNazevOdb, txtJmenoOdb, txtDicOdb, txtUliceOdb, txtMestoOdb, txtPscOdb})
            m_puvodni.Uprav(t);
        // A discount that is not a number counts as 0. The new value goes just into the box:
        // m_slevaOdb has to keep the old one until txtSleva_LostFocus compares them, otherwise the
        // lines would not be recomputed.
        txtSleva->setText(QString::number(CisloPole(r[Sleva]).value_or(0)));
        txtSleva_LostFocus();
    }
    txtKSmlouva->setFocus();
}

void frmFaktura::cmdAddICO_Click()
{
    // The discount as its field shows it, typed and not yet left too.
    if (!txtSleva_LostFocus())
        return;
    // The company is made from the fields as they stand in the form, so corrections typed after
    // the failed look-up are included.
    const Firma f{txtIcoOdb->text(), txtDicOdb->text(), txtNazevOdb->text(), txtJmenoOdb->text(),
                  txtUliceOdb->text(), txtMestoOdb->text(), txtPscOdb->text(), m_slevaOdb};
    try {
        PridejFirmu(db(), f);
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Firmu se nepodařilo uložit.\n" + e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return;
    }
    // Hidden after a success, so the same company is not added twice; after an error the button
    // stays for another attempt.
    cmdAddICO->hide();
    txtKSmlouva->setFocus();
}

void frmFaktura::cmdUcet_Click()
{
    // The list's right edge 445 twips right of the button's left edge, its top below the button.
    const QPoint p = cmdUcet->mapToGlobal(QPoint(0, cmdUcet->height()));
    frmUcet &v = frmUcet::Instance();
    if (!ZobrazVyber([&] { v.ZobrazUcty(this, true, p.x() + tw(445), p.y(), true); }))
        return;
    if (v.Selected()) {
        using namespace VyberUctu;
        const QStringList r = v.Radek();
        // All six parts are replaced together, the hidden IBAN and BIC too, so that the invoice
        // does not mix two accounts.
        txtPU->setText(r[PredUcet]);
        txtU->setText(r[Ucet]);
        txtKU->setText(r[KodB]);
        txtUstav->setText(r[Banka]);
        txtIban->setText(r[Iban]);
        txtBic->setText(r[Bic]);
        for (QLineEdit *t : {txtPU, txtU, txtKU, txtUstav, txtIban, txtBic})
            m_puvodni.Uprav(t);
        // Needed here because the account boxes are not connected to the change signal; without it
        // the window would allow printing with the new account unsaved.
        m_zmeneno = true;
    }
    txtKSmlouva->setFocus();
}

void frmFaktura::txtIcoOdb_LostFocus()
{
    // Only a number typed since the last look-up: it would overwrite hand edits and views.
    if (m_funkce == Rezim::Prohlizeni || txtIcoOdb->text() == m_hledaneIco)
        return;
    // Remembered before the search and the question, so that a number not found is asked about
    // once and not on each later leaving of the field.
    m_hledaneIco = txtIcoOdb->text();
    if (m_hledaneIco.trimmed().isEmpty())
        return;
    const std::optional<QVariantMap> o = NajdiOdberatele(db(), m_hledaneIco);
    if (!o) {
        if (Prompt::MsgBox("IČO nebylo nalezeno v seznamu firem. Budete chtít přidat novou firmu?", Prompt::YesNo,
                           Prompt::NoIcon, windowTitle()) == Prompt::Yes)
            cmdAddICO->show();
        return;
    }
    txtIcoOdb->setText(hodnota(*o, "ico"));
    // The list may hold the number in another form than it was typed; remembering that form keeps
    // the next leaving of the field from searching again.
    m_hledaneIco = txtIcoOdb->text();
    txtDicOdb->setText(hodnota(*o, "dic"));
    txtNazevOdb->setText(hodnota(*o, "nazev"));
    txtJmenoOdb->setText(hodnota(*o, "jmeno"));
    txtUliceOdb->setText(hodnota(*o, "ulice"));
    txtMestoOdb->setText(hodnota(*o, "mesto"));
    txtPscOdb->setText(hodnota(*o, "psc"));
    for (QLineEdit *t : {txtIcoOdb, txtNazevOdb, txtJmenoOdb, txtDicOdb, txtUliceOdb, txtMestoOdb, txtPscOdb, txtSleva})
        m_puvodni.Uprav(t);
    m_slevaOdb = o->value("sleva").toInt();
    txtSleva->setText(QString::number(m_slevaOdb));
    txtKSmlouva->setFocus();
}

// Applies a newly chosen type, after a question if data in the lines would be lost. Choosing the
// type already in force does nothing, so the lines are not recomputed or marked.
void frmFaktura::txtTypFa_Click()
{
    if (!Nacteno())
        return;
    const QString novy = Typ();
    if (novy == m_puvodniTyp)
        return;
    bool ptat = false;
    // From goods to services the question comes as soon as the grid has a row, since quantities
    // will be overwritten. Towards another type it comes when a live name is longer than 70
    // characters and would be cut.
    for (int r = 0; r < flg->rowCount() && !ptat; ++r)
        ptat = novy == "S" ? m_puvodniTyp == "Z" : Zive(r) && TextBunky(flg, r, Pozn).size() > 70;
    if (ptat && Prompt::MsgBox("Některé údaje v řádcích faktury budou smazány. Pokračovat?", Prompt::YesNo,
                               Prompt::NoIcon, windowTitle()) != Prompt::Yes) {
        // Setting the index from code does not send activated, so this return to the old type does
        // not enter the handler again.
        txtTypFa->setCurrentIndex(polozka(txtTypFa, m_puvodniTyp));
        return;
    }
    m_puvodniTyp = novy;
    NastavMrizku();
    // The new type may alter names, quantities, rates and amounts in all lines, so the save is
    // told to write all cells instead of the marked ones.
    m_vsechnyRadky = true;
    m_zmeneno = true;
}

void frmFaktura::txtDruhFa_Click()
{
    // The cells the layout changes (a rate zeroed) are written; the kind already shown changes
    // none, and another tool's values in the lines stay.
    const QList<QStringList> pred = RadkyTabulky(flg);
    NastavMrizku();
    const QList<QStringList> po = RadkyTabulky(flg);
    // Comparing the grid before and after finds the changed cells: going from an ordinary to an
    // advance invoice turns a rate of 21 into 0, and that cell is marked under its line number.
    // NastavMrizku adds and removes no rows, so equal indexes mean the same line.
    for (qsizetype r = 0; r < po.size(); ++r)
        for (int c = 0; c < PocetSloupcu; ++c)
            if (po[r].value(c) != pred.value(r).value(c))
                m_upraveneBunky[po[r].value(RadekFaktury::Radek).toInt()].insert(c);
    m_zmeneno = true;
}

void frmFaktura::Form_Activate()
{
    // Under automatic numbering the number box is read-only, so work starts at the type.
    if (App::CislovatFa && m_funkce != Rezim::Prohlizeni)
        txtTypFa->setFocus();
}

bool frmFaktura::eventFilter(QObject *o, QEvent *e)
{
    // Focus lost because another window became active is ignored; otherwise switching to another
    // program would check or rewrite a half-typed value.
    if (e->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(e)->reason() != Qt::ActiveWindowFocusReason) {
        if (o == txtDVystaveni || o == txtDUZP || o == txtDSplatnosti) {
            auto *t = static_cast<QLineEdit *>(o);
            t->setText(DatumFaktury(t->text()));
        } else if (o == txtSleva) {
            // The result is not used: after a refused discount the old one is back in the box, and
            // the focus may move on.
            txtSleva_LostFocus();
        } else if (o == txtIcoOdb) {
            txtIcoOdb_LostFocus();
        } else if (o == txtZalKc) {
            try {
                txtZalKc->setText(ZalohaZTextu(txtZalKc->text()));
            } catch (const KelvorError &chyba) {
                // Returns the advance to what it was when the field was entered; the value is
                // restored before the message is shown.
                txtZalKc->setText(m_zaloha);
                Prompt::MsgBox(chyba.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
            }
        }
    } else if (o == txtZalKc && e->type() == QEvent::FocusIn
               && static_cast<QFocusEvent *>(e)->reason() != Qt::ActiveWindowFocusReason) {
        // Remembers the text on entry as the value to fall back on. Coming back from another
        // window does not count as an entry, so a half-typed text does not replace it.
        m_zaloha = txtZalKc->text();
    } else if (o == txtIcoOdb && e->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(e)->key() == Qt::Key_PageDown && cmdIco->isVisible()) {
        // Page Down opens the customer list just as its button does. The key is then consumed; the
        // other events go on to the fields, which need them for their own handling of focus.
        cmdIco_Click();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Gives back the lock, whether it was taken over through setZamek or taken by the first save, so
// that other stations can open the invoice again.
void frmFaktura::UvolniZamek()
{
    m_zamek.vrat();
}
