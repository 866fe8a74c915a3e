/*
 * Lists the tours of the catalogue in a grid and starts the work on the selected one. The mode,
 * state and customer are set before Form_Load, which has PrikazKatalogu turn them into one
 * statement with bound values and keeps it in m_vyber. NactiKatalog runs that statement and radek
 * makes a grid row of each record. A selection or the check box goes through Vybrano, which can
 * replace m_vyber, so a later obnov repeats the view then in force. Actions that edit a tour or
 * its bookings run a modal form on the current row's key and then read the list again.
 */
#include "frmKatalog.h"
#include "core/data/CteniPoli.h"
#include "core/data/Citace.h"
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "mainwindow/Formulare.h"
#include "mainwindow/Platby.h"
#include "mainwindow/Smlouvy.h"
#include "mainwindow/Ucast.h"
#include "core/Hlasky.h"
#include "gridcontrol/KelvorEdit.h"
#include "core/data/Nastaveni.h"
#include "mainwindow/Oznameni.h"
#include "PasObrazku.h"
#include "mainwindow/Prava.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "helpers/SqlText.h"
#include "mainwindow/Relace.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "core/Stanice.h"
#include "gridcontrol/Tlacitko.h"
#include "mainwindow/HlavniOkno.h"
#include "mainwindow/Nabidka.h"
#include <QMenu>
#include "catalogue/data/Zajezd.h"
#include "contracts/data/DataRezervaci.h"
#include "contracts/data/DataSmlouvy.h"
#include "contracts/ZamekRezervaci.h"
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>

using namespace Katalog;

namespace {

// The agency's own tours; commission sale is the rest.
bool JsouVlastni(Rezim r)
{
    // A mode missing here counts as commission sale: its tours are read with typ 'P' and pravo
    // lets it through without asking for a right.
    return r == Rezim::Zajezdy || r == Rezim::ZajezdyStatu || r == Rezim::ZajezdyZakaznika;
}

// These modes bind the state as a value and, without a selection, leave it out of the sort, since
// it is the same in every row.
bool JeStatu(Rezim r)
{
    return r == Rezim::ZajezdyStatu || r == Rezim::ProvizniStatu;
}

// These modes join the contracts and their travellers, and Form_Load takes the complete catalogue
// away from them.
bool JeZakaznika(Rezim r)
{
    return r == Rezim::ZajezdyZakaznika || r == Rezim::ProvizniZakaznika;
}

// The entries must stand in the order of the enum Katalog::Sloupec and of the select in Vyber,
// because radek uses one index for all three. The key and the row state have width 0 and are
// hidden, but the code still needs them in the row.
const SloupecMrizky Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "K_katalog.Inter", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"Stát", 600, Zarovnani::Vlevo, "K_Katalog.stat", TypSloupce::Text, 5},
    {"Kód", 900, Zarovnani::Vlevo, "K_Katalog.ident", TypSloupce::Text, 10},
    {"Název zájezdu", 4000, Zarovnani::Vlevo, "K_Katalog.nazev", TypSloupce::Text, 65},
    {"Od", 1250, Zarovnani::Vlevo, "K_Katalog.od", TypSloupce::Datum, 10},
    {"Do", 1250, Zarovnani::Vlevo, "K_Katalog.do", TypSloupce::Datum, 10},
    {"Dny", 500, Zarovnani::Vpravo, "K_Katalog.dny", TypSloupce::Cislo, 3, SloupecMrizky::Upravitelny, false, "0"},
    {"Místa", 700, Zarovnani::Vpravo, "K_Katalog.pocetmist", TypSloupce::Cislo, 3, SloupecMrizky::Upravitelny, false, "0"},
    {"Volné", 700, Zarovnani::Vpravo, "K_Katalog.volne", TypSloupce::Cislo, 3, SloupecMrizky::Pevny, false, "0"},
    {"Obsazeno", 1000, Zarovnani::Vpravo, "K_Katalog.obsazeno", TypSloupce::Cislo, 3, SloupecMrizky::Pevny, false, "0"},
    {"Rezervace", 1000, Zarovnani::Vpravo, "K_Katalog.rezervace", TypSloupce::Cislo, 3, SloupecMrizky::Pevny, false, "0"},
    {"Vl.doprava", 1100, Zarovnani::Nastred, "K_Katalog.vldoprava", TypSloupce::Zaskrtavaci, 3},
    {"Pojištění", 1000, Zarovnani::Nastred, "K_Katalog.pojisteni", TypSloupce::Zaskrtavaci, 3},
    {"Stav", 500, Zarovnani::Nastred, "K_Katalog.stav", TypSloupce::Text, 1},
    {"Dopravce", 3000, Zarovnani::Vlevo, "K_Katalog.dopravce", TypSloupce::Text, 30},
    {"Průvodce", 3000, Zarovnani::Vlevo, "K_Katalog.pruvodce", TypSloupce::Text, 30},
    {"Poznámka", 5000, Zarovnani::Vlevo, "K_Katalog.pozn", TypSloupce::Text, 50},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
};
// This checks the number of columns, not their order: two swapped entries still compile and put
// values under the wrong headings.
static_assert(std::size(Sloupce) == PocetSloupcu);

