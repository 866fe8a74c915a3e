// Loads 100 000 rows of 20 columns into a KelvorEdit as a list does (rows written in UTF-8 as
// they are read, AddDataUtf8), sorts them by a text, a number and a date column in both
// directions, each against a plain sort of the same rows (keys read once, std::sort), loads them
// again with painting left on, and scrolls to the end. It prints the time of each step and the peak memory, checks the order
// after every sort and ends with exit code 1 when an order is wrong.
#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTableView>
#include <cstdio>
#include <functional>
#include <limits>
#include <ctime>
#include <sys/resource.h>
#include "helpers/CteniBunek.h"
#include "gridcontrol/KelvorEdit.h"
#include "helpers/Lib.h"

namespace {

enum Sloupec { Klic, Jmeno, Castka, Datum, Misto, Ok = 18, Stav = 19, PocetSloupcu = 20 };

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;   // kilobytes on Linux
}

// The processor time of the process: on a machine that others share it varies less than
// the time on the clock.
double cpuS()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The time of one step, on the clock and of the processor.
struct Stopky
{
    QElapsedTimer hodiny;
    double cpu = 0;
    void restart()
    {
        hodiny.restart();
        cpu = cpuS();
    }
};

// Prints the step's times; returns its processor time.
double report(const char *step, const Stopky &t)
{
    const double cpu = cpuS() - t.cpu;
    std::printf("%-34s %7.3f s  (processor %7.3f s)   peak memory %7.1f MB\n", step, t.hodiny.nsecsElapsed() / 1e9,
                cpu, peakMb());
    std::fflush(stdout);
    return cpu;
}

// An amount as a user's list shows it: a minus, blanks between thousands, a decimal comma;
// now and then an empty or blank cell, a currency after the number or a plain integer.
QString castka(QRandomGenerator &rnd)
{
    switch (rnd.bounded(20)) {
    case 0: return QString();
    case 1: return "  ";
    case 2: return QString::number(rnd.bounded(1000)) + " Kč";
    case 3: return QString::number(rnd.bounded(100000));
    default: break;
    }
    const int cele = rnd.bounded(2000000);
    QString text = QString::number(cele % 1000);
    if (cele >= 1000)
        text = QString::number(cele / 1000) + (rnd.bounded(2) ? " " : "\u00A0")
               + QString("%1").arg(cele % 1000, 3, 10, QChar('0'));
    text += QString(",%1").arg(rnd.bounded(100), 2, 10, QChar('0'));
    return rnd.bounded(4) == 0 ? "-" + text : text;
}

// A date "dd.mm.yyyy" with leading zeros; now and then empty, blank or no date at all.
QString datum(QRandomGenerator &rnd)
{
    switch (rnd.bounded(25)) {
    case 0: return QString();
    case 1: return " ";
    case 2: return "31.02.2025";
    case 3: return "xx";
    default: break;
    }
    return QString("%1.%2.%3")
        .arg(rnd.bounded(1, 29), 2, 10, QChar('0'))
        .arg(rnd.bounded(1, 13), 2, 10, QChar('0'))
        .arg(rnd.bounded(1990, 2030));
}

// A cell of a row as the benchmark made it.
QString bunka(const QByteArray &radek, int col)
{
    return QString::fromUtf8(radek.split('\t').value(col));
}

// The key of a cell by the general routines of the grid, for the check of an order.
qint64 klicData(const QString &text)
{
    const QDate d = TextNaDatum(text.trimmed());
    return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
}

// The rows must be the loaded rows, whole, in the order of `compare` (< 0: before) in the
// direction asked; equal keys keep any order.
bool zkontroluj(const KelvorEdit &g, const QList<QByteArray> &data, int col, bool ascending,
                const std::function<int(const QString &, const QString &)> &compare, const char *step)
{
    if (g.Rows() != data.size() + 1) {
        std::fprintf(stderr, "CHYBA (%s): %d rows instead of %lld\n", step, g.Rows() - 1, (long long)data.size());
        return false;
    }
    std::vector<bool> seen(size_t(data.size()), false);
    QString previous;
    for (int r = 1; r < g.Rows(); ++r) {
        const int key = g.TMatrix(r, Klic).toInt() - 1;
        if (key < 0 || key >= data.size() || seen[size_t(key)]
            || g.TMatrix(r, col) != bunka(data.at(key), col) || g.TMatrix(r, Stav) != bunka(data.at(key), Stav)) {
            std::fprintf(stderr, "CHYBA (%s): row %d is not a whole loaded row\n", step, r);
            return false;
        }
        seen[size_t(key)] = true;
        const QString text = g.TMatrix(r, col);
        if (r > 1) {
            const int c = compare(previous, text);
            if (ascending ? c > 0 : c < 0) {
                std::fprintf(stderr, "CHYBA (%s): row %d \"%s\" stands after \"%s\"\n", step, r,
                             qPrintable(text), qPrintable(previous));
                return false;
            }
        }
        previous = text;
    }
    return true;
}

