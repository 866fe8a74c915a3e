/*
 * Lists receipts and refunds together in one grid, for one contract or for a whole tour, and
 * starts the recording, cancelling and printing of payments from it. The mode and the key must be
 * set before Form_Load runs, because it derives the tour and customer keys from them and lays out
 * the columns. Rows then travel from Prikaz through NaplnPrehled into the grid, and the button
 * handlers read the cells back through sloupec. The selection kept in m_podminka applies to every
 * refill. After recording or cancelling, both the grid and the header figures are read again.
 */
#include "frmPlatby.h"
#include "core/data/HodnotyDb.h"
#include "core/data/CteniPoli.h"
#include "core/data/Castky.h"
#include "core/data/Database.h"
#include "mainwindow/Tisk.h"
#include "gridcontrol/KelvorEdit.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/Prava.h"
#include "PrehledPlateb.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "helpers/SqlText.h"
#include "mainwindow/Registr.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "StornoPlatby.h"
#include "TiskDokladu.h"
#include "gridcontrol/Tlacitko.h"
#include "mainwindow/HlavniOkno.h"
#include "mainwindow/Nabidka.h"
#include "frmPlatba.h"
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

using S = frmPlatby;

// The data fields name the receipt table in both parts of the statement: the refund part reads
// its table under that name, so one condition of the grid selects receipts and refunds alike.
const SloupecMrizky Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "F_PrijDokl.Inter", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"InterS", 0, Zarovnani::Skryty, "F_PrijDokl.InterS", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"Typ", 950, Zarovnani::Vlevo, "F_PrijDokl.Typ", TypSloupce::Text, 1},
    {"Doklad", 950, Zarovnani::Vlevo, "F_PrijDokl.doklad", TypSloupce::Text, 25},
    {"Var.symbol", 1200, Zarovnani::Vlevo, "F_PrijDokl.VS", TypSloupce::Text, 10},
    {"Datum", 1100, Zarovnani::Vlevo, "F_PrijDokl.datum", TypSloupce::Datum, 10},
    {"Název", 2000, Zarovnani::Vlevo, "F_PrijDokl.Nazev", TypSloupce::Text, 25},
    {"Jméno", 2000, Zarovnani::Vlevo, "F_PrijDokl.Jmeno", TypSloupce::Text, 25},
    {"Platba", 1000, Zarovnani::Vpravo, "F_PrijDokl.Kc", TypSloupce::Cislo, 8},
    {"Smlouva", 2000, Zarovnani::Vlevo, "K_Smlouva.Ident", TypSloupce::Text, 25},
    {"Ze dne", 1100, Zarovnani::Vlevo, "K_Smlouva.datum", TypSloupce::Datum, 10},
    {"Cena", 1000, Zarovnani::Vpravo, "K_Smlouva.Cena", TypSloupce::Cislo, 8},
    {"Záloha", 1000, Zarovnani::Vpravo, "K_Smlouva.ZalohaKc", TypSloupce::Cislo, 8},
    {"Platby", 1000, Zarovnani::Vpravo, "K_Smlouva.Platba", TypSloupce::Cislo, 8},
    {"Doplatek", 1000, Zarovnani::Vpravo, "K_Smlouva.DoplatekKc", TypSloupce::Cislo, 8},
    {"Poznámka", 3000, Zarovnani::Vlevo, "F_PrijDokl.Pozn", TypSloupce::Text, 50},
};
// Sloupce is indexed by the enum Sloupec, so its entries must stand in the enum's order; the
// assertion checks their number only. A new column needs its place in both.
static_assert(std::size(Sloupce) == S::PocetSloupcu);

// The columns of the contract mode, in its order.
const S::Sloupec SloupceSmlouvy[] = {S::Inter, S::Typ, S::Doklad, S::VS, S::Datum, S::Nazev, S::Jmeno, S::Platba,
                                     S::Poznamka};

// A null becomes an empty cell.
QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A null amount leaves the cell empty, so it can be told from an amount that was stored.
QString castka(const QVariant &v)
{
    return v.isNull() ? QString() : Currency::fromVariant(v).toText();
}

