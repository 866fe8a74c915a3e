/*
 * Shows and edits the companies of F_Organ on top of RegistrOrganizaci, which gets the table,
 * captions, lock, columns and row functions from the constructor. Records pass through bunky and
 * radek into tab-joined grid rows. On saving, Uloz hands the rows to UlozFirmy, which checks the
 * discounts and leaves it to UlozRadky to write them with the statements of prikaz. PlatnaSleva
 * judges a discount twice, when the cell is changed and again before saving.
 */
#include "frmFirmy.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "KartaZakaznika.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/MezPsani.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "core/Rutiny.h"
#include "gridcontrol/Sloupce.h"
#include "gridcontrol/MezPsani.h"
#include "gridcontrol/Tlacitko.h"
#include <QMenu>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QSqlQuery>

using namespace Firmy;

namespace {

// Rows are addressed by Firmy::Sloupec everywhere else, so the order here has to match it. The
// last column holds the state of the row and is no field of the table: bunky does not read it and
// the insert does not write it.
const SloupecMrizky Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "F_Organ.Inter", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"IČO", 1150, Zarovnani::Vlevo, "F_Organ.ico", TypSloupce::Text, 14},
    {"DIČ", 1650, Zarovnani::Vlevo, "F_Organ.dic", TypSloupce::Text, 15},
    {"Název firmy", 4000, Zarovnani::Vlevo, "F_Organ.nazev", TypSloupce::Text, 60},
    {"Jméno", 4000, Zarovnani::Vlevo, "F_Organ.jmeno", TypSloupce::Text, 60},
    {"Ulice", 4000, Zarovnani::Vlevo, "F_Organ.ulice", TypSloupce::Text, 40},
    {"Město", 4000, Zarovnani::Vlevo, "F_Organ.mesto", TypSloupce::Text, 40},
    {"PSČ", 700, Zarovnani::Vlevo, "F_Organ.psc", TypSloupce::Text, 5},
    {"Telefon", 2000, Zarovnani::Vlevo, "F_Organ.telefon", TypSloupce::Text, 20},
    {"Fax", 2000, Zarovnani::Vlevo, "F_Organ.fax", TypSloupce::Text, 20},
    {"E-Mail", 4000, Zarovnani::Vlevo, "F_Organ.email", TypSloupce::Text, 40},
    {"Sleva %", 800, Zarovnani::Vpravo, "F_Organ.sleva", TypSloupce::Cislo, 3},
    {"Předč.", 650, Zarovnani::Nastred, "F_Organ.preducet", TypSloupce::Text, 6},
    {"Účet", 1200, Zarovnani::Nastred, "F_Organ.ucet", TypSloupce::Text, 10},
    {"Banka", 650, Zarovnani::Nastred, "F_Organ.kodb", TypSloupce::Text, 4},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
};
// Compares the number of columns only; their order is not checked.
static_assert(std::size(Sloupce) == PocetSloupcu);

// The cells of a record as stored, without the row state.
QStringList bunky(const QSqlQuery &q)
{
    QStringList r;
    // The fields stand in the order of Sloupec from Inter to KodB, fifteen in all, so that the
    // state that radek appends falls on index 15, Stav.
    for (const char *pole : {"Inter", "ICO", "DIC", "Nazev", "Jmeno", "Ulice", "Mesto", "PSC", "Telefon", "Fax", "EMail",
                             "Sleva", "PredUcet", "Ucet", "KodB"})
        r << TextHodnoty(q.value(pole));
    return r;
}

// The fixed-width codes are shown without the blanks that pad them.
QString radek(const QSqlQuery &q)
{
    QStringList r = bunky(q);
    for (const int c : {Psc, PredUcet, KodB})
        r[c] = BezMezer(r[c]);
    return RadekMrizky(r << StavRadku::Beze);
}

// A row the user adds starts with no discount.
QString pridat()
{
    // All the cells exist from the start, because prikaz reads them by index. The key is empty
    // here, and the insert binds what the cell holds by then, so it has to be filled before
    // saving.
    QStringList r(PocetSloupcu);
    r[Sleva] = "0";
    r[Stav] = StavRadku::Novy;
    return RadekMrizky(r);
}

// An empty discount is none (NULL), as a row stored without one reads.
QVariant sleva(const QString &Bunka)
{
    const QString t = Bunka.trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(t.toInt());
}

