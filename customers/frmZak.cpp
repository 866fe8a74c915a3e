/*
 * Shows a modal grid of people from F_Zakaz found by a surname or birth number and reports the one
 * picked. The search texts must be set before loading, because the grid is filled from them then
 * and read again only after a new person's card closes. A click or choice in the grid goes through
 * a short timer and the OK button goes directly, but both end in the same method, which emits
 * Selected and closes the list.
 */
#include "frmZak.h"
#include "core/data/HodnotyDb.h"
#include "gridcontrol/Tlacitko.h"
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "helpers/SqlText.h"
#include "mainwindow/Registr.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "customers/data/Zakaznici.h"
#include "frmZakaznik.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
enum Sloupec { Inter, Prijmeni, Jmeno, RCislo, DatNarozeni, PocetSloupcu };
// The enum, this table, the select in NaplnSeznam and the row built there share one order:
// r.value(RCislo) is value(3), the fourth field selected. A new column takes the same place in all
// four.
const SloupecMrizky Sloupce[] = {
    {"Inter", 0, Zarovnani::Skryty, "F_Zakaz.Inter", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"Příjmení", 2000, Zarovnani::Vlevo, "F_Zakaz.prijmeni", TypSloupce::Text, 25},
    {"Jméno", 1700, Zarovnani::Vlevo, "F_Zakaz.jmeno", TypSloupce::Text, 25},
    {"Rodné číslo", 1300, Zarovnani::Vlevo, "F_Zakaz.rcislo", TypSloupce::Text, 11},
    {"D.narození", 1150, Zarovnani::Vlevo, "F_Zakaz.datnarozeni", TypSloupce::Datum, 10},
};
// Compares only the counts; two swapped columns still compile.
static_assert(std::size(Sloupce) == PocetSloupcu);
} // namespace

frmZak::frmZak(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmZak");
    setWindowTitle("Vyhledání zákazníka");
    setModal(true);

    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");
    PEdit->setEnableSort(true);
    // The rows stay as the typed text found them: no selection by condition here.
    PEdit->setEnableSelect(false);
    cmdNew = Tlacitko(this, "cmdNew", "&Navedení", "Navedení nového zákazníka");
    cmdOK = Tlacitko(this, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(this, "cmdKonec", "&Konec", "Konec bez zápisu");
    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    tmr->setInterval(50);
    tmr->setSingleShot(true);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PEdit, 1);
    auto *dole = new QHBoxLayout;
    dole->addWidget(cmdNew);
    dole->addStretch();
    dole->addWidget(cmdOK);
    dole->addWidget(cmdKonec);
    lay->addLayout(dole);
    resize(520, 420);

    // A pick waits until the grid's event has returned: the list closes after it.
    connect(PEdit, &KelvorEdit::Click, tmr, qOverload<>(&QTimer::start));
    // Starting a running timer begins its 50 ms anew, so a Click followed at once by Vyber makes
    // one pick.
    connect(PEdit, &KelvorEdit::Vyber, tmr, qOverload<>(&QTimer::start));
    connect(PEdit, &KelvorEdit::Konec, this, &QWidget::close);
    connect(tmr, &QTimer::timeout, this, [this] {
        vyber();
        QApplication::processEvents();
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmZak::vyber);
    connect(cmdKonec, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdNew, &QPushButton::clicked, this, &frmZak::cmdNew_Click);
}

// Both numbers are only passed on to the card in cmdNew_Click; they do not narrow the list.
void frmZak::Smlouva(int pSmlouva, int pInter)
{
    m_smlouva = pSmlouva;
    m_vedouci = pInter;
}

bool frmZak::Form_Load()
{
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, Prijmeni);
    PEdit->setEdited(2);
    DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 1, .VyskaRadku = 250});
    NaplnSeznam();
    return true;
}

void frmZak::NaplnSeznam()
{
    Database &d = db();
    // The key as the last sort term gives people of the same name a fixed order.
    QSqlQuery q = d.OpenRecordset("select inter, prijmeni, jmeno, rcislo, datnarozeni from F_Zakaz where " +
                                  PodminkaZacatku(m_prijmeni, m_rcislo) +
                                  SeradPodle({d.cesky("prijmeni"), d.cesky("jmeno"), "inter"}));
    NaplnMrizku(*PEdit, q, [](const QSqlQuery &r) {
        return RadekMrizky({r.value(Inter).toString(), r.value(Prijmeni).toString(), r.value(Jmeno).toString(),
                            r.value(RCislo).toString(), DatumZDat(r.value(DatNarozeni))});
    });
}

void frmZak::vyber()
{
    // Without this, OK pressed within 50 ms of a click would leave a timeout pending that picks
    // again.
    tmr->stop();
    // A list emptied meanwhile has nobody to pick.
    const int klic = KlicRadku(*PEdit);
    if (klic < 1)
        return;
    // A receiver of Selected may delete the list, so accept() runs only if it still exists.
    QPointer<frmZak> ja = this;
    emit Selected(klic);
    if (ja)
        accept();
}

void frmZak::cmdNew_Click()
{
    frmZakaznik karta(this);
    karta.Smlouva(m_smlouva, m_vedouci);
    karta.exec();
    // An exception must not pass out of a Qt slot, so a failed read ends in a message.
    try {
        NaplnSeznam();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
    }
}