// The columns read, in the order of the grid's.
const char *const Vyber =
    "select k_katalog.inter, k_katalog.stat, k_katalog.ident, k_katalog.nazev, k_katalog.od, k_katalog.\"do\", "
    "k_katalog.dny, k_katalog.pocetmist, k_katalog.volne, k_katalog.obsazeno, k_katalog.rezervace, "
    "k_katalog.vldoprava, k_katalog.pojisteni, k_katalog.stav, k_katalog.dopravce, k_katalog.pruvodce, "
    "k_katalog.pozn from ";

// The lock of a tour's editing: the update, the copy and the cancellation take it.
const char *const UpravaZajezdu = "Aktualizace zájezdu";

// Makes a grid row of the query's current record. Columns 0 to 16 come from the record at the
// position of their enum value; Update, the 17, is not in the select and is filled in separately.
// Dates and check boxes need their own conversion, the rest goes through TextHodnoty.
QString radek(const QSqlQuery &q)
{
    QStringList r(PocetSloupcu);
    for (int c = Inter; c < Update; ++c) {
        const QVariant v = q.value(c);
        if (c == Od || c == Do)
            r[c] = TextData(v.toDate());
        else if (c == VlDoprava || c == Pojisteni)
            r[c] = v.toInt() != 0 ? Zaskrtnuti::Ano : Zaskrtnuti::Ne;
        else
            r[c] = TextHodnoty(v);
    }
    r[Stat] = r[Stat].trimmed();
    r[Update] = StavRadku::Beze;
    return RadekMrizky(r);
}

} // namespace

// Collects the conditions in c and their values in h, then joins them. For ZajezdyStatu, neither
// complete nor with all tours, the result is "k_katalog.od>=? and k_katalog.typ='Z' and
// k_katalog.stat=?" with the values Dnes and Stat, sorted by start date.
VyberKatalogu PrikazKatalogu(Rezim Funkce, bool Kompletni, bool Vsechny, const QDate &Dnes, const QString &Stat,
                             int Zakaznik, const QString &Podminka)
{
    const bool zakaznika = JeZakaznika(Funkce);
    QStringList c;
    // The placeholders are matched by position, so a condition with a question mark and its value
    // must be added together and in the same order.
    QVariantList h;
    // The customer's views keep the date limit even if Kompletni is set; Vsechny lifts it in every
    // mode.
    if ((!Kompletni || zakaznika) && !Vsechny) {
        c << "k_katalog.od>=?";
        h << Dnes;
    }
    c << (JsouVlastni(Funkce) ? "k_katalog.typ='Z'" : "k_katalog.typ='P'");
    if (JeStatu(Funkce)) {
        c << "k_katalog.stat=?";
        h << Stat;
    }
    if (zakaznika) {
        // The joins lead from the tour over its contracts to their traveller rows, so a customer
        // with two traveller rows on one tour gets it twice.
        c << "k_katalog.inter=k_smlouva.interz" << "k_smlouva.inter=k_smlouvacestujici.inter"
          << "k_smlouvacestujici.interzak=?";
        h << Zakaznik;
    }
    // The brackets keep an "or" inside the selection from getting past the mode's own conditions.
    if (!Podminka.isEmpty())
        c << "(" + Podminka + ")";
    // The key comes last in both sorts, so tours of the same state and day keep a fixed order from
    // one reading to the next.
    const bool podleStatu = !Podminka.isEmpty() || !JeStatu(Funkce);
    return {QString(Vyber) + (zakaznika ? "k_katalog, k_smlouva, k_smlouvacestujici" : "k_katalog") + " where " +
                c.join(" and ") + (podleStatu ? SeradPodle({"k_katalog.stat", "k_katalog.od", "k_katalog.inter"})
                                                     : SeradPodle({"k_katalog.od", "k_katalog.inter"})),
            h};
}

