/*
 * Edits one tour with its accommodations in a modal dialog: a new tour, a stored one, or one only
 * viewed, as m_funkce says. Form_Load turns the stored values into texts and puts them into the
 * boxes. When a box is left, m_kontrola calls opusteno, which gathers the bound boxes into a
 * PoleZajezdu, lets a rule change it and writes the differences back through nastavPole. m_puvodni
 * follows which boxes were changed, and UlozZajezd reads just those dates, counts and prices for a
 * stored tour. m_inter is the tour's key, 0 until the first save.
 */
#include "frmZajezd.h"
#include "gridcontrol/MezPsani.h"
#include "gridcontrol/Tlacitko.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "mainwindow/KontrolaPoli.h"
#include "helpers/Lib.h"
#include "mainwindow/PohybPoli.h"
#include "helpers/Prompt.h"
#include "mainwindow/SaveBox.h"
#include "frmCenikDefinice.h"
#include "catalogue/data/Zajezd.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

// An accommodation's item: the clerk was asked and agreed that its booked beds go.
static constexpr int ZrusitObsazene = Qt::UserRole + 1;

frmZajezd::frmZajezd(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmZajezd");
    setWindowTitle("Zájezd");
    setModal(true);
    // The boxes must exist before the lists below take their pointers. The zeros that
    // vytvorOvladace writes come before the connects, so they do not mark the tour as changed.
    vytvorOvladace();
    nastavPoradi();

    m_vazby = {{txtOd, &PoleZajezdu::Od}, {txtDo, &PoleZajezdu::Do}, {txtDny, &PoleZajezdu::Dny},
               {txtUbytOd, &PoleZajezdu::UbytOd}, {txtUbytDo, &PoleZajezdu::UbytDo},
               {txtUbytDny, &PoleZajezdu::UbytDny}, {txtCena, &PoleZajezdu::Cena},
               {txtPocetMist, &PoleZajezdu::PocetMist}, {txtObsazeno, &PoleZajezdu::Obsazeno},
               {txtRezervace, &PoleZajezdu::Rezervace}, {txtVolne, &PoleZajezdu::Volne},
               {txtPocetMistA, &PoleZajezdu::PocetMistA}, {txtObsazenoA, &PoleZajezdu::ObsazenoA},
               {txtRezervaceA, &PoleZajezdu::RezervaceA}, {txtVolneA, &PoleZajezdu::VolneA},
               {txtPocetMistV, &PoleZajezdu::PocetMistV}, {txtObsazenoV, &PoleZajezdu::ObsazenoV},
               {txtRezervaceV, &PoleZajezdu::RezervaceV}, {txtVolneV, &PoleZajezdu::VolneV}};

    // The columns of the boxes: a box the clerk typed into, clicked or chose from is written.
    const QList<std::pair<QWidget *, const char *>> sloupce = {
        {cmbStat, "Stat"},         {txtKod, "Ident"},          {txtNazev, "Nazev"},       {txtOd, "Od"},
        {txtDo, "Do"},             {txtDny, "Dny"},            {txtUbytOd, "UbytOd"},     {txtUbytDo, "UbytDo"},
        {txtCena, "Cena"},         {txtPocetMist, "PocetMist"}, {txtPocetMistA, "PocetMistA"},
        {chkPojisteni, "Pojisteni"}, {chkVlDoprava, "VlDoprava"}, {txtDopravce, "Dopravce"}, {txtRidic, "Ridic"},
        {txtPruvodce, "Pruvodce"}, {txtStav, "Stav"},           {txtPoznamka, "Pozn"}};
    // txtUbytDny is not among them: UlozZajezd does not read it, and Form_Load works it out from
    // the dates of the stay.
    for (const auto &[box, sloupec] : sloupce)
        m_puvodni.Sleduj(box, sloupec);

    // Every change of what the save writes makes the tour dirty.
    for (QLineEdit *t : {txtKod, txtNazev, txtOd, txtDo, txtDny, txtUbytOd, txtUbytDo, txtCena, txtStav, txtPocetMist,
                         txtPocetMistA, txtDopravce, txtRidic, txtPruvodce, txtPoznamka})
        connect(t, &QLineEdit::textChanged, this, [this] { m_zmena = true; });
    // setChecked does not emit clicked, so ticking the boxes in Form_Load does not count as an
    // edit.
    for (QCheckBox *c : {chkPojisteni, chkVlDoprava})
        connect(c, &QCheckBox::clicked, this, [this] { m_zmena = true; });
    // This also runs when zmenaStatu puts the old state back, and so the name and the
    // accommodations return with it.
    connect(cmbStat, &QComboBox::currentIndexChanged, this, [this] {
        m_zmena = true;
        cmbStat_Click();
    });
    connect(lstUbytovani, &QListWidget::itemChanged, this, [this](QListWidgetItem *i) {
        // itemChanged reports the program's own setData and setCheckState as well as the clerk's
        // tick; m_plnimSeznam marks the program's.
        if (m_plnimSeznam)
            return;
        m_zmena = true;
        lstUbytovani_ItemCheck(i);
    });

    // The field rules run when a field is left, also by a button's shortcut; the selection
    // when a capacity is entered.
    cmbStat->installEventFilter(this);
    for (const Vazba &v : m_vazby)
        v.pole->installEventFilter(this);
    PohybPoli::Nastav(this);

    m_kontrola = new KontrolaPoli(this, [this](QWidget *Pole) {
        // Only the state combo can refuse to be left. The cast below holds because the other
        // fields handed to m_kontrola are the line edits of m_vazby.
        if (Pole == cmbStat)
            return zmenaStatu();
        if (m_funkce != Rezim::Prohlizeni)
            opusteno(static_cast<QLineEdit *>(Pole));
        return true;
    });
    m_kontrola->Pridej(cmbStat);
    for (const Vazba &v : m_vazby)
        m_kontrola->Pridej(v.pole);
    m_kontrola->Vynech(cmdKonec);

    connect(cmdUlozit, &QPushButton::clicked, this, [this] {
        if (m_kontrola->Povolit(cmdUlozit))
            UlozZajezd(false);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (m_kontrola->Povolit(cmdOK) && UlozZajezd(true))
            done(Accepted);
    });
    connect(cmdKonec, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdCenik, &QPushButton::clicked, this, [this] {
        if (m_kontrola->Povolit(cmdCenik))
            cmdCenik_Click(false);
    });
    connect(cmdSlevy, &QPushButton::clicked, this, [this] {
        if (m_kontrola->Povolit(cmdSlevy))
            cmdCenik_Click(true);
    });
}