// The document number as shown: -1 gives "Bez dokl.", 0 gives "Var.symb.", 125 gives "125", and
// null or any other negative number gives an empty cell. cmpTisk_Click reads this text back as a
// number to decide whether there is a document to print.
QString doklad(const QVariant &v)
{
    if (v.isNull())
        return {};
    const int n = v.toInt();
    return n == -1 ? "Bez dokl." : n == 0 ? "Var.symb." : n > 0 ? QString::number(n) : QString();
}

} // namespace

frmPlatby::frmPlatby(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmPlatby");
    setWindowTitle("Platby zákazníků");
    // A display box: the text can be clicked into and copied, but the Tab key passes it by.
    auto box = [](QWidget *rodic, const char *jmeno, int sirka) {
        auto *t = new QLineEdit(rodic);
        t->setObjectName(jmeno);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::ClickFocus);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        t->setMinimumWidth(tw(sirka));
        return t;
    };
    auto ramec = [this](const char *jmeno) {
        auto *f = new QFrame(this);
        f->setObjectName(jmeno);
        return f;
    };
    fraTopL = ramec("fraTopL");
    fraTopR = ramec("fraTopR");
    fraTopL->setFrameShape(QFrame::StyledPanel);
    fraTopR->setFrameShape(QFrame::StyledPanel);
    txtStat = box(fraTopL, "txtStat", 1095);
    txtNazevStatu = box(fraTopL, "txtNazevStatu", 5715);
    txtKod = box(fraTopL, "txtKod", 1095);
    txtNazev = box(fraTopL, "txtNazev", 5715);
    cmbZakaznik = new QComboBox(fraTopL);
    cmbZakaznik->setObjectName("cmbZakaznik");
    auto *gl = new QGridLayout(fraTopL);
    gl->addWidget(new QLabel("Stát", fraTopL), 0, 0);
    gl->addWidget(txtStat, 0, 1);
    gl->addWidget(txtNazevStatu, 0, 2);
    gl->addWidget(new QLabel("Zájezd", fraTopL), 1, 0);
    gl->addWidget(txtKod, 1, 1);
    gl->addWidget(txtNazev, 1, 2);
    gl->addWidget(new QLabel("Zákazník", fraTopL), 2, 0);
    gl->addWidget(cmbZakaznik, 2, 1, 1, 2);
    gl->setColumnStretch(2, 1);

    txtCena = box(fraTopR, "txtCena", 1005);
    txtZaloha = box(fraTopR, "txtZaloha", 1005);
    txtZaplaceno = box(fraTopR, "txtZaplaceno", 1005);
    txtNedoplatek = box(fraTopR, "txtNedoplatek", 1005);
    // palette() returns a constant reference, so a copy is changed and set back; only the text
    // colour differs from the other boxes.
    QPalette cervena = txtNedoplatek->palette();
    cervena.setColor(QPalette::Text, Qt::red);
    txtNedoplatek->setPalette(cervena);
    auto *gr = new QGridLayout(fraTopR);
    int r = 0;
    // The label and its box share row r, which moves on only with the box: "Cena" lands in row 0,
    // "Nedoplatek" in row 3.
    for (auto [text, t] : {std::pair{"Cena", txtCena}, {"Záloha", txtZaloha}, {"Zaplaceno", txtZaplaceno},
                           {"Nedoplatek", txtNedoplatek}}) {
        t->setAlignment(Qt::AlignRight);
        gr->addWidget(new QLabel(text, fraTopR), r, 0);
        gr->addWidget(t, r++, 1);
    }

    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(true);

    fraLBtn = RamTlacitek("fraLBtn");
    FraRBtn = RamTlacitek("FraRBtn");
    auto tlacitko = [](QFrame *f, const char *jmeno, const QString &text, const QString &tip) {
        QPushButton *b = Tlacitko(f->layout(), jmeno, text, tip);
        // Never narrower than its caption: a set minimum size lets the layout squeeze it below.
        b->setMinimumSize(b->sizeHint().expandedTo(QSize(tw(1185), tw(585))));
        return b;
    };
    cmdNewPD = tlacitko(fraLBtn, "cmdNewPD", "Příjmový doklad", "Navedení nového příjmového dokladu");
    cmdNewVD = tlacitko(fraLBtn, "cmdNewVD", "Výdajový doklad", "Navedení nového výdajového dokladu");
    cmdNewFA = tlacitko(fraLBtn, "cmdNewFA", "Platba &bankou", "Navedení nové platby přes banku");
    cmdNewBez = tlacitko(fraLBtn, "cmdNewBez", "Bez dokladu", "Nové platba bez dokladu");
    cmdStorno = tlacitko(fraLBtn, "cmdStorno", "&Zrušit platbu", "Stornování/zrušení platby");
    cmpTisk = tlacitko(FraRBtn, "cmpTisk", "&Tisk PD/VD", "Tisk příjmového dokladu");
    cmdTiskP = tlacitko(FraRBtn, "cmdTiskP", "T&isk", "Tisk přehledu dokladů");
    cmdEnd = tlacitko(FraRBtn, "cmdEnd", "&Konec", "Ukončení přehledu");

    auto *horni = new QHBoxLayout;
    horni->addWidget(fraTopL, 1);
    horni->addWidget(fraTopR);
    auto *dolni = new QHBoxLayout;
    dolni->addWidget(fraLBtn);
    dolni->addStretch();
    dolni->addWidget(FraRBtn);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(horni);
    lay->addWidget(PEdit, 1);
    lay->addLayout(dolni);
    resize(tw(10815), tw(6825));

    // The four buttons differ only in the kind of payment, which goes unchanged to
    // frmPlatba::Zaplat.
    connect(cmdNewPD, &QPushButton::clicked, this, [this] { cmdNew_Click("P"); });
    connect(cmdNewVD, &QPushButton::clicked, this, [this] { cmdNew_Click("V"); });
    connect(cmdNewFA, &QPushButton::clicked, this, [this] { cmdNew_Click("F"); });
    connect(cmdNewBez, &QPushButton::clicked, this, [this] { cmdNew_Click("B"); });
    connect(cmdStorno, &QPushButton::clicked, this, &frmPlatby::cmdStorno_Click);
    connect(cmpTisk, &QPushButton::clicked, this, &frmPlatby::cmpTisk_Click);
    connect(cmdTiskP, &QPushButton::clicked, this, &frmPlatby::cmdTiskP_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    // activated comes only from a choice made by the user, so the preselection in Form_Load does
    // not pass through here. The key stored is the payer that cmdNew_Click hands over.
    connect(cmbZakaznik, &QComboBox::activated, this,
            [this](int i) { InterZakaznika = cmbZakaznik->itemData(i).toInt(); });
    connect(PEdit, &KelvorEdit::RowChange, this, &frmPlatby::PEdit_RowChange);
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmPlatby::Vybrano);
    connect(PEdit, &KelvorEdit::Refresh, this, &frmPlatby::ObnovPrehled);
}

