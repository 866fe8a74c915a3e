/*
 * Places the travellers of one tour on the beds of one accommodation and holds the placing in the
 * grid until it is saved. Otevri keeps the mode and the header, Zobraz makes of them the stay
 * m_pobyt that the database calls work from, nactiCestujici fills both lists, and
 * cmbUbytovani_Click brings in the beds. Drops and double clicks arrive through eventFilter and
 * change just the grid, the list and m_zmeneno; UlozLuzka then hands over the whole grid.
 * m_ubytovani names the accommodation whose beds the grid holds, so the two must change together.
 */
#include "frmUbytovani.h"
#include "HlidanaVolba.h"
#include "catalogue/data/Zajezd.h"
#include "core/data/Database.h"
#include "core/Rutiny.h"
#include "gridcontrol/MezPsani.h"
#include "gridcontrol/NahledStran.h"
#include "gridcontrol/Tlacitko.h"
#include "helpers/CteniBunek.h"
#include "helpers/Lib.h"
#include "helpers/Prompt.h"
#include "mainwindow/Oznameni.h"
#include "mainwindow/ProstaMrizka.h"
#include "mainwindow/SaveBox.h"
#include "mainwindow/Tisk.h"
#include "mainwindow/Nabidka.h"
#include <QMenu>
#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace LuzkaUbytovani;

static const char *const Titulek = "Ubytování zákazníků zájezdu";
// White and yellow alternate in the list from contract to contract; white, blue and red show in
// the grid a unit that is empty, partly taken or full.
static const QColor Bila(Qt::white), Zluta(0xFF, 0xFF, 0xF0), Modra(0xE7, 0xF3, 0xFF), Cervena(0xF0, 0x7A, 0x77);

