/*
 * Fills a grid with rows and writes its edited ones back. The NaplnMrizku overloads differ in the
 * row source they hand to naplnMrizku, which does the filling. On saving, UlozZmeny collects the
 * rows whose state is not X, Kontrola may refuse them, and Uloz passes them to UlozRadky, which
 * asks PrikazRadku for each statement. Keys and states return to the grid only after that
 * succeeds. The flag bZmena, raised by the grid's Change, makes a refresh ask first.
 */
#include "Registr.h"
#include "core/data/Citace.h"
#include "core/data/Database.h"
#include "core/data/ZmenyRadku.h"
#include "helpers/CteniBunek.h"
#include "core/Hlasky.h"
#include "core/data/ZapisovacRadku.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/Sloupce.h"
#include "helpers/Kody.h"
#include "helpers/Prompt.h"
#include "core/Rutiny.h"
#include "SaveBox.h"
#include "gridcontrol/Tlacitko.h"
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// One fill of the grid: Zdroj reads the rows, told the fill's pulse, which keeps the counter
// and the window alive through a long read and stops it when another fill of the grid replaced
// this one; the current row stays on its key (column Klic) while that is listed.
static void naplnMrizku(KelvorEdit &Grid, const std::function<std::shared_ptr<ZdrojRadku>(const PrubehCteni &)> &Zdroj,
                        int Klic)
{
    // The hourglass from the fill's first yield to events on: a short fill ends before it would
    // show, and does not load the pointer theme.
    struct Konec
    {
        KelvorEdit &g;
        bool hodiny = false;
        ~Konec()
        {
            // Runs on every way out of the fill, an exception from Zdroj included; otherwise the
            // grid would stay with its redrawing off.
            g.setRedraw(true);
            if (hodiny)
                QApplication::restoreOverrideCursor();
        }
    } konec{Grid};
    Grid.setRedraw(false);
    // A fill of the same grid that starts while this one lets events through (a refresh on
    // activation, a timer's) replaces this one, which then adds no rows.
    const int naplneni = Grid.ZacniNaplneni();
    // Keys count from 1, so a klic left at 0 means there is no row to return to.
    int klic = 0, sloupec = 0;
    if (Grid.Row() >= Grid.FreezeRows() && Grid.Row() < Grid.Rows()) {
        klic = Grid.TMatrix(Grid.Row(), Klic).toInt();
        sloupec = Grid.Col();
    }
    Grid.setRows(1);
    QElapsedTimer odZivota;
    // True means read on. The first multiple of 500 goes through because the timer has not
    // started; a later one does so only 50 ms or more after the last pulse, and otherwise just
    // answers true.
    const PrubehCteni prubeh = [&](int Precteno) {
        // From the first few hundred rows on, each twentieth of a second.
        if (Precteno % 500 != 0 || (odZivota.isValid() && odZivota.elapsed() < 50))
            return true;
        odZivota.start();
        // Qt stacks override cursors and the destructor takes back one, so only one may be set.
        if (!konec.hodiny)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        konec.hodiny = true;
        Grid.SetRecords(QString("%1 záznamů").arg(Precteno));
        // Clicks and keys wait in the queue, but timers and activation still run and may start
        // another fill, which the next line detects.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return Grid.Naplneni() == naplneni;
    };
    const std::shared_ptr<ZdrojRadku> radky = Zdroj(prubeh);
    // The source may have stopped early, and its rows must not mix with those of the newer fill.
    if (Grid.Naplneni() != naplneni)
        return;
    Grid.AddRows(radky);
    if (Grid.AddError()) {
        // Row 0 holds the headings, so a grid of 301 rows is reported as 300 records.
        Grid.SetRecords(QString("%1 záznamů z %2").arg(Grid.Rows() - 1).arg(radky->pocet()));
        return;
    }
    Grid.SetRecords(QString("%1 záznamů").arg(Grid.Rows() - 1));
    if (klic < 1) {
        Grid.setFirstCol(Klic + 1);
        if (Grid.Rows() > 1) {
            Grid.setRow(Grid.FreezeRows());
            Grid.setCol(Grid.FreezeCols());
        }
        return;
    }
    // Sorting moves the rows, so the key is looked up only afterwards; a row number found earlier
    // could point elsewhere.
    Grid.SortFlg();
    if (const int r = Grid.NajdiRadek(Klic, QString::number(klic)))
        Grid.setRow(r);
    Grid.setCol(sloupec);
}

void NaplnMrizku(KelvorEdit &Grid, QSqlQuery &Data, const std::function<QString(const QSqlQuery &)> &Radek, int Klic)
{
    naplnMrizku(
        Grid,
        [&](const PrubehCteni &Prubeh) {
            auto radky = std::make_shared<ZapsaneRadky>();
            while (Data.next()) {
                radky->pridej(Radek(Data));
                if (!Prubeh(radky->pocet()))
                    break;
            }
            return radky;
        },
        Klic);
}