// The plain reference of a sort: the rows in the grid's order before it (the same texts in memory),
// each cell's key read once and sorted beside its row by std::sort, equal keys in their order.
// Its processor time.
template <typename Funkce>
double referencni(const QList<QByteArray> &Radky, int col, bool ascending, Funkce klic)
{
    const double cpu = cpuS();
    using Klic = decltype(klic(QStringView()));
    std::vector<std::pair<Klic, int>> p;
    p.reserve(size_t(Radky.size()));
    QStringDecoder dekoder(QStringDecoder::Utf8);
    QString text;
    for (qsizetype i = 0; i < Radky.size(); ++i) {
        const QByteArray &r = Radky[i];
        qsizetype od = 0;
        for (int c = 0; c < col; ++c)
            od = r.indexOf('\t', od) + 1;
        const qsizetype po = r.indexOf('\t', od);
        const QByteArrayView bunka = QByteArrayView(r).sliced(od, (po < 0 ? r.size() : po) - od);
        text.resize(dekoder.requiredSpace(bunka.size()));
        const QChar *konec = dekoder.appendToBuffer(text.data(), bunka);
        p.emplace_back(klic(QStringView(text.constData(), konec - text.constData())), int(i));
    }
    if (ascending)
        std::sort(p.begin(), p.end());
    else
        std::sort(p.begin(), p.end(), [](const auto &a, const auto &b) {
            return b.first < a.first || (!(a.first < b.first) && a.second < b.second);
        });
    return cpuS() - cpu;
}