frmUbytovani::frmUbytovani(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmUbytovani");
    setWindowTitle(Titulek);
    setModal(true);

    lstCestujici = new QListWidget(this);
    lstCestujici->setObjectName("lstCestujici");
    lstCestujici->setDragEnabled(true);
    // The list is a source of drags and takes no drops, so a traveller goes back to it by a double
    // click on his bed.
    lstCestujici->setDragDropMode(QAbstractItemView::DragOnly);
    lstCestujici->setMinimumWidth(tw(4200));

    // A width of 0 leaves the field free to stretch. Click focus keeps the read-only fields out of
    // the Tab order while their text can still be selected with the mouse.
    auto pole = [this](const char *jmeno, int sirka) {
        auto *t = new QLineEdit(this);
        t->setObjectName(jmeno);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::ClickFocus);
        if (sirka)
            t->setFixedWidth(tw(sirka));
        return t;
    };
    txtKod = pole("txtKod", 1400);
    txtNazev = pole("txtNazev", 0);
    txtOd = pole("txtOd", 1200);
    txtDo = pole("txtDo", 1200);
    txtDny = pole("txtDny", 600);
    cmbUbytovani = new QComboBox(this);
    cmbUbytovani->setObjectName("cmbUbytovani");

    flg = ProstaMrizka("flg", {"", "", "Ubytovací jednotka", "Zákazník", "", ""}, this);
    flg->verticalHeader()->setDefaultSectionSize(tw(300));
    flg->setColumnWidth(Jednotka, tw(2000));
    flg->setColumnWidth(Zakaznik, tw(4300));
    // The hidden columns still count: InterZak and Cizi decide whether a bed is free, the other
    // two take part in merging the unit cells, and RadkyTabulky reads the rows for the save.
    for (int c : {int(Ubytovani), int(TriditJednotka), int(InterZak), int(Cizi)})
        flg->setColumnHidden(c, true);
    flg->setAcceptDrops(true);
    flg->viewport()->setAcceptDrops(true);
    flg->setDropIndicatorShown(false);
    // Mouse and drop events of a table go to its viewport, not to the table itself. Of several
    // filters on one object Qt runs the last installed first, so this one comes before the table's
    // own handling.
    flg->viewport()->installEventFilter(this);

    fraLBtn = new QFrame(this);
    fraLBtn->setObjectName("fraLBtn");
    auto *pl = new QHBoxLayout(fraLBtn);
    pl->setContentsMargins(0, 0, 0, 0);
    cmdTisk = Tlacitko(pl, "cmdTisk", "Tisk", "Tisk seznamu účastníků zájezdu");
    pl->addStretch();
    fraRBtn = new QFrame(this);
    fraRBtn->setObjectName("fraRBtn");
    auto *pr = new QHBoxLayout(fraRBtn);
    pr->setContentsMargins(0, 0, 0, 0);
    pr->addStretch();
    cmdUlozit = Tlacitko(pr, "cmdUlozit", "&Uložit", "Uložení změn");
    cmdOK = Tlacitko(pr, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(pr, "cmdKonec", "&Konec");

    auto *hlava = new QGridLayout;
    hlava->addWidget(new QLabel("Zájezd", this), 0, 0);
    hlava->addWidget(txtKod, 0, 1);
    hlava->addWidget(txtNazev, 0, 2, 1, 5);
    hlava->addWidget(new QLabel("Termín od", this), 1, 0);
    hlava->addWidget(txtOd, 1, 1);
    hlava->addWidget(new QLabel("Do", this), 1, 2, Qt::AlignRight);
    hlava->addWidget(txtDo, 1, 3);
    hlava->addWidget(new QLabel("Dny", this), 1, 4, Qt::AlignRight);
    hlava->addWidget(txtDny, 1, 5);
    hlava->addWidget(new QLabel("Ubytování", this), 2, 0);
    hlava->addWidget(cmbUbytovani, 2, 1, 1, 5);
    hlava->setColumnStretch(6, 1);
    auto *vpravo = new QVBoxLayout;
    vpravo->addLayout(hlava);
    vpravo->addWidget(flg, 1);
    auto *nahore = new QHBoxLayout;
    nahore->addWidget(lstCestujici);
    nahore->addLayout(vpravo, 1);
    auto *dole = new QHBoxLayout;
    dole->addWidget(fraLBtn);
    dole->addWidget(fraRBtn, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(nahore, 1);
    lay->addLayout(dole);
    resize(tw(11500), tw(7500));

    Hlidej(cmbUbytovani, {this, "Provedené změny v tomto ubytování nejsou uloženy. Pokračovat?",
                          [this] { return m_zmeneno; }, [this] { return m_ubytovani; }, flg,
                          [this] { cmbUbytovani_Click(); }});
    connect(cmdUlozit, &QPushButton::clicked, this, [this] { UlozLuzka(false); });
    // OK closes only after a save that left nobody out; on false the window stays open with the
    // message already given.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozLuzka(true))
            accept();
    });
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);
    Popup_TiskUbytovani = Nabidky::Vytvor(this, "Popup_TiskUbytovani", {
        {"PopTi_UbytJednotlive", "Jednotlivě dle ubytování", [this] { Tisk("seznamuj"); }},
        {"PopTi_UbytSouhrnne", "Souhrnně dle ubytování", [this] { Tisk("seznamus"); }},
    });
    connect(cmdTisk, &QPushButton::clicked, this, [this] { Nabidky::Ukaz(Popup_TiskUbytovani); });
}

QString frmUbytovani::text(int Radek, int Sloupec) const
{
    return TextBunky(flg, Radek, Sloupec);
}

void frmUbytovani::chyba(const KelvorError &e)
{
    Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
}

void frmUbytovani::Otevri(Rezim Funkce, int InterKat, const HlavickaZajezdu &Hlavicka)
{
    // Zobraz reads both the mode and the header, so they have to be set before it runs.
    m_funkce = Funkce;
    m_hlavicka = Hlavicka;
    Zobraz(InterKat);
}