// Smluv goes both ways: in as the number agreed to, out as the number found when that is higher.
// For a tour with 2 contracts, a call with 0 sets it to 2 and returns false; the next call finds 2
// > 2 untrue and deletes. A third contract saved in between makes it return false again, now with
// 3. Fewer contracts than agreed to do not stop the deletion.
bool ZrusZajezd(Database &d, int Inter, int &Smluv)
{
    Transakce t(d);
    // A contract's save waits for the tour's row before it commits.
    d.ZamkniRadek("K_Katalog", Inter);
    const int smluv = d.Scalar("select count(*) from K_Smlouva where interz=?", {Inter}).toInt();
    if (smluv > Smluv) {
        Smluv = smluv;
        return false;
    }
    SmazSmlouvyZajezdu(d, Inter);
    SmazZajezd(d, Inter);
    t.commit();
    return true;
}

// Builds the controls and connections that are the same in every mode. The mode, state and
// customer are not known yet, so whatever depends on them waits for Form_Load.
frmKatalog::frmKatalog(QWidget *parent)
    : Registr(parent)
{
    setObjectName("frmKatalog");
    setWindowTitle("Katalog zájezdů");
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(true);
    PEdit->setWordWrap(false);
    cmdOK->hide();
    cmdSave->hide();
    cmdEnd->setToolTip("Ukončení prohlížení katalogu");
    // A button whose form comes with another subsystem is enabled only with it.
    auto tlacitko = [this](const char *jmeno, const QString &text, const QString &tip, bool lze = true) {
        QPushButton *b = Tlacitko(fraLBtn->layout(), jmeno, text, tip);
        b->setEnabled(lze);
        return b;
    };
    cmdTiskP = tlacitko("cmdTiskP", "T&isk", "Tisk přehledu zájezdů");
    cmdRezervace = tlacitko("cmdRezervace", "&Rezervace", "Rezervace míst", Smlouvy::LzeRezervace());
    cmdZajezd = tlacitko("cmdZajezd", "&Zájezd", "Evidence zájezdů");
    cmdPlatby = tlacitko("cmdPlatby", "P&latby", "Zápis platby zákazníka", Platby::LzeOtevrit());
    cmdZakaznici = tlacitko("cmdZakaznici", "Zákazní&ci", "Zákazníci", Ucast::LzeOtevrit());
    cmdSmlouva = tlacitko("cmdSmlouva", "&Smlouva", "Navedení nové cestovní smlouvy", Smlouvy::LzeSmlouvu());
    chkAll = new QCheckBox("Všechny zájezdy", fraLBtn);
    chkAll->setObjectName("chkAll");
    fraLBtn->layout()->addWidget(chkAll);
    // Own tours change their pictures and description under the right to change the catalogue.
    pas = PasObrazku::Pridej(this, PasObrazku::Katalog, [this] {
        // The mode is read when the function is called, because setFunkce can come only after
        // construction. Commission sale passes without the right.
        return !JsouVlastni(m_funkce) || Prava::Povoleno("mnuAktKat");
    });
    resize(tw(14700), tw(8400));

    connect(cmdTiskP, &QPushButton::clicked, this, &frmKatalog::cmdTiskP_Click);
    connect(cmdRezervace, &QPushButton::clicked, this, &frmKatalog::cmdRezervace_Click);
    connect(cmdZajezd, &QPushButton::clicked, this, &frmKatalog::cmdZajezd_Click);
    connect(cmdPlatby, &QPushButton::clicked, this, &frmKatalog::cmdPlatby_Click);
    connect(cmdZakaznici, &QPushButton::clicked, this, &frmKatalog::cmdZakaznici_Click);
    connect(cmdSmlouva, &QPushButton::clicked, this, &frmKatalog::cmdSmlouva_Click);
    // Takes the same way as a selection in the grid, but with an empty condition, so the new
    // statement no longer holds the condition of an earlier selection. The signal clicked comes
    // from the user's click, not from setChecked.
    connect(chkAll, &QCheckBox::clicked, this, [this] {
        QString prazdna;
        Vybrano(prazdna);
    });
    // Double click and the grid's Vyber open the travellers directly, past the button and its
    // disabled state; cmdZakaznici_Click therefore tests again whether the form is available.
    connect(PEdit, &KelvorEdit::DblClick, this, &frmKatalog::cmdZakaznici_Click);
    connect(PEdit, &KelvorEdit::Vyber, this, &frmKatalog::cmdZakaznici_Click);
    // The generator is a form created by its registered name, so its item depends on the
    // registration; the other items work with frmZajezd, which is built in here.
    Popup_Zajezd = Nabidky::Vytvor(this, "Popup_Zajezd", {
        {"PopZa_Gen", "Hromadně generovat zájezdy", [this] { generuj(); }, {}, [] { return Formulare::JeRegistrovan("frmZajezdGen"); }},
        {"PopZa_New", "Navést nový zájezd", [this] { novy(); }},
        {"PopZa_Kopie", "Kopie", [this] { kopie(); }},
        {"PopZa_Akt", "Aktualizace", [this] { aktualizace(); }},
        {"PopZa_Pro", "Prohlížení", [this] { prohlizeni(); }},
        {"PopZa_Del", "Zrušení", [this] { zruseni(); }},
    });
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmKatalog::Vybrano);
}

