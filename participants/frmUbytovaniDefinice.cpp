/*
 * Edits the accommodations of one state, with their units and beds, in a grid that is the working
 * copy until UlozDefinici. What the save has to write is told by the Stav mark of new rows, the
 * stored number in Klic and the RoleUpravy mark on typed cells, set against m_nactene, the rows as
 * last read or saved. m_stat and m_kodStatu must name the state whose rows are shown. The mouse
 * filter and tlacitko call setPolozka first, because Pridat and Smazat work from m_radek and
 * m_sloupec. Rows of one accommodation must stay adjacent, since merging, inserting, deleting and
 * the name check go by runs.
 */
#include "frmUbytovaniDefinice.h"
#include "HlidanaVolba.h"
#include "participants/data/Ubytovani.h"
#include "catalogue/data/Zajezd.h"
#include "core/data/Database.h"
#include "core/Rutiny.h"
#include "core/Stanice.h"
#include "gridcontrol/MezPsani.h"
#include "gridcontrol/NahledStran.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/Clock.h"
#include "helpers/CteniBunek.h"
#include "helpers/Kody.h"
#include "helpers/Prompt.h"
#include "mainwindow/EditorMrizky.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/PohybPoli.h"
#include "mainwindow/ProstaMrizka.h"
#include "mainwindow/SaveBox.h"
#include "mainwindow/Nabidka.h"
#include <QMenu>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

using namespace DefiniceUbytovani;

static const char *const ZamekKod = "AU";
// The text of the lock is also the window title in update mode.
static const char *const ZamekText = "Aktualizace definice ubytování";
// The mark of a cell the clerk typed into since the rows were read or saved.
static constexpr int RoleUpravy = Qt::UserRole + 1;