// In the tour mode the enum value is the grid column. The contract mode lacks InterS, so the
// columns behind it move one to the left: Typ goes from 2 to 1, Platba from 8 to 7. Poznamka, 15
// in the enum, is the last of nine and gets 8. Ask only for columns listed in SloupceSmlouvy in
// that mode, and change both together.
int frmPlatby::sloupec(Sloupec s) const
{
    if (m_funkce == Platby::Rezim::Zajezdu)
        return s;
    return s == Inter ? 0 : s == Poznamka ? 8 : s - 1;
}

// Builds one select for receipts and one for refunds and joins them by "union all", which keeps
// rows that happen to be equal. Each part has one placeholder for the key, which is why Klice
// gives the same key twice.
QString frmPlatby::Prikaz(const QString &Podminka, bool Razeni) const
{
    const bool zajezd = m_funkce == Platby::Rezim::Zajezdu;
    // Wraps the table in a subselect that adds the constant type letter. The order of the selected
    // fields matters, as NaplnPrehled reads them by position: 0 to 9 in both modes, 10 to 15 only
    // for a tour.
    auto cast = [&](const char *typ, const char *tabulka) {
        QString s = "select F_PrijDokl.Typ, F_PrijDokl.Inter as Inter, F_PrijDokl.InterS, F_PrijDokl.Doklad as Doklad, F_PrijDokl.VS, "
                    "F_PrijDokl.Datum as Datum, F_PrijDokl.Nazev, F_PrijDokl.Jmeno, F_PrijDokl.Kc, F_PrijDokl.Pozn";
        if (zajezd)
            s += ", K_Smlouva.Ident as Smlouva, K_Smlouva.Datum as ZeDne, K_Smlouva.Cena, K_Smlouva.ZalohaKc, "
                 "K_Smlouva.Platba, K_Smlouva.DoplatekKc";
        s += QString(" from (select '%1' as Typ, Inter, InterS, InterZ, Doklad, VS, Datum, Nazev, Jmeno, Kc, Pozn "
                     "from %2) F_PrijDokl")
                 .arg(typ, tabulka);
        // The left join keeps a payment in the tour's list even when its contract is not found;
        // its contract columns are then null and stay empty.
        s += zajezd ? " left join K_Smlouva on F_PrijDokl.InterS=K_Smlouva.Inter where F_PrijDokl.InterZ=?"
                    : " where F_PrijDokl.InterS=?";
        // The parentheses keep an "or" inside the condition from reaching past the key, which
        // would bring in payments of other contracts or tours.
        if (!Podminka.isEmpty())
            s += " and (" + Podminka + ")";
        return s;
    };
    QString s = cast("P", "F_PrijDokl") + " union all " + cast("V", "F_VydDokl");
    // The order applies to the whole union, so it can use only names of the result columns, hence
    // the aliases in the select. Smlouva exists only in the tour mode.
    if (Razeni)
        s += zajezd ? SeradPodle({"Smlouva", "Datum", "Doklad", "Inter"}) : SeradPodle({"Datum", "Doklad", "Inter"});
    return s;
}