PrikazSql prikaz(Database &d, const QStringList &r, QLatin1StringView Stav, const QList<int> &Upravene)
{
    // A deleted row needs nothing but its key, a changed one goes to UpravaRadku with its
    // committed cells, and any other state falls through to the insert.
    if (Stav == StavRadku::Smazany)
        return {"delete from F_Organ where inter=?", {r[Inter].toInt()}};
    // The key is bound as a number, the discount as a number or NULL, and the rest as text just as
    // the cell holds it.
    const auto hodnota = [&](int c) {
        return c == Inter ? QVariant(r[c].toInt()) : c == Sleva ? sleva(r[c]) : QVariant(r[c]);
    };
    if (Stav == StavRadku::Zmeneny)
        return UpravaRadku(d, Sloupce, Upravene, hodnota);
    QVariantList hodnoty;
    // This is the order of the columns in the insert, which puts the key last, unlike the grid.
    for (const int c : {Ico, Dic, Nazev, Jmeno, Ulice, Mesto, Psc, Telefon, Fax, Email, Sleva, PredUcet, Ucet, KodB, Inter})
        hodnoty << hodnota(c);
    return {"Insert into F_Organ (ico,dic,nazev,jmeno,ulice,mesto,psc,telefon,fax,email,sleva,preducet,ucet,kodb,inter) "
            "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            hodnoty};
}

} // namespace

bool PlatnaSleva(const QString &Sleva)
{
    // "20" and " 20 " pass, while "101", "12,5" and "+20" do not. The plus sign needs its own test
    // because toInt accepts it.
    const QString t = Sleva.trimmed();
    bool cislo = false;
    const int n = t.toInt(&cislo);
    return t.isEmpty() || (cislo && n >= 0 && n <= 100 && !t.startsWith('+'));
}

void UlozFirmy(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    // Only a discount entered is checked: one kept as stored stays, whatever it is.
    for (qsizetype i = 0; i < Radky.size(); ++i) {
        const QStringList &r = Radky[i];
        // A deleted row is not checked. When Upravene has no entry for a changed row, its discount
        // counts as entered. A stored 150 thus passes when only the town was committed, but is
        // refused when the discount cell itself was.
        const bool zadana = r[Stav] == StavRadku::Novy
                            || (r[Stav] == StavRadku::Zmeneny && (i >= Upravene.size() || Upravene[i].contains(Sleva)));
        if (zadana && !PlatnaSleva(r[Sleva]))
            throw KelvorError(Chyba::Neplatne, "frmFirmy", ChybnaSleva);
    }
    // Reached only when every row has passed, so one bad discount keeps all the rows from being
    // written.
    UlozRadky(d, Radky, Upravene, prikaz);
}

frmFirmy::frmFirmy(QWidget *parent)
    : RegistrOrganizaci({"F_Organ", {"Nazev"}, Nazev, "Aktualizace firem", "Prohlížení firem", "AF", "Aktualizace firem",
                         Sloupce, radek, pridat()},
                        parent)
{
    setObjectName("frmFirmy");
    setWindowTitle("Aktualizace firem");
    // The base constructor has already made the button frame and the grid that are used from here
    // on.
    cmdTiskP = Tlacitko(fraLBtn->layout(), "cmdTiskP", "Tisk", "Tisk přehledu zákazníků");
    Popup_TiskFirmy = NabidkaTiskuAdres(this, "Popup_TiskFirmy", "Seznam firem", *PEdit,
                                        Dokument::StitkyFirem, Dokument::ObalkyFirem);
    connect(cmdTiskP, &QPushButton::clicked, this, &frmFirmy::cmdTiskP_Click);
    connect(PEdit, &KelvorEdit::BeforeChange, this, &frmFirmy::BeforeChange);
}

void frmFirmy::Uloz(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    UlozFirmy(d, Radky, Upravene);
}

// A discount out of range is refused as typed; a wrong account number only when the user
// says so, and then the cell keeps what it had.
void frmFirmy::BeforeChange(const QVariant &, const QVariant &NewValue, bool &Cancel)
{
    const QString nova = NewValue.toString();
    // Setting Cancel makes the grid drop the new value. For an account the question comes last in
    // the condition, so it is asked only when the number is not blank and KontrolaUctu finds it
    // wrong; any answer but Yes cancels.
    if (PEdit->Col() == Sleva && !PlatnaSleva(nova)) {
        Prompt::MsgBox(ChybnaSleva, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        Cancel = true;
    } else if (PEdit->Col() == Ucet && !nova.trimmed().isEmpty() && KontrolaUctu(nova) != 0
               && Prompt::MsgBox("Špatně zadaný účet. Pokračovat?", Prompt::YesNo, Prompt::NoIcon,
                                 "Kontrola na správnost účtu") != Prompt::Yes) {
        Cancel = true;
    }
    // Returns the focus to the grid after a message box; it runs on every path, also when no box
    // was shown.
    PEdit->SetFocus();
}

void frmFirmy::cmdTiskP_Click()
{
    Nabidky::Ukaz(Popup_TiskFirmy);
}
