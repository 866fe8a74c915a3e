/*
 * Turns the typed name, birth date and birth number into an SQL condition and lists the matching
 * F_Zakaz customers in the grid. PodminkaHledani builds the condition, cmdVyber_Click keeps it in
 * Podminka and joins it with the kind filter PodminkaDruh into m_sql, and NactiData runs m_sql and
 * fills the grid. A selection made in the grid rebuilds m_sql from the same two conditions plus
 * its own. setFunkce must come before a search, as it sets the kind filter that opens the where
 * clause.
 */
#include "frmNajdiZakaznika.h"
#include <QHash>
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "KartaZakaznika.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Prompt.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "SloupceZakazniku.h"
#include "helpers/SqlText.h"
#include "helpers/CteniBunek.h"
#include "gridcontrol/Tlacitko.h"
#include "customers/data/Zakaznici.h"
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace SeznamZakazniku;

namespace {
// A name typed with "*" is a pattern, else the whole name.
QString jmenoRovno(const char *Sloupec, const QString &Text)
{
    return LikeCz(Sloupec, Text, Text.contains('*') ? LikeShoda::Vzor : LikeShoda::Presne);
}
// The condition of the last search of each kind. The main window holds one search window of
// each kind for the whole session; the condition stays with it when its window closes, so a
// grid selection after reopening still narrows that search.
QHash<int, QString> &posledniPodminky()
{
    // Created at the first call and shared by all windows; the key is the Funkce number. It is
    // handed out by reference, so the destructor's insert reaches the next window's setFunkce.
    static QHash<int, QString> podminky;
    return podminky;
}

} // namespace

// Each filled field adds one part. With "Nov*" and 5.3.1980 the result is a pattern on prijmeni, "
// AND ", then (datnarozeni >= 5.3.1980 AND datnarozeni < 6.3.1980). The values become part of the
// statement's text rather than bound parameters, so each must pass through LikeCz or CSQL.
QString PodminkaHledani(const QString &Prijmeni, const QString &Jmeno, const QString &Narozeni, const QString &RCislo)
{
    QStringList casti;
    if (!Prijmeni.trimmed().isEmpty())
        casti << jmenoRovno("prijmeni", Prijmeni);
    if (!Jmeno.trimmed().isEmpty())
        casti << jmenoRovno("jmeno", Jmeno);
    if (!Narozeni.trimmed().isEmpty()) {
        const QDate den = TextNaDatum(Narozeni.trimmed());
        if (!den.isValid())
            throw KelvorError(Chyba::Neplatne, "frmNajdiZakaznika", "Datum narození „" + Narozeni + "“ není platné datum.");
        // The whole day, whatever time a date carries.
        casti << "(datnarozeni >= " + CSQL(den) + " AND datnarozeni < " + CSQL(den.addDays(1)) + ")";
    }
    if (!RCislo.trimmed().isEmpty())
        casti << "rcislo = " + CSQL(RCislo);
    // Joining an empty list gives "", which the callers take as no narrowing.
    return casti.join(" AND ");
}

