/*
 * Shows the tours generated from the parameters in an editable grid and, once confirmed, saves
 * them to the catalogue. The constructor defines the grid's columns, fills in the generated rows
 * and only then starts to watch for changes. The rows are saved as the grid holds them at that
 * moment, together with the kind and the accommodations handed over at the start. A failed save
 * leaves the dialog open.
 */
#include "frmZajezdGenPreh.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Prompt.h"
#include "mainwindow/SaveBox.h"
#include "mainwindow/Oznameni.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "mainwindow/Registr.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Serie;

static const SloupecMrizky Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "K_katalog.Inter", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    // The state code is three characters long in the catalogue.
    {"Stát", 600, Zarovnani::Vlevo, "K_Katalog.stat", TypSloupce::Text, 3},
    {"Kód", 800, Zarovnani::Vlevo, "K_Katalog.ident", TypSloupce::Text, 10},
    {"Název zájezdu", 4000, Zarovnani::Vlevo, "K_Katalog.nazev", TypSloupce::Text, 65},
    {"Od", 1200, Zarovnani::Vlevo, "K_Katalog.od", TypSloupce::Datum, 10},
    {"Do", 1200, Zarovnani::Vlevo, "K_Katalog.do", TypSloupce::Datum, 10},
    {"Poč.dnů", 800, Zarovnani::Vpravo, "K_Katalog.dny", TypSloupce::Cislo, 3, SloupecMrizky::Upravitelny, false, "0"},
    {"Ubytov. od", 1200, Zarovnani::Vlevo, "K_Katalog.ubytod", TypSloupce::Datum, 10},
    {"Ubytov. do", 1200, Zarovnani::Vlevo, "K_Katalog.ubytdo", TypSloupce::Datum, 10},
    {"Cena", 900, Zarovnani::Vpravo, "K_Katalog.cena", TypSloupce::Cislo, 12, SloupecMrizky::Upravitelny, false,
     "0.00"},
    {"Stav", 500, Zarovnani::Nastred, "K_Katalog.stav", TypSloupce::Text, 1},
    {"Místa celkem", 1300, Zarovnani::Nastred, "K_Katalog.pocetmist", TypSloupce::Cislo, 3,
     SloupecMrizky::Upravitelny, false, "0"},
    {"Místa autobus", 1300, Zarovnani::Nastred, "K_Katalog.pocetmista", TypSloupce::Cislo, 3,
     SloupecMrizky::Upravitelny, false, "0"},
    {"Pojištění", 1100, Zarovnani::Nastred, "K_Katalog.pojisteni", TypSloupce::Zaskrtavaci, 3,
     SloupecMrizky::Upravitelny, true},
    {"Vl.doprava", 1100, Zarovnani::Nastred, "K_Katalog.vldoprava", TypSloupce::Zaskrtavaci, 3,
     SloupecMrizky::Upravitelny, true},
    {"Dopravce", 3000, Zarovnani::Vlevo, "K_Katalog.dopravce", TypSloupce::Text, 30},
    {"Průvodce", 3000, Zarovnani::Vlevo, "K_Katalog.pruvodce", TypSloupce::Text, 30},
    {"Poznámka", 5000, Zarovnani::Vlevo, "K_Katalog.pozn", TypSloupce::Text, 50},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
};
// Compares only the number of columns: two rows swapped in the table would still compile, while
// constants such as Stat would then point at the wrong column.
static_assert(std::size(Sloupce) == PocetSloupcu);

frmZajezdGenPreh::frmZajezdGenPreh(const ParametrySerie &Parametry, const QString &Typ,
                                   const QStringList &Ubytovani, QWidget *parent)
    : Dialog(parent), m_typ(Typ), m_ubytovani(Ubytovani)
{
    setObjectName("frmZajezdGenPreh");
    setWindowTitle("Zobrazení generovaných zájezdů");
    setModal(true);
    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");
    cmdSave = new QPushButton("&Uložit zájezdy", this);
    cmdSave->setObjectName("cmdSave");
    cmdSave->setToolTip("Uložení dat");
    cmdEnd = new QPushButton("&Zpět", this);
    cmdEnd->setObjectName("cmdEnd");
    for (QPushButton *b : {cmdSave, cmdEnd})
        b->setAutoDefault(false);
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(cmdSave);
    tlacitka->addWidget(cmdEnd);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PEdit, 1);
    lay->addLayout(tlacitka);

    connect(cmdSave, &QPushButton::clicked, this, &frmZajezdGenPreh::cmdSave_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);

    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, Stat);
    PEdit->setEdited(1);
    PEdit->setCmdAddVisible(false);
    // The columns have to be defined before the generated rows are put into them.
    NastavSloupce();
    GenerujZajezdy(Parametry);
    // Connected after the grid is filled, so that loading the generated rows does not count as a
    // change; the clerk's edits and deletions do.
    connect(PEdit, &KelvorEdit::Change, this, [this] { bZmena = true; });
    connect(PEdit, &KelvorEdit::Smazano, this, [this] { bZmena = true; });
    bZmena = false;
}

// Over the main window, below its menu and tool bar.
void frmZajezdGenPreh::showEvent(QShowEvent *e)
{
    // This size holds when no main window is visible; otherwise the loop replaces it. There the
    // height is the main window's less tw(750), but at least 200: if 120 were left, the dialog
    // would still get 200.
    resize(1000, 500);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible()) {
            const QRect r = w->geometry();
            setGeometry(r.left(), r.top() + tw(330), r.width(), std::max(r.height() - tw(750), 200));
        }
    Dialog::showEvent(e);
}

void frmZajezdGenPreh::NastavSloupce()
{
    DefinujSloupce(*PEdit, Sloupce, {});
}

void frmZajezdGenPreh::GenerujZajezdy(const ParametrySerie &Parametry)
{
    // The leading :: picks the free function; without it the name would mean this method.
    NaplnMrizku(*PEdit, ::GenerujZajezdy(Parametry));
}

void frmZajezdGenPreh::cmdSave_Click()
{
    if (Prompt::MsgBox("Generovat zájezdy do katalogu?", Prompt::YesNo, Prompt::NoIcon, windowTitle()) != Prompt::Yes)
        return;
    // The override cursor is taken back after success and in the handler, there before the message
    // box, which would otherwise appear under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Reads the rows back from the grid, so the clerk's edits and deletions are saved and not
        // the series as first generated.
        UlozSerii(db(), RadkyMrizky(*PEdit), m_typ, m_ubytovani);
    } catch (const KelvorError &e) {
        QApplication::restoreOverrideCursor();
        // Invalid data are reported with their own message, other errors through ChybaUkladani.
        // Either way the rows stay in the grid, so the clerk can correct them and save again.
        if (e.Number == Chyba::Neplatne)
            Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        else
            ChybaUkladani(e.Description, windowTitle());
        return;
    }
    QApplication::restoreOverrideCursor();
    SaveBox::Zobraz();
    // Cleared before closing, since the rows are now stored and no unsaved change remains.
    bZmena = false;
    accept();
}