void NaplnMrizku(KelvorEdit &Grid, QSqlQuery &Data, std::vector<BunkaSeznamu> Bunky, int Klic)
{
    naplnMrizku(
        Grid,
        [&](const PrubehCteni &Prubeh) {
            // The query is handed over by move, so the caller must not count on Data after this
            // call.
            return std::make_shared<ZdrojVysledku>(std::move(Data), Bunky, DosavadniRadky(), Prubeh);
        },
        Klic);
}

void NaplnMrizku(KelvorEdit &Grid, const QList<QStringList> &Radky, int Klic)
{
    naplnMrizku(
        Grid,
        [&](const PrubehCteni &) {
            auto radky = std::make_shared<ZapsaneRadky>();
            for (const QStringList &r : Radky)
                radky->pridej(RadekMrizky(r));
            return radky;
        },
        Klic);
}

int KlicRadku(const KelvorEdit &Grid)
{
    const int r = Grid.Row();
    if (r < 1 || r >= Grid.Rows() || Grid.DeletedRow(r))
        return 0;
    // An empty key also reads as 0, so a new row not saved yet counts as no record.
    return Grid.TMatrix(r, 0).toInt();
}

PrikazSql UpravaRadku(const Database &d, std::span<const SloupecMrizky> Sloupce, const QList<int> &Upravene,
                      const std::function<QVariant(int)> &Hodnota)
{
    // Splits a data field at its dot: "K_Staty.Nazev" gives the table "K_Staty" as part 0 and the
    // column "Nazev" as part 1.
    const auto cast = [&](int c, int i) { return QString::fromUtf8(Sloupce[size_t(c)].Data).section('.', i, i); };
    ZmenyRadku z(cast(0, 0), cast(0, 1), Hodnota(0));
    // The table part of these columns is not looked at, so they must belong to the table of column
    // 0.
    for (const int c : Upravene)
        z.Nastav(cast(c, 1), Hodnota(c));
    return z.Uprava(d);
}

void UlozRadky(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene, const PrikazRadku &Prikaz)
{
    // The work is done on a copy that replaces Radky only after the commit; an exception thus
    // leaves the caller's rows untouched.
    QList<QStringList> radky = Radky;
    // The new rows' keys in one update before the transaction (core/data/Citace.h).
    const int novych = int(std::count_if(radky.cbegin(), radky.cend(), [](const QStringList &r) {
        return !r.isEmpty() && r.last() == StavRadku::Novy;
    }));
    // The first number of a block: if it is 41 for three new rows, they get 41, 42 and 43 in their
    // order. Without new rows no counter is touched.
    int klic = novych > 0 ? DalsiCisla(d, {{"Inter", novych}}).first() : 0;
    Transakce t(d);
    for (qsizetype i = 0; i < radky.size(); ++i) {
        QStringList &r = radky[i];
        const QString stav = r.value(r.size() - 1);
        // For an empty row value(-1) gives an empty text, and isEmpty() then skips it before r[0]
        // or r.last() is reached.
        if (stav == StavRadku::Beze || r.isEmpty())
            continue;
        if (stav == StavRadku::Smazany && r[0].trimmed().isEmpty()) {
            r.last() = StavRadku::Beze;
            continue;
        }
        if (stav == StavRadku::Novy)
            r[0] = QString::number(klic++);
        QList<int> upravene;
        // A row without its own list counts as committed from column 1 up to the one before the
        // state: with five cells, columns 1, 2 and 3.
        if (i < Upravene.size())
            upravene = Upravene[i];
        else
            for (int c = 1; c < r.size() - 1; ++c)
                upravene << c;
        // A state other than N and D is passed on as U, so Prikaz meets just these three.
        const PrikazSql p = Prikaz(d, r, stav == StavRadku::Novy ? StavRadku::Novy
                                         : stav == StavRadku::Smazany ? StavRadku::Smazany : StavRadku::Zmeneny,
                                   upravene);
        if (!p.Sql.isEmpty())
            d.Execute(p.Sql, p.Hodnoty);
        r.last() = StavRadku::Beze;
    }
    t.commit();
    Radky = radky;
}