// Resolves the keys first, then fills the header, sets up the grid and loads it. For a contract
// InterPlatby is the contract's key, and the tour and the customer are read from its record; if
// there is no such record, both keep their former values and loading goes on.
bool frmPlatby::Form_Load()
{
    Database &d = db();
    if (m_funkce == Platby::Rezim::Smlouvy) {
        QSqlQuery s = d.OpenRecordset("select InterZ, InterZak from K_Smlouva where Inter=?", {InterPlatby});
        if (s.next()) {
            InterZajezdu = s.value(0).toInt();
            InterZakaznika = s.value(1).toInt();
        }
        s.finish();
        ZobrazSmlouvu(InterPlatby);
        QSqlQuery c = d.OpenRecordset("select F_Zakaz.Inter, F_Zakaz.Titul, F_Zakaz.Prijmeni, F_Zakaz.Jmeno, "
                                      "F_Zakaz.RCislo from K_SmlouvaCestujici join F_Zakaz on "
                                      "K_SmlouvaCestujici.InterZak=F_Zakaz.Inter where K_SmlouvaCestujici.Inter=? "
                                      "order by K_SmlouvaCestujici.Poradi",
                                      {InterPlatby});
        // Every item carries the traveller's key as its data; the preselection below searches by
        // it and the activated handler reads it. When the contract holder is not among the
        // travellers, findData gives -1 and the box shows no choice, while InterZakaznika still
        // holds the contract holder.
        while (c.next()) {
            const QString titul = c.value(1).toString().trimmed().isEmpty() ? QString() : c.value(1).toString() + " ";
            cmbZakaznik->addItem(titul + c.value(2).toString() + " " + c.value(3).toString() + "  ("
                                     + c.value(4).toString() + ")",
                                 c.value(0).toInt());
        }
        // The contract holder pays unless the user chooses another traveller.
        cmbZakaznik->setCurrentIndex(cmbZakaznik->findData(InterZakaznika));
        ZobrazZajezd(InterZajezdu);
    } else {
        // The tour is the one given: its payments, its header and its overview print.
        InterZajezdu = InterPlatby;
        ZobrazZajezd(InterZajezdu);
        // Recording and cancelling work with InterPlatby as the key of a contract; here it is the
        // key of a tour, so those buttons must not be reachable.
        for (QPushButton *b : {cmdNewPD, cmdNewVD, cmdNewFA, cmdNewBez, cmdStorno})
            b->hide();
        // Without a main window the size from the constructor stays.
        if (QWidget *m = HlavniOkno::Okno())
            resize(m->size() - QSize(tw(150), tw(150)));
    }
    PEdit->SetData(d.connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, 1);
    PEdit->setEdited(2);
    // The grid's menu shares both the action and the condition with the button cmpTisk, so the two
    // stay in step.
    Nabidky::Mrizka(*PEdit, {{{}, "Tisk příjmového dokladu", [this] { cmpTisk_Click(); }, {}, LzeTisknoutDoklad}});
    cmpTisk->setEnabled(LzeTisknoutDoklad());
    // The columns must be set before the rows, which are delivered in the order of the mode's
    // columns.
    NastavSloupce();
    NaplnPrehled();
    // Comes after the fill because it depends on the row count. Rows() includes the heading, so
    // more than 1 means at least one payment. For a contract the button is enabled even with an
    // empty list, and cmdTiskP_Click answers with a beep.
    cmdTiskP->setEnabled(Tisk::LzeDokument() && (m_funkce == Platby::Rezim::Smlouvy || PEdit->Rows() > 1));
    return true;
}

