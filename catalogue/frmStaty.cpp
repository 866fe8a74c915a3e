/*
 * Keeps the register of states in a grid, either to edit or only to view, as m_funkce says.
 * Form_Load defines the columns and fills the grid from m_sql, which Vybrano rewrites when the
 * user filters. A save passes the rows through Kontrola and then asks PrikazRadku for a statement
 * per row; both hand over to the free functions KontrolaStatu and PrikazStatu, which touch no
 * window. The buttons and menu items take the current row's code to the tour catalogue or to a new
 * contract.
 */
#include "frmStaty.h"
#include "core/data/Database.h"
#include "mainwindow/Katalog.h"
#include "mainwindow/Smlouvy.h"
#include "core/Hlasky.h"
#include "gridcontrol/KelvorEdit.h"
#include "PasObrazku.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "core/Stanice.h"
#include "gridcontrol/Tlacitko.h"
#include "mainwindow/HlavniOkno.h"
#include "mainwindow/Nabidka.h"
#include <QDialog>
#include <QFrame>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>

using namespace Staty;

namespace {

// The entries stand in the order of the enum Staty::Sloupec, because this table is used along with
// numbers from that enum: a 1 in Upravene means Stat and so K_Staty.stat.
const SloupecMrizky Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "K_Staty.Inter", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"Stát", 700, Zarovnani::Vlevo, "K_Staty.stat", TypSloupce::Text, 3},
    {"Popis", 7000, Zarovnani::Vlevo, "K_Staty.popis", TypSloupce::Text, 50},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
};
static_assert(std::size(Sloupce) == PocetSloupcu);

const char *const Vyber = "select inter, stat, popis from K_Staty";
const char *const Poradi = " order by stat";
const char *const BezKodu = "Kód země musí být vyplněn. Údaje nebudou uloženy";
const char *const UzivanyStat = "Stát je uveden u zájezdů. Nelze smazat.";

// The cells of a record of Vyber, without the row state.
QStringList bunky(const QSqlQuery &q)
{
    // The cells are read by position, so the columns in Vyber must stay key, code, description.
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

QString radek(const QSqlQuery &q)
{
    return RadekMrizky(bunky(q) << StavRadku::Beze);
}

// Whether tours refer to the state of this key by its stored code.
bool MaZajezdy(Database &d, int Inter)
{
    return d.Scalar("select count(*) from K_Katalog where stat=(select stat from K_Staty where inter=?)", {Inter}).toInt() > 0;
}

} // namespace

QString KontrolaStatu(const QList<QStringList> &Radky)
{
    // A deleted row may lack a code, as it is not going to be written. A code of spaces counts as
    // empty.
    for (const QStringList &r : Radky)
        if (r.value(Stav) != StavRadku::Smazany && r.value(Stat).trimmed().isEmpty())
            return BezKodu;
    return QString();
}

// The statements on other tables run here at once, while the one for K_Staty itself is returned
// for the caller to run. A KelvorError thrown here means the row must not be saved.
PrikazSql PrikazStatu(Database &d, const QStringList &r, QLatin1StringView Stav, const QList<int> &Upravene)
{
    const int klic = r[Inter].toInt();
    // The state's row before its tours, as a tour's save holds the state it writes first: a save
    // that chose it meanwhile is waited for and its tour found, never left outside the register.
    if (Stav == StavRadku::Smazany || (Stav == StavRadku::Zmeneny && Upravene.contains(Stat)))
        d.ZamkniRadek("K_Staty", klic);
    if (Stav == StavRadku::Smazany) {
        if (MaZajezdy(d, klic))
            throw KelvorError(Chyba::Neplatne, "frmStaty", QString(UzivanyStat) + " (" + r[Stat].trimmed() + ")");
        d.Execute("delete from F_Ubytovani where InterStat=?", {klic});
        return {"delete from K_Staty where inter=?", {klic}};
    }
    // A changed row is checked only when its code is to be written: with just Popis in Upravene
    // the code is not looked at here.
    if (r[Stat].trimmed().isEmpty() && (Stav == StavRadku::Novy || Upravene.contains(Stat)))
        throw KelvorError(Chyba::Neplatne, "frmStaty", BezKodu);
    // The tours must be moved before the state's own row, since they are found by the code still
    // stored there. When "A" becomes "B", the inner select gives "A" here; after the state's
    // update it would give "B" and the tours under "A" would be left behind.
    if (Stav == StavRadku::Zmeneny) {
        // The tours keep their state under its new code.
        if (Upravene.contains(Stat))
            d.Execute("update K_Katalog set stat=? where stat=(select stat from K_Staty where inter=?)", {r[Stat], klic});
        return UpravaRadku(d, Sloupce, Upravene, [&](int c) { return c == Inter ? QVariant(klic) : QVariant(r[c]); });
    }
    return {"insert into K_Staty (inter, stat, popis) values (?, ?, ?)", {klic, r[Stat], r[Popis]}};
}

