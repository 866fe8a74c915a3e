// The customer lists over many customers: opening the update register when every customer
// travelled this year, saving 500 changed rows, and a search for "*"; then the companies
// register over 20 000 companies.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include "helpers/Clock.h"
#include "core/data/Database.h"
#include "gridcontrol/KelvorEdit.h"
#include "core/data/Schema.h"
#include "core/data/Session.h"
#include "core/Stanice.h"
#include "customers/frmFirmy.h"
#include "customers/frmLide.h"
#include "customers/frmNajdiZakaznika.h"
#include <QLineEdit>

// Builds a throwaway SQLite database in a temporary folder, signs a station on, and then drives
// the real forms offscreen, one after another. One timer serves all steps: it is restarted just
// before each measured call, so building a form and setting its mode stay outside the figure. Each
// form lives in its own block and is destroyed before the next step and before the database is
// removed.
static void report(const char *step, const QElapsedTimer &t)
{
    std::printf("%-40s %8.3f s\n", step, t.nsecsElapsed() / 1e9);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An argument that is not a number gives 0 from atoi, so the customer steps then run without
    // inserted customers.
    const int pocet = argc > 1 ? std::atoi(argv[1]) : 50000;
    QTemporaryDir dir;
    qputenv("KELVORCK_DIR", dir.path().toUtf8());
    App::AppDir = dir.path();
    nastavDb(Database::openSqlite(dir.filePath("VexData.mdb")));
    VytvorTabulky(db());
    VlozVychoziData(db());
    App::Stanice = "PC1";
    App::Login = "bench";
    PrihlasStanici();

    QElapsedTimer t;
    t.start();
    {
        // The column is picked by the last digit of the year: 2026 % 10 = 6 gives rok6. A column
        // name cannot be a bound parameter, so it is joined into the UPDATE below.
        const QString rok = QString("rok%1").arg(Clock::today().year() % 10);
        // One transaction for all rows spares SQLite a commit per insert, which would dominate the
        // time.
        Transakce tr(db());
        for (int i = 1; i <= pocet; ++i)
            db().Execute("insert into F_Zakaz (inter, prijmeni, jmeno, ulice, mesto, psc, druh, rok0, rok1, rok2, rok3, "
                         "rok4, rok5, rok6, rok7, rok8, rok9, vedouci) values (?, ?, ?, ?, 'Praha', '11000', 'V', "
                         "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                         {i + 100, QString("Zákazník %1").arg(i, 6, 10, QChar('0')), "Jan", "Dlouhá 5"});
        db().Execute("update F_Zakaz set " + rok + "=1");
        tr.commit();
    }
    std::printf("%d customers\n", pocet);
    report("data written", t);

    {
    frmLide f;
    f.setRezim(frmLide::Rezim::Aktualizace);
    t.restart();
    f.show();
    report("update register open", t);
    std::printf("%-40s %s\n", "rows shown", qPrintable(QString::number(f.PEdit->Rows() - 1)));

    KelvorEdit *g = f.PEdit;
    // Row 0 is the heading, so data starts at 1; a shorter list ends the loop early.
    for (int r = 1; r <= 500 && r < g->Rows(); ++r) {
        g->setTMatrix(r, 3, "Petr");
        g->setTMatrix(r, g->Cols() - 1, "U");
    }
    // Emitted once for all the edited rows, ahead of the restart, so it does not count towards the
    // save.
    emit g->Change(QString(), QString());
    t.restart();
    f.cmdOK->click();
    report("500 changed rows saved (OK)", t);
    // The customers were inserted as Jan, so Petr counts the rows that the save really stored.
    std::printf("%-40s %d\n", "rows stored changed", db().Scalar("select count(*) from F_Zakaz where jmeno='Petr'").toInt());
    }
    {
    frmNajdiZakaznika f;
    f.setRezim(frmNajdiZakaznika::Rezim::Vlastni);
    f.show();
    f.txtPrijmeni->setText("*");
    t.restart();
    f.cmdVyber->click();
    report("search for * listed", t);
    std::printf("%-40s %d\n", "rows shown", f.PEdit->Rows() - 1);
    }

    const int firem = 20000;
    {
        Transakce tr(db());
        for (int i = 1; i <= firem; ++i)
            db().Execute("insert into F_Organ (inter, ico, nazev, ulice, mesto, psc, sleva, ucet) values "
                         "(?, ?, ?, 'Dlouhá 5', 'Praha', '11000', 0, '2000145399')",
                         {pocet + 1000 + i, QString::number(10000000 + i), QString("Firma %1").arg(i, 5, 10, QChar('0'))});
        tr.commit();
    }
    {
    frmFirmy f;
    f.setRezim(frmFirmy::Rezim::Prohlizeni);
    t.restart();
    f.show();
    report("companies register open", t);
    std::printf("%-40s %d\n", "rows shown", f.PEdit->Rows() - 1);
    }
    OdhlasStanici();
    odeberDb();
    return 0;
}
