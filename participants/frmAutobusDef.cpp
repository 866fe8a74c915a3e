/*
 * Lets the clerk edit bus seat layouts and store them in the database. A choice in the list goes
 * through com_Click to the timer, and tmr_Timer then reads the layout and puts it on the plan.
 * Edits go to the plan alone and set m_zmeneno through Zmena; UlozAutobus writes them out.
 * m_predchozi keeps the index to return to when the clerk declines to drop changes, and m_strazce
 * silences com_Click while the code itself moves the list.
 */
#include "frmAutobusDef.h"
#include "PlanAutobusu.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/Prompt.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/SaveBox.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

// The index of a name is cast to Cislovani in the constructor, so the third name, at index 2, runs
// Cislovani(2). A name added or moved here needs the same change in Cislovani, and the loop there
// counts to 6.
const char *const NazvyCislovani[] = {"Po řadách zleva",     "Po řadách zprava",   "2+1+2 sloupce zleva",
                                      "2+1+2 sloupce zprava", "Po sloupcích zleva", "Po sloupcích zprava"};

} // namespace

frmAutobusDef::frmAutobusDef(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmAutobusDef");
    setWindowTitle("Definice autobusu");
    const OknoPlanu o = RozvrhniOknoPlanu(this, true, [this](bool Zavrit) { return UlozAutobus(Zavrit); });
    plan = o.plan;
    com = o.com;
    tmr = o.tmr;
    cmdSave = o.cmdSave;
    cmdOK = o.cmdOK;
    cmdEnd = o.cmdEnd;
    cmdRen = Tlacitko(this, "cmdRen", "Přejmenovat", "Přejmenování definice autobusu");
    cmdRen->setGeometry(tw(4260), tw(120), tw(1500), tw(330));
    cmdDel = Tlacitko(this, "cmdDel", "Zrušit", "Zrušení definice autobusu");
    cmdDel->setGeometry(tw(5880), tw(120), tw(1500), tw(330));


    mnuCisla = new QMenu("Cisla", this);
    mnuCisla->setObjectName("mnuCisla");
    mnuCislaZ = mnuCisla->addAction("Změnit číslo", this, &frmAutobusDef::mnuCislaZ_Click);
    QMenu *p = mnuCisla->addMenu("Přečíslovat");
    for (int i = 0; i < 6; ++i)
        mnuCislaP << p->addAction(NazvyCislovani[i], this, [this, i] { Precislovat(Cislovani(i)); });

    connect(tmr, &QTimer::timeout, this, &frmAutobusDef::tmr_Timer);
    connect(com, &QComboBox::currentIndexChanged, this, &frmAutobusDef::com_Click);
    // Adding a seat and taking one away both end in Zmena, so the next choice in the list asks
    // before it replaces the plan.
    connect(plan, &PlanAutobusu::PrazdneKliknuto, this, [this](int n) {
        plan->UkazMisto(n, true);
        Zmena();
    });
    connect(plan, &PlanAutobusu::MistoKliknuto, this, [this](int n) {
        plan->UkazMisto(n, false);
        Zmena();
    });
    connect(plan, &PlanAutobusu::MistoPravymTlacitkem, this, &frmAutobusDef::cmd_MouseUp);
    connect(cmdRen, &QPushButton::clicked, this, &frmAutobusDef::cmdRen_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmAutobusDef::cmdDel_Click);
    // Key 0, "Nový autobus", has no stored record to rename or delete. tmr_Timer enables the
    // buttons once a stored layout is on the plan.
    cmdRen->setEnabled(false);
    cmdDel->setEnabled(false);
}

void frmAutobusDef::Zobraz()
{
    exec();
}

// False when the list cannot be read. m_pripraven is set only after the list is filled, because
// tmr_Timer loads nothing until then.
bool frmAutobusDef::Form_Load()
{
    try {
        NactiAutobusy(0);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return false;
    }
    // "Nový autobus" is loaded by the timer, as any choice.
    m_predchozi = 0;
    tmr->start();
    m_zmeneno = false;
    m_pripraven = true;
    return true;
}

