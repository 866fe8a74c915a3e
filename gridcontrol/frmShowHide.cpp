#include "frmShowHide.h"
#include "core/data/Database.h"
#include "helpers/Chyby.h"
#include "helpers/Lib.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "GridView.h"
#include "NahledStran.h"
#include "SGrid.h"
#include "Sloupce.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace VexEdit {

namespace {

// Columns of the list.
enum { colName, colWidth, colZobrazit, colNazev, colZarovnani, colUpdate, PocetSloupcu };

// S_Grid.Nazev holds 20 characters.
constexpr int DelkaNazvu = 20;

// The stored name and width are the keys of a row; the user ticks the column shown, edits
// its heading and picks its alignment from the lists.
const SloupecMrizky Sloupce[] = {
    {"ColName", 0, Zarovnani::Zadne, "S_Grid.ColName", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"ColWidth", 0, Zarovnani::Zadne, "S_Grid.ColWidth", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"Zobrazit", 900, Zarovnani::Vlevo, "S_Grid.Show", TypSloupce::Logicky, 1, SloupecMrizky::Upravitelny, true},
    {"Záhlaví", 2500, Zarovnani::Vlevo, "S_Grid.Nazev", TypSloupce::Text, DelkaNazvu},
    {"Zarovnání", 1500, Zarovnani::Vlevo, "S_Grid.Zarovnani", TypSloupce::Text, 10, SloupecMrizky::Upravitelny, true},
    {"Update", 0, Zarovnani::Zadne, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
};
static_assert(std::size(Sloupce) == PocetSloupcu);

QString slovoZarovnani(const QString &pismeno)
{
    if (pismeno == "L")
        return "Vlevo";
    if (pismeno == "C")
        return "Střed";
    if (pismeno == "R")
        return "Vpravo";
    if (pismeno == "N" || pismeno == "S")
        return pismeno;
    return QString();
}

// The letter of a word of the list; null for anything else.
QVariant pismenoZarovnani(const QString &slovo)
{
    if (slovo == "Vlevo")
        return "L";
    if (slovo == "Střed")
        return "C";
    if (slovo == "Vpravo")
        return "R";
    if (slovo == "N" || slovo == "S")
        return slovo;
    return Null();
}

QString zobrazit(int sirka)
{
    return sirka > 0 ? "Ano" : "Ne";
}

} // namespace

frmShowHide::frmShowHide(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmShowHide");
    setWindowTitle("Nastavení položek přehledu");

    PSHinUC = new KelvorEdit(this);
    PSHinUC->setObjectName("PSHinUC");
    // Sorting or selecting would break the pairing of list rows with the grid's columns.
    PSHinUC->setEnableSort(false);
    PSHinUC->setEnableSelect(false);
    PSHinUC->setFont(PismoOvladace(8.25, true));

    cmdDefault = new QPushButton("&Výchozí nastavení", this);
    cmdDefault->setObjectName("cmdDefault");
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setToolTip("Uložení změn a ukončení formuláře");
    cmdKonec = new QPushButton("&Konec", this);
    cmdKonec->setObjectName("cmdKonec");
    cmdKonec->setToolTip("Ukončení nastavení");
    // Enter belongs to the list's editing, not to a default button.
    for (QPushButton *b : {cmdDefault, cmdOK, cmdKonec})
        b->setAutoDefault(false);

    auto *tlacitka = new QHBoxLayout;
    tlacitka->addWidget(cmdDefault);
    tlacitka->addStretch();
    tlacitka->addWidget(cmdOK);
    tlacitka->addWidget(cmdKonec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PSHinUC, 1);
    layout->addLayout(tlacitka);
    resize(qRound(6195 * logicalDpiX() / 1440.0), qRound(6135 * logicalDpiY() / 1440.0));

    connect(cmdDefault, &QPushButton::clicked, this, &frmShowHide::vychoziNastaveni);
    connect(cmdOK, &QPushButton::clicked, this, &frmShowHide::ok);
    connect(cmdKonec, &QPushButton::clicked, this, &frmShowHide::reject);
    connect(PSHinUC, &KelvorEdit::Change, this, &frmShowHide::zmenaSeznamu);
}

void frmShowHide::SetData(const QSqlDatabase &d)
{
    m_connection = d.connectionName();
}

Database *frmShowHide::databaze() const
{
    return SGrid::Databaze(m_connection);
}

void frmShowHide::SetUserControl(KelvorEdit *grid)
{
    m_grid = grid;
}

bool frmShowHide::Zobraz(KelvorEdit &grid, const QSqlDatabase &d)
{
    // The list marks a column shown by its width now; host-hidden columns count as hidden.
    PoleDefault = grid.ColsDefault();
    PoleZmen = grid.ColsLoaded();
    for (int c = 0; c < PoleZmen.size() && c < grid.Cols(); ++c)
        PoleZmen[c].Width = PoleDefault.value(c).Align == "S" ? 0 : grid.ColWidth(c);
    SetData(d);
    SetUserControl(&grid);
    UserName = grid.UserName();
    GridName = grid.GridName();
    exec();
    if (m_zmena) {
        PouzijRozlozeni(grid, d);
        emit grid.ChangeHeader();
    }
    return m_zmena;
}

void frmShowHide::PouzijRozlozeni(KelvorEdit &grid, const QSqlDatabase &d)
{
    Database *db = SGrid::Databaze(d.connectionName());
    if (!db)
        return;
    QList<SGrid::Radek> radky;
    try {
        radky = SGrid::NactiVse(*db, grid.GridName(), grid.UserName());
    } catch (const KelvorError &e) {
        // Saved, but not read back: the grid keeps its layout until the form opens again.
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, grid.HostCaption());
        return;
    }
    for (int p = 0; p < grid.Cols() && p < radky.size(); ++p) {
        const SGrid::Radek &r = radky[p];
        const QString nazev = r.Nazev.toString();
        if (!nazev.trimmed().isEmpty())
            grid.setTMatrix(0, p, nazev);
        const QString zarovnani = r.Zarovnani.toString();
        if (!r.Zarovnani.isNull() && zarovnani != "N" && zarovnani != "S")
            grid.setColAlign(p, zarovnani == "C" ? 4 : zarovnani == "R" ? 7 : 1);
        grid.setColWidth(p, zarovnani == "S" ? 0 : r.ColWidth.toInt());
    }
}