frmStaty::frmStaty(QWidget *parent)
    : Registr(parent)
{
    setObjectName("frmStaty");
    // setFunkce cannot have been called yet, so this caption is provisional and Form_Load sets it
    // by the mode.
    setWindowTitle("Prohlížení států");
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(true);
    cmdTiskP = Tlacitko(fraLBtn->layout(), "cmdTiskP", "&Tisk", "Tisk přehledu států");
    cmdZajezdy = Tlacitko(fraLBtn->layout(), "cmdZajezdy", "Zá&jezdy", "Prohlížení zájezdů daného státu");
    cmdZajezdyPP = Tlacitko(fraLBtn->layout(), "cmdZajezdyPP", "Prov.prodej", "Prohlížení provizního prodeje daného státu");
    // The pictures and the description of a state change in the update window only.
    pas = PasObrazku::Pridej(this, PasObrazku::Staty, [this] { return m_funkce == Rezim::Aktualizace; });
    cmdEnd->setToolTip("Konec bez zápisu");
    // The buttons stand in the order "&Uložit", "&OK", "&Načíst", "&Konec".
    fraRBtn->layout()->removeWidget(cmdSave);
    static_cast<QBoxLayout *>(fraRBtn->layout())->insertWidget(0, cmdSave);
    const bool katalog = Katalog::LzeOtevrit();
    cmdZajezdy->setEnabled(katalog);
    cmdZajezdyPP->setEnabled(katalog);

    connect(cmdTiskP, &QPushButton::clicked, PEdit, qOverload<>(&KelvorEdit::Tisk));
    connect(cmdZajezdy, &QPushButton::clicked, this, &frmStaty::cmdZajezdy_Click);
    connect(cmdZajezdyPP, &QPushButton::clicked, this, &frmStaty::cmdZajezdyPP_Click);
    connect(PEdit, &KelvorEdit::DblClick, this, &frmStaty::cmdZajezdy_Click);
    connect(PEdit, &KelvorEdit::Vyber, this, &frmStaty::cmdZajezdy_Click);
    connect(PEdit, &KelvorEdit::Vybrano, this, &frmStaty::Vybrano);
    connect(PEdit, &KelvorEdit::Smazat, this, &frmStaty::Smazat);
}

bool frmStaty::Form_Load()
{
    if (m_funkce == Rezim::Aktualizace)
        m_zamek = ZamekFunkce::Prevzaty("AS", "Aktualizace států");
    m_sql = QString(Vyber) + Poradi;
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, Stat);
    const bool aktualizace = m_funkce == Rezim::Aktualizace;
    setWindowTitle(aktualizace ? "Aktualizace států" : "Prohlížení států");
    PEdit->setEdited(aktualizace ? 1 : 2);
    cmdOK->setVisible(aktualizace);
    cmdSave->setVisible(aktualizace);
    Nabidky::Mrizka(*PEdit, {{{}, "Zájezdy", [this] { cmdZajezdy_Click(); }, {}, Katalog::LzeOtevrit},
                             {{}, "Nová cestovní smlouva", [this] { novaSmlouva(); }, {}, Smlouvy::LzeSmlouvu},
                             {{}, "Provizní prodej", [this] { cmdZajezdyPP_Click(); }, {}, Katalog::LzeOtevrit}});
    // The columns are defined before the rows are filled in, and bZmena is cleared last so that
    // the setting up does not count as the user's edit.
    NastavStaty();
    NactiData();
    bZmena = false;
    return true;
}

