// The invoice overview: 100 000 invoices over ten years, one year of 10 000 opened, all years
// listed, each operation done first on all years against the plain model (PrvniOperace.h), a
// filter on the company name over all years, on a fresh database of the engine of
// KELVOR_TEST_ENGINE (SQLite, or PostgreSQL under scripts/pgtest).
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include "core/data/Database.h"
#include "core/data/ZapisovacRadku.h"
#include "helpers/Clock.h"
#include "gridcontrol/GridView.h"
#include "invoicing/frmPrehFa.h"
#include "mainwindow/Relace.h"
#include "PrvniOperace.h"
#include "TestDatabaze.h"

static double ms(const QElapsedTimer &c)
{
    return c.nsecsElapsed() / 1e6;
}

// The resident memory of this process.
static double rssMiB()
{
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toDouble() * 4096 / 1048576;
}

// The resident memory that the overview of all years takes, opened afresh as the clerk opens
// it: read at its opening and again at its first activation, then read once more.
static void pametPrehledu()
{
    const double pred = rssMiB();
    frmPrehFa g;
    g.chkAllFa->setChecked(true);
    g.show();
    g.activateWindow();
    QApplication::processEvents();
    std::printf("all years opened afresh, %d invoices%s: resident memory %+.1f MiB\n", g.Rows() - 1,
                g.isActiveWindow() ? ", activated" : "", rssMiB() - pred);
    g.cmdRef_Click();
    std::printf("the same read again: resident memory %+.1f MiB\n", rssMiB() - pred);
}

// The overview's rows as a grid's sum reads them.
class PrehledJakoMrizka : public GridData
{
public:
    explicit PrehledJakoMrizka(const frmPrehFa &f) : m_f(f) {}
    int Rows() const override { return m_f.Rows(); }
    int Cols() const override { return PrehledFaktur::PocetSloupcu; }
    int ColWidth(int) const override { return 1000; }
    int RowHeight(int) const override { return 240; }
    QString TMatrix(int row, int col) const override { return m_f.Bunka(row, col); }
    QString ColDataType(int) const override { return "C"; }
    QString ColAlign(int) const override { return "L"; }
    QString HostCaption() const override { return m_f.windowTitle(); }
    QString PopisVyberu() const override { return {}; }

private:
    const frmPrehFa &m_f;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestDatabaze t(TestDatabaze::PrvniInstalace);
    t.nastavJakoDb();
    FixedClock hodiny(QDate(2026, 6, 30));
    App::PlatceDPH = true;
    Database &d = db();
    {
        Transakce tr(d);
        for (int i = 0; i < 100000; ++i) {
            const int rok = 2017 + i % 10;
            const QDate vystaveno = QDate(rok, 1, 1).addDays(i / 10 % 360);
            d.Execute("insert into F_VyfA (Inter, Rok, Faktura, Kc, KcDan, Zaplaceno, Nazev, ICO, Ulice, Mesto, PSC, "
                      "DVystav, DDan, DSplat, Pozn, FUhrady, Smlouva, KS, Skupina, TypFa) values "
                      "(?, ?, ?, ?, ?, ?, ?, '12345678', 'Dlouhá 12', 'Praha', '11000', ?, ?, ?, 'zájezd', "
                      "'Převodním příkazem', ?, '0308', 'A', 'S')",
                      {i + 1, rok, QString::number(rok * 100000 + i / 10), QString::number(1000 + i % 9000) + ".5",
                       QString::number(100 + i % 900) + ".25", i % 3 ? 0 : 500, QString("Cestovní kancelář %1").arg(i % 997),
                       vystaveno, vystaveno, vystaveno.addDays(14), QString::number(i)});
        }
        tr.commit();
    }

