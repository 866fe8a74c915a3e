/*
 * Edits the items of one code list at a time in a grid and writes them back row by row according
 * to each row's state. Loading fills the combo from S_CisA, then the grid from S_CisB for the
 * entry in m_zobrazeny; a row keeps the order it was read with in a hidden column, which serves as
 * its key when saving. Saving collects the grid's rows and committed cells, passes them to one
 * transaction and copies the new keys and states back into the grid. m_zmeneno tells whether
 * switching the list or reloading has to deal with unsaved work first.
 */
#include "frmCisel.h"
#include "core/data/ZmenyRadku.h"
#include "gridcontrol/Tlacitko.h"
#include "core/data/Database.h"
#include "core/Hlasky.h"
#include "core/data/Instalace.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Lib.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "helpers/SqlText.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "core/Stanice.h"
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Polozka;

static const char *const Titulek = "Nastavení parametrů systému";

// The entries stand in the order of Polozka::Sloupec, since the code indexes this table and the
// grid's rows with the same numbers. For Poradi to Popis the part after the dot is also the
// database column written on saving: "S_CisB.Hodnota" gives "Hodnota".
static const SloupecMrizky Sloupce[] = {
    {"Ciselnik", 0, Zarovnani::Skryty, "Ciselnik", TypSloupce::Text, 0, SloupecMrizky::Pevny},
    {"Tridit", 0, Zarovnani::Skryty, "Tridit", TypSloupce::Cislo, 0, SloupecMrizky::Pevny},
    {"Poř.", 500, Zarovnani::Vlevo, "S_CisB.Tridit", TypSloupce::Cislo, 5},
    {"Hodnota", 4900, Zarovnani::Vlevo, "S_CisB.Hodnota", TypSloupce::Text, 50},
    {"Ext1", 700, Zarovnani::Vlevo, "S_CisB.Ext1", TypSloupce::Text, 20},
    {"Ext2", 700, Zarovnani::Vlevo, "S_CisB.Ext2", TypSloupce::Text, 20},
    {"Popis", 5000, Zarovnani::Vlevo, "S_CisB.Popis", TypSloupce::Text, 50},
    {"Update", 0, Zarovnani::Skryty, "Update", TypSloupce::Text, 0, SloupecMrizky::Pevny},
};
// Compares the counts only: a column added on one side stops the build, two swapped entries do
// not.
static_assert(std::size(Sloupce) == PocetSloupcu);

// The order of an item as typed: a whole number of the column Tridit (empty gives 0).
static int poradi(const QString &Text, const QString &Hodnota)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    // toInt accepts more than the column takes: "40000" parses, yet is refused here, as is "1.5",
    // for which ok is false.
    if (!ok || n < -32768 || n > 32767)
        throw KelvorError(Chyba::Neplatne, "frmCisel", QString("Pořadí „%1“ položky „%2“ není celé číslo od -32768 do 32767.").arg(t, Hodnota));
    return n;
}

