/*
 * Edits or shows the item list of one tour in a grid, the mode choosing between the tables K_Cena
 * and K_Sleva and whether anything can be changed. Form_Load reads the tour before the further
 * tours, which are looked up by its state, and defines the columns before the rows are filled in.
 * Edits, new rows and predefined texts stay in the grid until UlozCenik hands all rows to
 * ZapisCenik. The rows that come back carry the keys and row states, which are written into the
 * grid so that the next save starts from what is stored.
 */
#include "frmCenikDefinice.h"
#include "gridcontrol/Tlacitko.h"
#include "catalogue/data/Cenik.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/MezPsani.h"
#include "gridcontrol/ProstyText.h"
#include "helpers/Hodnoty.h"
#include "helpers/Kody.h"
#include "helpers/Lib.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "mainwindow/SaveBox.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "catalogue/data/Zajezd.h"
#include "mainwindow/Registr.h"
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

// A tour as the heading and the list of further tours show it: its code and name without their
// outer blanks, on one line.
static QString kodANazev(const QString &Ident, const QString &Nazev)
{
    return JednoradkovyText(BezMezer(Ident) + "  " + BezMezer(Nazev));
}

// The grid's columns, with the data fields of the table shown.
static std::array<SloupecMrizky, PocetSloupcuCeniku> sloupce(bool Slevy)
{
    // Both arrays are indexed by the column constants (CenikPoradi and the others), so their order
    // has to follow those constants.
    static const char *const cena[] = {"K_Cena.Poradi", "K_Cena.Ident", "K_Cena.Popis", "K_Cena.Cena", "K_Cena.Zaklad"};
    static const char *const sleva[] = {"K_Sleva.Poradi", "K_Sleva.Ident", "K_Sleva.Popis", "K_Sleva.Cena",
                                        "K_Sleva.Zaklad"};
    const char *const *d = Slevy ? sleva : cena;
    // The order is that of the column constants by which the rest of the form addresses the cells.
    // novyRadek lists its six values in the same order, so a column moved or added here has to be
    // changed there too.
    return {{
        {"Poradi", 0, Zarovnani::Skryty, d[CenikPoradi], TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
        {"Ident", 0, Zarovnani::Skryty, d[CenikIdent], TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
        {"Popis", 6000, Zarovnani::Vlevo, d[CenikPopis], TypSloupce::Text, 50},
        // Typed amounts are whole: "0" rounds them.
        {"Cena", 955, Zarovnani::Vpravo, d[CenikCena], TypSloupce::Cislo, 12, SloupecMrizky::Upravitelny, false, "0"},
        {"Základ", 830, Zarovnani::Nastred, d[CenikZaklad], TypSloupce::Zaskrtavaci, 3, SloupecMrizky::Upravitelny,
         true},
        {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
    }};
}

frmCenikDefinice::frmCenikDefinice(QWidget *parent)
    : Dialog(parent)
{
    setObjectName("frmCenikDefinice");
    setModal(true);

    lblKod = ProstyPopisek(this, "lblKod");
    QFont f = lblKod->font();
    f.setBold(true);
    lblKod->setFont(f);
    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");
    PEdit->setEnableSelect(true);
    PEdit->setEnableSort(false);

    cmdText = new QPushButton("Předdefinovaný text", this);
    cmdText->setObjectName("cmdText");
    cmdText->setToolTip("Předdefinovaný text z číselníku");
    cmdText->setAutoDefault(false);
    mnuCis = new QMenu("Číselník", this);
    mnuCis->setObjectName("mnuCis");
    QAction *m0 = mnuCis->addAction("Předdefinované texty");
    m0->setObjectName("M0");
    m0->setEnabled(false);
    mnuCis->addSeparator()->setObjectName("M1");

    chkDalsiZajezdy = new QCheckBox("Přiřadit k dalším zájezdům", this);
    chkDalsiZajezdy->setObjectName("chkDalsiZajezdy");
    fraDalsiZajezdy = new QGroupBox("   ", this);
    fraDalsiZajezdy->setObjectName("fraDalsiZajezdy");
    lstDalsiZajezdy = new QListWidget(fraDalsiZajezdy);
    lstDalsiZajezdy->setObjectName("lstDalsiZajezdy");
    lstDalsiZajezdy->setSelectionMode(QAbstractItemView::MultiSelection);
    auto *fl = new QVBoxLayout(fraDalsiZajezdy);
    fl->addWidget(lstDalsiZajezdy);

    fraBtn = RamTlacitek("fraBtn");
    cmdUlozit = Tlacitko(fraBtn->layout(), "cmdUlozit", "&Uložit", "Uložení změn");
    cmdOK = Tlacitko(fraBtn->layout(), "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdKonec = Tlacitko(fraBtn->layout(), "cmdKonec", "&Konec", "Ukončení práce");

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lblKod);
    lay->addWidget(PEdit, 1);
    // The check box stands on the frame's top edge as its title, outside the frame, so that
    // it stays enabled while the frame is not.
    auto *dalsi = new QGridLayout;
    dalsi->addWidget(fraDalsiZajezdy, 0, 0);
    dalsi->addWidget(chkDalsiZajezdy, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    chkDalsiZajezdy->setContentsMargins(4, 0, 4, 0);
    chkDalsiZajezdy->setAutoFillBackground(true);
    // The frame and the check box share one grid cell; raised and with a filled background, the
    // box covers the part of the frame's edge that it stands on.
    chkDalsiZajezdy->raise();
    auto *dolni = new QHBoxLayout;
    auto *vlevo = new QVBoxLayout;
    vlevo->addWidget(cmdText);
    vlevo->addStretch();
    dolni->addLayout(vlevo);
    dolni->addLayout(dalsi, 1);
    auto *vpravo = new QVBoxLayout;
    vpravo->addStretch();
    vpravo->addWidget(fraBtn);
    dolni->addLayout(vpravo);
    lay->addLayout(dolni);
    fraDalsiZajezdy->setMaximumHeight(120);
    resize(640, 480);

    connect(cmdText, &QPushButton::clicked, this, [this] { mnuCis->popup(QCursor::pos()); });
    connect(chkDalsiZajezdy, &QCheckBox::clicked, this, &frmCenikDefinice::chkDalsiZajezdy_Click);
    connect(cmdUlozit, &QPushButton::clicked, this, [this] { UlozCenik(false); });
    // A failed save leaves the dialog open with the clerk's edits still in the grid.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozCenik(true))
            accept();
    });
    connect(cmdKonec, &QPushButton::clicked, this, &QWidget::close);
    connect(PEdit, &KelvorEdit::BeforeChange, this, &frmCenikDefinice::PEdit_BeforeChange);
    connect(PEdit, &KelvorEdit::Change, this, [this] { bZmena = true; });
    connect(PEdit, &KelvorEdit::AddRow, this, &frmCenikDefinice::PEdit_AddRow);
    connect(PEdit, &KelvorEdit::Smazat, this, &frmCenikDefinice::PEdit_Smazat);
}

// An amount that the cell cannot store is refused as typed; the cell keeps its amount. It is
// checked as the cell will hold it, in the column's format: 99 999 999 999,6 would become
// 100000000000, beyond the range.
void frmCenikDefinice::PEdit_BeforeChange(const QVariant &, const QVariant &NewValue, bool &Cancel)
{
    if (PEdit->Col() != CenikCena)
        return;
    QString text = NewValue.toString();
    // The text is tested twice, as typed and then as formatted. It is replaced only after the
    // first test passes, so the message gets the typed text when that is already refused and the
    // rounded one when only the rounding takes it out of range.
    if (CastkaPole(text)) {
        text = UpravCislo(text, PEdit->GetCol(5, CenikCena).toString());
        if (CastkaPole(text))
            return;
    }
    Prompt::MsgBox(ChybaCastky("Cena", text), Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    Cancel = true;
    PEdit->SetFocus();
}

bool frmCenikDefinice::Form_Load()
{
    // True for Slevy (2) and ProhlizeniSlev (3), so the order of the values in Rezim matters here
    // and for the titles below.
    m_slevy = m_funkce >= Rezim::Slevy;
    const bool upravy = m_funkce == Rezim::Ceny || m_funkce == Rezim::Slevy;
    static const char *const titulky[] = {"Aktualizace ceníku zájezdu", "Prohlížení ceníku zájezdu",
                                          "Aktualizace slev zájezdu", "Prohlížení slev zájezdu"};
    // setFunkce casts whatever number it gets, so the index is clamped to the four titles: 7 would
    // take the last one, which fits, as m_slevy is then true and upravy false.
    setWindowTitle(titulky[std::clamp(int(m_funkce), 0, 3)]);
    try {
        QStringList texty = PredefinovaneTexty(db());
        // Without predefined texts the popup keeps one item with an empty caption.
        if (texty.isEmpty())
            texty << QString();
        for (const QString &t : texty) {
            QAction *a = mnuCis->addAction(TextNabidky(t));
            a->setObjectName("mnuText");
            // The text is captured by value, since t refers to a list that is gone when the menu
            // is used. The row gets this text itself, not the caption made from it by TextNabidky.
            connect(a, &QAction::triggered, this, [this, t] { mnuText_Click(t); });
            mnuText << a;
        }
        // A tour without a row does not stop the form: the heading and m_statZajezdu keep what
        // they held. Other errors go on to the outer handler, which reports them and makes the
        // load fail.
        try {
            const Zajezd z = NactiZajezdKatalogu(db(), m_inter);
            lblKod->setText(kodANazev(z.Ident, z.Nazev));
            m_statZajezdu = z.Stat;
        } catch (const KelvorError &e) {
            if (e.Number != Chyba::ZadnyRadek)
                throw;
        }
        // Has to follow the reading of the tour, which sets the state passed to the query.
        nactiDalsiZajezdy();
        chkDalsiZajezdy->setEnabled(lstDalsiZajezdy->count() > 0);
        fraDalsiZajezdy->setEnabled(false);

        PEdit->SetData(db().connection());
        PEdit->setUserName(App::Login);
        PEdit->setSortCol(true, CenikIdent);
        PEdit->setEdited(upravy ? 1 : 2);
        // Has to come after the check box was enabled by the count of tours, or a form opened only
        // to view could offer the copying again.
        if (!upravy) {
            chkDalsiZajezdy->setEnabled(false);
            lstDalsiZajezdy->setEnabled(false);
            cmdOK->hide();
            cmdUlozit->hide();
            cmdText->setEnabled(false);
        }
        NastavSloupce();
        NactiData();
    } catch (const KelvorError &e) {
        PEdit->setRedraw(true);
        // Qt ignores this call when no override cursor is set, so the handler suits a failure at
        // any step above.
        QApplication::restoreOverrideCursor();
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return false;
    }
    // Cleared last, so that nothing the grid signalled while it was being filled counts as the
    // clerk's edit.
    bZmena = false;
    return true;
}

void frmCenikDefinice::NastavSloupce()
{
    // The layout a user arranged is dropped, so that the columns always stand as defined.
    db().Execute("delete from S_Grid where gridname='frmCenikDefinice_PEdit'");
    const auto s = sloupce(m_slevy);
    DefinujSloupce(*PEdit, s, {.PevneSloupce = 1});
}

void frmCenikDefinice::NactiData()
{
    NaplnMrizku(*PEdit, NactiCenik(db(), m_slevy, m_inter));
    // Row 0 is the heading, so more than one row means at least one item. The cursor goes to the
    // text because the two columns before it are hidden.
    if (PEdit->Rows() > 1) {
        PEdit->setRow(1);
        PEdit->setCol(CenikPopis);
    }
}

void frmCenikDefinice::nactiDalsiZajezdy()
{
    // Emptied first because UlozCenik calls this again after a save, when the tours that have just
    // received a list should no longer be offered.
    lstDalsiZajezdy->clear();
    for (const DalsiZajezd &z : DalsiZajezdy(db(), m_slevy, m_inter, m_statZajezdu)) {
        auto *i = new QListWidgetItem(kodANazev(z.Ident, z.Nazev), lstDalsiZajezdy);
        // UlozCenik reads the tour's key from here; the caption is only for display.
        i->setData(Qt::UserRole, z.Inter);
    }
}

void frmCenikDefinice::chkDalsiZajezdy_Click()
{
    // Ticking the box again therefore starts with no tour selected.
    if (!chkDalsiZajezdy->isChecked())
        lstDalsiZajezdy->clearSelection();
    fraDalsiZajezdy->setEnabled(chkDalsiZajezdy->isChecked());
}

// A row appended to the list: its running number, no key yet, the text, amount 0, unticked.
QString frmCenikDefinice::novyRadek(const QString &Popis)
{
    // Counts the rows this form has added, not those in the grid: beside four stored items the
    // first new row gets 1. UlozCenik later overwrites the cell with the number held in the saved
    // rows.
    ++m_pocetNovych;
    return RadekMrizky({QString::number(m_pocetNovych), QString(), Popis, "0", Zaskrtnuti::Ne, StavRadku::Novy});
}

void frmCenikDefinice::PEdit_AddRow(QString &AddString)
{
    AddString = novyRadek(QString());
}

void frmCenikDefinice::mnuText_Click(const QString &Text)
{
    PEdit->AddData(novyRadek(Text));
    bZmena = true;
}

// An item that a contract holds is never deleted: every row marked for deletion is tested.
void frmCenikDefinice::PEdit_Smazat(bool &Cancel)
{
    // A selection may be dragged upwards: Row 5 with RowSel 2 gives rows 2 to 5. The loop starts
    // at 1 at the lowest, which leaves out the heading.
    const int od = std::min(PEdit->Row(), PEdit->RowSel()), po = std::max(PEdit->Row(), PEdit->RowSel());
    try {
        for (int r = std::max(od, 1); r <= po; ++r) {
            const QString ident = PEdit->TMatrix(r, CenikIdent);
            // A row already marked as deleted, or one without a key, needs no query: no contract
            // can refer to an item not yet stored.
            if (PEdit->TMatrix(r, CenikStav) == StavRadku::Smazany || ident.isEmpty() ||
                !PolozkaNaSmlouve(db(), m_slevy, ident.toInt()))
                continue;
            Prompt::MsgBox("Položka je uvedena u zákazníků zájezdu. Nelze smazat.", Prompt::OkOnly,
                           Prompt::Exclamation, windowTitle());
            // One item in use refuses the whole selection, not just its own row. A failed query
            // below refuses it as well, since the use could not be ruled out.
            Cancel = true;
            return;
        }
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        Cancel = true;
    }
}

bool frmCenikDefinice::UlozCenik(bool BezOznameni)
{
    QList<QStringList> radky = RadkyMrizky(*PEdit);
    QList<int> dalsi;
    if (chkDalsiZajezdy->isChecked())
        for (int i = 0; i < lstDalsiZajezdy->count(); ++i)
            if (lstDalsiZajezdy->item(i)->isSelected())
                dalsi << lstDalsiZajezdy->item(i)->data(Qt::UserRole).toInt();
    // The cells the clerk committed in each row: a stored item gets only those.
    const QList<QList<int>> upravene = UpraveneBunky(*PEdit, CenikStav);
    // Qt stacks override cursors, so each way out has to restore this one exactly once; it is done
    // before a message box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ZapisCenik(db(), m_slevy, m_inter, radky, dalsi, upravene);
    } catch (const KelvorError &e) {
        QApplication::restoreOverrideCursor();
        Prompt::MsgBox("Při ukládání záznamů došlo k chybě.\n" + e.Description, Prompt::OkOnly, Prompt::Exclamation,
                       windowTitle());
        return false;
    }
    QApplication::restoreOverrideCursor();
    // Entry r belongs to grid row r + 1, below the heading. Without the key and state written
    // back, a new row would still be marked as new at the next save, and without ZrusUpravy its
    // old edits would be sent again.
    for (int r = 0; r < radky.size(); ++r) {
        PEdit->setTMatrix(r + 1, CenikPoradi, radky[r][CenikPoradi]);
        PEdit->setTMatrix(r + 1, CenikIdent, radky[r][CenikIdent]);
        PEdit->setTMatrix(r + 1, CenikStav, radky[r][CenikStav]);
        PEdit->ZrusUpravy(r + 1);
    }
    bZmena = false;
    PEdit->setIsChanged(false);
    if (!BezOznameni)
        SaveBox::Zobraz();
    // The items are saved; a failure to list the tours again is only reported.
    if (chkDalsiZajezdy->isChecked()) {
        try {
            nactiDalsiZajezdy();
        } catch (const KelvorError &e) {
            // Tours listed before the save may have a price list by now, so none are offered; the
            // count of 0 then disables the check box.
            lstDalsiZajezdy->clear();
            Prompt::MsgBox("Při ukládání záznamů došlo k chybě.\n" + e.Description, Prompt::OkOnly,
                           Prompt::Exclamation, windowTitle());
        }
        chkDalsiZajezdy->setChecked(false);
        // setChecked does not emit clicked, so the handler is called directly to clear the
        // selection and disable the frame.
        chkDalsiZajezdy_Click();
        chkDalsiZajezdy->setEnabled(lstDalsiZajezdy->count() > 0);
    }
    return true;
}