void frmStaty::NastavStaty()
{
    // A row the user adds starts with four cells, empty except the last, the row state, which
    // marks it as new.
    QStringList pridat(PocetSloupcu);
    pridat[Stav] = StavRadku::Novy;
    PEdit->setAddString(RadekMrizky(pridat));
    DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 1});
}

void frmStaty::NactiData()
{
    QSqlQuery q = db().OpenRecordset(m_sql);
    NaplnMrizku(*PEdit, q, radek);
}

void frmStaty::Vybrano(QString &cWhere)
{
    // The first function tells whether the condition finds a state, the second makes it the grid's
    // query. An empty condition drops the where clause and brings back the whole register.
    PouzijVyber(
        cWhere, [](const QString &w) { return db().Scalar("select count(*) from K_Staty where " + w).toInt() != 0; },
        [this](const QString &w) {
            m_sql = QString(Vyber) + (w.isEmpty() ? QString() : " where " + w) + Poradi;
            NactiData();
        });
}

// A state that tours use stays: the user hears it when deleting, not only at the save.
void frmStaty::Smazat(bool &Cancel)
{
    // This is an early warning; PrikazStatu asks again under the row lock, because a tour may take
    // the state before the save.
    HlidejMazani(Cancel, [](int Klic) { return MaZajezdy(db(), Klic); }, UzivanyStat);
}

bool frmStaty::UlozStaty(bool Zavrit)
{
    return UlozZmeny(Zavrit);
}

bool frmStaty::Kontrola(const QList<QStringList> &Radky, const QList<QList<int>> &)
{
    const QString chyba = KontrolaStatu(Radky);
    if (chyba.isEmpty())
        return true;
    Pipni();
    Prompt::MsgBox(chyba, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    return false;
}

PrikazSql frmStaty::PrikazRadku(Database &d, const QStringList &Radek, QLatin1StringView Stav, const QList<int> &Upravene)
{
    return PrikazStatu(d, Radek, Stav, Upravene);
}

// Only the update window holds "AS"; the view gives back nothing.
void frmStaty::UvolniZamek()
{
    m_zamek.vrat();
}

void frmStaty::katalog(Katalog::Rezim Rezim)
{
    const int r = PEdit->Row();
    if (r < 1 || r >= PEdit->Rows())
        return;
    QWidget *w = Katalog::Statu(Rezim, PEdit->TMatrix(r, Stat).trimmed());
    if (!w)
        return;
    HlavniOkno::ZobrazDite(w);
}

void frmStaty::cmdZajezdy_Click()
{
    katalog(Katalog::Rezim::ZajezdyStatu);
}

void frmStaty::cmdZajezdyPP_Click()
{
    katalog(Katalog::Rezim::ProvizniStatu);
}

void frmStaty::novaSmlouva()
{
    const int r = PEdit->Row();
    if (r < 1 || r >= PEdit->Rows())
        return;
    // The QPointer turns null if the window is destroyed while exec runs, and the delete at the
    // end then does nothing.
    QPointer<QWidget> w = Smlouvy::Nova(0, PEdit->TMatrix(r, Stat));
    if (!w)
        return;
    if (auto *d = qobject_cast<QDialog *>(w.data())) {
        // setParent without flags would make the dialog a plain child widget inside this window,
        // so its own flags are passed along.
        d->setParent(this, d->windowFlags());
        proved([d] { d->exec(); });
    }
    delete w.data();
}