void UlozPolozkyCiselniku(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    // The work goes on in a copy, so an exception at a later point leaves the caller's rows,
    // states and keys untouched.
    QList<QStringList> radky = Radky;
    Transakce t(d);
    // One pass over the rows per state. With item 3 deleted and a new row given order 3, the
    // delete has run before the insert needs the number, wherever the two rows stand in the list.
    for (const QLatin1StringView stav : {StavRadku::Smazany, StavRadku::Zmeneny, StavRadku::Novy}) {
        for (qsizetype i = 0; i < radky.size(); ++i) {
            QStringList &r = radky[i];
            if (r.size() <= Stav || r[Stav] != stav)
                continue;
            try {
                if (stav == StavRadku::Smazany) {
                    // An item added and deleted again before a save never reached the database.
                    if (!r[Tridit].trimmed().isEmpty())
                        d.Execute("delete from S_CisB where ciselnik=? and tridit=?",
                                  {r[Kod], poradi(r[Tridit], r[Hodnota])});
                    continue;
                }
                const int nove = poradi(r[Poradi], r[Hodnota]);
                if (stav == StavRadku::Zmeneny) {
                    // Only the cells the clerk committed; the others keep what is stored.
                    const int stare = poradi(r[Tridit], r[Hodnota]);
                    // The item is looked up by the order it was read with, not by the one typed:
                    // with 5 in Tridit and 8 in Poradi, item 5 is updated and its order set to 8.
                    ZmenyRadku z("S_CisB", {{"Ciselnik", r[Kod]}, {"Tridit", stare}});
                    // Upravene runs parallel to the rows, and its numbers are those of Polozka. A
                    // row beyond its end has the cells from Poradi to Popis all written, which
                    // covers the call without the argument.
                    for (int c = Poradi; c < Stav; ++c)
                        if (i >= Upravene.size() || Upravene[i].contains(c))
                            z.Nastav(QString::fromUtf8(Sloupce[c].Data).section('.', 1), c == Poradi ? QVariant(nove) : QVariant(r[c]));
                    // No committed cell means no statement at all. A false from Uloz is taken as
                    // the item having gone in the meantime; the throw passes through the catch
                    // below, which adds the item's name.
                    if (!z.Prazdne() && !z.Uloz(d))
                        throw KelvorError(Chyba::Neplatne, "frmCisel", "Položka již v číselníku není.");
                    // The order was not written, so the database still has the item under the old
                    // one and Tridit must keep it.
                    if (!z.Nastaveno("Tridit"))
                        continue;
                } else {
                    d.Execute("insert into S_CisB (ciselnik,tridit,hodnota,ext1,ext2,popis) values (?, ?, ?, ?, ?, ?)",
                              {r[Kod], nove, r[Hodnota], r[Ext1], r[Ext2], r[Popis]});
                }
                // Later changes of the row find the item under the order it has now.
                r[Tridit] = QString::number(nove);
            } catch (const KelvorError &e) {
                // A row's failure, the range error of poradi included, leaves here with the item
                // named and the original number kept.
                throw KelvorError(e.Number, "frmCisel",
                                  QString("Položku „%1“ (pořadí %2) nelze uložit.\n%3").arg(r[Hodnota], r[Poradi], e.Description));
            }
        }
    }
    // The states are reset and the copy handed over only after the commit, so a commit that raises
    // leaves the caller with rows still marked for saving.
    t.commit();
    for (QStringList &r : radky)
        if (r.size() > Stav)
            r[Stav] = StavRadku::Beze;
    Radky = radky;
}

QString frmCisel::KodKonzole()
{
    return NactiInstalaci().KodKonzole;
}