// Stores the values without touching the list: they take effect with the next statement built by
// Form_Load or Vybrano.
void frmKatalog::setZakaznik(int Zakaznik, const QString &ZakJmeno)
{
    m_zakaznik = Zakaznik;
    m_zakJmeno = ZakJmeno;
}

// Sets up the title, the grid and its menu for the mode, then builds the first statement and reads
// the tours. The setters must have been called before. The columns are defined before the rows are
// filled in.
bool frmKatalog::Form_Load()
{
    // The complete catalogue is one of modes 0 to 3.
    if (JeZakaznika(m_funkce))
        m_kompletni = false;
    // For the complete catalogue the box would change nothing, as the statement has no date limit
    // anyway.
    chkAll->setVisible(!m_kompletni);
    static const char *const Titulky[] = {"Katalog zájezdů", " - Katalog zájezdů", "Provizní prodej",
                                          " - Provizní prodej", "Zájezdy zákazníka ",
                                          "Zájezdy zákazníka %1 - Provizní prodej"};
    QString titulek;
    switch (m_funkce) {
    case Rezim::ZajezdyStatu:
    // The mode's number picks the text, so this relies on the two state views being 1 and 3. With
    // the state "IT", number 1 gives "IT - Katalog zájezdů".
    case Rezim::ProvizniStatu: titulek = m_stat + Titulky[int(m_funkce)]; break;
    case Rezim::ZajezdyZakaznika: titulek = Titulky[4] + m_zakJmeno; break;
    case Rezim::ProvizniZakaznika: titulek = QString(Titulky[5]).arg(m_zakJmeno); break;
    default: titulek = Titulky[m_funkce == Rezim::ProvizniProdej ? 2 : 0];
    }
    if (!m_kompletni)
        titulek += " - aktuální období";
    setWindowTitle(titulek);

    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    // Inside this class a bare Stat would name the method Stat(), hence the qualified column.
    PEdit->setSortCol(true, Katalog::Stat);
    PEdit->setEdited(2);
    Nabidky::Mrizka(*PEdit, {
        {{}, "Aktualizace zájezdu", [this] { aktualizace(); }},
        {{}, "Prohlížení zájezdu", [this] { prohlizeni(); }},
        {{}, "Kopie zájezdu", [this] { kopie(); }},
        {{}, "Zrušení zájezdu", [this] { zruseni(); }},
        {{}, "Ceník", [this] { cenik(frmCenikDefinice::Rezim::ProhlizeniCen); }},
        {{}, "Slevy", [this] { cenik(frmCenikDefinice::Rezim::ProhlizeniSlev); }},
        Nabidky::Oddelovac(),
        {{}, "Nová cestovní smlouva", [this] { cmdSmlouva_Click(); }, {}, Smlouvy::LzeSmlouvu},
        {{}, "Přehled cestovních smluv", [this] { smlouvy(); }, {}, Smlouvy::LzePrehled},
        {{}, "Rezervace zájezdu", [this] { cmdRezervace_Click(); }, {}, Smlouvy::LzeRezervace},
        Nabidky::Oddelovac(),
        {{}, "Zákazníci", [this] { cmdZakaznici_Click(); }, {}, Ucast::LzeOtevrit},
        {{}, "Platby", [this] { cmdPlatby_Click(); }, {}, Platby::LzeOtevrit},
        Nabidky::Oddelovac(),
        {{}, "Tisk katalogu", [this] { cmdTiskP_Click(); }},
    });
    NastavSloupce();
    // Today's date is bound into the statement here, so later readings of m_vyber go on using it
    // until Vybrano puts a new statement in its place.
    m_vyber = PrikazKatalogu(m_funkce, m_kompletni, chkAll->isChecked(), Clock::today(), m_stat, m_zakaznik);
    NactiKatalog();
    prosleRezervace();
    bZmena = false;
    return true;
}