template <typename T>
int porovnej(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;

    // The rows as a list writes them from its records, in UTF-8 (not timed: the grid's work is
    // what is measured).
    const QStringList jmena = {"Novák", "Svoboda", "Novotný", "Dvořák", "Černý", "Procházka", "Kučera",
                               "Veselý", "Horák", "Němec", "Chalupa", "Hrubý", "Čermák", "Šťastný", "Žák"};
    const QStringList mista = {"Praha", "Brno", "Ostrava", "Plzeň", "Liberec", "Olomouc", "Chrudim",
                               "Hradec Králové", "České Budějovice", "Ústí nad Labem", "Zlín", "Kolín"};
    QRandomGenerator rnd(42);
    QList<QByteArray> data;
    data.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        cells << QString::number(r + 1)
              << jmena[rnd.bounded(jmena.size())] + " " + QString::number(rnd.bounded(1000))
              << castka(rnd) << datum(rnd) << mista[rnd.bounded(mista.size())];
        for (int c = cells.size(); c < Ok; ++c)
            cells << QString("Text %1/%2").arg(c).arg(rnd.bounded(10000));
        cells << (rnd.bounded(2) ? "A" : "N") << "X";
        data << RadekUtf8(cells.join('\t'));
    }
    const double ownMb = peakMb();
    std::printf("%d rows of %d columns prepared, peak memory %.1f MB\n", rows, int(PocetSloupcu), ownMb);

    QWidget form;
    form.setObjectName("frmBench");
    form.resize(1000, 700);
    KelvorEdit *g = new KelvorEdit(&form);
    g->setObjectName("PEdit");
    g->setGeometry(0, 0, 1000, 700);
    g->setEdited(2);
    g->setRedraw(false);
    g->setFreezeRows(1);
    g->setFreezeCols(2);
    g->setRows(1);
    g->setCols(PocetSloupcu);
    g->setRowHeight(300);
    g->SetCol(Klic, "Klíč", 0, "S", "T.inter", "N", 0);
    g->SetCol(Jmeno, "Jméno", 2000, "L", "T.jmeno", "C", 30);
    g->SetCol(Castka, "Částka", 1200, "R", "T.castka", "N", 12);
    g->SetCol(Datum, "Datum", 1100, "L", "T.datum", "D", 10);
    g->SetCol(Misto, "Místo", 1800, "L", "T.misto", "C", 30);
    for (int c = Misto + 1; c < Ok; ++c)
        g->SetCol(c, QString("Sloupec %1").arg(c), 1000, "L", QString("T.s%1").arg(c), "C", 20);
    g->SetCol(Ok, "Ok", 500, "L", "T.ok", "Z", 1);
    g->SetCol(Stav, "Update", 0, "S", "Update", "C", 0);
    g->setRedraw(true);
    form.show();
    app.processEvents();

    auto nacti = [&](bool redraw) {
        if (!redraw)
            g->setRedraw(false);
        g->setRows(1);
        for (const QByteArray &row : data) {
            g->AddDataUtf8(row);
            if (g->AddError())
                return false;
        }
        g->setRedraw(true);
        app.processEvents();
        return true;
    };

    Stopky t;
    t.restart();
    if (!nacti(false)) {
        std::fprintf(stderr, "CHYBA: AddData refused a row\n");
        return 1;
    }
    report("AddData, Redraw False then True", t);

    QCollator collator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto text = [&](const QString &a, const QString &b) { return collator.compare(a, b); };
    const auto cislo = [](const QString &a, const QString &b) { return porovnej(CisloZTextu(a), CisloZTextu(b)); };
    const auto den = [](const QString &a, const QString &b) { return porovnej(klicData(a), klicData(b)); };
    struct Trideni
    {
        int col;
        const char *first, *repeat;
        std::function<int(const QString &, const QString &)> compare;
        std::function<double(const QList<QByteArray> &, bool)> reference;
    };
    const Trideni trideni[] = {
        {Jmeno, "sort by a text column", "  repeated (descending)", text,
         [&](const QList<QByteArray> &r, bool a) {
             return referencni(r, Jmeno, a, [&](QStringView t) { return collator.sortKey(t.toString()); });
         }},
        {Castka, "sort by a number column", "  repeated (descending)", cislo,
         [](const QList<QByteArray> &r, bool a) { return referencni(r, Castka, a, KlicCisla); }},
        {Datum, "sort by a date column", "  repeated (descending)", den,
         [](const QList<QByteArray> &r, bool a) { return referencni(r, Datum, a, KlicData); }},
    };
    for (const Trideni &s : trideni) {
        for (bool ascending : {true, false}) {
            // The rows in the grid's order, for the reference after the sort.
            QList<QByteArray> poradi;
            poradi.reserve(rows);
            for (int r = 1; r < g->Rows(); ++r)
                poradi << data.at(g->TMatrix(r, Klic).toInt() - 1);
            t.restart();
            g->SortFlg(s.col);
            app.processEvents();
            const char *step = ascending ? s.first : s.repeat;
            const double cpu = report(step, t);
            if (!zkontroluj(*g, data, s.col, ascending, s.compare, step))
                return 1;
            // After the check, as the sort came after the reading of the order: both after a pass
            // over every row.
            const double ref = s.reference(poradi, ascending);
            std::printf("%-34s %7.3f s of the processor; the grid %.2f× it\n", "    reference (keys once, std::sort)",
                        ref, ref > 0 ? cpu / ref : 0.0);
        }
    }

    t.restart();
    g->setRow(g->Rows() - 1);
    QTableView *flg = g->findChild<QTableView *>("flg");
    flg->scrollToBottom();
    flg->viewport()->repaint();
    app.processEvents();
    report("scroll to the end", t);

    t.restart();
    if (!nacti(true)) {
        std::fprintf(stderr, "CHYBA: AddData refused a row\n");
        return 1;
    }
    report("AddData, Redraw True all along", t);
    if (g->Rows() != rows + 1 || g->TMatrix(rows, Klic) != QString::number(rows)) {
        std::fprintf(stderr, "CHYBA: the load with Redraw True holds %d rows\n", g->Rows() - 1);
        return 1;
    }

    std::printf("peak memory beyond the benchmark's own rows: %.1f MB\n", peakMb() - ownMb);
    std::printf("rows %d, first visible row %d; every order checked\n", g->Rows(), g->TopRow());
    return 0;
}
