#pragma once
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <vector>

#include "OknoFormulare.h"
#include "core/data/Database.h"
#include "core/data/ZapisovacRadku.h"
#include "gridcontrol/Sloupce.h"
#include <span>
class KelvorEdit;
class KelvorError;
class QFrame;
class QPushButton;
class QSqlQuery;

// What the lists and registers share. A list shows rows of one table in the grid, the key
// in column 0; a register also lets the user edit them there, each row carrying its state
// (StavRadku: X, N, U, D) in the last column, and writes every pending row in one save.

// Fills a grid from a query, keeping the current row: the key in column Klic of the current
// row and the current column are remembered, the rows replaced (Radek gives the tab-joined
// text of the query's current record), and the first row of the same key made current again
// after the grid re-applies its sort; without such a key the first data row and the first
// column after the frozen ones become current, the grid scrolled to the column after the key. The record label counts the rows; when the grid refuses a row, filling stops and
// the label says how many of the query's rows are shown. Events are processed every few
// hundred rows, so a long fill stays responsive; another fill of the same grid that starts
// meanwhile replaces this one.
void NaplnMrizku(KelvorEdit &Grid, QSqlQuery &Data, const std::function<QString(const QSqlQuery &)> &Radek,
                 int Klic = 0);
// The same for a long list whose cells Bunky declares, written in UTF-8 (ZapisovacRadku::zapis)
// as the rows come (ZdrojVysledku).
void NaplnMrizku(KelvorEdit &Grid, QSqlQuery &Data, std::vector<BunkaSeznamu> Bunky, int Klic = 0);
// The same for rows already read, each the cells of one grid row in column order.
void NaplnMrizku(KelvorEdit &Grid, const QList<QStringList> &Radky, int Klic = 0);

// The key in column 0 of the grid's current row; 0 when there is no data row, or the
// current row is deleted.
int KlicRadku(const KelvorEdit &Grid);

// The statement of one pending row (state N, U or D; an N row has its new key in column 0
// already). Upravene are the grid columns whose cells the clerk committed: a U row's statement
// writes only their table columns (ZmenyRadku), and an empty Sql writes nothing. It may refuse
// the row by raising KelvorError.
using PrikazRadku = std::function<PrikazSql(Database &d, const QStringList &Radek, QLatin1StringView Stav,
                                            const QList<int> &Upravene)>;

// The update of a changed row: the table column of each committed grid column (the column of its
// data field "Tabulka.Sloupec", Sloupce) set to Hodnota of that grid column, the row found by the
// key of column 0 (its value Hodnota(0)); an empty Sql when no column was committed.
PrikazSql UpravaRadku(const Database &d, std::span<const SloupecMrizky> Sloupce, const QList<int> &Upravene,
                      const std::function<QVariant(int Sloupec)> &Hodnota);

// Writes the pending rows in one transaction, in their order: the N rows get their keys in
// column 0 first, from the counters in one update before any row is written (the counters come
// before every other lock); a D row without a key never reached the table and sends nothing.
// Upravene holds each row's committed columns (none given: every column). On success every row
// is "X". On any error everything is rolled back and KelvorError raised, the rows as they were
// (states and empty keys), so a retry sends them all again.
void UlozRadky(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene, const PrikazRadku &Prikaz);

// The base of the registers and lists that are MDI children, an OknoFormulare: the grid PEdit over
// the left button frame fraLBtn (the form's own buttons) and the right one fraRBtn with
// "&OK", "&Načíst", "&Uložit" and "&Konec". A browse-only list hides OK and Uložit and needs
// no statements. The unsaved-changes flag goes up with every change in the grid; refreshing
// and closing ask about unsaved changes first; a form that closes gives back its lock.
class Registr : public OknoFormulare<QWidget>
{
    Q_OBJECT
public:
    KelvorEdit *PEdit;
    QFrame *fraLBtn, *fraRBtn;
    QPushButton *cmdOK, *cmdRef, *cmdSave, *cmdEnd;

    bool Zmeneno() const override { return bZmena; }
    // "&Načíst" and the grid's Refresh: the question when changed, then NactiData.
    void cmdRef_Click();

    // Applies the grid's selection cWhere (its Vybrano): a condition that Najde finds no row
    // for, or that the database refuses (said), is given back emptied, so that the grid keeps
    // its previous one; the empty condition (the whole list) and one that finds rows go to
    // Pouzij, which takes it and refills the list, an error of it said. Errors are said by
    // Chyba when given (a dialog's own message), else in a plain message box.
    //
    //     PouzijVyber(cWhere,
    //                 [](const QString &w) { return db().Scalar("select count(*) from K_Staty where " + w).toInt() != 0; },
    //                 [this](const QString &w) { m_podminka = w; NactiData(); });
    static void PouzijVyber(QString &cWhere, const std::function<bool(const QString &Podminka)> &Najde,
                            const std::function<void(const QString &Podminka)> &Pouzij,
                            const std::function<void(const KelvorError &)> &Chyba = {});

protected:
    explicit Registr(QWidget *parent = nullptr);

    // Re-runs the form's query and fills the grid (NaplnMrizku).
    virtual void NactiData() = 0;
    // Whether the list reads its rows again when the user comes back to it, so that a view
    // shows what other windows stored meanwhile; an update window keeps what the user did.
    virtual bool ObnovitPriNavratu() const { return false; }
    // The return to the list: NactiData when ObnovitPriNavratu says so and the list shows rows.
    void Form_Navrat() override;
    // The statement of a pending row (registers).
    virtual PrikazSql PrikazRadku(Database &d, const QStringList &Radek, QLatin1StringView Stav,
                                  const QList<int> &Upravene);
    // Whether the pending rows may be saved; a refusal shows its own message.
    virtual bool Kontrola(const QList<QStringList> &, const QList<QList<int>> &) { return true; }
    // Writes the pending rows as UlozRadky does: by default with PrikazRadku.
    virtual void Uloz(Database &d, QList<QStringList> &Radky, const QList<QList<int>> &Upravene);

    // Writes the pending rows, of a changed row the cells the clerk committed; shows the saved
    // notice unless BezOznameni, or the failure (the rows kept as the user left them). True when
    // saved.
    bool UlozZmeny(bool BezOznameni);
    // Runs a step that reads data, showing its error under the form's caption.
    void proved(const std::function<void()> &Krok);
    // The key of the current row; 0 after the beep and "Žádný záznam" when there is none.
    int VybranyKlic();
    // The grid's delete guard: refuses (Cancel) with Zprava when Pouzit holds for the key of
    // any marked row not deleted yet.
    void HlidejMazani(bool &Cancel, const std::function<bool(int Klic)> &Pouzit, const QString &Zprava);
    bool bZmena = false;
};
