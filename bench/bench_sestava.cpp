// Runs reports of the report engine as the report front end does: the reservations of a tour
// with 1 000 rows (the template "rezervace") and a landscape list of 5 000 invoices of 22
// columns in 50 groups with their sums. Each goes to the preview and to a PDF; the time is
// that of the queries, the filling, the layout and the drawing together.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "printing/Sestava.h"
#include "core/data/Session.h"

namespace {

// CPU seconds used by all threads of this process so far. Just the difference of two readings
// matters; waiting is not in it, and work on several threads can push it past the clock.
double procesor()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// The time on the clock and of the processor (steadier on a machine that others share).
void zmer(const char *krok, const std::function<int()> &f)
{
    QElapsedTimer t;
    t.start();
    const double p = procesor();
    // f returns its page count. Whatever it does is timed, setup included, and both clocks are
    // read again before the line is printed.
    const int stran = f();
    std::printf("%-48s clock %7.3f s   processor %7.3f s   (%d pages)\n", krok, t.nsecsElapsed() / 1e9,
                procesor() - p, stran);
    std::fflush(stdout);
}

// One tour, number 100, with n customers from 1001 on and one reservation each; the report later
// asks for that 100 as pInter. For i = 3: customer 1003, Poradi 3, VlDoprava 1 as i is odd.
void naplnRezervace(Database &d, int n)
{
    // One transaction for the 2n + 1 inserts; otherwise SQLite would commit each one by itself.
    Transakce t(d);
    d.Execute(QStringLiteral("INSERT INTO K_Katalog (Inter, Ident, Nazev, Od, \"do\", PocetMist) "
                             "VALUES (100, 'CHO-01', 'Chorvatsko, Makarská', '2026-07-01', '2026-07-10', 50)"));
    for (int i = 1; i <= n; ++i) {
        d.Execute(QStringLiteral("INSERT INTO F_Zakaz (Inter, Prijmeni, Jmeno, Mesto, Telefon) VALUES (?, ?, ?, ?, ?)"),
                  {1000 + i, QStringLiteral("Šťastný %1").arg(i), QStringLiteral("Řehoř"), QStringLiteral("Žďár nad Sázavou"),
                   QStringLiteral("+420 777 123 456")});
        d.Execute(QStringLiteral("INSERT INTO K_Rezervace (InterZ, Poradi, InterZak, Rezervace, DatRezervace, VlDoprava, PoznR) "
                                 "VALUES (100, ?, ?, 2, '2026-03-01', ?, 'poznámka')"),
                  {i, 1000 + i, i % 2});
    }
    t.commit();
}

void naplnFaktury(Database &d, int n)
{
    Transakce t(d);
    // i = 7 gives invoice 2600007, contract 20260007 and group S07. The remainder by 50 makes the
    // groups S00 to S49, but every hundredth row gets a null string instead. Of 5 000 rows, 50
    // thus have no group and S00 (i = 50, 150, ...) has 50, where the other groups have 100.
    for (int i = 1; i <= n; ++i)
        d.Execute(QStringLiteral("INSERT INTO F_VyfA (Inter, Rok, Faktura, Kc, KcDan, ICO, DIC, Nazev, Jmeno, Ulice, Mesto, "
                                 "PSC, DVystav, DDan, DSplat, Smlouva, KS, Pozn, Zaplaceno, Skupina, TypFa, Banka, Prijemce) "
                                 "VALUES (?, 2026, ?, ?, ?, '12345678', 'CZ12345678', ?, 'Jan Novák', 'Dlouhá 15', "
                                 "'Žďár nad Sázavou', '59101', '2026-03-01', '2026-03-01', '2026-03-15', ?, '0308', "
                                 "'Zájezd do Chorvatska', 0, ?, 'K', 'Komerční banka', 'Cestovní kancelář')"),
                  {i, QStringLiteral("26%1").arg(i, 5, 10, QLatin1Char('0')), 1000 + i % 997, 210 + i % 97,
                   QStringLiteral("Cestovní kancelář číslo %1 s dlouhým názvem").arg(i), QString::number(20260000 + i),
                   i % 100 == 0 ? QString() : QStringLiteral("S%1").arg(i % 50, 2, 10, QLatin1Char('0'))});
    t.commit();
}

// The report must have been through Sestav() first, as both callers see to. Format and file name
// are set before Tiskni draws, because a printer cannot change them once painting has begun.
int doPdf(const Sestava &s, const QString &soubor)
{
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(soubor);
    s.Tiskni(p);
    return s.PocetStran();
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come before
    // it; a platform set by the caller stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The PDFs stay in the folder given as the argument, to be looked at.
    const QDir vystup(argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path());
    App::AppDir = QCoreApplication::applicationDirPath();
    nastavDb(Database::openSqlite(dir.filePath(QStringLiteral("VexData.mdb"))));
    VytvorTabulky(db());
    VlozVychoziData(db());
    naplnRezervace(db(), 1000);
    naplnFaktury(db(), 5000);

    const QString rezervace = Sestava::Cesta(QStringLiteral("rezervace"));
    auto pripravRezervace = [&](Sestava &s) {
        s.Parametr(QStringLiteral("pInter"), 100);
        s.Parametr(QStringLiteral("Nadpis"), QStringLiteral("Rezervace míst zájezdu"));
        s.Sestav();
    };
    // The report object is made inside the timed function, so its construction counts too, and the
    // PDF run below starts from a new one.
    zmer("reservations, 1 000 rows, to the preview", [&] {
        Sestava s(rezervace);
        pripravRezervace(s);
        QSize velikost;
        return int(s.Nahled(&velikost).size());
    });
    zmer("reservations, 1 000 rows, to a PDF", [&] {
        Sestava s(rezervace);
        pripravRezervace(s);
        return doPdf(s, vystup.filePath(QStringLiteral("rezervace.pdf")));
    });

    const QString seznam = QStringLiteral(KELVOR_BENCH_DIR "/sestavy/seznam_skupiny.html");
    zmer("invoices, 5 000 rows in groups, to the preview", [&] {
        Sestava s(seznam);
        // naplnFaktury gives every row the year 2026, so the condition takes part in the query but
        // drops none of the rows.
        s.Vyber(QStringLiteral("F_VyfA.Rok = 2026"));
        s.Sestav();
        QSize velikost;
        return int(s.Nahled(&velikost).size());
    });
    zmer("invoices, 5 000 rows in groups, to a PDF", [&] {
        Sestava s(seznam);
        s.Vyber(QStringLiteral("F_VyfA.Rok = 2026"));
        s.Sestav();
        return doPdf(s, vystup.filePath(QStringLiteral("faktury.pdf")));
    });
    // The connection goes while the application and the temporary folder holding its file still
    // exist; both end with main.
    odeberDb();
    return 0;
}