void frmZajezd::vytvorOvladace()
{
    auto text = [](QWidget *rodic, const char *jmeno, int delka, Qt::Alignment zarovnani = Qt::AlignLeft,
                   const QString &tip = QString()) {
        auto *t = new QLineEdit(rodic);
        t->setObjectName(jmeno);
        MezPsani(t, delka);
        t->setAlignment(zarovnani | Qt::AlignVCenter);
        t->setToolTip(tip);
        return t;
    };
    // A box the user never types into: grey, passed over by Tab.
    auto zamcene = [&text](QWidget *rodic, const char *jmeno, Qt::Alignment zarovnani) {
        QLineEdit *t = text(rodic, jmeno, 32767, zarovnani);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        t->setPalette(p);
        return t;
    };
    auto popis = [](const QString &t, QWidget *rodic) { return new QLabel(t, rodic); };

    fraM = new QGroupBox("Hlavička zájezdu", this);
    fraM->setObjectName("fraM");
    cmbStat = new QComboBox(fraM);
    cmbStat->setObjectName("cmbStat");
    cmbStat->setEditable(false);
    txtNazevStatu = zamcene(fraM, "txtNazevStatu", Qt::AlignLeft);
    txtKod = text(fraM, "txtKod", 10);
    txtNazev = text(fraM, "txtNazev", 65);
    txtOd = text(fraM, "txtOd", 10, Qt::AlignLeft, "Datum odjezdu");
    txtDo = text(fraM, "txtDo", 10, Qt::AlignLeft, "Datum příjezdu");
    txtDny = text(fraM, "txtDny", 5, Qt::AlignRight);
    txtUbytOd = text(fraM, "txtUbytOd", 10, Qt::AlignLeft, "Datum nástupu na ubytování");
    txtUbytDo = text(fraM, "txtUbytDo", 10, Qt::AlignLeft, "Datum ukončení ubytování");
    txtUbytDny = text(fraM, "txtUbytDny", 5, Qt::AlignRight);
    txtCena = text(fraM, "txtCena", 8, Qt::AlignRight);
    auto *m = new QGridLayout(fraM);
    m->addWidget(popis("Stát", fraM), 0, 0);
    m->addWidget(cmbStat, 0, 1);
    m->addWidget(txtNazevStatu, 0, 2, 1, 4);
    m->addWidget(popis("Kód", fraM), 1, 0);
    m->addWidget(txtKod, 1, 1);
    m->addWidget(popis("Název", fraM), 2, 0);
    m->addWidget(txtNazev, 2, 1, 1, 5);
    m->addWidget(popis("Termín zájezdu od", fraM), 3, 0);
    m->addWidget(txtOd, 3, 1);
    m->addWidget(popis("do", fraM), 3, 2, Qt::AlignRight);
    m->addWidget(txtDo, 3, 3);
    m->addWidget(popis("Počet dnů", fraM), 3, 4, Qt::AlignRight);
    m->addWidget(txtDny, 3, 5);
    m->addWidget(popis("Ubytování od", fraM), 4, 0);
    m->addWidget(txtUbytOd, 4, 1);
    m->addWidget(popis("do", fraM), 4, 2, Qt::AlignRight);
    m->addWidget(txtUbytDo, 4, 3);
    m->addWidget(popis("Počet dnů", fraM), 4, 4, Qt::AlignRight);
    m->addWidget(txtUbytDny, 4, 5);
    m->addWidget(popis("Cena zájezdu", fraM), 5, 0);
    m->addWidget(txtCena, 5, 1);
    m->addWidget(popis("Kč", fraM), 5, 2);
    m->setColumnStretch(3, 1);
    for (QLineEdit *t : {txtOd, txtDo, txtUbytOd, txtUbytDo, txtCena})
        t->setMaximumWidth(90);
    for (QLineEdit *t : {txtDny, txtUbytDny})
        t->setMaximumWidth(50);

    fraH = new QGroupBox("Místa", this);
    fraH->setObjectName("fraH");
    const Qt::Alignment stred = Qt::AlignHCenter;
    txtPocetMist = text(fraH, "txtPocetMist", 5, stred);
    txtObsazeno = zamcene(fraH, "txtObsazeno", stred);
    txtRezervace = zamcene(fraH, "txtRezervace", stred);
    txtVolne = zamcene(fraH, "txtVolne", stred);
    txtPocetMistA = text(fraH, "txtPocetMistA", 5, stred);
    txtObsazenoA = zamcene(fraH, "txtObsazenoA", stred);
    txtRezervaceA = zamcene(fraH, "txtRezervaceA", stred);
    txtVolneA = zamcene(fraH, "txtVolneA", stred);
    txtPocetMistV = zamcene(fraH, "txtPocetMistV", stred);
    txtObsazenoV = zamcene(fraH, "txtObsazenoV", stred);
    txtRezervaceV = zamcene(fraH, "txtRezervaceV", stred);
    txtVolneV = zamcene(fraH, "txtVolneV", stred);
    auto *h = new QGridLayout(fraH);
    const QList<QList<QLineEdit *>> skupiny = {{txtPocetMist, txtObsazeno, txtRezervace, txtVolne},
                                               {txtPocetMistA, txtObsazenoA, txtRezervaceA, txtVolneA},
                                               {txtPocetMistV, txtObsazenoV, txtRezervaceV, txtVolneV}};
    const QStringList nazvy = {"Celkem", "Autobus", "Vl.doprava"};
    // Group s takes the columns 2s and 2s + 1, and its boxes must stand in the order of popisy.
    // For s = 2 and r = 3 the label "Volná místa" goes to row 3, column 4, and txtVolneV beside it
    // to column 5.
    for (int s = 0; s < 3; ++s) {
        const QStringList popisy = {nazvy[s], "Obsazeno", "Rezervace", "Volná místa"};
        for (int r = 0; r < 4; ++r) {
            h->addWidget(popis(popisy[r], fraH), r, 2 * s);
            h->addWidget(skupiny[s][r], r, 2 * s + 1);
            // Form_Load does not fill the boxes of a new tour, so these zeros are what its
            // occupied and reserved places start from.
            skupiny[s][r]->setText("0");
            skupiny[s][r]->setMaximumWidth(60);
        }
    }

    fraD = new QGroupBox("Doplňující údaje", this);
    fraD->setObjectName("fraD");
    chkPojisteni = new QCheckBox("Pojištění", fraD);
    chkPojisteni->setObjectName("chkPojisteni");
    chkPojisteni->setToolTip("Zájezd zahrnuje pojištění");
    chkVlDoprava = new QCheckBox("Vl.doprava", fraD);
    chkVlDoprava->setObjectName("chkVlDoprava");
    chkVlDoprava->setToolTip("Zájezd s vlastní dopravou");
    txtDopravce = text(fraD, "txtDopravce", 30);
    txtRidic = text(fraD, "txtRidic", 30);
    txtPruvodce = text(fraD, "txtPruvodce", 30);
    txtStav = text(fraD, "txtStav", 1, Qt::AlignHCenter);
    txtStav->setMaximumWidth(30);
    txtPoznamka = text(fraD, "txtPoznamka", 50);
    auto *dl = new QGridLayout(fraD);
    auto *zaskrtavaci = new QHBoxLayout;
    zaskrtavaci->addWidget(chkPojisteni);
    zaskrtavaci->addWidget(chkVlDoprava);
    zaskrtavaci->addStretch();
    dl->addLayout(zaskrtavaci, 0, 0, 1, 2);
    const QList<QPair<QString, QLineEdit *>> radky = {{"Dopravce", txtDopravce}, {"Řidič", txtRidic},
                                                      {"Průvodce", txtPruvodce}, {"Stav", txtStav},
                                                      {"Poznámka", txtPoznamka}};
    for (int r = 0; r < radky.size(); ++r) {
        dl->addWidget(popis(radky[r].first, fraD), r + 1, 0);
        dl->addWidget(radky[r].second, r + 1, 1, Qt::AlignLeft);
        if (radky[r].second != txtStav)
            radky[r].second->setMinimumWidth(220);
    }

    fraU = new QGroupBox("Ubytování", this);
    fraU->setObjectName("fraU");
    lstUbytovani = new QListWidget(fraU);
    lstUbytovani->setObjectName("lstUbytovani");
    auto *ul = new QVBoxLayout(fraU);
    ul->addWidget(lstUbytovani);

    cmdCenik = Tlacitko(this, "cmdCenik", "&Ceník", QString());
    cmdSlevy = Tlacitko(this, "cmdSlevy", "&Slevy", QString());
    cmdUlozit = Tlacitko(this, "cmdUlozit", "&Uložit", "Uložení změn");
    cmdOK = Tlacitko(this, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(this, "cmdKonec", "&Konec", "Konec bez zápisu");

    auto *vlevo = new QVBoxLayout;
    vlevo->addWidget(fraM);
    vlevo->addWidget(fraH);
    auto *vpravo = new QVBoxLayout;
    vpravo->addWidget(fraD);
    vpravo->addWidget(fraU, 1);
    auto *horni = new QHBoxLayout;
    horni->addLayout(vlevo, 3);
    horni->addLayout(vpravo, 2);
    auto *dolni = new QHBoxLayout;
    dolni->addWidget(cmdCenik);
    dolni->addWidget(cmdSlevy);
    dolni->addStretch();
    dolni->addWidget(cmdUlozit);
    dolni->addWidget(cmdOK);
    dolni->addWidget(cmdKonec);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(horni);
    lay->addLayout(dolni);
}

void frmZajezd::nastavPoradi()
{
    // The grey boxes are absent as they take no focus. cmdSlevy comes last although it stands
    // beside cmdCenik. A new control has to be put in this list, or its place in the Tab order
    // follows from its creation.
    const QList<QWidget *> poradi = {cmbStat, txtKod, txtNazev, txtOd, txtDo, txtDny, txtUbytOd, txtUbytDo,
                                     txtUbytDny, txtCena, txtPocetMist, txtPocetMistA, chkPojisteni, chkVlDoprava,
                                     txtDopravce, txtRidic, txtPruvodce, txtStav, txtPoznamka, lstUbytovani,
                                     cmdCenik, cmdUlozit, cmdOK, cmdKonec, cmdSlevy};
    for (int i = 1; i < poradi.size(); ++i)
        setTabOrder(poradi[i - 1], poradi[i]);
}

void frmZajezd::setVisible(bool visible)
{
    // The focus is set after the base call, once the form is shown, so that the choice made here
    // has the last word.
    Dialog::setVisible(visible);
    if (visible)
        zamerDoFormulare();
}

bool frmZajezd::Form_Load()
{
    static const char *const titulky[] = {"Navedení zájezdu", "Aktualizace zájezdu", "Prohlížení zájezdu"};
    // The number of m_funkce picks the title, so the titles must keep the order of the enum. A
    // number outside the table is brought to its nearer end: 5 gives the third title.
    setWindowTitle(titulky[std::clamp(int(m_funkce), 0, 2)]);
    try {
        {
            // Blocked signals keep the filling from running cmbStat_Click, which would read the
            // database, and from marking the tour as changed. Filling an empty combo selects its
            // first item, so the index is set back to -1, no state chosen.
            const QSignalBlocker b(cmbStat);
            cmbStat->clear();
            cmbStat->addItems(KodyStatu(db()));
            cmbStat->setCurrentIndex(-1);
        }
        if (m_funkce != Rezim::Novy) {
            const ObsazeniZajezdu o = NactiObsazeni(db(), m_inter);
            const Zajezd z = NactiZajezdKatalogu(db(), m_inter);
            {
                const QSignalBlocker b(cmbStat);
                cmbStat->setCurrentIndex(cmbStat->findText(BezMezer(z.Stat)));
            }
            // The state shown is the one a pick is compared with.
            m_puvodni.Sleduj(cmbStat, "Stat");
            // A state outside the list shows no item.
            nastavStat();
            txtKod->setText(z.Ident);
            txtNazev->setText(z.Nazev);
            PoleZajezdu p;
            p.Od = TextData(z.Od);
            p.Do = TextData(z.Do);
            p.Dny = TextPoctu(z.Dny);
            p.UbytOd = TextData(z.UbytOd);
            p.UbytDo = TextData(z.UbytDo);
            // The days of the stay are counted from its dates, not taken from the record. When
            // that gives nothing, the tour's own number of days is shown.
            p.UbytDny = PocetDnu(p.UbytOd, p.UbytDo);
            if (p.UbytDny.isEmpty())
                p.UbytDny = p.Dny;
            p.Cena = TextCeny(z.Cena);
            p.PocetMist = TextPoctu(z.PocetMist);
            p.Obsazeno = TextPoctu(z.Obsazeno);
            p.Rezervace = TextPoctu(z.Rezervace);
            p.Volne = TextPoctu(z.Volne);
            p.PocetMistA = TextPoctu(z.PocetMistA);
            p.ObsazenoA = TextPoctu(o.ObsazenoA);
            p.RezervaceA = TextPoctu(o.RezervaceA);
            p.ObsazenoV = TextPoctu(o.ObsazenoV);
            p.RezervaceV = TextPoctu(o.RezervaceV);
            // VolneA, PocetMistV and VolneV have no value from the lines above, so the groups are
            // worked out here, before nastavPole copies the bound texts into the boxes.
            PrepoctiSkupiny(p);
            nastavPole(p);
            // A yes/no stored as 2 or -1 shows ticked, a NULL unticked; either stays until clicked.
            chkPojisteni->setChecked(z.Pojisteni);
            chkVlDoprava->setChecked(z.VlDoprava);
            txtDopravce->setText(z.Dopravce);
            txtRidic->setText(z.Ridic);
            txtPruvodce->setText(z.Pruvodce);
            txtPoznamka->setText(z.Pozn);
            txtStav->setText(z.Stav);
        }
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return false;
    }
    if (m_funkce == Rezim::Prohlizeni) {
        cmdUlozit->hide();
        cmdOK->hide();
        // Disabling the frames locks the boxes in one step; the price list, discount and close
        // buttons stand outside them and stay usable.
        for (QGroupBox *f : {fraM, fraH, fraD, fraU})
            f->setEnabled(false);
    }
    // The setText calls above have fired textChanged, so the mark is cleared only when the filling
    // is done.
    m_zmena = false;
    return true;
}

// Where the focus stands when the form opens and when the price list returns to it.
void frmZajezd::zamerDoFormulare()
{
    // A new tour matches neither case, so the focus stays where Qt puts it.
    if (m_funkce == Rezim::Uprava)
        txtKod->setFocus();
    else if (m_funkce == Rezim::Prohlizeni)
        cmdKonec->setFocus();
}

void frmZajezd::cmbStat_Click()
{
    // nastavStat can throw when it reads the database. Form_Load catches that itself, but here the
    // call comes from a signal, and an exception must not run through Qt's event loop.
    try {
        nastavStat();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    }
}

// The chosen state's name and accommodations, ticked where the tour has beds; with no state
// chosen the name and the list are empty.
void frmZajezd::nastavStat()
{
    const StatZajezdu s = NajdiStat(db(), cmbStat->currentText());
    // A chosen code that NajdiStat does not find leaves the old name and list standing; only an
    // empty choice goes on and clears them.
    if (!s.Nalezen && cmbStat->currentIndex() >= 0)
        return;
    txtNazevStatu->setText(s.Popis);
    m_plnimSeznam = true;
    lstUbytovani->clear();
    if (s.Nalezen) {
        const QStringList luzka = m_inter > 0 ? UbytovaniSLuzky(db(), m_inter) : QStringList();
        // The view shows only the accommodations the tour has beds in.
        const QStringList nazvy = m_funkce == Rezim::Prohlizeni ? luzka : UbytovaniStatu(db(), s.Inter);
        for (const QString &n : nazvy) {
            auto *i = new QListWidgetItem(BezMezer(n), lstUbytovani);
            // The item shows the name through BezMezer but keeps it as read in UserRole; the query
            // for booked beds and the save use the kept one, so that it matches the database.
            i->setData(Qt::UserRole, n);
            i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
            i->setCheckState(luzka.contains(n) ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_plnimSeznam = false;
}

// Leaving the state combo: another state of a stored tour is confirmed, or the old one
// comes back and the focus stays.
bool frmZajezd::zmenaStatu()
{
    // m_staryStat is the code the combo had when it got the focus. A new tour is not asked about,
    // nor is a state that was opened but left the same.
    if (m_funkce == Rezim::Novy || cmbStat->currentText() == m_staryStat)
        return true;
    if (Prompt::MsgBox("Pozor měníte stát zájezdu. Pokračovat?", Prompt::YesNo, Prompt::NoIcon, windowTitle()) ==
        Prompt::Yes) {
        // The agreed state becomes the old one, so a second check before the focus returns does
        // not ask again.
        m_staryStat = cmbStat->currentText();
        return true;
    }
    cmbStat->setCurrentIndex(cmbStat->findText(m_staryStat));
    return false;
}

void frmZajezd::lstUbytovani_ItemCheck(QListWidgetItem *Item)
{
    // Whether the clerk agreed that the booked beds go with the accommodation.
    const auto potvrzeno = [&](bool Ano) {
        m_plnimSeznam = true;
        Item->setData(ZrusitObsazene, Ano);
        m_plnimSeznam = false;
    };
    // A tick or an untick first withdraws an earlier consent, so ticking an accommodation again
    // and then unticking it asks anew.
    potvrzeno(false);
    if (Item->checkState() == Qt::Checked)
        return;
    bool obsazene = false;
    try {
        obsazene = MaObsazeneLuzko(db(), m_inter, Item->data(Qt::UserRole).toString());
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        // If the query fails, the beds are taken as booked, so that nothing is dropped without the
        // clerk's agreement.
        obsazene = true;
    }
    if (obsazene && Prompt::MsgBox("Někteří zákazníci již mají rezervaci ubytování. Opravdu zrušit?", Prompt::YesNo,
                                   Prompt::NoIcon, windowTitle()) != Prompt::Yes) {
        // The tick is put back under the flag, as itemChanged would otherwise start this method
        // again.
        m_plnimSeznam = true;
        Item->setCheckState(Qt::Checked);
        m_plnimSeznam = false;
        return;
    }
    // The consent is recorded just for booked beds. An accommodation without bookings is unticked
    // with no question and keeps false, so the save can tell the two apart.
    potvrzeno(obsazene);
}

void frmZajezd::cmdCenik_Click(bool Slevy)
{
    // The price list is opened by the tour's key. After the first save m_inter holds it, and the
    // button works without reopening the window.
    if (m_inter == 0) {
        Prompt::MsgBox("Zájezd dosud nebyl uložen. Uložte změny a akci opakujte.", Prompt::OkOnly, Prompt::NoIcon,
                       Prompt::AppTitle);
        return;
    }
    // Editable while the tour is; the editor's own changes are not saved first.
    frmCenikDefinice f(this);
    using Cenik = frmCenikDefinice::Rezim;
    if (m_funkce == Rezim::Prohlizeni)
        f.setRezim(Slevy ? Cenik::ProhlizeniSlev : Cenik::ProhlizeniCen);
    else
        f.setRezim(Slevy ? Cenik::Slevy : Cenik::Ceny);
    f.setInter(m_inter);
    f.exec();
    zamerDoFormulare();
}

PoleZajezdu frmZajezd::pole() const
{
    PoleZajezdu p;
    p.Novy = m_funkce == Rezim::Novy;
    // A binding joins a box with a member of PoleZajezdu: for txtOd and PoleZajezdu::Od the line
    // below does p.Od = txtOd->text().
    for (const Vazba &v : m_vazby)
        p.*v.text = v.pole->text();
    return p;
}

void frmZajezd::nastavPole(const PoleZajezdu &p)
{
    // Equal texts are skipped, because setText would still move the cursor to the end and clear
    // the selection and the undo history.
    for (const Vazba &v : m_vazby)
        if (v.pole->text() != p.*v.text)
            v.pole->setText(p.*v.text);
    // The colour is set both ways: a capacity that went negative turns red, and one no longer
    // negative goes back to the dialog's own colour.
    for (QLineEdit *t : {txtPocetMist, txtPocetMistA, txtPocetMistV}) {
        QPalette pal = t->palette();
        pal.setColor(QPalette::Text, Zaporne(t->text()) ? QColor(Qt::red) : palette().color(QPalette::Text));
        t->setPalette(pal);
    }
}

void frmZajezd::opusteno(QLineEdit *Pole)
{
    // A field the focus only passed through recomputes nothing from it.
    if (Pole->text() == m_priVstupu.value(Pole))
        return;
    // The rules work on this copy, not on the boxes. Fields without a rule, such as txtUbytDny,
    // end in the last branch and change nothing.
    PoleZajezdu p = pole();
    if (Pole == txtOd)
        OpustenoDatum(p, DatumZajezdu::Od);
    else if (Pole == txtDo)
        OpustenoDatum(p, DatumZajezdu::Do);
    else if (Pole == txtUbytOd)
        OpustenoDatum(p, DatumZajezdu::UbytOd);
    else if (Pole == txtUbytDo)
        OpustenoDatum(p, DatumZajezdu::UbytDo);
    else if (Pole == txtDny)
        OpustenyDny(p);
    else if (Pole == txtCena) {
        if (!m_puvodni.Upraveno(txtCena))
            return;   // the stored price, shown whole: no rounding of what was not typed
        OpustenaCena(p);
    }
    else if (Pole == txtPocetMist)
        OpustenPocetMist(p);
    else if (Pole == txtPocetMistA)
        OpustenPocetMistA(p);
    else
        return;
    // What the rule writes follows the clerk's edit: it is saved with it.
    for (const Vazba &v : m_vazby)
        if (v.pole->text() != p.*v.text)
            m_puvodni.Uprav(v.pole);
    // This must follow the loop above, which finds the boxes changed by the rule by comparing them
    // with p; after the copying there would be no difference left and nothing would be marked for
    // saving.
    nastavPole(p);
}

bool frmZajezd::eventFilter(QObject *o, QEvent *e)
{
    // The values at entry are the base for leaving: zmenaStatu compares with m_staryStat and
    // opusteno with m_priVstupu. The cast below is good only while this filter is installed on
    // cmbStat and on line edits.
    if (e->type() == QEvent::FocusIn && o == cmbStat) {
        m_staryStat = cmbStat->currentText();
    } else if (e->type() == QEvent::FocusIn) {
        auto *t = static_cast<QLineEdit *>(o);
        m_priVstupu.insert(t, t->text());
        // After the click that brought the focus, which would place the cursor.
        if (t == txtPocetMist || t == txtPocetMistA)
            QTimer::singleShot(0, t, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(o, e);
}

void frmZajezd::keyPressEvent(QKeyEvent *e)
{
    // Esc closes only the view; the editing modes close through their buttons.
    if (e->key() == Qt::Key_Escape) {
        if (m_funkce == Rezim::Prohlizeni)
            close();
        // QDialog would reject the dialog on Esc, so in the editing modes the key must not reach
        // it.
        return;
    }
    QDialog::keyPressEvent(e);
}

// Works in four steps: read the boxes, check the tour, collect the accommodations, write. A
// failure on the way returns false with the dialog still open and the changes still marked.
bool frmZajezd::UlozZajezd(bool BezOznameni)
{
    Zajezd z;
    z.Inter = m_inter;
    z.Typ = m_typ;
    // Of a stored tour only the boxes the clerk changed are read and written: a value he left
    // stays as stored, whatever it holds and whatever another station wrote meanwhile.
    z.Zmeneno = m_puvodni.Upravene();
    const auto zadano = [&](QWidget *Pole) { return m_inter < 1 || m_puvodni.Upraveno(Pole); };
    CteniFormulare c;
    const auto datum = [&](QLineEdit *Pole, const char *Nazev) {
        return zadano(Pole) ? c.Datum(Pole, Nazev) : QDate();
    };
    // An unchanged box of a stored tour is not read and gives 0 here, or a null date above. When
    // only txtPoznamka was edited, z.Dny is 0 and z.Do null though the boxes show values;
    // z.Zmeneno goes along to tell which values are meant.
    const auto pocet = [&](QLineEdit *Pole, const char *Nazev) {
        return zadano(Pole) ? c.Cislo(Pole, Nazev, 0, MaxPocet) : 0;
    };
    z.Stat = cmbStat->currentText();
    z.Ident = txtKod->text();
    z.Nazev = txtNazev->text();
    z.Od = datum(txtOd, "Termín zájezdu od");
    z.Do = datum(txtDo, "Termín zájezdu do");
    z.UbytOd = datum(txtUbytOd, "Ubytování od");
    z.UbytDo = datum(txtUbytDo, "Ubytování do");
    z.Dny = pocet(txtDny, "Počet dnů");
    z.Cena = zadano(txtCena) ? c.Castka(txtCena, "Cena zájezdu") : Currency();
    z.PocetMist = pocet(txtPocetMist, "Celkem");
    z.PocetMistA = pocet(txtPocetMistA, "Autobus");
    // The reader is asked once, after the last box. Only then may the values in z be used.
    if (!c.Precteno(windowTitle()))
        return false;
    z.Obsazeno = CtiPocet(txtObsazeno->text());
    z.Rezervace = CtiPocet(txtRezervace->text());
    z.Stav = txtStav->text();
    z.Pojisteni = chkPojisteni->isChecked();
    z.VlDoprava = chkVlDoprava->isChecked();
    z.Dopravce = txtDopravce->text();
    z.Ridic = txtRidic->text();
    z.Pruvodce = txtPruvodce->text();
    z.Pozn = txtPoznamka->text();
    const QString chyba = KontrolaZajezdu(z);
    if (!chyba.isEmpty()) {
        Prompt::MsgBox(chyba, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        if (zadano(cmbStat) && z.Stat.isEmpty())
            cmbStat->setFocus();
        return false;
    }
    // An entry holds the name as read, the tick, and the consent to drop booked beds.
    QList<UbytovaniZajezdu> ubytovani;
    for (int i = 0; i < lstUbytovani->count(); ++i)
        ubytovani.append({lstUbytovani->item(i)->data(Qt::UserRole).toString(),
                          lstUbytovani->item(i)->checkState() == Qt::Checked,
                          lstUbytovani->item(i)->data(ZrusitObsazene).toBool()});
    // Override cursors stack, so this one needs exactly one restore on either way out. On failure
    // it comes before the message, which would otherwise stand under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ZapisZajezd(db(), z, ubytovani);
    } catch (const KelvorError &e) {
        QApplication::restoreOverrideCursor();
        ChybaUkladani(e.Description, windowTitle());
        return false;
    }
    QApplication::restoreOverrideCursor();
    // A new tour takes its key from z after the write, so the next save from this window goes out
    // under that key.
    m_inter = z.Inter;
    // The marks are dropped only after a successful write; after a failed one they remain, and the
    // next attempt sends the same changes again.
    m_puvodni.Ulozeno();
    if (!BezOznameni)
        SaveBox::Zobraz();
    m_zmena = false;
    return true;
}