void frmUbytovani::Zobraz(int Inter)
{
    // This must come before nactiCestujici, whose queries take the tour number and the stay from
    // m_pobyt.
    m_pobyt = {Inter, m_hlavicka.stat.trimmed(), TextNaDatum(m_hlavicka.ubytOd), TextNaDatum(m_hlavicka.ubytDo)};
    txtOd->setText(m_hlavicka.ubytOd);
    txtDo->setText(m_hlavicka.ubytDo);
    txtDny->setText(m_hlavicka.ubytDny);
    txtKod->setText(m_hlavicka.kod);
    txtNazev->setText(m_hlavicka.nazev);
    const bool aktualizace = m_funkce == Rezim::Aktualizace;
    setWindowTitle(QString(Titulek) + (aktualizace ? " - aktualizace" : " - prohlížení"));
    // A view hides the saving buttons and stops the drag at its source; flg_DragDrop and
    // flg_DblClick test the mode again for themselves.
    cmdUlozit->setVisible(aktualizace);
    cmdOK->setVisible(aktualizace);
    lstCestujici->setDragEnabled(aktualizace);
    // After a failed load the error has been shown and the dialog does not open.
    if (!nactiCestujici(QString()))
        return;
    // The instance is reused and closing with Konec leaves the flag as it was. cmbUbytovani_Click
    // clears it only when it has loaded beds, so a tour without any would otherwise start as
    // changed.
    m_zmeneno = false;
    flg->setFocus();
    exec();
}

// The travellers, the accommodations and the one named (the first when it has no beds); the
// travellers whose stored bed another tour took are named.
bool frmUbytovani::nactiCestujici(QString Ubytovani)
{
    lstCestujici->clear();
    cmbUbytovani->clear();
    flg->setRowCount(0);
    // With the name kept, cmbUbytovani_Click would take the accommodation as already shown and
    // leave the emptied grid empty. UlozLuzka passes m_ubytovani itself as the argument, which is
    // why the parameter is a copy: a reference would be cleared here too.
    m_ubytovani.clear();
    QStringList vytlaceni;
    try {
        const QList<CestujiciUbytovani> seznam = NactiCestujiciUbytovani(db(), m_pobyt.Inter);
        bool zluta = false;
        for (int i = 0; i < seznam.size(); ++i) {
            const CestujiciUbytovani &c = seznam[i];
            // The shade flips whenever the contract differs from the one before: contracts 5, 5,
            // 7, 9 give white, white, yellow, white.
            if (i > 0 && c.Smlouva != seznam[i - 1].Smlouva) {
                zluta = !zluta;
                // The travellers of one contract stand together, a gap before the next.
                auto *mezera = new QListWidgetItem(lstCestujici);
                // The gap carries no number under UserRole, and obnovCestujici knows it by that.
                mezera->setFlags(Qt::NoItemFlags);
                mezera->setSizeHint(QSize(0, 2));
            }
            auto *it = new QListWidgetItem(c.Popisek(), lstCestujici);
            it->setToolTip(TipTextu(c.CeleJmeno()));
            it->setData(Qt::UserRole, QString::number(c.InterZak));
            it->setBackground(zluta ? Zluta : Bila);
            it->setSizeHint(QSize(0, tw(290)));
        }
        // A name is shown trimmed and known as stored.
        for (const QString &n : UbytovaniSLuzky(db(), m_pobyt.Inter))
            cmbUbytovani->addItem(BezMezer(n), n);
        if (cmbUbytovani->count() > 0) {
            // findData returns -1 for a name that is not in the list, and qMax turns that into 0,
            // the first accommodation.
            cmbUbytovani->setCurrentIndex(qMax(0, int(cmbUbytovani->findData(Ubytovani))));
            cmbUbytovani_Click();
        }
        // The names are only gathered here and shown after the try block, in one message. A number
        // with no entry in the list is passed over.
        for (int k : NactiObsazeniCestujicich(db(), m_pobyt).Vytlaceni)
            if (QListWidgetItem *it = cestujici(QString::number(k)))
                vytlaceni << it->toolTip();
    } catch (const KelvorError &e) {
        chyba(e);
        return false;
    }
    if (!vytlaceni.isEmpty())
        Prompt::MsgBox("Lůžka těchto cestujících obsadil jiný zájezd:\n" + vytlaceni.join('\n'), Prompt::OkOnly,
                       Prompt::Information, windowTitle());
    return true;
}

QListWidgetItem *frmUbytovani::cestujici(const QString &InterZak) const
{
    // The number must not be empty: the missing data of a gap reads as empty text and would match
    // it.
    for (int i = 0; i < lstCestujici->count(); ++i)
        if (lstCestujici->item(i)->data(Qt::UserRole).toString() == InterZak)
            return lstCestujici->item(i);
    return nullptr;
}