Registr::Registr(QWidget *parent)
    : OknoFormulare<QWidget>(parent)
{
    PEdit = new KelvorEdit(this);
    PEdit->setObjectName("PEdit");
    fraLBtn = RamTlacitek("fraLBtn");
    fraRBtn = RamTlacitek("fraRBtn");
    cmdOK = Tlacitko(fraRBtn->layout(), "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdRef = Tlacitko(fraRBtn->layout(), "cmdRef", "&Načíst", "Nové načtení dat");
    cmdSave = Tlacitko(fraRBtn->layout(), "cmdSave", "&Uložit", "Uložení změn");
    cmdEnd = Tlacitko(fraRBtn->layout(), "cmdEnd", "&Konec");

    // The grid takes all the room above the two button frames.
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(PEdit, 1);
    auto *dole = new QHBoxLayout;
    dole->addWidget(fraLBtn);
    dole->addStretch();
    dole->addWidget(fraRBtn);
    lay->addLayout(dole);
    resize(800, 560);

    connect(PEdit, &KelvorEdit::Change, this, [this] { bZmena = true; });
    connect(PEdit, &KelvorEdit::Refresh, this, &Registr::cmdRef_Click);
    connect(cmdRef, &QPushButton::clicked, this, &Registr::cmdRef_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { UlozZmeny(false); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Saved without the notice, as the form closes at once; after a refusal or an error it
        // stays open.
        if (UlozZmeny(true))
            close();
    });
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
}

void Registr::Form_Navrat()
{
    if (ObnovitPriNavratu() && PEdit->Rows() > 1)
        proved([this] { NactiData(); });
}

PrikazSql Registr::PrikazRadku(Database &, const QStringList &, QLatin1StringView, const QList<int> &)
{
    // Reached when a form that saves overrides neither this method nor Uloz; UlozZmeny shows the
    // error and the rows stay pending.
    throw KelvorError(Chyba::Neplatne, objectName(), "Seznam nelze ukládat.");
}

void Registr::Uloz(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene)
{
    UlozRadky(d, Radky, Upravene, [this](Database &x, const QStringList &r, QLatin1StringView s, const QList<int> &u) {
        return PrikazRadku(x, r, s, u);
    });
}

void Registr::proved(const std::function<void()> &Krok)
{
    try {
        Krok();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    }
}

void Registr::PouzijVyber(QString &cWhere, const std::function<bool(const QString &)> &Najde,
                          const std::function<void(const QString &)> &Pouzij,
                          const std::function<void(const KelvorError &)> &Chyba)
{
    const auto rekni = [&](const KelvorError &e) {
        if (Chyba)
            Chyba(e);
        else
            Prompt::MsgBox(e.Description, Prompt::OkOnly);
    };
    // Two separate try blocks, because only a failed search empties cWhere; when Pouzij fails, the
    // condition is kept.
    try {
        if (!cWhere.isEmpty() && !Najde(cWhere)) {
            cWhere.clear();
            return;
        }
    } catch (const KelvorError &e) {
        rekni(e);
        cWhere.clear();
        return;
    }
    try {
        Pouzij(cWhere);
    } catch (const KelvorError &e) {
        rekni(e);
    }
}

void Registr::HlidejMazani(bool &Cancel, const std::function<bool(int Klic)> &Pouzit, const QString &Zprava)
{
    // RowSel is the other end of the marked block and may lie above Row: Row 7 with RowSel 4 gives
    // the rows 4 to 7.
    const int od = std::min(PEdit->Row(), PEdit->RowSel()), po = std::max(PEdit->Row(), PEdit->RowSel());
    try {
        for (int r = std::max(od, 1); r <= po && r < PEdit->Rows(); ++r) {
            const int klic = PEdit->TMatrix(r, 0).toInt();
            // Rows without a key are not asked about. The first key in use cancels the whole
            // deletion, not just its own row.
            if (klic > 0 && !PEdit->DeletedRow(r) && Pouzit(klic)) {
                Prompt::MsgBox(Zprava, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
                Cancel = true;
                return;
            }
        }
    } catch (const KelvorError &e) {
        // When the check itself fails, use is not ruled out, so the deletion is cancelled too.
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, windowTitle());
        Cancel = true;
    }
}

void Registr::cmdRef_Click()
{
    if (bZmena && !ZahoditZmeny(windowTitle()))
        return;
    proved([this] { NactiData(); });
}

bool Registr::UlozZmeny(bool BezOznameni)
{
    // Only the pending rows are read and written back: a register may hold many thousands.
    const int stav = PEdit->Cols() - 1;
    // The grid row of each collected row: if rows 3 and 8 are pending, they are entries 0 and 1
    // here and in radky and upravene.
    QList<int> cisla;
    QList<QStringList> radky;
    QList<QList<int>> upravene;
    for (int r = 1; r < PEdit->Rows(); ++r) {
        if (PEdit->TMatrix(r, stav) == StavRadku::Beze)
            continue;
        QStringList radek;
        for (int c = 0; c <= stav; ++c)
            radek << PEdit->TMatrix(r, c);
        cisla << r;
        radky << radek;
        upravene << UpraveneBunky(*PEdit, r, stav);
    }
    if (!Kontrola(radky, upravene))
        return false;
    try {
        Uloz(db(), radky, upravene);
    } catch (const KelvorError &e) {
        ChybaUkladani(e.Description, windowTitle());
        return false;
    }
    for (int i = 0; i < cisla.size(); ++i) {
        // A new row receives its key here; without the key and the state X the next save would
        // send it again.
        PEdit->setTMatrix(cisla[i], 0, radky[i][0]);
        PEdit->setTMatrix(cisla[i], stav, radky[i][stav]);
        PEdit->ZrusUpravy(cisla[i]);
    }
    if (!BezOznameni)
        SaveBox::Zobraz();
    bZmena = false;
    PEdit->setIsChanged(false);
    return true;
}

int Registr::VybranyKlic()
{
    const int klic = KlicRadku(*PEdit);
    // A deleted row and a new one without a key end here too, not just an empty list.
    if (klic < 1) {
        Pipni();
        Prompt::MsgBox("Žádný záznam", Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    }
    return klic;
}
