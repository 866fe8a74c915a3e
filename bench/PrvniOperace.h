#pragma once
// What a clerk may do first on a long list just opened (scroll to its end, sort, search, sum,
// print preview, export), each on a list opened afresh, against the fetch-all model of the same
// statement doing the same in a QTableView: scrolled to its end, sorted by a
// QSortFilterProxyModel in the locale's order without regard to case, searched by the view's
// keyboard search, its column summed as the grid sums one, and previewed and exported through the
// grid's own print preview and export reading the model's cells. Only the operation is timed,
// not the opening of either.
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include "Prehrani.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/ExportXlsx.h"
#include "gridcontrol/GridData.h"
#include "gridcontrol/frmTisk.h"
#include "helpers/CteniBunek.h"
#include "helpers/Currency.h"
#include "ScriptedPrompt.h"

// The model's rows as the grid's print preview and export read a grid: the list's columns,
// widths and types, each cell the model's text of the column it maps to (-1: none).
class ModelJakoMrizka : public GridData
{
public:
    ModelJakoMrizka(const QSqlQueryModel &m, const GridData &Seznam, std::function<int(int)> Sloupec)
        : m_m(m), m_s(Seznam), m_sloupec(std::move(Sloupec))
    {
    }
    int Rows() const override { return m_m.rowCount() + 1; }
    int Cols() const override { return m_s.Cols(); }
    int ColWidth(int col) const override { return m_s.ColWidth(col); }
    int RowHeight(int) const override { return 240; }
    QString TMatrix(int row, int col) const override
    {
        if (row == 0)
            return m_s.TMatrix(0, col);
        const int c = m_sloupec(col);
        return c < 0 ? QString() : m_m.data(m_m.index(row - 1, c)).toString();
    }
    QString ColDataType(int col) const override { return m_s.ColDataType(col); }
    QString ColAlign(int col) const override { return m_s.ColAlign(col); }
    QString HostCaption() const override { return m_s.HostCaption(); }
    QString PopisVyberu() const override { return m_s.PopisVyberu(); }

private:
    const QSqlQueryModel &m_m;
    const GridData &m_s;
    std::function<int(int)> m_sloupec;
};

// The sum of a column as the grid's sum makes it.
inline Currency sectiSloupec(const GridData &g, int col)
{
    Currency sum;
    for (int r = 1; r < g.Rows(); ++r)
        sum += Currency::fromDouble(CisloZTextu(g.TMatrix(r, col)));
    return sum;
}

// A list of the bench: how it opens afresh and what each first operation does on it.
struct SeznamKPorovnani
{
    const char *Nazev;
    std::function<void()> Otevri;                 // a fresh list opened and shown
    std::function<const GridData &()> Mrizka;     // what its print and export read
    std::function<QTableView *()> Pohled;
    std::function<int(int)> Sloupec;              // the model's column of a list's column
    int Trideni, Hledani, Soucet;                 // the list's columns sorted, searched, summed
    std::function<void(int)> Serad;
    std::function<void(const QString &)> Hledej;  // typed and Enter, on the sort column
    bool TiskAExport = true;                      // the grid offers its print and export
};