// A traveller on a bed of his own is not offered again.
void frmUbytovani::obnovCestujici()
{
    // The occupied beds come from the database, not from the grid. So this belongs right after a
    // load, when both agree; later it would offer again a traveller placed but not yet saved.
    const QSet<int> naLuzku = NactiObsazeniCestujicich(db(), m_pobyt).NaLuzku;
    for (int i = 0; i < lstCestujici->count(); ++i) {
        QListWidgetItem *it = lstCestujici->item(i);
        // Without this test a gap would read as traveller 0, be found on no bed and become
        // draggable.
        if (it->data(Qt::UserRole).isNull())
            continue;
        const bool volny = !naLuzku.contains(it->data(Qt::UserRole).toInt());
        it->setFlags(volny ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags);
    }
}

void frmUbytovani::cmbUbytovani_Click()
{
    // The accommodation shown keeps its beds as placed.
    const QString ubytovani = cmbUbytovani->currentData().toString();
    if (ubytovani == m_ubytovani)
        return;
    try {
        const LuzkaZajezdu l = NactiLuzka(db(), m_pobyt, ubytovani);
        if (l.Radky.isEmpty())
            return;
        // The name changes only once the beds have been read. After a failed read or an empty
        // result the old name still stands with the old rows.
        m_ubytovani = ubytovani;
        VexEdit::Presypaci p;
        flg->setUpdatesEnabled(false);
        flg->setRowCount(0);
        for (const QStringList &r : l.Radky) {
            PridejRadek(flg, r);
            const int n = flg->rowCount() - 1;
            flg->item(n, Jednotka)->setTextAlignment(Qt::AlignCenter);
            if (r[Cizi] == CiziLuzko)
                flg->item(n, Zakaznik)->setForeground(QColor(0xFF, 0, 0));
        }
        // Each unit's name stands once beside its beds.
        SlucShodne(flg, Jednotka, {Ubytovani, TriditJednotka, Jednotka});
        flg->setUpdatesEnabled(true);
        m_zmeneno = false;
        obnovCestujici();
    } catch (const KelvorError &e) {
        // Painting has to be switched on again on this path as well, or the grid would stay frozen
        // after an error.
        flg->setUpdatesEnabled(true);
        chyba(e);
    }
    ObarviJednotky(-1);
}

void frmUbytovani::ObarviJednotky(int Radek)
{
    // Rows r to k - 1 are one unit, a run of equal names. A bed counts as taken also when another
    // tour holds it. Of three beds, none taken gives white, one or two blue, three red.
    for (int r = 0; r < flg->rowCount();) {
        int k = r, obsazeno = 0;
        for (; k < flg->rowCount() && text(k, Jednotka) == text(r, Jednotka); ++k)
            if (text(k, InterZak).toInt() > 0 || text(k, Cizi) == CiziLuzko)
                ++obsazeno;
        const QColor barva = obsazeno == 0 ? Bila : obsazeno < k - r ? Modra : Cervena;
        for (int i = r; i < k; ++i)
            flg->item(i, Jednotka)->setBackground(barva);
        // Row r always matches itself, so k is at least r + 1 and the loop moves on.
        r = k;
    }
    // A negative row selects the first one; an empty grid selects nothing.
    const int radek = Radek >= 0 ? Radek : 0;
    if (radek < flg->rowCount())
        flg->setCurrentCell(radek, Zakaznik);
}

bool frmUbytovani::flg_DragDrop(QListWidgetItem *Zdroj, const QPoint &Bod)
{
    const int r = flg->indexAt(Bod).row();
    // A greyed entry is a traveller already on a bed, and r is -1 when the point lies on no row.
    // That test stands before the reads of the row's cells.
    if (m_funkce != Rezim::Aktualizace || !Zdroj || !(Zdroj->flags() & Qt::ItemIsEnabled) || r < 0 || text(r, InterZak).toInt() != 0
        || text(r, Cizi) == CiziLuzko) {
        Pipni();
        return false;
    }
    // The full name comes from the tooltip, since the entry's own text is the label from Popisek.
    NastavBunku(flg, r, Zakaznik, Zdroj->toolTip().trimmed());
    NastavBunku(flg, r, InterZak, Zdroj->data(Qt::UserRole).toString());
    // Greyed at once, so that the same traveller cannot be dragged to a second bed.
    Zdroj->setFlags(Qt::NoItemFlags);
    m_zmeneno = true;
    ObarviJednotky(r);
    flg->setFocus();
    return true;
}