int frmShowHide::exec()
{
    m_zmena = false;
    pripravSeznam();
    {
        Presypaci p;
        QList<SGrid::Radek> ulozene;
        try {
            if (Database *d = databaze())
                ulozene = SGrid::NactiVse(*d, GridName, UserName);
        } catch (const KelvorError &e) {
            Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
            return QDialog::Rejected;
        }
        naplnSeznam(ulozene);
        PSHinUC->SetRecords(QString());
        prvniBunka();
        PSHinUC->setRedraw(true);
    }
    m_zmeneno = false;
    return QDialog::exec();
}

// The cursor starts on the first column the user may change, on the first shown row.
void frmShowHide::prvniBunka()
{
    for (int r = 1; r < PSHinUC->Rows(); ++r) {
        if (!PSHinUC->DeletedRow(r)) {
            PSHinUC->setRow(r);
            break;
        }
    }
    PSHinUC->setFirstCol(1);
}

void frmShowHide::pripravSeznam()
{
    PSHinUC->SetData(QSqlDatabase::database(m_connection, false));
    PSHinUC->setEdited(0);
    PSHinUC->setCmdAddVisible(false);
    PSHinUC->setCmdDelVisible(false);
    PSHinUC->setRedraw(false);
    PSHinUC->setFreezeRows(1);
    PSHinUC->setFreezeCols(2);
    PSHinUC->setRows(1);
    PSHinUC->setRowHeight(300);
    DefinujSloupce(*PSHinUC, Sloupce);
    PSHinUC->CiselnikNapln(colZobrazit, "Ano");
    PSHinUC->CiselnikNapln(colZobrazit, "Ne");
    PSHinUC->CiselnikNapln(colZarovnani, "Vlevo");
    PSHinUC->CiselnikNapln(colZarovnani, "Vpravo");
    PSHinUC->CiselnikNapln(colZarovnani, "Střed");
}

void frmShowHide::pridejRadek(const QString &data, int sirka, const QString &zobrazeni, const QString &nazev,
                              const QString &pismeno, bool skryty)
{
    PSHinUC->AddData(RadekMrizky({data, QString::number(sirka), zobrazeni, nazev, slovoZarovnani(pismeno), StavRadku::Beze}));
    if (skryty) {
        PSHinUC->setRow(PSHinUC->Rows() - 1);
        PSHinUC->HideRow();
    }
}