// The contract mode picks its definitions from the full table, so captions and data fields are
// kept in one place. The narrower width of 2000 instead of 3000 is meant for the note, which has
// to stay last in SloupceSmlouvy.
void frmPlatby::NastavSloupce()
{
    if (m_funkce == Platby::Rezim::Zajezdu) {
        DefinujSloupce(*PEdit, Sloupce, {});
    } else {
        std::vector<SloupecMrizky> s;
        for (Sloupec c : SloupceSmlouvy)
            s.push_back(Sloupce[c]);
        s.back().Width = 2000;
        DefinujSloupce(*PEdit, s, {});
    }
}

// An unknown tour leaves the boxes as they are. The state's name is looked up by the code just put
// into txtStat, so that box has to be filled first.
void frmPlatby::ZobrazZajezd(int InterZ)
{
    QSqlQuery z = db().OpenRecordset("select Stat, Ident, Nazev from K_Katalog where Inter=?", {InterZ});
    if (!z.next())
        return;
    txtStat->setText(z.value(0).toString());
    txtKod->setText(z.value(1).toString());
    txtNazev->setText(z.value(2).toString());
    txtNazevStatu->setText(db().Scalar("select Popis from K_Staty where Stat=?", {txtStat->text()}).toString());
}

// The price shown is Cena less ProvizeCK, and the arrears are that price less the payments: 10000
// with 1000 of ProvizeCK and 4000 paid shows 9000, 4000 and 5000. An overpaid contract shows
// negative arrears. The grid's column Cena holds the stored price without the deduction, so the
// two can differ. When the contract is not found, the former figures stay.
bool frmPlatby::ZobrazSmlouvu(int InterS)
{
    QSqlQuery q = db().OpenRecordset("select Cena, ProvizeCK, ZalohaKc, Platba from K_Smlouva where Inter=?", {InterS});
    if (!q.next())
        return false;
    const Currency cena = Currency::fromVariant(q.value(0)) - Currency::fromVariant(q.value(1));
    const Currency platba = Currency::fromVariant(q.value(3));
    txtCena->setText(cena.toText());
    txtZaloha->setText(Currency::fromVariant(q.value(2)).toText());
    txtZaplaceno->setText(platba.toText());
    txtNedoplatek->setText((cena - platba).toText());
    return true;
}

// Reloads the grid under the selection in force. In the tour mode it also brings the header into
// line; in the contract mode the callers that change payments call ZobrazSmlouvu themselves.
void frmPlatby::NaplnPrehled()
{
    QSqlQuery q = db().OpenRecordset(Prikaz(m_podminka, true), Klice());
    const bool zajezd = m_funkce == Platby::Rezim::Zajezdu;
    // Read before the fill, which replaces the rows it is taken from.
    const int k = KlicRadku(*PEdit);
    NaplnMrizku(*PEdit, q, [zajezd](const QSqlQuery &q) {
        // The row is first built in the enum's order, whatever the order of the statement: Typ is
        // its field 0 but grid column 2, Inter its field 1 but column 0.
        QStringList r(PocetSloupcu);
        r[Typ] = text(q.value(0));
        r[Inter] = text(q.value(1));
        r[InterS] = text(q.value(2));
        r[Doklad] = doklad(q.value(3));
        r[VS] = text(q.value(4));
        r[Datum] = DatumZDat(q.value(5));
        r[Nazev] = text(q.value(6));
        r[Jmeno] = text(q.value(7));
        r[Platba] = castka(q.value(8));
        r[Poznamka] = text(q.value(9));
        // Must return before the fields 10 to 15 are read, since the contract's statement does not
        // select them. The short row follows SloupceSmlouvy, the same list that defined the
        // columns.
        if (!zajezd) {
            QStringList s;
            for (Sloupec c : SloupceSmlouvy)
                s << r[c];
            return RadekMrizky(s);
        }
        r[Smlouva] = text(q.value(10));
        r[ZeDne] = DatumZDat(q.value(11));
        r[Cena] = castka(q.value(12));
        r[Zaloha] = castka(q.value(13));
        r[Platby] = castka(q.value(14));
        r[Doplatek] = castka(q.value(15));
        return RadekMrizky(r);
    });
    // No column is fixed and the first ones are hidden keys: the cursor goes to the first shown one.
    if (k < 1 && PEdit->Rows() > 1)
        PEdit->setFirstCol(0);
    // The refill may put another payment under the cursor, so the header is set explicitly.
    if (zajezd)
        PEdit_RowChange();
}