// Each operation Behu times (a print preview three times as often, an export at most twice) in
// turns with the model, after one turn not counted, each on a list opened afresh; prints the times and the min / median / max of the ratios, on the clock and of
// the processor.
inline bool porovnejPrvniOperace(Database &d, const SeznamKPorovnani &s, int Behu = 5)
{
    // The statement of the most rows that the list reads while it opens.
    QList<PrikazSql> prikazy;
    d.Zaznam = &prikazy;
    s.Otevri();
    QApplication::processEvents();
    d.Zaznam = nullptr;
    const std::optional<PrikazSql> nejvetsi = prikazNejvicRadku(d, prikazy);
    if (!nejvetsi)
        return false;

    QTemporaryDir adresar;
    const QString xlsx = adresar.filePath("export.xlsx");
    ScriptedPrompt prompty;
    prompty.allowUnscripted();
    const auto nahled = [&](const GridData &g) {
        // A list wider than the paper asks whether to go on.
        prompty.answer(Prompt::Yes);
        VexEdit::frmTisk f;
        f.Tiskarna().setOutputFormat(QPrinter::PdfFormat);
        f.Nahled(g);
        prompty.clear();
        return f.PocetStranek();
    };
    struct Operace
    {
        const char *Nazev;
        std::function<QString()> Seznam;
        std::function<QString(QSqlQueryModel &, QTableView &)> Model;
        int Behu;
    };
    const int mh = s.Sloupec(s.Hledani), ms = s.Sloupec(s.Soucet), mt = s.Sloupec(s.Trideni);
    QList<Operace> operace = {
        {"scrolled to the end",
         [&] {
             s.Pohled()->scrollToBottom();
             QApplication::processEvents();
             return QString();
         },
         [&](QSqlQueryModel &, QTableView &v) {
             v.scrollToBottom();
             QApplication::processEvents();
             return QString();
         }, Behu},
        {"sorted",
         [&] {
             s.Serad(s.Trideni);
             QApplication::processEvents();
             return QString();
         },
         [&](QSqlQueryModel &m, QTableView &v) {
             auto *p = new QSortFilterProxyModel(&v);
             p->setSortLocaleAware(true);
             p->setSortCaseSensitivity(Qt::CaseInsensitive);
             p->setSourceModel(&m);
             v.setModel(p);
             v.sortByColumn(mt, Qt::AscendingOrder);
             QApplication::processEvents();
             return QString();
         }, Behu},
        {"searched",
         [&] {
             s.Hledej("ŽŽŽ");
             QApplication::processEvents();
             return QString();
         },
         [&](QSqlQueryModel &m, QTableView &v) {
             v.setCurrentIndex(m.index(0, mh));
             v.keyboardSearch("ŽŽŽ");
             QApplication::processEvents();
             return QString();
         }, Behu},
        {"summed",
         [&] { return sectiSloupec(s.Mrizka(), s.Soucet).toDisplay(); },
         [&](QSqlQueryModel &m, QTableView &) {
             Currency sum;
             for (int r = 0; r < m.rowCount(); ++r)
                 sum += Currency::fromDouble(CisloZTextu(m.data(m.index(r, ms)).toString()));
             return sum.toDisplay();
         }, Behu},
    };
    if (s.TiskAExport) {
        operace << Operace{"print preview",
                           [&] { return QString("%1 pages").arg(nahled(s.Mrizka())); },
                           [&](QSqlQueryModel &m, QTableView &) {
                               return QString("%1 pages").arg(nahled(ModelJakoMrizka(m, s.Mrizka(), s.Sloupec)));
                           }, 3 * Behu}   // a few milliseconds, of the size of the clock's noise
                << Operace{"exported",
                           [&] { return VexEdit::ExportXlsx(s.Mrizka(), xlsx).Chyba; },
                           [&](QSqlQueryModel &m, QTableView &) {
                               return VexEdit::ExportXlsx(ModelJakoMrizka(m, s.Mrizka(), s.Sloupec), xlsx).Chyba;
                           }, std::min(Behu, 2)};
    }

    QElapsedTimer c;
    for (const Operace &o : operace) {
        QList<double> pomer, pomerCpu;
        QString vysledek, vysledekModelu;
        // Turn -1 is not counted: what a process does once (the printers, the fonts' glyphs, the
        // style's pixmaps) falls on neither side.
        for (int beh = -1; beh < o.Behu; ++beh) {
            // The two go first in turns, so that neither always runs on what the other left
            // behind; each is timed with the other's window hidden, which would else repaint in
            // its time.
            double seznam = 0, cpuSeznam = 0, model = 0, cpuModel = 0;
            QSqlQueryModel m;
            QTableView v;
            const auto seznamu = [&] {
                v.hide();
                s.Otevri();
                QApplication::processEvents();
                const double cpu = cpuMs();
                c.start();
                vysledek = o.Seznam();
                seznam = c.nsecsElapsed() / 1e6;
                cpuSeznam = cpuMs() - cpu;
            };
            const auto modelu = [&] {
                QTableView *g = s.Pohled();
                g->window()->hide();
                if (!otevriModel(d, *nejvetsi, m, v))
                    return false;
                // The model shows the cells the grid shows: its size, rows and columns.
                v.resize(g->size());
                v.verticalHeader()->setVisible(g->verticalHeader()->isVisible());
                v.verticalHeader()->setDefaultSectionSize(g->verticalHeader()->defaultSectionSize());
                for (int i = 0; i < g->model()->columnCount(); ++i)
                    if (const int k = s.Sloupec(i); k >= 0)
                        v.setColumnWidth(k, g->isColumnHidden(i) ? 0 : g->columnWidth(i));
                QApplication::processEvents();
                const double cpu = cpuMs();
                c.start();
                vysledekModelu = o.Model(m, v);
                model = c.nsecsElapsed() / 1e6;
                cpuModel = cpuMs() - cpu;
                // The list's turn runs without the model's rows, as the model's runs without the
                // lists before.
                v.setModel(nullptr);
                m.clear();
                return true;
            };
            if (beh % 2 == 0) {
                seznamu();
                if (!modelu())
                    return false;
            } else {
                if (!modelu())
                    return false;
                seznamu();
            }
            if (beh < 0)
                continue;
            pomer << (model > 0 ? seznam / model : 0.0);
            pomerCpu << (cpuModel > 0 ? cpuSeznam / cpuModel : 0.0);
            std::printf("%s %s first: %.0f ms, the model %.0f ms, ratio %.2f; processor %.0f ms against %.0f ms, "
                        "ratio %.2f\n",
                        s.Nazev, o.Nazev, seznam, model, pomer.last(), cpuSeznam, cpuModel, pomerCpu.last());
        }
        std::sort(pomer.begin(), pomer.end());
        std::sort(pomerCpu.begin(), pomerCpu.end());
        std::printf("%s %s first against the model (%s; the model %s), min / median / max of %d turns: clock "
                    "%.2f / %.2f / %.2f; processor %.2f / %.2f / %.2f\n",
                    s.Nazev, o.Nazev, qPrintable(vysledek), qPrintable(vysledekModelu), o.Behu, pomer.first(),
                    medianMs(pomer), pomer.last(), pomerCpu.first(), medianMs(pomerCpu), pomerCpu.last());
        std::fflush(stdout);
    }
    return true;
}