frmUbytovaniDefinice::frmUbytovaniDefinice(QWidget *parent)
    : OknoFormulare<QWidget>(parent)
{
    setObjectName("frmUbytovaniDefinice");

    auto *lblStat = new QLabel("Stát", this);
    cmbStat = new QComboBox(this);
    cmbStat->setObjectName("cmbStat");
    txtNazevStatu = new QLineEdit(this);
    txtNazevStatu->setObjectName("txtNazevStatu");
    txtNazevStatu->setReadOnly(true);
    txtNazevStatu->setFocusPolicy(Qt::ClickFocus);
    txtNazevStatu->setStyleSheet("background: #c0c0c0");

    flg = ProstaMrizka("flg", {"Název ubytování", "Ubytovací jednotka", "Lůžka", "Přistýlky", "", ""}, this);
    flg->verticalHeader()->setDefaultSectionSize(tw(300));
    const int sirky[] = {2700, 2500, 1000};
    // Widths are set for the three visible columns only.
    for (int c = 0; c < 3; ++c)
        flg->setColumnWidth(c, tw(sirky[c]));
    // Extra beds are carried but not shown; the mark and the stored number are the form's own.
    flg->setColumnHidden(Pristylky, true);
    flg->setColumnHidden(Stav, true);
    flg->setColumnHidden(Klic, true);
    txtedit = new QLineEdit(this);
    txtedit->setObjectName("txtedit");
    txtedit->setStyleSheet("background: white; color: blue");
    cmdAdd = Tlacitko(this, "cmdAdd", "&Přidat ubytování");
    cmdAddJedn = Tlacitko(this, "cmdAddJedn", "Přidat &jednotku");
    cmdDel = Tlacitko(this, "cmdDel", "&Zrušit");

    fraNovy = new QGroupBox(" Nové ubytování - hromadné generování ", this);
    fraNovy->setObjectName("fraNovy");
    auto pole = [this](const char *jmeno, const QString &tip, bool cislo) {
        auto *t = new QLineEdit(fraNovy);
        t->setObjectName(jmeno);
        t->setToolTip(tip);
        if (cislo)
            t->setAlignment(Qt::AlignCenter);
        return t;
    };
    txtUbytovani = pole("txtUbytovani", "Název ubytování (název hotelu, campu, ...)", false);
    txtNazevJednotky = pole("txtNazevJednotky", "Označení jednotek: za ně se připojí číslo jednotky", false);
    txtJednotky = pole("txtJednotky", "Počet generovaných jednotek", true);
    txtLuzka = pole("txtLuzka", "Počet lůžek v jednotce", true);
    fraPristylky = new QFrame(fraNovy);
    fraPristylky->setObjectName("fraPristylky");
    txtPristylky = new QLineEdit(fraPristylky);
    txtPristylky->setObjectName("txtPristylky");
    txtPristylky->setToolTip("Počet přistýlek v jednotce");
    txtPristylky->setAlignment(Qt::AlignCenter);
    auto *lp = new QFormLayout(fraPristylky);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addRow("Přistýlky", txtPristylky);
    // The field for extra beds is hidden but still exists, and cmdPridat_Click reads it like the
    // others.
    fraPristylky->hide();
    cmdPridat = Tlacitko(fraNovy, "cmdPridat", "Přidat");
    auto *ln = new QFormLayout(fraNovy);
    ln->addRow("Název ubytování", txtUbytovani);
    ln->addRow("Označení jednotek", txtNazevJednotky);
    ln->addRow("Počet ubytovacích jednotek", txtJednotky);
    ln->addRow("Počet lůžek v jednotce", txtLuzka);
    ln->addRow(fraPristylky);
    ln->addRow(QString(), cmdPridat);

    cmdUlozit = Tlacitko(this, "cmdUlozit", "&Uložit", "Uložení změn");
    cmdOK = Tlacitko(this, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(this, "cmdKonec", "&Konec");

    auto *nahore = new QHBoxLayout;
    nahore->addWidget(lblStat);
    nahore->addWidget(cmbStat);
    nahore->addWidget(txtNazevStatu, 1);
    auto *podMrizkou = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdAddJedn, cmdDel})
        podMrizkou->addWidget(b);
    podMrizkou->addStretch();
    auto *vlevo = new QVBoxLayout;
    vlevo->addWidget(flg, 1);
    vlevo->addLayout(podMrizkou);
    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    for (QPushButton *b : {cmdUlozit, cmdOK, cmdKonec})
        tlacitka->addWidget(b);
    auto *vpravo = new QVBoxLayout;
    vpravo->addWidget(fraNovy);
    vpravo->addStretch();
    vpravo->addLayout(tlacitka);
    auto *stred = new QHBoxLayout;
    stred->addLayout(vlevo, 1);
    stred->addLayout(vpravo);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(nahore);
    lay->addLayout(stred, 1);
    resize(tw(11970), tw(6500));

    Editor = new EditorMrizky(flg, txtedit, -1);
    // Decides whether a cell may be edited. A new row passes without a query; for a stored one
    // VPouziti asks the database and, when current tours name the accommodation, tells the clerk
    // why not.
    Editor->Pravidlo = [this](int r, int c) {
        if (!lzeUpravit())
            return false;
        if (c == Stav) {
            Pipni();
            return false;
        }
        return text(r, Stav) == StavRadku::Novy || !VPouziti(text(r, Ubytovani), "změnit");
    };
    // Counts take three characters, so 999 is the highest that can be typed.
    Editor->MaxDelka = [](int c) { return c <= Jednotka ? MaxTextUbytovani : 3; };
    // A unit's name is unique within its accommodation, case and outer blanks aside.
    Editor->Prijmi = [this](int r, int c, const QString &Text) {
        if (c != Jednotka)
            return true;
        // Goes up to the first row of the accommodation's run and compares down to its end,
        // passing over the edited row itself. With "A1" in one row, "a1 " is refused in another of
        // the same accommodation but allowed under a different one.
        const QString a = text(r, Ubytovani);
        int prvni = r;
        while (prvni > 0 && text(prvni - 1, Ubytovani) == a)
            --prvni;
        for (int k = prvni; k < flg->rowCount() && text(k, Ubytovani) == a; ++k) {
            if (k != r && BezMezer(text(k, Jednotka)).toLower() == BezMezer(Text).toLower()) {
                Prompt::MsgBox("Název jednotky již existuje. Zadejte jiný.", Prompt::OkOnly, Prompt::Exclamation,
                               windowTitle());
                return false;
            }
        }
        return true;
    };
    Editor->Zapis = [this](int r, int c, const QString &Text) {
        // The clerk changed the cell when he typed into it, also back to the text it showed; the
        // save writes only such cells of a stored row.
        if (Text != text(r, c) || txtedit->isModified())
            flg->item(r, c)->setData(RoleUpravy, true);
        // A text committed as the cell shows it keeps the cell's own (a NULL stays NULL).
        if (Text == text(r, c))
            return;
        // Counts are stored as the number read from the text, not as the text typed.
        NastavBunku(flg, r, c, c == Luzka || c == Pristylky ? QString::number(CeleCislo(Text)) : Text);
        flg->item(r, c)->setTextAlignment(Qt::AlignCenter);
        // A renamed row leaves its accommodation's run.
        if (c == Ubytovani)
            sluc();
    };
    connect(Editor, &EditorMrizky::Zmena, this, [this] { m_zmeneno = true; });

    flg->viewport()->installEventFilter(this);
    Popup_Ubytovani = Nabidky::Vytvor(this, "Popup_Ubytovani", {
        {"mnuUbytovaniPridat", "Přidat záznam", [this] { Pridat(); }},
        {"mnuUbytovaniSmazat", "Smazat záznam", [this] { Smazat(); }, {}, [this] { return flg->rowCount() > 0; }},
    });
    Hlidej(cmbStat, {this, "Byly provedeny změny. Pokračovat?", [this] { return m_zmeneno; },
                     [this] { return m_kodStatu; }, flg, [this] { cmbStat_Click(); }});
    // The column given decides what is added: a whole accommodation or a unit within the current
    // one. Deleting takes the grid's current column, which sets how much goes.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { tlacitko(Ubytovani, &frmUbytovaniDefinice::Pridat); });
    connect(cmdAddJedn, &QPushButton::clicked, this, [this] { tlacitko(Jednotka, &frmUbytovaniDefinice::Pridat); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { tlacitko(flg->currentColumn(), &frmUbytovaniDefinice::Smazat); });
    connect(cmdPridat, &QPushButton::clicked, this, &frmUbytovaniDefinice::cmdPridat_Click);
    connect(cmdUlozit, &QPushButton::clicked, this, [this] { UlozDefinici(false); });
    // The window closes only after a successful save; a refused or failed one keeps it open with
    // the rows as typed.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozDefinici(true))
            ZavriOkno(this);
    });
    connect(cmdKonec, &QPushButton::clicked, this, [this] { ZavriOkno(this); });
    // Typing in these generator fields counts as a change even before anything is generated.
    // textEdited comes from the user's typing alone, so the setText in normalizuj does not raise
    // the flag.
    for (QLineEdit *t : {txtJednotky, txtLuzka, txtPristylky, txtNazevJednotky})
        connect(t, &QLineEdit::textEdited, this, [this] { m_zmeneno = true; });
    for (QLineEdit *t : {txtJednotky, txtLuzka, txtPristylky})
        connect(t, &QLineEdit::editingFinished, this, [this, t] { normalizuj(t); });
    PohybPoli::Nastav(fraNovy);
    PohybPoli::Sleduj(cmbStat);
}