void frmPlatby::PEdit_RowChange()
{
    // In a tour the header follows the contract of the current payment.
    if (m_funkce != Platby::Rezim::Zajezdu || PEdit->Row() < 1 || PEdit->Row() >= PEdit->Rows())
        return;
    // The enum value serves as the column directly, because this point is reached only in the tour
    // mode.
    Proved([this] { ZobrazSmlouvu(PEdit->TMatrix(PEdit->Row(), InterS).toInt()); });
}

void frmPlatby::ObnovPrehled()
{
    Proved([this] { NaplnPrehled(); });
}

// The statement is passed without its order, and the grid is refilled through NaplnPrehled. That
// method builds its statement from m_podminka, so a selection stays in force through later
// refreshes, new payments and cancellations.
void frmPlatby::Vybrano(QString &cWhere)
{
    VyberPodminkou(cWhere, m_podminka, [this](const QString &w) { return Prikaz(w, false); }, Klice(),
                   [this] { NaplnPrehled(); });
}

// Needs the right "mnuAktPD". InterPlatby is passed as the contract, so this is for the contract
// mode only.
void frmPlatby::cmdNew_Click(const QString &Typ)
{
    if (!Prava::Pristup("mnuAktPD"))
        return;
    {
        // The inner block destroys the dialog before the reload. Zaplat does not report whether a
        // payment was saved, so the header and the grid are read again in either case.
        frmPlatba f(this);
        f.Zaplat(InterPlatby, InterZakaznika, Typ);
    }
    Proved([this] {
        ZobrazSmlouvu(InterPlatby);
        NaplnPrehled();
    });
}

void frmPlatby::cmdStorno_Click()
{
    // Every type other than "P" counts as an expenditure document. With no payment in the grid the
    // cell is not read and the kind stays a receipt.
    const bool vydaj = PEdit->Rows() > 1 && PEdit->TMatrix(PEdit->Row(), sloupec(Typ)) != "P";
    // The first text is for the last document of its series, which can be removed; the second is
    // for cancelling a document by a counter-entry number "č.". The final function runs the reload
    // of the grid and the contract's figures.
    StornoPlatby(this, *PEdit, vydaj ? DruhDokladu::Vydajovy : DruhDokladu::Prijmovy,
                 {"Doklad je poslední v řadě a může být zrušen. Zrušit doklad č.", "Stornovat doklad č."}, [this] {
                     NaplnPrehled();
                     ZobrazSmlouvu(InterPlatby);
                 });
}

// Prints by the tour's key in both modes, so from a contract it is still the overview of the
// contract's tour; neither the contract nor the grid's selection is passed on.
void frmPlatby::cmdTiskP_Click()
{
    if (PEdit->Rows() < 2) {
        Pipni();
        return;
    }
    Proved([&] { Tisk::Dokument(Dokument::Platby, InterZajezdu); });
}

void frmPlatby::cmpTisk_Click()
{
    const int r = PEdit->Row();
    // The row count is tested first, so no cell is read from an empty grid. Only a document with a
    // number above zero is printed; payments shown as "Bez dokl." or "Var.symb." have none.
    if (PEdit->Rows() < 2 || TextNaCastku(PEdit->TMatrix(r, sloupec(Doklad))) <= Currency()) {
        Pipni();
        return;
    }
    const DruhDokladu druh = PEdit->TMatrix(r, sloupec(Typ)) == "P" ? DruhDokladu::Prijmovy : DruhDokladu::Vydajovy;
    // Inter is column 0 in both modes and needs no sloupec, unlike Platba. The amount is taken
    // from the text of the grid, not read again from the database.
    Proved([&] { TiskniDoklad(druh, PEdit->TMatrix(r, Inter).toInt(), TextNaCastku(PEdit->TMatrix(r, sloupec(Platba)))); });
}