// Types a text into a grid's table, key by key, and Enter.
inline void napisDoTabulky(QWidget *Tabulka, const QString &Text)
{
    for (QChar ch : Text) {
        QKeyEvent p(QEvent::KeyPress, Qt::Key(ch.toUpper().unicode()), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(Tabulka, &p);
    }
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(Tabulka, &e);
}

// A list in a KelvorEdit whose columns are those of its statement, in order: sorted by a click
// on the column's header, searched by typing on the sort column.
inline SeznamKPorovnani seznamVMrizce(const char *Nazev, std::function<void()> Otevri,
                                      std::function<KelvorEdit *()> Mrizka, int Trideni, int Soucet)
{
    SeznamKPorovnani s{Nazev, std::move(Otevri), {}, {}, [](int c) { return c; }, Trideni, Trideni, Soucet, {}, {}};
    s.Mrizka = [Mrizka]() -> const GridData & { return *Mrizka(); };
    s.Pohled = [Mrizka] { return Mrizka()->findChild<QTableView *>(); };
    s.Serad = [Mrizka](int c) { Mrizka()->SortFlg(c); };
    s.Hledej = [Mrizka, Trideni](const QString &t) {
        KelvorEdit *g = Mrizka();
        g->setSortCol(true, Trideni);
        // A list of columns not edited moves on at a key: its search is the same pass over the
        // sort column as the grid's.
        if (!g->ColEditable(Trideni)) {
            for (int r = 1; r < g->Rows(); ++r)
                if (g->TMatrix(r, Trideni).left(t.size()).compare(t, Qt::CaseInsensitive) == 0)
                    break;
            return;
        }
        g->setRow(1);
        g->setCol(Trideni);
        for (QChar ch : t) {
            int k = ch.unicode();
            g->flg_KeyPress(k);
        }
        if (g->findChild<QLabel *>("lblSeek")->text() != t)
            std::printf("CHYBA: the grid took no search\n");
        int enter = 13;
        g->flg_KeyPress(enter);
    };
    return s;
}
