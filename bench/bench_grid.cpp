// Loads 100 000 rows of 20 columns into a KelvorEdit as a host does, sorts them by a text
// column and scrolls to the end, printing the time of each step and the peak memory.
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>
#include <sys/resource.h>
#include "KelvorEdit.h"

namespace {

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;   // kilobytes on Linux
}

void report(const char *step, const QElapsedTimer &t)
{
    std::printf("%-34s %8.3f s   peak memory %7.1f MB\n", step, t.nsecsElapsed() / 1e9, peakMb());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int cols = 20;

    // The rows as a host builds them from its records (not timed).
    const QStringList jmena = {"Novák", "Svoboda", "Novotný", "Dvořák", "Černý", "Procházka", "Kučera",
                               "Veselý", "Horák", "Němec", "Chalupa", "Hrubý", "Čermák", "Šťastný", "Žák"};
    const QStringList mista = {"Praha", "Brno", "Ostrava", "Plzeň", "Liberec", "Olomouc", "Chrudim",
                               "Hradec Králové", "České Budějovice", "Ústí nad Labem", "Zlín", "Kolín"};
    QRandomGenerator rnd(42);
    QStringList data;
    data.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        cells << QString::number(r + 1)
              << jmena[rnd.bounded(jmena.size())] + " " + QString::number(rnd.bounded(1000))
              << QString::number(rnd.bounded(100000)) + "," + QString::number(rnd.bounded(10)) + "0"
              << QString("%1.%2.%3").arg(rnd.bounded(1, 29)).arg(rnd.bounded(1, 13)).arg(rnd.bounded(2000, 2030))
              << mista[rnd.bounded(mista.size())];
        for (int c = cells.size(); c < cols - 2; ++c)
            cells << QString("Text %1/%2").arg(c).arg(rnd.bounded(10000));
        cells << (rnd.bounded(2) ? "A" : "N") << "X";
        data << cells.join('\t');
    }
    std::printf("%d rows of %d columns prepared, peak memory %.1f MB\n", rows, cols, peakMb());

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
    g->setCols(cols);
    g->setRowHeight(300);
    g->SetCol(0, "Klíč", 0, "S", "T.inter", "N", 0);
    g->SetCol(1, "Jméno", 2000, "L", "T.jmeno", "C", 30);
    g->SetCol(2, "Částka", 1200, "R", "T.castka", "N", 12);
    g->SetCol(3, "Datum", 1100, "L", "T.datum", "D", 10);
    g->SetCol(4, "Místo", 1800, "L", "T.misto", "C", 30);
    for (int c = 5; c < cols - 2; ++c)
        g->SetCol(c, QString("Sloupec %1").arg(c), 1000, "L", QString("T.s%1").arg(c), "C", 20);
    g->SetCol(cols - 2, "Ok", 500, "L", "T.ok", "Z", 1);
    g->SetCol(cols - 1, "Update", 0, "S", "Update", "C", 0);
    g->setRedraw(true);
    form.show();
    app.processEvents();

    QElapsedTimer t;
    t.start();
    g->setRedraw(false);
    g->setRows(1);
    for (const QString &row : data) {
        g->AddData(row);
        if (g->AddError())
            return 1;
    }
    g->setRedraw(true);
    app.processEvents();
    report("AddData, Redraw False then True", t);

    t.restart();
    g->SortFlg(1);
    app.processEvents();
    report("sort by a text column", t);

    t.restart();
    g->SortFlg(2);
    app.processEvents();
    report("sort by a number column", t);

    t.restart();
    g->SortFlg(3);
    app.processEvents();
    report("sort by a date column", t);

    t.restart();
    g->setRow(g->Rows() - 1);
    QTableView *flg = g->findChild<QTableView *>("flg");
    flg->scrollToBottom();
    flg->viewport()->repaint();
    app.processEvents();
    report("scroll to the end", t);

    std::printf("rows %d, first visible row %d, last row \"%s\"\n", g->Rows(), g->TopRow(),
                qPrintable(g->TMatrix(g->Rows() - 1, 1)));
    return 0;
}