frmNajdiZakaznika::frmNajdiZakaznika(QWidget *parent)
    : Registr(parent)
{
    setObjectName("frmNajdiZakaznika");
    setWindowTitle("Přehled zákazníků");
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(true);
    for (QPushButton *b : {cmdOK, cmdSave, cmdRef})
        b->hide();
    cmdEnd->setToolTip("Ukončení práce v evidenci zákazníků");

    fraTxt = new QGroupBox("Vyhledání zákazníků", this);
    fraTxt->setObjectName("fraTxt");
    fraTxtIn = new QWidget(fraTxt);
    fraTxtIn->setObjectName("fraTxtIn");
    // Puts a label above its field and adds the pair to Lay. A positive Sirka fixes the width with
    // stretch 0; with 0, as for the surname, the field gets stretch 1 and takes the room left
    // over.
    auto pole = [](QWidget *Rodic, const char *Jmeno, const QString &Popis, const QString &Tip, QBoxLayout *Lay, int Sirka) {
        auto *sl = new QVBoxLayout;
        auto *l = new QLabel(Popis, Rodic);
        auto *t = new QLineEdit(Rodic);
        t->setObjectName(Jmeno);
        t->setToolTip(Tip);
        l->setBuddy(t);
        if (Sirka > 0)
            t->setFixedWidth(Sirka);
        sl->addWidget(l);
        sl->addWidget(t);
        Lay->addLayout(sl, Sirka > 0 ? 0 : 1);
        return t;
    };
    auto *horni = new QHBoxLayout(fraTxt);
    auto *vnitrni = new QHBoxLayout(fraTxtIn);
    vnitrni->setContentsMargins(0, 0, 0, 0);
    txtPrijmeni = pole(fraTxt, "txtPrijmeni", "Příjmení", "např. Novák, Nov*, *clavík", horni, 0);
    horni->addWidget(fraTxtIn);
    txtJmeno = pole(fraTxtIn, "txtJmeno", "Jméno", "např. Karel, Kar*, *rel", vnitrni, 160);
    txtNarozeni = pole(fraTxtIn, "txtNarozeni", "Datum narození", "Datum ve formáty dd.mm.rrrr", vnitrni, 100);
    txtRCislo = pole(fraTxtIn, "txtRCislo", "Rodné číslo", "RČ s lomítkem 123456/7890", vnitrni, 110);
    cmdVyber = Tlacitko(fraTxtIn, "cmdVyber", "&Vybrat", "Výběr zákazníků");
    vnitrni->addWidget(cmdVyber, 0, Qt::AlignBottom);
    // The cast is unchecked: it relies on the base window having a QVBoxLayout. Index 0 puts the
    // search box above everything the base has laid out.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, fraTxt);

    cmdZajezdy = Tlacitko(fraLBtn->layout(), "cmdZajezdy", "Zá&jezdy", "Prohlížení zájezdů daného státu");
    cmdZajezdyPP = Tlacitko(fraLBtn->layout(), "cmdZajezdyPP", "Prov.prodej", "Prohlížení provizního prodeje daného státu");
    cmdZakaznik = Tlacitko(fraLBtn->layout(), "cmdZakaznik", "Zákazník", "Detail zákazníka");
    const bool katalog = LzeZobrazitZajezdy();
    cmdZajezdy->setEnabled(katalog);
    cmdZajezdyPP->setEnabled(katalog);
    resize(11970 / 15, 8340 / 15);

    // The chain runs from the surname straight to the grid and the buttons, then back through the
    // other fields. Each setTabOrder call places one widget after its predecessor, so the pairs
    // must be linked in list order.
    const QList<QWidget *> poradi = {txtPrijmeni, PEdit, cmdZakaznik, cmdZajezdy, cmdZajezdyPP,
                                     cmdEnd, cmdVyber, txtRCislo, txtNarozeni, txtJmeno};
    for (qsizetype i = 1; i < poradi.size(); ++i)
        setTabOrder(poradi[i - 1], poradi[i]);
    for (QLineEdit *t : {txtPrijmeni, txtJmeno, txtNarozeni, txtRCislo})
        t->installEventFilter(this);

    connect(cmdVyber, &QPushButton::clicked, this, &frmNajdiZakaznika::cmdVyber_Click);
    connect(cmdZajezdy, &QPushButton::clicked, this, &frmNajdiZakaznika::cmdZajezdy_Click);
    connect(cmdZajezdyPP, &QPushButton::clicked, this, &frmNajdiZakaznika::cmdZajezdyPP_Click);
    connect(cmdZakaznik, &QPushButton::clicked, this, &frmNajdiZakaznika::cmdZakaznik_Click);
    connect(txtNarozeni, &QLineEdit::editingFinished, this, &frmNajdiZakaznika::txtNarozeni_LostFocus);
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmNajdiZakaznika::Vybrano);
    // Enter on a row shows the customer's own tours, in both instances.
    connect(PEdit, &KelvorEdit::Vyber, this, &frmNajdiZakaznika::cmdZajezdy_Click);
    setRezim(Rezim::Vlastni);
}

frmNajdiZakaznika::~frmNajdiZakaznika()
{
    posledniPodminky().insert(int(m_funkce), Podminka);
}

// Gives an empty Podminka for a kind not searched before. m_sql is left alone, so the rows shown
// do not change until the next search or grid selection.
void frmNajdiZakaznika::setFunkce(int Funkce)
{
    m_funkce = Rezim(Funkce);
    PodminkaDruh = FiltrDruhu(m_funkce != Rezim::Vlastni);
    Podminka = posledniPodminky().value(Funkce);
}

// The list stays empty until the first search.
bool frmNajdiZakaznika::Form_Load()
{
    PEdit->setUserName(App::Login);
    PEdit->setEdited(2);
    Nabidky::Mrizka(*PEdit, NabidkaZakaznika([this] { cmdZajezdy_Click(); }, [this] { cmdZajezdyPP_Click(); },
                                             [this] { cmdZakaznik_Click(); }));
    PEdit->SetData(db().connection());
    // A local vector, so the caption changed below applies to this grid alone.
    std::vector<SloupecMrizky> sloupce = Sloupce();
    sloupce[Email].Caption = "E-mail";
    DefinujSloupce(*PEdit, sloupce, {.PevneSloupce = 1});
    txtPrijmeni->setFocus();
    return true;
}