QString frmUbytovaniDefinice::text(int Radek, int Sloupec) const
{
    return TextBunky(flg, Radek, Sloupec);
}

bool frmUbytovaniDefinice::Form_Load()
{
    const bool aktualizace = m_funkce == Rezim::Aktualizace;
    if (aktualizace)
        m_zamek = ZamekFunkce::Prevzaty(ZamekKod, ZamekText);
    setWindowTitle(aktualizace ? ZamekText : "Prohlížení definice ubytování");
    // A view hides the buttons that change or save; lzeUpravit is asked again in the actions
    // themselves, since the popup menu and the editor do not go through these buttons.
    if (!aktualizace) {
        for (QPushButton *b : {cmdUlozit, cmdOK, cmdAdd, cmdAddJedn, cmdDel})
            b->hide();
        fraNovy->setEnabled(false);
    }
    try {
        const QStringList kody = KodyStatu(db());
        cmbStat->addItems(kody);
        if (!kody.isEmpty()) {
            // Both values must be set before NactiDefinici, which reads the rows of m_stat.
            m_kodStatu = kody.first();
            m_stat = NajdiStat(db(), m_kodStatu).Inter;
        }
        NactiDefinici();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    }
    // Rows under no state would belong to nothing.
    if (m_stat == 0)
        for (QWidget *w : std::initializer_list<QWidget *>{cmdUlozit, cmdOK, cmdAdd, cmdAddJedn, cmdDel, fraNovy})
            w->setEnabled(false);
    m_zmeneno = false;
    if (aktualizace)
        flg->setFocus();
    else
        cmdKonec->setFocus();
    return true;
}