void frmUbytovani::flg_DblClick(int Radek)
{
    // A bed of another tour has no traveller number of this one, so it ends here like an empty
    // bed, but with the reason told after the beep.
    if (Radek < 0 || Radek >= flg->rowCount() || text(Radek, InterZak).toInt() == 0) {
        Pipni();
        if (Radek >= 0 && text(Radek, Cizi) == CiziLuzko)
            Prompt::MsgBox("Rezervace je provedena z jiného zájezdu.", Prompt::OkOnly, Prompt::Information,
                           windowTitle());
        return;
    }
    // A view changes nothing.
    if (m_funkce != Rezim::Aktualizace)
        return;
    // The number must be read before the cell is reset below, as it leads back to the list entry.
    // A traveller missing from the list just leaves the bed.
    if (QListWidgetItem *it = cestujici(text(Radek, InterZak)))
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    NastavBunku(flg, Radek, Zakaznik, QString());
    NastavBunku(flg, Radek, InterZak, "0");
    m_zmeneno = true;
    ObarviJednotky(Radek);
}

bool frmUbytovani::eventFilter(QObject *o, QEvent *e)
{
    if (o == flg->viewport()) {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The enter and move events both derive from QDropEvent, so one cast serves them.
            auto *d = static_cast<QDropEvent *>(e);
            // A drag from another widget or program has a different source and is left to the
            // default handling.
            if (d->source() == lstCestujici) {
                d->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(e);
            if (d->source() == lstCestujici) {
                // The dropped data are not read; the traveller is the current entry of the list. A
                // refused drop shows by the beep, and its result is not used here.
                flg_DragDrop(lstCestujici->currentItem(), d->position().toPoint());
                d->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            // A double click beside the rows gives row -1, which flg_DblClick answers with a beep.
            flg_DblClick(flg->indexAt(static_cast<QMouseEvent *>(e)->position().toPoint()).row());
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool frmUbytovani::UlozLuzka(bool Zavrit)
{
    QList<int> vynechani;
    try {
        VexEdit::Presypaci p;
        vynechani = ::UlozLuzka(db(), m_pobyt, m_ubytovani, RadkyTabulky(flg));
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Při ukládání záznamů došlo k chybě.\n" + e.Description, Prompt::OkOnly, Prompt::Exclamation,
                       windowTitle());
        // The change flag stays set, so the beds still count as unsaved and Tisk goes on refusing.
        return false;
    }
    m_zmeneno = false;
    if (!vynechani.isEmpty()) {
        // The names are collected from the grid before nactiCestujici empties it.
        QStringList jmena;
        for (int r = 0; r < flg->rowCount(); ++r)
            if (vynechani.contains(text(r, InterZak).toInt()) && !jmena.contains(text(r, Zakaznik).trimmed()))
                jmena << text(r, Zakaznik).trimmed();
        Prompt::MsgBox("Tito cestující již nejsou účastníky zájezdu, jejich lůžka nebyla uložena:\n" + jmena.join('\n'),
                       Prompt::OkOnly, Prompt::Information, windowTitle());
        nactiCestujici(m_ubytovani);
        // The other beds are stored, yet false keeps OK from closing, so that the reloaded state
        // can be seen.
        return false;
    }
    if (!Zavrit)
        SaveBox::Zobraz();
    return true;
}

void frmUbytovani::Tisk(const char *Sablona)
{
    // The report receives just the tour number, so beds that exist only in the grid could not
    // appear in it.
    if (m_zmeneno) {
        Prompt::MsgBox("Údaje ubytování byly změněny. Uložte změny a tisk opakujte.", Prompt::OkOnly,
                       Prompt::Information, windowTitle());
        return;
    }
    ::Tisk::Sestava(Sablona, {{"pInter", m_pobyt.Inter}}, "Ubytování účastníků zájezdu");
}