void frmKatalog::NastavSloupce()
{
    DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 3});
}

// Reads with m_vyber as it stands, so a statement must have been stored first; the rows go to the
// grid through radek.
void frmKatalog::NactiKatalog()
{
    QSqlQuery q = db().OpenSeznam(m_vyber.Sql, m_vyber.Hodnoty);
    NaplnMrizku(*PEdit, q, radek);
}

void frmKatalog::NactiData()
{
    NactiKatalog();
}

// The expired reservations are offered here when the user chose so in the settings.
void frmKatalog::prosleRezervace()
{
    // Without a stored setting the value is "0" and nobody is asked. The database is searched for
    // expired reservations only after this test.
    if (NactiNastaveni("Rezervace", "0") != "2" || !Smlouvy::LzeProsle())
        return;
    if (!ProsleRezervace(Clock::today()))
        return;
    if (Prompt::MsgBox("Byly nalezeny propadlé rezervace. Zobrazit?", Prompt::YesNo, Prompt::Exclamation, windowTitle()) != Prompt::Yes)
        return;
    ukazModalne(Smlouvy::ProsleVsech(), 300, 30, 750, 70);
}

// Builds the statement for the condition cWhere within the current mode and check box, and hands
// PouzijVyber two functions: one tells whether the statement finds at least one row, the other
// makes it the current one and reads it.
void frmKatalog::Vybrano(QString &cWhere)
{
    const VyberKatalogu v = PrikazKatalogu(m_funkce, m_kompletni, chkAll->isChecked(), Clock::today(), m_stat,
                                           m_zakaznik, cWhere);
    // Both functions hold v by reference, so they must run before this method returns. As m_vyber
    // is replaced only in the second, it keeps the former view until then.
    PouzijVyber(
        cWhere, [&](const QString &) { return db().OpenRecordset(v.Sql, v.Hodnoty).next(); },
        [&](const QString &) {
            m_vyber = v;
            NactiKatalog();
        });
}

// --- the tour of the current row ------------------------------------------------------------

// Own tours are guarded by the rights; commission sale is not.
bool frmKatalog::pravo(const QString &Polozka)
{
    if (JsouVlastni(m_funkce))
        return Prava::Pristup(Polozka);
    return true;
}

// These are the values PrikazKatalogu compares with k_katalog.typ; a tour saved with the other one
// would not be listed in the view it was made from.
QString frmKatalog::typ() const
{
    return JsouVlastni(m_funkce) ? "Z" : "P";
}

// Takes over the widget and deletes it at the end, also when it is no dialog and was not shown. A
// null pointer passes through without effect.
void frmKatalog::ukazModalne(QWidget *w)
{
    // A form may delete itself while it runs; the QPointer is then null and the delete below does
    // nothing.
    QPointer<QWidget> form = w;
    if (auto *d = qobject_cast<QDialog *>(w)) {
        // The flags are passed on because setParent without them clears the window flags, and the
        // dialog would be embedded in this window.
        d->setParent(this, d->windowFlags());
        proved([d] { d->exec(); });
    }
    delete form.data();
}