void frmUbytovaniDefinice::vlozRadek(int Radek, const QStringList &Bunky)
{
    flg->insertRow(Radek);
    for (int c = 0; c < PocetSloupcu; ++c) {
        // A list shorter than the row is allowed: value() gives an empty text past its end. Pridat
        // passes five cells and so leaves Klic empty. Each column gets an item, because the editor
        // and the save use flg->item() without testing it.
        auto *it = new QTableWidgetItem(Bunky.value(c));
        if (c < Stav)
            it->setTextAlignment(Qt::AlignCenter);
        flg->setItem(Radek, c, it);
    }
}

// Adjacent rows of one accommodation show its name once.
void frmUbytovaniDefinice::sluc()
{
    SlucShodne(flg, Ubytovani, {Ubytovani});
}

void frmUbytovaniDefinice::NactiDefinici()
{
    VexEdit::Presypaci p;
    flg->setUpdatesEnabled(false);
    flg->setRowCount(0);
    // The rows as read are kept beside the grid, because the save is handed both.
    m_nactene = ::NactiDefinici(db(), m_stat);
    // std::as_const keeps the loop from detaching, that is copying, the shared list.
    for (const QStringList &r : std::as_const(m_nactene))
        vlozRadek(flg->rowCount(), r);
    sluc();
    flg->setUpdatesEnabled(true);
}