// Refills the list and selects the layout with the key Vybrat. A key that is not found gives -1
// from findData, which qMax turns into index 0, "Nový autobus". The plan is not reloaded and
// m_predchozi is not touched; both are left to the callers.
void frmAutobusDef::NactiAutobusy(int Vybrat)
{
    // Read before the list is cleared, so an exception leaves the old entries and the selection in
    // place.
    const QList<DefiniceAutobusu> autobusy = ::NactiAutobusy(db());
    // clear, addItem and setCurrentIndex can each emit currentIndexChanged; without the guard
    // com_Click would ask about changes and start a load in the middle of the refill.
    m_strazce = true;
    com->clear();
    com->addItem("Nový autobus", 0);
    for (const DefiniceAutobusu &a : autobusy)
        com->addItem(a.Typ, a.Inter);
    com->setCurrentIndex(qMax(0, com->findData(Vybrat)));
    m_strazce = false;
}

int frmAutobusDef::Klic() const
{
    return com->currentData().toInt();
}

// To be called after an edit of the plan; without it the edit would be lost unasked at the next
// choice.
void frmAutobusDef::Zmena()
{
    plan->UvolniFokus();
    m_zmeneno = true;
}

void frmAutobusDef::com_Click(int Index)
{
    if (m_strazce)
        return;
    if (m_zmeneno
        && Prompt::MsgBox("Provedené změny nebyly zapsány. Pokračovat?", Prompt::YesNo, Prompt::NoIcon, windowTitle())
               != Prompt::Yes) {
        // Going back to the previous entry emits the signal again; the guard keeps the same
        // question from coming up a second time.
        m_strazce = true;
        com->setCurrentIndex(m_predchozi);
        m_strazce = false;
        return;
    }
    m_predchozi = Index;
    // Starting a running timer restarts its wait, so going quickly through several entries loads
    // only the last one.
    tmr->start();
}

// Selects an entry and loads it at once, without the question about changes. It serves where the
// changes are already stored or are to be dropped.
void frmAutobusDef::VyberBezOtazky(int Index)
{
    m_strazce = true;
    com->setCurrentIndex(Index);
    m_strazce = false;
    m_predchozi = Index;
    tmr_Timer();
}

void frmAutobusDef::tmr_Timer()
{
    // Stopped first, so that one start gives one load, and a direct call from VyberBezOtazky
    // cancels a load still waiting.
    tmr->stop();
    if (!m_pripraven)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int klic = Klic();
    // Starts as an empty list, not as no value: key 0 skips the read and gets an empty plan, while
    // no value can come only from NactiRozlozeni and means the layout is gone.
    std::optional<QList<int>> cisla = QList<int>();
    try {
        if (klic != 0)
            cisla = NactiRozlozeni(db(), klic);
    } catch (const KelvorError &e) {
        // The wait cursor is taken off before the message, and once on each path, since override
        // cursors stack.
        QApplication::restoreOverrideCursor();
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return;
    }
    QApplication::restoreOverrideCursor();
    if (!cisla) {
        // Deleted at another station since the list was filled.
        Prompt::MsgBox(TextAutobusNeexistuje, Prompt::OkOnly, Prompt::Information, windowTitle());
        try {
            NactiAutobusy(0);
        } catch (const KelvorError &) {
        }
        // Index 0 is "Nový autobus" whether or not the refill worked. This calls tmr_Timer again,
        // but with key 0 it reads nothing and cannot come back here.
        VyberBezOtazky(0);
        return;
    }
    plan->NastavRozlozeni(*cisla);
    cmdRen->setEnabled(klic != 0);
    cmdDel->setEnabled(klic != 0);
    plan->UvolniFokus();
    m_zmeneno = false;
}

void frmAutobusDef::cmd_MouseUp(int n, const QPoint &Kde)
{
    m_misto = n;
    mnuCisla->popup(Kde);
}