// Nahore, Vlevo: the offset from the main window; Vyska, Sirka: how much smaller than it the
// form is (0: its own size). All in twips.
void frmKatalog::ukazModalne(QWidget *w, int Nahore, int Vlevo, int Vyska, int Sirka)
{
    // With 600, 70, 750, 70 the form starts 600 twips below and 70 right of the main window's
    // corner and is 750 lower and 70 narrower than it. If either size is 0, the form keeps its
    // own. Without a main window it is shown unplaced.
    QWidget *m = HlavniOkno::Okno();
    if (w && m) {
        const QRect r = m->frameGeometry();
        w->move(r.left() + tw(Vlevo), r.top() + tw(Nahore));
        if (Vyska && Sirka)
            w->resize(r.width() - tw(Sirka), r.height() - tw(Vyska));
    }
    ukazModalne(w);
}

// Repeats the statement in m_vyber, so the selection in force stays.
void frmKatalog::obnov()
{
    proved([this] { NactiKatalog(); });
}

void frmKatalog::cmdTiskP_Click()
{
    PEdit->Tisk();
}

void frmKatalog::podZamkemRezervaci(bool Lze, QWidget *(*Otevri)(int), int Nahore, int Vlevo, int Vyska, int Sirka)
{
    // The key is tested first, so without a selected tour the right is not asked for and no
    // refusal appears.
    const int klic = VybranyKlic();
    if (!klic || !pravo("mnuZajZak") || !Lze)
        return;
    // A lock this station already held stays with whoever took it.
    ZamekFunkce zamek;
    if (!ZamkniRezervaceZajezdu(zamek, klic))
        return;
    // The call returns only when the form is closed, so the lock covers the whole time the user
    // works in it.
    ukazModalne(Otevri(klic), Nahore, Vlevo, Vyska, Sirka);
    // The lock goes back before the list is read, so that the reading does not prolong it for
    // other stations.
    zamek.vrat();
    obnov();
}

void frmKatalog::cmdRezervace_Click()
{
    podZamkemRezervaci(Smlouvy::LzeRezervace(), Smlouvy::Rezervace, 600, 70, 750, 70);
}

void frmKatalog::cmdZakaznici_Click()
{
    podZamkemRezervaci(Ucast::LzeOtevrit(), Ucast::Zajezdu, 0, 0, 150, 150);
}

// Payments are opened without the reservations lock, and the list is not read again afterwards.
void frmKatalog::cmdPlatby_Click()
{
    const int klic = VybranyKlic();
    if (!klic || !pravo("mnuZajPla") || !Platby::LzeOtevrit())
        return;
    ukazModalne(Platby::Otevri(klic, Platby::Rezim::Zajezdu));
}

void frmKatalog::cmdSmlouva_Click()
{
    const int klic = VybranyKlic();
    if (!klic)
        return;
    QWidget *w = Smlouvy::Nova(klic);
    // Without a form nothing was shown and no places changed, so the list is not read again.
    if (!w)
        return;
    ukazModalne(w, 350, 50, 0, 0);
    // The contract changed the tour's occupied and free places.
    obnov();
}

void frmKatalog::cmdZajezd_Click()
{
    Nabidky::Ukaz(Popup_Zajezd);
}

// The form shows what Rezim says, prices or discounts, for the selected tour; both must be set
// before exec.
void frmKatalog::cenik(frmCenikDefinice::Rezim Rezim)
{
    const int klic = VybranyKlic();
    if (!klic)
        return;
    frmCenikDefinice f(this);
    f.setRezim(Rezim);
    f.setInter(klic);
    f.exec();
}

// The catalogue's own contracts overview, kept while its window is open.
void frmKatalog::smlouvy()
{
    const int klic = VybranyKlic();
    if (!klic || !Smlouvy::LzePrehled())
        return;
    // The former window is handed over together with the new tour. m_smlouvy is a QPointer, so
    // once that window is destroyed a null pointer goes in instead.
    m_smlouvy = Smlouvy::PrehledZajezdu(klic, m_smlouvy);
    HlavniOkno::ZobrazDite(m_smlouvy);
}

// --- the tour actions ---------------------------------------------------------------------------

// The selected tour's key, when the user may change the catalogue; 0 (said) otherwise.
int frmKatalog::zajezdKUprave()
{
    const int klic = VybranyKlic();
    return klic && pravo("mnuAktKat") ? klic : 0;
}

void frmKatalog::generuj()
{
    if (!pravo("mnuAktKat"))
        return;
    QWidget *w = Formulare::Vytvor("frmZajezdGen");
    if (!w)
        return;
    // The form is known here only as a QWidget, so the type of the tours travels as a property,
    // set before the form is shown.
    w->setProperty("Typ", typ());
    ukazModalne(w);
    obnov();
}

