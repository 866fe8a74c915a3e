// The cost of a statement with a value when the program runs many texts: a working set of 600
// texts against one of 100 (which any bound keeps prepared), on SQLite and, when scripts/pgtest
// hands a server over (KELVOR_PG_*), on PostgreSQL. Each run times 6 000 statements of each set,
// the two sets taking turns; prints the min / median / max of the runs and the load beside them.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include "core/data/Database.h"

namespace {

constexpr int Statementu = 6000;
constexpr int Behu = 3;

double zatizeni()
{
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// Microseconds a statement, running Statementu statements over Textu texts in turn.
double beh(Database &d, int Textu)
{
    QElapsedTimer c;
    c.start();
    for (int i = 0; i < Statementu; ++i)
        d.Scalar(QString("SELECT t FROM prikazy WHERE n = ? AND %1 >= 0").arg(i % Textu), {i % 1000});
    return c.nsecsElapsed() / 1e3 / Statementu;
}

void souhrn(const char *Nazev, QList<double> v, const char *Format = "  %s: min %.1f / median %.1f / max %.1f\n")
{
    std::sort(v.begin(), v.end());
    std::printf(Format, Nazev, v.first(), v[v.size() / 2], v.last());
}

void mer(const char *Stroj, Database &d)
{
    // A run stopped midway leaves the table behind on the server: the next run makes it anew.
    d.Execute("DROP TABLE IF EXISTS prikazy");
    d.Execute("CREATE TABLE prikazy (n INTEGER PRIMARY KEY, t VARCHAR(20))");
    QList<QVariantList> radky;
    for (int n = 0; n < 1000; ++n)
        radky.append({n, QString("řádek %1").arg(n)});
    d.VlozRadky("prikazy", {"n", "t"}, radky);
    beh(d, 600); // every text prepared once before the timing
    QList<double> sest, sto, pomer;
    const double zac = zatizeni();
    for (int i = 0; i < Behu; ++i) {
        sest << beh(d, 600);
        sto << beh(d, 100);
        pomer << sest.last() / sto.last();
    }
    std::printf("%s, load %.1f to %.1f, µs a statement:\n", Stroj, zac, zatizeni());
    souhrn("600 texts", sest);
    souhrn("100 texts", sto);
    souhrn("ratio", pomer, "  %s: min %.2f / median %.2f / max %.2f\n");
    std::fflush(stdout);
    d.Execute("DROP TABLE prikazy");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir slozka;
    {
        auto d = Database::openSqlite(slozka.filePath("VexData.mdb"));
        mer("SQLite", *d);
    }
    if (qEnvironmentVariableIsSet("KELVOR_PG_HOST")) {
        auto d = Database::openPostgres(qEnvironmentVariable("KELVOR_PG_HOST"), qEnvironmentVariableIntValue("KELVOR_PG_PORT"),
                                        qEnvironmentVariable("KELVOR_PG_DATABASE"), qEnvironmentVariable("KELVOR_PG_USER"),
                                        qEnvironmentVariable("KELVOR_PG_PASSWORD"));
        mer("PostgreSQL", *d);
    }
    return 0;
}