// Takes a whole number from 1 to MaxCisloMista; "0", "12a" or a number too large for int gets the
// message. A number another seat already has is accepted here and stopped at saving by
// MaStejnaCisla.
void frmAutobusDef::mnuCislaZ_Click()
{
    const int n = m_misto;
    bool ok = false;
    const QString t = Prompt::InputBox("Nové číslo místa", "Přečíslování místa", plan->txtCislo[n]->text(), &ok).trimmed();
    if (!ok || t.isEmpty())
        return;
    bool cislo = false;
    const int c = t.toInt(&cislo);
    if (!cislo || c < 1 || c > MaxCisloMista) {
        Prompt::MsgBox("Číslo místa musí být celé číslo od 1 do 32767.", Prompt::OkOnly, Prompt::Exclamation,
                       windowTitle());
        return;
    }
    plan->NastavCislo(n, c);
    Zmena();
}

void frmAutobusDef::Precislovat(Cislovani Poradi)
{
    if (Prompt::MsgBox("Přečíslovat?", Prompt::YesNo, Prompt::Question, windowTitle()) != Prompt::Yes)
        return;
    const QList<int> nova = Precisluj(plan->Cisla(), Poradi);
    // Positions count from 1, so entry 0 of the list is not used. A position whose new number is
    // not above 0 is left as it is.
    for (int n = 1; n <= PoziceAutobusu; ++n)
        if (nova[n] > 0)
            plan->NastavCislo(n, nova[n]);
    Zmena();
}

void frmAutobusDef::cmdRen_Click()
{
    const int klic = Klic();
    const QString typ = Prompt::InputBox("Nový název definice autobusu", windowTitle(), com->currentText());
    if (typ.isEmpty())
        return;
    // Only the name changes: the plan on screen and its changes stay.
    try {
        PrejmenujAutobus(db(), klic, typ);
        NactiAutobusy(klic);
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return;
    }
    // The refill may have put the renamed layout at another index, and com_Click was silenced
    // meanwhile, so the index to return to is taken again.
    m_predchozi = com->currentIndex();
}

void frmAutobusDef::cmdDel_Click()
{
    const int klic = Klic();
    try {
        // Asked before the question, so the clerk does not confirm a deletion that cannot be done.
        // SmazAutobus can still refuse afterwards, which gives the same message.
        if (AutobusPouzit(db(), klic)) {
            Prompt::MsgBox("Definici autobusu nelze zrušit. Je navedena v zájezdech.", Prompt::OkOnly,
                           Prompt::Information, windowTitle());
            return;
        }
        if (Prompt::MsgBox("Zrušit definici autobusu '" + com->currentText() + "' ?", Prompt::YesNo, Prompt::NoIcon,
                           windowTitle()) != Prompt::Yes)
            return;
        if (!SmazAutobus(db(), klic)) {
            Prompt::MsgBox("Definici autobusu nelze zrušit. Je navedena v zájezdech.", Prompt::OkOnly,
                           Prompt::Information, windowTitle());
            return;
        }
        NactiAutobusy(0);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        return;
    }
    // The deleted layout's changes go with it.
    VyberBezOtazky(0);
}

// Returns false with the changes kept when two seats share a number, when no name is given for a
// new layout, or when the database reports an error.
bool frmAutobusDef::UlozAutobus(bool Zavrit)
{
    const QList<int> cisla = plan->Cisla();
    if (MaStejnaCisla(cisla)) {
        Prompt::MsgBox(TextStejnaCisla, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return false;
    }
    int klic = Klic();
    QString typ = com->currentText();
    if (klic == 0) {
        typ = Prompt::InputBox("Zadejte typ(název) autobusu.", "Definice autobusu", QString());
        if (typ.isEmpty())
            return false;
    }
    // Noted before klic takes the key returned by the save, after which a new layout could not be
    // told from a stored one.
    const bool novy = klic == 0;
    try {
        klic = ::UlozAutobus(db(), klic, typ, cisla);
        if (novy)
            NactiAutobusy(klic);
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return false;
    }
    m_zmeneno = false;
    // Loads the new layout under its key, which also enables renaming and deleting. The flag is
    // already cleared and the list already selects it.
    if (novy)
        VyberBezOtazky(com->currentIndex());
    if (!Zavrit)
        SaveBox::Zobraz();
    return true;
}