void frmKatalog::novy()
{
    if (!pravo("mnuAktKat"))
        return;
    // A new tour has no key yet, so there is nothing to lock; 0 tells upravZajezd not to load one.
    upravZajezd(0, frmZajezd::Rezim::Novy);
    obnov();
}

void frmKatalog::aktualizace()
{
    const int klic = zajezdKUprave();
    // One edit lock per tour, whatever its state and code become in the editor.
    ZamekFunkce zamek;
    // The test of the key comes first, so without a tour or the right no lock is asked for.
    if (!klic || !ZamkniFunkci(zamek, QString::number(klic), UpravaZajezdu))
        return;
    upravZajezd(klic, frmZajezd::Rezim::Uprava);
    zamek.vrat();
    obnov();
}

// Viewing needs neither the right to change the catalogue nor the edit lock, and the list is not
// read again.
void frmKatalog::prohlizeni()
{
    if (const int klic = VybranyKlic())
        upravZajezd(klic, frmZajezd::Rezim::Prohlizeni);
}

// Runs the tour editor until it is closed. Inter 0 skips the loading, as for a new tour. Taking
// the lock and reading the list again are left to the caller.
void frmKatalog::upravZajezd(int Inter, frmZajezd::Rezim Rezim)
{
    frmZajezd f(this);
    f.setTyp(typ());
    if (Inter)
        f.Aktualizace(Inter);
    f.setRezim(Rezim);
    f.exec();
}

// The copy is made first and then opened for editing under its own key, so the lock is on the new
// tour and not on the one copied.
void frmKatalog::kopie()
{
    const int klic = zajezdKUprave();
    if (!klic)
        return;
    const int r = PEdit->Row();
    if (Prompt::MsgBox("Kopírovat zájezd " + PEdit->TMatrix(r, Katalog::Stat).trimmed() + "-" + PEdit->TMatrix(r, Ident).trimmed() + " ?",
                       Prompt::YesNo, Prompt::NoIcon, windowTitle()) != Prompt::Yes)
        return;
    // This local variable hides the method novy() for the rest of the method.
    int novy = 0;
    try {
        novy = KopirujZajezd(db(), klic);
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return;
    }
    ZamekFunkce zamek;
    if (!ZamkniFunkci(zamek, QString::number(novy), UpravaZajezdu))
        return;
    upravZajezd(novy, frmZajezd::Rezim::Uprava);
    zamek.vrat();
    obnov();
}

// The tour is cancelled only while no other station edits it or works with its bookings.
void frmKatalog::zruseni()
{
    const int klic = zajezdKUprave();
    if (!klic)
        return;
    if (Prompt::MsgBox("Opravdu zrušit zájezd z katalogu?", Prompt::YesNo, Prompt::NoIcon, windowTitle()) != Prompt::Yes)
        return;
    // The edit lock is asked for first, and the reservations lock only when that one was granted.
    // Both are held while the user answers the warnings below.
    ZamekFunkce uprava, rezervace;
    if (!ZamkniFunkci(uprava, QString::number(klic), UpravaZajezdu) || !ZamkniRezervaceZajezdu(rezervace, klic))
        return;
    bool zruseno = false;
    try {
        // The contracts are counted by the deletion itself; each time there are more than the
        // user agreed to delete, nothing is deleted and the warning comes (again).
        int smluv = 0;
        // The same variable goes into each call, so a "yes" agrees to exactly the number last
        // found. "No" leaves the loop with zruseno false.
        while (!(zruseno = ZrusZajezd(db(), klic, smluv))) {
            if (Prompt::MsgBox("POZOR!!! K Zájezdu jsou navedeny smlouvy. Opravdu zrušit?", Prompt::YesNo,
                               Prompt::Exclamation, windowTitle(), 2) != Prompt::Yes)
                break;
        }
    } catch (const KelvorError &e) {
        // An exception leaves zruseno false, because the assignment in the loop's condition did
        // not take place; the locks below are still returned.
        ChybaUkladani(e.Description, windowTitle());
    }
    rezervace.vrat();
    uprava.vrat();
    if (!zruseno)
        return;
    Prompt::MsgBox("Zájezd byl zrušen z katalogu.", Prompt::OkOnly, Prompt::Information, windowTitle());
    obnov();
}
