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
static_assert(std::size(Sloupce) == PocetSloupcu);

// The cells of a record as stored, without the row state.
QStringList bunky(const QSqlQuery &q)
{
    QStringList r;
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

QStringList ulozene(Database &d, int Klic)
{
    QSqlQuery q = d.OpenRecordset("select * from F_Organ where inter=?", {Klic});
    return q.next() ? bunky(q) : QStringList();
}

// A row the user adds starts with no discount.
QString pridat()
{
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

PrikazSql prikaz(Database &d, const QStringList &Radek, QLatin1StringView Stav)
{
    if (Stav == StavRadku::Smazany)
        return {"delete from F_Organ where inter=?", {Radek[Inter].toInt()}};
    QStringList r = Radek;
    if (Stav == StavRadku::Zmeneny)
        if (const QStringList u = ulozene(d, r[Inter].toInt()); !u.isEmpty())
            for (const int c : {Psc, PredUcet, KodB})
                r[c] = KodKUlozeni(u[c], r[c]);
    const QVariantList hodnoty = {r[Ico], r[Dic], r[Nazev], r[Jmeno], r[Ulice], r[Mesto], r[Psc], r[Telefon], r[Fax],
                                  r[Email], sleva(r[Sleva]), r[PredUcet], r[Ucet], r[KodB], r[Inter].toInt()};
    if (Stav == StavRadku::Zmeneny)
        return {"Update F_Organ set ico=?, dic=?, nazev=?, jmeno=?, ulice=?, mesto=?, psc=?, telefon=?, fax=?, email=?, "
                "sleva=?, preducet=?, ucet=?, kodb=? where inter=?",
                hodnoty};
    return {"Insert into F_Organ (ico,dic,nazev,jmeno,ulice,mesto,psc,telefon,fax,email,sleva,preducet,ucet,kodb,inter) "
            "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            hodnoty};
}

} // namespace

bool PlatnaSleva(const QString &Sleva)
{
    const QString t = Sleva.trimmed();
    bool cislo = false;
    const int n = t.toInt(&cislo);
    return t.isEmpty() || (cislo && n >= 0 && n <= 100 && !t.startsWith('+'));
}

void UlozFirmy(Database &d, QList<QStringList> &Radky)
{
    // Only a discount entered is checked: one kept as stored stays, whatever it is.
    for (const QStringList &r : Radky)
        if ((r[Stav] == StavRadku::Novy || r[Stav] == StavRadku::Zmeneny) && !PlatnaSleva(r[Sleva])
            && (r[Stav] == StavRadku::Novy || ulozene(d, r[Inter].toInt()).value(Sleva) != r[Sleva]))
            throw KelvorError(Chyba::Neplatne, "frmFirmy", ChybnaSleva);
    UlozRadky(d, Radky, prikaz, ulozene);
}

frmFirmy::frmFirmy(QWidget *parent)
    : RegistrOrganizaci({"F_Organ", {"Nazev"}, Nazev, "Aktualizace firem", "Prohlížení firem", "AF", "Aktualizace firem",
                         Sloupce, radek, pridat()},
                        parent)
{
    setObjectName("frmFirmy");
    setWindowTitle("Aktualizace firem");
    cmdTiskP = Tlacitko(fraLBtn->layout(), "cmdTiskP", "Tisk", "Tisk přehledu zákazníků");
    Popup_TiskFirmy = NabidkaTiskuAdres(this, "Popup_TiskFirmy", "Seznam firem", *PEdit,
                                        Dokument::StitkyFirem, Dokument::ObalkyFirem);
    connect(cmdTiskP, &QPushButton::clicked, this, &frmFirmy::cmdTiskP_Click);
    connect(PEdit, &KelvorEdit::BeforeChange, this, &frmFirmy::BeforeChange);
}

void frmFirmy::Uloz(Database &d, QList<QStringList> &Radky)
{
    UlozFirmy(d, Radky);
}

// A discount out of range is refused as typed; a wrong account number only when the user
// says so, and then the cell keeps what it had.
void frmFirmy::BeforeChange(const QVariant &, const QVariant &NewValue, bool &Cancel)
{
    const QString nova = NewValue.toString();
    if (PEdit->Col() == Sleva && !PlatnaSleva(nova)) {
        Prompt::MsgBox(ChybnaSleva, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        Cancel = true;
    } else if (PEdit->Col() == Ucet && !nova.trimmed().isEmpty() && KontrolaUctu(nova) != 0
               && Prompt::MsgBox("Špatně zadaný účet. Pokračovat?", Prompt::YesNo, Prompt::NoIcon,
                                 "Kontrola na správnost účtu") != Prompt::Yes) {
        Cancel = true;
    }
    PEdit->SetFocus();
}

void frmFirmy::cmdTiskP_Click()
{
    Nabidky::Ukaz(Popup_TiskFirmy);
}
