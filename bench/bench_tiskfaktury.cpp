// Prints the invoice templates as the invoicing forms do: one invoice of 100 lines (the template
// "fas" with the parameters its print sends) and the invoice list "Faktury" of 5 000 invoices
// sorted by the amount still to pay. Each goes to a PDF; the time is that of the queries, the
// filling, the layout and the drawing together.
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
#include "core/data/Session.h"
#include "invoicing/data/PozadavkyTisku.h"
#include "printing/Sestava.h"

namespace {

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
    const int stran = f();
    std::printf("%-48s clock %7.3f s   processor %7.3f s   (%d pages)\n", krok, t.nsecsElapsed() / 1e9,
                procesor() - p, stran);
    std::fflush(stdout);
}

// Invoices 1..n; the first has 100 lines at both rates.
void naplnFaktury(Database &d, int n)
{
    Transakce t(d);
    d.Execute(QStringLiteral("UPDATE F_Majitel SET Nazev = 'Cestovní kancelář Úsvit s.r.o.', Ico = '12345678', "
                             "Dic = 'CZ12345678', Ulice = 'Náměstí Míru 12', Mesto = 'Brno', Psc = '60200'"));
    for (int i = 1; i <= n; ++i)
        d.Execute(QStringLiteral("INSERT INTO F_VyfA (Inter, Rok, Faktura, TypFa, DruhFa, Kc, KcDan, ICO, DIC, Nazev, Jmeno, "
                                 "Ulice, Mesto, PSC, DVystav, DDan, DSplat, FUhrady, Pozn, Zaplaceno, Skupina, Banka, Ucet, KodB) "
                                 "VALUES (?, 2026, ?, 'S', 'F', ?, ?, '87654321', 'CZ87654321', ?, 'Jan Novák', 'Dlouhá 15', "
                                 "'Žďár nad Sázavou', '59101', '2026-03-01', '2026-03-01', '2026-03-15', 'Převodním příkazem', "
                                 "'Zájezd do Chorvatska', ?, 'S01', 'Komerční banka', '123456789', '0100')"),
                  {i, QStringLiteral("26%1").arg(i, 5, 10, QLatin1Char('0')), 1210 + i % 997, 210 + i % 97,
                   QStringLiteral("Cestovní kancelář číslo %1 s dlouhým názvem").arg(i), i % 3 == 0 ? 1000 : 0});
    for (int r = 1; r <= 100; ++r)
        d.Execute(QStringLiteral("INSERT INTO F_VyfB (Inter, Radek, Pozn, Mnozstvi, MJ, KcMJ, KcSleva, ProcDane, KcDan, Kc) "
                                 "VALUES (1, ?, ?, 2, 'os', 1500, 1500, ?, ?, 3000)"),
                  {r, QStringLiteral("Zájezd Řím a Florencie, účastník %1").arg(r), r % 2 ? 21 : 12, r % 2 ? 630 : 360});
    t.commit();
}

int doPdf(Sestava &s, const QString &soubor)
{
    s.Sestav();
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(soubor);
    s.Tiskni(p);
    return s.PocetStran();
}

} // namespace

int main(int argc, char *argv[])
{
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
    naplnFaktury(db(), 5000);

    const FaktaFaktury f{1, QStringLiteral("S"), QStringLiteral("F"), QStringLiteral("Cestovní kancelář číslo 1 s dlouhým názvem"),
                         QStringLiteral("Jan Novák"), true, 12, 21, {}, {}};
    const PozadavekTisku p = *PozadavekFaktury(f);
    zmer("invoice of 100 lines (fas), to a PDF", [&] {
        Sestava s(Sestava::Cesta(p.Sablona));
        for (const auto &[n, v] : p.Parametry)
            s.Parametr(n, v);
        return doPdf(s, vystup.filePath(QStringLiteral("faktura.pdf")));
    });
    zmer("invoice list, 5 000 invoices (Faktury), to a PDF", [&] {
        Sestava s(Sestava::Cesta(QStringLiteral("Faktury")));
        s.Vyber(QStringLiteral("F_VyfA.Rok = 2026"));
        s.Radit(QStringLiteral("@Zbyva"));
        return doPdf(s, vystup.filePath(QStringLiteral("faktury.pdf")));
    });
    odeberDb();
    return 0;
}