bool frmUbytovaniDefinice::eventFilter(QObject *o, QEvent *e)
{
    if (o == flg->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        const QModelIndex i = flg->indexAt(m->position().toPoint());
        // The cell is recorded on each press, before the menu can open, so the menu's actions meet
        // the clicked cell. A press beside the cells records row -1: Smazat then does nothing and
        // Pridat works from the last row.
        setPolozka(i.isValid() ? i.row() : -1, i.isValid() ? i.column() : 0);
        if (m->button() == Qt::RightButton && i.isValid() && lzeUpravit()) {
            Nabidky::Ukaz(Popup_Ubytovani);
            // The press ends here, so a right click that opens the menu does not reach the table's
            // own handling; other presses go on to it.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmUbytovaniDefinice::cmbStat_Click()
{
    try {
        const StatZajezdu s = NajdiStat(db(), cmbStat->currentText());
        // An unknown code changes nothing: the rows and the state they belong to stay.
        if (!s.Nalezen)
            return;
        txtNazevStatu->setText(s.Popis);
        // The state already loaded has just its name refreshed, so unsaved rows are not read over.
        if (s.Inter == m_stat)
            return;
        // m_stat has to be the new state before NactiDefinici runs, and m_kodStatu goes with it
        // because VPouziti and the save use the code.
        m_stat = s.Inter;
        m_kodStatu = cmbStat->currentText();
        NactiDefinici();
        m_zmeneno = false;
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    }
}

void frmUbytovaniDefinice::tlacitko(int Sloupec, void (frmUbytovaniDefinice::*Akce)())
{
    // A button press does not pass the grid's filter, so the position is taken from the current
    // row. With no current row it is -1.
    setPolozka(flg->currentRow(), Sloupec);
    (this->*Akce)();
    flg->setFocus();
}

void frmUbytovaniDefinice::Pridat()
{
    if (!lzeUpravit())
        return;
    const int n = flg->rowCount();
    // Beds act as their unit; with no row there is only a new accommodation.
    const int c = n == 0 ? Ubytovani : qMin(m_sloupec, int(Jednotka));
    // Without a valid recorded row the last one serves. In an empty grid r is -1, but c is then
    // Ubytovani and r is not used.
    const int r = m_radek >= 0 && m_radek < n ? m_radek : n - 1;
    int nova = n;
    QString nazev;
    if (c == Ubytovani) {
        // The new accommodation goes behind the run of the chosen one. With rows A, A, B, B and
        // row 0 chosen, nova goes from 1 to 2 and stops at B. In an empty grid it stays 0.
        if (n > 0) {
            nova = r + 1;
            while (nova < n && text(nova, Ubytovani) == text(r, Ubytovani))
                ++nova;
        }
    } else {
        // The new unit takes over the accommodation's name and goes behind the last bed of the
        // chosen unit, so the run of the accommodation is not broken.
        nazev = text(r, Ubytovani);
        nova = r + 1;
        while (nova < n && text(nova, Jednotka) == text(r, Jednotka) && text(nova, Ubytovani) == nazev)
            ++nova;
    }
    // The mark Novy lets the row be edited without the check for use, until a save clears it.
    vlozRadek(nova, {nazev, QString(), "0", "0", QString(StavRadku::Novy)});
    sluc();
    flg->setCurrentCell(nova, c);
    m_zmeneno = true;
}

bool frmUbytovaniDefinice::VPouziti(const QString &Ubytovani, const QString &Sloveso)
{
    QStringList zajezdy;
    try {
        zajezdy = ZajezdyUbytovani(db(), m_kodStatu, Ubytovani, Clock::today());
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        // When the tours cannot be read, the accommodation counts as used, so neither an edit nor
        // a deletion goes through unchecked.
        return true;
    }
    if (zajezdy.isEmpty())
        return false;
    Prompt::MsgBox("Ubytování je navedeno v aktuálních zájezdech. Nelze " + Sloveso + ".\n\n" + zajezdy.join('\n'),
                   Prompt::OkOnly, Prompt::Information, windowTitle());
    flg->setFocus();
    return true;
}

void frmUbytovaniDefinice::Smazat()
{
    const int r = m_radek;
    const int c = m_sloupec;
    if (!lzeUpravit() || r < 0 || r >= flg->rowCount())
        return;
    // Both texts are copies taken before any row goes; the comparison below still needs them when
    // the row they came from has been removed.
    const QString t = text(r, c);
    const QString a = text(r, Ubytovani);
    if (VPouziti(a, "zrušit"))
        return;
    // Only the removal of a whole accommodation is confirmed; a unit or a single bed goes at once.
    if (c == Ubytovani
        && Prompt::MsgBox("Smazat celou skupinu?", Prompt::OkCancel, 0, windowTitle()) != Prompt::Ok)
        return;
    VexEdit::Presypaci p;
    // From the bed column on, the one row is removed; further left, the run of the unit or of the
    // accommodation.
    if (c >= Luzka) {
        flg->removeRow(r);
    } else {
        auto patri = [&](int k) { return text(k, c) == t && text(k, Ubytovani) == a; };
        int prvni = r;
        while (prvni > 0 && patri(prvni - 1))
            --prvni;
        // Each removal moves the next row up to the same index, so prvni does not advance. With
        // units 1, 1, 2 and a click on the second row, prvni goes back to 0, two rows go and unit
        // 2 remains.
        while (prvni < flg->rowCount() && patri(prvni))
            flg->removeRow(prvni);
    }
    sluc();
    // Nothing is deleted in the database yet; the rows are merely missing from the grid that the
    // next save hands over.
    m_zmeneno = true;
}

void frmUbytovaniDefinice::normalizuj(QLineEdit *t)
{
    t->setText(QString::number(CisloZTextu(t->text())));
}

void frmUbytovaniDefinice::cmdPridat_Click()
{
    // Whole units: halves go to the even number.
    const int pocet = int(std::nearbyint(qBound(-1e6, CisloZTextu(txtJednotky->text()), 1e6)));
    const int luzka = CeleCislo(txtLuzka->text());
    const int pristylky = CeleCislo(txtPristylky->text());
    // The unit count was limited to a million either way before the cast, so it fits an int. An
    // entry of 0.4 rounds to 0 and is refused, as is a unit with neither beds nor extra beds.
    if (pocet < 1 || (luzka == 0 && pristylky == 0)) {
        Pipni();
        return;
    }
    flg->setUpdatesEnabled(false);
    // The generated rows go to the end of the grid and wait for a save like those typed by hand.
    for (const QStringList &r : GenerujUbytovani(txtUbytovani->text(), txtNazevJednotky->text(), pocet, luzka, pristylky))
        vlozRadek(flg->rowCount(), r);
    sluc();
    flg->setUpdatesEnabled(true);
    m_zmeneno = true;
    SaveBox::Zobraz("Nové ubytování bylo vygenerováno");
}

bool frmUbytovaniDefinice::UlozDefinici(bool Tiche)
{
    if (!lzeUpravit())
        return false;
    QList<QStringList> radky = RadkyTabulky(flg);
    // One list for each grid row, empty when nothing was typed, so that upravene and radky keep
    // the same index. A row where just the unit was renamed gives a list with Jednotka alone.
    QList<QList<int>> upravene;
    for (int r = 0; r < flg->rowCount(); ++r) {
        upravene.append(QList<int>());
        for (int c = Ubytovani; c <= Pristylky; ++c)
            if (QTableWidgetItem *it = flg->item(r, c); it && it->data(RoleUpravy).toBool())
                upravene.last() << c;
    }
    // The check runs before anything is written, and a fault it finds stops the whole save; the
    // grid keeps its rows and marks for correction.
    const QString chyba = KontrolaDefinice(radky);
    if (!chyba.isEmpty()) {
        Prompt::MsgBox(chyba + " Údaje nebyly uloženy.", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return false;
    }
    try {
        VexEdit::Presypaci p;
        // The result becomes the base of the next save. When the call throws, the assignment does
        // not take place and the old base stays with the unsaved grid.
        m_nactene = ::UlozDefinici(db(), m_stat, m_kodStatu, m_nactene, radky, upravene);
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Při ukládání záznamů došlo k chybě.\n" + e.Description, Prompt::OkOnly, Prompt::Exclamation,
                       windowTitle());
        return false;
    }
    // The rows now count as stored: the new mark goes, the number comes from radky and the marks
    // of typing are cleared. Left in place, they would make the next save treat the same rows as
    // new or edited again. The grid must not have changed since radky was taken, as rows are
    // paired by index.
    for (int r = 0; r < flg->rowCount(); ++r) {
        NastavBunku(flg, r, Stav, QString());
        NastavBunku(flg, r, Klic, radky[r][Klic]);
        for (int c = Ubytovani; c <= Pristylky; ++c)
            flg->item(r, c)->setData(RoleUpravy, QVariant());
    }
    m_zmeneno = false;
    // OK closes the window and passes true, so the notice appears only when the form stays open.
    if (!Tiche)
        SaveBox::Zobraz();
    return true;
}

void frmUbytovaniDefinice::UvolniZamek()
{
    m_zamek.vrat();
}