void frmNajdiZakaznika::Form_Navrat()
{
    PEdit->SetFocus();
}

void frmNajdiZakaznika::NactiData()
{
    // No statement exists before the first search, so a reload until then does nothing.
    if (m_sql.isEmpty())
        return;
    QSqlQuery q = db().OpenRecordset(m_sql);
    NaplnMrizku(*PEdit, q, [](const QSqlQuery &r) { return RadekMrizky(Udaje(r)); });
}

void frmNajdiZakaznika::cmdVyber_Click()
{
    Podminka.clear();
    try {
        Podminka = PodminkaHledani(txtPrijmeni->text(), txtJmeno->text(), txtNarozeni->text(), txtRCislo->text());
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return;
    }
    if (Podminka.isEmpty()
        && Prompt::MsgBox("Budou zobrazeni všichni zákazníci - pokračovat?", Prompt::YesNo, Prompt::Information, windowTitle())
               != Prompt::Yes)
        return;
    // The search goes in brackets after the kind filter, so that an OR inside it could not escape
    // that filter. Among customers of equal surname and first name, inter decides the order.
    m_sql = QString("select ") + Pole + " from F_Zakaz where " + PodminkaDruh +
            (Podminka.isEmpty() ? QString() : " AND (" + Podminka + ")") +
            SeradPodle({db().cesky("prijmeni"), db().cesky("jmeno"), "inter"});
    PEdit->setSortCol(true, Prijmeni);
    proved([this] { NactiData(); });
    PEdit->SetFocus();
}

// The grid's selection narrows the last search; an empty one lists that search again.
void frmNajdiZakaznika::Vybrano(QString &cWhere)
{
    // Joins the kind filter, the grid's selection w and the last search, leaving out the empty
    // ones. After a search for "Nov*", a selection by town gives: kind AND (town) AND (surname
    // pattern).
    auto podminka = [this](const QString &w) {
        QString p = PodminkaDruh;
        if (!w.isEmpty())
            p += " AND (" + w + ")";
        if (!Podminka.isEmpty())
            p += " AND (" + Podminka + ")";
        return p;
    };
    // The first function tells whether a selection finds anybody, the second lists it; both use
    // the same condition, so count and list agree. Podminka is not changed, so the next selection
    // narrows the search itself and not the previous selection.
    PouzijVyber(
        cWhere, [&](const QString &w) { return db().Scalar("select count(*) from F_Zakaz where " + podminka(w)).toInt() != 0; },
        [&](const QString &w) {
            m_sql = QString("select ") + Pole + " from F_Zakaz where " + podminka(w) +
                    SeradPodle({db().cesky("prijmeni"), db().cesky("jmeno"), "inter"});
            NactiData();
        });
}

void frmNajdiZakaznika::txtNarozeni_LostFocus()
{
    txtNarozeni->setText(DoplnDatum(txtNarozeni->text()));
}

// Enter in a field searches (the birth date completed first), Esc closes the form.
bool frmNajdiZakaznika::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int klavesa = static_cast<QKeyEvent *>(e)->key();
        if (klavesa == Qt::Key_Return || klavesa == Qt::Key_Enter) {
            // Enter is consumed here and never reaches the field, so editingFinished does not fire
            // for it. The date must therefore be completed by hand before the search reads it.
            if (o == txtNarozeni)
                txtNarozeni_LostFocus();
            cmdVyber_Click();
            return true;
        }
        if (klavesa == Qt::Key_Escape) {
            // No member is touched after close(); returning true ends the handling of the key
            // here.
            close();
            return true;
        }
    }
    return Registr::eventFilter(o, e);
}

void frmNajdiZakaznika::cmdZajezdy_Click()
{
    if (VybranyKlic() > 0)
        proved([this] { ZajezdyZRadku(*PEdit, false); });
}

void frmNajdiZakaznika::cmdZajezdyPP_Click()
{
    if (VybranyKlic() > 0)
        proved([this] { ZajezdyZRadku(*PEdit, true); });
}

// The search runs again after the card, so the list shows what the card stored.
void frmNajdiZakaznika::cmdZakaznik_Click()
{
    // Read before the card opens, as the search below refills the grid.
    const int klic = VybranyKlic();
    if (klic < 1)
        return;
    proved([&] { OtevriKartuZakaznika(this, klic, windowTitle()); });
    // The search is built from the fields as they stand now, so text changed since the last search
    // counts, an earlier grid selection is dropped, and blank fields ask again whether to list
    // everybody.
    cmdVyber_Click();
}