void frmShowHide::naplnSeznam(const QList<SGrid::Radek> &ulozene)
{
    for (int c = 0; c < PoleZmen.size(); ++c) {
        const ColLayout &z = PoleZmen[c];
        const bool skryty = PoleDefault.value(c).Align == "S";
        // A stored row counts only for the column it was written for. The width is the one
        // shown now, so that a column hidden or resized since is stored as it is.
        if (c < ulozene.size() && ulozene[c].ColName == z.Data) {
            const SGrid::Radek &u = ulozene[c];
            const QString nazev = u.Nazev.toString().trimmed();
            pridejRadek(u.ColName, z.Width, zobrazit(z.Width), nazev.isEmpty() ? PoleDefault.value(c).Caption : nazev,
                        u.Zarovnani.toString(), skryty);
        } else {
            pridejRadek(z.Data, z.Width, zobrazit(z.Width), z.Caption, z.Align, skryty);
        }
    }
}

// A row shown has a width and a hidden one none: the row whose "Zobrazit" was just changed
// gets the column's width as loaded (the host's when that is 0), or 0.
void frmShowHide::zmenaSeznamu()
{
    m_zmeneno = true;
    for (int r = 1; r < PSHinUC->Rows() && r - 1 < PoleZmen.size(); ++r) {
        const QString zobrazeni = PSHinUC->TMatrix(r, colZobrazit);
        const int sirka = PSHinUC->TMatrix(r, colWidth).toInt();
        if (zobrazeni == "Ano" && sirka == 0) {
            const int nova = PoleZmen[r - 1].Width > 0 ? PoleZmen[r - 1].Width : PoleDefault.value(r - 1).Width;
            PSHinUC->setTMatrix(r, colWidth, QString::number(nova));
        } else if (zobrazeni == "Ne" && sirka != 0) {
            PSHinUC->setTMatrix(r, colWidth, "0");
        }
    }
}

void frmShowHide::vychoziNastaveni()
{
    Presypaci p;
    PSHinUC->setRedraw(false);
    PSHinUC->setRows(1);
    if (m_grid)
        emit m_grid->DefaultHeader(PoleDefault);
    for (const ColLayout &c : PoleDefault)
        pridejRadek(c.Data, c.Width, zobrazit(c.Width), c.Caption, c.Align, c.Align == "S");
    prvniBunka();
    PSHinUC->setRedraw(true);
}

void frmShowHide::ok()
{
    // A row the grid keeps hidden shows nothing, whatever it says.
    bool zobrazeny = false;
    for (int r = 1; r < PSHinUC->Rows() && !zobrazeny; ++r)
        zobrazeny = !PSHinUC->DeletedRow(r) && PSHinUC->TMatrix(r, colZobrazit) == "Ano";
    if (!zobrazeny) {
        Prompt::MsgBox("Minimálně jedna položka přehledu musí být zobrazena.", Prompt::OkOnly, Prompt::Exclamation,
                       windowTitle());
        return;
    }
    try {
        uloz();
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return;
    }
    m_zmena = true;
    m_zmeneno = false;
    PSHinUC->setIsChanged(false);
    accept();
}

// The old rows go and the new ones come in one transaction: a failure keeps the old layout.
void frmShowHide::uloz()
{
    Database *d = databaze();
    if (!d)
        throw KelvorError(Chyba::Pripojeni, "frmShowHide", "Databáze není otevřena.");
    Transakce t(*d);
    SGrid::Smaz(*d, GridName, UserName);
    for (int r = 1; r < PSHinUC->Rows(); ++r) {
        QString nazev = PSHinUC->TMatrix(r, colNazev);
        // A longer caption can only be the host's own: stored empty, it keeps the host's.
        if (nazev.size() > DelkaNazvu)
            nazev = "";
        SGrid::Vloz(*d, r - 1, nazev, pismenoZarovnani(PSHinUC->TMatrix(r, colZarovnani)),
                    PSHinUC->TMatrix(r, colWidth).toInt(), PSHinUC->TMatrix(r, colName), GridName, UserName);
    }
    t.commit();
}

void frmShowHide::reject()
{
    if (m_zmeneno && !ZahoditZmeny(windowTitle()))
        return;
    QDialog::reject();
}

} // namespace VexEdit