frmCisel::frmCisel(QWidget *parent)
    : Dialog(parent), m_zamek(ZamekFunkce::Prevzaty("AC", "Aktualizace číselníku"))
{
    setObjectName("frmCisel");
    setWindowTitle(Titulek);
    setModal(true);

    lbl = new QLabel("Číselník", this);
    lbl->setObjectName("lbl");
    Com = new QComboBox(this);
    Com->setObjectName("Com");
    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");

    fraRBtn = RamTlacitek("fraRBtn");
    cmdOK = Tlacitko(fraRBtn->layout(), "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdSave = Tlacitko(fraRBtn->layout(), "cmdSave", "&Uložit", "Uložení změn");
    cmdRef = Tlacitko(fraRBtn->layout(), "cmdRef", "Načíst", "Nové načtení dat");
    cmdEnd = Tlacitko(fraRBtn->layout(), "cmdEnd", "&Konec", "Ukončení aktualizace číselníků");

    picVex = new QToolButton(this);
    picVex->setObjectName("picVex");
    picVex->setAutoRaise(true);
    picVex->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    txtSQL = new QLineEdit("select * from ", this);
    txtSQL->setObjectName("txtSQL");
    txtSQL->hide();
    cmdGo = new QPushButton("GO", this);
    cmdGo->setObjectName("cmdGo");
    cmdGo->setAutoDefault(false);
    cmdGo->hide();

    auto *lay = new QVBoxLayout(this);
    auto *horni = new QHBoxLayout;
    horni->addWidget(lbl);
    horni->addWidget(Com, 1);
    lay->addLayout(horni);
    lay->addWidget(PEdit, 1);
    auto *dolni = new QHBoxLayout;
    dolni->addWidget(picVex);
    dolni->addWidget(txtSQL, 1);
    dolni->addWidget(cmdGo);
    dolni->addStretch();
    dolni->addWidget(fraRBtn);
    lay->addLayout(dolni);
    resize(900, 500);

    connect(Com, &QComboBox::currentIndexChanged, this, &frmCisel::Com_Click);
    // The list cannot be switched from the start of a cell's edit until the grid reports the
    // change, as a switch would reload the rows under the open editor.
    connect(PEdit, &KelvorEdit::BeforeEdit, this, [this](const QVariant &, bool &) { Com->setEnabled(false); });
    connect(PEdit, &KelvorEdit::Change, this, [this](const QVariant &, const QVariant &) {
        Com->setEnabled(true);
        m_zmeneno = true;
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozZmeny())
            accept();
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmCisel::UlozZmeny);
    connect(cmdRef, &QPushButton::clicked, this, &frmCisel::cmdRef_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    connect(picVex, &QToolButton::clicked, this, &frmCisel::picVex_Click);
    connect(cmdGo, &QPushButton::clicked, this, &frmCisel::cmdGo_Click);

    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setEdited(1);
    NastavPolozky();
    // A list that cannot be read at opening is left empty without a message.
    NactiCiselniky();
    m_zmeneno = false;
}

void frmCisel::NastavPolozky()
{
    // The two fixed columns are the hidden Kod and Tridit, the stored key of a row.
    DefinujSloupce(*PEdit, Sloupce, {.PevneSloupce = 2});
}

// The list of lists; a failing step leaves the list as far as it came. Returns the first
// error, empty when all went well.
QString frmCisel::NactiCiselniky()
{
    QString chyba;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // Filling an empty combo makes its first entry current, which would call Com_Click with
        // the old m_zobrazeny. On a reload m_zmeneno is still set at that point, so changes the
        // clerk has just agreed to discard could be written.
        const QSignalBlocker b(Com);
        Com->clear();
        m_ciselniky.clear();
        try {
            QSqlQuery q = db().OpenRecordset("select * from S_CisA" + SeradPodle({db().cesky("nazev"), "ciselnik"}));
            while (q.next()) {
                m_ciselniky.append({q.value("Ciselnik").toString(), q.value("Nazev").toString()});
                // The entry carries its index in m_ciselniky, from which NactiPolozky takes the
                // code; the name shown plays no part in the lookup.
                Com->addItem(m_ciselniky.last().nazev, int(m_ciselniky.size() - 1));
            }
        } catch (const KelvorError &e) {
            chyba = e.Description;
        }
        Com->setCurrentIndex(Com->count() > 0 ? 0 : -1);
    }
    // With the signals blocked Com_Click does not record the selection, and NactiPolozky goes by
    // this index; it is -1 when there is no list.
    m_zobrazeny = Com->currentIndex();
    try {
        NactiPolozky();
    } catch (const KelvorError &e) {
        if (chyba.isEmpty())
            chyba = e.Description;
    }
    QApplication::restoreOverrideCursor();
    return chyba;
}

void frmCisel::NactiPolozky()
{
    if (Com->count() == 0 || m_zobrazeny < 0) {
        // Row 0 is the heading, so one row means an empty grid.
        PEdit->setRows(1);
        return;
    }
    PEdit->setRedraw(false);
    PEdit->setRows(1);
    const QString kod = m_ciselniky.value(Com->itemData(m_zobrazeny).toInt()).kod;
    // The pattern for rows the clerk adds: code and state are preset, Tridit stays empty, by which
    // a save knows that a deleted row was never stored.
    QStringList novy(PocetSloupcu);
    novy[Kod] = kod;
    novy[Stav] = StavRadku::Novy;
    PEdit->setAddString(RadekMrizky(novy));
    QSqlQuery q;
    try {
        q = db().OpenRecordset("select * from S_CisB Where ciselnik=" + CSQL(kod) + " Order by tridit");
    } catch (const KelvorError &) {
        // Drawing must come back on before the error leaves, or the grid would stay frozen.
        PEdit->setRedraw(true);
        throw;
    }
    int precteno = 0;
    while (q.next()) {
        ++precteno;
        QStringList r(PocetSloupcu);
        r[Kod] = q.value("Ciselnik").toString();
        // Both start equal; the clerk edits Poradi, while Tridit keeps the stored key until a save
        // has succeeded.
        r[Tridit] = r[Poradi] = q.value("Tridit").toString();
        r[Hodnota] = q.value("Hodnota").toString();
        r[Ext1] = q.value("Ext1").toString();
        r[Ext2] = q.value("Ext2").toString();
        r[Popis] = q.value("Popis").toString();
        r[Stav] = StavRadku::Beze;
        PEdit->AddData(RadekMrizky(r));
        // Loading ends at the grid's first error, and the text sets the rows held against those
        // read so far, not the list's total: 1001 grid rows, heading included, after 1001 records
        // read give "1000 záznamů z 1001".
        if (PEdit->AddError()) {
            PEdit->SetRecords(QString("%1 záznamů z %2").arg(PEdit->Rows() - 1).arg(precteno));
            break;
        }
        PEdit->SetRecords(QString("%1 záznamů").arg(PEdit->Rows() - 1));
    }
    if (PEdit->Rows() > 1)
        PEdit->setCol(Poradi);
    PEdit->setRedraw(true);
}

void frmCisel::Com_Click()
{
    const int i = Com->currentIndex();
    if (i < 0 || i == m_zobrazeny)
        return;
    // The changes of the list shown are written first; when they cannot be, it stays shown.
    if (m_zmeneno) {
        // m_zobrazeny still names the old list here: with entry 0 shown and 2 chosen, a failed
        // save returns the combo to 0 and the grid keeps its edits.
        if (!UlozPolozky()) {
            const QSignalBlocker b(Com);
            Com->setCurrentIndex(m_zobrazeny);
            return;
        }
        m_zmeneno = false;
        PEdit->setIsChanged(false);
    }
    // Set before the loading, which reads the items of m_zobrazeny and not of the combo's current
    // entry.
    m_zobrazeny = i;
    try {
        NactiPolozky();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
    }
}

bool frmCisel::UlozPolozky()
{
    QList<QStringList> radky = RadkyMrizky(*PEdit);
    // Taken together with the rows, because the two lists are matched by position.
    const QList<QList<int>> upravene = UpraveneBunky(*PEdit, Stav);
    try {
        UlozPolozkyCiselniku(db(), radky, upravene);
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Změny číselníku nebyly uloženy.\n" + e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
        return false;
    }
    // Grid row r belongs to radky[r - 1]. Without the key and state copied back, a second save
    // would insert the new rows again and look for a renumbered item under its old order.
    for (int r = 1; r < PEdit->Rows(); ++r) {
        PEdit->setTMatrix(r, Tridit, radky[r - 1][Tridit]);
        PEdit->setTMatrix(r, Stav, radky[r - 1][Stav]);
        PEdit->ZrusUpravy(r);
    }
    return true;
}

bool frmCisel::UlozZmeny()
{
    // The changed flags stay set when the save fails, and the false result keeps the form open
    // after OK.
    if (!UlozPolozky())
        return false;
    Prompt::MsgBox(UlozenoPoRestartu, Prompt::OkOnly, Prompt::Information, Titulek);
    m_zmeneno = false;
    PEdit->setIsChanged(false);
    return true;
}

void frmCisel::cmdRef_Click()
{
    if (m_zmeneno && !ZahoditZmeny(Titulek))
        return;
    const QString chyba = NactiCiselniky();
    m_zmeneno = false;
    PEdit->setIsChanged(false);
    // An edit broken off by the reload may have left the combo disabled.
    Com->setEnabled(true);
    if (!chyba.isEmpty())
        Prompt::MsgBox(chyba, Prompt::OkOnly, Prompt::Critical, Titulek);
}

void frmCisel::picVex_Click()
{
    bool ok = false;
    const QString kod = Prompt::InputBox("Heslo", "Heslo", QString(), &ok);
    const QString spravny = KodKonzole();
    if (!ok || spravny.isEmpty() || kod != spravny)
        return;
    txtSQL->show();
    cmdGo->show();
}

void frmCisel::cmdGo_Click()
{
    try {
        db().Execute(txtSQL->text());
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly);
        return;
    }
    Prompt::MsgBox(QString("Provedeno na %1 záznamech.").arg(db().RecordsAffected()), Prompt::OkOnly,
                   Prompt::Information, "Execute sql");
}

bool frmCisel::Form_Load()
{
    if (parentWidget()) {
        const QRect h = parentWidget()->window()->geometry();
        // The height is the parent's less 50, but at least 300: 700 gives 650, 320 gives 300.
        // Without a parent the size from the constructor stays.
        setGeometry(h.left(), h.top() + 22, h.width(), std::max(h.height() - 50, 300));
    }
    Com->setFocus();
    return true;
}

void frmCisel::UvolniZamek()
{
    m_zamek.vrat();
}