    // "pamet" measures the memory alone, in a process that has read nothing else.
    if (argc > 1 && QByteArray(argv[1]) == "pamet") {
        pametPrehledu();
        return 0;
    }
    // "linearni": the processor time of a window opened afresh on one year (10 000 invoices) and on
    // all years (100 000), in turns, five of each; the medians and their ratio.
    if (argc > 1 && QByteArray(argv[1]) == "linearni") {
        QList<double> rok, vse;
        for (int i = 0; i < 5; ++i) {
            for (bool vsechny : {false, true}) {
                const double cpu = cpuMs();
                {
                    frmPrehFa g;
                    g.chkAllFa->setChecked(vsechny);
                    g.show();
                    g.activateWindow();
                    QApplication::processEvents();
                }
                (vsechny ? vse : rok) << cpuMs() - cpu;
            }
        }
        const auto vypis = [](const char *Co, const QList<double> &Rok, const QList<double> &Vse) {
            const double r = medianMs(Rok), v = medianMs(Vse);
            std::printf("%s, processor: one year (10 000) median %.0f ms (%.1f us a row), all years (100 000) "
                        "median %.0f ms (%.1f us a row); ratio %.1f\n",
                        Co, r, r / 10, v, v / 100, r > 0 ? v / r : 0.0);
        };
        vypis("opened afresh", rok, vse);
        // The list alone: read and every row written, without the grid.
        rok.clear();
        vse.clear();
        for (int i = 0; i < 5; ++i) {
            for (bool vsechny : {false, true}) {
                const double cpu = cpuMs();
                const auto radky = PrehledFaktur::NactiPrehled(d, {vsechny, 2026, {}});
                for (int r = 0; r < radky->pocet(); ++r)
                    radky->radek(r);
                (vsechny ? vse : rok) << cpuMs() - cpu;
            }
        }
        vypis("read and written", rok, vse);
        return 0;
    }
    // A new window on all years, as the clerk opens it: read at its opening, then activated.
    std::unique_ptr<frmPrehFa> nove;
    const auto otevriNove = [&] {
        nove = std::make_unique<frmPrehFa>();
        nove->chkAllFa->setChecked(true);
        nove->show();
        nove->activateWindow();
    };
    // "nove [turns]": only that opening against the model, in more turns than the three below.
    if (argc > 1 && QByteArray(argv[1]) == "nove")
        return porovnejSModelem(d, "all years opened afresh", [&] { nove.reset(); }, otevriNove,
                                argc > 2 ? std::max(1, atoi(argv[2])) : 9)
                   ? 0
                   : 1;
    QElapsedTimer c;
    c.start();
    const int radku = PrehledFaktur::NactiPrehled(d, {true, 2026, {}})->pocet();
    std::printf("all years read, %d rows, without the grid: %.0f ms\n", radku, ms(c));
    c.restart();
    frmPrehFa f;
    f.show();
    std::printf("one year of %d invoices opened: %.0f ms\n", f.Rows() - 1, ms(c));
    c.restart();
    f.cmdRef_Click();
    std::printf("the year read again: %.0f ms\n", ms(c));
    // Each turn from one year shown, as the clerk ticks "all years".
    if (!porovnejSModelem(
            d, "all years",
            [&] {
                if (f.chkAllFa->isChecked())
                    f.chkAllFa->click();
            },
            [&] { f.chkAllFa->click(); }))
        return 1;
    std::printf("all years, %d invoices\n", f.Rows() - 1);
    if (!porovnejSModelem(d, "all years opened afresh", [&] { nove.reset(); }, otevriNove))
        return 1;
    {
        QList<PrikazSql> prikazy;
        nove.reset();
        d.Zaznam = &prikazy;
        otevriNove();
        QApplication::processEvents();
        d.Zaznam = nullptr;
        const auto cteni = std::count_if(prikazy.begin(), prikazy.end(),
                                         [](const PrikazSql &p) { return p.Sql.contains("from F_VyfA"); });
        std::printf("all years opened afresh: the list read %d times%s\n", int(cteni),
                    nove->isActiveWindow() ? ", the window activated" : "");
    }
    // Each first operation on all years opened afresh. The overview prints and exports no rows
    // of its grid (its print is a report of the database).
    std::optional<PrehledJakoMrizka> mrizka;
    SeznamKPorovnani prvni{"all years", [&] {
                               mrizka.reset();
                               otevriNove();
                               mrizka.emplace(*nove);
                           },
                           [&]() -> const GridData & { return *mrizka; }, [&]() -> QTableView * { return nove->flg; },
                           // The statement has no column of the balance.
                           [](int c) { return c < PrehledFaktur::Zbyva ? c : c == PrehledFaktur::Zbyva ? -1 : c - 1; },
                           PrehledFaktur::Nazev, PrehledFaktur::Rok, PrehledFaktur::Kc,
                           [&](int c) { nove->Seradit(c); },
                           [&](const QString &t) { napisDoTabulky(nove->flg, t); }, false};
    if (!porovnejPrvniOperace(d, prvni))
        return 1;
    nove.reset();
    c.restart();
    App::VyberPopis = "Název firmy";
    App::VyberOperator = "*";
    App::VyberHodnota = "kancelář 99";
    f.Vyber(PrehledFaktur::Nazev);
    std::printf("filter on the company name over all years, %d invoices: %.0f ms\n", f.Rows() - 1, ms(c));

    return 0;
}
